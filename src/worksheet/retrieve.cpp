// Placeholder until this piece is written; replace the whole file.
#include "worksheet/retrieve.h"

#include <stdexcept>

namespace est {

RetrieveResult retrieveQuotation(KorventaSession&, const RetrieveRequest&) { throw std::logic_error("not built yet"); }
Flow switchPart(KorventaSession&, int) { throw std::logic_error("not built yet"); }

}  // namespace est
