/*
 * Turns a stock entry, a press number and the sheet sizes held in SharedState into the up count,
 * press speed, spoilage and stock cost of an estimate. resolveStockAndPrecalculate reads the
 * entry, loads or clears the stock values and sets the mark-ups before it calls precalculate,
 * which runs a Pass and repeats it once if the press sheet had to change. A Pass reads the press,
 * fixes the quantity, lays press sheets out on the parent sheet when the stock window asks for it,
 * then lays pieces out on the press sheet. The steps pass figures on through the shared state, so
 * their order matters. PrecalcResult brings back warnings, flags and a few side values.
 */
#include "modules/precalculate.h"

#include <algorithm>
#include <cmath>

#include "shared/cost_file.h"
#include "shared/encoding.h"
#include "shared/numbers.h"
#include "shared/speed_model.h"
#include "shared/stock_file.h"

namespace est {

namespace {

// A waste strip of a sheet layout: its width, the piece side that must fit across it, and the
// sheet side along it with the piece side laid that way.
struct WasteStrip {
  float width;
  float across;
  float sheetAlong;
  float pieceAlong;
};

struct StripLayout {
  float stripPieces = 0;  // turned pieces in the strip
  float count = 0;        // all pieces of the orientation with them; 0 when no strip takes one
};

// One orientation of a layout with turned pieces in its first strip that takes any.
StripLayout layoutWithStrip(const WasteStrip& first, const WasteStrip& second, float area, float piece) {
  StripLayout out;
  // The second strip is tried only when the first is too narrow. A first strip that is wide enough
  // but too short adds 0 pieces and still decides the layout.
  if (first.width >= first.across) {
    out.stripPieces = basicInt(first.width / first.across) * basicInt(first.sheetAlong / first.pieceAlong);
  } else if (second.width >= second.across) {
    out.stripPieces = basicInt(second.width / second.across) * basicInt(second.sheetAlong / second.pieceAlong);
  } else {
    return out;
  }
  out.count = out.stripPieces + basicInt(area / piece);
  return out;
}

constexpr float kDefaultCaliper = 0.004f;
constexpr float kLastStockNumber = 2000;
constexpr int kPracticeMode = 1;
constexpr float kAutoPress = 50;
constexpr float kCounterEstimate = 99;
constexpr float kFirstPseudoPress = 50;  // presses 50 and up have no cost-file record
constexpr float kForcedUpMarker = 999;
constexpr int kWebPress = 1;
constexpr int kPerfector = 2;

// Without a source the record is all NUL, and a short one is padded to the full length, so code
// that reads fields at fixed places gets a string of the expected size.
std::string recordFrom(const std::function<std::string(int64_t)>& source, int64_t n,
                       size_t length) {
  std::string bytes = source ? source(n) : std::string();
  bytes.resize(length, '\0');
  return bytes;
}

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// VAL of the text after the first occurrence of a character (0 when there is none).
float numberAfter(std::string_view text, char mark) {
  const size_t at = text.find(mark);
  return at == std::string_view::npos ? 0 : basicVal(text.substr(at + 1));
}

// True with the first slash at position 5 or 6, that is after four or five characters: "0003/"
// gives 5.
bool inventoryForm(std::string_view entry) {
  const int s = slashPosition(entry);
  return s == 5 || s == 6;
}

// Both loops start at 1, so element 0 of either array keeps its value.
void clearStockValues(SharedState& s) {
  for (int k = 1; k < kStockValueCount; ++k) s.stockValues[k] = 0;
  for (int k = 1; k < kStockTextCount; ++k) s.stockTexts[k].clear();
}

struct PressInfo {
  std::string description;  // empty for AutoPress and counter estimates
  int type = 0;
  std::string speedCode;
};

struct Layout {
  // Pieces when all lie the same way, taken from the better of the two directions; best also
  // counts layouts with a strip of turned pieces.
  float straight = 0;
  float best = 0;
};

// One calculation over the shared state. It keeps references, so state, inputs and result must
// outlive it, and a second run adds its warnings to the same result.
class Pass {
 public:
  Pass(SharedState& s, const PrecalcInputs& in, PrecalcResult& r) : s_(s), in_(in), r_(r) {}

  // Restart asks for a second run with the corrected press sheet; Stopped means that the press has
  // no usable record, and the layout on the press sheet, speed and cost were not worked out.
  enum class End { Done, Restart, Stopped };

