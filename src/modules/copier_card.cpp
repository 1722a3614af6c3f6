/*
 * Shows the copier card, lets its five fields be edited and turns the counts into worksheet
 * values. run fills the fields from the state if the worksheet is already a copier job, draws the
 * window and hands over to editFields, which moves from field to field and calls chooseProduct for
 * the code. finish then decides whether the counts make a job. Editing works on the copies in
 * fields_; the worksheet values and saved strings change only in finish, so a card that ends
 * before that leaves them untouched.
 */
#include "modules/copier_card.h"

#include <array>
#include <string>
#include <string_view>

#include "modules/card_status.h"
#include "modules/window_field.h"
#include "platform/cp437.h"
#include "shared/encoding.h"
#include "shared/numbers.h"

namespace est {

namespace {

constexpr float kCopierPress = 99;
constexpr float kFirstPress = 1;
constexpr int kTitleRow = 3;
constexpr int kTitleColumn = 10;
constexpr int kTopRow = 7;
constexpr int kLeftColumn = 9;
constexpr int kValueColumn = 24;
// The seven window lines fill rows 7 to 13, so the lower shadow falls on row 14. Its 23 characters
// from column 11 end at column 33, under the shadow at the right edge.
constexpr int kShadowRow = 14;
constexpr int kShadowColumn = 11;
constexpr int kShadowWidth = 23;
constexpr size_t kSavedCodeLength = 8;
constexpr int kPageStep = 10;
constexpr int kLowHertz = 1000;
constexpr int kHighHertz = 2000;
constexpr int kLastInventoryNumber = 999;

constexpr std::string_view kWindow[] = {
    "╔══════════════════════╗",  "║ Prod Code..: _______ ║█", "║ # Sets.....: _______ ║█",
    "║ # 1-Sided..: _______ ║█", "║ # 2-Sided..: _______ ║█", "║ Inventory #: _______ ║█",
    "╚══════════════════════╝█",
};

// The card's fields, each on row kTopRow + field, and where the worksheet keeps them.
enum CardField : int {
  kCode = 1,
  kSets,
  kOneSided,
  kTwoSided,
  kInventory,
  kFieldCount = kInventory
};
// Fields count from 1; entry 0 is a filler that lets a field number serve directly as the index,
// here and in the tables below.
constexpr std::array<int, kFieldCount + 1> kWidths = {0, 7, 7, 7, 7, 7};
constexpr std::array<int, kFieldCount + 1> kSavedIn = {0, 2, 4, 5, 6, 7};  // pressStrings entries

const std::string kCodeStatus = std::string("Use ") + std::string(kUpDownArrows) +
                                " to Select Product Code.  F1=Help.  Hit ENTER to Select.";
constexpr std::string_view kCountStatus[kFieldCount + 1] = {
    "",
    "",
    "Enter Number of Sets This Job",
    "Enter Number of 1 Sided Originals",
    "Enter Number of 2 Sided Originals",
    "Enter Inventory Number, if Desired",
};
constexpr std::string_view kNoProducts = "COPIER.DAT Holds No Products. Type a Product Code.";

int rowOf(int field) { return kTopRow + field; }

// A count as the card takes it: a negative count counts as none.
float countOf(const std::string& text) {
  const float v = basicVal(text);
  return v > 0 ? v : 0;
}

class CopierCard {
 public:
  CopierCard(Console& c, SharedState& s, std::span<const std::string> products)
      : c_(c), s_(s), products_(products), copierJob_(s.pressNumber() == kCopierPress) {}

  CopierCardEnd run() {
    // On any other press the fields start empty instead of showing what pressStrings holds.
    if (copierJob_) {
      for (int f = 1; f <= kFieldCount; ++f) fields_[static_cast<size_t>(f)] = saved(f);
      fields_[kCode] = fields_[kCode].substr(0, kSavedCodeLength);
    }
    useColors(c_, s_.colorTable, ColorRole::kData);
    c_.printAt(kTitleRow, kTitleColumn, " COPIER   ");
    // While the card is open F1 types the "?" that chooseProduct answers with the product browser.
    c_.functionKeys().define(1, "?\r");
    drawWindow();
    const CopierCardEnd end = editFields();
    // Every return of editFields comes back through here, so F1 gets its usual text again however
    // the card was left.
    c_.functionKeys().define(1, "*\r");
    return end;
  }

