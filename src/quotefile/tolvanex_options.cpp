#include <string>

#include "modules/account_lookup.h"
#include "modules/file_maintenance.h"
#include "modules/quote_search.h"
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

// The customer box with its top-left corner at row, column; true when it was left with ESC.
bool customerBox(SharedState& s, Platform& p, int row, int column) {
  int boxColumn = column - 1;
  accountLookup(p.console, p.paths, s, boxColumn, row);
  return boxColumn == kAccountBoxLeftWithEsc;
}

// The quote search without a data-set digit: the record number as typed, "" or ESC.
std::string quoteSearchBox(SharedState& s, Platform& p) {
  QuoteSearchCall call;
  quoteSearch(p.console, p.clock, p.paths, s.colorTable, s.pathTable, call);
  return call.selectionText;
}

}  // namespace

TolvanexOptions tolvanexOptions() {
  TolvanexOptions o;
  o.tools = [](SharedState& s, Platform& p) { return runToolsMenu(p, s.colorTable); };
  o.maintenanceAccess = maintenanceAccess;
  o.stockManager = stockManager;
  o.customerBox = customerBox;
  o.quoteSearch = quoteSearchBox;
  return o;
}

}  // namespace est
