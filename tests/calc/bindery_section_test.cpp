#include "calc/bindery_section.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/virtual_console.h"
#include "shared/cost_file.h"
#include "shared/record_layout.h"
#include "shared/rate_files.h"

namespace est {
namespace {

using BF = BinderyField;

struct Op {
  std::string code = "FOLD";
  std::string rate = "60";
  std::string spoil = "0";
  std::string minSpoil = "0";
  std::string mrSheets = "0";
  std::string setup = "0";
  std::string extraSetup = "0";
  std::string speed = "0";
  std::string maxSpeed = "99999";
  std::string curvePct = "0";
  std::string curveM = "0";
  std::string extra = "";
};

std::string binderyRecord(const Op& op) {
  std::string r(kCostRecordLength, ' ');
  writeText(r, BF::kOpCode, op.code);
  writeText(r, BF::kOpRate, op.rate);
  writeText(r, BF::kOpSpoilagePct, op.spoil);
  writeText(r, BF::kOpMinSpoilagePct, op.minSpoil);
  writeText(r, BF::kOpMrSheets, op.mrSheets);
  writeText(r, BF::kOpSetupMinutes, op.setup);
  writeText(r, BF::kOpExtraSetupMinutes, op.extraSetup);
  writeText(r, BF::kOpBaseSpeed, op.speed);
  writeText(r, BF::kOpMaxSpeed, op.maxSpeed);
  writeText(r, BF::kOpCurvePct, op.curvePct);
  writeText(r, BF::kOpCurveM, op.curveM);
  writeText(r, BF::kOpExtra, op.extra);
  return r;
}

// A worksheet of one quantity in hand, with the cost file as a map of records.
class BinderyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sources.costRecord = [this](int64_t n) {
      reads.push_back(n);
      const auto it = cost.find(n);
      return it == cost.end() ? std::string() : it->second;
    };
    sources.typesettingRateRecord = [this] { return typeRate; };
    sources.artRateText = [this] { return artRate; };
    s.quantity1() = 10000;
    s.effectiveQuantity = 10000;
    s.upCount() = 1;
    s.pressSheets() = 1;
    s.outCount = 1;
    s.caliper() = 0.004f;
    s.carbonlessParts = 1;
    s.trimEntry() = " 0";
    s.fmtMoney = "$$#####.##";
    c.quantityIndex = 1;
  }

  // Row k of column C reads record k + 9 (section 0).
  void put(int row, const Op& op) { cost[row + 9] = binderyRecord(op); }

  SharedState s;
  std::map<int64_t, std::string> cost;
  std::vector<int64_t> reads;
  std::string typeRate;
  std::string artRate;
  CalcSources sources;
  CalcContext c{.s = s,
                .sources = sources,
                .macroLines = {},
                .programDrive = {},
                .dataDrive = {},
                .calcMessage = {},
                .retainAnswer = {},
                .zeroed = {}};
  std::array<float, 37>& rc = s.rowCosts[0];
};

TEST(SetupDigitsTest, SplitsTheCellIntoItsDigits) {
  struct Case {
    float value;
    SetupDigits digits;
  };
  const Case cases[] = {
      // 2 set-ups, press sheet, 3 more runs, P digit 0 = all of the quantity, D digit 5.
      {2.1305f, {2, 1, 3, 1, 5}},
      // One set-up of finished sheets; difficulty digit 0 is the average 5.
      {1.0f, {1, 0, 0, 1, 5}},
      // Parent sheet, one more run, half the quantity, difficulty 7.
      {3.2157f, {3, 2, 1, 0.5f, 7}},
      // P and D digits 0: P below 0.1 counts as 1, D out of range as 5.
      {1.23f, {1, 2, 3, 1, 5}},
      // Too large for decimals: only the set-ups remain.
      {1e9f, {1e9f, 0, 0, 1, 5}},
  };
  for (const Case& k : cases) EXPECT_EQ(setupDigits(k.value), k.digits) << k.value;
}