  End run(bool mayRestart) {
    // A stock without a parent size cannot be laid out as inventory stock.
    s_.inventoryStockFlag = isInventoryStock(s_) ? 1 : 0;
    if (parseSheetSize(s_.stockTexts[3]).width == 0) {
      s_.inventoryStockFlag = 0;
      s_.stockCardMark().clear();
      s_.stockWindowAdjusted = 0;
      s_.stockWindowState = 0;
    }
    const bool inventory = s_.inventoryStockFlag == 1;

    // readPress comes first because it can change the press number and sheet size. The parts must
    // be known before effectiveQuantity multiplies by them.
    readPress();
    carbonlessParts(inventory);
    effectiveQuantity();

    // The stock window pass lays press sheets out on the parent sheet first.
    const bool windowPass = s_.stockWindowState != 0;
    if (windowPass) {
      const SheetSize parent = parseSheetSize(s_.stockTexts[3]);
      s_.parentWidth = parent.width;
      s_.parentDepth = parent.depth;
      if (doesNotFit(s_.parentWidth, s_.parentDepth, psw(), psd())) {
        warn(PrecalcWarning::kStockDimensionsNotAdequate);
      }
      // The sizes move up one level so that layout() can serve both passes: the press sheet
      // becomes the piece and the parent sheet becomes the sheet. stockWindowResult moves them
      // back.
      s_.savedFinishedWidth = s_.finishedWidth();
      s_.savedFinishedDepth = s_.finishedDepth();
      s_.finishedWidth() = psw();
      s_.finishedDepth() = psd();
      psw() = s_.parentWidth;
      psd() = s_.parentDepth;
    }

    if (pn_ >= 1 && pn_ < kFirstPseudoPress) {
      s_.pressDescription() = s_.pressView.element(2);
      for (int k = 3; k <= 13; ++k) s_.pressValues[k] = s_.pressView.value(k);
    }

    const float plates = s_.metalPlates() + s_.otherPlates();
    // A user setting of 1 stands. Otherwise twice as many runs as plates means work and turn: 1
    // plate with 2 runs sets it, 2 plates with 2 runs do not.
    if (s_.userWorkAndTurn() != 1) {
      s_.workAndTurn = (plates != 0 && s_.pressRuns() == 2 * plates) ? 1 : 0;
    }

    // This must finish before pressSetUp, which compares the finished size with the press sheet
    // and needs both sizes back in their own places.
    if (windowPass) {
      layout();
      stockWindowResult();
    }

    if (!pressSetUp(inventory, plates)) return End::Stopped;
    const Layout sheet = layout();
    upCountAndPages(sheet);
    speedAndSpoilage(inventory);

    if (inventory) {
      stockCost();
      if (!trial() && doesNotFit(s_.parentWidth, s_.parentDepth, psw(), psd())) {
        warn(PrecalcWarning::kLoadedStockDimensions);
        psw() = s_.parentWidth;
        psd() = s_.parentDepth;
        // The first run ends here before the prepress helper is called, so the helper sees the
        // figures of the second run. With mayRestart false the run goes on, which limits the
        // repeat to one.
        if (mayRestart) return End::Restart;
      }
    }

    if (in_.prepressHelper) in_.prepressHelper(s_);
    return End::Done;
  }

 private:
  bool trial() const { return in_.pressTrial.has_value(); }
  float& psw() { return s_.pressSheetWidth(); }
  float& psd() { return s_.pressSheetDepth(); }
  float absUp() const { return std::fabs(s_.upCount()); }
  void warn(int number) { r_.warnings.push_back(number); }
  void zeroed(ZeroedFigure f) {
    // A figure is listed once, though layout() can run twice in a pass and the pass itself can be
    // repeated.
    if (std::find(r_.zeroedFigures.begin(), r_.zeroedFigures.end(), f) == r_.zeroedFigures.end()) {
      r_.zeroedFigures.push_back(f);
    }
  }

