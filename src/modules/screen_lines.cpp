#include "modules/screen_lines.h"

namespace est {

namespace {
int colorAt(const ColorTable& colors, int element) {
  float v = colors[static_cast<size_t>(element)];
  int c = static_cast<int>(v);
  return c < 0 ? 0 : (c > 31 ? 31 : c);
}
}  // namespace

void useColors(Console& console, const ColorTable& colors, ColorPair pair) {
  console.color(colorAt(colors, pair.foreground), colorAt(colors, pair.background) & 7);
}

void useColorOnBlack(Console& console, const ColorTable& colors, int element) {
  console.color(colorAt(colors, element), 0);
}

void showMessage(Console& console, const ColorTable& colors, std::string_view text) {
  useColors(console, colors, ColorRole::kData);
  console.clearSpan(kMessageRow, 2, 79);
  int col = 40 - static_cast<int>(text.size()) / 2;
  if (col < 1) col = 1;
  console.printAt(kMessageRow, col, text);
  console.locate(kMessageRow, 40);
  console.color(colorAt(colors, 9));
}

void clearPromptLine(Console& console, const ColorTable& colors, int column) {
  useColors(console, colors, ColorRole::kData);
  console.clearSpan(kPromptRow, column, 54);
  console.locate(kPromptRow, column, true);
}

void showPrompt(Console& console, const ColorTable& colors, std::string_view text, int column) {
  clearPromptLine(console, colors, column);
  console.print(text);
  console.showCursor(true);
}

}  // namespace est
