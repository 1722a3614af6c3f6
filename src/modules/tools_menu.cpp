/*
 * Runs a four-item pop-up menu in two nested loops. The outer loop draws the menu and, once a desk
 * tool returns, draws it again with the mark back on the first item; the inner loop moves the mark
 * until Enter or Esc. The index of the marked item then decides whether a tool runs here or an
 * answer goes back to the caller.
 */
#include "modules/tools_menu.h"

#include <array>
#include <string_view>

#include "platform/cp437.h"

namespace est {

namespace {

constexpr int kFirstItemRow = 12;
constexpr int kMarkColumn = 31;
constexpr int kItemColumn = 32;
constexpr int kMenuColour = 11;
constexpr int kTitleColour = 9;

constexpr std::array<std::string_view, 4> kItems = {
    "Customer Ledger File  ", "Month-at-a-Glance     ", "Calculator            ", "Stock Manager         "};
// The values index kItems and are added to kFirstItemRow, so both lists must keep the same order.
enum Item { kLedger = 0, kCalendar = 1, kCalculatorItem = 2, kStockManagerItem = 3 };

struct PictureLine {
  int row;
  int column;
  const char* utf8;
};
// Character 18 (the up-down arrow) is written as its byte; the conversion keeps bytes below 128.
constexpr PictureLine kPicture[] = {
    {6, 23, "╓─────────────────────────╖"},
    {7, 23, "║ ╓───────────────────────╨─╖"},
    {8, 23, "╟─║ ╓───────────────────────╨─╖"},
    {9, 23, "║ ╟─║ ╓───────────────────────╨─╖"},
    {10, 23, "║ ║ ╟─║     Tools Available     ║"},
    {11, 23, "║ ║ ║ ╟─────────────────────────╢"},
    {12, 23, "║ ║ ║ ║                         ║"},
    {13, 23, "╟─║ ║ ║                         ║"},
    {14, 23, "║ ╟─║ ║                         ║"},
    {15, 23, "╙─║ ╟─║                         ║"},
    {16, 25, "╙─║ ╟─────────────────────────╢"},
    {17, 27, "╙─║   \x12=Select  ESC=Exit    ║"},
    {18, 29, "╙─────────────────────────╜"},
};
constexpr std::string_view kTitle = "     Tools Available     ";
constexpr std::string_view kKeyLine = "   \x12=Select  ESC=Exit    ";

// Converted once, on the first call, and reused by each later redraw.
const std::array<std::string, std::size(kPicture)>& picture() {
  static const auto lines = [] {
    std::array<std::string, std::size(kPicture)> out;
    for (size_t i = 0; i < out.size(); ++i) out[i] = cp437FromUtf8(kPicture[i].utf8);
    return out;
  }();
  return lines;
}

// Each tone lasts its frequency / 7000 clock ticks.
void chirp(Console& console, int from, int to, int step) {
  // The sign of `step` picks the end test: 700 to 1580 by 80 rises through 12 tones, 1600 to 800
  // by -80 falls through 11.
  for (int hz = from; step > 0 ? hz <= to : hz >= to; hz += step) console.tone(hz, hz / 7000.0);
}

void drawMenu(Console& console, const ColorTable& colors) {
  useColorOnBlack(console, colors, kMenuColour);
  for (size_t i = 0; i < std::size(kPicture); ++i)
    console.printAt(kPicture[i].row, kPicture[i].column, picture()[i]);
  for (size_t i = 0; i < kItems.size(); ++i)
    console.printAt(kFirstItemRow + static_cast<int>(i), kItemColumn, kItems[i]);
  chirp(console, 700, 1580, 80);
  useColorOnBlack(console, colors, kTitleColour);
  // These two lines go over the same text of the picture, columns 30 to 54 between the frame's
  // sides, to show it in the title colour.
  console.printAt(10, 30, kTitle);
  console.printAt(17, 30, kKeyLine);
}

void markItem(Console& console, const ColorTable& colors, int item, bool current) {
  const int row = kFirstItemRow + item;
  if (current) {
    useColors(console, colors, ColorRole::kHighlight);
    // The mark and the item are one string from column 31, so the item's text still lands on
    // column 32.
    console.printAt(row, kMarkColumn, "\x10" + std::string(kItems[static_cast<size_t>(item)]));
  } else {
    useColorOnBlack(console, colors, kMenuColour);
    console.printAt(row, kMarkColumn, " ");
    console.printAt(row, kItemColumn, kItems[static_cast<size_t>(item)]);
  }
  console.showCursor(false);
}

}  // namespace

std::string runToolsMenu(Platform& platform, const ColorTable& colors) {
  Console& console = platform.console;
  for (;;) {
    drawMenu(console, colors);
    int item = kLedger;
    markItem(console, colors, item, true);
    Key key = 0;
    for (;;) {
      key = console.readKey();
      if (key == keys::kEsc || key == keys::kEnter) break;
      int step = 0;
      if (key == keys::kDown || key == '2') step = 1;
      if (key == keys::kUp || key == '8') step = -1;
      if (step == 0) {
        console.tone(135, 5);
        continue;
      }
      markItem(console, colors, item, false);
      // Adding the item count keeps the remainder from going negative: Up on item 0 gives (0 - 1 +
      // 4) % 4 = 3, Down on item 3 gives 0.
      item = (item + step + static_cast<int>(kItems.size())) % static_cast<int>(kItems.size());
      markItem(console, colors, item, true);
    }
    chirp(console, 1600, 800, -80);
    std::string answer;
    if (key == keys::kEnter && item == kStockManagerItem) answer = kToolsStockManager;
    // Esc leaves from any item; with the mark on the Stock Manager the answer then stays empty,
    // because only Enter fills it.
    if (key == keys::kEsc || item == kStockManagerItem) {
      useColors(console, colors, ColorRole::kFrame);
      return answer;
    }
    if (item == kLedger) runLedgerViewer(console, platform.paths, colors);
    if (item == kCalendar) runMonthCalendar(console, platform.clock, colors);
    if (item == kCalculatorItem) runCalculator(console, colors);
  }
}

}  // namespace est
