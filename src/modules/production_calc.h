#pragma once
// The production (stripping) calculation: the camera entry -2 (AutoStrip) turned into a priced
// list of stripping operations, and the operations of the production menus priced from the
// cost file's flat sizes (record 25) and production tables (records 26-45). The worksheet runs it
// before a calculation and on a "-2" in B8; AutoPress runs it for each press.
#include <cstdint>
#include <functional>
#include <string>

#include "shared/shared_state.h"

namespace est {

// Reads record n of the cost file into `speedTableView` as it goes.
void runProductionCalc(SharedState& state, const std::function<std::string(int64_t)>& costRecord);

}  // namespace est
