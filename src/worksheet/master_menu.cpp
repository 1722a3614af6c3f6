// Placeholder until this piece is written; replace the whole file.
#include "worksheet/korventa_session.h"

#include <stdexcept>

namespace est {

Flow masterMenu(KorventaSession&, Flow) { throw std::logic_error("not built yet"); }
Flow runModeSelection(KorventaSession&) { throw std::logic_error("not built yet"); }

}  // namespace est
