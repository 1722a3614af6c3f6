#pragma once
// The calculation of a worksheet: four quantities priced one after the other in A9, the results
// of each kept in its own arrays, and the worksheet cells brought back as they were. The screen
// and the questions are drawn only in the interactive mode and only when a console is given.
#include <functional>
#include <vector>

#include "calc/calc_context.h"

namespace est {

struct CalcOutcome {
  std::vector<ZeroedCalcFigure> zeroed;
  bool copierProductMissing = false;
};

// What later steps of the program add to the run.
struct CalcHooks {
  // The multi-part totals of the four quantities (interactive runs only): called once after the
  // loop and again whenever retained or fixed prices change the results.
  std::function<void(CalcContext&)> accumulateParts;
};

// A context over the state and the sources, every working value at its start.
CalcContext makeCalcContext(SharedState& s, const CalcSources& sources, CalcMode mode, Console* console);

// The plain calculation (not AutoPress): preparation, the four quantities, the fixed and
// retained prices, and in the interactive mode the result display and the stock lines. The
// caller has set the macro lines and drives in `c`.
CalcOutcome calculateQuantities(CalcContext& c);
CalcOutcome calculateQuantities(CalcContext& c, const CalcHooks& hooks);

// Everything one quantity needs, in the calculation's order (no storing, no rotation).
void priceQuantityInHand(CalcContext& c);

// The bindery hours of quantity q (1-4): those of quantities 1-3 are kept in `calcSpare` 1-3,
// those of quantity 4 stay in the bindery working value (`calcScratch` 10).
float& binderyHoursOfQuantity(SharedState& s, int q);
float binderyHoursOfQuantity(const SharedState& s, int q);

}  // namespace est
