#include "modules/inventory_modifications.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "modules/window_field.h"
#include "platform/cp437.h"
#include "shared/encoding.h"
#include "shared/numbers.h"
#include "shared/picture.h"

namespace est {

namespace {

// Rows and columns from the window's own row R and column C.
constexpr int kCommandRowOffset = 11;
constexpr int kWaitColumnOffset = 22;
constexpr int kKeyColumnOffset = 19;
constexpr int kNumberRowOffset = 4;
constexpr int kNumberColumnOffset = 18;
constexpr int kNumberWidth = 4;
constexpr int kFirstFieldRowOffset = 5;
constexpr int kFieldColumnOffset = 14;

constexpr std::string_view kWindow[] = {
    "  ╓────────────────────────────────────╖   ", "  ║       Inventory Modifications      ║   ",
    "  ╟────────────────────────────────────╢   ", "  ║ Inventory No: ____                 ║   ",
    "  ║  Descrip: ______________________   ║   ", "  ║     Size: _____________            ║   ",
    "  ║ Weight/M: ______                   ║   ", "  ║  Caliper: ______                   ║   ",
    "  ║   Cost/M: ________                 ║   ", "  ╟────────────────────────────────────╢   ",
};
constexpr std::string_view kBottom = "  ╙────────────────────────────────────╜   ";

constexpr std::string_view kWaiting = "  ║        ESC=Exit   R=Revise         ║   ";
constexpr std::string_view kAskNumber = "  ║    <RET>=Exit   Enter Stk Nmbr     ║  ";
constexpr std::string_view kNotAnItem = "  ║     Non-Valid Stk #. Hit A Key.    ║   ";
constexpr std::string_view kAskRevisions = "  ║    ESC=Exit     Enter Revisions    ║   ";
constexpr std::string_view kCheckSize = "  ║  Check Dimensions! Use WxD Format  ║   ";
constexpr std::string_view kAskPost = "  ║    ESC=Exit      P=Post Changes    ║   ";
// Cases that the shop's files, not the user, bring about.
constexpr std::string_view kNoCatalogue = "  ║   No Valid STOCKCAT.DAT. Hit Key.  ║   ";
constexpr std::string_view kNoStockFile = "  ║     No Stock File. Hit A Key.      ║   ";

// The group of fields, top to bottom.
enum Field : int { kDescription = 1, kSize, kWeight, kCaliper, kCost, kFieldCount = kCost };
constexpr std::array<int, kFieldCount + 1> kWidths = {0, 23, 13, 6, 6, 8};
using Fields = std::array<std::string, kFieldCount + 1>;

constexpr int kWeightValue = 2;
constexpr int kCaliperValue = 8;
constexpr int kFirstCostValue = 10;  // tiers 1-3: 10-12
constexpr int kDescriptionText = 2;
constexpr int kSizeText = 3;

std::string withoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A parent size is width, "x", depth: no blank inside, and an x.
bool sizeIsWxD(const std::string& size) {
  return size.find(' ') == std::string::npos &&
         (size.find('x') != std::string::npos || size.find('X') != std::string::npos);
}

class InventoryModifications {
 public:
  InventoryModifications(Platform& p, int column, int row, const ColorTable& colors,
                         const PathTable& pathTable)
      : p_(p), c_(p.console), column_(column), row_(row), colors_(colors),
        pathTable_(pathTable) {}

  void run() {
    const std::optional<StockCatalogue> catalogue = readStockCatalogueFor(p_.paths, pathTable_);
    drawWindow();
    if (!catalogue || catalogue->modificationsLimit() < 1) {
      refuse(kNoCatalogue);
      return;
    }
    limit_ = catalogue->modificationsLimit();
    for (;;) {
      const Key k = keyAt(c_, commandRow(), column_ + kWaitColumnOffset);
      if (k == keys::kEsc) return;
      if (k == 'R' || k == 'r') revise();
    }
  }

 private:
  int commandRow() const { return row_ + kCommandRowOffset; }
  int fieldColumn() const { return column_ + kFieldColumnOffset; }
  int fieldRow(int field) const { return row_ + kFirstFieldRowOffset + field - 1; }
  void labels() { useColors(c_, colors_, ColorRole::kData); }
  void values() { useColors(c_, colors_, ColorRole::kFrame); }

  void drawWindow() {
    labels();
    int row = row_ + 1;
    for (std::string_view line : kWindow) c_.printAt(row++, column_, cp437FromUtf8(line));
    commandLine(kWaiting);
    c_.printAt(commandRow() + 1, column_, cp437FromUtf8(kBottom));
  }
  void commandLine(std::string_view text) {
    labels();
    c_.printAt(commandRow(), column_, cp437FromUtf8(text));
  }
  Key keyForMessage() { return keyAt(c_, commandRow(), column_ + kKeyColumnOffset); }
  void refuse(std::string_view message) {
    labels();
    soundRefusal(c_);
    commandLine(message);
    keyForMessage();
  }

