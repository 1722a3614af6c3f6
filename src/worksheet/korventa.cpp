// Placeholder until this piece is written; replace the whole file.
#include "worksheet/korventa_session.h"

#include <stdexcept>

namespace est {

Handover runKorventa(SharedState&, Platform&) { throw std::logic_error("not built yet"); }
Handover runKorventa(SharedState&, Platform&, const KorventaWindows&) { throw std::logic_error("not built yet"); }
Flow startUp(KorventaSession&) { throw std::logic_error("not built yet"); }
void openCostFile(KorventaSession&) { throw std::logic_error("not built yet"); }
Flow handleError(KorventaSession&, int, std::string_view) { throw std::logic_error("not built yet"); }
std::string KorventaSession::costRecord(int64_t) const { throw std::logic_error("not built yet"); }
CostRecordSource KorventaSession::costSource() const { throw std::logic_error("not built yet"); }
PrecalcInputs KorventaSession::precalcInputs(bool) const { throw std::logic_error("not built yet"); }
CellEntryInputs KorventaSession::cellEntryInputs() const { throw std::logic_error("not built yet"); }

}  // namespace est
