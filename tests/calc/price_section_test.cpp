/*
 * Tests the pricing functions one at a time, from the stock mark-up range through cost and price
 * to the result lines on the screen. A test fills SharedState, builds a CalcContext over it, calls
 * one function and reads back the same state or the virtual console. Figures sit in numbered
 * slots: 28 is the total cost, 31 the price, 8 the price per thousand, 29 and 32 the run-on
 * figures. Quantities 1 to 3 keep them in resultsQty1 to resultsQty3 and quantity 4 in calcWork,
 * which is also the work area for the quantity being priced.
 */
#include "calc/price_section.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "calc/calculation.h"
#include "platform/virtual_console.h"
#include "shared/record_layout.h"
#include "shared/speed_model.h"

namespace est {
namespace {

// The text of a row from a column (1-based), `length` characters.
std::string at(const VirtualConsole& console, int row, int column, int length) {
  // Column 1 is string index 0. A length running past the row's end gives a shorter string, so the
  // comparison fails rather than reading beyond the row; a column beyond the end makes substr
  // throw.
  return console.rowText(row).substr(static_cast<size_t>(column - 1), static_cast<size_t>(length));
}

// ---------------------------------------------------------------------------------------------
// Stock mark-up range

struct RangeCase {
  const char* name;
  float modifier;
  const char* maximum;
  const char* minimum;
  const char* markupsSet;
  // A rewritten figure comes back with a leading blank (" 40"), an untouched one exactly as it
  // went in ("60"), so these strings also show whether the function wrote the field at all.
  const char* maximumAfter;
  const char* minimumAfter;
};

// The new minimum is minimum x modifier / old maximum, so the range keeps its proportions while
// its top moves to the modifier. Zeros are raised to 1 and the minimum is capped at the maximum
// before dividing, which rules out a zero divisor and a minimum above the new maximum. A modifier
// of 0, or the user's own mark-ups, leaves both texts alone.
TEST(StockMarkupRange, TheModifierReplacesTheMaximumAndScalesTheMinimum) {
  const RangeCase cases[] = {
      // 30 x 40 / 60 = 20.
      {"modifier 40 on 60/30", 40, "60", "30", "0", " 40", " 20"},
      {"no modifier", 0, "60", "30", "0", "60", "30"},
      {"mark-ups set by the user", 40, "60", "30", "1", "60", "30"},
      // Maximum 0 becomes 1, the minimum above it becomes 1 too: 1 x 40 / 1 = 40.
      {"maximum 0", 40, "0", "30", "0", " 40", " 40"},
      // Minimum 0 becomes 1: 1 x 40 / 50 = .8.
      {"minimum 0", 40, "50", "0", "0", " 40", " .8"},
      // Minimum 70 above the maximum 50 becomes 50: 50 x 40 / 50 = 40.
      {"minimum above the maximum", 40, "50", "70", "0", " 40", " 40"},
  };
  for (const RangeCase& t : cases) {
    SharedState s;
    CalcSources sources;
    CalcContext c = makeCalcContext(s, sources, CalcMode::Batch, nullptr);
    s.stockMarkupModifierPct() = t.modifier;
    s.jobStrings[7] = t.maximum;
    s.jobStrings[8] = t.minimum;
    s.markupsSetMark() = t.markupsSet;
    applyStockMarkupRange(c);
    EXPECT_EQ(s.jobStrings[7], t.maximumAfter) << t.name;
    EXPECT_EQ(s.jobStrings[8], t.minimumAfter) << t.name;
  }
}

// ---------------------------------------------------------------------------------------------
// Total cost, price and run-on figures of one quantity

// A quantity of 5000 whose press, stock and bindery figures are given, with every cost family
// and option in use.
//   total cost 28 = running 100 + spoilage running 10 + extra make-ready 5 + make-ready 20
//                   + pre-press 40 (camera 30 + art 10) + stock 200 + spoilage stock 20
//                   + items 6 + options 35 (PMS 25 + delivery 10) + plates 8 + 12
//                   + wash-ups 15 + black ink 4 + bindery 50 + colour ink 3          = 528
//   press part    = 528 - 40 - 200 - 20 - 50 - 35 - 6                                 = 177
//   marked up     = 177 x 1.30 + 30 x 1.35 + 10 x 1.40 + 50 x 1.30 + 220 x 1.50      = 679.6
//   options price = 25 x 1.10 + 10 x 1.00 = 37.5;  items price = 6 x 1.15 = 6.9
//   price 31      = 679.6 + 37.5 + 6.9                                                = 724
//   per thousand  = 724 / 5000 x 1000                                                 = 144.8
//   run-on: F = (3 x 2 + 4) / 20 = .5; V = 100 + (.5 - 15 x 1 / 60) x 40 = 110
//   29 = (110 + (10 + 20) x .5 + 200 + 3 - 12 + 50 + 2 + 6) / 5000 x 1000             = 74.8
//   32 = ((110 + 10 x .5 + 3 + 2) x 1.3 + (50 - 12) x 1.3 + (200 + 20 x .5) x 1.5 + 6.9)
//        / 5000 x 1000 = (156 + 49.4 + 315 + 6.9) / 5                                 = 105.46
struct PricedQuantity {
  // The order of these members matters: c is built over s and sources, so both must be declared
  // before it. Because c refers to them, a test can still change p.s or p.sources after
  // construction and the calculation sees it. A copy of this struct would have a context that
  // still points at the original's state.
  SharedState s;
  CalcSources sources;
  CalcContext c = makeCalcContext(s, sources, CalcMode::Batch, nullptr);

