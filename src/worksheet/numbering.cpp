// Placeholder until this piece is written; replace the whole file.
#include "worksheet/numbering.h"

#include <stdexcept>

namespace est {

void assignNumber(KorventaSession&, int) { throw std::logic_error("not built yet"); }

}  // namespace est
