#pragma once
// The pre-calculation of the worksheet: which stock is used and at what cost, how many pieces fit
// on the press sheet and how many press sheets come out of a parent sheet, the carbonless parts,
// the effective quantity, sides or pages, work-and-turn, and the press speed and spoilage of the
// first quantity. Pure code over the shared state: the records it reads come in through
// PrecalcInputs, and the warnings it raises go back as Q request numbers for the caller to show.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/shared_state.h"

namespace est {

struct PrecalcWarning {
  static constexpr int kInventoryNumberNotValid = 70;
  static constexpr int kFinishedLargerThanPress = 71;
  static constexpr int kStockDimensionsNotAdequate = 72;
  static constexpr int kPressSheetLargerThanPress = 74;  // practice mode: reported only
  static constexpr int kPressSheetChanged = 75;
  static constexpr int kOutForcedTooHigh = 76;
  static constexpr int kLoadedStockDimensions = 77;
  static constexpr int kPagesModified = 81;
};

// Figures the pre-calculation leaves at 0 because their divisor was 0; each has a message of its
// own for the message line, so a bad cost-file record or cell never shows as a wild number.
enum class ZeroedFigure : uint8_t {
  Layout,         // a finished size of 0
  PressSpeed,     // an up count or a speed-curve run length of 0
  SpeedTable,     // an up count of 0
  Spoilage,       // an up count, spoilage-curve run length, difficulty or speed factor of 0
  StockCost,      // an up count of 0
};
std::string_view zeroedFigureMessage(ZeroedFigure figure);

// Where the layout step keeps its figures in `calcWork`.
struct LayoutFigure {
  static constexpr int kWidthRemainder = 1;        // r1: PSW less the finished widths across it
  static constexpr int kDepthRemainder = 2;        // r2
  static constexpr int kTurnedWidthRemainder = 3;  // r3: PSW less the finished depths across it
  static constexpr int kTurnedDepthRemainder = 4;  // r4
  static constexpr int kUsedWidth = 5;
  static constexpr int kUsedDepth = 6;
  static constexpr int kTurnedUsedWidth = 7;
  static constexpr int kTurnedUsedDepth = 8;
  static constexpr int kStraightArea = 9;  // a1
  static constexpr int kTurnedArea = 10;   // a2
  static constexpr int kStraightCount = 11;  // n0
  static constexpr int kStripPieces1 = 12;   // m1
  static constexpr int kMixedCount1 = 13;
  static constexpr int kStripPieces2 = 14;   // m2
  static constexpr int kMixedCount2 = 15;
  static constexpr int kBestCount = 16;
};

// Where the press's limits go in `pressLimits`.
struct PressLimit {
  static constexpr int kMaximumSpeed = 0;   // first number of field 15 x 1000
  static constexpr int kMinimumSpoilage = 1;  // third number of field 15
  static constexpr int kOtherPlateLife = 2;   // the number after the "/" of field 6 x 1000
  static constexpr int kMetalPlateLife = 3;   // the number after the "/" of field 7 x 1000
  static constexpr int kSheetsPerLoad = 4;    // second number of field 15 x 1000
};

struct PrecalcInputs {
  // Record n of the cost file (128 bytes), of the stock file (256) and of speedmod.dat (112);
  // an empty function, like a missing record, reads as zero bytes.
  std::function<std::string(int64_t)> costRecord;
  std::function<std::string(int64_t)> stockRecord;
  std::function<std::string(int64_t)> speedModelRecord;
  // A worksheet command is waiting: the stock's caliper then does not replace the cell's.
  bool commandPending = false;
  // The pre-press helper called last (it belongs to the calculation's stripping code).
  std::function<void(SharedState&)> prepressHelper;
  // AutoPress trying the job on one press: the press sheet is the press's largest sheet, the
  // quantity the press runs leaves the on count out, a forced out count gives way to the layout's
  // count, a press sheet that does not fit the parent sheet keeps the press's size, a finished
  // size the press sheet cannot take stays as it is (the press cannot run the job), a positive up
  // count becomes the layout's count only when the job runs multi-up, and the results stay
  // calculated unless an inventory stock is read.
  struct PressTrial {
    bool multiUp = false;
  };
  std::optional<PressTrial> pressTrial;
};

struct PrecalcResult {
  std::vector<int> warnings;  // Q request numbers, in the order raised
  // The undefined press stop: the caller clears the screen, shows checkPressMessage at row 10,
  // column 31, waits for a key and goes to the master menu.
  bool checkPress = false;
  int checkPressNumber = 0;
  bool ranPrecalculate = false;  // false after warning 70 (the stock resolution skips it)
  int inkColourCount = 0;        // colours named in the ink list, for warning 69
  bool carbonlessAlert = false;  // the quantity's parts were changed to the stock's
  bool onCountBeep = false;      // the on count was set back to the up count
  bool forcedOut = false;        // OUT= shows a forced out count
  // The up count as the user gave it, or 999 for a forced one the layout does not give (the
  // worksheet then shows "UpOn").
  float rememberedUpCount = 0;
  bool restartedAfterStockSize = false;
  std::vector<ZeroedFigure> zeroedFigures;
  // A press trial only: the finished size does not fit the press sheet.
  bool pieceLargerThanPressSheet = false;
};

std::string checkPressMessage(float pressNumber);

// True when a sheet fits within the limit neither as it is nor turned by 90 degrees.
bool doesNotFit(float limitWidth, float limitDepth, float width, float depth);

// Width and depth of a size text "23x35" (width, one separator character, depth).
struct SheetSize {
  float width = 0;
  float depth = 0;
};
SheetSize parseSheetSize(std::string_view text);

// The position (from 1, 0 when none) of the first "/" of a text.
int slashPosition(std::string_view text);

// The inventory stock test made before every layout: the stock came from the stock window or
// the stock card, or the entry names an inventory record.
bool isInventoryStock(const SharedState& state);

// The stock mark-up modifier and a forced "$" stock cost. `markupDefaults` is record 21.
void applyStockMarkupModifier(SharedState& state, std::string_view markupDefaults);

// The stock resolution made when the worksheet is drawn; it runs precalculate unless the
// inventory number is not valid (warning 70).
PrecalcResult resolveStockAndPrecalculate(SharedState& state, const PrecalcInputs& inputs);

// The pre-calculation alone (the stock already resolved), restarted once after warning 77.
PrecalcResult precalculate(SharedState& state, const PrecalcInputs& inputs);

}  // namespace est
