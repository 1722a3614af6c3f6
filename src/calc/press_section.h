#pragma once
// The press side of one quantity: the forms to print, the stock usage, the press speed and
// running spoilage, the spoilage percent and press sheets (whole cartons included), the hours,
// running costs, plates and wash-ups, the ink, the stock cost and the total hours; and the stock
// lines shown beside the worksheet after all four quantities.
#include "calc/calc_context.h"

namespace est {

// INT(quantity1) with the over-run and the carbonless parts, times the on-count multiplier;
// sets `effectiveQuantity` and `onMultiplier`.
void computeEffectiveQuantity(CalcContext& c);
void computeUsageFraction(CalcContext& c);
// Speed (calcWork 1), running spoilage (calcWork 2) and the adjustments that follow, the plate
// remakes and the load factor; the copier lookup for a counter estimate.
void computePressSpeed(CalcContext& c);
// Spoilage percent (calcWork 3, 4), spoilage sheets and press sheets (23, 24), whole cartons.
void computeSpoilageAndPressSheets(CalcContext& c);
// Running, spoilage running and make-ready hours and costs (5-7, 0, 10-13), plates and wash-ups
// (18-22) and the wash-up hours.
void computePressHoursAndCosts(CalcContext& c);
// Black and colour ink, porosity, wash-up ink (25, 26, jobTexts q and q + 4, the run costs).
void computeInk(CalcContext& c);
// Stock cost per 1000 press sheets (30) from the carton tiers or the typed cost, then 15 and 16.
void computeStockCost(CalcContext& c);
// Total production hours (calcWork 9); the pre-press hours must be derived first.
void computeTotalHours(CalcContext& c);

// The stock lines at rows 4-22, columns 56 on (interactive, inventory stock only), and the
// on-hand warning. An over-run bought for the stock only is added first (addStockOnlyOverrun).
void showStockLines(CalcContext& c);
// The over-run bought but not printed: each quantity's sheets raised in all four result arrays.
void addStockOnlyOverrun(CalcContext& c);

// The counter-estimate lookup of COPIER.DAT (press 99): false and three tones when the product
// is not found.
bool lookUpCopierPrice(CalcContext& c);

}  // namespace est
