#include "calc/press_section.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "modules/precalculate.h"
#include "platform/virtual_console.h"
#include "shared/encoding.h"
#include "shared/numbers.h"
#include "shared/speed_model.h"

namespace est {
namespace {

// Press parameters by their number in the press record.
constexpr int kRate = 3, kBaseSpoil = 4, kMrSheets = 5, kOtherCost = 6, kMetalCost = 7,
              kWashCost = 8, kMrMinutes = 9, kLoadMinutes = 10, kBaseSpeed = 11, kCurvePct = 12,
              kCurveM = 13;

class PressSectionTest : public ::testing::Test {
 protected:
  PressSectionTest() {
    c.quantityIndex = 1;
    s.carbonlessParts = 1;
    s.outCount = 1;
    s.pressNumber() = 3;
    s.pressSheets() = 1;
    s.pressRuns() = 1;
    s.upCount() = 1;
    s.difficulty() = 5;
    s.caliper() = 0.004f;
    s.speedFactors = {1, 1};
    s.pressLimits[PressLimit::kMaximumSpeed] = 20000;
    s.pressDescription() = "AB DICK 360";
    s.pressValues[kBaseSpeed] = 6000;
    for (int k = 1; k <= 18; ++k) s.colorTable[k] = static_cast<float>(k % 8);
    s.fmtMoney = "$$#####.##";
  }

  bool zeroedFor(const std::string& what) const {
    return std::find(c.zeroed.begin(), c.zeroed.end(), ZeroedCalcFigure{1, what}) !=
           c.zeroed.end();
  }