TEST_F(BinderyTest, PricesAGeneralOperationFromItsSection) {
  // Section 1 (multiStock 1.1) takes row 7's record 40 further on, record 56.
  s.multiStock() = 1.1f;
  Op fold;
  fold.spoil = "2";
  fold.mrSheets = "10";
  fold.setup = "30";
  fold.extraSetup = "15";
  fold.speed = "3000";
  fold.maxSpeed = "9000";
  fold.curvePct = "20";
  fold.curveM = "5";
  fold.extra = "10";
  cost[56] = binderyRecord(fold);
  s.jobStrings[15] = "50";
  s.jobStrings[16] = "5";
  s.upCount() = 2;
  s.wsColumn3[7] = 2.11f;  // 2 set-ups, press sheet, 1 more run

  computeBinderySection(c);

  // Divisor = up = 2.
  // speed = 3000 * (20 * ATN(10000 / (5 * 2 * 1000)) / 100 + 1) = 3000 * 1.1570796 = 3471.2389
  // spoilage % = 2 * (1 - 50 * ATN(1 * (1 + 2) * 10000 / (5 * 2 * 1000)) / 100)
  //            = 2 * (1 - 0.5 * 1.2490458) = 0.7509542
  // set-up = (30 + 1 * 15) * 60 / 60 = 45
  // spoilage sheets = 0.7509542 / 200 * 10000 + 10 = 47.54771
  // run = 60 * (10000 / 2 + 47.54771) / 3471.2389 = 87.24633
  // runs and set-ups: sheets (47.54771 - 10) * (2 + 1 * 10 / 100) + 10 = 88.85019,
  //                   run 87.24633 * 2.1 = 183.21730
  EXPECT_NEAR(rc[7], 45 + 183.2173f, 0.01);
  EXPECT_NEAR(rc[19], 0.7509542f, 1e-4);
  EXPECT_NEAR(rc[31], 88.85019f, 0.01);
  EXPECT_FLOAT_EQ(s.calcScratch[16], 45);  // set-up minutes of row 7
  EXPECT_FLOAT_EQ(s.calcScratch[8], 45);
  EXPECT_NEAR(s.calcScratch[10], 228.2173f / 60, 1e-4);
  EXPECT_NE(std::find(reads.begin(), reads.end(), 56), reads.end());
  EXPECT_EQ(std::find(reads.begin(), reads.end(), 16), reads.end());
  EXPECT_TRUE(c.zeroed.empty());
}

TEST_F(BinderyTest, CutterPricesItsTwoPasses) {
  Op cutter;
  cutter.code = "CUTTER";
  cutter.setup = "10";
  cutter.extraSetup = "2";
  cutter.speed = "6000";
  struct Case {
    const char* trimEntry;
    float outCount, up;
    float rowCost, secondPass, cutCount, trimCuts, minutes15, minutes21, minutes22, setupCost;
  };
  // Cutter: set-up (10 + 2 per further cut) minutes at $60/h = $1 a minute; 6000 per hour.
  const Case cases[] = {
      // AutoCut, out 4, up 6. Parent pass 2.2: 2 cuts, divisor 4 * 6 = 24:
      //   set-up 12, run 60 * (12000 / 24) / 6000 = 5 -> 17.
      // Press-sheet pass 3.1: 3 cuts, divisor 6: set-up 14, run 60 * 2000 / 6000 = 20 -> 34.
      {" 0", 4, 6, 51, 51, 3.1f, 0, 0, 14, 12, 26},
      // "4/2": first 2 cuts (2.0, finished size, divisor 1): set-up 12, run 60 * 12000 / 6000 =
      // 120 -> 132; then 4 cuts: set-up 16, run 120 -> 136.
      {"4/2 ", 1, 1, 136 + 132, 132, 2, 4, 16, 12, 0, 28},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.trimEntry);
    SetUp();
    c.zeroed.clear();
    s.calcScratch = {};
    s.effectiveQuantity = 12000;
    s.parentWidth = 25;
    s.stockTexts[3] = "25x38";
    put(6, cutter);
    s.trimEntry() = k.trimEntry;
    s.outCount = k.outCount;
    s.upCount() = k.up;

    computeBinderySection(c);

    EXPECT_NEAR(rc[6], k.rowCost, 1e-3);
    EXPECT_NEAR(rc[12], k.secondPass, 1e-3);
    EXPECT_FLOAT_EQ(s.cutCount, k.cutCount);
    EXPECT_FLOAT_EQ(s.trimCuts(), k.trimCuts);
    EXPECT_FLOAT_EQ(s.calcScratch[15], k.minutes15);
    EXPECT_FLOAT_EQ(s.calcScratch[21], k.minutes21);
    EXPECT_FLOAT_EQ(s.calcScratch[22], k.minutes22);
    EXPECT_FLOAT_EQ(s.calcScratch[8], k.setupCost);
    EXPECT_NEAR(s.calcScratch[10], k.rowCost / 60, 1e-4);

    finishBinderyTotal(c);
    EXPECT_NEAR(rc[6], k.rowCost - k.secondPass, 1e-3);
    EXPECT_NEAR(s.calcWork[27], k.rowCost, 1e-3);
    EXPECT_TRUE(c.zeroed.empty());
  }
}

