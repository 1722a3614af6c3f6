#include "modules/production_calc.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "shared/cost_file.h"
#include "shared/record_layout.h"

namespace est {
namespace {

using TF = ProductionTableField;

// Record 25: flat size 3 is 10 x 15, the AutoStrip flat (cell 12) 20 x 24.
std::string flatSizes() {
  std::string r(kCostRecordLength, ' ');
  writeText(r, kFlatSizeFields[2], "10x15");
  writeText(r, kFlatSizeFields[11], "20x24");
  return r;
}

// Record 26, production table 1.
std::string table1(const char* minimumPerUnit) {
  std::string r(kCostRecordLength, ' ');
  writeText(r, TF::kHourlyRate, "30");
  writeText(r, TF::kUnitMinutes, "10");
  writeText(r, TF::kCount3Minutes, "2");
  writeText(r, TF::kFixedMinutes, "5");
  writeText(r, TF::kMaterialRate, ".001");
  writeText(r, TF::kAreaMinutes, ".01");
  writeText(r, TF::kCount2Minutes, "0");
  writeText(r, TF::kCount1Minutes, "1.5");
  writeText(r, TF::kMinimumPerUnit, minimumPerUnit);
  return r;
}

class ProductionCalcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cost[CostRecord::kFlatSizes] = flatSizes();
    cost[CostRecord::kFirstProductionTable] = table1("5");
    s.jobStrings[1] = "20";  // camera/stripping mark-up
  }
  void run() {
    runProductionCalc(s, [this](int64_t n) {
      const auto it = cost.find(n);
      return it == cost.end() ? std::string() : it->second;
    });
  }

  SharedState s;
  std::map<int64_t, std::string> cost;
};

TEST_F(ProductionCalcTest, PricesAProductionMenuOperation) {
  struct Case {
    const char* minimumPerUnit;
    float cost;
    float markedUp;
  };
  // Operation 3 (items 17-24): table 1, flat size 3 (10 x 15 = 150), 4 units from the 2nd,
  // counts 2, 0, 3 and a repeat count of 0 (taken as 1). share = (4 - 2 + 1) / 4 = 0.75.
  // minutes = 4 * 1 * (0.75 * 10 + 2 * (3 / 4 + 1) + 0 * 0 / 4 + 1.5 * 2 / 4 + 5 + 150 * 0.01)
  //         = 4 * (7.5 + 3.5 + 0.75 + 5 + 1.5) = 73
  // labour = 73 / 60 * 30 = 36.50; material = 150 * 4 * 0.001 = 0.60; cost 37.10
  const Case cases[] = {
      {"5", 37.1f, 44.52f},  // minimum 4 * 5 = 20 does not apply; 37.10 * 1.2 = 44.52
      {"20", 80, 96},        // minimum 4 * 20 = 80 does
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.minimumPerUnit);
    cost[CostRecord::kFirstProductionTable] = table1(k.minimumPerUnit);
    s.cameraCost() = -1;
    const char* items[] = {"  1", "3", "4", "2", "2", "0", "3", "0"};
    for (int i = 0; i < 8; ++i) s.productionItems[17 + i] = items[i];
    s.productionCosts[3] = 99;  // an operation no longer on the menu

    run();

    EXPECT_NEAR(s.productionCosts[10], 73, 1e-3);
    EXPECT_FLOAT_EQ(s.productionCosts[11], 36.5f);
    EXPECT_FLOAT_EQ(s.productionCosts[12], 0.6f);
    EXPECT_FLOAT_EQ(s.productionCosts[13], k.cost);
    EXPECT_FLOAT_EQ(s.productionCosts[14], k.markedUp);
    EXPECT_EQ(s.productionItems[17], "1");
    EXPECT_EQ(s.productionItems[24], "1");
    EXPECT_EQ(s.productionItems[1], "0");  // an empty operation is cleared
    EXPECT_FLOAT_EQ(s.productionCosts[3], 0);
    EXPECT_FLOAT_EQ(s.productionCameraCost(), k.cost);
  }
}

TEST_F(ProductionCalcTest, AutoStripBuildsFilmAndPlates) {
  s.cameraCost() = -2;
  s.metalPlates() = 4;
  s.upCount() = 2;
  s.finishedWidth() = 8.5f;
  s.finishedDepth() = 11;
  std::string press(kCostRecordLength, ' ');
  writeText(press, PressField::kMaxSheetSize, "12x18");
  s.pressView.load(press);
  s.productionItems[1] = "7";  // AutoStrip replaces the film operation

  run();

  // A repeat count of 0 is taken as 1 (items 8 and 16).
  const char* expected[] = {"", "1", "93.5", "8", "1", "0", "0", "0", "1",
                            "2", "216", "4", "1", " 8", "0", "0", "1"};
  for (int i = 1; i <= 16; ++i) EXPECT_EQ(s.productionItems[i], expected[i]) << "item " << i;
  // Film: table 1, the area 93.5 as the flat (93.5 x 1), 8 units from the 1st, repeat 1:
  // minutes = 8 * (1 * 10 + 2 * (0 / 8 + 1) + 5 + 93.5 * 0.01) = 143.48;
  // labour 143.48 / 60 * 30 = 71.74; material 93.5 * 8 * 0.001 = 0.748 -> 0.75; cost 72.49.
  // Plates: table 2 has no record, so it costs nothing.
  EXPECT_NEAR(s.productionCosts[0], 143.48f, 1e-3);
  EXPECT_FLOAT_EQ(s.productionCosts[3], 72.49f);
  EXPECT_FLOAT_EQ(s.productionCosts[4], 86.99f);  // 72.49 * 1.2 = 86.988
  EXPECT_FLOAT_EQ(s.productionCosts[8], 0);
  EXPECT_FLOAT_EQ(s.productionCameraCost(), 72.49f);
}

TEST_F(ProductionCalcTest, NoCameraCostClearsThePrepress) {
  s.cameraCost() = 0;
  s.typeCost() = 0;
  s.artCost() = 0;
  s.typesettingHours() = 3;
  s.artMinutes() = 40;
  s.multiStock() = 2;
  for (int k = 1; k <= 4; ++k) s.prepressMarks[k] = 1.5f;
  for (int k = 0; k <= 60; ++k) s.productionCosts[k] = 9;
  for (int k = 1; k <= 96; ++k) s.productionItems[k] = "5";

  run();

  EXPECT_FLOAT_EQ(s.typesettingHours(), 0);
  EXPECT_FLOAT_EQ(s.artMinutes(), 0);
  for (int k = 1; k <= 4; ++k) EXPECT_FLOAT_EQ(s.prepressMarks[k], 0) << k;
  for (int k = 0; k <= 55; k += 5) EXPECT_FLOAT_EQ(s.productionCosts[k], 0) << k;
  EXPECT_FLOAT_EQ(s.productionCameraCost(), 0);
  for (int k = 1; k <= 96; ++k) EXPECT_EQ(s.productionItems[k], "0") << k;

  // A single part keeps the items of the later operations.
  s.multiStock() = 0;
  s.productionItems[17] = "5";
  run();
  EXPECT_EQ(s.productionItems[17], "5");
}

}  // namespace
}  // namespace est
