/*
 * Adds sheets to a stock item or depletes it, and revises its cost per M, in a window with a
 * command line at its foot. run() waits for a key and hands R to revise(), which asks for the
 * stock number, the quantity in sheets and the costs, and gives back the key to go on with. The
 * item read at the start serves for display and for choosing the tier; the answers are gathered
 * first and written in one step by update(), so a revision abandoned halfway leaves the record as
 * it was.
 */
#include "modules/stock_manager.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cp437.h"
#include "shared/numbers.h"
#include "shared/picture.h"

namespace est {

namespace {

constexpr int kColumn = 23;
constexpr int kRow = 3;
constexpr int kLeft = 22;
// The 15 lines of kWindow fill rows 4 to 18, the command line is row 19 and the bottom border row
// 20; the field rows below depend on this.
constexpr int kTopRow = 4;
constexpr int kCommandRow = 19;
constexpr int kKeyColumn = 39;

constexpr int kNumberRow = 7;
constexpr int kNumberColumn = 40;
constexpr int kNumberWidth = 4;
constexpr int kDescriptionRow = 8;
constexpr int kSizeRow = 9;
constexpr int kTextColumn = 32;
constexpr int kWeightColumn = 48;
constexpr int kCartonsRow = 10;
constexpr int kSheetsRow = 11;
constexpr int kRevisedCartonsRow = 16;
constexpr int kRevisedSheetsRow = 17;
constexpr int kCountColumn = 43;
constexpr int kQuantityRow = 14;
constexpr int kQuantityColumn = 44;
constexpr int kQuantityWidth = 9;

// The cost dialogue over rows 12-14.
constexpr int kTierRow = 12;
// The cost dialogue prints over the quantity lines of the window, which come back when
// drawWindow() runs.
constexpr int kTierColumn = 30;
constexpr int kTierWidth = 19;
constexpr int kCostRow = 13;
constexpr int kRevisedRow = 14;
constexpr int kLabelColumn = 26;
constexpr int kCostColumn = 43;
constexpr int kCostWidth = 9;
// One column left of the entry field, so that the formatted cost lines up with the current cost,
// which is printed right after its 16-character label: 26 + 16 = 42.
constexpr int kEnteredCostColumn = 42;
constexpr int kAnswerColumn = 47;

constexpr const char* kWeightPicture = "###.##";
constexpr const char* kCartonsPicture = "####.##";
constexpr const char* kSheetsPicture = "#######";
constexpr const char* kCostPicture = "$$######.##";

constexpr std::string_view kWindow[] = {
    "  ╓─────────────────────────────╖   ", "  ║ Add/Deplete Inventory Stock ║   ",
    "  ╟─────────────────────────────╢   ", "  ║ Inventory No: ____          ║   ",
    "  ║ Desc:                       ║   ", "  ║ Size:              Wt:      ║   ",
    "  ║ Current Cartons:            ║   ", "  ║ Current Sheets.:            ║   ",
    "  ║                             ║   ", "  ║ Quantity of Parent Sheets   ║   ",
    "  ║ To Add (Deplete): _________ ║   ", "  ║                             ║   ",
    "  ║ Revised Cartons:            ║   ", "  ║ Revised Sheets.:            ║   ",
    "  ╟─────────────────────────────╢   ",
};
constexpr std::string_view kBottom = "  ╙─────────────────────────────╜   ";

constexpr std::string_view kWaiting = "  ║     ESC=Exit   R=Revise     ║   ";
constexpr std::string_view kAskNumber = "  ║ <RET>=Exit   Enter Stk Nmbr ║  ";
constexpr std::string_view kAskQuantity = "  ║ <RET>=Exit   Enter Quantity ║   ";
constexpr std::string_view kNotAnItem = "  ║ Non-Valid Stk #. Hit A Key. ║   ";
// Cases that the shop's files, not the user, bring about.
constexpr std::string_view kNoCartonSize = "  ║ Non-Valid M's/Ctn. Hit Key. ║   ";
constexpr std::string_view kNoCatalogue = "  ║ No Valid STOCKCAT.DAT. Key. ║   ";
constexpr std::string_view kNoStockFile = "  ║ No Stock File. Hit A Key.   ║   ";

constexpr std::string_view kCurrentCost = "Current Cost/M.:";
constexpr std::string_view kRevisedCost = "Revised Cost/M.: _________ ";
constexpr std::string_view kAverageOrUpdate = "A=Average  U=Update: _     ";
constexpr std::string_view kIsThisCorrect = "Is This Correct Y/N: _     ";
constexpr std::string_view kUpdatedCost = "Updated Cost/M.:";
constexpr std::string_view kAveragedCost = "Average Cost/M.:";

constexpr int kLastTier = 3;

// Whole sheets of an item's cartons.
float sheetsOf(const StockItem& item) {
  // Multiplied in double and rounded down: 2.5 cartons at 1.5 M per carton are 3750 sheets.
  return basicInt(static_cast<double>(item.currentCartons()) * item.mPerCarton() * 1000);
}

// The carton count from which a tier applies; a break of 0 stands for 1, 4 and 16, as the
// worksheet and the calculation read it.
float tierBreak(const StockItem& item, int tier) {
  return cartonBreakOrDefault(item.cartonBreak(tier), tier);
}

// The tier a quantity of sheets is bought at (a depletion is always at tier 1).
int tierOf(const StockItem& item, float sheets) {
  // With 1.5 M per carton and breaks of 0, the tiers begin at 4 x 1500 = 6000 and 16 x 1500 =
  // 24000 sheets: 5999 is tier 1, 6000 is tier 2. A negative quantity lies below both limits and
  // falls to tier 1.
  const double perCarton = static_cast<double>(item.mPerCarton()) * 1000;
  if (sheets < tierBreak(item, 2) * perCarton) return 1;
  if (sheets < tierBreak(item, 3) * perCarton) return 2;
  return 3;
}

// The calendar month of a MM-DD-YYYY date, 0 when the date has none.
int monthOf(const std::string& date) {
  const float m = basicVal(date.substr(0, 2));
  // The 0 tells update() to leave the monthly usage alone.
  return m >= 1 && m <= 12 && m == std::floor(m) ? static_cast<int>(m) : 0;
}

class StockManager {
 public:
  StockManager(Platform& p, const ColorTable& colors, const PathTable& pathTable)
      : p_(p), c_(p.console), colors_(colors), pathTable_(pathTable) {}

