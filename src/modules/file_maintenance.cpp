#include "modules/file_maintenance.h"

#include <string>

#include "modules/inventory_modifications.h"

namespace est {

void runFileMaintenance(Platform& platform, int& mode, int column, int row,
                        const ColorTable& colors, const PathTable& pathTable,
                        PasswordBoxCopy copy) {
  if (mode == maintenance_request::kPasswordBox) {
    const std::string stored = readMaintenancePassword(platform.paths);
    if (askMaintenancePassword(platform.console, colors, column, row, stored, copy))
      mode = maintenance_request::kAccessGranted;
    return;
  }
  if (mode == maintenance_request::kInventoryModifications && copy == PasswordBoxCopy::Worksheet)
    runInventoryModifications(platform, column, row, colors, pathTable);
}

}  // namespace est