TEST_F(BinderyTest, MinimumChargeRaisesTheRowCost) {
  struct Case {
    const char* extra;
    float cost;
  };
  // A set-up only operation: 10 minutes at $60/h = $10, no speed (no run, no note).
  const Case cases[] = {{"", 10}, {"/25", 25}, {"/5", 10}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.extra);
    Op stamp;
    stamp.setup = "10";
    stamp.extra = k.extra;
    put(8, stamp);
    s.wsColumn3[8] = 1;
    computeBinderySection(c);
    EXPECT_FLOAT_EQ(rc[8], k.cost);
    EXPECT_FLOAT_EQ(s.calcScratch[10], k.cost / 60);
  }
  EXPECT_TRUE(c.zeroed.empty());
}

TEST_F(BinderyTest, MissingParentSizeIsShownAndThePressSheetUsed) {
  VirtualConsole console;
  c.console = &console;
  s.stockCost() = 12.5f;
  Op stitch;
  stitch.code = "STITCH/L";
  stitch.speed = "1000";
  put(5, stitch);
  s.wsColumn3[5] = 1.2f;  // parent sheet size, but the stock has none
  s.effectiveQuantity = 1000;
  s.finishedWidth() = 8.5f;
  s.finishedDepth() = 11;
  s.pressSheetWidth() = 17;
  s.pressSheetDepth() = 22;

  computeBinderySection(c);

  // "/L": speed per 11 inches of the press sheet's 22: 1000 / 22 * 11 = 500;
  // run = 60 * 1000 / 500 = 120 (the finished sheet would have given 240).
  EXPECT_FLOAT_EQ(rc[5], 120);
  // Row 5 is screen row 7; the cost covers the blanks the message starts with.
  EXPECT_EQ(console.text(7, 43, 33), "   $120.00     No PARS, used PSS!");
  EXPECT_EQ(console.text(3, 26, 10), "    $12.50");
  EXPECT_EQ(console.text(18, 2, 29), "Calculating Bindery Section 1");
  ASSERT_EQ(console.tones().size(), 1u);
  EXPECT_EQ(console.tones()[0], (ToneRecord{2000, 1}));

  // Later quantities price the row the same way without showing anything.
  console.clear();
  console.clearTones();
  c.quantityIndex = 2;
  computeBinderySection(c);
  EXPECT_FLOAT_EQ(rc[5], 120);
  EXPECT_EQ(console.text(7, 43, 33), std::string(33, ' '));
  EXPECT_TRUE(console.tones().empty());
}

TEST_F(BinderyTest, PaddingChargesTheRunAndThePads) {
  Op pad;
  pad.code = "PAD";
  pad.setup = "6";
  pad.extraSetup = "3";
  pad.speed = "1200";
  pad.extra = "0.5";
  put(4, pad);
  s.wsColumn3[4] = 50;  // 50 sheets a pad
  s.effectiveQuantity = 5000;
  s.finishedWidth() = 8.5f;
  s.finishedDepth() = 11;

  computeBinderySection(c);

  // set-up = 6 minutes at $60/h = $6; speed 1200.
  // run = (1 + 0) / (1 * 1200) * 1 * 1 * 8.5 * 5000 = 35.41667
  // 6 + 1 * 35.41667 * 60 * 0.004 = 14.5; no "/T": (14.5 - 6) / (0.004 * 50 * 1000) + 6 = 6.0425
  // pads: material 8.5 * 0.5 * 11 / 93.5 = 0.5, + 3 minutes at $60/h:
  //       1 / (50 * 1) * 1 * 5000 * (0.5 + 3) = 350
  EXPECT_NEAR(rc[4], 356.0425f, 1e-3);
  EXPECT_FLOAT_EQ(s.calcScratch[13], 6);
  EXPECT_FLOAT_EQ(s.calcScratch[8], 6);
}

