#pragma once
// STM, the Stock Manager of the worksheet program and the quote filing program: cartons of a
// stock item added or depleted (a depletion counts in this month's usage), and the cost per
// thousand of a carton tier revised, replaced or averaged with the old one. Every change is
// made under the record's lock on the record as it stands at that moment, so two stations
// depleting the same paper at once both count; bytes the Stock Manager does not own are kept.
#include "modules/screen_lines.h"
#include "modules/stock_maintenance.h"
#include "platform/platform.h"

namespace est {

// The window always stands at the same place: column and row become 23 and 3 whatever the
// caller gave. The stock file is pathTable entry 15, STOCKCAT.DAT lies beside it.
void runStockManager(Platform& platform, int& column, int& row, const ColorTable& colors,
                     const PathTable& pathTable);

}  // namespace est
