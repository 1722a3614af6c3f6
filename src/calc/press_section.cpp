// Placeholder until this piece is written; replace the whole file.
#include "calc/press_section.h"

#include <stdexcept>

namespace est {

void computeEffectiveQuantity(CalcContext&) { throw std::logic_error("not built yet"); }
void computeUsageFraction(CalcContext&) { throw std::logic_error("not built yet"); }
void computePressSpeed(CalcContext&) { throw std::logic_error("not built yet"); }
void computeSpoilageAndPressSheets(CalcContext&) { throw std::logic_error("not built yet"); }
void computePressHoursAndCosts(CalcContext&) { throw std::logic_error("not built yet"); }
void computeInk(CalcContext&) { throw std::logic_error("not built yet"); }
void computeStockCost(CalcContext&) { throw std::logic_error("not built yet"); }
void computeTotalHours(CalcContext&) { throw std::logic_error("not built yet"); }
void showStockLines(CalcContext&) { throw std::logic_error("not built yet"); }
void addStockOnlyOverrun(CalcContext&) { throw std::logic_error("not built yet"); }
bool lookUpCopierPrice(CalcContext&) { throw std::logic_error("not built yet"); }

}  // namespace est