TEST_F(BinderyTest, PackagingCountsWholePackages) {
  Op box;
  box.code = "BOX/PK";
  box.rate = "30";
  box.setup = "12";
  box.speed = "600";
  box.extra = "500";
  put(8, box);
  s.wsColumn3[8] = 1;
  struct Case {
    float forms;
    float cost;
  };
  const Case cases[] = {
      // 500 a package: INT(10150 / 500 + 0.8) = INT(21.1) = 21 packages at 600 an hour =
      // 0.035 h; (0.035 * 1 + 12 / 60) * 30 = 7.05.
      {10150, 7.05f},
      // INT(20.1 + 0.8) = 20 packages: (20 / 600 + 0.2) * 30 = 7.
      {10050, 7},
  };
  for (const Case& k : cases) {
    s.effectiveQuantity = k.forms;
    s.calcScratch[8] = 0;
    computeBinderySection(c);
    EXPECT_NEAR(rc[8], k.cost, 1e-4) << k.forms;
    EXPECT_FLOAT_EQ(s.calcScratch[17], 12);
    EXPECT_FLOAT_EQ(s.calcScratch[8], 6);  // 12 minutes at $30/h
  }
}

TEST_F(BinderyTest, WeightOperationPricesTheStockWeight) {
  Op wrap;
  wrap.code = "500WRAP/#";  // packages of 500 pounds
  wrap.rate = "45";
  wrap.setup = "20";
  wrap.speed = "1000";
  wrap.extra = "2";
  put(9, wrap);
  s.wsColumn3[9] = 1;
  s.stockValues[2] = 40;  // pounds per 1000 parent sheets
  c.usageFraction = 0.8f;
  s.upCount() = 4;
  s.effectiveQuantity = 20000;
  struct Case {
    float outCount;
    float cost;
  };
  const Case cases[] = {
      // W = 1 / (4 * 2 * 1000) * 40 * 1 * 0.8 * 20000 = 80 lb; 80 / 1000 * 45 = 3.6;
      // INT(80 / 500 + 0.99) = 1 package * 2 = 2; set-up 20 minutes at $45/h = 15.
      {2, 15 + 3.6f + 2},
      // A press sheet that does not fit the parent (out 0) weighs as out 1: W = 160 lb,
      // 7.2 + 1 package * 2.
      {0, 15 + 7.2f + 2},
  };
  for (const Case& k : cases) {
    s.outCount = k.outCount;
    computeBinderySection(c);
    EXPECT_NEAR(rc[9], k.cost, 1e-4) << k.outCount;
  }
  EXPECT_TRUE(c.zeroed.empty());
}

TEST_F(BinderyTest, NonsenseCellsAndZeroDivisorsGiveFiniteFigures) {
  const char* codes[] = {"OP/L/T/S/F", "OP/M", "OP/MX/P", "OP/PK/T/P", "OP/PDF", "OP/#", "OP/D", "OP/A/C", "OP/SG"};
  const float cells[] = {3.9999f, 1e9f, 0.00001f};
  for (const char* code : codes) {
    for (float cell : cells) {
      for (float up : {0.0f, 2.0f}) {
        for (const char* rate : {"0", "60"}) {
          for (float sheets : {0.0f, 1.0f}) {
            SCOPED_TRACE(std::string(code) + " cell " + std::to_string(cell) + " up " + std::to_string(up) +
                         " rate " + rate + " sheets " + std::to_string(sheets));
            Op op;
            op.code = code;
            op.rate = rate;
            op.speed = "500";
            op.curvePct = "20";
            op.extra = "3/7";
            op.extraSetup = "2";
            for (int row : {2, 3, 4, 5, 6}) put(row, op);
            for (int row : {2, 3, 4, 5}) s.wsColumn3[row] = cell;
            s.trimEntry() = " 3";
            s.trimCuts() = 3;
            s.upCount() = up;
            s.outCount = 3;
            s.pressSheets() = sheets;
            s.caliper() = 0;
            s.bookMode = 1;
            s.padding() = cell;
            s.carbonlessParts = 2;
            s.stockValues[2] = 40;
            s.quantity1() = 1e9f;
            s.effectiveQuantity = 1e9f;
            c.usageFraction = 0.5f;
            computeBinderySection(c);
            for (float f : rc) ASSERT_TRUE(std::isfinite(f));
            for (float f : s.calcScratch) ASSERT_TRUE(std::isfinite(f));
            ASSERT_TRUE(std::isfinite(s.effectiveQuantity));
          }
        }
      }
    }
  }
  // Up 0 and a rate of 0 were met, and each left a note.
  EXPECT_FALSE(c.zeroed.empty());
}

