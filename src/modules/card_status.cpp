/*
 * Fits a message to exactly one screen row and prints it there.
 */
#include "modules/card_status.h"

namespace est {

std::string cardStatusText(std::string_view message) {
  std::string text(message);
  while (text.size() < static_cast<size_t>(Console::kCols)) text = " " + text + " ";
  // Odd lengths grow to 81, so the last blank is cut off.
  text.resize(static_cast<size_t>(Console::kCols));
  return text;
}

void showCardStatus(Console& console, const ColorTable& colors, std::string_view message) {
  useColors(console, colors, ColorRole::kHighlight);
  console.printAt(kStatusRow, 1, cardStatusText(message));
}

}  // namespace est
