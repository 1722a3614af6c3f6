#pragma once
// Inventory modifications, the second use of FF: the description, parent size, weight, caliper
// and cost per thousand of a stock item edited in one group of fields and posted together. A
// post sets the cost of all three carton tiers to the one cost typed. Only what the window
// edits is put on the record, under the record's lock and on the record as it stands then, so a
// depletion another station made meanwhile is kept; bytes the window does not own are kept.
#include "modules/screen_lines.h"
#include "modules/stock_maintenance.h"
#include "platform/platform.h"

namespace est {

// The window's usual place (a column of 0 asks for it).
inline constexpr int kInventoryModificationsColumn = 18;
inline constexpr int kInventoryModificationsRow = 3;

void runInventoryModifications(Platform& platform, int column, int row, const ColorTable& colors,
                               const PathTable& pathTable);

}  // namespace est
