#pragma once
// Costs, mark-ups and price of one quantity, the fixed and retained prices after the four, and
// the lines of the "PRICING STRUCTURE" box.
#include <array>
#include <functional>

#include "calc/calc_context.h"
#include "shared/calculated_results.h"

namespace est {

// The picture of every money figure in the box.
inline constexpr const char* kMoneyPicture = "$$#####.##";


// Once before the quantities: the stock's mark-up modifier replaces the maximum stock mark-up
// and scales the minimum.
void applyStockMarkupRange(CalcContext& c);
// calcWork 28, the stock mark-up percent, 31, 8, 29 and 32.
void computeTotalCostAndPrice(CalcContext& c);
// "%MU: " and "%GM: " of the quantity (interactive) and workFlags 0.
void showMarkupPercentages(CalcContext& c);
// The retain-previous-price snapshot made before the quantities.
void snapshotPreviousPrices(SharedState& s);
// Fixed price per thousand and retained prices into the four result arrays.
void applyFixedAndRetainedPrices(CalcContext& c);
// The result lines of rows 20-23, the retain question for pricing method 2.
void showResultLines(CalcContext& c);
// The same; accumulateParts runs again (the multi-part totals of the four quantities) each time
// the retained or fixed prices change the results before the lines are drawn anew.
void showResultLines(CalcContext& c, const std::function<void(CalcContext&)>& accumulateParts);

}  // namespace est
