#pragma once
// SEGS, the press-run segments of book work: a table of six numbers beside the worksheet (two
// columns of runs, signatures and plates: sheetwise and work-and-turn on a sheet-fed press, full
// and half run on a perfector, full and half web on a web press), entered by the user and turned
// into the worksheet's runs, signatures and plates; and the recalculation warning box the worksheet
// shows while its prices are out of date.
//
// The quote filing program turns a retrieved book quote's table into runs, signatures and plates
// by rules of its own (no work-and-turn minimum, no plate rounding); they are not these.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "shared/shared_state.h"

namespace est {

enum class SegmentPress : uint8_t { SheetFed = 0, Web = 1, Perfector = 2 };

// From the current press: "/W" in its description a web press, "/P" a perfector; presses above
// 49 (AutoPress, the counter estimate) count as sheet-fed.
SegmentPress segmentPressOf(float pressNumber, std::string_view pressDescription);

// The table as the worksheet fills it for a page total that is not a whole number of signatures:
// the runs, signatures and plate total of the worksheet in column 1, and 2, 1, 1 in column 2 (a
// perfector 1 and 2 runs and plates, a web press 0 half-web passes and 1 full-web pass).
void fillSegmentsFromWorksheet(SharedState& state);

using SegmentValues = std::array<float, 7>;  // `bookValues`, elements 1-6 used

// One cell typed into the table: value 1-6 (5 is never asked), the text as typed.
enum class SegmentCellStep : uint8_t {
  Next,   // stored, kept (empty) or ignored: the entry goes on
  Quit,   // "Q": the entry ends with the results of the table as it stands
  Erase,  // "E": all six values 0, the entry ends without results
};
SegmentCellStep enterSegmentCell(SegmentValues& values, SegmentPress press, int value,
                                 std::string_view text);

// What one cell takes as typed: the characters between its input column and the next bar.
inline constexpr size_t kSegmentCellTyped = 5;

// The values the cells are asked in: column 1 rows 1-3, then column 2 rows 1 and 3.
inline constexpr std::array<int, 5> kSegmentCellsAsked{1, 2, 3, 4, 6};

// After the last cell: a sheet-fed or perfector table with a cell of 0 or less is erased
// entirely; false when it was.
bool segmentTableComplete(SegmentValues& values, SegmentPress press);

// The entry of the table cell by cell, as the window and the batch pricing both make it:
// `typed(value)` gives the text typed at the cell of that value (in kSegmentCellsAsked order;
// value 5 becomes 1 just before value 6 is asked), `entered(value)` follows each cell that did
// not end the entry. True when the results follow (Q, or a complete table after the last cell);
// false when E erased the table or it was left incomplete.
bool enterSegments(SegmentValues& values, SegmentPress press,
                   const std::function<std::string(int value)>& typed,
                   const std::function<void(int value)>& entered = {});

// The table turned into `pressRuns`, `pressSheets` and the plates (`metalPlates`, or
// `otherPlates` when the worksheet uses other plates). False, and nothing changed, when the table
// gives no results: a sheet-fed table without sheetwise runs, or one that would leave the job
// without a run or a signature (the table is then erased).
bool applySegments(SegmentValues& values, std::array<float, 13>& wsColumn1,
                   std::array<float, 14>& wsColumn2, SegmentPress press);

// The uses of SEGS: "WARN" the warning box alone; "SEG" the table drawn and edited; any other
// (empty) the table drawn, its values shown, and edited only when it holds no segments yet.
// The keys are read at the cells (a plain line of input each).
void runSegments(Console& console, SegmentValues& values, std::array<float, 13>& wsColumn1,
                 std::array<float, 14>& wsColumn2, SegmentPress press, std::string_view mode);

// The recalculation warning box at rows 17-22 from column 56.
void drawRecalculationWarning(Console& console);

}  // namespace est
