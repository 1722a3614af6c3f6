#pragma once
// What the terminal shows of the console's cells, and the bytes that bring it to the cells: one
// buffer per present, built from the cells that changed since the last one, in the terminal's own
// sequences (its terminfo entry, as curses loaded it). Cursor moves take the cheapest sequence the
// terminal offers for the step, colours are sent only where they change, and the CP437 characters
// go out in the locale's encoding (UTF-8). A screen that did not change costs nothing.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace est {

class TerminalPainter {
 public:
  // Reads the capabilities of curses' current terminal.
  TerminalPainter();

  // 16 (the PC colours), 8 (bright shown bold) or 0 (monochrome: bright bold, a background
  // reversed).
  int colours() const { return colours_; }
  // A terminal without cursor addressing cannot show the screen.
  bool canPlaceCursor() const { return cup_.format != nullptr; }
  void setSize(int rows, int cols);
  // The terminal's screen, colours and cursor are no longer known (something else wrote to it,
  // or its size changed): the next paint redraws the whole screen.
  void forget();
  bool showsTheCells() const { return shownValid_; }

  // Appends to out what brings the terminal from what it was last sent to the console's cells,
  // cursor position and cursor shape: nothing when those are unchanged.
  void paint(const Console& console, std::string& out);
  // A line of ASCII text alone at the top of a cleared screen, the cursor hidden.
  void paintMessage(std::string_view text, std::string& out);
  // Normal attributes and the normal cursor, for whatever uses the terminal next; then forgets.
  void restoreNormal(std::string& out);

 private:
  static constexpr int kRows = Console::kRows;
  static constexpr int kCols = Console::kCols;

  struct Glyph {
    std::array<char, 7> bytes{};
    uint8_t length = 0;
  };
  // A parameterised sequence with its results made on first use.
  template <size_t N>
  struct Formatted {
    const char* format = nullptr;  // nullptr: the terminal has no such capability
    std::array<std::optional<std::string>, N> made{};
  };

  void loadGlyphs();
  // The bytes a CP437 code is shown as.
  std::string_view glyph(uint8_t ch) const { return {glyphs_[ch].bytes.data(), glyphs_[ch].length}; }
  void paintRow(int row, const Cell* model, bool all, std::string& out);
  void paintCell(int row, int col, Cell cell, std::string& out);
  // Clears the screen for a full repaint in the blank most of the cells are; false when every
  // cell then still has to be drawn (the terminal clears in its own default colours only).
  bool clearForRepaint(const Console& console, std::string& out);
  void moveTo(int row, int col, std::string& out);
  void setAttr(uint8_t attr, std::string& out);
  bool erasable(uint8_t attr) const;
  bool isBlank(uint8_t ch) const { return glyphs_[ch].length == 1 && glyphs_[ch].bytes[0] == ' '; }
  int modesOf(uint8_t attr) const;
  const std::string& modeSequence(int modes);
  const std::string& foreground(int colour);
  const std::string& background(int colour);
  const std::string& cursorAddress(int row, int col);
  template <size_t N>
  const std::string& formatted(Formatted<N>& f, size_t index, int a);

  int colours_ = 0;
  bool useSetaf_ = true;  // ANSI colour numbers (setaf/setab) rather than the PC order (setf/setb)
  bool backColourErase_ = false;
  bool autoMargins_ = false;
  bool eatsNewline_ = false;
  int rows_ = kRows, cols_ = kCols;

  // Plain sequences, without padding.
  std::string clear_, clearToEnd_, home_, clearEol_, carriageReturn_, right1_, left1_;
  std::string attrsOff_, blink_, bold_, reverse_, cursorHidden_, cursorNormal_, cursorVisible_;
  std::string marginsOff_, marginsOn_, origPair_;
  const char* setAttributes_ = nullptr;
  Formatted<kRows * kCols> cup_;
  Formatted<kCols> column_;
  Formatted<kRows> row_;
  Formatted<kCols> right_;
  Formatted<16> fg_;
  Formatted<8> bg_;
  std::array<std::optional<std::string>, 8> modes_{};

  std::array<Glyph, 256> glyphs_{};

  // What the terminal was last sent.
  bool shownValid_ = false;
  std::array<Cell, kRows * kCols> shown_{};
  int curRow_ = -1, curCol_ = -1;  // 0-based; -1 unknown
  int curAttr_ = -1;               // -1 unknown
  int cursorShape_ = -1;           // 0 hidden, 2 visible, -1 unknown
};

}  // namespace est