  void run() {
    const std::optional<StockCatalogue> catalogue = readStockCatalogueFor(p_.paths, pathTable_);
    drawWindow();
    // With a limit below 1 no stock number could pass the range check in revise(), so the window
    // closes after the message.
    if (!catalogue || catalogue->stockManagerLimit() < 1) {
      refuse(kNoCatalogue);
      return;
    }
    limit_ = catalogue->stockManagerLimit();
    Key k = waitForKey();
    for (;;) {
      if (k == keys::kEsc) return;
      // A 0 from revise() is neither Esc nor R and so leads to a new wait. A real key is acted on
      // at once: R after a finished revision starts the next one without going through the wait
      // state.
      k = (k == 'R' || k == 'r') ? revise() : waitForKey();
    }
  }

 private:
  void labels() { useColors(c_, colors_, ColorRole::kData); }
  void values() { useColors(c_, colors_, ColorRole::kFrame); }
  void results() { useColors(c_, colors_, ColorRole::kAttention); }

  // Besides opening the window this serves as its reset: printing the lines again wipes the item,
  // the cost dialogue and any message.
  void drawWindow() {
    labels();
    int row = kTopRow;
    for (std::string_view line : kWindow) c_.printAt(row++, kLeft, cp437FromUtf8(line));
    commandLine(kWaiting);
    c_.printAt(kCommandRow + 1, kLeft, cp437FromUtf8(kBottom));
  }
  void commandLine(std::string_view text) {
    labels();
    c_.printAt(kCommandRow, kLeft, cp437FromUtf8(text));
  }
  Key waitForKey() { return keyAt(c_, kCommandRow, kKeyColumn); }
  // The low tone, a message on the command line and a key; the window is drawn again.
  void refuse(std::string_view message) {
    // Redrawing is left to the callers that stay in the window; run() leaves right after the
    // message.
    soundRefusal(c_);
    commandLine(message);
    waitForKey();
  }

