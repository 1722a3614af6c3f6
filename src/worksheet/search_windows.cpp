#include "worksheet/search_windows.h"

#include <array>

#include "modules/account_lookup.h"
#include "modules/quote_search.h"

namespace est {

namespace {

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

void lookUpAccount(KorventaSession& k) {
  const ScreenUnder under(k.p.console);
  int column = kWorksheetAccountBoxColumn;
  accountLookup(k.p.console, k.p.paths, k.s, column, kWorksheetAccountBoxRow);
  under.restore(k.p.console);
}

}  // namespace

void addSearchWindows(KorventaWindows& windows) {
  windows.quoteSearch = searchQuotes;
  windows.accountLookup = lookUpAccount;
}

}  // namespace est