  SharedState s;
  CalcSources sources;
  CalcContext c{.s = s,
                .sources = sources,
                .macroLines = {},
                .programDrive = {},
                .dataDrive = {},
                .calcMessage = {},
                .retainAnswer = {},
                .zeroed = {}};
};

// ---------------------------------------------------------------------------------------------

TEST_F(PressSectionTest, EffectiveQuantityTakesOverrunPartsAndOnCount) {
  struct Case {
    float quantity;
    float parts;
    const char* overrun;
    bool stockOnly;
    float onCount;
    float forms;
    float onMultiplier;
  };
  const Case cases[] = {
      // (1000 + 10 x 1000 / 100) x 2 = 2200
      {1000.2f, 2, "10", false, 0, 2200, 1},
      // the over-run bought for the stock only is not printed: 1000 x 2
      {1000.2f, 2, "10*", true, 0, 2000, 1},
      {1000, 1, "", false, 3, 3000, 3},
      {1000, 1, "", false, -2, 2000, 2},
      // 1E9 x 4 parts x 100 on: no overflow anywhere
      {1e9f, 4, "0", false, 100, 4e11f, 100},
  };
  for (const Case& k : cases) {
    s.quantity1() = k.quantity;
    s.carbonlessParts = k.parts;
    s.overrunEntry() = k.overrun;
    s.onCount() = k.onCount;
    c.overrunStockOnly = k.stockOnly;
    computeEffectiveQuantity(c);
    EXPECT_FLOAT_EQ(s.effectiveQuantity, k.forms) << k.quantity << " " << k.overrun;
    EXPECT_FLOAT_EQ(c.onMultiplier, k.onMultiplier) << k.onCount;
  }
}

TEST_F(PressSectionTest, SpeedAndRunningSpoilageFollowCurveAndAdjustments) {
  // Curve 20 %, 5 M, up 2, 10000 forms: ATN(10000 / (5 x 2 x 1000)) = ATN(1) = 0.7853982, so
  // speed = 6000 x (20 x 0.7853982 / 100 + 1) = 6942.478 at difficulty 5. Spoilage 4 % with a
  // 50 % reduction over 5 M: 4 x (1 - 50 x 0.7853982 / 100) / (5 x 1) x 5 = 2.429204.
  struct Case {
    const char* what;
    float difficulty;
    float lock;
    float maximum;
    const char* description;
    float minimumSpoilage;
    float stockPct1;
    float speed;
    float spoilage;
  };
  const Case cases[] = {
      {"average", 5, 0, 20000, "AB DICK 360", 0, 0, 6942.478f, 2.429204f},
      // 6942.478 x 7 / 5 = 9719.469; spoilage / (7 x 1) x 5
      {"difficulty 7", 7, 0, 20000, "AB DICK 360", 0, 0, 9719.469f, 1.735146f},
      {"maximum speed", 7, 0, 9000, "AB DICK 360", 0, 0, 9000, 1.735146f},
      // the locked speed is not limited by the maximum, on quantity 1 (cell 5) and after the cell
      // got the locked speed back (cell 14)
      {"locked", 5, 14, 12, "AB DICK 360", 0, 0, 14, 2.429204f},
      {"locked again", 14, 14, 12, "AB DICK 360", 0, 0, 14, 2.429204f},
      // carbonless press: spoilage x 3 parts = 7.287611
      {"/C", 5, 0, 20000, "CARB/C", 0, 0, 6942.478f, 7.287611f},
      {"minimum spoilage", 5, 0, 20000, "AB DICK 360", 3, 0, 6942.478f, 3},
      // stock speed 80 %: INT(6942.478 x 0.8 + 0.5) = 5554; spoilage / 80 x 100 = 3.036505
      {"/S stock", 5, 0, 20000, "SLOW/S", 0, 80, 5554, 3.036505f},
  };
  s.upCount() = 2;
  s.effectiveQuantity = 10000;
  s.metalPlates() = 1;
  s.carbonlessParts = 3;
  s.stockValues[1] = 12;
  s.pressValues[kCurvePct] = 20;
  s.pressValues[kCurveM] = 5;
  s.pressValues[kBaseSpoil] = 4;
  s.jobStrings[15] = "50";
  s.jobStrings[16] = "5";
  for (const Case& k : cases) {
    s.difficulty() = k.difficulty;
    s.lockedPressSpeed() = k.lock;
    s.pressLimits[PressLimit::kMaximumSpeed] = k.maximum;
    s.pressLimits[PressLimit::kMinimumSpoilage] = k.minimumSpoilage;
    s.pressDescription() = k.description;
    s.stockValues[7] = k.stockPct1;
    computePressSpeed(c);
    EXPECT_NEAR(s.calcWork[1], k.speed, 0.01) << k.what;
    EXPECT_NEAR(s.calcWork[2], k.spoilage, 1e-5) << k.what;
  }
  EXPECT_TRUE(c.zeroed.empty());
}

TEST_F(PressSectionTest, NoPlatesLeaveSpeedAndSpoilageAtZero) {
  s.effectiveQuantity = 10000;
  s.pressValues[kBaseSpoil] = 4;
  computePressSpeed(c);
  EXPECT_EQ(s.calcWork[1], 0);
  EXPECT_EQ(s.calcWork[2], 0);
  EXPECT_EQ(c.metalPlatesMade + c.otherPlatesMade + c.loadFactor, 0);
}

TEST_F(PressSectionTest, SpeedModelTableReplacesTheCurve) {
  // Press 3's table: (5000, 7000), (10000, 8000), then 20000 ... 60000; beyond x7 the maximum.
  std::string record;
  const float xs[7] = {5000, 10000, 20000, 30000, 40000, 50000, 60000};
  const float ys[7] = {7000, 8000, 8500, 8600, 8700, 8800, 8900};
  for (int k = 0; k < 7; ++k) {
    record += fixedText(numberText(ys[k]), 8) + fixedText(numberText(xs[k]), 8);
  }
  std::vector<int64_t> asked;
  sources.speedModelRecord = [&](int64_t n) {
    asked.push_back(n);
    return n == 3 ? record : std::string();
  };
  s.pressStrings[12] = "ML";
  s.metalPlates() = 1;
  s.pressLimits[PressLimit::kMaximumSpeed] = 9500;
  struct Case {
    float forms;
    float speed;
  };
  const Case cases[] = {
      {4000, 6000},   // below x1: the base speed
      {5000, 7000},   // at x1: y1
      {7500, 7500},   // half way from (5000, 7000) to (10000, 8000)
      {70000, 9500},  // beyond x7: the maximum speed
  };
  for (const Case& k : cases) {
    s.effectiveQuantity = k.forms;
    computePressSpeed(c);
    EXPECT_FLOAT_EQ(s.calcWork[1], k.speed) << k.forms;
  }
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front(), 3);
}

TEST_F(PressSectionTest, PlatesAreRemadeForEveryPlateLife) {
  struct Case {
    float life;
    float forms;
    float workAndTurn;
    float remakes;
  };
  const Case cases[] = {
      {50000, 120000, 0, 3},  // INT(120000 / 50000 + 1) = INT(3.4) = 3
      {50000, 120000, 1, 5},  // work and turn doubles the impressions: INT(5.8) = 5
      {50000, 100000, 0, 3},  // an exact multiple still makes one more: INT(3) = 3
      {50000, 40000, 0, 1},   // INT(1.8) = 1
      {0, 120000, 0, 1},      // no plate life: no remakes
  };
  s.metalPlates() = 2;
  s.otherPlates() = 1;
  for (const Case& k : cases) {
    s.pressLimits[PressLimit::kMetalPlateLife] = k.life;
    s.effectiveQuantity = k.forms;
    s.workAndTurn = k.workAndTurn;
    computePressSpeed(c);
    EXPECT_FLOAT_EQ(c.metalPlatesMade, 2 * k.remakes) << k.life << " " << k.forms;
    EXPECT_FLOAT_EQ(c.otherPlatesMade, 1) << k.life << " " << k.forms;
  }
}

TEST_F(PressSectionTest, LoadFactorOfSheetFedAndWebPresses) {
  struct Case {
    bool web;
    float sheetsPerLoad;  // b x 1000
    float caliper;
    float pressSheets;
    float loadFactor;
  };
  const Case cases[] = {
      {false, 5000, 0.008f, 1, 2500},  // 5000 / 0.008 x 0.004
      {true, 1200, 0.004f, 1, 1.2f},   // one roll stand: b
      {true, 1200, 0.004f, 3, 1.44f},  // INT(3.6) = 3 stands: 1.2 ^ 2
  };
  s.metalPlates() = 1;
  s.effectiveQuantity = 1000;
  for (const Case& k : cases) {
    c.webPress = k.web;
    s.pressLimits[PressLimit::kSheetsPerLoad] = k.sheetsPerLoad;
    s.caliper() = k.caliper;
    s.pressSheets() = k.pressSheets;
    computePressSpeed(c);
    EXPECT_NEAR(c.loadFactor, k.loadFactor, 1e-4) << k.web << " " << k.pressSheets;
  }
}

TEST_F(PressSectionTest, SpoilagePercentAndPressSheets) {
  // Up 2, 10000 forms, 1 sheet, 2 runs, 2 plates of 15 make-ready sheets, running spoilage 3 %,
  // 50 bindery spoilage sheets: bindery 2 / (1 x 10000) x 50 x 100 = 1; make-ready
  // 2 x 2 / (1 x 10000 x 1) x 15 x 100 = 0.6; sheet-fed 3 x 2 / 1 + 0.6 + 1 = 7.6, web
  // 3 + 0.6 + 1 = 4.6. Spoilage sheets 7.6 / 200 x 10000 = 380, press sheets 5000 + 380.
  struct Case {
    const char* what;
    bool web;
    float press;
    float plates;
    float binderySheets;
    float running;
    float total;
    float spoilageSheets;
  };
  const Case cases[] = {
      {"sheet-fed", false, 3, 2, 50, 3, 7.6f, 380},
      {"web", true, 3, 2, 50, 3, 4.6f, 230},
      // nothing spoils: 0.0001 % so that the run-on figures can divide by it
      {"nothing", false, 3, 0, 0, 0, 0.0001f, 0.005f},
      {"counter estimate", false, 99, 2, 50, 3, 0.0001f, 0.005f},
  };
  s.upCount() = 2;
  s.effectiveQuantity = 10000;
  s.pressRuns() = 2;
  s.pressValues[kMrSheets] = 15;
  s.rowCosts[0][14] = 2;
  s.rowCosts[0][20] = 1.5f;
  for (const Case& k : cases) {
    c.webPress = k.web;
    s.pressNumber() = k.press;
    s.metalPlates() = k.plates;
    s.rowCosts[0][30] = k.binderySheets;
    s.calcWork[2] = k.running;
    computeSpoilageAndPressSheets(c);
    EXPECT_NEAR(s.calcWork[4], k.total, 1e-5) << k.what;
    EXPECT_NEAR(s.calcWork[23], k.spoilageSheets, 1e-3) << k.what;
    EXPECT_NEAR(s.calcWork[24], 5000 + k.spoilageSheets, 1e-3) << k.what;
    EXPECT_FLOAT_EQ(c.binderySpoilPct, 3.5f) << k.what;
  }
}

TEST_F(PressSectionTest, WholeCartonsChargeTheExcessAsSpoilage) {
  // 4000 parent sheets a carton, out 1. 8000 forms spoil 0.0001 % (0.008 sheets): ROUND(8000.008)
  // \ 4000 + 1 = 3 cartons, 12000 sheets, 4000 of them spoilage. 6400 forms at 25 % need 8000
  // sheets (1600 spoiled): 3 cartons too, 1600 + 4000 spoilage.
  struct Case {
    float forms;
    float running;
    float spoilage;
  };
  const Case cases[] = {{8000, 0, 4000}, {6400, 25, 5600}};
  s.fixedCostFlag() = "F";
  s.stockValues[9] = 4;
  s.stockCost() = 25;
  for (const Case& k : cases) {
    s.effectiveQuantity = k.forms;
    s.calcWork[2] = k.running;
    computeSpoilageAndPressSheets(c);
    EXPECT_FLOAT_EQ(s.calcWork[24], 12000) << k.forms;
    EXPECT_NEAR(s.calcWork[23], k.spoilage, 1e-3) << k.forms;
    computeStockCost(c);
    // net 25 / 1000 x forms; spoilage stock 25 x spoilage sheets / 1000: 3 cartons in all
    EXPECT_FLOAT_EQ(s.calcWork[15], 25 * k.forms / 1000) << k.forms;
    EXPECT_NEAR(s.calcWork[16], 25 * k.spoilage / 1000, 1e-4) << k.forms;
    EXPECT_NEAR(s.calcWork[15] + s.calcWork[16], 300, 1e-3) << k.forms;
  }
}

TEST_F(PressSectionTest, CartonTiersPriceTheParentSheets) {
  // 2.5 M a carton, $28.50 / $26.22 / $24.22 per M at 1, 4 and 16 cartons (10000 and 40000
  // parent sheets), out 2, spoilage 0.0001 %: N = INT(1.000001 / 2 x forms + 0.95).
  struct Case {
    float forms;
    float perThousand;
  };
  const Case cases[] = {
      {2000, 14.25f},   // N = 1001: tier 1, 28.50 / 2
      {20000, 13.11f},  // N = 10000: tier 2, 26.22 / 2
      {80000, 12.11f},  // N = 40000: tier 3, 24.22 / 2
  };
  s.stockEntry() = " 20# BOND";
  s.outCount = 2;
  s.parentWidth = 17;
  s.parentDepth = 22;
  s.pressSheetWidth() = 8.5f;
  s.pressSheetDepth() = 11;
  s.stockValues[9] = 2.5f;
  s.stockValues[10] = 28.5f;
  s.stockValues[11] = 26.22f;
  s.stockValues[12] = 24.22f;
  s.stockValues[16] = 1;
  s.stockValues[17] = 4;
  s.stockValues[18] = 16;
  s.calcWork[4] = 0.0001f;
  for (const Case& k : cases) {
    s.effectiveQuantity = k.forms;
    computeStockCost(c);
    EXPECT_FLOAT_EQ(s.calcWork[30], k.perThousand) << k.forms;
    // net sheets forms / 1000 x the cost per M; spoilage stock 0.0001 % of it
    EXPECT_NEAR(s.calcWork[15], k.perThousand * k.forms / 1000, 1e-3) << k.forms;
    EXPECT_NEAR(s.calcWork[16], s.calcWork[15] * 0.0001f / 100, 1e-7) << k.forms;
  }
  EXPECT_FLOAT_EQ(s.pressSheetWidth(), 8.5f);

  // A 25 x 38 press sheet does not fit a 23 x 35 parent sheet (out 0): it becomes 23 x 35, the
  // out count 1, and the tier cost is taken for one press sheet a parent sheet.
  s.parentWidth = 23;
  s.parentDepth = 35;
  s.pressSheetWidth() = 25;
  s.pressSheetDepth() = 38;
  s.outCount = 0;
  s.effectiveQuantity = 1000;
  computeStockCost(c);
  EXPECT_FLOAT_EQ(s.pressSheetWidth(), 23);
  EXPECT_FLOAT_EQ(s.pressSheetDepth(), 35);
  EXPECT_FLOAT_EQ(s.outCount, 1);
  EXPECT_FLOAT_EQ(s.calcWork[30], 28.5f);

  // A typed stock cost is taken as it stands.
  s.stockEntry() = " 31.5";
  s.stockCost() = 31.5f;
  computeStockCost(c);
  EXPECT_FLOAT_EQ(s.calcWork[30], 31.5f);
}

TEST_F(PressSectionTest, HoursAndCostsOfSheetFedAndWebPresses) {
  // Up 1, 10000 forms, 2 runs, 1 sheet, 2 metal plates (made 2), speed 5000, running spoilage
  // 2 %, bindery 1 %, rate 60, 10 make-ready sheets and 15 minutes a plate, 10 load minutes,
  // wash-up 20 x 1, plates 12 each, make-ready hours 0.5.
  // Running hours 2 / 5000 x 10000 = 4 either way.
  // Sheet-fed, 2 passes, load factor 5000: spoilage sheets (3 / 100 x 10000 + 20 / 1) +
  // (5 / 100 x 10000 + 20 / 2) = 830, x 1 / 5000 = 0.166 h; make-ready
  // (30 + 10 / 5000 x 2 x 10000) / 60 = 1.1666667; base make-ready (10 x (4 - 1) + 30) / 60 = 1,
  // so net speed INT(2 / (4 + 1.1666667 - 1) x 10000 + 0.5) = 4800.
  // Web, 1 roll stand, load factor 1: spoilage (3 / 100 x 10000 + 20 / 1) / 5000 = 0.064;
  // make-ready (30 + 10 x 1) / 60 = 0.6666667, below the base make-ready, so net speed 5000.
  struct Case {
    bool web;
    float loadFactor;
    float spoilageHours;
    float makeReady;
    float netSpeed;
  };
  const Case cases[] = {
      {false, 5000, 0.166f, 1.1666667f, 4800},
      {true, 1, 0.064f, 0.6666667f, 5000},
  };
  s.effectiveQuantity = 10000;
  s.pressRuns() = 2;
  s.metalPlates() = 2;
  s.washUps() = 1;
  s.makeReadyHours() = 0.5f;
  s.pressValues[kRate] = 60;
  s.pressValues[kMrSheets] = 10;
  s.pressValues[kMrMinutes] = 15;
  s.pressValues[kLoadMinutes] = 10;
  s.pressValues[kWashCost] = 20;
  s.pressValues[kOtherCost] = 4;
  s.pressValues[kMetalCost] = 12;
  for (const Case& k : cases) {
    c.webPress = k.web;
    c.loadFactor = k.loadFactor;
    c.metalPlatesMade = 2;
    s.calcWork[1] = 5000;
    s.calcWork[2] = 2;
    s.calcWork[3] = 1;
    computePressHoursAndCosts(c);
    const auto& w = s.calcWork;
    EXPECT_FLOAT_EQ(w[5], 4) << k.web;
    EXPECT_NEAR(w[6], k.spoilageHours, 1e-6) << k.web;
    EXPECT_NEAR(w[7], k.makeReady, 1e-6) << k.web;
    EXPECT_FLOAT_EQ(w[0], k.netSpeed) << k.web;
    EXPECT_NEAR(s.prepressMarks[4], 20.0f / 60, 1e-6) << k.web;  // wash-up hours
    EXPECT_FLOAT_EQ(w[10], 240) << k.web;
    EXPECT_NEAR(w[11], k.spoilageHours * 60, 1e-4) << k.web;
    EXPECT_FLOAT_EQ(w[12], 30) << k.web;
    EXPECT_NEAR(w[13], k.makeReady * 60, 1e-4) << k.web;
    EXPECT_FLOAT_EQ(w[18], 2) << k.web;
    EXPECT_FLOAT_EQ(w[19], 0) << k.web;
    EXPECT_FLOAT_EQ(w[20], 24) << k.web;
    EXPECT_FLOAT_EQ(w[21], 24) << k.web;
    EXPECT_FLOAT_EQ(w[22], 20) << k.web;
  }
}

// The net speed is decided on single-precision figures: the make-ready hours and their base are
// worked alike, so a make-ready of nothing but the plates and the loads is not above its base,
// and a load count of exactly 1 in single precision is not "above 1".
TEST_F(PressSectionTest, NetSpeedTieAndOneLoadAreTheSpeed) {
  struct Case {
    const char* name;
    float mrMinutes, loadMinutes, plates, runs, forms, caliper, sheetsPerLoad, speed;
  };
  const Case cases[] = {
      // Press 6 of the demo shop, 250 forms in 2 runs on stock of .0038: 0.19 loads, no remakes.
      {"tie", 1, 2, 2, 2, 250, 0.0038f, 2500, 4610.24023f},
      // Press 3, 8000 forms at a caliper of .004 on 8000 sheets a load: one load exactly.
      {"one load", 20, 10, 1, 1, 8000, 0.004f, 8000, 9884.95508f},
  };
  for (const Case& k : cases) {
    s.pressRuns() = k.runs;
    s.metalPlates() = k.plates;
    s.otherPlates() = 0;
    s.effectiveQuantity = k.forms;
    s.pressValues[kRate] = 35;
    s.pressValues[kMrMinutes] = k.mrMinutes;
    s.pressValues[kLoadMinutes] = k.loadMinutes;
    c.webPress = false;
    c.metalPlatesMade = k.plates;
    c.otherPlatesMade = 0;
    // The load factor as the speed section works it out.
    c.loadFactor = static_cast<float>(k.sheetsPerLoad / static_cast<double>(k.caliper) * 0.004);
    s.calcWork[1] = k.speed;
    computePressHoursAndCosts(c);
    EXPECT_EQ(s.calcWork[0], k.speed) << k.name;
  }
}

TEST_F(PressSectionTest, TotalHoursGatherPressBinderyAndPrepress) {
  s.calcWork[5] = 1;
  s.calcWork[6] = 2;
  s.calcWork[7] = 3;
  s.makeReadyHours() = 0.5f;
  s.calcScratch[10] = 2;        // bindery
  s.typesettingHours() = 1;
  s.artMinutes() = 30;          // 0.5 h
  s.prepressMarks[1] = 0.25f;   // camera
  s.prepressMarks[2] = 0.1f;    // PMS mixing
  s.prepressMarks[3] = 0.2f;    // delivery
  s.prepressMarks[4] = 0.3f;    // wash-ups
  computeTotalHours(c);
  EXPECT_NEAR(s.calcWork[9], 10.85f, 1e-5);
}

TEST_F(PressSectionTest, InkCoverageWholePartAndPorosity) {
  // 10 x 10 press sheet, 1000 sheets; black 1000 sq in a unit, colour 500: at 20 % coverage
  // 100 x 1000 x 20 / (1000 x 100) = 20 units of black and 40 of colour. The decimal is the
  // porosity: .5 leaves the ink alone, .9 takes 0.9 x 10 / 5 = 1.8 times.
  struct Case {
    float coverage;
    float colorCoverage;
    float black;
    float color;
  };
  const Case cases[] = {
      {20, 20, 20, 40},
      {20.5f, 20.5f, 20, 40},
      {20.9f, 20.9f, 36, 72},
      {20.9f, 0, 36, 0},
  };
  s.pressSheetWidth() = 10;
  s.pressSheetDepth() = 10;
  s.calcWork[24] = 1000;
  s.jobStrings[12] = "2";
  s.jobStrings[13] = "1000";
  s.jobStrings[18] = "3";
  s.jobStrings[19] = "500";
  for (const Case& k : cases) {
    s.inkCoverage() = k.coverage;
    s.colorCoverage() = k.colorCoverage;
    computeInk(c);
    EXPECT_NEAR(s.calcWork[25], k.black, 1e-3) << k.coverage;
    EXPECT_NEAR(s.calcWork[26], k.black * 2, 2e-3) << k.coverage;
    EXPECT_NEAR(basicVal(s.jobTexts[1]), k.color, 1e-3) << k.colorCoverage;
    EXPECT_NEAR(basicVal(s.jobTexts[5]), k.color * 3, 3e-3) << k.colorCoverage;
  }
  EXPECT_EQ(s.jobTexts[1], numberText(0));

  // No coverage per colour unit: the colour ink is not figured.
  s.jobStrings[19] = "";
  computeInk(c);
  EXPECT_EQ(s.jobTexts[1], "");
}

TEST_F(PressSectionTest, WashUpInkGoesWithTheInkButNotTheRunCosts) {
  // Black 20 units at $2, colour 40 at $3 (see above), 5 units a wash-up.
  struct Case {
    float washUps;
    float colorCoverage;
    float black;
    float color;
    float blackRun;
    float colorRun;
  };
  const Case cases[] = {
      {0, 20, 20, 40, 40, 120},  // no wash-ups: the run costs are the full costs
      {2, 0, 30, 0, 40, 0},      // black only: 20 + 5 x 2
      {1, 20, 20, 45, 40, 120},  // one wash-up goes to the colour
      {3, 20, 25, 50, 40, 120},  // black + 5, colour + 5 x 2
      {1.5f, 20, 22.5f, 45, 40, 120},  // black + 5 x 0.5, colour + 5
  };
  s.pressSheetWidth() = 10;
  s.pressSheetDepth() = 10;
  s.calcWork[24] = 1000;
  s.inkCoverage() = 20;
  s.jobStrings[12] = "2";
  s.jobStrings[13] = "1000";
  s.jobStrings[14] = "5";
  s.jobStrings[18] = "3";
  s.jobStrings[19] = "500";
  for (const Case& k : cases) {
    s.washUps() = k.washUps;
    s.colorCoverage() = k.colorCoverage;
    computeInk(c);
    EXPECT_NEAR(s.calcWork[25], k.black, 1e-4) << k.washUps;
    EXPECT_NEAR(basicVal(s.jobTexts[1]), k.color, 1e-4) << k.washUps;
    EXPECT_NEAR(c.blackInkRunCost, k.blackRun, 1e-4) << k.washUps;
    EXPECT_NEAR(c.colorInkRunCost, k.colorRun, 1e-4) << k.washUps;
  }
}

// COPIER.DAT: record 1 another product, record 2 "COPY1" at $30 an hour with runs 2, 4, ... 16,
// quantities 100, 200, 500, 1000 ... and prices per copy on quantity rows 11 and 12.
std::string copierRecord(const std::string& name) {
  std::string r(kCopierRecordLength, ' ');
  const auto put = [&](int k, float v) {
    writeText(r, copierNumberField(k), numberTextTrimmed(v));
  };
  writeText(r, CopierField::kProductName, name);
  put(1, 30);
  for (int k = 2; k <= 9; ++k) put(k, static_cast<float>(2 * (k - 1)));
  const float quantities[9] = {100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000};
  for (int k = 10; k <= 18; ++k) put(k, quantities[k - 10]);
  put(CopierField::priceField(11, 2), 0.10f);
  put(CopierField::priceField(11, 3), 0.08f);
  put(CopierField::priceField(12, 2), 0.06f);
  put(CopierField::priceField(12, 3), 0.04f);
  writeText(r, CopierField::kProductCode, "CP000123");
  return r;
}

TEST_F(PressSectionTest, CopierLookupInterpolatesThePricePerCopy) {
  VirtualConsole vc;
  c.console = &vc;
  const std::string records[2] = {copierRecord("OTHER"), copierRecord("COPY1")};
  sources.copierRecordCount = [] { return int64_t{2}; };
  sources.copierRecord = [&](int64_t n) { return records[n - 1]; };
  s.pressNumber() = 99;
  s.pressDescription() = "COPY1          ";
  s.pressRuns() = 3;
  s.quantity1() = 300;
  s.effectiveQuantity = 300;
  s.metalPlates() = 1;
  s.jobStrings[4] = "15";

  // 3 runs lie between 2 and 4 (columns 2, 3), 300 copies between 200 and 500 (rows 11, 12).
  // Row 11 at 3 runs: 0.10 -> 0.08 half way = 0.09; row 12: 0.05; at 300 copies
  // 0.09 + (0.05 - 0.09) x 100 / 300 = 0.0766667; price 3 x 300 x 0.0766667 = 69.
  // Speed 300 x 3 x $30 / 69 = 391.3043; running cost 69 / 1.15 = 60 (the press mark-up
  // brings back the table price).
  computePressSpeed(c);
  EXPECT_NEAR(c.copierPrice, 69, 1e-3);
  EXPECT_EQ(s.pressStrings[1], " 2");
  EXPECT_FLOAT_EQ(basicVal(s.pressStrings[3]), 30);
  EXPECT_EQ(c.macroLines[5], "CP000123");
  EXPECT_NEAR(s.calcWork[1], 391.3043f, 1e-3);
  EXPECT_EQ(s.calcWork[2], 0);
  computePressHoursAndCosts(c);
  EXPECT_FLOAT_EQ(c.pressRate, 30);  // no press rate: the copier's
  EXPECT_NEAR(s.calcWork[10], 60, 1e-3);
  EXPECT_TRUE(vc.tones().empty());

  // Not found: three tones, no price, no cost.
  s.pressDescription() = "NOSUCH";
  c.copierPrice = 0;
  computePressSpeed(c);
  const std::vector<ToneRecord> alert = {{2000, 1}, {1000, 1}, {2000, 1}};
  EXPECT_EQ(vc.tones(), alert);
  EXPECT_EQ(c.copierPrice, 0);
  EXPECT_EQ(s.calcWork[1], 0);
  computePressHoursAndCosts(c);
  EXPECT_EQ(s.calcWork[10], 0);
  EXPECT_TRUE(zeroedFor("press speed"));
}

class StockLinesTest : public PressSectionTest {
 protected:
  StockLinesTest() {
    c.console = &vc;
    c.mode = CalcMode::Interactive;
    s.inventoryStockFlag = 1;
    s.stockTexts[2] = "20# BOND WHITE LONG GRAIN";
    s.stockTexts[3] = "19x25";
    s.parentWidth = 19;
    s.parentDepth = 25;
    s.stockValues[1] = 12;
    s.stockValues[2] = 40;  // weight per M
    s.stockValues[3] = 20;  // substance
    s.stockValues[9] = 2;   // M per carton
    s.outCount = 2;
    s.finishedWidth() = 8.5f;
    s.finishedDepth() = 11;
    s.upCount() = 2;
    s.quantity1() = 5000;
    s.pressRuns() = 2;
    s.resultsQty1[24] = 8000;
    s.resultsQty1[23] = 400;
    s.resultsQty1[30] = 14.25f;
    s.resultsQty2[24] = 16000;
    s.resultsQty2[23] = 600;
    s.resultsQty2[30] = 13.11f;
  }
  std::string at(int row, int col, int length) const { return vc.text(row, col, length); }
  VirtualConsole vc;
};

TEST_F(StockLinesTest, LinesStandAtTheirRowsAndColumns) {
  // Usage 2 x 8.5 x 11 x 2 / (19 x 25) = 0.7873684: %WST INT(21.26) = 21, W = 40 x 0.7873684 /
  // 1000. Quantity 1: INT(8000 / 2 + 0.95) = 4000 parent sheets, $14.25 x 8 = $114.00, weight
  // INT(7600 / 2 x W + 0.95) = INT(120.63) = 120. Quantity 2: 8000, $209.76,
  // INT(7700 x W + 0.95) = 243. Press count FIX(5000 x 2 / 2 x 1) x 1 = 5,000.
  s.stockValues[13] = 4;  // 8000 parent sheets on hand: 16000 press sheets, as many as needed
  showStockLines(c);
  EXPECT_EQ(at(4, 56, 25), "DESC: 20# BOND WHITE LONG");
  EXPECT_EQ(at(5, 56, 8), " SUB: 20");
  EXPECT_EQ(at(6, 56, 25), fixedText("%WST: 21", 25));
  EXPECT_EQ(at(7, 56, 15), fixedText("QTY1: 4000", 15));
  EXPECT_EQ(at(7, 71, 10), "   $114.00");
  EXPECT_EQ(at(8, 56, 15), fixedText("QTY2: 8000", 15));
  EXPECT_EQ(at(8, 71, 10), "   $209.76");
  EXPECT_EQ(at(9, 56, 15), fixedText("QTY3: 0", 15));
  EXPECT_EQ(at(9, 71, 10), "     $0.00");
  EXPECT_EQ(at(11, 56, 25), fixedText("WT1-FSS: 120", 25));
  EXPECT_EQ(at(12, 56, 25), fixedText("WT2-FSS: 243", 25));
  EXPECT_EQ(at(15, 56, 25), fixedText("STOCK NO: 12", 25));
  EXPECT_EQ(at(16, 56, 22), "PRESS COUNT:     5,000");
  EXPECT_EQ(at(17, 56, 22), "QTY1-PSS$/M:    $14.25");
  EXPECT_EQ(at(18, 56, 22), "QTY2-PSS$/M:    $13.11");
  EXPECT_EQ(at(22, 56, 25), fixedText("PARS ON HAND: 8000", 25));
  // Equal to the need: no warning.
  EXPECT_FALSE(vc.contains("WARNING"));
  EXPECT_TRUE(vc.tones().empty());
}

TEST_F(StockLinesTest, ShortStockWarnsWithFiveTonesAndTheOnHandLineStandsOut) {
  s.stockValues[13] = 3;  // 6000 parent sheets: 12000 press sheets, 16000 needed
  showStockLines(c);
  EXPECT_EQ(at(18, 2, 38), "WARNING: Stock exceeds Amount On Hand!");
  ASSERT_EQ(vc.tones().size(), 5u);
  for (const ToneRecord& t : vc.tones()) {
    EXPECT_GE(t.hertz, 37);
    EXPECT_LT(t.hertz, 1037);
    EXPECT_EQ(t.ticks, 2);
  }
  EXPECT_EQ(at(22, 56, 18), "PARS ON HAND: 6000");
  VirtualConsole expected;
  expected.color(static_cast<int>(s.colorTable[11]) + 15, static_cast<int>(s.colorTable[12]));
  EXPECT_EQ(vc.attrAt(22, 56), expected.currentAttr());
}

TEST_F(StockLinesTest, NothingIsShownForStockTypedAsACost) {
  s.inventoryStockFlag = 0;
  showStockLines(c);
  EXPECT_FALSE(vc.contains("DESC:"));
  EXPECT_FALSE(vc.contains("QTY1"));
}

TEST_F(PressSectionTest, StockOnlyOverrunIsAddedToTheSheetsBought) {
  // 10 % over-run on the printed sheets only: 400 + 7600 x 1.1 = 8760.
  c.overrunStockOnly = true;
  s.overrunEntry() = "10*";
  s.resultsQty1[24] = 8000;
  s.resultsQty1[23] = 400;
  s.calcWork[24] = 1000;
  addStockOnlyOverrun(c);
  EXPECT_FLOAT_EQ(s.resultsQty1[24], 8760);
  EXPECT_FLOAT_EQ(s.resultsQty1[23], 400);
  EXPECT_FLOAT_EQ(s.calcWork[24], 1100);
  EXPECT_EQ(s.resultsQty2[24], 0);
}

TEST_F(PressSectionTest, ZeroDivisorsGiveZeroAndANote) {
  struct Case {
    const char* what;
    std::function<void()> setUp;
    std::function<void()> run;
    std::function<float()> figure;
    float expected;
  };
  const Case cases[] = {
      {"running hours", [&] { s.metalPlates() = 1; s.calcWork[1] = 0; },
       [&] { computePressHoursAndCosts(c); }, [&] { return s.calcWork[5]; }, 0},
      {"press sheets", [&] { s.upCount() = 0; }, [&] { computeSpoilageAndPressSheets(c); },
       [&] { return s.calcWork[24]; }, 0},
      // the curve's ATN(E / 0) counts as ATN(0): the base speed
      {"speed curve",
       [&] { s.metalPlates() = 1; s.pressValues[kCurvePct] = 20; s.pressValues[kCurveM] = 0; },
       [&] { computePressSpeed(c); }, [&] { return s.calcWork[1]; }, 6000},
      {"running spoilage",
       [&] { s.metalPlates() = 1; s.difficulty() = 0; s.pressValues[kBaseSpoil] = 4; },
       [&] { computePressSpeed(c); }, [&] { return s.calcWork[2]; }, 0},
      {"spoilage curve",
       [&] {
         s.metalPlates() = 1;
         s.pressValues[kBaseSpoil] = 4;
         s.jobStrings[15] = "50";
         s.jobStrings[16] = "";
       },
       [&] { computePressSpeed(c); }, [&] { return s.calcWork[2]; }, 4},
      {"load factor", [&] { s.metalPlates() = 1; s.pressLimits[4] = 5000; s.caliper() = 0; },
       [&] { computePressSpeed(c); }, [&] { return c.loadFactor; }, 0},
      // a carton of nothing: the sheets stay as figured
      {"whole cartons", [&] { s.fixedCostFlag() = "F"; s.stockValues[9] = 0; },
       [&] { computeSpoilageAndPressSheets(c); }, [&] { return s.calcWork[24]; }, 1000.001f},
      {"stock usage",
       [&] {
         s.inventoryStockFlag = 1;
         s.stockTexts[3] = "";
         s.finishedWidth() = 8;
         s.finishedDepth() = 5;
       },
       [&] { computeUsageFraction(c); }, [&] { return c.usageFraction; }, 0},
      {"stock cost", [&] { s.upCount() = 0; s.stockCost() = 20; },
       [&] { computeStockCost(c); }, [&] { return s.calcWork[15]; }, 0},
  };
  for (const Case& k : cases) {
    s = SharedState{};
    s.pressNumber() = 3;
    s.pressSheets() = 1;
    s.pressRuns() = 1;
    s.upCount() = 1;
    s.difficulty() = 5;
    s.carbonlessParts = 1;
    s.outCount = 1;
    s.caliper() = 0.004f;
    s.speedFactors = {1, 1};
    s.pressLimits[PressLimit::kMaximumSpeed] = 20000;
    s.pressValues[kBaseSpeed] = 6000;
    s.effectiveQuantity = 1000;
    c.zeroed.clear();
    k.setUp();
    k.run();
    EXPECT_NEAR(k.figure(), k.expected, 1e-3) << k.what;
    EXPECT_TRUE(zeroedFor(k.what)) << k.what;
    for (float f : s.calcWork) EXPECT_TRUE(std::isfinite(f)) << k.what;
  }
}

TEST_F(PressSectionTest, AMilliardFormsStayFiniteAndCountWholeCartons) {
  // 1E9 forms on 4 plates of 10 make-ready sheets: make-ready spoilage 4 / 1E9 x 10 x 100 =
  // 4E-6 %, 40 spoilage sheets, 1000000040 sheets (1000000064 in single precision);
  // ROUND \ 2500 + 1 = 400001 cartons = 1000002500 sheets, beyond any 16-bit count.
  // Plates last 50000 impressions: INT(1E9 / 50000 + 1) = 20001 of each.
  s.quantity1() = 1e9f;
  s.fixedCostFlag() = "F";
  s.stockValues[9] = 2.5f;
  s.metalPlates() = 4;
  s.washUps() = 2;
  s.pressValues[kRate] = 60;
  s.pressValues[kMrSheets] = 10;
  s.pressValues[kMrMinutes] = 15;
  s.pressValues[kLoadMinutes] = 10;
  s.pressLimits[PressLimit::kSheetsPerLoad] = 5000;
  s.pressLimits[PressLimit::kMetalPlateLife] = 50000;
  s.pressRuns() = 1000;
  s.jobStrings[13] = "1000";
  s.inkCoverage() = 20;
  computeEffectiveQuantity(c);
  computePressSpeed(c);
  computeSpoilageAndPressSheets(c);
  computePressHoursAndCosts(c);
  computeInk(c);
  computeStockCost(c);
  computeTotalHours(c);
  for (float f : s.calcWork) EXPECT_TRUE(std::isfinite(f));
  EXPECT_FLOAT_EQ(c.metalPlatesMade, 4 * 20001);
  EXPECT_FLOAT_EQ(s.calcWork[24], 1000002500);
  EXPECT_GT(s.calcWork[6], 0);
  EXPECT_TRUE(c.zeroed.empty());
}

}  // namespace
}  // namespace est
