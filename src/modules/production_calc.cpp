// Placeholder until this piece is written; replace the whole file.
#include "modules/production_calc.h"

#include <stdexcept>

namespace est {

void runProductionCalc(SharedState&, const std::function<std::string(int64_t)>&) { throw std::logic_error("not built yet"); }

}  // namespace est
