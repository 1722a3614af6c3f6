#pragma once
// The bindery side of one quantity: every operation of column C rows 2-11 priced from its
// cost-file record and its N.SRPD cell (set-up, run, spoilage, minimum charge), the padding,
// packaging, "/A" and weight codes, the cutter's two automatic passes, the bindery hours and
// spoilage; and the pre-press hours of quantity 1. The digits of a cell are setupDigits'.
#include "calc/calc_context.h"
#include "shared/setup_cell.h"

namespace est {

// Rows 2-11 into rowCosts, calcScratch 8, 10, 11-22 and cutCount.
void computeBinderySection(CalcContext& c);
// Before the total cost: the second cutting pass counted once and calcWork 27 summed.
void finishBinderyTotal(CalcContext& c);
// Quantity 1 (the others keep what it derived): camera, PMS mixing, typesetting, art and delivery
// hours. Needs the press rate of the quantity and nothing priced after it.
void computePrepressHours(CalcContext& c);

// The AutoStrip exchange of the camera cost and the production-menu camera cost: made at
// quantity 1 when the camera cost is -2, undone when the calculation ends.
void exchangeAutoStripCost(SharedState& s);

}  // namespace est
