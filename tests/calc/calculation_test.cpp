/*
 * Runs the quantity calculation on a worksheet built in memory and checks what it leaves in the
 * shared state. TestShop serves cost records through a callback; Worksheet erases a SharedState to
 * that shop's defaults, sets the quantities and resolves stock and layout; run() then builds a
 * context and calculates in the chosen mode. That order matters, because the calculation starts
 * from the cells the earlier steps fill. The tests cover empty quantities, the choice of cell,
 * cells exchanged for the length of a run, screen output by mode, a failure part-way and a press
 * without speed.
 */
#include "calc/calculation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "calc/price_section.h"
#include "modules/erase.h"
#include "modules/precalculate.h"
#include "platform/cp437.h"
#include "platform/error.h"
#include "platform/virtual_console.h"
#include "shared/cost_file.h"
#include "shared/record_layout.h"

namespace est {
namespace {

using PF = PressField;
using BF = BinderyField;
using MF = MarkupField;
using WF = WorksheetDefaultField;

// Starts as all spaces, so a field that is not written afterwards stays blank in the record.
std::string blankRecord() { return std::string(kCostRecordLength, ' '); }

// A small shop: one duplicator, the cutter, the mark-ups and a letterhead as the new worksheet,
// its stock typed in as 12.00 per 1000 press sheets.
struct TestShop {
  // Keyed by record number; sources.costRecord reads this map at each call, so a change made here
  // later is seen by the next read.
  std::map<int64_t, std::string> records;
  CalcSources sources;

  // The base speed is the one figure a test varies: "0" makes a press whose speed cannot be
  // divided by.
  explicit TestShop(const char* baseSpeed = "6000") {
    std::string press = blankRecord();
    writeText(press, PF::kDescription, "AB DICK 360");
    writeText(press, PF::kPressRate, "45");
    writeText(press, PF::kBaseSpoilagePct, "4");
    writeText(press, PF::kMrSheetsPerPlate, "15");
    writeText(press, PF::kOtherPlateSpec, "4/5");
    writeText(press, PF::kMetalPlateSpec, "12/50");
    writeText(press, PF::kWashUpCost, "10");
    writeText(press, PF::kMrMinutesPerPlate, "10");
    writeText(press, PF::kLoadMinutes, "5");
    writeText(press, PF::kBaseSpeed, baseSpeed);
    writeText(press, PF::kSpeedCurvePct, "20");
    writeText(press, PF::kSpeedCurveM, "5");
    writeText(press, PF::kMaxSheetSize, "11x17");
    writeText(press, PF::kSpeedLimits, "9/5/2");
    records[1] = press;

    std::string cutter = blankRecord();
    writeText(cutter, BF::kOpCode, "CUTTER/H3.5");
    writeText(cutter, BF::kOpRate, "40");
    writeText(cutter, BF::kOpSpoilagePct, "1");
    writeText(cutter, BF::kOpMinSpoilagePct, "0");
    writeText(cutter, BF::kOpMrSheets, "10");
    writeText(cutter, BF::kOpSetupMinutes, "10");
    writeText(cutter, BF::kOpExtraSetupMinutes, "3");
    writeText(cutter, BF::kOpBaseSpeed, "1200");
    writeText(cutter, BF::kOpMaxSpeed, "2000");
    writeText(cutter, BF::kOpCurvePct, "10");
    writeText(cutter, BF::kOpCurveM, "9");
    writeText(cutter, BF::kOpExtra, "0/10");
    records[CostRecord::kCutter] = cutter;

    std::string markups = blankRecord();
    const std::pair<Field, const char*> markupFields[] = {
        {MF::kCameraStripping, "35"}, {MF::kTypesetting, "40"},     {MF::kPasteUpArtwork, "40"},
        {MF::kPress, "30"},           {MF::kBindery, "30"},         {MF::kOutsideBindery, "15"},
        {MF::kMaximumStock, "50"},    {MF::kMinimumStock, "20"},    {MF::kStockCurvePct, "0"},
        {MF::kStockCurveM, "5"},      {MF::kDeliveryRate, "35"},    {MF::kBlackInkPrice, "6.50"},
        {MF::kBlackInkCoverage, "400000"}, {MF::kInkPerWashUp, ".25"}, {MF::kSpoilageCurvePct, "50"},
        {MF::kSpoilageCurveM, "5"},   {MF::kMinCaliperSpeedFactor, "0"}, {MF::kColorInkPrice, "12"},
        {MF::kColorInkCoverage, "350000"}};
    for (const auto& [field, text] : markupFields) writeText(markups, field, text);
    records[CostRecord::kMarkupDefaults] = markups;

    std::string defaults = blankRecord();
    const std::pair<Field, const char*> defaultFields[] = {
        {WF::kPressNumber, "1"},     {WF::kFinishedWidth, "8.5"},  {WF::kFinishedDepth, "11"},
        {WF::kPressSheetWidth, "8.5"}, {WF::kPressSheetDepth, "11"}, {WF::kPressRuns, "1"},
        {WF::kDifficulty, "5"},      {WF::kPressSheets, "1"},      {WF::kQuantity1, "1000"},
        {WF::kQuantity2, "2500"},    {WF::kQuantity3, "5000"},     {WF::kQuantity4, "10000"},
        {WF::kStockEntry, "12"},     {WF::kMetalPlates, "0"},      {WF::kOtherPlates, "1"},
        {WF::kInkCoverage, "20"},    {WF::kExtraMarkupPct, "0"},   {WF::kRow11Setups, "0"},
        {WF::kOverrunEntry, "0"},    {WF::kInkColours, "BLACK"}};
    for (const auto& [field, text] : defaultFields) writeText(defaults, field, text);
    records[CostRecord::kWorksheetDefaults] = defaults;

    // Captures this, so the callback is valid only while this shop lives. A number that is not in
    // the map gives an empty string, not a blank record.
    sources.costRecord = [this](int64_t n) {
      const auto it = records.find(n);
      return it == records.end() ? std::string() : it->second;
    };
  }
  // A copied callback would still point at the records of the original shop. Deleting the copy
  // also leaves the struct without an implicit move.
  TestShop(const TestShop&) = delete;
  TestShop& operator=(const TestShop&) = delete;
};

// The worksheet as the worksheet program hands it over: erased to the shop's defaults, the
// quantities typed, the stock resolved and the layout pre-calculated.
struct Worksheet {
  // run() takes the sources from here each time, so a test can replace one of them between
  // construction and the run.
  TestShop shop;
  SharedState s;

