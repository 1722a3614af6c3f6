/*
 * Edits the stock values of the shared state in a window, in two stages: the three carton counts
 * first, then the ten main fields. Both stages work on text copies and compare them with a second
 * copy taken before the edit, so a text the user left alone is not converted back. Up from the
 * stock number stores the main fields and returns to the carton counts, where Esc leaves the card;
 * Esc at the stock number takes the card's mark off the stock instead. One changed flag runs
 * through both stages and decides in store() whether the stock is marked.
 */
#include "modules/stock_card.h"

#include <array>
#include <string>
#include <string_view>

#include "modules/card_status.h"
#include "modules/window_field.h"
#include "platform/cp437.h"
#include "shared/encoding.h"
#include "shared/numbers.h"
#include "shared/picture.h"

namespace est {

namespace {

// The rows and columns below follow the text of kWindow and must move with it: its 12 lines fill
// rows 4 to 15, the stock number stands on row 5 and the first tier on row 10. The bottom shadow
// on row 16 covers columns 9 to 47, ending under the side shadow.
constexpr int kTopRow = 4;
constexpr int kLeftColumn = 7;
constexpr int kValueColumn = 23;
constexpr int kCartonColumn = 35;
constexpr int kFirstValueRow = 5;
constexpr int kFirstCartonRow = 10;
constexpr int kShadowRow = 16;
constexpr int kShadowColumn = 9;
constexpr int kShadowWidth = 39;
constexpr float kDefaultCaliper = 0.004f;
constexpr const char* kAmountPicture = "######.##";
constexpr const char* kCaliperPicture = "####.####";
constexpr const char* kCartonPicture = "##";

constexpr std::string_view kWindow[] = {
    "╔══════════════════════════════════════╗",  "║ Stock Number: ____                   ║█",
    "║ Description.: ______________________ ║█", "║ Parent Size.: _____________          ║█",
    "║ Weight/M....: _________              ║█", "║ M's/Carton..: _________              ║█",
    "║ $/M Sheets..: _________ @ __ Cartons ║█", "║ $/M Sheets..: _________ @ __ Cartons ║█",
    "║ $/M Sheets..: _________ @ __ Cartons ║█", "║ Caliper.....: _________              ║█",
    "║ Color.......: _______                ║█", "╚══════════════════════════════════════╝█",
};

// The main fields, top to bottom: which stock value or text each one edits.
enum MainField : int {
  // Field f is edited on row kFirstValueRow + f - 1, so the order here must stay that of the
  // window: kCaliper is 9 and lands on row 13. Counting starts at 1, which leaves element 0 of the
  // field arrays unused.
  kStockNumber = 1,
  kDescription,
  kParentSize,
  kWeight,
  kMPerCarton,
  kTierCost1,
  kTierCost2,
  kTierCost3,
  kCaliper,
  kColour,
  kMainFieldCount = kColour,
};
// Indexed by MainField; each width equals the run of underscores of that field in kWindow.
constexpr std::array<int, kMainFieldCount + 1> kMainWidths = {0, 4, 22, 13, 9, 9, 9, 9, 9, 9, 7};
constexpr std::array<int, 4> kCartonWidths = {0, 2, 2, 2};

// Stock value k of the shared state's indexing.
constexpr int kStockNumberValue = 1;
constexpr int kWeightValue = 2;
constexpr int kCaliperValue = 8;
constexpr int kMPerCartonValue = 9;
constexpr int kFirstCostValue = 10;    // tiers 1-3: 10-12
constexpr int kFirstCartonValue = 16;  // tiers 1-3: 16-18
constexpr int kStockNumberText = 1;
constexpr int kDescriptionText = 2;
constexpr int kParentSizeText = 3;
constexpr int kColourText = 4;

const std::string kCartonStatus = std::string("Use ") + std::string(kUpDownArrows.substr(0, 1)) +
                                  std::string(kUpDownArrows.substr(1, 1)) +
                                  " to Select Line.  If Non-Inv Stock, Use a 0 in Stock Number.";
constexpr std::string_view kMainStatus =
    "If Non-Inv Stock, Use a 0 in Stock Number. To Erase, hit ESC at Stock Number.";

class StockCard {
 public:
  StockCard(Console& c, SharedState& s) : c_(c), s_(s) {}

