#include "calc/calculation.h"

#include <array>
#include <string>
#include <utility>

#include "calc/bindery_section.h"
#include "calc/press_section.h"
#include "calc/price_section.h"
#include "modules/screen_lines.h"
#include "platform/cp437.h"
#include "shared/numbers.h"

namespace est {

namespace {

constexpr const char* kPressAnnouncement = "Calculating Press Quantity";
constexpr int kCounterEstimatePress = 99;
constexpr float kAutoStripMarker = -2;

int slashPosition(const std::string& text) {
  const size_t at = text.find('/');
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

// The stock came from an inventory record: the worksheet's stock pass left the display form (9
// characters) in the entry and the inventory entry it replaced beside it, or the stock card
// supplied it.
bool inventoryStock(const SharedState& s) {
  const int slash = slashPosition(s.replacedStockEntry());
  return ((slash == 5 || slash == 6) && s.stockEntry().size() == 9) || s.stockCardMark() == "STK";
}

void drawPricingStructureBox(CalcContext& c) {
  static const std::string top = cp437FromUtf8("╓──────────────────────────────────────────────────╖");
  static const std::string side = cp437FromUtf8("║                                                  ║");
  static const std::string bottom = cp437FromUtf8("╙──────────────────────────────────────────────────╜");
  Console& console = *c.console;
  // The worksheet's "LOADING CALCULATION MODULE..." is done with; it ran past the box's right
  // edge, so the message line is first put back as it was before it.
  console.endNotice();
  useColors(console, c.s.colorTable, ColorRole::kFrame);
  console.printAt(19, 1, top);
  for (int row = 20; row <= 23; ++row) console.printAt(row, 1, side);
  console.printAt(24, 1, bottom);
  console.printAt(24, 19, "PRICING STRUCTURE");
  useColors(console, c.s.colorTable, ColorRole::kData);
}

void storeQuantity(SharedState& s, int q) {
  std::array<float, 33>& results = resultsOfQuantity(s, q);
  if (basicInt(s.quantity1()) == 0) {
    results.fill(0);
  } else {
    results = s.calcWork;
  }
  for (int k = 1; k < 37; ++k) s.rowCosts[q][k] = s.rowCosts[0][k];
  binderyHoursOfQuantity(s, q) = s.calcScratch[10];
}

// The quantity cells and the AutoStrip camera cost as they were before the run: put back if a
// section fails half-way, so that an error never leaves the worksheet rotated or exchanged.
class WorksheetCellsGuard {
 public:
  explicit WorksheetCellsGuard(SharedState& s)
      : s_(s),
        quantities_{s.quantity(1), s.quantity(2), s.quantity(3), s.quantity(4)},
        cameraCost_(s.cameraCost()),
        productionCameraCost_(s.productionCameraCost()) {}
  ~WorksheetCellsGuard() {
    if (!armed_) return;
    for (int q = 1; q <= 4; ++q) s_.quantity(q) = quantities_[q - 1];
    s_.cameraCost() = cameraCost_;
    s_.productionCameraCost() = productionCameraCost_;
  }
  WorksheetCellsGuard(const WorksheetCellsGuard&) = delete;
  WorksheetCellsGuard& operator=(const WorksheetCellsGuard&) = delete;
  void release() { armed_ = false; }

 private:
  SharedState& s_;
  std::array<float, 4> quantities_;
  float cameraCost_;
  float productionCameraCost_;
  bool armed_ = true;
};

// The AutoStrip total took the camera cost's place at quantity 1; the marker returns to the cell
// when the run ends, whatever the mode and however it ends, so that the next calculation strips
// again.
class AutoStripUndo {
 public:
  explicit AutoStripUndo(SharedState& s) : s_(s), autoStrip_(s.cameraCost() == kAutoStripMarker) {}
  ~AutoStripUndo() { now(); }
  AutoStripUndo(const AutoStripUndo&) = delete;
  AutoStripUndo& operator=(const AutoStripUndo&) = delete;
  void now() {
    if (done_) return;
    done_ = true;
    if (autoStrip_ && s_.productionCameraCost() == kAutoStripMarker && s_.cameraCost() != kAutoStripMarker) {
      exchangeAutoStripCost(s_);
    }
  }

 private:
  SharedState& s_;
  bool autoStrip_;
  bool done_ = false;
};

void prepare(CalcContext& c) {
  SharedState& s = c.s;
  s.inventoryStockFlag = inventoryStock(s) ? 1 : 0;
  c.webPress = s.pressDescription().find("/W") != std::string::npos;
  c.overrunStockOnly = s.overrunEntry().find('*') != std::string::npos;
  c.quantityIndex = 1;
  s.calculatedFlag = 1;
  for (int k = 0; k <= 21; ++k) s.calcScratch[k] = 0;
  snapshotPreviousPrices(s);
  applyStockMarkupRange(c);
  if (c.mode == CalcMode::Interactive) s.retailBelowCost() = 0;
}

}  // namespace

CalcContext makeCalcContext(SharedState& s, const CalcSources& sources, CalcMode mode, Console* console) {
  // The working values start from their member initializers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
  return CalcContext{.s = s, .sources = sources, .mode = mode, .console = console};
#pragma GCC diagnostic pop
}

float& binderyHoursOfQuantity(SharedState& s, int q) {
  if (q >= 1 && q <= 3) return s.calcSpare[q];
  return s.calcScratch[10];
}

float binderyHoursOfQuantity(const SharedState& s, int q) {
  return binderyHoursOfQuantity(const_cast<SharedState&>(s), q);
}

void priceQuantityInHand(CalcContext& c) {
  SharedState& s = c.s;
  s.calcWork.fill(0);
  s.rowCosts[0].fill(0);
  c.clearQuantityValues();
  computeEffectiveQuantity(c);
  if (basicInt(s.quantity1()) == 0) return;
  computeUsageFraction(c);
  computeBinderySection(c);

  c.announce(withQuantityNumber(kPressAnnouncement, c.quantityIndex));
  computePressSpeed(c);
  computeSpoilageAndPressSheets(c);
  computePressHoursAndCosts(c);
  computeInk(c);
  computeStockCost(c);
  if (c.quantityIndex == 1) {
    computePrepressHours(c);
    if (s.cameraCost() == kAutoStripMarker) exchangeAutoStripCost(s);
  }
  computeTotalHours(c);

  finishBinderyTotal(c);
  computeTotalCostAndPrice(c);
  if (c.mode == CalcMode::Interactive) showMarkupPercentages(c);
}

CalcOutcome calculateQuantities(CalcContext& c) { return calculateQuantities(c, {}); }

CalcOutcome calculateQuantities(CalcContext& c, const CalcHooks& hooks) {
  SharedState& s = c.s;
  WorksheetCellsGuard guard(s);
  AutoStripUndo autoStripUndo(s);
  CalcOutcome outcome;

  prepare(c);
  for (c.quantityIndex = 1; c.quantityIndex <= 4;) {
    const int q = c.quantityIndex;
    c.announce(c.calcMessage);
    priceQuantityInHand(c);
    if (s.pressNumber() == kCounterEstimatePress && s.metalPlates() + s.otherPlates() != 0 &&
        s.lockedPressSpeed() <= 10 && basicInt(s.quantity1()) != 0 && c.copierPrice <= 0) {
      // The copier price is looked up for every priced quantity of a counter estimate; a product
      // missing from COPIER.DAT leaves it at 0.
      outcome.copierProductMissing = true;
    }

    if (s.difficulty() == 5 && s.lockedPressSpeed() > 10) s.difficulty() = s.lockedPressSpeed();
    if (basicInt(s.quantity1()) == 0) s.calcScratch[10] = 0;

    // The quantity in hand always sits in A9: the next one is exchanged into it, and after the
    // fourth the three exchanges in reverse bring every quantity back to its own cell.
    if (q <= 3) {
      storeQuantity(s, q);
      std::swap(s.quantity(1), s.quantity(q + 1));
      if (q == 1 && c.drawing()) drawPricingStructureBox(c);
      c.quantityIndex = q + 1;
    } else {
      c.quantityIndex = 0;
      std::swap(s.quantity(1), s.quantity(4));
      std::swap(s.quantity(1), s.quantity(3));
      std::swap(s.quantity(1), s.quantity(2));
      applyFixedAndRetainedPrices(c);
      break;
    }
  }
  guard.release();

  const bool interactive = c.mode == CalcMode::Interactive;
  if (interactive) {
    if (hooks.accumulateParts) {
      hooks.accumulateParts(c);
      c.quantityIndex = 0;
    }
    showResultLines(c, hooks.accumulateParts);
  }
  autoStripUndo.now();
  // The batch reports the figures the worksheet's calculation leaves: with the stock-only
  // over-run, the sheets bought as the stock lines show them.
  if (interactive || c.mode == CalcMode::Batch) {
    if (c.overrunStockOnly) addStockOnlyOverrun(c);
  }
  if (interactive && c.drawing() && s.inventoryStockFlag != 0) showStockLines(c);
  outcome.zeroed = c.zeroed;
  return outcome;
}

}  // namespace est
