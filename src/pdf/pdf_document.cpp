/*
 * Lays out text, table rows and rules down the pages of a PDF held in memory. The drawing methods
 * share one vertical position: a block's height is known before it is drawn, a new page starts if
 * it would pass the bottom margin, and the position then moves down by that height. Cairo hands
 * the PDF to a callback that appends it to a string, complete only once the surface is finished.
 * finish() must therefore come last; afterwards the drawing methods do nothing and a second
 * finish() throws.
 */
#include "pdf/pdf_document.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <stdexcept>

namespace est {

namespace {

// `closure` is the address of Impl::bytes, so that string must stay in place until the surface is
// destroyed.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

const char* familyOf(PdfFont font) {
  switch (font) {
    case PdfFont::Serif:
      return "DejaVu Serif, Serif";
    case PdfFont::Mono:
      return "DejaVu Sans Mono, Monospace";
    case PdfFont::Sans:
      break;
  }
  return "DejaVu Sans, Sans";
}

PangoAlignment alignmentOf(PdfAlign align) {
  switch (align) {
    case PdfAlign::Center:
      return PANGO_ALIGN_CENTER;
    case PdfAlign::Right:
      return PANGO_ALIGN_RIGHT;
    case PdfAlign::Left:
      break;
  }
  return PANGO_ALIGN_LEFT;
}

// Text that is not valid UTF-8 would make pango draw nothing at all; each bad byte becomes "?".
std::string validUtf8(std::string_view text) {
  std::string out(text);
  const gchar* end = nullptr;
  // `end` points at the first bad byte, which is replaced before the whole string is checked
  // again. A zero byte also fails the check, so none is left to cut the title short in c_str().
  while (!g_utf8_validate(out.data(), static_cast<gssize>(out.size()), &end)) {
    out[static_cast<size_t>(end - out.data())] = '?';
  }
  return out;
}

}  // namespace

struct PdfDocument::Impl {
  double pageWidth;
  double pageHeight;
  double margin;
  std::string bytes;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  double y = 0;  // from the top of the page
  int pages = 1;
  bool finished = false;

  Impl(double w, double h, double m) : pageWidth(w), pageHeight(h), margin(m), y(m) {
    surface = cairo_pdf_surface_create_for_stream(appendBytes, &bytes, w, h);
    cr = cairo_create(surface);
  }
  // Frees what remains when finish() was not called; finish() nulls both pointers.
  ~Impl() {
    if (cr) cairo_destroy(cr);
    if (surface) cairo_surface_destroy(surface);
  }

  double bottom() const { return pageHeight - margin; }
  double width() const { return pageWidth - 2 * margin; }

  void newPage() {
    cairo_show_page(cr);
    ++pages;
    y = margin;
  }

  void needs(double height) {
    // A block taller than a whole page still goes on a page of its own, and runs off it.
    if (y + height > bottom() && y > margin) newPage();
  }

  // A layout of the text, wrapped at the width, with sizes in points.
  PangoLayout* layout(std::string_view text, const PdfStyle& style, double cellWidth) {
    // The caller owns the returned layout and releases it with g_object_unref.
    PangoLayout* l = pango_cairo_create_layout(cr);
    // At 72 dots per inch one font point equals one unit of the PDF page; the layout must then be
    // told that its context changed.
    pango_cairo_context_set_resolution(pango_layout_get_context(l), 72);
    pango_layout_context_changed(l);
    PangoFontDescription* font = pango_font_description_from_string(familyOf(style.font));
    pango_font_description_set_size(font, static_cast<gint>(style.size * PANGO_SCALE));
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(l, font);
    pango_font_description_free(font);
    pango_layout_set_width(l, static_cast<int>(cellWidth * PANGO_SCALE));
    // Breaks between words, and inside a word only when it is too wide for the line.
    pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(l, alignmentOf(style.align));
    const std::string utf8 = validUtf8(text);
    pango_layout_set_text(l, utf8.data(), static_cast<int>(utf8.size()));
    return l;
  }