  StockCardResult run() {
    drawWindow();
    // Done before the values are shown, so the default appears in the window. It does not count as
    // a change, and it stays in the shared state even when the card is left with Esc.
    if (s_.stockValues[kCaliperValue] == 0) s_.stockValues[kCaliperValue] = kDefaultCaliper;
    showValues();
    int cartonField = 1;
    for (;;) {
      // On the first round this returns changed false. After a return from the main fields the
      // flag may already be true, because store() has run by then.
      if (!editCartons(cartonField)) return {StockCardEnd::Left, changed_};
      // Taken afresh on each round, so after Up from the stock number the fields start from what
      // the last store() left, including the tier costs it filled in.
      std::array<std::string, kMainFieldCount + 1> typed = mainTexts();
      const std::array<std::string, kMainFieldCount + 1> before = typed;
      showCardStatus(c_, s_.colorTable, kMainStatus);
      fieldColours();
      WindowFields f{typed, kMainWidths, 1, kMainFieldCount, 1, kFirstValueRow, kValueColumn};
      const Key k = editWindowField(c_, f, kCardFieldRules);
      // Esc in another field does not erase; it goes on to store() like the other keys that end
      // the edit.
      if (k == keys::kEsc && f.field == kStockNumber) {
        erase();
        return {StockCardEnd::Erased, false};
      }
      store(typed, before);
      // The main fields are already stored here; the edit resumes at the third carton count, the
      // line nearest to them.
      if (k == keys::kUp && f.field == kStockNumber) {
        cartonField = 3;
        continue;
      }
      return {StockCardEnd::Stored, changed_};
    }
  }

 private:
  float& value(int k) { return s_.stockValues[static_cast<size_t>(k)]; }
  std::string& text(int k) { return s_.stockTexts[static_cast<size_t>(k)]; }
  void fieldColours() { useColors(c_, s_.colorTable, ColorPair{9, 2}); }

  void drawWindow() {
    useColors(c_, s_.colorTable, ColorRole::kHighlight);
    int row = kTopRow;
    for (std::string_view line : kWindow) c_.printAt(row++, kLeftColumn, cp437FromUtf8(line));
    useColors(c_, s_.colorTable, ColorRole::kData);
    // 0xDF is the upper half block of code page 437, which makes the shadow under the window half
    // a row high.
    c_.printAt(kShadowRow, kShadowColumn, std::string(kShadowWidth, '\xDF'));
  }

  void showValues() {
    fieldColours();
    const int c = kValueColumn;
    c_.printAt(kFirstValueRow, c, text(kStockNumberText));
    c_.printAt(kFirstValueRow + 1, c, text(kDescriptionText));
    c_.printAt(kFirstValueRow + 2, c, text(kParentSizeText));
    c_.printAt(kFirstValueRow + 3, c, formatUsing(kAmountPicture, value(kWeightValue)));
    c_.printAt(kFirstValueRow + 4, c, formatUsing(kAmountPicture, value(kMPerCartonValue)));
    for (int tier = 0; tier < 3; ++tier) {
      c_.printAt(kFirstCartonRow + tier, c,
                 formatUsing(kAmountPicture, value(kFirstCostValue + tier)));
      c_.printAt(kFirstCartonRow + tier, kCartonColumn,
                 formatUsing(kCartonPicture, value(kFirstCartonValue + tier)));
    }
    c_.printAt(kFirstValueRow + 8, c, formatUsing(kCaliperPicture, value(kCaliperValue)));
    c_.printAt(kFirstValueRow + 9, c, text(kColourText));
  }

  // The carton counts of the three tiers; false when they were left with Esc.
  bool editCartons(int startField) {
    showCardStatus(c_, s_.colorTable, kCartonStatus);
    fieldColours();
    std::array<std::string, 4> counts;
    for (int tier = 1; tier <= 3; ++tier)
      counts[static_cast<size_t>(tier)] = numberTextTrimmed(value(kFirstCartonValue + tier - 1));
    const std::array<std::string, 4> before = counts;
    // The row passed is that of the field the edit starts in: start field 3 gives 10 + 3 - 1 = 12,
    // the row of the third tier.
    WindowFields f{counts,       kCartonWidths, 1, 3, startField, kFirstCartonRow + startField - 1,
                   kCartonColumn};
    if (editWindowField(c_, f, kCardFieldRules) == keys::kEsc) return false;
    for (int tier = 1; tier <= 3; ++tier) {
      const size_t i = static_cast<size_t>(tier);
      // A changed count only raises the changed flag; the mark on the stock is set when store()
      // runs after the main fields.
      if (counts[i] != before[i]) storeNumber(kFirstCartonValue + tier - 1, counts[i]);
    }
    return true;
  }

  std::array<std::string, kMainFieldCount + 1> mainTexts() {
    std::array<std::string, kMainFieldCount + 1> t;
    t[kStockNumber] = trimField(text(kStockNumberText));
    t[kDescription] = trimField(text(kDescriptionText));
    t[kParentSize] = trimField(text(kParentSizeText));
    t[kWeight] = numberTextTrimmed(value(kWeightValue));
    t[kMPerCarton] = numberTextTrimmed(value(kMPerCartonValue));
    for (int tier = 0; tier < 3; ++tier)
      t[kTierCost1 + tier] = numberTextTrimmed(value(kFirstCostValue + tier));
    t[kCaliper] = numberTextTrimmed(value(kCaliperValue));
    t[kColour] = trimField(text(kColourText));
    return t;
  }

