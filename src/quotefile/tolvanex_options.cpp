#include <string>

#include "modules/file_maintenance.h"
#include "modules/stock_manager.h"
#include "modules/tools_menu.h"
#include "quotefile/tolvanex.h"

namespace est {

namespace {

// The password box before the Stock Manager, at its usual place, in the quote filing program's
// copy.
bool maintenanceAccess(SharedState& s, Platform& p) {
  int mode = maintenance_request::kPasswordBox;
  runFileMaintenance(p, mode, 0, 0, s.colorTable, s.pathTable, PasswordBoxCopy::QuoteFiling);
  return mode == maintenance_request::kAccessGranted;
}

void stockManager(SharedState& s, Platform& p) {
  int column = 0;
  int row = 0;
  runStockManager(p, column, row, s.colorTable, s.pathTable);
}

}  // namespace

TolvanexOptions tolvanexOptions() {
  TolvanexOptions o;
  o.tools = [](SharedState& s, Platform& p) { return runToolsMenu(p, s.colorTable); };
  o.maintenanceAccess = maintenanceAccess;
  o.stockManager = stockManager;
  return o;
}

}  // namespace est