  // One revision; the key to go on with in the wait state, or 0 to wait for one.
  Key revise() {
    // A refused item or quantity goes round again to ask for another number; a return ends the
    // revision and goes back to run().
    for (;;) {
      commandLine(kAskNumber);
      values();
      const TypedStockNumber number =
          normaliseStockNumber(editEmptyField(c_, kNumberRow, kNumberColumn, kNumberWidth).text);
      // Return on an empty field gives the number 0 and ends the revision here, as does a number
      // above the catalogue's limit.
      if (number.number < 1 || number.number > limit_) {
        drawWindow();
        return 0;
      }
      values();
      c_.printAt(kNumberRow, kNumberColumn, number.shown);
      std::optional<RecordFile> file = openStockFileFor(p_.paths, pathTable_);
      if (!file) {
        refuse(kNoStockFile);
        drawWindow();
        return 0;
      }
      // The cast cuts 12.5 to 12, which could be a real item, so whole() is tested before the
      // record is read.
      const int64_t n = static_cast<int64_t>(number.number);
      const std::string record = number.whole() ? file->read(n) : std::string();
      if (!number.whole() || !isLiveStockItem(record, n)) {
        // The file is closed before the message, so it is not held open while waiting for the key.
        file->close();
        refuse(kNotAnItem);
        drawWindow();
        continue;
      }
      const StockItem item = readStockItem(record);
      showItem(item);

      commandLine(kAskQuantity);
      values();
      const float sheets =
          typedValue(editEmptyField(c_, kQuantityRow, kQuantityColumn, kQuantityWidth).text);
      const double perCarton = static_cast<double>(item.mPerCarton()) * 1000;
      // A quantity of 0 skips the division, which would give no number if M's per carton were 0
      // too. Otherwise 3000 sheets at 1.5 M per carton are 2 cartons, and -750 are -0.5.
      const float cartons = sheets == 0 ? 0.0f : static_cast<float>(sheets / perCarton);
      // A nonzero quantity with 0 M's per carton divides to infinity and is refused here, so
      // tierOf() below is not reached with an empty carton.
      if (!std::isfinite(cartons)) {
        file->close();
        refuse(kNoCartonSize);
        drawWindow();
        continue;
      }

      // Indexed by tier, with element 0 unused; a tier left empty keeps the cost on the record.
      std::array<std::optional<float>, kLastTier + 1> costs;
      // Without a quantity the three tiers are gone through in turn, so costs can be revised
      // alone; with one, only the tier it is bought at is asked for.
      const int firstTier = sheets == 0 ? 1 : tierOf(item, sheets);
      const int lastTier = sheets == 0 ? kLastTier : firstTier;
      for (int tier = firstTier; tier <= lastTier; ++tier) {
        // Esc at a cost drops the quantity and the costs confirmed for earlier tiers too, since
        // nothing has been written yet.
        if (!reviseCost(item, tier, costs[static_cast<size_t>(tier)])) {
          file->close();
          drawWindow();
          return 0;
        }
      }
      labels();
      c_.clearSpan(kTierRow, kTierColumn, kTierWidth);

      const std::optional<StockItem> written = update(*file, n, cartons, costs);
      file->close();
      // The item was live when it was first read, but the record may have changed during the
      // dialogue.
      if (!written) {
        refuse(kNotAnItem);
        drawWindow();
        continue;
      }
      // The figures come from the record as written, not from the item shown above, so they
      // include what another station changed meanwhile.
      values();
      c_.printAt(kRevisedCartonsRow, kCountColumn,
                 formatUsing(kCartonsPicture, written->currentCartons()));
      c_.printAt(kRevisedSheetsRow, kCountColumn, formatUsing(kSheetsPicture, sheetsOf(*written)));
      commandLine(kWaiting);
      // The results stay on the screen until this key, which run() then treats as a command.
      const Key next = waitForKey();
      drawWindow();
      return next;
    }
  }

  void showItem(const StockItem& item) {
    values();
    c_.printAt(kDescriptionRow, kTextColumn, item.description());
    c_.printAt(kSizeRow, kTextColumn, item.parentSize());
    c_.printAt(kSizeRow, kWeightColumn, formatUsing(kWeightPicture, item.values[2]));
    c_.printAt(kCartonsRow, kCountColumn, formatUsing(kCartonsPicture, item.currentCartons()));
    c_.printAt(kSheetsRow, kCountColumn, formatUsing(kSheetsPicture, sheetsOf(item)));
  }

  // The cartons and the revised costs put on the record as it stands now, under its lock: what
  // another station wrote since this one read the record is kept. Nothing to change, nothing
  // written (the item as it stands is shown).
  std::optional<StockItem> update(RecordFile& file, int64_t n, float cartons,
                                  const std::array<std::optional<float>, kLastTier + 1>& costs) {
    bool anyCost = false;
    for (const std::optional<float>& c : costs) anyCost = anyCost || c.has_value();
    if (cartons == 0 && !anyCost) {
      const std::string record = file.read(n);
      if (!isLiveStockItem(record, n)) return std::nullopt;
      return readStockItem(record);
    }
    const int month = monthOf(p_.clock.date());
    return updateStockRecord(file, n, p_.clock, [&](StockItem& item) {
      // Only a depletion counts as usage: -0.5 cartons raise the month's figure by 0.5, while an
      // addition leaves it alone.
      if (cartons <= 0 && month != 0) item.monthlyUsage[static_cast<size_t>(month)] -= cartons;
      // Both carton counts move by the same amount, added to what the record holds now; setting
      // them from the item shown earlier would lose another station's change.
      item.values[15] += cartons;  // the Stock Manager's cartons
      item.values[13] += cartons;  // the calculation's
      for (int tier = 1; tier <= kLastTier; ++tier) {
        if (const std::optional<float>& c = costs[static_cast<size_t>(tier)])
          item.values[static_cast<size_t>(9 + tier)] = *c;
      }
    });
  }

