// Placeholder until this piece is written; replace the whole file.
#include "worksheet/korventa_session.h"

#include <stdexcept>

namespace est {

Flow commandPrompt(KorventaSession&, Flow) { throw std::logic_error("not built yet"); }

}  // namespace est
