#pragma once
// The results of a calculated worksheet as the calculation leaves them in the shared state, and
// the figures of them that its PRICING STRUCTURE box and stock lines show: one place for the
// rules, so that a printed form shows what the screen showed, to the cent.
#include <array>
#include <optional>

#include "shared/shared_state.h"

namespace est {

// The results of quantity q (1-4): resultsQty1-3, and calcWork for the fourth.
std::array<float, 33>& resultsOfQuantity(SharedState& s, int q);
const std::array<float, 33>& resultsOfQuantity(const SharedState& s, int q);

// The quantity priced: INT of the cell (the decimal of quantity 1 counts carbonless parts).
float orderedQuantity(const SharedState& s, int q);

// The PRICE line of the box: the price per thousand times the quantity.
float shownPrice(const SharedState& s, int q);
// The $/M line: the price per thousand, shown for a quantity above 999 (or a price per thousand
// below 0.001); nullopt where the box shows "---".
std::optional<float> shownPricePerThousand(const SharedState& s, int q);

// The out count the stock lines divide by (an out count of 0 counts as 1).
float stockOutCount(const SharedState& s);
// Press sheets of quantity q with spoilage (and an over-run bought for the stock only, which the
// calculation adds to them once the four quantities are priced).
float pressSheetsWithSpoilage(const SharedState& s, int q);
float spoilageSheets(const SharedState& s, int q);
// The QTYn: stock line: the parent sheets to cut the press sheets of quantity q from.
double parentSheets(const SharedState& s, int q);

// The PRESS COUNT: line for quantity q: impressions of the quantity over all its runs, for every
// part of a carbonless set.
double pressCount(const SharedState& s, int q);

// Whether the results stand for the worksheet as it is: calculated and not changed since.
bool worksheetCalculated(const SharedState& s);

}  // namespace est
