/*
 * Lays a fixed frame on the screen and prints the press numbers and descriptions into its blank
 * cells, so the frame has to be drawn first. The position text is turned into a row and a column
 * offset that move the whole list together. Every piece of text goes through one clipping helper,
 * so an offset that pushes the list partly off the screen cuts it rather than printing at a bad
 * position.
 */
#include "modules/press_pick_list.h"

#include "platform/cp437.h"
#include "shared/cost_file.h"
#include "shared/numbers.h"

namespace est {

namespace {

constexpr int kListColumn = 52;
constexpr int kNumberColumn = 53;
constexpr int kDescriptionColumn = 59;
// With rowAbove 0 the frame's top is row 1 and press 1 stands on row 4, the frame's first blank
// line.
constexpr int kFirstPressRow = 3;  // press k stands on row rowAbove + 3 + k

constexpr std::string_view kFrame[kPressPickListRows] = {
    "╓───────────────────────────╖", "║ #    Press Description    ║",
    "╟────┬──────────────────────╢", "║    │                      ║",
    "║    │                      ║", "║    │                      ║",
    "║    │                      ║", "║    │                      ║",
    "║    │                      ║", "║    │                      ║",
    "║    │                      ║", "║    │                      ║",
    "║    │                      ║", "╟────┴──────────────────────╢",
    "║     Active Press Files    ║", "╙───────────────────────────╜",
};

// Text placed at a row and column only where it falls on the screen, cut at its right edge.
void place(Console& console, int row, int column, std::string_view cp437) {
  if (row < 1 || row > Console::kRows || column > Console::kCols) return;
  if (column < 1) {
    // At column -2 the first 3 bytes are dropped and the rest starts at column 1. This works on
    // bytes because the text is already in code page 437, one byte per column.
    const size_t cut = static_cast<size_t>(1 - column);
    if (cut >= cp437.size()) return;
    cp437.remove_prefix(cut);
    column = 1;
  }
  console.printAt(row, column, cp437);
}

int screenNumber(float v) {
  // The negated test also turns a NaN into 0, and the bounds keep the conversion to int defined.
  if (!(v > -100 && v < 100)) return 0;
  return static_cast<int>(basicFix(v));
}

}  // namespace

PickListPlace pickListPlace(std::string_view position) {
  PickListPlace p;
  p.rowAbove = screenNumber(basicVal(position));
  const size_t comma = position.find(',');
  if (comma != std::string_view::npos)
    p.columnShift = screenNumber(basicVal(position.substr(comma + 1)));
  return p;
}

void showPressPickList(Console& console, std::string_view position,
                       const std::function<std::string(int64_t)>& costRecord) {
  const PickListPlace at = pickListPlace(position);
  for (int i = 0; i < kPressPickListRows; ++i) {
    place(console, at.rowAbove + 1 + i, kListColumn + at.columnShift,
          cp437FromUtf8(kFrame[static_cast<size_t>(i)]));
  }
  for (int k = CostRecord::kFirstPress; k <= CostRecord::kLastPress; ++k) {
    const int row = at.rowAbove + kFirstPressRow + k;
    place(console, row, kNumberColumn + at.columnShift, numberText(static_cast<float>(k)));
    const std::string record = costRecord ? costRecord(k) : std::string();
    // The number is already printed here, so a slot that is not set up still shows it beside an
    // empty description.
    if (readText(record, PressField::kMetalPlateSpec).find('/') == std::string::npos) continue;
    place(console, row, kDescriptionColumn + at.columnShift,
          readText(record, PressField::kDescription));
  }
}

}  // namespace est
