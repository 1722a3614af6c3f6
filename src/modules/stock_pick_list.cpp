#include "modules/stock_pick_list.h"

#include <algorithm>
#include <string>
#include <vector>

#include "modules/precalculate.h"
#include "platform/cp437.h"
#include "shared/numbers.h"
#include "shared/record_layout.h"
#include "shared/stock_file.h"

namespace est {

namespace {

constexpr int kBoxColumn = 51;
constexpr int kCommandRow = 16;
constexpr int kKeyColumn = 66;
constexpr int kSearchTextColumn = 59;
constexpr int kSearchTextWidth = 21;  // up to the frame
constexpr int kScanNumberColumn = 65;
constexpr int kFirstItemRow = 4;
constexpr int kItemsPerPage = 11;
constexpr int kNumberColumn = 52;
constexpr int kDescriptionColumn = 57;
constexpr int kSizeColumn = 73;
constexpr size_t kDescriptionShown = 15;
constexpr size_t kSizeShown = 7;
// The keyboard is looked at for Esc (and the scan count shown) once every so many records: often
// enough to stop a scan of a large file at once, seldom enough to cost nothing.
constexpr int64_t kRecordsBetweenKeyChecks = 64;

constexpr std::string_view kBoxTop[] = {
    "╓────────────────────────────╖",
    "║ #   Description     Size   ║",
    "╟────┬───────────────┬───────╢",
};
constexpr std::string_view kItemRow = "║    │               │       ║";
constexpr std::string_view kBoxFoot = "╟────┴───────────────┴───────╢";
constexpr std::string_view kBoxBottom = "╙────────────────────────────╜";
constexpr std::string_view kStartCommands = "║  ESC=End  S=Search  L=List ║";
constexpr std::string_view kSearchLine = "║ DESC:                      ║";
constexpr std::string_view kSearchingLine = "║ Searching...               ║";
constexpr std::string_view kPageCommands = "║ ESC=End   N=Next   P=Prev  ║";

void line(Console& c, int row, std::string_view utf8) {
  c.printAt(row, kBoxColumn, cp437FromUtf8(utf8));
}

Key keyAt(Console& c, int row, int column) {
  c.locate(row, column, true);
  return c.readKey();
}

// The plain line input of the search text: typed characters are echoed, Backspace takes the last
// one back, Esc clears what was typed, Enter ends.
std::string readSearchText(Console& c) {
  std::string text;
  for (;;) {
    c.locate(kCommandRow, kSearchTextColumn + static_cast<int>(text.size()), true);
    const Key k = c.readKey();
    if (k == keys::kEnter || k == '\n') return text;
    if (k == keys::kEsc) {
      c.printAt(kCommandRow, kSearchTextColumn, std::string(text.size(), ' '));
      text.clear();
    } else if (k == keys::kBackspace || k == keys::kLeft) {
      if (text.empty()) continue;
      text.pop_back();
      c.printAt(kCommandRow, kSearchTextColumn + static_cast<int>(text.size()), " ");
    } else if (k >= 32 && k <= 255 && k != 127) {
      if (static_cast<int>(text.size()) >= kSearchTextWidth) continue;
      c.printAt(kCommandRow, kSearchTextColumn + static_cast<int>(text.size()),
                std::string(1, static_cast<char>(k)));
      text.push_back(static_cast<char>(k));
    }
  }
}

std::string fourDigits(int64_t n) {
  std::string digits = std::to_string(n);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return digits;
}

class PickList {
 public:
  PickList(Console& c, std::string_view requiredSize, std::string_view stockFile)
      : c_(c),
        requiredSize_(requiredSize),
        file_(stockFile),
        slots_(static_cast<int64_t>(stockFile.size() / kStockRecordLength)) {}

  int64_t run() {
    drawBox();
    for (;;) {
      line(c_, kCommandRow, kStartCommands);
      const Key k = keyAt(c_, kCommandRow, kKeyColumn);
      if (k == keys::kEsc) return slots_;
      if (k == 'L' || k == 'l') break;
      if (k == 'S' || k == 's') {
        line(c_, kCommandRow, kSearchLine);
        search_ = readSearchText(c_);
        break;
      }
    }
    pages();
    return slots_;
  }