  // The press record, and a press sheet the press cannot take.
  void readPress() {
    pn_ = s_.pressNumber();
    press_ = PressInfo{};
    // These two numbers have no record to read, so the description stays empty and the type 0, and
    // the press sheet is left as entered.
    if (pn_ == kAutoPress || pn_ == kCounterEstimate) return;
    if (pn_ < CostRecord::kFirstPress || pn_ > CostRecord::kLastPress) {
      s_.pressNumber() = pn_ = CostRecord::kFirstPress;
    }
    const int64_t record = static_cast<int64_t>(basicFix(pn_));
    bindCostRecord(s_, record, recordFrom(in_.costRecord, record, kCostRecordLength));
    press_.description = s_.pressView.element(2);
    if (contains(press_.description, "/W")) {
      press_.type = kWebPress;
    } else if (contains(press_.description, "/P")) {
      press_.type = kPerfector;
    }
    press_.speedCode = s_.pressView.element(12);
    const SheetSize max = parseSheetSize(s_.pressView.element(14));
    // A trial takes the largest sheet of the press. Otherwise an oversized sheet is cut back to
    // that maximum, except in practice mode, which warns and keeps the entered size.
    if (trial()) {
      s_.pressStrings[12] = press_.speedCode;
      psw() = max.width;
      psd() = max.depth;
    } else if (doesNotFit(max.width, max.depth, psw(), psd())) {
      if (s_.estimateMode == kPracticeMode) {
        warn(PrecalcWarning::kPressSheetLargerThanPress);
      } else {
        warn(PrecalcWarning::kPressSheetChanged);
        psw() = max.width;
        psd() = max.depth;
      }
    }
  }

  // The first decimal of quantity 1 is the number of carbonless parts; an inventory stock
  // that names its parts ("2/P") overrules it.
  void carbonlessParts(bool inventory) {
    float& q = s_.quantity1();
    const float f = q - basicFix(q);
    // The 0.5 rounds away float error: 5000.3 has a fraction near 0.3, which gives 3.5 and so 3
    // parts. A whole quantity has 1 part.
    s_.carbonlessParts = f > 0 ? basicInt(f * 10 + 0.5f) : 1;
    if (!inventory) return;
    const std::string& description = s_.stockTexts[2];
    const size_t at = description.find("/P");
    if (at == std::string::npos || at == 0) return;
    // Only the one character before "/P" is read, so the number of parts is a single digit.
    const float p = basicVal(description.substr(at - 1, 1));
    if (p <= 0) return;
    // For 5000 and a "2/P" stock the quantity becomes 5000.2 and the alert is set. Writing the
    // digit back makes a repeated run read the same parts from the quantity. A "1/P" stock with a
    // whole quantity already agrees and raises nothing.
    if (basicInt(f * 10 + 0.1f) != p && p != s_.carbonlessParts) {
      r_.carbonlessAlert = true;
      q = basicInt(q) + p / 10;
    }
    if (p != s_.carbonlessParts) s_.carbonlessParts = p;
  }

  // The quantity the press runs: over-run, parts and the on count.
  void effectiveQuantity() {
    // 5000 with 10 percent over-run and 2 parts gives 11000, and an on count of 2 doubles that to
    // 22000. The on count is left out in a trial or when it exceeds the up count, which here is
    // still the one from before the layout on the press sheet.
    const float whole = basicInt(s_.quantity1());
    const float overrun = basicVal(s_.overrunEntry());
    float e = (whole + overrun * whole / 100) * s_.carbonlessParts;
    if (!trial() && s_.onCount() > 0 && s_.onCount() <= absUp()) e *= s_.onCount();
    s_.effectiveQuantity = e;
  }

  // Limits, speed factors, difficulty and sides; false at the undefined-press stop.
  bool pressSetUp(bool inventory, float plates) {
    // Three numbers split by slashes, the first two in thousands: "12/3/2" means a maximum speed
    // of 12000, 3000 sheets per load and a minimum spoilage of 2.
    const std::string limits = s_.pressView.element(15);
    const size_t first = limits.find('/');
    const std::string afterFirst = first == std::string::npos ? "" : limits.substr(first + 1);
    s_.pressLimits[PressLimit::kMaximumSpeed] = basicVal(limits) * 1000;
    s_.pressLimits[PressLimit::kSheetsPerLoad] = basicVal(afterFirst) * 1000;
    s_.pressLimits[PressLimit::kMinimumSpoilage] = numberAfter(afterFirst, '/');
    s_.pressLimits[PressLimit::kOtherPlateLife] = numberAfter(s_.pressView.element(6), '/') * 1000;
    s_.pressLimits[PressLimit::kMetalPlateLife] = numberAfter(s_.pressView.element(7), '/') * 1000;
    // A base speed of 0 marks a press that is not set up. Numbers from 50 up have no record, so
    // the test does not apply to them.
    if (s_.pressView.value(11) == 0 && pn_ < kFirstPseudoPress) {
      r_.checkPress = true;
      r_.checkPressNumber = static_cast<int>(pn_);
      return false;
    }

    caliperSpeedFactors(inventory);

    // A difficulty above 10 is really a press speed. It is saved before being overwritten, and 5
    // takes its place because that is the neutral value in the speed and spoilage formulas.
    // speedAndSpoilage restores the entry at the end, so a repeated run finds it again.
    s_.lockedPressSpeed() = s_.difficulty();
    if (s_.difficulty() > 10) {
      s_.pressValues[11] = s_.difficulty();
      s_.difficulty() = 5;
    }
    // Must follow caliperSpeedFactors, which sets both factors; a press without "/S" is not slowed
    // by the stock.
    if (!contains(press_.description, "/S")) s_.pressSpeedFactor() = 1;

    // Later tests overrule earlier ones. Two runs with 2 plates on one press sheet give 2 sides,
    // but on 2 press sheets they give 1. A negative number of sides is left as it is, and in book
    // mode the field is filled with pages later.
    if (s_.bookMode == 0 && s_.sides() >= 0) {
      const float runs = s_.pressRuns();
      if (press_.type == kPerfector && plates > runs) {
        s_.sides() = 2;
      } else {
        if (runs >= 2) s_.sides() = 2;
        if (plates >= 2 * runs || runs < 2) s_.sides() = 1;
        if (runs == s_.pressSheets() && plates == runs) s_.sides() = 1;
      }
    }

    if (doesNotFit(psw(), psd(), s_.finishedWidth(), s_.finishedDepth()) && trial()) {
      r_.pieceLargerThanPressSheet = true;
    } else if (doesNotFit(psw(), psd(), s_.finishedWidth(), s_.finishedDepth())) {
      warn(PrecalcWarning::kFinishedLargerThanPress);
      s_.finishedWidth() = psw();
      s_.finishedDepth() = psd();
    }
    return true;
  }

