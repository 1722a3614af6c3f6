#include "worksheet/korventa_windows.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modules/bindery_grid.h"
#include "modules/copier_card.h"
#include "modules/file_maintenance.h"
#include "modules/press_pick_list.h"
#include "modules/stock_card.h"
#include "modules/stock_manager.h"
#include "modules/stock_pick_list.h"
#include "modules/tools_menu.h"
#include "platform/record_file.h"
#include "shared/speed_model.h"

namespace est {

namespace {

constexpr int kStockCardRequest = 1;

// A shop file read whole for a window that only reads it; one that is not there (or not named)
// reads as empty and is not created.
std::string shopFileBytes(const KorventaSession& k, const std::string& dosName) {
  if (dosName.find_first_not_of(' ') == std::string::npos) return {};
  const std::optional<std::string> bytes = readWholeFile(k.p.paths.resolve(dosName));
  return bytes ? *bytes : std::string();
}

// A1 "*" or "H": the press pick list beside the worksheet, left there while A1 is typed.
void pressWindow(KorventaSession& k) {
  showPressPickList(k.p.console, k.s.pathTable[PathEntry::kPickListPosition], k.costSource());
}

// B1 "*" (every item) or "H" (the items whose parent sheet takes the press sheet).
void stockWindow(KorventaSession& k, std::string_view search) {
  const std::string file = shopFileBytes(k, k.s.pathTable[PathEntry::kStockFile]);
  runStockPickList(k.p.console, search, file);
}

// CS: the stock card for B1's F6, the copier card for a counter estimate.
void counterWindow(KorventaSession& k, int request) {
  if (request == kStockCardRequest) {
    editStockCard(k.p.console, k.s);
    return;
  }
  const std::vector<std::string> products =
      copierProductNames(shopFileBytes(k, std::string(copierFileKind().usualFileName)));
  editCopierCard(k.p.console, k.s, products);
}

// Column C "H".
void binderyWindow(KorventaSession& k) { runBinderyGrid(k.p.console, k.s, k.costSource()); }

// FF. The command ST asks for the password box at column 20, row 5 and puts inventory
// modifications at column 8, row 3; the master menu and the Tools menu take the usual places.
bool maintenance(KorventaSession& k, int request) {
  const bool forST = k.s.returnCode == "ST";
  const bool passwordBox = request == maintenance_request::kPasswordBox;
  const int column = !forST ? 0 : passwordBox ? 20 : 8;
  const int row = !forST ? 0 : passwordBox ? 5 : 3;
  int mode = request;
  runFileMaintenance(k.p, mode, column, row, k.s.colorTable, k.s.pathTable);
  return !passwordBox || mode == maintenance_request::kAccessGranted;
}

// STM, after the Tools menu's "Stock Manager" and the password.
void stockManager(KorventaSession& k, int row, int column) {
  runStockManager(k.p, column, row, k.s.colorTable, k.s.pathTable);
}

// T (F2) at the command prompt and on the master menu: TLS, "S" for the Stock Manager.
std::string tools(KorventaSession& k) { return runToolsMenu(k.p, k.s.colorTable); }

}  // namespace

KorventaWindows korventaWindows() {
  KorventaWindows w;
  w.pressWindow = pressWindow;
  w.stockWindow = stockWindow;
  w.counterWindow = counterWindow;
  w.binderyWindow = binderyWindow;
  w.maintenance = maintenance;
  w.stockManager = stockManager;
  w.tools = tools;
  return w;
}

}  // namespace est