 private:
  void drawBox() {
    int row = 1;
    for (std::string_view l : kBoxTop) line(c_, row++, l);
    for (int i = 0; i < kItemsPerPage; ++i) line(c_, row++, kItemRow);
    line(c_, row++, kBoxFoot);
    line(c_, row++, kStartCommands);
    line(c_, row, kBoxBottom);
  }

  // Page after page until Esc. Each page's first record is kept, so that P goes back to where
  // the page before began; before the first page it begins at the first record again.
  void pages() {
    std::vector<int64_t> starts{1};
    size_t page = 0;
    int64_t lastShown = 0;
    for (;;) {
      const int64_t shown = scan(starts[page]);
      if (shown != 0) lastShown = shown;
      line(c_, kCommandRow, kPageCommands);
      const Key k = keyAt(c_, kCommandRow, kKeyColumn);
      if (k == keys::kEsc) return;
      if (k == 'P' || k == 'p') {
        if (page > 0) --page;
        continue;
      }
      const int64_t next = lastShown + 1;
      if (next != starts[page]) {
        starts.resize(page + 1);
        starts.push_back(next);
        ++page;
      }
    }
  }

  // Lists from record `from` on; returns the last record shown (0 when none was).
  int64_t scan(int64_t from) {
    line(c_, kCommandRow, kSearchingLine);
    int row = kFirstItemRow;
    int64_t last = 0;
    int64_t n = from;
    for (; n <= slots_; ++n) {
      const std::string_view record = recordAt(n);
      if (shows(record, n)) {
        showItem(row++, n, record);
        last = n;
        if (row == kFirstItemRow + kItemsPerPage) break;
      }
      if ((n - from + 1) % kRecordsBetweenKeyChecks == 0) {
        showExamined(n);
        if (escPressed()) break;
      }
    }
    showExamined(std::min(n, slots_));
    return last;
  }

  std::string_view recordAt(int64_t n) const {
    return file_.substr(static_cast<size_t>(n - 1) * kStockRecordLength, kStockRecordLength);
  }
  // The record number being examined; the screen is brought up to date with it.
  void showExamined(int64_t n) {
    c_.printAt(kCommandRow, kScanNumberColumn, numberText(static_cast<float>(n)));
    c_.present();
  }

  bool shows(std::string_view record, int64_t n) const {
    if (!isLiveStockItem(record, n)) return false;
    if (!search_.empty() && record.find(search_) == std::string_view::npos) return false;
    return stockItemFits(record, requiredSize_);
  }

  void showItem(int row, int64_t n, std::string_view record) {
    line(c_, row, kItemRow);
    c_.printAt(row, kNumberColumn, fourDigits(n));
    c_.printAt(row, kDescriptionColumn,
               readText(record, StockField::kDescription).substr(0, kDescriptionShown));
    c_.printAt(row, kSizeColumn, readText(record, StockField::kParentSize).substr(0, kSizeShown));
  }

  // A key typed during the scan: Esc stops it, any other key is kept for the page's question.
  bool escPressed() {
    const Key k = c_.pollKey();
    if (k == 0) return false;
    if (k == keys::kEsc) return true;
    c_.unreadKey(k);
    return false;
  }

  Console& c_;
  std::string requiredSize_;
  std::string_view file_;
  int64_t slots_ = 0;
  std::string search_;
};

}  // namespace

bool stockItemFits(std::string_view record, std::string_view requiredSize) {
  if (requiredSize == kAnyStockSize) return true;
  const SheetSize required = parseSheetSize(requiredSize);
  const SheetSize parent = parseSheetSize(readText(record, StockField::kParentSize));
  return !doesNotFit(parent.width, parent.depth, required.width, required.depth);
}

int64_t runStockPickList(Console& console, std::string_view requiredSize,
                         std::string_view stockFile) {
  PickList list(console, requiredSize, stockFile);
  return list.run();
}

}  // namespace est