  void caliperSpeedFactors(bool inventory) {
    // An entry of 0 switches the slowing off and leaves the caliper untouched.
    const float minimumFactor = basicVal(s_.jobStrings[17]);
    if (minimumFactor == 0) {
      s_.speedFactors = {1, 1};
      return;
    }
    float& caliper = s_.caliper();
    if (caliper > 0.9f || caliper <= 0.0001f) caliper = kDefaultCaliper;
    // Measures the distance from the default caliper in either direction, as a ratio of at least
    // 1: both 0.008 and 0.002 give 2.
    float ratio = caliper * 250 >= 1 ? caliper * 250 : kDefaultCaliper / caliper;
    const float percent = basicVal(s_.secondPercentEntry());
    if (ratio > 1 && percent > 0) ratio = percent * ratio / 100;
    ratio = std::max(ratio, 1.0f);
    const double d = ratio - 1.0;
    // The constants scale the bell curve to a peak of about 1 at ratio 1. Ratio 2 gives about
    // 0.61, but with a minimum entry of 7 the floor of 0.7 applies instead.
    const double bell = std::pow(2.71828, -(d * d) / 2) / std::sqrt(3.14159) * 1.77258;
    float factor = std::max(static_cast<float>(bell), minimumFactor / 10);
    s_.speedFactors = {factor, factor};
    // A stock with its own speed percentages is slowed by them instead of by its caliper.
    if (inventory && s_.stockValues[5] > 0) s_.binderySpeedFactor() = 1;
    if (inventory && s_.stockValues[7] > 0) s_.pressSpeedFactor() = 1;
  }