TEST_F(BinderyTest, ACostWithoutARateHasNoHoursAndSaysSo) {
  Op outside;
  outside.rate = "0";
  outside.extra = "/25";
  put(2, outside);
  s.wsColumn3[2] = 1;
  computeBinderySection(c);
  EXPECT_FLOAT_EQ(rc[2], 25);
  EXPECT_FLOAT_EQ(s.calcScratch[10], 0);
  ASSERT_EQ(c.zeroed.size(), 1u);
  EXPECT_EQ(c.zeroed[0], (ZeroedCalcFigure{1, "bindery C2 hours"}));
}

TEST_F(BinderyTest, PrepressHoursOfTheFirstQuantity) {
  // Camera: 30 + 15 minutes of production operations -> INT((4500 + 50) / 60) / 100 = 0.75 h.
  s.productionCosts[0] = 30;
  s.productionCosts[5] = 15;
  s.optionEntries[2] = "30";  // PMS mixing at the press rate of $60/h: 0.5 h
  c.pressRate = 60;
  s.typeCost() = 90;  // at $45/h from the rate file: 2 h
  typeRate.assign(kTypesettingRateRecordLength, '\0');
  writeNumber(typeRate, TypesettingRateField::kHourlyRate, 45);
  s.artCost() = 50;  // at $40/h: INT(50 / 40 * 60 + 0.5) = 75 minutes
  artRate = "40\r\n";
  s.optionEntries[4] = "25";  // delivery at the rate 50: 0.5 h
  s.jobStrings[11] = "50";

  c.quantityIndex = 2;
  computePrepressHours(c);
  EXPECT_FLOAT_EQ(s.cameraHours(), 0);  // only the first quantity derives them
  EXPECT_FLOAT_EQ(s.prepressMarks[2], 0);

  c.quantityIndex = 1;
  computePrepressHours(c);
  EXPECT_FLOAT_EQ(s.cameraHours(), 0.75f);
  EXPECT_FLOAT_EQ(s.prepressMarks[2], 0.5f);
  EXPECT_FLOAT_EQ(s.typesettingRate(), 45);
  EXPECT_FLOAT_EQ(s.typesettingHours(), 2);
  EXPECT_FLOAT_EQ(s.artMinutes(), 75);
  EXPECT_FLOAT_EQ(s.prepressMarks[3], 0.5f);
  EXPECT_TRUE(c.zeroed.empty());
}

TEST_F(BinderyTest, CameraHoursFromTheCameraCost) {
  std::string rateRecord(kCostRecordLength, ' ');
  writeText(rateRecord, ProductionTableField::kHourlyRate, "40");
  cost[CostRecord::kCameraRate] = rateRecord;
  struct Case {
    float cameraCost;
    float hours;
  };
  // A re-entered camera cost (-1) is turned into hours at the camera rate: 100 / 40 = 2.5;
  // without a cost the mark becomes 0.
  const Case cases[] = {{100, 2.5f}, {0, 0}};
  for (const Case& k : cases) {
    s.cameraCost() = k.cameraCost;
    s.cameraHours() = -1;
    computePrepressHours(c);
    EXPECT_FLOAT_EQ(s.cameraHours(), k.hours) << k.cameraCost;
  }
}

TEST(AutoStripExchangeTest, SwapsAndSwapsBack) {
  SharedState s;
  s.cameraCost() = -2;
  s.productionCameraCost() = 72.49f;
  exchangeAutoStripCost(s);
  EXPECT_FLOAT_EQ(s.cameraCost(), 72.49f);
  EXPECT_FLOAT_EQ(s.productionCameraCost(), -2);
  exchangeAutoStripCost(s);
  EXPECT_FLOAT_EQ(s.cameraCost(), -2);
  EXPECT_FLOAT_EQ(s.productionCameraCost(), 72.49f);
}

}  // namespace
}  // namespace est