  static double heightOf(PangoLayout* l) {
    int w = 0, h = 0;
    pango_layout_get_size(l, &w, &h);
    return static_cast<double>(h) / PANGO_SCALE;
  }

  void draw(PangoLayout* l, double x, double top) {
    cairo_move_to(cr, x, top);
    pango_cairo_show_layout(cr, l);
  }
};

PdfDocument::PdfDocument(double pageWidth, double pageHeight, double margin)
    : impl_(std::make_unique<Impl>(pageWidth, pageHeight, margin)) {}

PdfDocument::~PdfDocument() = default;

double PdfDocument::textWidth() const { return impl_->width(); }

void PdfDocument::paragraph(std::string_view text, const PdfStyle& style) {
  Impl& d = *impl_;
  if (d.finished) return;
  PangoLayout* l = d.layout(text, style, d.width());
  const double h = Impl::heightOf(l);
  d.needs(h);
  d.draw(l, d.margin, d.y);
  d.y += h;
  g_object_unref(l);
}

void PdfDocument::columns(const std::vector<PdfColumn>& cells) {
  Impl& d = *impl_;
  if (d.finished) return;
  std::vector<PangoLayout*> layouts;
  double h = 0;
  for (const PdfColumn& c : cells) {
    // All cells are measured before the first is drawn, so the tallest sets the row's height and a
    // page break falls before the whole row. The minimum of 1 point matters because a negative
    // width turns wrapping off in pango.
    PangoLayout* l = d.layout(c.text, c.style, std::max(1.0, c.width));
    h = std::max(h, Impl::heightOf(l));
    layouts.push_back(l);
  }
  d.needs(h);
  for (size_t i = 0; i < cells.size(); ++i) {
    d.draw(layouts[i], d.margin + cells[i].left, d.y);
    g_object_unref(layouts[i]);
  }
  d.y += h;
}

void PdfDocument::space(double points) {
  Impl& d = *impl_;
  if (d.finished) return;
  d.y += points;
  // What is left of the gap is dropped at a page break: with the bottom at 756, 750 + 10 passes it
  // and the new page starts at the margin.
  if (d.y > d.bottom()) d.newPage();
}

void PdfDocument::rule(double thickness) {
  Impl& d = *impl_;
  if (d.finished) return;
  d.needs(thickness + 2);
  // Cairo centres a stroke on its path: thickness 1 at y = 100 is drawn at 101.5, covers 101 to
  // 102 and leaves 1 point free on either side.
  const double at = d.y + 1 + thickness / 2;
  cairo_set_line_width(d.cr, thickness);
  cairo_move_to(d.cr, d.margin, at);
  cairo_line_to(d.cr, d.pageWidth - d.margin, at);
  cairo_stroke(d.cr);
  d.y += thickness + 2;
}

void PdfDocument::keepTogether(double points) {
  Impl& d = *impl_;
  if (d.finished) return;
  d.needs(points);
}

int PdfDocument::pageCount() const { return impl_->pages; }

std::string PdfDocument::finish(std::string_view title) {
  Impl& d = *impl_;
  if (d.finished) throw std::runtime_error("the PDF document is already finished");
  d.finished = true;
  const std::string t = validUtf8(title);
  cairo_pdf_surface_set_metadata(d.surface, CAIRO_PDF_METADATA_TITLE, t.c_str());
  cairo_pdf_surface_set_metadata(d.surface, CAIRO_PDF_METADATA_CREATOR, "estimating suite");
  cairo_show_page(d.cr);
  cairo_destroy(d.cr);
  d.cr = nullptr;
  cairo_surface_finish(d.surface);
  // Read after finishing, which writes out the rest of the PDF, and before the surface is
  // released, since the surface holds the error.
  const cairo_status_t status = cairo_surface_status(d.surface);
  cairo_surface_destroy(d.surface);
  d.surface = nullptr;
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("cairo: ") + cairo_status_to_string(status));
  }
  return std::move(d.bytes);
}

}  // namespace est