 private:
  std::string& saved(int field) {
    return s_.pressStrings[static_cast<size_t>(kSavedIn[static_cast<size_t>(field)])];
  }
  std::string& field(int f) { return fields_[static_cast<size_t>(f)]; }
  void show(int f) {
    showWindowField(c_, rowOf(f), kValueColumn, field(f), kWidths[static_cast<size_t>(f)]);
  }

  void drawWindow() {
    useColors(c_, s_.colorTable, ColorRole::kHighlight);
    int row = kTopRow;
    for (std::string_view line : kWindow) c_.printAt(row++, kLeftColumn, cp437FromUtf8(line));
    // The values go on after the box, whose underscores would otherwise overwrite them.
    for (int f = 1; f <= kFieldCount; ++f) show(f);
    useColors(c_, s_.colorTable, ColorRole::kData);
    c_.printAt(kShadowRow, kShadowColumn, std::string(kShadowWidth, '\xDF'));
    useColors(c_, s_.colorTable, ColorRole::kFrame);
  }

  Key editOne(int f) {
    // The same field is given three times, which holds the editor to that one field; editFields
    // decides from the returned key where to go next.
    WindowFields w{fields_, kWidths, f, f, f, rowOf(f), kValueColumn};
    return editWindowField(c_, w, kCardFieldRules);
  }

  CopierCardEnd editFields() {
    int f = kCode;
    bool codeStatus = true;  // false while the browser's message stands on the status line
    while (f <= kFieldCount) {
      if (f == kCode) {
        if (codeStatus) showCardStatus(c_, s_.colorTable, kCodeStatus);
        useColors(c_, s_.colorTable, ColorRole::kFrame);
        // Esc at the code leaves a worksheet on another press alone, but on a copier job it goes
        // through finish, so the changes made so far count.
        if (editOne(kCode) == keys::kEsc) return copierJob_ ? finish() : CopierCardEnd::Left;
        // Set before the call: with no products, chooseProduct may put its own message on the
        // status line, and the next pass must not write over it.
        codeStatus = !products_.empty();
        if (chooseProduct()) {
          f = kSets;
          codeStatus = true;
        }
        continue;
      }
      showCardStatus(c_, s_.colorTable, kCountStatus[f]);
      useColors(c_, s_.colorTable, ColorRole::kFrame);
      const Key k = editOne(f);
      // Esc in a later field does not discard the card; finish judges the counts as they stand.
      if (k == keys::kEsc) break;
      // Up goes back one field, from the sets to the product code; another key goes forward, and
      // stepping past the inventory number ends the loop.
      f += k == keys::kUp ? -1 : 1;
    }
    return finish();
  }

  // The code typed names the first product that begins with it (a code that names none is kept
  // as typed); no code or "?" opens the product browser. False: the browser was left without a
  // choice, and the code is asked for again.
  bool chooseProduct() {
    const std::string code = trimField(field(kCode));
    if (code.empty() || code == "?") {
      const int chosen = browse();
      // Leaving the browser without a choice empties the code, so Enter on the empty field opens
      // it again.
      field(kCode) = chosen < 0 ? std::string() : trimField(products_[static_cast<size_t>(chosen)]);
      show(kCode);
      return chosen >= 0;
    }
    field(kCode) = code;
    for (const std::string& product : products_) {
      // The first match in record order wins: with AA1, AB2 and AB3, typing "AB" gives AB2.
      if (product.starts_with(code)) {
        field(kCode) = trimField(product);
        break;
      }
    }
    show(kCode);
    return true;
  }

