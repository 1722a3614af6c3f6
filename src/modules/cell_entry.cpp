// Placeholder until this piece is written; replace the whole file.
#include "modules/cell_entry.h"

#include <stdexcept>

namespace est {

CellEntryResult applyCellEntry(SharedState&, char, int, std::string_view, const CellEntryInputs&) { throw std::logic_error("not built yet"); }

}  // namespace est