  // Pieces of FSW x FSD on PSW x PSD: straight, turned, and a strip of turned pieces beside
  // a straight block.
  Layout layout() {
    // Clears the figures of the previous layout, so the result of the stock window pass has to be
    // read before the next call.
    for (int k = 1; k <= 20; ++k) s_.calcWork[k] = 0;
    const float W = psw();
    const float D = psd();
    const float w = s_.finishedWidth();
    const float d = s_.finishedDepth();
    if (w <= 0 || d <= 0) {
      zeroed(ZeroedFigure::Layout);
      return {};
    }
    // What is left of each sheet side after whole pieces, first straight and then turned. For a 4
    // x 6 piece on a 14 x 10 sheet, r1 is 2, r2 is 4, and r3 and r4 are 2.
    const float r1 = W - basicInt(W / w) * w;
    const float r2 = D - basicInt(D / d) * d;
    const float r3 = W - basicInt(W / d) * d;
    const float r4 = D - basicInt(D / w) * w;
    // The small addition keeps a quotient that should be whole from falling just below it and
    // losing a piece when rounded down.
    const float a1 = (W - r1) * (D - r2) + 0.00001f;
    const float a2 = (W - r3) * (D - r4) + 0.00001f;
    const float piece = d * w;
    const float n0 = basicInt(std::max(a1, a2) / piece + 0.00001f);
    // Each orientation may fit turned pieces into its waste strip along the width, else along
    // the depth.
    const StripLayout mixed1 = layoutWithStrip({r1, d, D, w}, {r2, w, W, d}, a1, piece);
    const StripLayout mixed2 = layoutWithStrip({r3, w, D, d}, {r4, d, W, w}, a2, piece);
    const float m1 = mixed1.stripPieces, count1 = mixed1.count;
    const float m2 = mixed2.stripPieces, count2 = mixed2.count;
    // In the 4 x 6 on 14 x 10 case, 3 pieces fit straight and 4 turned, but the 4 deep strip under
    // the straight block takes 2 turned pieces, so the best is 5.
    const float best = std::max({count1, count2, n0});

    using L = LayoutFigure;
    float* c = s_.calcWork.data();
    c[L::kWidthRemainder] = r1;
    c[L::kDepthRemainder] = r2;
    c[L::kTurnedWidthRemainder] = r3;
    c[L::kTurnedDepthRemainder] = r4;
    c[L::kUsedWidth] = W - r1;
    c[L::kUsedDepth] = D - r2;
    c[L::kTurnedUsedWidth] = W - r3;
    c[L::kTurnedUsedDepth] = D - r4;
    c[L::kStraightArea] = a1;
    c[L::kTurnedArea] = a2;
    c[L::kStraightCount] = n0;
    c[L::kStripPieces1] = m1;
    c[L::kMixedCount1] = count1;
    c[L::kStripPieces2] = m2;
    c[L::kMixedCount2] = count2;
    c[L::kBestCount] = best;
    return {n0, best};
  }

  // The out count of the stock window pass, then the sizes go back.
  void stockWindowResult() {
    const float best = s_.calcWork[LayoutFigure::kBestCount];
    const std::string& entry = s_.stockEntry();
    // A number after the slash forces the out count: "0003/4$56" gives 4. It is kept even above
    // what the layout allows, with a warning, while a trial ignores it.
    const float forced = trial() || entry.find('/') == std::string::npos ? 0 : numberAfter(entry, '/');
    if (forced > 0) {
      r_.forcedOut = true;
      s_.outCount = forced;
      if (forced > best) warn(PrecalcWarning::kOutForcedTooHigh);
    } else {
      s_.outCount = best;
    }
    // The finished size still holds the press sheet here, so it must be copied back before the
    // saved finished size replaces it.
    psw() = s_.finishedWidth();
    psd() = s_.finishedDepth();
    s_.finishedWidth() = s_.savedFinishedWidth;
    s_.finishedDepth() = s_.savedFinishedDepth;
    // State 0 keeps a repeated run from doing the window pass again. The typed entry is kept
    // aside, and the 9 character display form takes its place.
    s_.stockWindowState = 0;
    s_.replacedStockEntry() = s_.stockEntry();
    s_.stockEntry() = s_.stockEntryBeforeWindow();
  }

  // The up count the layout allows, and the pages of book work.
  void upCountAndPages(const Layout& sheet) {
    const float best = std::max(sheet.best, sheet.straight);
    float up = s_.upCount();
    // A negative up count is a forced one. With a best of 5, an entry of -3 is remembered as 999,
    // while -5 is remembered as it stands.
    r_.rememberedUpCount = (up < 0 && std::fabs(up) != sheet.best) ? kForcedUpMarker : up;
    const bool book = s_.bookMode == 1;
    if (up > 0 && up > best) up = best;
    if (book) up = s_.workAndTurn == 1 ? 2 : 1;
    const bool forced = !book && up < 0;
    if (up == 0) up = 1;
    s_.upCount() = up;
    if (forced) return;

    if (book && s_.sides() >= 0) {
      // Each piece carries two pages: 2 press sheets with 8 pieces each give 32 pages at 1 up, or
      // 16 at the 2 up of work and turn. The 0.01 guards the rounding down.
      float pages = basicInt(s_.pressSheets() * sheet.straight * 2 / std::fabs(up) + 0.01f);
      if (s_.onCount() > 0) pages *= s_.onCount();
      s_.sides() = pages;
    } else if (!book && up > 0 && (!trial() || in_.pressTrial->multiUp)) {
      // A positive count, even one below the best, gives way to the best, so a smaller count holds
      // only when entered as negative. The best can be 0, which is why the later steps test for an
      // up count of 0.
      s_.upCount() = best;
    }

    if (book && s_.workAndTurn == 1 && s_.sides() > 4) {
      // Work and turn above 4 pages needs an even number: 7 pages become 6, with a warning.
      while (std::fmod(s_.sides(), 2.0f) == 1) {
        s_.sides() -= 1;
        warn(PrecalcWarning::kPagesModified);
      }
    }
  }

