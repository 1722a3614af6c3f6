#pragma once
// What the calculation of a worksheet works with besides the shared state: the files it reads
// (handed in as record sources so that the same code runs in VASKEROD, in the batch pricing
// command and in tests), the mode it runs in, the console it may draw on, and the working values
// that live for one quantity or one run and are not carried in the shared state.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "shared/shared_state.h"

namespace est {

// Record n of a file, as the bytes a random read gives (a missing record or file: empty, which
// reads as zero bytes of the record's length).
using RecordSource = std::function<std::string(int64_t)>;

struct CalcSources {
  RecordSource costRecord;        // the cost file, 128-byte records
  RecordSource speedModelRecord;  // speedmod.dat on the data drive, 112-byte records
  RecordSource copierRecord;      // COPIER.DAT, 510-byte records
  std::function<int64_t()> copierRecordCount;  // LOF / 510; 0 when the file is missing
  // Record 1 of the typesetting rate file (path-table entry 17, 70-byte records).
  std::function<std::string()> typesettingRateRecord;
  // The whole text of the art rate file (path-table entry 16); empty when missing.
  std::function<std::string()> artRateText;
  // The stock file (path-table entry 15), 256-byte records: AutoPress reads the job's stock for
  // each press it tries.
  RecordSource stockRecord;
};

enum class CalcMode : uint8_t {
  Interactive,    // started by the worksheet: messages on row 18, the results drawn
  FrontDesk,      // return code "CALC": messages on row 22, nothing else drawn
  AutoPressPass,  // AutoPress pricing one press silently
  Batch,          // the batch pricing command: nothing drawn, nothing asked
};

// A figure the calculation left at 0 because its divisor was 0 (a press speed of 0, an up count
// of 0, a quantity below 1 under a per-thousand figure...). The message names the figure, so a
// bad record shows as a plain message instead of a wild number.
struct ZeroedCalcFigure {
  int quantity = 0;  // 1-4
  std::string what;  // "press speed", "spoilage percent", ...
  bool operator==(const ZeroedCalcFigure&) const = default;
};

struct CalcContext {
  SharedState& s;
  const CalcSources& sources;
  CalcMode mode = CalcMode::Interactive;
  // Where the interactive and front-desk modes draw; nullptr draws nothing (and asks nothing).
  Console* console = nullptr;

  // --- the run ---
  std::array<std::string, 10> macroLines;  // KVMACRO.DAT lines 1-9 (element 0 unused)
  std::string programDrive;
  std::string dataDrive;
  std::string calcMessage;
  int quantityIndex = 0;  // 1-4 while a quantity is priced
  bool overrunStockOnly = false;
  bool webPress = false;
  bool retainAsked = false;
  std::string retainAnswer;
  float stockMarkupPct = 0;  // this quantity's stock mark-up, set by the price section

  // --- the quantity in hand (cleared at the start of each quantity) ---
  float onMultiplier = 1;
  float usageFraction = 0;
  float metalPlatesMade = 0;
  float otherPlatesMade = 0;
  float loadFactor = 0;
  float pressRate = 0;  // the rate the hours are costed at (the copier rate when the press has none)
  float copierPrice = 0;
  float blackInkRunCost = 0;
  float colorInkRunCost = 0;
  float binderySpoilPct = 0;  // sum of the bindery rows' spoilage percents
  float optionsCost = 0;
  float itemsCost = 0;
  float optionsPrice = 0;
  float itemsPrice = 0;

  // Every figure zeroed for want of a divisor, in the order met.
  std::vector<ZeroedCalcFigure> zeroed;

  bool drawing() const { return console != nullptr && mode == CalcMode::Interactive; }
  // Announces a section: row 18 (interactive), row 22 (front desk), nothing otherwise.
  void announce(std::string_view text);
  void tone(int hertz, double ticks) const {
    if (console != nullptr && mode != CalcMode::AutoPressPass) console->tone(hertz, ticks);
  }
  // q / d, or 0 with a note in `zeroed` when d is 0 (or the result is not finite).
  float divide(float q, float d, std::string_view what);
  double divide(double q, double d, std::string_view what);
  void clearQuantityValues();
};

// "Calculating Press Quantity" + quantity 2 gives "Calculating Press Quantity 2".
std::string withQuantityNumber(std::string_view text, int quantity);

}  // namespace est