  // The products one at a time in the code field; the index chosen, or -1.
  int browse() {
    const int last = static_cast<int>(products_.size()) - 1;
    // An empty list has to be turned away here, since the loop below reads a product at once.
    if (last < 0) {
      soundWarningBeep(c_);
      showCardStatus(c_, s_.colorTable, kNoProducts);
      useColors(c_, s_.colorTable, ColorRole::kFrame);
      return -1;
    }
    int i = 0;
    for (;;) {
      c_.printAt(rowOf(kCode), kValueColumn, fixedText(products_[static_cast<size_t>(i)], 7));
      c_.locate(rowOf(kCode), kValueColumn, true);
      const Key k = c_.readKey();
      if (k == keys::kEsc) return -1;
      if (k == keys::kEnter || k == '\n') return i;
      if (k == keys::kEnd) {
        i = last;
        c_.tone(kHighHertz, 1);
      } else if (k == keys::kHome) {
        i = 0;
        c_.tone(kLowHertz, 1);
      } else if (k == keys::kPgDn || k == keys::kDown) {
        i = stepTo(i + (k == keys::kPgDn ? kPageStep : 1), last);
      } else if (k == keys::kPgUp || k == keys::kUp) {
        // A key with no meaning of its own steps to the next product without a tone; past the last
        // one it leaves the browser with no choice.
        i = stepTo(i - (k == keys::kPgUp ? kPageStep : 1), last);
      } else if (++i > last) {
        return -1;
      }
    }
  }
  // A move past either end stops there with that end's tone.
  int stepTo(int i, int last) {
    // With last at 8, Page Down from 3 asks for 13 and stops at 8 with the high tone. Landing
    // exactly on the last product makes no sound.
    if (i > last) {
      c_.tone(kHighHertz, 1);
      return last;
    }
    if (i < 0) {
      c_.tone(kLowHertz, 1);
      return 0;
    }
    return i;
  }

  CopierCardEnd finish() {
    const float sets = countOf(field(kSets));
    const float oneSided = countOf(field(kOneSided));
    const float twoSided = countOf(field(kTwoSided));
    // A job needs at least one set and at least one original of either kind.
    const bool job = oneSided + twoSided != 0 && sets != 0;
    // A card opened on another press and left without a job changes nothing.
    if (!job && !copierJob_) return CopierCardEnd::NotCompleted;
    if (job) {
      s_.pressNumber() = kCopierPress;
      s_.pressSheets() = oneSided + twoSided;
      // A two-sided original is one sheet but two runs: 3 one-sided and 2 two-sided originals make
      // 5 press sheets, 7 runs and 7 plates.
      s_.pressRuns() = oneSided + 2 * twoSided;
      s_.otherPlates() = s_.pressRuns();
      s_.metalPlates() = 0;
      s_.quantity1() = sets;
      const float inventory = basicFix(basicVal(field(kInventory)));
      if (inventory >= 1 && inventory <= kLastInventoryNumber) {
        std::string digits = numberTextTrimmed(inventory);
        // Inventory number 7 becomes " 007/". The limit of 999 keeps the text to three digits; a
        // longer one would make the unsigned subtraction wrap round.
        digits.insert(0, 3 - digits.size(), '0');
        s_.stockEntry() = " " + digits + "/";
      } else {
        s_.stockEntry().clear();
        s_.replacedStockEntry().clear();
      }
    } else {
      field(kCode).clear();
      field(kTwoSided).clear();
      s_.pressNumber() = kFirstPress;
    }
    // Reached with or without a job, so a former copier job also has its saved texts replaced. The
    // card on another press without a job has returned before this.
    for (int f = 1; f <= kFieldCount; ++f) saved(f) = field(f);
    return job ? CopierCardEnd::CopierJob : CopierCardEnd::NoCopierJob;
  }

  Console& c_;
  SharedState& s_;
  std::span<const std::string> products_;
  // Fixed when the card opens, so it still tells what the worksheet was after finish has stored a
  // new press number.
  const bool copierJob_;
  std::array<std::string, kFieldCount + 1> fields_;
};

}  // namespace

CopierCardEnd editCopierCard(Console& console, SharedState& state,
                             std::span<const std::string> products) {
  CopierCard card(console, state, products);
  return card.run();
}

}  // namespace est