  // Speed and spoilage of the first quantity.
  void speedAndSpoilage(bool inventory) {
    const float up = absUp();
    const float e = s_.effectiveQuantity;
    const float factor = s_.pressSpeedFactor();
    float speed = 0;
    if (pn_ >= 1 && pn_ < kFirstPseudoPress) {
      const double scale = static_cast<double>(s_.pressValues[13]) * up * 1000;
      if (scale == 0) {
        zeroed(ZeroedFigure::PressSpeed);
      } else {
        // Speed rises with the run length and levels off. When the quantity equals the scale,
        // atan(1) is about 0.785, so a pressValues[12] of 20 adds about 15.7 percent to the base
        // speed.
        const double curve = s_.pressValues[12] * std::atan(e / scale) / 100 + 1;
        speed = static_cast<float>(s_.pressValues[11] * curve * factor);
      }
    }
    // The table replaces the speed from the curve, including the slowing factor in it. It is read
    // by impressions, the effective quantity divided by the up count.
    if (press_.speedCode == "ml" || press_.speedCode == "ML") {
      if (up == 0) {
        zeroed(ZeroedFigure::SpeedTable);
        speed = 0;
      } else {
        const int64_t record = static_cast<int64_t>(basicFix(pn_));
        const std::string table = recordFrom(in_.speedModelRecord, record, kSpeedModelRecordLength);
        speed = speedTable(table, e / up, s_.pressValues[11],
                           s_.pressLimits[PressLimit::kMaximumSpeed]);
      }
    }

    float spoilage = 0;
    const double reduction = basicVal(s_.jobStrings[15]);
    const double curveScale = static_cast<double>(up) * basicVal(s_.jobStrings[16]) * 1000;
    const double slowing = static_cast<double>(s_.difficulty()) * factor;
    const bool noSpoilage = curveScale == 0 || slowing == 0;
    if (noSpoilage) {
      zeroed(ZeroedFigure::Spoilage);
    } else {
      // Spoilage falls as the run gets longer and rises as difficulty or speed factor drops:
      // difficulty 5 is neutral, 4 gives 1.25 times as much.
      const double curve = 1 - reduction * std::atan(e / curveScale) / 100;
      spoilage = static_cast<float>(s_.pressValues[4] * curve / slowing * 5);
    }
    speed = speed * s_.difficulty() / 5;

    const float stockPercent = s_.stockValues[7];
    if (inventory && contains(press_.description, "/S") && stockPercent > 0) {
      // A stock percentage of 80 turns a speed of 10000 into 8000 and a spoilage of 4 into 5.
      speed = basicInt(speed * stockPercent / 100 + 0.5f);
      spoilage = spoilage / stockPercent * 100;
    }

    speed = std::min(speed, s_.pressLimits[PressLimit::kMaximumSpeed]);
    if (contains(press_.description, "/C")) s_.calcWork[2] *= s_.carbonlessParts;
    if (s_.onCount() > up) {
      s_.onCount() = up;
      r_.onCountBeep = true;
    }
    // The minimum comes after the adjustments, and is skipped for a spoilage that could not be
    // worked out, so that figure stays 0 as reported.
    if (!noSpoilage) spoilage = std::max(spoilage, s_.pressLimits[PressLimit::kMinimumSpoilage]);
    // Comes last so that a speed entered by the user overrides the curve, the table and the press
    // maximum.
    if (s_.lockedPressSpeed() > 10) {
      s_.difficulty() = s_.lockedPressSpeed();
      speed = s_.lockedPressSpeed();
    }
    s_.pressSpeed() = speed;
    s_.spoilagePercent() = spoilage;
  }