  void revise() {
    for (;;) {
      commandLine(kAskNumber);
      values();
      const int numberColumn = column_ + kNumberColumnOffset;
      const TypedStockNumber number = normaliseStockNumber(
          editEmptyField(c_, row_ + kNumberRowOffset, numberColumn, kNumberWidth).text);
      if (number.number < 1 || number.number > limit_) {
        drawWindow();
        return;
      }
      values();
      c_.printAt(row_ + kNumberRowOffset, numberColumn, number.shown);
      std::optional<RecordFile> file = openStockFileFor(p_.paths, pathTable_);
      if (!file) {
        refuse(kNoStockFile);
        drawWindow();
        return;
      }
      const int64_t n = static_cast<int64_t>(number.number);
      const std::string record = number.whole() ? file->read(n) : std::string();
      if (!number.whole() || !isLiveStockItem(record, n)) {
        file->close();
        refuse(kNotAnItem);
        drawWindow();
        continue;
      }
      const StockItem item = readStockItem(record);
      showItem(item);
      commandLine(kAskRevisions);
      const Fields shown = fieldsOf(item);
      Fields typed = shown;
      const Key ended = editFields(typed);
      if (ended == keys::kEsc) {
        file->close();
        drawWindow();
        return;
      }
      commandLine(kAskPost);
      const Key k = keyForMessage();
      if (k == 'P' || k == 'p') {
        if (!post(*file, n, shown, typed)) {
          file->close();
          refuse(kNotAnItem);
          drawWindow();
          return;
        }
      }
      file->close();
      drawWindow();
      return;
    }
  }

  void showItem(const StockItem& item) {
    values();
    const int col = fieldColumn();
    c_.printAt(fieldRow(kDescription), col, item.description());
    c_.printAt(fieldRow(kSize), col, item.parentSize());
    c_.printAt(fieldRow(kWeight), col, formatUsing("###.##", item.values[kWeightValue]));
    c_.printAt(fieldRow(kCaliper), col, formatUsing(".#####", item.values[kCaliperValue]));
    c_.printAt(fieldRow(kCost), col, formatUsing("#####.##", item.costPerM(1)));
  }

  static Fields fieldsOf(const StockItem& item) {
    Fields f;
    f[kDescription] = trimField(item.description());
    f[kSize] = trimField(item.parentSize());
    f[kWeight] = numberTextTrimmed(item.values[kWeightValue]);
    f[kCaliper] = numberTextTrimmed(item.values[kCaliperValue]);
    f[kCost] = numberTextTrimmed(item.costPerM(1));
    return f;
  }

  // The group of fields until it is left with a size of the form WxD (Esc too must leave one).
  Key editFields(Fields& typed) {
    for (;;) {
      values();
      WindowFields f{typed, kWidths, 1, kFieldCount, 1, fieldRow(1), fieldColumn()};
      const Key k = editWindowField(c_, f);
      typed[kSize] = withoutTrailingBlanks(typed[kSize]);
      if (sizeIsWxD(typed[kSize])) return k;
      commandLine(kCheckSize);
      keyForMessage();
    }
  }

  // The edits put on the record as it stands now; a field left as it was shown keeps what the
  // record holds. The cost typed (or kept) becomes the cost of every tier. False when the item
  // is gone.
  bool post(RecordFile& file, int64_t n, const Fields& shown, const Fields& typed) {
    const auto edited = [&](int field) {
      return typed[static_cast<size_t>(field)] != shown[static_cast<size_t>(field)];
    };
    const std::optional<StockItem> written =
        updateStockRecord(file, n, p_.clock, [&](StockItem& item) {
          if (edited(kDescription)) item.texts[kDescriptionText] = typed[kDescription];
          if (edited(kSize)) item.texts[kSizeText] = typed[kSize];
          if (edited(kWeight)) item.values[kWeightValue] = typedValue(typed[kWeight]);
          if (edited(kCaliper)) item.values[kCaliperValue] = typedValue(typed[kCaliper]);
          const float cost = edited(kCost) ? typedValue(typed[kCost]) : item.costPerM(1);
          for (int tier = 0; tier < 3; ++tier) item.values[kFirstCostValue + tier] = cost;
        });
    return written.has_value();
  }

  Platform& p_;
  Console& c_;
  int column_;
  int row_;
  const ColorTable& colors_;
  const PathTable& pathTable_;
  float limit_ = 0;
};

}  // namespace

void runInventoryModifications(Platform& platform, int column, int row, const ColorTable& colors,
                               const PathTable& pathTable) {
  if (column == 0) {
    column = kInventoryModificationsColumn;
    row = kInventoryModificationsRow;
  }
  InventoryModifications(platform, column, row, colors, pathTable).run();
}

}  // namespace est