  // A number field whose text the user changed is stored when its value differs; a field left as
  // it was shown keeps the stored value exactly (its text need not give back the same single).
  void storeNumber(int k, const std::string& typed) {
    const float v = basicVal(typed);
    // The text may differ while the number does not: 12.5 retyped as 12.50 is no change.
    if (v == value(k)) return;
    value(k) = v;
    changed_ = true;
  }
  // Typing only the first letters of a stored text keeps the stored text.
  void storeUnlessPrefix(int k, const std::string& typed) {
    // An emptied field is a prefix of any text as well, so it too keeps what is stored.
    if (text(k).starts_with(typed)) return;
    text(k) = typed;
    changed_ = true;
  }

  void store(const std::array<std::string, kMainFieldCount + 1>& t,
             const std::array<std::string, kMainFieldCount + 1>& before) {
    const auto edited = [&](int field) {
      return t[static_cast<size_t>(field)] != before[static_cast<size_t>(field)];
    };
    if (edited(kStockNumber)) {
      const std::string& typed = t[kStockNumber];
      // Text and value are both checked because a prefix can be another number: with 0012 stored,
      // typing 0 matches the start of the text, but its value is 0 and not 12, so both are
      // replaced.
      if (!text(kStockNumberText).starts_with(typed) ||
          basicVal(typed) != value(kStockNumberValue)) {
        text(kStockNumberText) = typed;
        value(kStockNumberValue) = basicVal(typed);
        changed_ = true;
      }
    }
    if (edited(kDescription)) storeUnlessPrefix(kDescriptionText, t[kDescription]);
    if (edited(kParentSize)) storeUnlessPrefix(kParentSizeText, t[kParentSize]);
    if (edited(kWeight)) storeNumber(kWeightValue, t[kWeight]);
    if (edited(kMPerCarton)) storeNumber(kMPerCartonValue, t[kMPerCarton]);
    for (int tier = 0; tier < 3; ++tier) {
      if (edited(kTierCost1 + tier))
        storeNumber(kFirstCostValue + tier, t[static_cast<size_t>(kTierCost1 + tier)]);
    }
    if (edited(kCaliper)) {
      storeNumber(kCaliperValue, t[kCaliper]);
      // Emptying the field stores 0 first and then falls back to the default, so a stored 0.005
      // becomes 0.004 and the card counts as changed.
      if (value(kCaliperValue) == 0) value(kCaliperValue) = kDefaultCaliper;
    }
    // Unlike description and parent size, the colour is compared as a whole, so it can be
    // shortened or emptied.
    if (edited(kColour) && trimField(text(kColourText)) != t[kColour]) {
      text(kColourText) = t[kColour];
      changed_ = true;
    }
    // A tier without a cost of its own costs what the first tier costs.
    const float first = value(kFirstCostValue);
    if (first != 0) {
      // Runs after the typed costs are stored, so costs of 30, 0 and 28 become 30, 30 and 28. A
      // tier filled this way holds a cost of its own from then on and does not follow a later
      // change of the first.
      for (int tier = 1; tier < 3; ++tier) {
        if (value(kFirstCostValue + tier) != 0) continue;
        value(kFirstCostValue + tier) = first;
        changed_ = true;
      }
    } else {
      // With no first tier cost the card counts as changed even when no field was edited, so the
      // stock is marked below.
      changed_ = true;
    }
    // Follows the fallback above, so the worksheet gets the final caliper, whether or not anything
    // changed.
    s_.caliper() = value(kCaliperValue);
    if (changed_) {
      s_.stockCardMark() = "STK";
      s_.stockWindowAdjusted = 1;
    }
  }

  // The card no longer stands for the stock: the stock number entry names the stored number.
  void erase() {
    changed_ = false;
    s_.stockCardMark().clear();
    s_.stockWindowAdjusted = 0;
    const float stored = value(kStockNumberValue);
    // The fraction is cut off and a number not above 0 becomes 0; the padding below makes four
    // digits, so 7 gives 0007 and 0 gives 0000.
    std::string digits = numberTextTrimmed(stored > 0 ? basicFix(stored) : 0.0f);
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    text(kStockNumberText) = digits;
    const float entry = basicVal(s_.replacedStockEntry());
    // An entry that already names the stored number is left as typed, unless that number is 0,
    // which is always rewritten as 0000 with its slash.
    if (entry != stored || entry == 0) s_.replacedStockEntry() = " " + digits + "/";
  }

  Console& c_;
  SharedState& s_;
  // Kept across the rounds of run(), so a change made in an earlier round still counts at the end;
  // erase() resets it.
  bool changed_ = false;
};

}  // namespace

StockCardResult editStockCard(Console& console, SharedState& state) {
  StockCard card(console, state);
  return card.run();
}

}  // namespace est
