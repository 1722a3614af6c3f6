#pragma once
// AutoPress (press 50): the job is priced silently on every press the user did not exclude, the
// four quantity prices of each press are shown with the cheapest per quantity highlighted, and
// the set-up of the press the user picks is written back into the worksheet, which the user then
// calculates. AUTOSUB draws the screens; the fields are edited with WORDA1 (field_column.h).
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calc_context.h"
#include "suite/handover.h"

namespace est {

inline constexpr int kAutoPressPresses = 10;

// The job as the job specification box describes it.
struct AutoPressJob {
  std::array<bool, kAutoPressPresses + 1> excluded{};  // presses 1-10
  int coloursSide1 = 0;
  int coloursSide2 = 0;
  bool workAndTurn = false;
  bool multiUp = false;
  bool autoStrip = false;
  std::string pages;  // asked for, used by book work only (which AutoPress does not take)
};

// The colours of a press: the digit in front of the first "C" of its description ("1C", "4C");
// 1 when there is none or it is 0.
int pressColours(std::string_view description);
// The passes one side of the sheet needs on a press of that many colours.
int passesOfSide(int colours, int pressColours);

// The worksheet set up once for the job: forced sides, the job's colours as plates, the up count
// and work-and-turn, AutoStrip, and the stock cost per square inch of a typed stock cost.
void prepareAutoPressWorksheet(SharedState& s, const AutoPressJob& job);

// The worksheet set up for the job on press p (1-10): the press record, the passes and runs,
// the plates, and the worksheet's pre-calculation for that press as a trial, with the production
// calculation; a typed stock cost priced for the press sheet. False when the press sheet cannot
// take the finished size.
bool prepareAutoPressForPress(CalcContext& c, const AutoPressJob& job, int p);

// One press tried.
struct AutoPressRow {
  int press = 0;
  bool priced = false;           // false: the finished size does not go on its sheet
  std::string description;       // the 15 characters of the record
  float sheetWidth = 0;
  float sheetDepth = 0;
  float upCount = 0;
  float onCount = 0;
  float workAndTurn = 0;
  std::array<float, 4> totals{};  // the totals of quantities 1-4
};

struct AutoPressPrices {
  std::vector<AutoPressRow> rows;  // the presses tried, in press order
  // Per quantity 1-4 (element 0 unused): the cheapest total (0 = none) and its press (1 when
  // none).
  std::array<float, 5> bestPrice{};
  std::array<int, 5> bestPress{1, 1, 1, 1, 1};
};

// The presses AutoPress tries: 1 to `pressCount` - 1, at most 10.
int autoPressLastPress(const SharedState& s);

// Steps over every press not excluded: prepared, calculated silently, its totals kept and the
// best per quantity followed. `onRow` sees each row as soon as it is priced. The result arrays
// and the previous prices are put back as they were afterwards; the worksheet keeps the set-up of
// the last press tried.
AutoPressPrices priceOnEveryPress(CalcContext& c, const AutoPressJob& job,
                                  const std::function<void(const AutoPressRow&)>& onRow = {});

// The whole selection with its screens, ending with "440" for the worksheet program.
Handover runAutoPress(CalcContext& c, Platform& p);

}  // namespace est