  // The carton tier follows the parent sheets the first quantity needs.
  void stockCost() {
    // This system's rule: a press sheet that does not fit the parent sheet gives an out count
    // of 0, and the stock figures then count one press sheet per parent sheet; OUT= keeps the 0.
    const float out = s_.outCount == 0 ? 1 : s_.outCount;
    const float up = absUp();
    if (up == 0) {
      zeroed(ZeroedFigure::StockCost);
      s_.stockCostPerThousand() = 0;
      s_.stockCost() = 0;
      return;
    }
    // Example: 1 press sheet, 2 up, 4 out and a quantity of 8000 need 1000 parent sheets. With
    // stockValues[9] at 0.5 a carton holds 500, so limits of 1 and 4 cartons select tier 2. Its
    // price of 60 divided by 4 out gives 15 per thousand press sheets.
    const float parents = s_.pressSheets() / (up * out) * s_.effectiveQuantity;
    const float sheetsPerCarton = s_.stockValues[9] * 1000;
    int tier = 3;
    if (parents < sheetsPerCarton * s_.stockValues[17]) {
      tier = 1;
    } else if (parents < sheetsPerCarton * s_.stockValues[18]) {
      tier = 2;
    }
    s_.stockCostPerThousand() = s_.stockValues[9 + tier] / out;
    s_.stockCost() = s_.stockCostPerThousand();
  }

