#include "calc/press_section.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "modules/precalculate.h"
#include "shared/calculated_results.h"
#include "modules/screen_lines.h"
#include "shared/encoding.h"
#include "shared/numbers.h"
#include "shared/picture.h"
#include "shared/record_layout.h"
#include "shared/speed_model.h"

namespace est {

namespace {

constexpr float kCounterEstimate = 99;
// A total spoilage of nothing would divide the run-on figures by zero.
constexpr float kLeastSpoilagePct = 0.0001f;
constexpr int kStockColumn = 56;
constexpr int kStockLineWidth = 25;
constexpr const char* kDefaultMoneyPicture = "$$#####.##";
constexpr const char* kPressCountPicture = "##,###,###";
// The inventory form of the stock entry that the worksheet writes is always 9 characters.
constexpr size_t kInventoryEntryLength = 9;

// Press parameters by their number in the press record.
constexpr int kPressRate = 3;
constexpr int kBaseSpoilagePct = 4;
constexpr int kMrSheetsPerPlate = 5;
constexpr int kOtherPlateCost = 6;
constexpr int kMetalPlateCost = 7;
constexpr int kWashUpCost = 8;
constexpr int kMrMinutesPerPlate = 9;
constexpr int kLoadMinutes = 10;
constexpr int kBaseSpeed = 11;
constexpr int kSpeedCurvePct = 12;
constexpr int kSpeedCurveM = 13;

// Stock values by their index.
constexpr int kStockNo = 1;
constexpr int kWeightPerM = 2;
constexpr int kSubstance = 3;
constexpr int kSpeedPct1 = 7;
constexpr int kMPerCarton = 9;
constexpr int kCartonsOnHand = 13;
constexpr int kCartonBreak2 = 17;
constexpr int kCartonBreak3 = 18;

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

void note(CalcContext& c, std::string_view what) {
  c.zeroed.push_back({c.quantityIndex, std::string(what)});
}

// A figure into single precision; one beyond its range is left at 0 and noted, so that no
// infinity reaches the results.
float single(CalcContext& c, double x, std::string_view what) {
  if (!std::isfinite(x) || std::fabs(x) > FLT_MAX) {
    note(c, what);
    return 0;
  }
  return static_cast<float>(x);
}

// q / d; nothing to divide gives 0 without a note, a divisor of 0 gives 0 with one.
double quotient(CalcContext& c, double q, double d, std::string_view what) {
  if (q == 0) return 0;
  return c.divide(q, d, what);
}

// q / d and a x b in single precision, as the single-precision steps work them; a result beyond
// the single range, or a divisor of 0, gives 0 with a note.
float singleQuotient(CalcContext& c, float q, float d, std::string_view what) {
  if (q == 0) return 0;
  return c.divide(q, d, what);
}

float singleProduct(CalcContext& c, float a, float b, std::string_view what) {
  const float r = a * b;
  if (!std::isfinite(r)) {
    note(c, what);
    return 0;
  }
  return r;
}

// INT of a figure that must fit a single.
float wholePart(CalcContext& c, double x, std::string_view what) {
  return basicInt(single(c, x, what));
}

float upOf(const SharedState& s) { return std::fabs(s.upCount()); }

// This system's rule: a press sheet that does not fit the parent sheet leaves an out count of 0;
// the stock and weight figures then count one press sheet per parent sheet.
float stockOut(const SharedState& s) { return stockOutCount(s); }

float plateCount(const SharedState& s) { return s.metalPlates() + s.otherPlates(); }

bool isCounterEstimate(const SharedState& s) { return s.pressNumber() == kCounterEstimate; }

bool usesSpeedModel(const SharedState& s) {
  std::string code = trimField(s.pressStrings[12]);
  // A press read before its code was kept in the press texts still has it in its record.
  if (code.empty() && s.pressNumber() >= 1 && s.pressNumber() < 50) {
    code = trimField(s.pressView.element(kSpeedCurvePct));
  }
  return code == "ML" || code == "ml";
}

// A count for the carton arithmetic: rounded halves to even, kept within 64 bits.
int64_t roundedCount(float x) {
  constexpr float kLimit = 1e18f;
  const float r = basicRound(std::clamp(x, -kLimit, kLimit));
  return static_cast<int64_t>(r);
}

struct Usage {
  double fraction = 0;
  bool noParentArea = false;
};

Usage usageOf(const SharedState& s) {
  Usage u;
  if (s.inventoryStockFlag != 1) return u;
  const double area = s.bookMode == 0
                          ? static_cast<double>(s.finishedWidth()) * s.finishedDepth() * upOf(s)
                          : static_cast<double>(s.pressSheetWidth()) * s.pressSheetDepth();
  const double parentArea = static_cast<double>(s.parentWidth) * s.parentDepth;
  const double used = stockOut(s) * area;
  if (used == 0) return u;
  if (parentArea == 0) {
    u.noParentArea = true;
    return u;
  }
  u.fraction = used / parentArea;
  return u;
}

// The running spoilage sheets and the make-ready sheets of a sheet-fed press, pass by pass: pass
// k spoils k times the running percent, and the make-ready sheets are spread over k passes.
// Summed in closed form, so that a worksheet with very many passes costs no time.
double passSpoilage(double perPass, double bindery, double makeReady, double passes) {
  if (passes < 1) return 0;
  const double n = passes;
  double harmonic = 0;
  constexpr double kLoopedPasses = 1e6;
  if (n <= kLoopedPasses) {
    for (double k = n; k >= 1; k -= 1) harmonic += 1 / k;
  } else {
    constexpr double kEulerGamma = 0.57721566490153286;
    harmonic = std::log(n) + kEulerGamma + 1 / (2 * n) - 1 / (12 * n * n);
  }
  return perPass * n * (n + 1) / 2 + bindery * n + makeReady * harmonic;
}

}  // namespace

void computeEffectiveQuantity(CalcContext& c) {
  SharedState& s = c.s;
  // The decimal part of quantity 1 carries the carbonless parts.
  const double q = basicInt(s.quantity1());
  const double forms = c.overrunStockOnly ? q * s.carbonlessParts
                                          : (q + basicVal(s.overrunEntry()) * q / 100) *
                                                s.carbonlessParts;
  const float on = std::fabs(s.onCount());
  c.onMultiplier = on > 0 ? on : 1;
  const float e = single(c, forms, "effective quantity");
  s.effectiveQuantity = single(c, static_cast<double>(e) * c.onMultiplier, "effective quantity");
}

void computeUsageFraction(CalcContext& c) {
  SharedState& s = c.s;
  c.usageFraction = 0;
  if (s.inventoryStockFlag != 1) return;
  const SheetSize parent = parseSheetSize(s.stockTexts[3]);
  s.parentWidth = parent.width;
  s.parentDepth = parent.depth;
  const Usage u = usageOf(s);
  if (u.noParentArea) note(c, "stock usage");
  c.usageFraction = single(c, u.fraction, "stock usage");
}

void computePressSpeed(CalcContext& c) {
  SharedState& s = c.s;
  float* w = s.calcWork.data();
  w[1] = 0;
  w[2] = 0;
  c.metalPlatesMade = 0;
  c.otherPlatesMade = 0;
  c.loadFactor = 0;
  if (plateCount(s) == 0) return;

  const bool counter = isCounterEstimate(s);
  const float lock = s.lockedPressSpeed();
  const bool locked = lock > 10;
  // A locked speed counts as average difficulty: the cell gets the locked speed back after each
  // quantity, and must not scale the next one.
  const double difficulty = locked ? 5 : s.difficulty();
  const double up = upOf(s);
  const double e = s.effectiveQuantity;
  const double factor = s.pressSpeedFactor();
  const auto& p = s.pressValues;
  const float maximumSpeed = s.pressLimits[PressLimit::kMaximumSpeed];

  double speed = 0;
  if (locked) {
    speed = lock;
  } else if (counter) {
    lookUpCopierPrice(c);
    speed = quotient(c, static_cast<double>(s.quantity1()) * s.pressRuns() *
                            basicVal(s.pressStrings[3]),
                     c.copierPrice, "press speed");
  } else if (usesSpeedModel(s)) {
    const int64_t record = static_cast<int64_t>(basicFix(s.pressNumber()));
    std::string table = c.sources.speedModelRecord ? c.sources.speedModelRecord(record) : "";
    table.resize(kSpeedModelRecordLength, '\0');
    const float formsPerUp = single(c, quotient(c, e, up, "forms per up"), "forms per up");
    speed = speedTable(table, formsPerUp, p[kBaseSpeed], maximumSpeed);
  } else {
    double curve = 1;
    if (p[kSpeedCurvePct] != 0) {
      const float run = single(
          c, quotient(c, e, static_cast<double>(p[kSpeedCurveM]) * up * 1000, "speed curve"),
          "speed curve");
      curve = p[kSpeedCurvePct] * std::atan(run) / 100 + 1;
    }
    speed = p[kBaseSpeed] * curve * factor;
  }

  double spoilage = 0;
  if (!counter) {
    const double reduction = basicVal(s.jobStrings[15]);
    double curve = 1;
    if (reduction != 0) {
      const double run =
          quotient(c, e, up * basicVal(s.jobStrings[16]) * 1000, "spoilage curve");
      curve = 1 - reduction * std::atan(run) / 100;
    }
    spoilage =
        quotient(c, p[kBaseSpoilagePct] * curve, difficulty * factor, "running spoilage") * 5;
  }

  speed = speed * difficulty / 5;
  const std::string& description = s.pressDescription();
  if (contains(description, "/C")) spoilage *= s.carbonlessParts;
  const float stockPercent = s.stockValues[kSpeedPct1];
  if (s.stockValues[kStockNo] > 0 && contains(description, "/S") && stockPercent > 0) {
    speed = wholePart(c, speed * stockPercent / 100 + 0.5, "press speed");
    spoilage = spoilage / stockPercent * 100;
  }

  // Plates wear out: a plate that lasts b thousand impressions is made again for each b.
  double formsPerPlate = quotient(c, e, up, "impressions per form");
  if (s.workAndTurn == 1) formsPerPlate *= 2;
  const auto remakes = [&](float life) -> double {
    if (life <= 0) return 1;
    const double r = wholePart(c, formsPerPlate / life + 1, "plate remakes");
    return r > 1 ? r : 1;
  };
  c.metalPlatesMade = single(
      c, s.metalPlates() * remakes(s.pressLimits[PressLimit::kMetalPlateLife]), "plates made");
  c.otherPlatesMade = single(
      c, s.otherPlates() * remakes(s.pressLimits[PressLimit::kOtherPlateLife]), "plates made");

  const float sheetsPerLoad = s.pressLimits[PressLimit::kSheetsPerLoad];
  if (c.webPress) {
    // On a web press the figure is the roll factor, compounded for every roll stand beyond one.
    const double rollFactor = sheetsPerLoad / 1000.0;
    const double stands = basicInt(s.pressSheets() + 0.6);
    c.loadFactor = single(c, stands > 1 ? std::pow(rollFactor, stands - 1) : rollFactor,
                          "load factor");
  } else {
    // The sheets per load are given for a caliper of 0.004.
    c.loadFactor = single(c, quotient(c, sheetsPerLoad, s.caliper(), "load factor") * 0.004,
                          "load factor");
  }

  if (!locked && !counter && speed > maximumSpeed) speed = maximumSpeed;
  const float minimumSpoilage = s.pressLimits[PressLimit::kMinimumSpoilage];
  if (!counter && spoilage < minimumSpoilage) spoilage = minimumSpoilage;
  w[1] = single(c, speed, "press speed");
  w[2] = single(c, spoilage, "running spoilage");
}

void computeSpoilageAndPressSheets(CalcContext& c) {
  SharedState& s = c.s;
  float* w = s.calcWork.data();
  const double up = upOf(s);
  const double e = s.effectiveQuantity;
  const double sheets = s.pressSheets();
  const double runs = s.pressRuns();
  const double plates = plateCount(s);
  const auto& row = s.rowCosts[0];

  double binderySheets = 0;
  double binderyPercents = 0;
  for (int k = 26; k <= 36; ++k) binderySheets += row[k];
  for (int k = 14; k <= 24; ++k) binderyPercents += row[k];
  c.binderySpoilPct = single(c, binderyPercents, "bindery spoilage");
  w[3] = single(c, quotient(c, up * binderySheets * 100, sheets * e, "bindery spoilage"),
                "bindery spoilage");

  const double formSheets = c.webPress ? basicInt(s.pressSheets() + 0.6f) : sheets;
  double makeReady = 0;
  if (plates != 0) {
    makeReady = quotient(c, plates * up * s.pressValues[kMrSheetsPerPlate] * 100,
                         formSheets * e * s.pressSpeedFactor(), "make-ready spoilage");
  }

  double total = 0;
  if (isCounterEstimate(s)) {
    total = 0;
  } else if (c.webPress) {
    total = w[2] + makeReady + w[3];
  } else {
    total = quotient(c, w[2] * runs, sheets, "spoilage percent") + makeReady + w[3];
  }
  w[4] = single(c, total, "spoilage percent");
  if (!(w[4] > 0)) w[4] = kLeastSpoilagePct;

  w[23] = single(c, quotient(c, w[4] * sheets * e, up * 100, "spoilage sheets"),
                 "spoilage sheets");
  w[24] = single(c, quotient(c, sheets * e, up, "press sheets") + w[23], "press sheets");

  if (s.fixedCostFlag() != "F") return;
  // Whole cartons: one carton more than the whole cartons the sheets fill, even when they fill
  // them exactly; the sheets bought beyond the need are charged as spoilage.
  const float out = stockOut(s);
  const float mPerCarton = s.stockValues[kMPerCarton];
  const int64_t perCarton = roundedCount(mPerCarton * 1000);
  if (perCarton <= 0) {
    note(c, "whole cartons");
    return;
  }
  const int64_t parents = roundedCount(w[24] / out);
  const int64_t cartons = parents / perCarton + 1;
  const double bought = static_cast<double>(out) * static_cast<double>(cartons) * mPerCarton * 1000;
  w[23] = single(c, w[23] - static_cast<double>(w[24]) + bought, "spoilage sheets");
  w[24] = single(c, bought, "press sheets");
}

void computePressHoursAndCosts(CalcContext& c) {
  SharedState& s = c.s;
  float* w = s.calcWork.data();
  const auto& p = s.pressValues;
  const double up = upOf(s);
  const double e = s.effectiveQuantity;
  const double sheets = s.pressSheets();
  const double runs = s.pressRuns();
  const double plates = plateCount(s);
  const double speed = w[1];

  // A copier has no press rate of its own: its rate comes from the copier price file.
  float rate = p[kPressRate];
  if (rate == 0) rate = basicVal(s.pressStrings[3]);
  c.pressRate = rate;

  if (plates != 0) {
    w[5] = single(c, quotient(c, runs * e, up * speed, "running hours"), "running hours");
    s.prepressMarks[4] = single(
        c, quotient(c, static_cast<double>(p[kWashUpCost]) * s.washUps(), rate, "wash-up hours"),
        "wash-up hours");

    const double mrSheets = plates * p[kMrSheetsPerPlate];
    double spoilageSheets = 0;
    if (c.webPress) {
      const double stands = basicInt(s.pressSheets() + 0.6f);
      spoilageSheets = quotient(c, (w[2] + static_cast<double>(w[3])) * e, up * 100,
                                "spoilage running hours") +
                       quotient(c, mrSheets, stands, "spoilage running hours");
      w[6] = single(c, quotient(c, spoilageSheets, speed, "spoilage running hours"),
                    "spoilage running hours");
    } else {
      const float passes =
          basicRound(single(c, quotient(c, runs, sheets, "spoilage running hours"),
                            "spoilage running hours"));
      const double perPass = quotient(c, w[2] * e, up * 100, "spoilage running hours");
      const double bindery = quotient(c, w[3] * e, up * 100, "spoilage running hours");
      const double makeReady = quotient(c, mrSheets, sheets, "spoilage running hours");
      spoilageSheets = passSpoilage(perPass, bindery, makeReady, passes);
      w[6] = single(c, quotient(c, spoilageSheets * sheets, speed, "spoilage running hours"),
                    "spoilage running hours");
    }

    // The make-ready and the net speed are worked in single precision, and the load changes
    // R / (up x loadFactor) x E once for both, so that a make-ready of nothing but the plates
    // and the loads compares equal with the base make-ready it is measured against.
    const float upSingle = upOf(s);
    const float runsSingle = s.pressRuns();
    const float eSingle = s.effectiveQuantity;
    const float mrMinutes = p[kMrMinutesPerPlate];
    const float loadMinutes = p[kLoadMinutes];
    const float plateMinutes = mrMinutes * (c.metalPlatesMade + c.otherPlatesMade);
    float loadChanges = 0;
    if (c.loadFactor > 0) {
      const float perSheet = singleQuotient(c, runsSingle, singleProduct(c, upSingle, c.loadFactor, "make-ready hours"),
                                            "make-ready hours");
      loadChanges = singleProduct(c, perSheet, eSingle, "make-ready hours");
    }
    float makeReadyMinutes = 0;
    if (c.webPress) {
      makeReadyMinutes = plateMinutes + loadMinutes * basicInt(s.pressSheets() + 0.6f);
    } else if (c.loadFactor > 0) {
      makeReadyMinutes = plateMinutes + loadMinutes * loadChanges;
    } else {
      makeReadyMinutes = plateMinutes + loadMinutes;
    }
    w[7] = single(c, makeReadyMinutes / 60, "make-ready hours");

    // The net speed leaves out the plate make-ready that the remakes add.
    float loads = 1;
    if (c.loadFactor > 0) {
      loads = loadChanges;
      if (loads > 1) loads -= 1;
    }
    const float baseMakeReady = (loadMinutes * loads + mrMinutes * static_cast<float>(plates)) / 60;
    if (w[7] <= baseMakeReady) {
      w[0] = w[1];
    } else {
      const float hours = w[5] + w[7] - baseMakeReady;
      const float perHour =
          singleQuotient(c, runsSingle, singleProduct(c, upSingle, hours, "net press speed"), "net press speed");
      w[0] = wholePart(c, singleProduct(c, perHour, eSingle, "net press speed") + 0.5f, "net press speed");
    }

    if (isCounterEstimate(s)) {
      // The press mark-up is added again in the price, which brings back the table price.
      w[10] = single(c, quotient(c, c.copierPrice, 1 + basicVal(s.jobStrings[4]) / 100.0,
                                 "running cost"),
                     "running cost");
    } else {
      w[10] = single(c, static_cast<double>(w[5]) * rate, "running cost");
    }
    w[11] = single(c, static_cast<double>(w[6]) * rate, "spoilage running cost");
  } else {
    s.prepressMarks[4] = 0;
  }
  w[12] = single(c, static_cast<double>(s.makeReadyHours()) * rate, "make-ready cost");
  w[13] = single(c, static_cast<double>(w[7]) * rate, "make-ready cost");

  if (plates != 0) {
    w[18] = single(c, static_cast<double>(c.metalPlatesMade) + c.otherPlatesMade, "plates made");
    w[19] = single(c, static_cast<double>(p[kOtherPlateCost]) * c.otherPlatesMade, "plate cost");
    w[20] = single(c, static_cast<double>(p[kMetalPlateCost]) * c.metalPlatesMade, "plate cost");
    w[21] = single(c, static_cast<double>(w[19]) + w[20], "plate cost");
    w[22] = single(c, static_cast<double>(p[kWashUpCost]) * s.washUps(), "wash-up cost");
  }
}

void computeInk(CalcContext& c) {
  SharedState& s = c.s;
  float* w = s.calcWork.data();
  const double area = static_cast<double>(s.pressSheetWidth()) * s.pressSheetDepth() * w[24];
  const float coverage = s.inkCoverage();
  const float colorCoverage = s.colorCoverage();
  // This system's rule: the whole part of a coverage is the percent covered and its decimal the
  // stock's porosity alone (.5 average), so 20.5 inks like 20 and 20.9 takes 1.8 times as much.
  const float coverageWhole = basicInt(coverage);
  const float colorWhole = basicInt(colorCoverage);
  const double blackUnit = basicVal(s.jobStrings[13]);
  const double colorUnit = basicVal(s.jobStrings[19]);
  // Without a coverage per colour unit the shop does not figure colour ink at all.
  const bool figuresColor = colorUnit != 0;

  double black = quotient(c, area * coverageWhole, blackUnit * 100, "black ink");
  double color = figuresColor ? quotient(c, area * colorWhole, colorUnit * 100, "colour ink") : 0;
  const double porosity = coverage - coverageWhole;
  if (porosity > 0) black *= porosity * 10 / 5;
  const double colorPorosity = colorCoverage - colorWhole;
  if (colorPorosity > 0) color *= colorPorosity * 10 / 5;

  const double blackPrice = basicVal(s.jobStrings[12]);
  const double colorPrice = basicVal(s.jobStrings[18]);
  const double perWashUp = basicVal(s.jobStrings[14]);
  const double washUps = s.washUps();
  double blackRun = 0;
  double colorRun = 0;
  if (washUps > 0) {
    // The ink of the wash-ups goes with the runs' ink but not into the run costs.
    if (colorCoverage <= 0) {
      blackRun = black * blackPrice;
      black += perWashUp * washUps;
    } else if (washUps <= 1 || coverage <= 0) {
      colorRun = color * colorPrice;
      color += perWashUp * washUps;
    } else {
      blackRun = black * blackPrice;
      colorRun = color * colorPrice;
      if (washUps >= 2) {
        black += perWashUp;
        color += perWashUp * (washUps - 1);
      } else {
        black += perWashUp * (washUps - 1);
        color += perWashUp;
      }
    }
  }
  if (!figuresColor) color = 0;

  w[25] = single(c, black, "black ink");
  w[26] = single(c, static_cast<double>(w[25]) * blackPrice, "black ink cost");
  const float colorInk = single(c, color, "colour ink");
  const float colorCost = single(c, static_cast<double>(colorInk) * colorPrice, "colour ink cost");
  const int q = c.quantityIndex;
  if (q >= 1 && q <= 4) {
    s.jobTexts[static_cast<size_t>(q)] = figuresColor ? numberText(colorInk) : std::string();
    s.jobTexts[static_cast<size_t>(q) + 4] = numberText(colorCost);
  }
  c.blackInkRunCost = single(c, blackRun, "black ink cost");
  c.colorInkRunCost = single(c, colorRun, "colour ink cost");
  if (c.blackInkRunCost <= 0) c.blackInkRunCost = w[26];
  if (c.colorInkRunCost <= 0) c.colorInkRunCost = colorCost;
}

void computeStockCost(CalcContext& c) {
  SharedState& s = c.s;
  float* w = s.calcWork.data();
  const double up = upOf(s);
  const double e = s.effectiveQuantity;
  const double sheets = s.pressSheets();

  if (s.stockEntry().size() == kInventoryEntryLength) {
    const float out = stockOut(s);
    const float parents = wholePart(
        c, quotient(c, (1 + w[4] / 100.0) * sheets * e, up * out, "stock cost") + 0.95,
        "stock cost");
    const double perCarton = static_cast<double>(s.stockValues[kMPerCarton]) * 1000;
    int tier = 1;
    if (parents >= perCarton * s.stockValues[kCartonBreak3]) {
      tier = 3;
    } else if (parents >= perCarton * s.stockValues[kCartonBreak2]) {
      tier = 2;
    }
    w[30] = s.stockValues[static_cast<size_t>(kMPerCarton + tier)] / out;
    // A press sheet larger than the parent sheet is cut from the whole parent sheet; a stock
    // without a size says nothing about that.
    const bool parentKnown = s.parentWidth > 0 && s.parentDepth > 0;
    if (parentKnown && doesNotFit(s.parentWidth, s.parentDepth, s.pressSheetWidth(),
                                  s.pressSheetDepth())) {
      s.pressSheetWidth() = s.parentWidth;
      s.pressSheetDepth() = s.parentDepth;
    }
    if (s.outCount == 0) s.outCount = 1;
  } else {
    w[30] = s.stockCost();
  }

  w[15] = single(c, quotient(c, w[30] * sheets * e, up * 1000, "stock cost"), "stock cost");
  w[16] = single(c, static_cast<double>(w[15]) * w[4] / 100, "spoilage stock cost");
  // This system's rule: with whole cartons every sheet bought beyond the net sheets, the excess
  // of the last carton included, is charged as spoilage stock.
  if (s.fixedCostFlag() == "F") {
    w[16] = single(c, static_cast<double>(w[30]) * w[23] / 1000, "spoilage stock cost");
  }
}

void computeTotalHours(CalcContext& c) {
  SharedState& s = c.s;
  float* w = s.calcWork.data();
  const double hours = static_cast<double>(w[5]) + w[6] + w[7] + s.makeReadyHours() +
                       s.calcScratch[10] + s.typesettingHours() + s.artMinutes() / 60.0 +
                       s.prepressMarks[1] + s.prepressMarks[2] + s.prepressMarks[3] +
                       s.prepressMarks[4];
  w[9] = single(c, hours, "total hours");
}

void addStockOnlyOverrun(CalcContext& c) {
  if (!c.overrunStockOnly) return;
  SharedState& s = c.s;
  const double more = 1 + basicVal(s.overrunEntry()) / 100.0;
  for (auto* results : {&s.resultsQty1, &s.resultsQty2, &s.resultsQty3, &s.calcWork}) {
    const double spoilage = (*results)[23];
    const double printed = (*results)[24] - spoilage;
    (*results)[24] = single(c, spoilage + printed * more, "press sheets");
  }
}

void showStockLines(CalcContext& c) {
  if (!c.drawing()) return;
  SharedState& s = c.s;
  if (s.inventoryStockFlag == 0) return;
  Console& con = *c.console;
  const std::array<const std::array<float, 33>*, 4> results = {&s.resultsQty1, &s.resultsQty2,
                                                               &s.resultsQty3, &s.calcWork};
  const std::string& money = s.fmtMoney.empty() ? std::string(kDefaultMoneyPicture) : s.fmtMoney;
  const float out = stockOut(s);
  const double usage = usageOf(s).fraction;
  const auto& v = s.stockValues;
  const auto count = [](double x) {
    return std::isfinite(x) && std::fabs(x) < FLT_MAX ? numberText(basicInt(x)) : numberText(0);
  };
  // Each line clears its own span: the worksheet's stock panel stands in the same place.
  const auto line = [&](int row, const std::string& text) {
    con.clearSpan(row, kStockColumn, kStockLineWidth);
    con.printAt(row, kStockColumn, text);
  };

  useColors(con, s.colorTable, ColorRole::kData);
  con.printAt(4, kStockColumn, "DESC:                    ");
  con.printAt(4, kStockColumn, "DESC: " + s.stockTexts[2].substr(0, 19));
  line(5, " SUB:" + numberText(v[kSubstance]) + "             ");
  if (usage > 1) useColors(con, s.colorTable, ColorPair{3, 4});
  con.clearSpan(6, kStockColumn, kStockLineWidth);
  con.printAt(6, kStockColumn, "%WST:" + count((1 - usage) * 100));
  useColors(con, s.colorTable, ColorRole::kData);
  con.clearSpan(7, kStockColumn, kStockLineWidth);

  const double weight = v[kWeightPerM] * usage / 1000;
  for (int q = 1; q <= 4; ++q) {
    const auto& r = *results[static_cast<size_t>(q - 1)];
    const double sheets = r[24];
    const double spoilage = r[23];
    const std::string n = std::to_string(q);
    line(6 + q, "QTY" + n + ":" + numberText(static_cast<float>(parentSheets(s, q))));
    con.printAt(6 + q, 71, formatUsing(money, static_cast<double>(r[30]) * sheets / 1000));
    line(10 + q, "WT" + n + "-FSS:" + count((sheets - spoilage) / out * weight + 0.95));
    line(16 + q, "QTY" + n + "-PSS$/M:" + formatUsing(money, r[30]));
  }
  line(15, "STOCK NO:" + numberText(v[kStockNo]));
  line(16, "PRESS COUNT:" + formatUsing(kPressCountPicture, pressCount(s, 1)));
  const double parsOnHand = static_cast<double>(v[kMPerCarton]) * v[kCartonsOnHand] * 1000;
  const std::string onHandLine = "PARS ON HAND:" + count(parsOnHand);
  line(22, onHandLine);

  const double onHand = parsOnHand * out;
  const bool stockShort = std::any_of(results.begin(), results.end(),
                                  [&](const auto* r) { return onHand < (*r)[24]; });
  if (!stockShort) return;
  c.announce("WARNING: Stock exceeds Amount On Hand!");
  // The warble: five short tones of random pitch.
  std::minstd_rand random(1);
  std::uniform_real_distribution<double> rnd(0.0, 1.0);
  for (int k = 0; k < 5; ++k) c.tone(static_cast<int>(rnd(random) * 1000 + 37), 2);
  const int fg = std::clamp(static_cast<int>(s.colorTable[11]) + 15, 0, 31);
  const int bg = std::clamp(static_cast<int>(s.colorTable[12]), 0, 7);
  con.color(fg, bg);
  con.printAt(22, kStockColumn, onHandLine);
  useColors(con, s.colorTable, ColorRole::kData);
}

bool lookUpCopierPrice(CalcContext& c) {
  SharedState& s = c.s;
  s.pressValues[3] = basicVal(s.pressStrings[3]);
  for (int k = 4; k <= 13; ++k) s.pressValues[static_cast<size_t>(k)] = 0;
  const std::string product = trimField(s.pressDescription());
  const int64_t records = c.sources.copierRecordCount ? c.sources.copierRecordCount() : 0;
  for (int64_t n = 1; n <= records; ++n) {
    std::string record = c.sources.copierRecord ? c.sources.copierRecord(n) : "";
    record.resize(kCopierRecordLength, '\0');
    if (!copierProductMatches(record, product)) continue;
    s.pressStrings[1] = numberText(static_cast<float>(n));
    s.pressStrings[3] = readText(record, copierNumberField(CopierField::kHourlyRate));
    c.macroLines[5] = readText(record, CopierField::kProductCode);
    c.copierPrice = single(c, copierPrice(record, s.pressRuns(), s.quantity1()), "copier price");
    return true;
  }
  c.tone(2000, 1);
  c.tone(1000, 1);
  c.tone(2000, 1);
  return false;
}

}  // namespace est
