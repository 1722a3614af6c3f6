#pragma once
// The calculation of a worksheet: four quantities priced one after the other in A9, the results
// of each kept in its own arrays, and the worksheet cells brought back as they were. The screen
// and the questions are drawn only in the interactive mode and only when a console is given.
#include <vector>

#include "calc/calc_context.h"

namespace est {

struct CalcOutcome {
  std::vector<ZeroedCalcFigure> zeroed;
  bool copierProductMissing = false;
};

// The plain calculation (not AutoPress): preparation, the four quantities, the fixed and
// retained prices, and in the interactive mode the result display and the stock lines. The
// caller has set the macro lines and drives in `c`.
CalcOutcome calculateQuantities(CalcContext& c);

// Everything one quantity needs, in the calculation's order (no storing, no rotation).
void priceQuantityInHand(CalcContext& c);

}  // namespace est
