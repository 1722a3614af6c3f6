// Placeholder until this piece is written; replace the whole file.
#include "calc/price_section.h"

#include <stdexcept>

namespace est {

void applyStockMarkupRange(CalcContext&) { throw std::logic_error("not built yet"); }
void computeTotalCostAndPrice(CalcContext&) { throw std::logic_error("not built yet"); }
void showMarkupPercentages(CalcContext&) { throw std::logic_error("not built yet"); }
void snapshotPreviousPrices(SharedState&) { throw std::logic_error("not built yet"); }
void applyFixedAndRetainedPrices(CalcContext&) { throw std::logic_error("not built yet"); }
void showResultLines(CalcContext&) { throw std::logic_error("not built yet"); }

}  // namespace est