  // The erase has to come first: the defaults bring quantities of their own (1000, 2500, 5000,
  // 10000), which the loop then replaces. The pre-calculation comes last because it works on the
  // finished cells.
  explicit Worksheet(std::array<float, 4> quantities, const char* baseSpeed = "6000") : shop(baseSpeed) {
    eraseWorksheet(s, EraseKind::Full, shop.sources.costRecord);
    s.stockRecordCount = 30;
    for (int q = 1; q <= 4; ++q) s.quantity(q) = quantities[q - 1];
    PrecalcInputs inputs;
    inputs.costRecord = shop.sources.costRecord;
    resolveStockAndPrecalculate(s, inputs);
  }

  // The context is built afresh from the current state, so cells a test changes after construction
  // take part. The tests that look at the screen must pass a console; batch runs may leave it
  // null.
  CalcOutcome run(CalcMode mode, Console* console = nullptr) {
    CalcContext c = makeCalcContext(s, shop.sources, mode, console);
    return calculateQuantities(c);
  }
};

// Compares exactly, so even a tiny remainder counts as a result, and a NaN fails too because it
// differs from 0.
bool allZero(const std::array<float, 33>& a) {
  for (float v : a) {
    if (v != 0) return false;
  }
  return true;
}

TEST(Calculation, AQuantityOfZeroGivesZeroResultsAndEveryCellComesBack) {
  Worksheet w({500, 0, 2000, 0});
  const CalcOutcome outcome = w.run(CalcMode::Batch);
  SharedState& s = w.s;
  EXPECT_TRUE(outcome.zeroed.empty());
  EXPECT_EQ(s.quantity(1), 500);
  EXPECT_EQ(s.quantity(2), 0);
  EXPECT_EQ(s.quantity(3), 2000);
  EXPECT_EQ(s.quantity(4), 0);
  // Quantities 1 to 3 have result arrays of their own, while quantity 4 is left in calcWork.
  EXPECT_TRUE(allZero(s.resultsQty2));
  EXPECT_TRUE(allZero(s.calcWork)) << "the results of quantity 4, never those of quantity 1";
  for (float v : s.rowCosts[2]) EXPECT_EQ(v, 0);
  EXPECT_EQ(binderyHoursOfQuantity(s, 2), 0);
  EXPECT_EQ(binderyHoursOfQuantity(s, 4), 0);
  // Element 31 is the price of the whole quantity and element 8 the price per thousand: a price of
  // 60 for 500 would give 60 / 500 x 1000 = 120.
  EXPECT_GT(s.resultsQty1[31], 0);
  EXPECT_GT(s.resultsQty3[31], s.resultsQty1[31]);
  // Each priced quantity's own price per thousand.
  EXPECT_NEAR(s.resultsQty1[8], s.resultsQty1[31] / 500 * 1000, 1e-3);
  EXPECT_NEAR(s.resultsQty3[8], s.resultsQty3[31] / 2000 * 1000, 1e-3);
  EXPECT_EQ(s.calculatedFlag, 1);
}

// The same quantity is calculated once among others and once alone in cell 1. The arrays are
// compared exactly, so anything carried over from a quantity priced earlier in the run would show.
TEST(Calculation, AQuantityIsPricedAlikeInWhicheverCellItStands) {
  Worksheet mixed({500, 0, 2000, 3000});
  mixed.run(CalcMode::Batch);
  Worksheet single({3000, 0, 0, 0});
  single.run(CalcMode::Batch);
  Worksheet second({2000, 0, 0, 0});
  second.run(CalcMode::Batch);
  EXPECT_GT(mixed.s.calcWork[31], 0);
  EXPECT_EQ(mixed.s.calcWork, single.s.resultsQty1) << "calcWork holds quantity 4";
  EXPECT_EQ(mixed.s.resultsQty3, second.s.resultsQty1);
  EXPECT_EQ(mixed.s.rowCosts[3], second.s.rowCosts[1]);
  // Row costs are indexed by quantity for 1 to 3, but quantity 4 stands at index 0; hence row 0 of
  // the mixed sheet is matched with row 1 of the single one.
  EXPECT_EQ(mixed.s.rowCosts[0], single.s.rowCosts[1]);
}

// The typed difficulty 5 is given up for the locked 14, and both priced quantities report 14 as
// their speed (element 1) instead of one worked out from the base speed of 6000.
TEST(Calculation, ALockedSpeedReturnsToTheDifficultyCell) {
  Worksheet w({1000, 2000, 0, 0});
  w.s.difficulty() = 5;
  w.s.lockedPressSpeed() = 14;
  w.run(CalcMode::Batch);
  EXPECT_EQ(w.s.difficulty(), 14);
  EXPECT_EQ(w.s.resultsQty1[1], 14);
  EXPECT_EQ(w.s.resultsQty2[1], 14);
}

// A camera cost of -2 makes the run charge the production camera cost, here 55, which appears in
// element 14 of each priced quantity. The two cells are exchanged only for the run, so both must
// hold their old values afterwards, whatever the mode.
TEST(Calculation, TheAutoStripTotalIsTheCameraCostWhileTheRunLasts) {
  for (const CalcMode mode : {CalcMode::Batch, CalcMode::Interactive, CalcMode::FrontDesk}) {
    Worksheet w({1000, 2000, 0, 0});
    VirtualConsole console;
    w.s.cameraCost() = -2;
    w.s.productionCameraCost() = 55;
    w.run(mode, &console);
    EXPECT_EQ(w.s.cameraCost(), -2) << static_cast<int>(mode);
    EXPECT_EQ(w.s.productionCameraCost(), 55) << static_cast<int>(mode);
    EXPECT_EQ(w.s.resultsQty1[14], 55) << static_cast<int>(mode);
    EXPECT_EQ(w.s.resultsQty2[14], 55) << static_cast<int>(mode);
  }
  // Quantity 1 of 0 makes no exchange, so there is none to undo.
  Worksheet w({0, 2000, 0, 0});
  w.s.cameraCost() = -2;
  w.s.productionCameraCost() = 55;
  w.run(CalcMode::Batch);
  EXPECT_EQ(w.s.cameraCost(), -2);
  EXPECT_EQ(w.s.productionCameraCost(), 55);
  // Quantity 2 therefore shows a camera cost of 0 here, not the 55 it gets when quantity 1 is
  // priced as well.
  EXPECT_EQ(w.s.resultsQty2[14], 0);
}

TEST(Calculation, PreparationClearsTheWorkingValues) {
  Worksheet w({1000, 0, 0, 0});
  w.s.calculatedFlag = 0;
  // A leftover planted before the run; if preparation did not clear the scratch values, the 9
  // would still be there at the end.
  w.s.calcScratch[3] = 9;
  w.s.inventoryStockFlag = 1;  // a typed stock cost is no inventory stock
  w.run(CalcMode::Batch);
  EXPECT_EQ(w.s.calculatedFlag, 1);
  EXPECT_EQ(w.s.calcScratch[3], 0);
  EXPECT_EQ(w.s.inventoryStockFlag, 0);
}

TEST(Calculation, TheInteractiveRunDrawsThePricingStructure) {
  Worksheet w({500, 0, 2000, 0});
  VirtualConsole console;
  w.run(CalcMode::Interactive, &console);
  // Screen rows count from 1 but substr from 0. The expected text is converted to CP437, where a
  // box character is one byte as on the screen, so offsets equal columns; in UTF-8 it takes three
  // bytes. The frame is 1 + 50 + 1 = 52 columns wide, which puts its right edge at offset 51.
  EXPECT_EQ(console.rowText(19).substr(0, 52),
            cp437FromUtf8("╓──────────────────────────────────────────────────╖"));
  for (int row = 20; row <= 23; ++row) {
    EXPECT_EQ(console.rowText(row).substr(0, 1), cp437FromUtf8("║")) << row;
    EXPECT_EQ(console.rowText(row).substr(51, 1), cp437FromUtf8("║")) << row;
  }
  EXPECT_EQ(console.rowText(24).substr(0, 18), cp437FromUtf8("╙─────────────────"));
  // The title breaks the bottom border after its first 18 characters, so it starts at offset 18.
  EXPECT_EQ(console.rowText(24).substr(18, 17), "PRICING STRUCTURE");
  EXPECT_EQ(console.rowText(20).substr(1, 6), " QUAN:");
  EXPECT_EQ(console.rowText(22).substr(8, 10), "      --- ");
  EXPECT_EQ(console.rowText(21).substr(55, 5), "%MU: ");
}

// Quantity 4 is 0, so the press section of quantity 3 is the last one announced and its text is
// what remains on row 22.
TEST(Calculation, TheFrontDeskRunOnlyAnnouncesOnTheMessageLine) {
  Worksheet w({500, 0, 2000, 0});
  VirtualConsole console;
  w.run(CalcMode::FrontDesk, &console);
  EXPECT_FALSE(console.contains("PRICING STRUCTURE"));
  EXPECT_FALSE(console.contains("%MU:"));
  // The last section announced, centred: (80 - 28) / 2 + 1 = column 27.
  EXPECT_EQ(console.rowText(22).find("Calculating Press Quantity 3"), 26u);
}

TEST(Calculation, AFailingSectionLeavesTheWorksheetAsItWas) {
  Worksheet w({1000, 2000, 3000, 0});
  w.s.cameraCost() = -2;
  w.s.productionCameraCost() = 55;
  w.s.jobStrings[9] = "ML";
  int reads = 0;
  // The stock mark-up table is read once a quantity: the second read fails.
  w.shop.sources.speedModelRecord = [&](int64_t) -> std::string {
    // The first read returns an empty record and lets quantity 1 through. The throw falls in
    // quantity 2, when the camera costs are already exchanged, so the cells checked below have to
    // be restored on the way out of the exception.
    if (++reads == 2) throw BasicError(kErrDeviceIO, "read speedmod.dat");
    return {};
  };
  EXPECT_THROW(w.run(CalcMode::Batch), BasicError);
  EXPECT_EQ(w.s.quantity(1), 1000);
  EXPECT_EQ(w.s.quantity(2), 2000);
  EXPECT_EQ(w.s.quantity(3), 3000);
  EXPECT_EQ(w.s.cameraCost(), -2);
  EXPECT_EQ(w.s.productionCameraCost(), 55);
}

// Hours come from dividing by the press speed, so a speed of 0 would spread infinities or NaN into
// costs and prices. The run must return finite numbers instead and report in outcome.zeroed that
// it stepped in.
TEST(Calculation, APressWithoutSpeedGivesFiniteFiguresAndNamesThem) {
  Worksheet w({1000, 2000, 0, 0}, "0");
  const CalcOutcome outcome = w.run(CalcMode::Batch);
  EXPECT_FALSE(outcome.zeroed.empty());
  for (int q = 1; q <= 4; ++q) {
    for (float v : resultsOfQuantity(w.s, q)) EXPECT_TRUE(std::isfinite(v)) << q;
  }
  for (const auto& row : w.s.rowCosts) {
    for (float v : row) EXPECT_TRUE(std::isfinite(v));
  }
}

}  // namespace
}  // namespace est