  SharedState& s_;
  const PrecalcInputs& in_;
  PrecalcResult& r_;
  // Working copy of the press number, set by readPress; the other steps rely on it having run.
  float pn_ = 0;
  PressInfo press_;
};

}  // namespace

std::string_view zeroedFigureMessage(ZeroedFigure figure) {
  switch (figure) {
    case ZeroedFigure::Layout:
      return "No Layout: Finished Size Is Zero!";
    case ZeroedFigure::PressSpeed:
      return "Press Speed 0: Check Up Count and Press Run Length!";
    case ZeroedFigure::SpeedTable:
      return "Press Speed 0: Up Count Is Zero!";
    case ZeroedFigure::Spoilage:
      return "Spoilage 0: Check Difficulty and Spoilage Run Length!";
    case ZeroedFigure::StockCost:
      return "Stock Cost 0: Up Count Is Zero!";
  }
  return {};
}

std::string checkPressMessage(float pressNumber) {
  return "Check Press #" + numberText(pressNumber) + " after Pressing Any Key";
}

// Tries both directions, and equal sides count as fitting: 19 x 25 fits a limit of 25 x 19.
bool doesNotFit(float limitWidth, float limitDepth, float width, float depth) {
  const bool straight = width <= limitWidth && depth <= limitDepth;
  const bool turned = width <= limitDepth && depth <= limitWidth;
  return !straight && !turned;
}

SheetSize parseSheetSize(std::string_view text) {
  SheetSize size;
  size.width = basicVal(text);
  // The separator is the first character after the leading number that cannot belong to it.
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\0')) ++at;
  while (at < text.size() && ((text[at] >= '0' && text[at] <= '9') || text[at] == '.')) ++at;
  // One character is skipped as the separator, whichever it is: "25x38" gives 25 and 38.
  if (at < text.size()) size.depth = basicVal(text.substr(at + 1));
  return size;
}

int slashPosition(std::string_view text) {
  const size_t at = text.find('/');
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// Three signs count: the card mark, a 9 character display form whose replaced entry was an
// inventory entry, or such an entry itself.
bool isInventoryStock(const SharedState& s) {
  if (s.stockCardMark() == "STK") return true;
  if (inventoryForm(s.replacedStockEntry()) && s.stockEntry().size() == 9) return true;
  // This system's rule: an inventory entry typed in B1 ("0003/", "0003/4$56") is inventory
  // stock on the display it is typed on, so its parts, speed percentages and carton tiers apply
  // at once rather than only after the stock window pass has put the display form in its place.
  return inventoryForm(s.stockEntry());
}

void applyStockMarkupModifier(SharedState& s, std::string_view markupDefaults) {
  // Mark-ups marked as set and those of a retrieved quotation are left alone.
  if (s.markupsSetMark() != "1" && s.retrievedFlag != 1) {
    const float modifier = s.stockMarkupModifierPct();
    if (modifier <= 0) {
      s.stockMarkupModifier() = "0";
      bindCostRecord(s, CostRecord::kMarkupDefaults, markupDefaults);
      s.jobStrings[7] = s.markupDefaultsView.element(7);
      s.jobStrings[8] = s.markupDefaultsView.element(8);
    } else {
      s.stockMarkupModifier() = numberText(modifier);
      float maximum = basicVal(s.jobStrings[7]);
      float minimum = basicVal(s.jobStrings[8]);
      // These guards keep the divisor above 0 and the minimum no larger than the maximum. The
      // minimum then shrinks or grows in proportion: 40 and 20 with a modifier of 30 become 30 and
      // 15.
      if (maximum <= 0) maximum = minimum = 1;
      if (minimum > maximum) minimum = maximum;
      if (minimum == 0) minimum = 1;
      minimum = minimum * modifier / maximum;
      maximum = modifier;
      s.jobStrings[7] = numberText(maximum);
      s.jobStrings[8] = numberText(minimum);
    }
  }
  // A forced cost is the stock's, not the mark-up's: it holds on a retrieved quotation too.
  const std::string& entry = s.stockEntry();
  if (entry.find('$') != std::string::npos) {
    const float forced = numberAfter(entry, '$');
    s.stockCost() = forced;
    // Filling all three tiers makes stockCost arrive at the forced price whatever the quantity. It
    // still divides by the out count, so "0003/4$56" ends at 14.
    for (int tier = 1; tier <= 3; ++tier) s.stockValues[9 + tier] = forced;
  }
}

PrecalcResult precalculate(SharedState& state, const PrecalcInputs& inputs) {
  PrecalcResult result;
  // Colours are separated by slashes, so one slash means two; an empty entry counts as 1.
  result.inkColourCount =
      static_cast<int>(std::count(state.inkColours().begin(), state.inkColours().end(), '/')) + 1;
  result.ranPrecalculate = true;
  Pass pass(state, inputs, result);
  if (pass.run(true) == Pass::End::Restart) {
    result.restartedAfterStockSize = true;
    pass.run(false);
  }
  return result;
}

PrecalcResult resolveStockAndPrecalculate(SharedState& s, const PrecalcInputs& in) {
  const bool card = s.stockCardMark() == "STK";
  std::string& entry = s.stockEntry();
  bool checkNumber = false;
  // Brings the typed entry back, with any forced out count or cost in it, and requests the stock
  // window pass.
  const auto takeReplacedEntry = [&] {
    entry = s.replacedStockEntry();
    s.stockWindowState = 2;
  };

  if (entry.size() == 9 && !inventoryForm(entry)) {
    // The display form of a stock chosen in the stock window: the entry it replaced returns.
    takeReplacedEntry();
    checkNumber = !card;
  } else if (card || inventoryForm(entry)) {
    s.stockRecordNumber = basicVal(entry);
    checkNumber = !card;
    // Number 0 names no stock, so nothing is loaded; the number check further down then rejects
    // the entry.
    if (!card && s.stockRecordNumber == 0) {
      takeReplacedEntry();
    } else {
      if (!card) {
        const int64_t n = static_cast<int64_t>(basicFix(s.stockRecordNumber));
        loadStockIntoState(s, recordFrom(in.stockRecord, n, kStockRecordLength));
        // A pending command keeps the caliper already in the state; otherwise the stock's own is
        // used, or the default if it has none.
        if (!in.commandPending) {
          s.caliper() = s.stockCaliper() == 0 ? kDefaultCaliper : s.stockCaliper();
        }
      }
      // The display form: a blank and the first 8 characters, always 9 wide.
      s.stockEntryBeforeWindow() = " " + fixedText(s.stockTexts[2], 8);
      s.stockWindowState = 1;
    }
  } else {
    s.stockWindowState = 0;
    // Any other entry is the cost itself. All traces of an earlier inventory stock are cleared, or
    // isInventoryStock could still report one.
    s.stockCost() = basicVal(entry);
    s.stockCardMark().clear();
    s.stockWindowAdjusted = 0;
    s.stockEntryBeforeWindow().clear();
    s.replacedStockEntry().clear();
    s.stockRecordNumber = 0;
    clearStockValues(s);
  }
  // Runs after the stock values are loaded or cleared, since a forced cost written to the tiers
  // would otherwise be lost.
  applyStockMarkupModifier(
      s, recordFrom(in.costRecord, CostRecord::kMarkupDefaults, kCostRecordLength));

  // An invalid number ends here without a calculation, and the entry, cost and stock values are
  // cleared so that none of them carries over.
  if (checkNumber && (s.stockRecordNumber == 0 || s.stockRecordNumber > s.stockRecordCount)) {
    PrecalcResult result;
    result.inkColourCount =
        static_cast<int>(std::count(s.inkColours().begin(), s.inkColours().end(), '/')) + 1;
    result.warnings.push_back(PrecalcWarning::kInventoryNumberNotValid);
    clearStockValues(s);
    entry.clear();
    s.stockCost() = 0;
    s.inventoryStockFlag = isInventoryStock(s) ? 1 : 0;
    return result;
  }
  if (!in.pressTrial || (s.stockRecordNumber >= 1 && s.stockRecordNumber <= kLastStockNumber)) {
    s.calculatedFlag = 0;
  }
  s.inventoryStockFlag = isInventoryStock(s) ? 1 : 0;
  return precalculate(s, in);
}

}  // namespace est