  void echo(Key k) {
    // Control keys such as Esc are not shown, and codes above 255 do not fit in one character.
    if (k >= ' ' && k <= 255)
      c_.printAt(kCostRow, kAnswerColumn, std::string(1, static_cast<char>(k)));
  }
  Key answer(std::string_view question) {
    labels();
    c_.printAt(kCostRow, kLabelColumn, std::string(question));
    const Key k = keyAt(c_, kCostRow, kAnswerColumn);
    echo(k);
    return k;
  }

  // The cost dialogue of one tier: `stored` receives a cost that was confirmed. False when the
  // revision is abandoned (Esc at the cost).
  bool reviseCost(const StockItem& item, int tier, std::optional<float>& stored) {
    const float current = item.costPerM(tier);
    // Each pass starts one tier from its heading; the loop inside repeats from the current cost
    // when the user answers N.
    for (;;) {
      results();
      c_.printAt(kTierRow, kTierColumn,
                 "---" + numberText(tierBreak(item, tier)) + " Ctn Rate ---");
      for (bool again = true; again;) {
        again = false;
        labels();
        c_.printAt(kCostRow, kLabelColumn, std::string(kCurrentCost));
        values();
        c_.print(formatUsing(kCostPicture, current));
        labels();
        c_.printAt(kRevisedRow, kLabelColumn, std::string(kRevisedCost));
        values();
        const FieldEntry entry = editEmptyField(c_, kRevisedRow, kCostColumn, kCostWidth);
        if (entry.key == keys::kEsc) return false;
        float cost = typedValue(entry.text);
        // An empty or unreadable entry means the current cost, so a cost cannot be set to 0 in
        // this dialogue.
        if (cost == 0) cost = current;
        values();
        c_.printAt(kRevisedRow, kEnteredCostColumn, formatUsing(kCostPicture, cost));
        // Leaves `stored` empty, so an unchanged cost is not written and what the record holds by
        // then stands.
        if (cost == current) return true;

        soundRefusal(c_);
        Key k = 0;
        while (k != 'A' && k != 'U' && k != keys::kEsc) {
          k = answer(kAverageOrUpdate);
          // Letters are folded to capitals before the test, so a and u are accepted.
          if (k >= 'a' && k <= 'z') k -= 'a' - 'A';
          if (k != 'A' && k != 'U' && k != keys::kEsc) soundRefusal(c_);
        }
        if (k == keys::kEsc) break;  // the tier from its heading again
        // The plain mean of the two costs, not weighted by the quantities: 34 entered over a
        // current 30 gives 32.
        if (k == 'A') cost = (cost + current) * 0.5f;
        results();
        c_.printAt(kRevisedRow, kLabelColumn,
                   std::string(k == 'A' ? kAveragedCost : kUpdatedCost) +
                       formatUsing(kCostPicture, cost));

        soundRefusal(c_);
        for (;;) {
          const Key yes = answer(kIsThisCorrect);
          if (yes == 'Y' || yes == 'y') {
            stored = cost;
            return true;
          }
          // Leaves only the question; the line after this loop then has the cost asked again, and
          // the entered or averaged figure is dropped.
          if (yes == 'N' || yes == 'n') break;
          soundRefusal(c_);
        }
        again = true;  // the cost asked again
      }
    }
  }

  Platform& p_;
  Console& c_;
  const ColorTable& colors_;
  const PathTable& pathTable_;
  // Highest stock number accepted; run() sets it from the catalogue before the first revision.
  float limit_ = 0;
};

}  // namespace

// The position is handed back through column and row before the window opens, so it is the same
// whichever way the run ends.
void runStockManager(Platform& platform, int& column, int& row, const ColorTable& colors,
                     const PathTable& pathTable) {
  column = kColumn;
  row = kRow;
  StockManager(platform, colors, pathTable).run();
}

}  // namespace est