  PricedQuantity() {
    c.quantityIndex = 1;
    s.quantity1() = 5000;
    s.effectiveQuantity = 5000;
    s.pressSheets() = 1;
    s.upCount() = 2;
    s.pressRuns() = 2;
    s.metalPlates() = 1;
    auto& w = s.calcWork;
    w[2] = 3;
    w[4] = 20;
    // Feeds V in the table above: .5 less 15 x 1 / 60 (pressValues[9] and metalPlatesMade) leaves
    // .25, which at the press rate of 40 adds 10 to the running cost of 100.
    w[7] = 0.5f;
    w[10] = 100;
    w[11] = 10;
    w[12] = 5;
    w[13] = 20;
    w[15] = 200;
    w[16] = 20;
    w[19] = 8;
    w[20] = 12;
    w[22] = 15;
    w[26] = 4;
    w[27] = 50;
    s.cameraCost() = 30;
    s.artCost() = 10;
    s.optionEntries[2] = "25";
    s.optionEntries[4] = "10";
    s.optionEntries[5] = "10";
    s.optionEntries[11] = "6";
    s.jobTexts[5] = "3";
    // The empty first entry makes the array index equal the jobStrings index, which counts from 1.
    // Entries 7 and 8 are the stock mark-up's maximum 50 and minimum 20, 9 the strength of the
    // stock curve and 10 its run length in thousands. With "0" in entry 9 there is no curve, so
    // stock takes the full 50 %.
    const char* markups[] = {"", "35", "40", "40", "30", "30", "15", "50", "20", "0", "5"};
    for (int k = 1; k <= 10; ++k) s.jobStrings[k] = markups[k];
    s.pressValues[9] = 15;
    c.metalPlatesMade = 1;
    c.pressRate = 40;
    c.binderySpoilPct = 4;
    c.blackInkRunCost = 3;
    c.colorInkRunCost = 2;
    s.calcScratch[8] = 12;
  }
};

// The families carry different percentages, so a cost put under the wrong one usually shifts the
// price. Moving the 20 of spoilage stock from 50 % to the press part's 30 %, for example, would
// lower it by 4.
TEST(TotalCostAndPrice, EveryCostFamilyTakesItsOwnMarkup) {
  PricedQuantity p;
  computeTotalCostAndPrice(p.c);
  const auto& w = p.s.calcWork;
  // Slot 14 is not set by the fixture: the function adds it up from camera 30 and art 10 before it
  // goes into the total.
  EXPECT_NEAR(w[14], 40, 1e-4);
  EXPECT_NEAR(w[28], 528, 1e-3);
  EXPECT_NEAR(p.c.stockMarkupPct, 50, 1e-4);
  EXPECT_NEAR(w[31], 724, 1e-3);
  EXPECT_NEAR(w[8], 144.8, 1e-3);
  EXPECT_NEAR(w[29], 74.8, 1e-3);
  EXPECT_NEAR(w[32], 105.46, 1e-3);
  EXPECT_NEAR(p.c.optionsPrice, 37.5, 1e-4);
  EXPECT_NEAR(p.c.itemsPrice, 6.9, 1e-4);
  // The list names each division whose divisor was 0; an empty list shows that none of the figures
  // above is a substitute zero.
  EXPECT_TRUE(p.c.zeroed.empty());
}

std::string stockMarkupTable() {
  // 50 % up to a stock cost of 100, falling to 30 % at 500.
  std::string r(kSpeedModelRecordLength, ' ');
  // The two value and threshold pairs are the corner points of the table. Between them the mark-up
  // is interpolated on the stock cost, so a cost of 300, halfway, would give 40 %.
  writeText(r, SpeedModelField::kValue[0], "50");
  writeText(r, SpeedModelField::kThreshold[0], "100");
  writeText(r, SpeedModelField::kValue[1], "30");
  writeText(r, SpeedModelField::kThreshold[1], "500");
  return r;
}

struct PriceCase {
  const char* name;
  // Runs on a freshly built PricedQuantity before the calculation, so a case states only what
  // differs from the fixture and cannot affect the next one.
  std::function<void(PricedQuantity&)> change;
  float price;
  float stockMarkup;
};

// Apart from the case without mark-ups, the expected prices are worked out as a difference from
// the fixture's 724. The stock mark-up is checked beside the price because the extra mark-up works
// on the finished price: it moves 724 to 651.6 and leaves the 50 % as it was.
TEST(TotalCostAndPrice, MarkupVariants) {
  const PriceCase cases[] = {
      // Every mark-up 0: the price is the cost.
      {"no mark-ups",
       [](PricedQuantity& p) {
         // Entries 9 and 10 can stay: 9 is already "0". The options have a percentage of their own
         // in optionEntries[5], which has to be cleared as well, or 25 x .10 = 2.5 would remain on
         // top of the cost.
         for (int k = 1; k <= 8; ++k) p.s.jobStrings[k] = "0";
         p.s.optionEntries[5] = "0";
       },
       528, 0},
      // 724 x .9.
      {"extra mark-up -10", [](PricedQuantity& p) { p.s.extraMarkupPct() = -10; }, 651.6f, 50},
      // 50 x (1 - 20 x ATN(1 x 5000 / (2 x 5 x 1000)) / 100) = 50 x (1 - .2 x .4636476) = 45.36352;
      // 724 - 220 x (.5 - .4536352) = 713.79974.
      {"stock curve", [](PricedQuantity& p) { p.s.jobStrings[9] = "20"; }, 713.79974f, 45.36352f},
      // The curve's 45.36 is under the minimum 48: 724 - 220 x .02 = 719.6.
      {"stock curve under the minimum",
       [](PricedQuantity& p) {
         // Without entry 8 raised to 48 this is the case above. The minimum is a floor applied
         // after the curve, so 45.36 is lifted to 48 and the price rises from 713.80 to 719.60.
         p.s.jobStrings[9] = "20";
         p.s.jobStrings[8] = "48";
       },
       719.6f, 48},
      // The table at a stock cost of 220: 50 - 20 x 120 / 400 = 44; 724 - 220 x .06 = 710.8.
      {"stock table",
       [](PricedQuantity& p) {
         // "ML" in place of a number selects the table instead of the curve. The lookup answers
         // for the mark-up table's record number alone, so reading any other record would find an
         // empty text and miss the 44 %.
         p.s.jobStrings[9] = "ML";
         p.sources.speedModelRecord = [](int64_t n) {
           return n == kStockMarkupTableRecord ? stockMarkupTable() : std::string();
         };
       },
       710.8f, 44},
      // The production-menu marker -1 is no camera cost: 724 - 30 x 1.35.
      {"camera marker", [](PricedQuantity& p) { p.s.cameraCost() = -1; }, 683.5f, 50},
  };
  for (const PriceCase& t : cases) {
    PricedQuantity p;
    t.change(p);
    computeTotalCostAndPrice(p.c);
    EXPECT_NEAR(p.s.calcWork[31], t.price, 2e-3) << t.name;
    EXPECT_NEAR(p.c.stockMarkupPct, t.stockMarkup, 1e-4) << t.name;
  }
}

// Run-on figures need both a metal plate and at least a thousand copies; 999 sits just under that
// limit. The price itself does not depend on either condition and must still come out above 0.
TEST(TotalCostAndPrice, NoRunOnFiguresWithoutPlatesOrUnderAThousand) {
  for (const auto& change : std::vector<std::function<void(PricedQuantity&)>>{
           [](PricedQuantity& p) { p.s.metalPlates() = 0; },
           [](PricedQuantity& p) {
             p.s.quantity1() = 999;
             p.s.effectiveQuantity = 999;
           }}) {
    PricedQuantity p;
    // Seeded with 7 so that the zeros checked below prove the function clears these slots. Figures
    // left by an earlier quantity would otherwise survive here.
    p.s.calcWork[29] = 7;
    p.s.calcWork[32] = 7;
    change(p);
    computeTotalCostAndPrice(p.c);
    EXPECT_EQ(p.s.calcWork[29], 0);
    EXPECT_EQ(p.s.calcWork[32], 0);
    EXPECT_GT(p.s.calcWork[31], 0);
  }
}

// A zero divisor must neither stop the calculation nor leave an infinity or NaN in the work slots.
// The figure becomes 0, and its name and quantity are recorded in the order met: the stock mark-up
// is worked out before the run-on share.
TEST(TotalCostAndPrice, AZeroDivisorGivesZeroAndIsNamed) {
  PricedQuantity p;
  p.s.calcWork[4] = 0;        // no spoilage to share the run-on by
  p.s.jobStrings[9] = "20";   // a stock curve ...
  p.s.jobStrings[10] = "";    // ... without its run length
  computeTotalCostAndPrice(p.c);
  for (float v : p.s.calcWork) EXPECT_TRUE(std::isfinite(v));
  // An ASSERT rather than an EXPECT, since the next lines index the list and must not run when it
  // is shorter.
  ASSERT_EQ(p.c.zeroed.size(), 2u);
  EXPECT_EQ(p.c.zeroed[0].what, "stock mark-up run length");
  EXPECT_EQ(p.c.zeroed[1].what, "run-on spoilage share");
  EXPECT_EQ(p.c.zeroed[1].quantity, 1);
  // F = 0: 29 = (110 + 200 + 3 - 12 + 50 + 2 + 6) / 5 = 71.8.
  EXPECT_NEAR(p.s.calcWork[29], 71.8, 1e-3);
}

// ---------------------------------------------------------------------------------------------
// Percentages per quantity

TEST(MarkupPercentages, ShownInTheQuantitysColumnAndBelowCostFlagged) {
  struct Case {
    int quantity;
    float cost, price;
    const char* markup;
    const char* margin;
    // Becomes 1 only when the price is under the cost; the first case, with both at 528, keeps it
    // at 0.
    float belowCost;
  };
  // Mark-up divides the gain by the cost, margin divides it by the price. Rounding is INT(x + .5),
  // and INT goes down for negative numbers: -45.86 + .5 = -45.36 gives -46, where cutting off the
  // decimals would give -45. The semicolon is part of the expected text, so a longer number cannot
  // pass as a match.
  const Case cases[] = {
      {1, 528, 528, "0;", "0;", 0},
      // (724 - 528) / 528 = 37.12 %; (724 - 528) / 724 = 27.07 %.
      {2, 528, 724, "37;", "27;", 0},
      // (362 - 528) / 528 = -31.44 % -> INT(-30.94) = -31; -166 / 362 = -45.86 % -> -46.
      {4, 528, 362, "-31;", "-46;", 1},
  };
  for (const Case& t : cases) {
    SharedState s;
    CalcSources sources;
    VirtualConsole console;
    CalcContext c = makeCalcContext(s, sources, CalcMode::Interactive, &console);
    c.quantityIndex = t.quantity;
    s.quantity1() = 1000;
    s.calcWork[28] = t.cost;
    s.calcWork[31] = t.price;
    showMarkupPercentages(c);
    // Each quantity has five columns. Quantity 1 starts at 61, directly after the five-character
    // label at 56, and quantity 4 at 76, which still leaves room for "-31;" on an 80-column row.
    const int column = 5 * t.quantity + 56;
    EXPECT_EQ(at(console, 21, 56, 5), "%MU: ");
    EXPECT_EQ(at(console, 21, column, static_cast<int>(std::string(t.markup).size())), t.markup) << t.quantity;
    EXPECT_EQ(at(console, 24, 56, 5), "%GM: ");
    EXPECT_EQ(at(console, 24, column, static_cast<int>(std::string(t.margin).size())), t.margin) << t.quantity;
    EXPECT_EQ(s.retailBelowCost(), t.belowCost) << t.quantity;
  }
}

TEST(MarkupPercentages, NothingForAQuantityWithoutCostAndNothingDrawnOutsideTheWorksheet) {
  SharedState s;
  CalcSources sources;
  VirtualConsole console;
  // Both contexts share one state and one console, so the label must be absent after the first
  // call for the second check to mean anything. Cost 100 and price 50 would give percentages to
  // show; only the mode keeps them off the screen.
  CalcContext front = makeCalcContext(s, sources, CalcMode::FrontDesk, &console);
  front.quantityIndex = 1;
  s.quantity1() = 1000;
  s.calcWork[28] = 100;
  s.calcWork[31] = 50;
  showMarkupPercentages(front);
  EXPECT_FALSE(console.contains("%MU:"));

  CalcContext noCost = makeCalcContext(s, sources, CalcMode::Interactive, &console);
  noCost.quantityIndex = 1;
  // Cleared after the front desk run, whose price was below cost, so that the last check speaks
  // for the call without a cost alone.
  s.retailBelowCost() = 0;
  s.calcWork[28] = 0;
  showMarkupPercentages(noCost);
  EXPECT_FALSE(console.contains("%MU:"));
  EXPECT_EQ(s.retailBelowCost(), 0);
}

// ---------------------------------------------------------------------------------------------
// Fixed and retained prices

void setQuantities(SharedState& s, float q1, float q2, float q3, float q4) {
  s.quantity(1) = q1;
  s.quantity(2) = q2;
  s.quantity(3) = q3;
  s.quantity(4) = q4;
}

TEST(FixedPrices, AFixedPricePerThousandSetsEveryTotal) {
  SharedState s;
  CalcSources sources;
  CalcContext c = makeCalcContext(s, sources, CalcMode::Batch, nullptr);
  setQuantities(s, 2000, 5000, 0, 0);
  // Method 3 is the fixed price per thousand: each total becomes that price x quantity / 1000 and
  // replaces the calculated 300 and 600. Quantities of 0 get a total and a slot 8 of 0, yet slot
  // 32 is set to 45 for all four.
  s.pricingMethod() = 3;
  s.fixedPricePerThousand() = 45;
  s.resultsQty1[31] = 300;
  s.resultsQty2[31] = 600;
  applyFixedAndRetainedPrices(c);
  // 45 x 2000 / 1000 = 90; 45 x 5000 / 1000 = 225.
  EXPECT_FLOAT_EQ(s.fixedPriceValues[1], 90);
  EXPECT_FLOAT_EQ(s.fixedPriceValues[2], 225);
  EXPECT_FLOAT_EQ(s.resultsQty1[31], 90);
  EXPECT_FLOAT_EQ(s.resultsQty2[31], 225);
  EXPECT_EQ(s.resultsQty3[31], 0);
  // calcWork holds quantity 4's figures here, so this is the fourth total.
  EXPECT_EQ(s.calcWork[31], 0);
  EXPECT_FLOAT_EQ(s.resultsQty1[8], 45);
  EXPECT_FLOAT_EQ(s.resultsQty2[8], 45);
  EXPECT_EQ(s.resultsQty3[8], 0);
  for (int q = 1; q <= 4; ++q) EXPECT_FLOAT_EQ(resultsOfQuantity(s, q)[32], 45) << q;
}

TEST(FixedPrices, NoFixedPriceLeavesTheTotalsAlone) {
  SharedState s;
  CalcSources sources;
  CalcContext c = makeCalcContext(s, sources, CalcMode::Batch, nullptr);
  setQuantities(s, 2000, 0, 0, 0);
  s.pricingMethod() = 3;
  // -99 means that no fixed price was entered. The remembered total of 50 is then cleared to 0,
  // while the calculated 300 stays.
  s.fixedPricePerThousand() = -99;
  s.fixedPriceValues[1] = 50;
  s.resultsQty1[31] = 300;
  applyFixedAndRetainedPrices(c);
  EXPECT_EQ(s.fixedPriceValues[1], 0);
  EXPECT_EQ(s.resultsQty1[31], 300);

  // Neither a fixed price nor a retained one: nothing moves.
  s.pricingMethod() = 2;
  s.fixedPriceValues[1] = 50;
  applyFixedAndRetainedPrices(c);
  EXPECT_EQ(s.resultsQty1[31], 300);
}

TEST(RetainedPrices, TheSnapshotTakesThePreviousTotals) {
  struct Case {
    float method;
    float previousPerThousand;
    bool taken;
  };
  // Method 3 takes them only when the price per thousand moved away from the first total.
  const Case cases[] = {{2, 0, true}, {3, 10, true}, {3, 77, false}, {0, 0, false}};
  // Slots 1 to 4 of fixedPriceValues take one total per quantity, the fourth from calcWork. Under
  // method 3 the previous price per thousand is compared with slot 1: 10 differs from 77, so the
  // snapshot is taken; 77 equals it, so the old values stay.
  for (const Case& t : cases) {
    SharedState s;
    s.fixedPriceValues = {0, 77, 1, 2, 3};
    s.pricingMethod() = t.method;
    s.resultsQty1[8] = t.previousPerThousand;
    s.resultsQty1[31] = 100;
    s.resultsQty2[31] = 200;
    s.resultsQty3[31] = 300;
    s.calcWork[31] = 400;
    snapshotPreviousPrices(s);
    if (t.taken) {
      EXPECT_EQ(s.fixedPriceValues[1], 100) << t.method;
      EXPECT_EQ(s.fixedPriceValues[4], 400) << t.method;
    } else {
      EXPECT_EQ(s.fixedPriceValues[1], 77) << t.method;
      EXPECT_EQ(s.fixedPriceValues[4], 3) << t.method;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Result lines

struct ResultScreen {
  SharedState s;
  CalcSources sources;
  VirtualConsole console;
  // Declared last because it is built over the three members above and keeps using them.
  CalcContext c = makeCalcContext(s, sources, CalcMode::Interactive, &console);
};

// The price line is worked out from the price per thousand and the quantity, since slot 31 is left
// unset here. The value columns start at 9, 20 and 31, ten characters wide with one between them.
TEST(ResultLines, QuantitiesPricesAndPerThousand) {
  ResultScreen r;
  setQuantities(r.s, 500, 2000, 0, 0);
  r.s.resultsQty1[8] = 100;
  r.s.resultsQty2[8] = 45.5f;
  showResultLines(r.c);
  EXPECT_EQ(at(r.console, 20, 2, 6), " QUAN:");
  EXPECT_EQ(at(r.console, 20, 9, 10), "       500");
  EXPECT_EQ(at(r.console, 20, 20, 10), "      2000");
  EXPECT_EQ(at(r.console, 21, 2, 6), "PRICE:");
  // 100 x 500 / 1000 = 50; 45.5 x 2000 / 1000 = 91.
  EXPECT_EQ(at(r.console, 21, 9, 10), "    $50.00");
  EXPECT_EQ(at(r.console, 21, 20, 10), "    $91.00");
  EXPECT_EQ(at(r.console, 22, 2, 6), "  $/M:");
  // 500 copies have no price per thousand worth showing.
  EXPECT_EQ(at(r.console, 22, 9, 10), "      --- ");
  EXPECT_EQ(at(r.console, 22, 20, 10), "    $45.50");
  EXPECT_EQ(at(r.console, 22, 31, 10), "     $0.00");
  EXPECT_FALSE(r.console.contains("TOTAL:"));
}

TEST(ResultLines, AMultiPartJobShowsTheTotals) {
  ResultScreen r;
  setQuantities(r.s, 1000, 0, 0, 0);
  // This value brings up the TOTAL line, which prints slot 31 as it stands, while the PRICE line
  // is still built from slot 8.
  r.s.multiStock() = 2;
  r.s.resultsQty1[31] = 123.4f;
  showResultLines(r.c);
  EXPECT_EQ(at(r.console, 23, 2, 6), "TOTAL:");
  EXPECT_EQ(at(r.console, 23, 9, 10), "   $123.40");
}

// With method 2 and remembered totals, the previous prices return only after a Y. The restored
// totals also set the prices per thousand and run the callback once, so that sums built on the old
// totals can be redone. A no, in either case of letter, keeps the new prices and resets the method
// to 0.
TEST(ResultLines, RetainingThePreviousPrices) {
  for (const char* answer : {"Y", "n"}) {
    ResultScreen r;
    r.console.script(answer);
    setQuantities(r.s, 1000, 2000, 0, 0);
    r.s.pricingMethod() = 2;
    r.s.fixedPriceValues[1] = 60;
    r.s.fixedPriceValues[2] = 100;
    r.s.resultsQty1[8] = 70;
    r.s.resultsQty1[31] = 70;
    r.s.resultsQty2[8] = 55;
    r.s.resultsQty2[31] = 110;
    int accumulated = 0;
    showResultLines(r.c, [&](CalcContext&) { ++accumulated; });
    EXPECT_EQ(r.console.keysRead(), 1);
    // Guards the next line, as back() on an empty list is undefined.
    ASSERT_FALSE(r.console.tones().empty());
    EXPECT_EQ(r.console.tones().back(), (ToneRecord{135, 5}));
    EXPECT_EQ(at(r.console, 18, 2, 40), "Do You Wish To Retain Previous $ (Y/N)? ");
    // Wrapped in std::string because == between two char pointers would compare addresses, not
    // letters.
    if (std::string(answer) == "Y") {
      // The previous totals come back, and their prices per thousand: 60 / 1000, 100 / 2000.
      EXPECT_FLOAT_EQ(r.s.resultsQty1[31], 60);
      EXPECT_FLOAT_EQ(r.s.resultsQty2[31], 100);
      EXPECT_FLOAT_EQ(r.s.resultsQty1[8], 60);
      EXPECT_FLOAT_EQ(r.s.resultsQty2[8], 50);
      EXPECT_EQ(accumulated, 1);
      EXPECT_EQ(r.s.pricingMethod(), 2);
      EXPECT_EQ(at(r.console, 22, 2, 6), "PRE $:");
      EXPECT_EQ(at(r.console, 21, 20, 10), "   $100.00");
    } else {
      EXPECT_FLOAT_EQ(r.s.resultsQty1[31], 70);
      EXPECT_EQ(accumulated, 0);
      EXPECT_EQ(r.s.pricingMethod(), 0);
      EXPECT_EQ(at(r.console, 22, 2, 6), "  $/M:");
      EXPECT_EQ(at(r.console, 22, 9, 10), "    $70.00");
    }
  }
}

TEST(ResultLines, AFixedPriceIsShownWithoutAQuestion) {
  ResultScreen r;
  setQuantities(r.s, 2000, 0, 0, 0);
  r.s.pricingMethod() = 3;
  r.s.fixedPricePerThousand() = 45;
  // Under method 3 the remembered total goes straight onto the "PRE $:" line. No key is scripted,
  // and keysRead() staying 0 shows that nothing was asked.
  r.s.fixedPriceValues[1] = 90;
  r.s.resultsQty1[8] = 45;
  showResultLines(r.c);
  EXPECT_EQ(r.console.keysRead(), 0);
  EXPECT_EQ(at(r.console, 22, 2, 6), "PRE $:");
  EXPECT_EQ(at(r.console, 22, 9, 10), "    $90.00");
  EXPECT_EQ(at(r.console, 21, 9, 10), "    $90.00");
}

}  // namespace
}  // namespace est
