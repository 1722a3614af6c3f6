/*
 * Turns colour-table entries into console colours and uses them to write the message and prompt
 * rows. Colours go through one clamping lookup, so a bad table entry cannot reach the console. The
 * message calls build on each other: the keyed one shows a notice, and the notice wraps the plain
 * message. Saved rows and shortened error texts serve callers that borrow a line or report a
 * failure.
 */
#include "modules/screen_lines.h"

#include <cctype>

#include "platform/error.h"

namespace est {

namespace {
int colorAt(const ColorTable& colors, int element) {
  // Clamped before it becomes an integer: a colour file may hold any number, 1E+30 included.
  const float v = colors[static_cast<size_t>(element)];
  // Written as a negated test so that NaN, which fails every comparison, also gives 0 and never
  // reaches the cast.
  if (!(v >= 0)) return 0;
  return v > 31 ? 31 : static_cast<int>(v);
}
}  // namespace

std::string plainErrorMessage(const BasicError& e, std::string_view then) {
  if (e.plain().empty()) return {};
  std::string out;
  size_t start = 0;
  const std::string& text = e.plain();
  // The last word sets start to size + 1, which ends the loop; an empty word from a doubled space
  // keeps its space.
  while (start <= text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    // "/data/QUOTE.DAT" becomes "QUOTE.DAT", while a word ending in a slash stays whole.
    if (const size_t slash = word.find_last_of('/'); slash != std::string::npos && slash + 1 < word.size())
      word.erase(0, slash + 1);
    if (!out.empty()) out += ' ';
    out += word;
    start = end + 1;
  }
  if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  out += ". ";
  out += then;
  constexpr size_t kLineWidth = 78;
  if (out.size() > kLineWidth) out.resize(kLineWidth);
  return out;
}

void useColors(Console& console, const ColorTable& colors, ColorPair pair) {
  // The mask keeps backgrounds within 0-7, so an entry of 9 gives 1.
  console.color(colorAt(colors, pair.foreground), colorAt(colors, pair.background) & 7);
}

void useColorOnBlack(Console& console, const ColorTable& colors, int element) {
  console.color(colorAt(colors, element), 0);
}

void showMessage(Console& console, const ColorTable& colors, std::string_view text) {
  useColors(console, colors, ColorRole::kData);
  console.clearSpan(kMessageRow, 2, 79);
  // Eleven characters start at column 35; 80 or more would start at 0 or below, hence the clamp.
  int col = 40 - static_cast<int>(text.size()) / 2;
  if (col < 1) col = 1;
  console.printAt(kMessageRow, col, text);
  console.locate(kMessageRow, 40);
  console.color(colorAt(colors, 9));
}

void showNotice(Console& console, const ColorTable& colors, std::string_view text) {
  // Must precede the drawing, since endNotice() brings back the row as it stood before.
  console.beginNotice(kMessageRow);
  showMessage(console, colors, text);
  console.noticeShown();
}

Key showMessageForKey(Console& console, const ColorTable& colors, std::string_view text) {
  showNotice(console, colors, text);
  console.showCursor(true);
  const Key key = console.readKey();
  console.endNotice();
  return key;
}

KeptRow::KeptRow(const Console& console, int row) : row_(row) {
  // Console columns count from 1, the array from 0.
  for (int c = 1; c <= Console::kCols; ++c) cells_[static_cast<size_t>(c - 1)] = console.cell(row, c);
}

void KeptRow::restore(Console& console) const {
  for (int c = 1; c <= Console::kCols; ++c) console.setCell(row_, c, cells_[static_cast<size_t>(c - 1)]);
}

void clearPromptLine(Console& console, const ColorTable& colors, int column) {
  useColors(console, colors, ColorRole::kData);
  console.clearSpan(kPromptRow, column, 54);
  console.locate(kPromptRow, column, true);
}

void showPrompt(Console& console, const ColorTable& colors, std::string_view text, int column) {
  clearPromptLine(console, colors, column);
  // Relies on clearPromptLine() having left the cursor at the column and the data colours set.
  console.print(text);
  console.showCursor(true);
}

}  // namespace est
