#pragma once
// Pages of text laid out from the top down and finished as the bytes of a PDF file. The fonts,
// the breaking of lines and the placing of glyphs are cairo's and pango's; the forms only say
// what goes where. Text is UTF-8.
//
// The layout flows: each paragraph, line of columns, space or rule goes below the one before it,
// and a new page begins when the next one would run past the bottom margin.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace est {

enum class PdfFont : unsigned char { Sans, Serif, Mono };
enum class PdfAlign : unsigned char { Left, Center, Right };

struct PdfStyle {
  double size = 10;  // points
  bool bold = false;
  PdfFont font = PdfFont::Sans;
  PdfAlign align = PdfAlign::Left;
};

// One cell of a line set out in columns: its left edge and width in points from the left margin.
// A text longer than the width breaks onto further lines within the cell.
struct PdfColumn {
  double left = 0;
  double width = 0;
  std::string text;
  PdfStyle style;
};

class PdfDocument {
 public:
  // Sizes in points; US Letter with three-quarter-inch margins by default.
  explicit PdfDocument(double pageWidth = 612, double pageHeight = 792, double margin = 54);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // Between the margins.
  double textWidth() const;
  // A paragraph over the whole width, broken into lines at blanks.
  void paragraph(std::string_view text, const PdfStyle& style = {});
  // One line of cells; it is as tall as its tallest cell.
  void columns(const std::vector<PdfColumn>& cells);
  void space(double points);
  // A thin line across the text width.
  void rule(double thickness = 0.5);
  // Begins a new page unless `points` remain on this one (a table kept with its heading).
  void keepTogether(double points);
  int pageCount() const;

  // The finished file (the title goes into its document information). Nothing can be added after
  // it. Raises std::runtime_error when cairo reports a failure.
  std::string finish(std::string_view title);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace est
