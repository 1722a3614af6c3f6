// One whole estimate of the demo shop, worked out by hand from the formulas of the calculation:
// a two-colour letterhead, 5,000 and 10,000, on 20# bond from the inventory, cut, padded in 50s
// and shrink-wrapped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "calc/calc_files.h"
#include "calc/calculation.h"
#include "modules/erase.h"
#include "modules/precalculate.h"
#include "modules/production_calc.h"
#include "platform/dos_paths.h"
#include "platform/record_file.h"
#include "shared/numbers.h"
#include "shared/shared_state.h"
#include "shared/startup_files.h"
#include "support/demo_shop.h"

namespace est {
namespace {

// Money to the cent; the other figures to a part in 100,000 (single precision carries about 7
// digits, so the hand figures, worked in double precision, agree to about 6).
constexpr double kCent = 0.005;
void expectFigure(double actual, double expected, const char* what) {
  EXPECT_NEAR(actual, expected, std::max(1e-5 * std::abs(expected), 1e-6)) << what;
}

// The worksheet as the estimator leaves it before the calculate command, in the demo shop.
//
// The shop (shop/demo/COSTFILE.txt, STOCK.txt, speedmod.txt):
//   press 2 "RYOBI 3302/S": 65.00 an hour, base spoilage 5 %, 25 make-ready sheets a plate,
//     metal plates 15.00 lasting 75,000, wash-up 15.00, 15 make-ready minutes a plate, 8 minutes
//     a load, 7000 an hour rising 25 % along a 5,000 curve, limits 10/5/2.5 (10,000 an hour,
//     5,000 sheets a load, 2.5 % least spoilage);
//   record 13 "PAD/PD" 30.00 an hour, spoilage 1 %, set-up 10 + 2 a further set-up, 400 an hour,
//     extra ".35/10" (35 cents of material, 10.00 least);
//   record 15 "CUTTER/H3.5" 40.00 an hour, spoilage 1 %, 10 make-ready sheets, set-up 10 minutes,
//     1200 an hour rising 10 % along 9,000, lifts of 3.5 inches, 10.00 least;
//   record 17 "SHRINK/PK" 25.00 an hour, set-up 10 minutes, 300 packages an hour, 250 to a
//     package, 8.00 least;
//   record 21: mark-ups camera 35, press 30, bindery 30, stock 50 down to 20 along the table
//     (speedmod.dat record 20: 50 % below a stock cost of 100), black ink 6.50 for 400,000 square
//     inches, colour ink 12.00 for 350,000, .25 ink a wash-up, spoilage falling 50 % along 5,000,
//     least caliper speed factor .6;
//   stock 1 "20# BOND WHITE" 17x22, caliper .0038, 2.5 thousand a carton, 28.50 / 26.22 / 24.22 a
//     thousand parent sheets from 1 / 4 / 16 cartons, 40 lb a thousand.
struct DemoLetterhead {
  testsupport::DemoShop shop;
  DosPaths paths{shop.path, Settings{}};
  SharedState s;
  CalcSources sources;

