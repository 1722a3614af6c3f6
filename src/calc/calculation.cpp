// Placeholder until this piece is written; replace the whole file.
#include "calc/calculation.h"

#include <stdexcept>

namespace est {

CalcOutcome calculateQuantities(CalcContext&) { throw std::logic_error("not built yet"); }
void priceQuantityInHand(CalcContext&) { throw std::logic_error("not built yet"); }

}  // namespace est
