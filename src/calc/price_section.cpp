/*
 * Turns the worked cost figures of one quantity into a total cost, a marked-up price and
 * per-thousand and run-on figures, then shows the four quantities side by side and lets an earlier
 * or fixed price override the calculated one. The calculation works in calcWork, with cost in [28]
 * and price in [31]; the override and the display work on the result rows of the four quantities.
 * Pricing method 2 offers to keep the previous prices, method 3 imposes a price per thousand.
 * fixedPriceValues carries those totals from the snapshot to the override, so the snapshot has to
 * come before new prices replace the old.
 */
#include "calc/price_section.h"

#include <cmath>
#include <string>

#include "modules/screen_lines.h"
#include "shared/numbers.h"
#include "shared/picture.h"
#include "shared/speed_model.h"

namespace est {

namespace {

constexpr const char* kQuantityPicture = "##########";
// PRINT TAB positions of the four quantity columns of the box.
constexpr std::array<int, 5> kColumnOf = {0, 9, 20, 31, 42};
constexpr const char* kNoPerThousand = "      --- ";
constexpr const char* kRetainQuestion = "Do You Wish To Retain Previous $ (Y/N)? ";
constexpr int kRetainToneHertz = 135;
constexpr double kRetainToneTicks = 5;

// Row 22 serves two purposes: it holds the previous prices while pricing method 2 or 3 is in
// force, and the price per thousand once the method is 0.
constexpr int kResultQuantityRow = 20;
constexpr int kResultPriceRow = 21;
constexpr int kResultPerThousandRow = 22;
constexpr int kResultTotalRow = 23;
constexpr int kPercentColumn = 56;
constexpr int kMarkupPercentRow = 21;
constexpr int kMarginPercentRow = 24;

float val(const std::string& text) { return basicVal(text); }

// Only these two spellings select the shop's table; any other text is read as the reduction figure
// of the sliding mark-up.
bool isTableChoice(const std::string& text) { return text == "ML" || text == "ml"; }

// The worksheet's pre-press cells hold -1 (production menu) and -2 (AutoStrip) as markers; a
// marker is no cost.
float prepressCost(float cell) { return cell > 0 ? cell : 0; }

// The percentage is added on cost, not taken as a share of the price: 200 at 15 gives 230.
float markedUp(float cost, float percent) { return cost * (1 + percent / 100); }

// An empty answer, or any key but Y, counts as a refusal.
bool retaining(const CalcContext& c) { return c.retainAnswer == "Y" || c.retainAnswer == "y"; }

float quantityOf(const SharedState& s, int q) { return orderedQuantity(s, q); }

// INT of a percentage that may be far outside any sensible range (a cost of a fraction of a
// cent under a large price): clamped so that the conversion cannot overflow.
float wholePercent(double percent) {
  constexpr double kLimit = 1e9;
  if (percent > kLimit) percent = kLimit;
  if (percent < -kLimit) percent = -kLimit;
  // Adding a half before INT rounds to the nearest whole percent: 24.6 becomes 25.
  return basicInt(percent + 0.5);
}

}  // namespace

// Rescales the stock mark-up range so that its maximum equals the modifier while the minimum keeps
// its proportion. With a maximum of 40, a minimum of 20 and a modifier of 30, the range becomes 30
// down to 15. Running it again with the same modifier changes nothing, since the maximum then
// already equals it.
void applyStockMarkupRange(CalcContext& c) {
  SharedState& s = c.s;
  const float modifier = s.stockMarkupModifierPct();
  if (s.markupsSetMark() == "1" || modifier <= 0) return;
  // A missing maximum or minimum becomes 1, which keeps the division below away from zero; the
  // next check then stops the minimum from exceeding the maximum.
  if (val(s.jobStrings[7]) <= 0) s.jobStrings[7] = "1";
  if (val(s.jobStrings[8]) <= 0) s.jobStrings[8] = "1";
  if (val(s.jobStrings[8]) > val(s.jobStrings[7])) s.jobStrings[8] = s.jobStrings[7];
  const float maximum = val(s.jobStrings[7]);
  const float minimum = val(s.jobStrings[8]);
  s.jobStrings[8] = numberText(minimum * modifier / maximum);
  s.jobStrings[7] = numberText(modifier);
}

// Each cost group carries its own mark-up, so the total is built first and then taken apart again
// for pricing. The quantity for the per-thousand figures comes from quantity1, whatever
// quantityIndex says; the index only selects the items and colour ink entries.
void computeTotalCostAndPrice(CalcContext& c) {
  SharedState& s = c.s;
  auto& w = s.calcWork;
  const int q = c.quantityIndex;

  w[14] = prepressCost(s.cameraCost()) + prepressCost(s.typeCost()) + prepressCost(s.artCost());

  c.optionsCost = val(s.optionEntries[2]) + val(s.optionEntries[3]) + val(s.optionEntries[4]);
  c.itemsCost = 0;
  if (q >= 1 && q <= 4) {
    // Each quantity owns three consecutive entries: 11 to 13 for the first, up to 20 to 22 for the
    // fourth. An index outside 1 to 4 adds no items.
    c.itemsCost = val(s.optionEntries[3 * q + 8]) + val(s.optionEntries[3 * q + 9]) +
                  val(s.optionEntries[3 * q + 10]);
  }
  const float colourInkCost = q >= 1 && q <= 4 ? val(s.jobTexts[q + 4]) : 0;
  w[28] = w[10] + w[11] + w[12] + w[13] + w[14] + w[15] + w[16] + c.itemsCost + c.optionsCost +
          w[19] + w[20] + w[22] + w[26] + w[27] + colourInkCost;

  // The stock mark-up slides from the maximum down along the run length (or the shop's table
  // by stock cost), never below the minimum.
  const float maximum = val(s.jobStrings[7]);
  const float minimum = val(s.jobStrings[8]);
  // The sign is dropped because a negative count would make the run length negative and push the
  // mark-up above the maximum.
  const float up = std::fabs(s.upCount());
  if (isTableChoice(s.jobStrings[9])) {
    c.stockMarkupPct = speedTable(c.sources.speedModelRecord ? c.sources.speedModelRecord(kStockMarkupTableRecord)
                                                              : std::string(),
                                  w[15] + w[16], maximum, minimum);
  } else {
    const double reduction = val(s.jobStrings[9]);
    double curve = 0;
    // With no reduction the mark-up stays at the maximum, and the run length, whose divisor may be
    // blank, is not needed.
    if (reduction != 0) {
      const double run = c.divide(double{s.pressSheets()} * s.effectiveQuantity,
                                  double{up} * val(s.jobStrings[10]) * 1000, "stock mark-up run length");
      curve = std::atan(run);
    }
    // The arctangent flattens out below 1.571, so long runs approach a limit. With a maximum of 40
    // and a reduction of 20, a run figure of 1 gives 40 * (1 - 20 * 0.785 / 100), about 33.7, and
    // no run goes below about 27.4.
    c.stockMarkupPct = toSingle(maximum * (1 - reduction * curve / 100));
  }
  if (c.stockMarkupPct < minimum) c.stockMarkupPct = minimum;

  const float stock = w[15] + w[16];
  // What remains after removing every group with a mark-up of its own takes the general mark-up in
  // jobStrings[4]. A cost added to w[28] therefore falls under that mark-up unless it is
  // subtracted here.
  const float pressPart = w[28] - w[14] - w[15] - w[16] - w[27] - c.optionsCost - c.itemsCost;
  const float marked = markedUp(pressPart, val(s.jobStrings[4])) +
                       markedUp(prepressCost(s.cameraCost()), val(s.jobStrings[1])) +
                       markedUp(prepressCost(s.typeCost()), val(s.jobStrings[2])) +
                       markedUp(prepressCost(s.artCost()), val(s.jobStrings[3])) +
                       markedUp(w[27], val(s.jobStrings[5])) + markedUp(stock, c.stockMarkupPct);
  c.optionsPrice = 0;
  // Entries 2 to 4 are costs, and the entry three places on holds the percentage for each.
  for (int k = 2; k <= 4; ++k) c.optionsPrice += markedUp(val(s.optionEntries[k]), val(s.optionEntries[k + 3]));
  c.itemsPrice = markedUp(c.itemsCost, val(s.jobStrings[6]));
  const float extra = 1 + s.extraMarkupPct() / 100;
  w[31] = extra * (marked + c.optionsPrice + c.itemsPrice);

  const float quantity = basicInt(s.quantity1());
  if (quantity > 0) w[8] = c.divide(w[31], quantity, "price per thousand") * 1000;

  // Run-on figures: what each further thousand would cost and sell for once the job is made
  // ready; they mean nothing without plates or for a run under a thousand.
  const float plates = s.metalPlates() + s.otherPlates();
  if (plates == 0 || quantity < 1000) {
    w[29] = 0;
    w[32] = 0;
    return;
  }
  // Only this share of w[11] and w[16] recurs with further thousands; the rest belongs to getting
  // the job ready.
  const float f = c.divide(w[2] * s.pressRuns() + c.binderySpoilPct, w[4], "run-on spoilage share");
  const float mrMinutesPerPlate = s.pressValues[9];
  // Plate make-ready is taken out of the press time before the rate applies: 6 plates at 10
  // minutes remove one hour.
  const float v = w[10] + (w[7] - mrMinutesPerPlate * (c.metalPlatesMade + c.otherPlatesMade) / 60) * c.pressRate;
  const float binderySetup = s.calcScratch[8];
  const float runOnCost = v + (w[11] + w[16]) * f + w[15] + c.blackInkRunCost - binderySetup + w[27] +
                          c.colorInkRunCost + c.itemsCost;
  w[29] = c.divide(runOnCost, quantity, "run-on cost per thousand") * 1000;
  // Uses the same mark-ups as the full price, but leaves out pre-press and options, which do not
  // recur. itemsPrice is already marked up, so it only takes the extra factor.
  const float runOnPrice =
      (markedUp(v + w[11] * f + c.blackInkRunCost + c.colorInkRunCost, val(s.jobStrings[4])) +
       markedUp(w[27] - binderySetup, val(s.jobStrings[5])) + markedUp(w[15] + w[16] * f, c.stockMarkupPct) +
       c.itemsPrice) *
      extra;
  w[32] = c.divide(runOnPrice, quantity, "run-on price per thousand") * 1000;
}

// Markup is measured against cost and margin against price: a cost of 80 and a price of 100 give
// 25 and 20. The below-cost flag is set before the drawing check, so a run without a screen raises
// it too.
void showMarkupPercentages(CalcContext& c) {
  SharedState& s = c.s;
  const float cost = s.calcWork[28];
  const float price = s.calcWork[31];
  if (basicInt(s.quantity1()) <= 0 || cost <= 0) return;
  // One quantity under cost is enough for the worksheet's warning; the driver clears the flag
  // before the first quantity, so a later quantity priced above cost cannot hide it.
  if (price < cost) s.retailBelowCost() = 1;
  if (!c.drawing()) return;
  Console& console = *c.console;
  // Quantities 1 to 4 land at columns 61, 66, 71 and 76, to the right of the label.
  const int column = 5 * c.quantityIndex + kPercentColumn;
  const double markup = (double{price} - cost) / cost * 100;
  const double margin = price != 0 ? (double{price} - cost) / price * 100 : 0;
  useColors(console, s.colorTable, ColorRole::kData);
  console.printAt(kMarkupPercentRow, kPercentColumn, "%MU: ");
  console.printAt(kMarkupPercentRow, column, numberTextTrimmed(wholePercent(markup)) + ";");
  console.printAt(kMarginPercentRow, kPercentColumn, "%GM: ");
  console.printAt(kMarginPercentRow, column, numberTextTrimmed(wholePercent(margin)) + ";");
}

void snapshotPreviousPrices(SharedState& s) {
  const float method = s.pricingMethod();
  if ((method == 3 && s.resultsQty1[8] != s.fixedPriceValues[1]) || method == 2) {
    for (int q = 1; q <= 4; ++q) s.fixedPriceValues[q] = resultsOfQuantity(s, q)[31];
  }
}

// Replaces calculated totals with the fixed or retained ones and works the per-thousand figures
// back from them. A fixed 50 per thousand on 2500 gives a total of 125.
void applyFixedAndRetainedPrices(CalcContext& c) {
  SharedState& s = c.s;
  auto& fixed = s.fixedPriceValues;
  const bool method3 = s.pricingMethod() == 3;
  const bool retain = retaining(c);
  if (!method3 && !retain) return;

  // A total is spread back over its quantity; a quantity of 0 has no price per thousand.
  const auto rederivePerThousand = [&] {
    for (int q = 1; q <= 4; ++q) {
      const float quantity = quantityOf(s, q);
      if (quantity > 0) resultsOfQuantity(s, q)[8] = fixed[q] / quantity * 1000;
    }
  };

  if (method3) {
    const float perThousand = s.fixedPricePerThousand();
    if (perThousand > 0) {
      for (int q = 1; q <= 4; ++q) fixed[q] = perThousand * quantityOf(s, q) / 1000;
      rederivePerThousand();
      // Under a fixed price, further thousands sell at the same rate, so the calculated run-on
      // price is replaced too.
      for (int q = 1; q <= 4; ++q) resultsOfQuantity(s, q)[32] = perThousand;
    } else {
      // Without a fixed price the totals are cleared, which makes the test on fixed[1] below fail
      // and leaves the calculated prices standing.
      for (int q = 1; q <= 4; ++q) fixed[q] = 0;
    }
  }
  if (fixed[1] > 0) {
    for (int q = 1; q <= 4; ++q) resultsOfQuantity(s, q)[31] = fixed[q];
  }
  if (retain) {
    for (int q = 1; q <= 4; ++q) resultsOfQuantity(s, q)[8] = fixed[q];
    rederivePerThousand();
  }
}

void showResultLines(CalcContext& c) { showResultLines(c, {}); }

// Does nothing when not drawing, and that includes the question and the override, so a caller
// without a screen must apply fixed prices itself.
void showResultLines(CalcContext& c, const std::function<void(CalcContext&)>& accumulateParts) {
  if (!c.drawing()) return;
  SharedState& s = c.s;
  Console& console = *c.console;
  const auto row = [&](int r, const char* label, auto figureOf) {
    useColors(console, s.colorTable, ColorRole::kData);
    console.printAt(r, 2, label);
    for (int q = 1; q <= 4; ++q) console.printAt(r, kColumnOf[q], figureOf(q));
  };
  const auto money = [](float value) { return formatUsing(kMoneyPicture, value); };

  // A second pass redraws the rows after an override has changed the prices; retainAsked, set
  // before it, keeps the question from being asked twice.
  for (;;) {
    row(kResultQuantityRow, " QUAN:", [&](int q) { return formatUsing(kQuantityPicture, s.quantity(q)); });
    row(kResultPriceRow, "PRICE:", [&](int q) { return money(shownPrice(s, q)); });
    const float method = s.pricingMethod();
    if (method == 2 || method == 3) {
      row(kResultPerThousandRow, "PRE $:", [&](int q) { return money(s.fixedPriceValues[q]); });
      if (!c.retainAsked) {
        if (method == 2) {
          c.announce(kRetainQuestion);
          c.tone(kRetainToneHertz, kRetainToneTicks);
          const Key key = console.readKey();
          // Codes outside 1 to 255 do not fit a character and become an empty answer, which counts
          // as no.
          c.retainAnswer = key > 0 && key < 256 ? std::string(1, static_cast<char>(key)) : std::string();
        }
        if (method == 3 || retaining(c)) {
          applyFixedAndRetainedPrices(c);
          c.retainAsked = true;
          if (accumulateParts) {
            accumulateParts(c);
            c.quantityIndex = 0;
          }
          continue;
        }
        // A refusal ends the method, so the test below, which reads it afresh, writes the price
        // per thousand over the previous prices just shown.
        s.pricingMethod() = 0;
      }
    }
    if (s.pricingMethod() == 0) {
      row(kResultPerThousandRow, "  $/M:", [&](int q) -> std::string {
        const std::optional<float> perThousand = shownPricePerThousand(s, q);
        return perThousand ? money(*perThousand) : kNoPerThousand;
      });
    }
    break;
  }
  if (s.multiStock() > 1.5f) {
    row(kResultTotalRow, "TOTAL:", [&](int q) { return money(resultsOfQuantity(s, q)[31]); });
  }
}

}  // namespace est