  DemoLetterhead() {
    const std::optional<std::string> table = readWholeFile(paths.resolve("drvespec.dat"));
    if (!table) throw std::runtime_error("the demo shop has no path table");
    s.pathTable = readPathTable(*table).entries;
    s.stockRecordCount = 30;
    s.estimateMode = 2;
    sources = calcSourcesFromFiles(calcFilePaths(s, paths, drivePrefix(s.pathTable[PathEntry::kCostFile])));

    eraseWorksheet(s, EraseKind::Full, sources.costRecord);
    // The cells as typed (the erase left 8.5 x 11 finished, one sheet, one run, difficulty 5,
    // ink 20 % and the stock entry "0001/").
    s.pressNumber() = 2;
    s.pressSheetWidth() = 11;
    s.pressSheetDepth() = 17;
    s.quantity(1) = 5000;
    s.quantity(2) = 10000;
    s.quantity(3) = 0;
    s.quantity(4) = 0;
    s.metalPlates() = 2;
    s.otherPlates() = 0;
    s.washUps() = 1;
    s.colorCoverage() = 15;
    s.padding() = 50;        // C4: pads of 50
    s.wsColumn3[8] = 1;      // C8: shrink-wrap, one set-up

    const std::string stock = readWholeFile(paths.resolve(s.pathTable[PathEntry::kStockFile])).value_or("");
    PrecalcInputs inputs;
    inputs.costRecord = sources.costRecord;
    inputs.speedModelRecord = sources.speedModelRecord;
    inputs.stockRecord = [stock](int64_t n) { return recordOf(stock, static_cast<int>(kStockRecordLength), n); };
    const PrecalcResult pre = resolveStockAndPrecalculate(s, inputs);
    EXPECT_TRUE(pre.warnings.empty());
    runProductionCalc(s, sources.costRecord);
  }
};

TEST(DemoEstimate, TwoColourLetterheadOnBondCutPaddedAndPackaged) {
  DemoLetterhead job;
  SharedState& s = job.s;

  // The worksheet's layout: two 8.5 x 11 up on the 11 x 17 press sheet (two straight, no strip
  // left), two press sheets out of the 17 x 22 parent sheet; the stock from the inventory.
  ASSERT_EQ(s.upCount(), 2);
  ASSERT_EQ(s.outCount, 2);
  ASSERT_EQ(s.inventoryStockFlag, 1);
  ASSERT_FLOAT_EQ(s.caliper(), 0.0038f);
  // Caliper .0038 is thinner than .004: r = .004 / .0038 = 1.0526316, and the press factor is
  // e^(-(r - 1)^2 / 2) / SQR(3.14159) x 1.77258 = .99861592 x 1.0000716 = .9986874 (above the
  // least, .6); the bindery factor is the same.
  expectFigure(s.pressSpeedFactor(), 0.9986874, "press speed factor");

  CalcContext c = makeCalcContext(s, job.sources, CalcMode::Batch, nullptr);
  const CalcOutcome outcome = calculateQuantities(c);
  EXPECT_TRUE(outcome.zeroed.empty());
  EXPECT_EQ(s.quantity(1), 5000);
  EXPECT_EQ(s.quantity(2), 10000);

  struct Quantity {
    const std::array<float, 33>& w;
    const std::array<float, 37>& rows;
    float binderyHours;
    const std::string& colourInk;
    const std::string& colourInkCost;
  };
  const Quantity q1{s.resultsQty1, s.rowCosts[1], binderyHoursOfQuantity(s, 1), s.jobTexts[1], s.jobTexts[5]};
  const Quantity q2{s.resultsQty2, s.rowCosts[2], binderyHoursOfQuantity(s, 2), s.jobTexts[2], s.jobTexts[6]};

  // ---- Quantity 1: 5,000 letterheads, E = 5000 forms -------------------------------------
  //
  // Padding, row 4, cell 50 (N = 50 sheets a pad, finished sheet, P = 1, D = 5), divisor 1:
  //   spoilage = 1 x (1 - 50 x ATN(1 x 50 x 5000 / (5 x 1 x 1000)) / 100) = 1 - .5 x ATN(50)
  //            = .2246005 %
  //   spoilage sheets = .2246005 / 100 x 5000 = 11.230025, shown per up: / 2 = 5.6150126
  //   make-ready 10 x 30 / 60 = 5.00; the pad stack (1.002246) / 400 x 8.5 x 5000 = 106.4886
  //   -> 5 + 106.4886 x 30 x .004 = 17.778637 -> (17.778637 - 5) / (.0038 x 50 x 1000) + 5
  //   = 5.067256; pads 5000 / 50 = 100 at (8.5 x .35 x 11 / 93.5 = .35 material + 2 x 30 / 60)
  //   = 135.00; row cost 140.067256
  expectFigure(q1.rows[4], 140.067256, "q1 padding");
  expectFigure(q1.rows[16], 0.2246005, "q1 padding spoilage %");
  expectFigure(q1.rows[28], 5.6150126, "q1 padding spoilage sheets");
  // Cutting, row 6, AutoCut (TRIM 0): out 2, up 2.
  //   parent pass: 1 cut, divisor 2 x 2 = 4, parent sheet; speed 1200 x (.1 x ATN(5000 /
  //   36000) + 1) = 1216.5607; spoilage 1 - .5 x ATN(5000 / 20000) = .8775107 %; sheets
  //   .8775107 / 400 x 5000 + 10 = 20.968884; lifts of 3.5 / .0038 = 921.05263 sheets:
  //   5000 / (4 x 921.05263) = 1.357 -> 2; run 40 x (2 x 921.05263 + 20.968884) / 1216.5607
  //   = 61.257087; set-up 10 x 40 / 60 = 6.666667; 67.923754; sheets x 4 / 2 = 41.937767
  //   press-sheet pass: 1 cut, divisor 2, press sheet; speed 1200 x (.1 x ATN(5000 / 18000)
  //   + 1) = 1232.5136; spoilage 1 - .5 x ATN(.5) = .7681762 %; sheets 19.204405 + 10 =
  //   29.204405; lifts 5000 / (2 x 921.05263) = 2.71 -> 3; run 40 x (3 x 921.05263 +
  //   29.204405) / 1232.5136 = 90.623333; 97.290000; sheets x 2 / 2 = 29.204405
  //   both passes in elements 12, 24, 36: 165.213753, 1.6456869 %, 71.142172 sheets
  expectFigure(q1.rows[12], 165.213753, "q1 cutting passes");
  expectFigure(q1.rows[24], 1.6456869, "q1 cutting spoilage %");
  expectFigure(q1.rows[36], 71.142172, "q1 cutting spoilage sheets");
  EXPECT_NEAR(q1.rows[6], 0, 1e-4) << "the passes count once, in element 12";
  // Shrink-wrap, row 8, cell 1: 250 a package; INT(5000 / 250 + .8) = 20 packages / 300 an
  // hour = .0666667 hours -> (.0666667 + 10 / 60) x 25 = 5.83, raised to the least 8.00.
  EXPECT_NEAR(q1.rows[8], 8, kCent);
  EXPECT_NEAR(q1.w[27], 313.281009, kCent) << "bindery: 140.067256 + 165.213753 + 8";
  // Bindery hours: 140.067256 / 30 + 165.213753 / 40 + 8 / 25 = 9.1192524.
  expectFigure(q1.binderyHours, 9.1192524, "q1 bindery hours");
  // Set-ups of quantity 1: padding 5.00 + the two cutting passes 6.67 each + packaging
  // 10 x 25 / 60 = 4.17, together 22.50; minutes 10 (padding, row 4), 10 and 10 (the passes),
  // 10 (packaging, row 8).
  EXPECT_NEAR(s.calcScratch[8], 22.5, kCent);
  EXPECT_NEAR(s.calcScratch[13], 10, 1e-4);
  EXPECT_NEAR(s.calcScratch[17], 10, 1e-4);
  EXPECT_NEAR(s.calcScratch[21], 10, 1e-4);
  EXPECT_NEAR(s.calcScratch[22], 10, 1e-4);
  EXPECT_FLOAT_EQ(s.cutCount, 1.1f);

  // Press: speed 7000 x (25 x ATN(5000 / (5 x 2 x 1000)) / 100 + 1) x .9986874
  //   = 7000 x 1.1159119 x .9986874 = 7801.1302
  expectFigure(q1.w[1], 7801.1302, "q1 speed");
  // Running spoilage 5 x (1 - 50 x ATN(5000 / (2 x 5 x 1000)) / 100) / (5 x .9986874) x 5
  //   = 3.8459291 %
  expectFigure(q1.w[2], 3.8459291, "q1 running spoilage");
  // Bindery spoilage: 2 / (1 x 5000) x (5.6150126 + 71.142172) x 100 = 3.0702874 %;
  // make-ready 2 plates x 2 up / (1 x 5000 x .9986874) x 25 x 100 = 2.0026286 %;
  // total 3.8459291 + 2.0026286 + 3.0702874 = 8.9188451 %
  expectFigure(q1.w[3], 3.0702874, "q1 bindery spoilage");
  expectFigure(q1.w[4], 8.9188451, "q1 total spoilage");
  // Sheets: 8.9188451 / 200 x 5000 = 222.97113 spoiled; 2500 + 222.97113 = 2722.9711
  expectFigure(q1.w[23], 222.97113, "q1 spoilage sheets");
  expectFigure(q1.w[24], 2722.9711, "q1 press sheets");
  // Hours: running 1 / (2 x 7801.1302) x 5000 = .3204664; spoilage running ((3.8459291 +
  // 3.0702874) / 200 x 5000 + 2 x 25) / 7801.1302 = .0285735; make-ready (15 x 2 + 8 / (2 x
  // 5263.1579) x 5000) / 60 = .5633333 (5263.1579 sheets a load = 5000 / .0038 x .004).
  expectFigure(q1.w[5], 0.3204664, "q1 running hours");
  expectFigure(q1.w[6], 0.0285735, "q1 spoilage running hours");
  expectFigure(q1.w[7], 0.5633333, "q1 make-ready hours");
  // Net speed: the make-ready is all plates and loads (B = (8 x .475 + 30) / 60 = .5633333),
  // so the net speed is the running speed (to the sheet).
  EXPECT_NEAR(q1.w[0], 7801.1302, 1);
  // Costs at 65.00: 20.830315, 1.857276, make-ready 36.616667; metal plates 2 x 15.00; one
  // wash-up 15.00 (.2307692 hours).
  EXPECT_NEAR(q1.w[10], 20.830315, kCent);
  EXPECT_NEAR(q1.w[11], 1.857276, kCent);
  EXPECT_NEAR(q1.w[12], 0, kCent);
  EXPECT_NEAR(q1.w[13], 36.616667, kCent);
  EXPECT_EQ(q1.w[18], 2);
  EXPECT_NEAR(q1.w[19], 0, kCent);
  EXPECT_NEAR(q1.w[20], 30, kCent);
  EXPECT_NEAR(q1.w[21], 30, kCent);
  EXPECT_NEAR(q1.w[22], 15, kCent);
  expectFigure(s.prepressMarks[4], 0.2307692, "wash-up hours");
  // Ink on 11 x 17 x 2722.9711 = 509195.6 square inches: black x 20 / (400000 x 100) =
  // .2545978 at 6.50 = 1.654886; colour x 15 / (350000 x 100) = .2182267, and .25 for the
  // wash-up: .4682267 at 12.00 = 5.618720
  expectFigure(q1.w[25], 0.2545978, "q1 black ink");
  EXPECT_NEAR(q1.w[26], 1.654886, kCent);
  expectFigure(basicVal(q1.colourInk), 0.4682267, "q1 colour ink");
  EXPECT_NEAR(basicVal(q1.colourInkCost), 5.618720, kCent);
  // Stock: INT((1 + .0891885) / (2 x 2) x 1 x 5000 + .95) = 1362 parent sheets, under 4
  // cartons (10,000): tier 1, 28.50 / 2 out = 14.25 a thousand press sheets; net 14.25 / 2000 x
  // 5000 = 35.625; spoilage 35.625 x .0891885 = 3.177339
  EXPECT_NEAR(q1.w[30], 14.25, kCent);
  EXPECT_NEAR(q1.w[15], 35.625, kCent);
  EXPECT_NEAR(q1.w[16], 3.177339, kCent);
  // Total hours .3204664 + .0285735 + .5633333 + 9.1192524 + .2307692 = 10.262395
  expectFigure(q1.w[9], 10.262395, "q1 hours");
  // Total cost 20.830315 + 1.857276 + 36.616667 + 35.625 + 3.177339 + 30 + 15 + 1.654886
  //   + 313.281009 + 5.618720 = 463.661211
  EXPECT_NEAR(q1.w[28], 463.661211, kCent);
  EXPECT_NEAR(q1.w[14], 0, kCent);
  // Price: press costs 111.577864 x 1.3 + bindery 313.281009 x 1.3 + stock 38.802339 x 1.5
  // (50 %: the stock cost is under the table's first step) = 610.520042; 122.104008 a thousand
  EXPECT_NEAR(q1.w[31], 610.520042, kCent);
  EXPECT_NEAR(q1.w[8], 122.104008, kCent);
  // Run-on: F = (3.8459291 x 1 + .2246005 + 1.6456869) / 8.9188451 = .6409144;
  // V = 20.830315 + (.5633333 - 15 x 2 / 60) x 65 = 24.946982;
  // cost (24.946982 + (1.857276 + 3.177339) x F + 35.625 + 1.654886 - 22.50 + 313.281009
  //   + 2.618720) / 5 = 71.770671 a thousand
  // price ((24.946982 + 1.857276 x F + 1.654886 + 2.618720) x 1.3 + (313.281009 - 22.50) x 1.3
  //   + (35.625 + 3.177339 x F) x 1.5) / 5 = 94.808328
  EXPECT_NEAR(q1.w[29], 71.770671, kCent);
  EXPECT_NEAR(q1.w[32], 94.808328, kCent);

  // ---- Quantity 2: 10,000, E = 10000 ------------------------------------------------------
  // Padding: spoilage 1 - .5 x ATN(100) = .2196017 %, sheets 21.960167 / 2 = 10.980083;
  //   general 5 + (1.0021960 / 400 x 8.5 x 10000 x 30 x .004) / 190 + 200 pads x 1.35 =
  //   275.134505
  expectFigure(q2.rows[4], 275.134505, "q2 padding");
  expectFigure(q2.rows[28], 10.980083, "q2 padding spoilage sheets");
  // Cutting: parent pass 10000 / (4 x 921.05) -> 3 lifts at 1232.5136 an hour = 97.290000;
  //   press-sheet pass 1200 x (.1 x ATN(10000 / 18000) + 1) = 1260.8518 an hour, spoilage
  //   1 - .5 x ATN(1) = .6073009 %, sheets 40.365046, 6 lifts: 40 x (6 x 921.05263 +
  //   40.365046) / 1260.8518 + 6.666667 = 183.267303; together 280.557302
  expectFigure(q2.rows[12], 280.557302, "q2 cutting passes");
  expectFigure(q2.rows[24], 1.3754771, "q2 cutting spoilage %");
  expectFigure(q2.rows[36], 98.773856, "q2 cutting spoilage sheets");
  // Shrink-wrap INT(40.8) = 40 packages: (40 / 300 + 10 / 60) x 25 = 7.50, raised to 8.00.
  EXPECT_NEAR(q2.rows[8], 8, kCent);
  EXPECT_NEAR(q2.w[27], 563.691807, kCent);
  expectFigure(q2.binderyHours, 16.505083, "q2 bindery hours");
  // Press: 7000 x (.25 x ATN(1) + 1) x .9986874 = 8363.4546; spoilage 5 x .6073009 x 5 /
  // 4.993437 = 3.0404955 %; bindery 2 / 10000 x 109.753939 x 100 = 2.1950788 %; make-ready
  // 10000 / 9986.874 = 1.0013143 %; total 6.2368886 %
  expectFigure(q2.w[1], 8363.4546, "q2 speed");
  expectFigure(q2.w[2], 3.0404955, "q2 running spoilage");
  expectFigure(q2.w[3], 2.1950788, "q2 bindery spoilage");
  expectFigure(q2.w[4], 6.2368886, "q2 total spoilage");
  expectFigure(q2.w[23], 311.84443, "q2 spoilage sheets");
  expectFigure(q2.w[24], 5311.8444, "q2 press sheets");
  expectFigure(q2.w[5], 0.5978391, "q2 running hours");
  expectFigure(q2.w[6], 0.0372787, "q2 spoilage running hours");
  expectFigure(q2.w[7], 0.6266667, "q2 make-ready hours");
  EXPECT_NEAR(q2.w[0], 8363.4546, 1);
  EXPECT_NEAR(q2.w[10], 38.859540, kCent);
  EXPECT_NEAR(q2.w[11], 2.423115, kCent);
  EXPECT_NEAR(q2.w[13], 40.733333, kCent);
  EXPECT_NEAR(q2.w[20], 30, kCent);
  EXPECT_NEAR(q2.w[22], 15, kCent);
  // Ink on 11 x 17 x 5311.8444: black .4966575 at 6.50 = 3.228273; colour .4257064 + .25 =
  // .6757064 at 12.00 = 8.108477
  expectFigure(q2.w[25], 0.4966575, "q2 black ink");
  EXPECT_NEAR(q2.w[26], 3.228273, kCent);
  EXPECT_NEAR(basicVal(q2.colourInkCost), 8.108477, kCent);
  // Stock: INT(1.0623689 / 4 x 10000 + .95) = 2656 parent sheets, still tier 1: 14.25;
  // 71.25 net, 71.25 x .0623689 = 4.443783 spoilage
  EXPECT_NEAR(q2.w[30], 14.25, kCent);
  EXPECT_NEAR(q2.w[15], 71.25, kCent);
  EXPECT_NEAR(q2.w[16], 4.443783, kCent);
  expectFigure(q2.w[9], 17.997636, "q2 hours");
  EXPECT_NEAR(q2.w[28], 777.738330, kCent);
  // Price 138.352739 x 1.3 + 563.691807 x 1.3 + 75.693783 x 1.5 = 1026.198585
  EXPECT_NEAR(q2.w[31], 1026.198585, kCent);
  EXPECT_NEAR(q2.w[8], 102.619859, kCent);
  // Run-on with F = (3.0404955 + 1.5950788) / 6.2368886 = .7432511 and V = 38.859540 +
  // .1266667 x 65 = 47.092874 (the set-ups of quantity 1, 22.50, come off again)
  EXPECT_NEAR(q2.w[29], 67.297526, kCent);
  EXPECT_NEAR(q2.w[32], 88.977841, kCent);

  // Quantities 3 and 4 are empty.
  for (float v : s.resultsQty3) EXPECT_EQ(v, 0);
  for (float v : s.calcWork) EXPECT_EQ(v, 0);
}

}  // namespace
}  // namespace est
