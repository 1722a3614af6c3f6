#include "worksheet/korventa_windows.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modules/account_lookup.h"
#include "modules/bindery_grid.h"
#include "modules/copier_card.h"
#include "modules/file_maintenance.h"
#include "modules/front_desk_products.h"
#include "modules/markup_table.h"
#include "modules/multi_job_box.h"
#include "modules/options_window.h"
#include "modules/press_pick_list.h"
#include "modules/quote_search.h"
#include "modules/press_segments.h"
#include "modules/pricing_grid.h"
#include "modules/stock_card.h"
#include "modules/stock_manager.h"
#include "modules/stock_pick_list.h"
#include "modules/tools_menu.h"
#include "platform/error.h"
#include "platform/record_file.h"
#include "shared/numbers.h"
#include "shared/speed_model.h"
#include "shared/vendor_file.h"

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

// O, and down from CAL: the options, then the job ticket notes when the caller put 10 in the
// colour table's parameter slot.
void optionsWindow(KorventaSession& k) {
  editOptions(k.p.console, k.s.colorTable, k.s.wsColumn1, k.s.optionEntries, k.s.jobTicketNotes());
}

// MU: the department mark-ups beside the worksheet (column 7, row 2); the command reloads the
// defaults when the table asks for them.
void markupsWindow(KorventaSession& k) { editMarkupTable(k.p.console, 7, 2, k.s.partTexts, k.s.jobStrings); }

// SEG, the page total that asked for segments, the retrieve of book work, and "WARN" at every
// display of a worksheet that is not calculated.
void segmentsWindow(KorventaSession& k, std::string_view use) {
  SharedState& s = k.s;
  runSegments(k.p.console, s.bookValues, s.wsColumn1, s.wsColumn2,
              segmentPressOf(s.pressNumber(), s.pressDescription()), use);
}

// M: the grid waits for a key; the worksheet is drawn again after it.
void pricingGrid(KorventaSession& k, std::string_view multiStock) {
  const SharedState& s = k.s;
  const PricingGridInputs in{s.partTexts,   s.wsColumn1, s.resultsQty1, s.resultsQty2,
                             s.resultsQty3, s.calcWork,  s.partValues};
  showPricingGrid(k.p.console, s.colorTable, in, multiStock);
}

// ASR: B1's vendor catalogues ("Z") and the multi-job box (the next part number).
std::string vendorCatalogues(KorventaSession& k, std::string_view answer) {
  return runAsr(k.p.console, k.p.clock, k.s.workFlags, k.s.colorTable, answer,
                [&k] { return shopFileBytes(k, kVendorFileName); });
}

// FD: the slot of the product chosen, 0 when none was.
int frontDeskProducts(KorventaSession& k) {
  const std::string chosen = pickFrontDeskProduct(
      k.p.console, k.s.colorTable, [&k](const std::string& name) { return shopFileBytes(k, name); });
  if (chosen.size() == 1 && chosen[0] == kFrontDeskLeft) return 0;
  float slot = 0;
  try {
    slot = basicVal(chosen);
  } catch (const BasicError&) {
    return 0;  // no slot number at all
  }
  return slot >= 1 && slot < 1e9f ? static_cast<int>(slot) : 0;
}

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

// What the screen showed before a window drew over it.
class ScreenUnder {
 public:
  explicit ScreenUnder(const Console& console)
      : row_(console.cursorRow()), column_(console.cursorCol()), visible_(console.cursorVisible()),
        fg_(console.foreground()), bg_(console.background()) {
    for (int r = 1; r <= Console::kRows; ++r) {
      for (int c = 1; c <= Console::kCols; ++c) cells_[index(r, c)] = console.cell(r, c);
    }
  }
  void restore(Console& console) const {
    for (int r = 1; r <= Console::kRows; ++r) {
      for (int c = 1; c <= Console::kCols; ++c) console.setCell(r, c, cells_[index(r, c)]);
    }
    console.color(fg_, bg_);
    console.locate(row_, column_, visible_);
  }

 private:
  static size_t index(int r, int c) { return static_cast<size_t>((r - 1) * Console::kCols + (c - 1)); }
  std::array<Cell, Console::kRows * Console::kCols> cells_{};
  int row_, column_;
  bool visible_;
  int fg_, bg_;
};

// RQ without numbers: DSQ, with the archive digit of RQn.
int searchQuotes(KorventaSession& k, int archiveDigit) {
  const ScreenUnder under(k.p.console);
  QuoteSearchCall call;
  if (archiveDigit >= 1 && archiveDigit <= 9) {
    call.selection = static_cast<float>(archiveDigit);
    call.selectionText = std::to_string(archiveDigit);
  }
  quoteSearch(k.p.console, k.p.clock, k.p.paths, k.s.colorTable, k.s.pathTable, call);
  const int64_t slot = chosenSlot(call);
  // Nothing chosen: the worksheet is as it was; a chosen quote replaces it anyway.
  if (slot <= 0) under.restore(k.p.console);
  return static_cast<int>(slot);
}

// AN, after a MODE selection, and again after error 25: ACT.
void lookUpAccount(KorventaSession& k) {
  const ScreenUnder under(k.p.console);
  int column = kWorksheetAccountBoxColumn;
  accountLookup(k.p.console, k.p.paths, k.s, column, kWorksheetAccountBoxRow);
  under.restore(k.p.console);
}

}  // namespace

KorventaWindows korventaWindows() {
  KorventaWindows w;
  w.pressWindow = pressWindow;
  w.stockWindow = stockWindow;
  w.counterWindow = counterWindow;
  w.binderyWindow = binderyWindow;
  w.options = optionsWindow;
  w.markups = markupsWindow;
  w.segments = segmentsWindow;
  w.pricingGrid = pricingGrid;
  w.vendorCatalogues = vendorCatalogues;
  w.frontDeskProducts = frontDeskProducts;
  w.maintenance = maintenance;
  w.stockManager = stockManager;
  w.tools = tools;
  w.quoteSearch = searchQuotes;
  w.accountLookup = lookUpAccount;
  return w;
}

}  // namespace est
