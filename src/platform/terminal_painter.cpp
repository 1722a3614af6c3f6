#include "platform/terminal_painter.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#undef timeout
#undef tone

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <cwchar>

#include "platform/cp437.h"

namespace est {

namespace {

static_assert(sizeof(Cell) == 2, "rows are compared as bytes");

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) in ANSI colour numbers.
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The moves within a row that are worth reprinting the cells in between instead.
constexpr int kLongestReprint = 8;

enum Modes { kBlink = 1, kBold = 2, kReverse = 4 };

// A capability's text without its padding ("$<5>"): the delays were for serial terminals that
// needed them at the speeds of their day.
std::string withoutPadding(const char* text) {
  std::string out;
  if (text == nullptr) return out;
  for (const char* p = text; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* q = p + 2;
      while (std::isdigit(static_cast<unsigned char>(*q)) || *q == '.' || *q == '*' || *q == '/') ++q;
      if (*q == '>') {
        p = q;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

const char* capability(const char* name) {
  const char* text = tigetstr(name);
  if (text == nullptr || text == reinterpret_cast<const char*>(-1) || *text == '\0') return nullptr;
  return text;
}

std::string plain(const char* name) { return withoutPadding(capability(name)); }

bool flag(const char* name) { return tigetflag(name) > 0; }

// What the terminal cannot show in one cell (no UTF-8 locale, or a font that draws the smileys
// double width): frames as ASCII lines, anything else as '?'.
wchar_t fallbackGlyph(char32_t cp) {
  if (cp == 0x2500 || cp == 0x2550) return L'-';
  if (cp == 0x2502 || cp == 0x2551) return L'|';
  if (cp > 0x2500 && cp < 0x2580) return L'+';
  if (cp >= 0x2580 && cp <= 0x2593) return L'#';
  return L'?';
}

}  // namespace

TerminalPainter::TerminalPainter() {
  loadGlyphs();

  const int colours = tigetnum("colors");
  const int pairs = tigetnum("pairs");
  cup_.format = capability("cup");
  column_.format = capability("hpa");
  row_.format = capability("vpa");
  right_.format = capability("cuf");
  if (const char* af = capability("setaf"), *ab = capability("setab"); af && ab) {
    fg_.format = af;
    bg_.format = ab;
  } else if (const char* f = capability("setf"), *b = capability("setb"); f && b) {
    fg_.format = f;
    bg_.format = b;
    useSetaf_ = false;
  }
  if (fg_.format != nullptr && colours >= 16 && pairs >= 8 * 16) {
    colours_ = 16;
  } else if (fg_.format != nullptr && colours >= 8 && pairs >= 8 * 8) {
    colours_ = 8;
  }
  backColourErase_ = flag("bce");
  autoMargins_ = flag("am");
  eatsNewline_ = flag("xenl");

  clear_ = plain("clear");
  clearToEnd_ = plain("ed");
  home_ = plain("home");
  clearEol_ = plain("el");
  carriageReturn_ = plain("cr");
  right1_ = plain("cuf1");
  left1_ = plain("cub1");
  attrsOff_ = plain("sgr0");
  setAttributes_ = capability("sgr");
  blink_ = plain("blink");
  bold_ = plain("bold");
  reverse_ = plain("rev");
  cursorHidden_ = plain("civis");
  cursorNormal_ = plain("cnorm");
  cursorVisible_ = plain("cvvis");
  marginsOff_ = plain("rmam");
  marginsOn_ = plain("smam");
  origPair_ = plain("op");
}

void TerminalPainter::loadGlyphs() {
  std::mbstate_t state{};
  for (int b = 0; b < 256; ++b) {
    const char32_t cp = unicodeFromCp437(static_cast<uint8_t>(b));
    wchar_t g = (b == 0 || b == 0xFF) ? L' ' : static_cast<wchar_t>(cp);
    if (g != L' ' && ::wcwidth(g) != 1) g = fallbackGlyph(cp);
    char bytes[MB_LEN_MAX];
    state = {};
    size_t n = std::wcrtomb(bytes, g, &state);
    if (n == static_cast<size_t>(-1) || n > glyphs_[0].bytes.size()) {
      bytes[0] = '?';
      n = 1;
    }
    Glyph& out = glyphs_[static_cast<size_t>(b)];
    std::memcpy(out.bytes.data(), bytes, n);
    out.length = static_cast<uint8_t>(n);
  }
}

void TerminalPainter::setSize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  forget();
}

void TerminalPainter::forget() {
  shownValid_ = false;
  curRow_ = curCol_ = -1;
  curAttr_ = -1;
  cursorShape_ = -1;
}

template <size_t N>
const std::string& TerminalPainter::formatted(Formatted<N>& f, size_t index, int a) {
  auto& slot = f.made[index];
  if (!slot) slot = withoutPadding(tiparm(f.format, a));
  return *slot;
}

const std::string& TerminalPainter::cursorAddress(int row, int col) {
  auto& slot = cup_.made[static_cast<size_t>(row * kCols + col)];
  if (!slot) slot = withoutPadding(tiparm(cup_.format, row, col));
  return *slot;
}

const std::string& TerminalPainter::foreground(int colour) {
  const int number = useSetaf_ ? kPcToAnsi[colour & 7] + (colour & 8) : colour;
  return formatted(fg_, static_cast<size_t>(colour), number);
}

const std::string& TerminalPainter::background(int colour) {
  return formatted(bg_, static_cast<size_t>(colour), useSetaf_ ? kPcToAnsi[colour & 7] : colour);
}

int TerminalPainter::modesOf(uint8_t attr) const {
  int m = (attr & 0x80) ? kBlink : 0;
  if (colours_ != 16 && (attr & 0x08)) m |= kBold;
  if (colours_ == 0 && (attr & 0x70)) m |= kReverse;
  return m;
}

// The sequence that sets exactly these modes: everything else off.
const std::string& TerminalPainter::modeSequence(int modes) {
  auto& slot = modes_[static_cast<size_t>(modes)];
  if (slot) return *slot;
  std::string s;
  if (modes == 0 && !attrsOff_.empty()) {
    s = attrsOff_;
  } else if (setAttributes_ != nullptr) {
    s = withoutPadding(tiparm(setAttributes_, 0, 0, (modes & kReverse) ? 1 : 0, (modes & kBlink) ? 1 : 0, 0,
                              (modes & kBold) ? 1 : 0, 0, 0, 0));
  } else {
    s = attrsOff_;
    if (modes & kBlink) s += blink_;
    if (modes & kBold) s += bold_;
    if (modes & kReverse) s += reverse_;
  }
  slot = std::move(s);
  return *slot;
}

void TerminalPainter::setAttr(uint8_t attr, std::string& out) {
  if (curAttr_ == attr) return;
  const int modes = modesOf(attr);
  const bool modesChange = curAttr_ < 0 || modesOf(static_cast<uint8_t>(curAttr_)) != modes;
  // Whatever turns attributes off may reset the colours as well: both are sent after it.
  if (modesChange) out += modeSequence(modes);
  if (colours_ != 0) {
    const int mask = colours_ == 16 ? 15 : 7;
    const int fg = attr & mask, bg = (attr >> 4) & 7;
    if (modesChange || (curAttr_ & mask) != fg) out += foreground(fg);
    if (modesChange || ((curAttr_ >> 4) & 7) != bg) out += background(bg);
  }
  curAttr_ = attr;
}

// A blank in this attribute is what the terminal leaves where it erases while the attribute is
// set: the background colour where it erases in it, plain blanks on a monochrome terminal.
bool TerminalPainter::erasable(uint8_t attr) const {
  if (attr & 0x80) return false;
  if (colours_ == 0) return (attr & 0x70) == 0;
  return backColourErase_;
}

void TerminalPainter::moveTo(int row, int col, std::string& out) {
  if (curRow_ == row && curCol_ == col) return;
  enum class Way { String, Repeat, Reprint, ReturnThenRight };
  const std::string* best = &cursorAddress(row, col);
  size_t bestLength = best->size();
  Way way = Way::String;
  const std::string* repeated = nullptr;
  int count = 0;
  auto consider = [&](const std::string& s) {
    if (!s.empty() && s.size() < bestLength) {
      best = &s;
      bestLength = s.size();
      way = Way::String;
    }
  };
  auto considerRepeat = [&](const std::string& step, int n) {
    if (!step.empty() && step.size() * static_cast<size_t>(n) < bestLength) {
      repeated = &step;
      count = n;
      bestLength = step.size() * static_cast<size_t>(n);
      way = Way::Repeat;
    }
  };
  if (curRow_ == row && curCol_ >= 0) {
    if (column_.format != nullptr) consider(formatted(column_, static_cast<size_t>(col), col));
    if (col > curCol_) {
      const int n = col - curCol_;
      if (right_.format != nullptr) consider(formatted(right_, static_cast<size_t>(n), n));
      considerRepeat(right1_, n);
      // The cells in between again, when they are in the colour already set.
      if (n <= kLongestReprint && curAttr_ >= 0) {
        size_t length = 0;
        bool same = true;
        for (int c = curCol_; c < col && same; ++c) {
          const Cell& s = shown_[static_cast<size_t>(row * kCols + c)];
          same = s.attr == curAttr_;
          length += glyphs_[s.ch].length;
        }
        if (same && length < bestLength) {
          bestLength = length;
          way = Way::Reprint;
        }
      }
    } else {
      considerRepeat(left1_, curCol_ - col);
      if (!carriageReturn_.empty()) {
        if (col == 0) {
          consider(carriageReturn_);
        } else if (right_.format != nullptr) {
          const std::string& r = formatted(right_, static_cast<size_t>(col), col);
          if (carriageReturn_.size() + r.size() < bestLength) {
            bestLength = carriageReturn_.size() + r.size();
            way = Way::ReturnThenRight;
          }
        }
      }
    }
  } else if (curCol_ == col && curRow_ >= 0 && row_.format != nullptr) {
    consider(formatted(row_, static_cast<size_t>(row), row));
  }
  if (row == 0 && col == 0) consider(home_);

  switch (way) {
    case Way::String:
      out += *best;
      break;
    case Way::Repeat:
      for (int i = 0; i < count; ++i) out += *repeated;
      break;
    case Way::Reprint:
      for (int c = curCol_; c < col; ++c) out += glyph(shown_[static_cast<size_t>(row * kCols + c)].ch);
      break;
    case Way::ReturnThenRight:
      out += carriageReturn_;
      out += formatted(right_, static_cast<size_t>(col), col);
      break;
  }
  curRow_ = row;
  curCol_ = col;
}

void TerminalPainter::paintCell(int row, int col, Cell cell, std::string& out) {
  Cell& shown = shown_[static_cast<size_t>(row * kCols + col)];
  const bool lastCell = row == rows_ - 1 && col == cols_ - 1;
  // On a terminal that wraps at once, writing the bottom-right cell would scroll the screen.
  const bool scrolls = lastCell && autoMargins_ && !eatsNewline_;
  if (scrolls && (marginsOff_.empty() || marginsOn_.empty())) {
    shown = cell;  // left as it is: there is no way to write it
    return;
  }
  moveTo(row, col, out);
  setAttr(cell.attr, out);
  if (scrolls) out += marginsOff_;
  const Glyph& g = glyphs_[cell.ch];
  out.append(g.bytes.data(), g.length);
  if (scrolls) out += marginsOn_;
  shown = cell;
  // After the last column the cursor waits to wrap, or has wrapped, as the terminal does it.
  if (col + 1 >= cols_) {
    curRow_ = curCol_ = -1;
  } else {
    curCol_ = col + 1;
  }
}

void TerminalPainter::paintRow(int row, const Cell* model, bool all, std::string& out) {
  Cell* shown = &shown_[static_cast<size_t>(row * kCols)];
  if (!all && std::memcmp(shown, model, sizeof(Cell) * kCols) == 0) return;
  int first = 0, last = kCols - 1;
  if (!all) {
    while (shown[first] == model[first]) ++first;
    while (shown[last] == model[last]) --last;
  }
  // A tail of blanks in one colour the terminal erases in goes in one clear to the end of the
  // line, when that is shorter (only where the row ends at the terminal's edge).
  int eraseFrom = kCols;
  const Cell tail = model[kCols - 1];
  if (!all && !clearEol_.empty() && cols_ == kCols && isBlank(tail.ch) && erasable(tail.attr)) {
    int t = kCols - 1;
    while (t > first && isBlank(model[t - 1].ch) && model[t - 1].attr == tail.attr) --t;
    while (t <= last && shown[t] == model[t]) ++t;
    if (t <= last && static_cast<size_t>(last - t + 1) > clearEol_.size()) eraseFrom = t;
  }
  const int end = std::min(last, eraseFrom - 1);
  for (int c = first; c <= end; ++c) {
    if (all || !(shown[c] == model[c])) paintCell(row, c, model[c], out);
  }
  if (eraseFrom < kCols) {
    moveTo(row, eraseFrom, out);
    setAttr(tail.attr, out);
    out += clearEol_;
    std::copy(model + eraseFrom, model + kCols, shown + eraseFrom);
  }
}

bool TerminalPainter::clearForRepaint(const Console& console, std::string& out) {
  uint8_t blank = 0x07;
  if (rows_ == kRows && cols_ == kCols) {
    // Outside the cells (a larger terminal) the screen stays in the normal colours.
    std::array<int, 256> count{};
    for (const Cell& c : console.cells()) {
      if (isBlank(c.ch) && erasable(c.attr)) ++count[c.attr];
    }
    const auto most = std::max_element(count.begin(), count.end());
    if (*most > 0) blank = static_cast<uint8_t>(most - count.begin());
  }
  setAttr(blank, out);
  if (!clear_.empty()) {
    out += clear_;
  } else if (!clearToEnd_.empty()) {
    moveTo(0, 0, out);
    out += clearToEnd_;
  } else {
    return false;
  }
  curRow_ = curCol_ = 0;
  if (!erasable(blank)) return false;
  shown_.fill(Cell{' ', blank});
  return true;
}

void TerminalPainter::paint(const Console& console, std::string& out) {
  const int shape = console.cursorVisible() ? 2 : 0;
  // A cursor that is to go is hidden before the drawing, one that is to show once it is done.
  if (shape == 0 && cursorShape_ != 0) {
    out += cursorHidden_;
    cursorShape_ = 0;
  }
  bool all = false;
  if (!shownValid_) {
    all = !clearForRepaint(console, out);
    shownValid_ = true;
  }
  const Cell* cells = console.cells().data();
  for (int r = 0; r < kRows; ++r) paintRow(r, cells + r * kCols, all, out);
  moveTo(console.cursorRow() - 1, std::min(console.cursorCol(), kCols) - 1, out);
  if (shape == 2 && cursorShape_ != 2) {
    // The very visible cursor is a variant of the normal one: on some terminals (tmux) its
    // sequence alone does not bring back a hidden cursor.
    out += cursorNormal_;
    out += cursorVisible_;
    cursorShape_ = 2;
  }
}

void TerminalPainter::paintMessage(std::string_view text, std::string& out) {
  forget();
  setAttr(0x07, out);
  if (!clear_.empty()) {
    out += clear_;
  } else {
    out += cursorAddress(0, 0);
    out += clearToEnd_;
  }
  out += text.substr(0, static_cast<size_t>(std::max(cols_, 0)));
  out += cursorHidden_;
  curRow_ = curCol_ = -1;
  cursorShape_ = 0;
}

void TerminalPainter::restoreNormal(std::string& out) {
  out += modeSequence(0);
  out += origPair_;
  out += cursorNormal_;
  forget();
}

}  // namespace est
