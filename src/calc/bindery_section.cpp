// Placeholder until this piece is written; replace the whole file.
#include "calc/bindery_section.h"

#include <stdexcept>

namespace est {

SetupDigits setupDigits(float) { throw std::logic_error("not built yet"); }
void computeBinderySection(CalcContext&) { throw std::logic_error("not built yet"); }
void finishBinderyTotal(CalcContext&) { throw std::logic_error("not built yet"); }
void computePrepressHours(CalcContext&) { throw std::logic_error("not built yet"); }
void exchangeAutoStripCost(SharedState&) { throw std::logic_error("not built yet"); }

}  // namespace est
