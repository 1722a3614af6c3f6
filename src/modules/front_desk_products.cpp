#include "modules/front_desk_products.h"

#include <array>
#include <optional>
#include <vector>

#include "platform/cp437.h"
#include "shared/front_desk_files.h"

namespace est {

namespace {

constexpr int kInner = 33;
constexpr int kRowsShown = 14;
constexpr char kPointer = '\x10';
constexpr char kUpDownArrow = '\x12';
constexpr int kRefusedTone = 135;
constexpr double kRefusedTicks = 5;

struct ListPlace {
  int r = 0;  // row offset
  int c = 0;  // column offset
};
constexpr ListPlace kCategoryPlace{0, 0};
constexpr ListPlace kProductPlace{2, 7};

void chirp(Console& c, int from, int to, int step) {
  for (int hz = from; step > 0 ? hz <= to : hz >= to; hz += step) c.tone(hz, hz / 7000.0);
}

// A text centred in the 33 columns: a blank added on each side until it is at least that long,
// then cut to it.
std::string centred(std::string text) {
  while (text.size() < static_cast<size_t>(kInner)) text = " " + text + " ";
  return text.substr(0, kInner);
}

std::string frameRow(const char* left, const char* fill, const char* right) {
  std::string line = left;
  for (int i = 0; i < kInner; ++i) line += fill;
  return cp437FromUtf8(line + right);
}

enum class ListEnd { Chosen, Left };

// One pick list: its 14 entries (the category list has two halves of them).
class PickList {
 public:
  PickList(Console& c, const ColorTable& colors, ListPlace at, bool categories,
           std::vector<std::string> names, int half, int row)
      : c_(c), colors_(colors), at_(at), categories_(categories), names_(std::move(names)), half_(half),
        row_(row) {}

  ListEnd run() {
    drawFrame();
    chirp(c_, 700, 1580, 80);
    drawTitle();
    drawEntries();
    for (;;) {
      c_.locate(screenRow(row_), at_.c + 24, false);
      const Key k = c_.readKey();
      if (k == keys::kEsc) return finish(ListEnd::Left);
      if (k == keys::kEnter || k == '\n') return finish(ListEnd::Chosen);
      const int before = row_;
      if (k == keys::kDown || k == '2') {
        row_ = row_ == kRowsShown ? 1 : row_ + 1;
        if (!categories_ && empty(row_)) row_ = 1;
      } else if (k == keys::kUp || k == '8') {
        row_ = row_ == 1 ? kRowsShown : row_ - 1;
        if (!categories_) {
          while (row_ > 1 && empty(row_)) --row_;
        }
      } else if (k == keys::kTab) {
        if (categories_) half_ = half_ == 1 ? 2 : 1;
        drawEntries();
        continue;
      } else {
        c_.tone(kRefusedTone, kRefusedTicks);
        continue;
      }
      drawEntry(before, false);
      drawEntry(row_, true);
    }
  }

  int half() const { return half_; }
  int row() const { return row_; }

 private:
  int screenRow(int entryRow) const { return at_.r + 6 + entryRow; }
  const std::string& name(int entryRow) const {
    return names_[static_cast<size_t>((half_ - 1) * kRowsShown + entryRow - 1)];
  }
  bool empty(int entryRow) const {
    const std::string& n = name(entryRow);
    return n.empty() || static_cast<unsigned char>(n[0]) < '!';
  }

  ListEnd finish(ListEnd end) {
    chirp(c_, 1600, 800, -80);
    return end;
  }

  void drawFrame() {
    useColors(c_, colors_, ColorRole::kData);
    const int col = at_.c + 23;
    const std::string side = cp437FromUtf8("║") + std::string(kInner, ' ') + cp437FromUtf8("║");
    c_.printAt(at_.r + 4, col, frameRow("╓", "─", "╖"));
    c_.printAt(at_.r + 5, col, side);
    c_.printAt(at_.r + 6, col, frameRow("╟", "─", "╢"));
    for (int i = 0; i < kRowsShown; ++i) c_.printAt(at_.r + 7 + i, col, side);
    c_.printAt(at_.r + 21, col, frameRow("╟", "─", "╢"));
    c_.printAt(at_.r + 22, col,
               cp437FromUtf8("║       ") + kUpDownArrow + cp437FromUtf8("=Select   ESC=Exit       ║"));
    c_.printAt(at_.r + 23, col, frameRow("╙", "─", "╜"));
  }

  void drawTitle() {
    useColors(c_, colors_, ColorRole::kFrame);
    c_.printAt(at_.r + 5, at_.c + 24, centred(categories_ ? "Front Desk Categories" : "Front Desk Products"));
    const std::string help = std::string(categories_ ? "TAB=Next  " : "") + kUpDownArrow + "=Select  ESC=Exit";
    c_.printAt(at_.r + 22, at_.c + 24, centred(help));
  }

  void drawEntry(int entryRow, bool current) {
    if (current) {
      useColors(c_, colors_, ColorRole::kHighlight);
      c_.printAt(screenRow(entryRow), at_.c + 24, std::string(1, kPointer) + name(entryRow));
      return;
    }
    useColors(c_, colors_, ColorRole::kFrame);
    c_.printAt(screenRow(entryRow), at_.c + 24, name(entryRow) + (categories_ ? " " : "        "));
  }

  void drawEntries() {
    for (int i = 1; i <= kRowsShown; ++i) drawEntry(i, false);
    drawEntry(row_, true);
  }

  Console& c_;
  const ColorTable& colors_;
  ListPlace at_;
  bool categories_;
  std::vector<std::string> names_;
  int half_;
  int row_;
};

}  // namespace

std::string pickFrontDeskProduct(Console& c, const ColorTable& colors,
                                 const std::function<std::string(const std::string&)>& readShopFile) {
  const auto categories = readCategories(readShopFile(kCategoryFileName));
  std::vector<std::string> categoryNames;
  for (const FrontDeskCategory& cat : categories) categoryNames.push_back(cat.name);
  int half = 1;
  int row = 1;
  for (;;) {
    PickList list(c, colors, kCategoryPlace, true, categoryNames, half, row);
    if (list.run() == ListEnd::Left) return std::string(1, kFrontDeskLeft);
    half = list.half();
    row = list.row();
    const FrontDeskCategory& chosen = categories[static_cast<size_t>((half - 1) * kRowsShown + row - 1)];
    const std::optional<std::string> fileName = productFileName(chosen.key);
    const auto products = readProducts(fileName ? readShopFile(*fileName) : std::string());
    // A category whose first product is empty has nothing to offer: the categories come back.
    if (products[0].empty()) continue;
    std::vector<std::string> productNames;
    for (const FrontDeskProduct& p : products) productNames.push_back(p.name);
    PickList productList(c, colors, kProductPlace, false, productNames, 1, 1);
    if (productList.run() == ListEnd::Left) continue;
    return products[static_cast<size_t>(productList.row() - 1)].slot;
  }
}

}  // namespace est
