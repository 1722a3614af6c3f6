#pragma once
// FF, the file-maintenance procedure: request 5 shows the password box and sets the request to 2
// when it opens the maintenance area (otherwise leaves it as it was); request 10 runs inventory
// modifications. The quote filing program's copy holds the password box only.
#include "modules/maintenance_password.h"
#include "modules/stock_maintenance.h"
#include "platform/platform.h"

namespace est {

namespace maintenance_request {
inline constexpr int kPasswordBox = 5;
inline constexpr int kAccessGranted = 2;
inline constexpr int kInventoryModifications = 10;
}  // namespace maintenance_request

// Column and row place the window; a column of 0 gives its usual place.
void runFileMaintenance(Platform& platform, int& mode, int column, int row,
                        const ColorTable& colors, const PathTable& pathTable,
                        PasswordBoxCopy copy = PasswordBoxCopy::Worksheet);

}  // namespace est
