#include "modules/stock_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "modules/stock_shop.h"
#include "platform/cp437.h"
#include "platform/error.h"
#include "platform/virtual_platform.h"
#include "shared/numbers.h"
#include "support/expected_screen.h"

namespace est {
namespace {

using testsupport::InterruptingConsole;
using testsupport::StockItemValues;
using testsupport::StockShop;

constexpr ToneRecord kRefusal{135, 5};

// Item 7 (500 sheets a carton, 40 cartons, tier costs 40, 36 and 32) in a shop whose catalogue
// lets the Stock Manager reach item 30; the month is March.
class StockManager : public ::testing::Test {
 protected:
  StockManager() { setUp(shop_); }
  void setUp(StockShop& shop) {
    shop.put(item_);
    before_ = shop.stockFileBytes();
    vp_ = std::make_unique<VirtualPlatform>(shop.dir.path);
    vp_->clock.set("03-15-2026", 9 * 3600);
    consoleOwner_ = std::make_unique<InterruptingConsole>();
  }

  void run(std::string_view keys, StockShop* shop = nullptr) {
    con().script(keys);
    Platform p{con(), vp_->clock, vp_->printer, vp_->paths, vp_->programs, vp_->settings};
    int column = 1;
    int row = 1;
    runStockManager(p, column, row, colors_, (shop ? *shop : shop_).pathTable);
    EXPECT_EQ(column, 23);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(con().keysLeft(), 0u);
  }
  // The screen at the n-th key read from the end (1: the last).
  const ScreenShot& atRead(size_t fromEnd) const {
    const auto& shots = con().screensAtReads();
    return shots[shots.size() - fromEnd];
  }
  std::string at(const ScreenShot& shot, int row, int col, int length) const {
    return utf8FromCp437(shot.text(row, col, length));
  }
  // The last screen at a key read where the text stood at row, column.
  const ScreenShot& shotWith(int row, int col, std::string_view utf8) const {
    const auto& shots = con().screensAtReads();
    for (auto it = shots.rbegin(); it != shots.rend(); ++it) {
      if (at(*it, row, col, static_cast<int>(cp437FromUtf8(utf8).size())) == utf8) return *it;
    }
    ADD_FAILURE() << "no screen showed " << utf8;
    return shots.back();
  }
  const ScreenShot& quantityAsked() const {
    return shotWith(19, 22, "  ║ <RET>=Exit   Enter Quantity ║   ");
  }
  // Every text that stood at row, column when the program asked for a key.
  std::vector<std::string> textsAt(int row, int col, int length) const {
    std::vector<std::string> out;
    for (const ScreenShot& shot : con().screensAtReads()) {
      const std::string t = at(shot, row, col, length);
      if (out.empty() || out.back() != t) out.push_back(t);
    }
    return out;
  }
  int refusals() const {
    int n = 0;
    for (const ToneRecord& t : con().tones()) n += t == kRefusal ? 1 : 0;
    return n;
  }
  bool stockFileUnchanged() const { return shop_.stockFileBytes() == before_; }

  StockItemValues item_;
  StockShop shop_;
  std::string before_;
  std::unique_ptr<VirtualPlatform> vp_;
  std::unique_ptr<InterruptingConsole> consoleOwner_;
  InterruptingConsole& con() const { return *consoleOwner_; }

  ColorTable colors_{0, 15, 1, 0, 0, 14, 4, 0, 0, 11, 1, 7, 1, 0, 0, 0, 0, 0, 0};
};

TEST_F(StockManager, TheWindowWithAnItemShownForItsQuantity) {
  run("R7{Enter}{Esc}{Esc}{Esc}");
  // The reads: R, 7, Enter, the quantity, the cost, the wait.
  EXPECT_TRUE(testsupport::matchesScreen(
      con().screensAtReads()[3],
      std::string(EST_SOURCE_DIR) + "/tests/modules/expected/stock_manager_item.txt"));
}

TEST_F(StockManager, DepletingTakesTheCartonsFromBothCountsAndAddsThemToThisMonthsUsage) {
  // 2500 sheets of 500 a carton: 5 cartons.
  run("R7{Enter}-2500{Enter}{Enter}{Esc}");
  std::string expected = testsupport::stockRecord(item_);
  writeNumber(expected, StockField::kCurrentCartons, 35);
  writeNumber(expected, StockField::kCartonsOnHand, 35);
  writeNumber(expected, StockField::kUsage[2], 8);
  EXPECT_EQ(shop_.record(7), expected);  // every other byte as it was
  EXPECT_EQ(at(atRead(1), 16, 26, 24), "Revised Cartons:   35.00");
  EXPECT_EQ(at(atRead(1), 17, 26, 24), "Revised Sheets.:   17500");
  EXPECT_EQ(at(atRead(1), 19, 22, 36), "  ║     ESC=Exit   R=Revise     ║   ");
}

TEST_F(StockManager, AddingCountsTheCartonsAndLeavesTheUsageAlone) {
  run("R7{Enter}1000{Enter}{Enter}{Esc}");
  const StockItem after = shop_.item(7);
  EXPECT_EQ(after.values[15], 42);
  EXPECT_EQ(after.values[13], 42);
  EXPECT_EQ(after.monthlyUsage, shop_.item(7).monthlyUsage);
  EXPECT_EQ(after.monthlyUsage[3], 3);
}

TEST_F(StockManager, StockNumberEntries) {
  struct Case {
    const char* typed;
    const char* shown;  // at row 7, column 40 when the item is asked about
    bool item;          // the item's description follows
  };
  for (const Case& c : {Case{"7", "0007/", true}, Case{"7/", "0007/", true},
                        Case{"0007", "0007/", true}}) {
    SCOPED_TRACE(c.typed);
    run(std::string("R") + c.typed + "{Enter}{Esc}{Esc}{Esc}");
    const ScreenShot& quantity = quantityAsked();
    EXPECT_EQ(at(quantity, 7, 40, 5), c.shown);
    EXPECT_EQ(at(quantity, 8, 32, 16), "60# OFFSET WHITE");
    EXPECT_EQ(at(quantity, 19, 22, 36), "  ║ <RET>=Exit   Enter Quantity ║   ");
  }
  EXPECT_EQ(normaliseStockNumber("1234").shown, "1234/");
  EXPECT_EQ(normaliseStockNumber("12").shown, "0012/");
  EXPECT_EQ(normaliseStockNumber("12").number, 12);
  EXPECT_EQ(normaliseStockNumber("").shown, "0000/");
  EXPECT_EQ(normaliseStockNumber("").number, 0);
  EXPECT_TRUE(stockFileUnchanged());
}

TEST_F(StockManager, AnEmptyZeroOrTooHighNumberGoesBackToWaitingWithoutAWord) {
  for (const char* typed : {"", "0", "31", "-5", "ABCD"}) {
    SCOPED_TRACE(typed);
    con().clearTones();
    run(std::string("R") + typed + "{Enter}{Esc}");
    EXPECT_TRUE(con().tones().empty());
    EXPECT_EQ(at(atRead(1), 7, 24, 20), "║ Inventory No: ____");
    EXPECT_EQ(at(atRead(1), 19, 22, 36), "  ║     ESC=Exit   R=Revise     ║   ");
  }
  EXPECT_TRUE(stockFileUnchanged());
}

TEST_F(StockManager, ANumberWithoutALiveItemIsRefusedAndAskedAgain) {
  // 9 is a never-used slot, 1234 lies beyond the file, 7.5 is no record's number.
  StockShop big(30, 2000);
  setUp(big);
  for (const char* typed : {"9", "1234", "7.5"}) {
    SCOPED_TRACE(typed);
    con().clearTones();
    run(std::string("R") + typed + "{Enter}x7{Enter}{Esc}{Esc}{Esc}", &big);
    const ScreenShot& refused = shotWith(19, 22, "  ║ Non-Valid Stk #. Hit A Key. ║   ");
    EXPECT_EQ(refused.cursorRow, 19);
    EXPECT_EQ(refused.cursorCol, 39);
    EXPECT_EQ(refusals(), 1);
    // The number is asked again, and 7 is taken.
    EXPECT_EQ(at(quantityAsked(), 8, 32, 16), "60# OFFSET WHITE");
    if (std::string(typed) == "7.5") {
      EXPECT_EQ(at(refused, 7, 40, 5), "07.5/");
    }
  }
  EXPECT_EQ(big.stockFileBytes(), before_);
}

TEST_F(StockManager, AQuantityOfZeroOrLettersOffersEveryTierAndChangesNothing) {
  for (const char* typed : {"0", "", "ABC"}) {
    SCOPED_TRACE(typed);
    setUp(shop_);
    run(std::string("R7{Enter}") + typed + "{Enter}{Enter}{Enter}{Enter}{Esc}");
    EXPECT_EQ(textsAt(12, 30, 19),
              (std::vector<std::string>{"                   ", "--- 1 Ctn Rate --- ",
                                        "--- 4 Ctn Rate --- ", "--- 16 Ctn Rate ---",
                                        "                   "}));
    EXPECT_TRUE(stockFileUnchanged());
  }
}

TEST_F(StockManager, TheTierOfferedFollowsTheCartonBreaks) {
  struct Case {
    std::array<float, 4> breaks;
    const char* sheets;
    const char* heading;
  };
  const Case cases[] = {
      {{0, 1, 4, 16}, "3999", "--- 1 Ctn Rate ---"},
      {{0, 1, 4, 16}, "4000", "--- 4 Ctn Rate ---"},
      {{0, 1, 4, 16}, "16000", "--- 16 Ctn Rate ---"},
      {{0, 1, 4, 16}, "-20000", "--- 1 Ctn Rate ---"},  // a depletion: always tier 1
      // Breaks of 0 stand for 1, 4 and 16, as the worksheet and the calculation take them.
      {{0, 0, 0, 0}, "4000", "--- 4 Ctn Rate ---"},
      {{0, 2, 5, 10}, "9999", "--- 5 Ctn Rate ---"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheets);
    item_.mPerCarton = 1;
    item_.breaks = c.breaks;
    setUp(shop_);
    run(std::string("R7{Enter}") + c.sheets + "{Enter}{Enter}{Esc}");
    const std::string heading = c.heading;
    EXPECT_EQ(at(atRead(2), 12, 30, static_cast<int>(heading.size())), heading);
    const StockItem after = shop_.item(7);
    EXPECT_EQ(after.values[15], 40 + basicVal(c.sheets) / 1000);
    EXPECT_EQ(after.values[16], c.breaks[1]);  // the breaks as they were stored
    EXPECT_EQ(after.values[18], c.breaks[3]);
  }
}

TEST_F(StockManager, TheCostDialogue) {
  struct Case {
    const char* keys;  // after the quantity
    float stored;      // tier 1's cost afterwards (40 before)
    int refusals;      // low tones heard
  };
  const Case cases[] = {
      {"50{Enter}AY", 45, 2},        // averaged with the old cost
      {"50{Enter}ay", 45, 2},
      {"50{Enter}UY", 50, 2},        // updated
      {"50{Enter}QAY", 45, 3},       // a key that is neither A nor U is refused
      {"50{Enter}UXY", 50, 3},       // neither Y nor N
      {"50{Enter}UN{Enter}", 40, 2}, // N asks for the cost again; nothing typed keeps it
      {"50{Enter}{Esc}{Enter}", 40, 1},  // Esc at A/U: the tier from its heading
      {"40{Enter}", 40, 0},          // the current cost asks nothing
      {"{Enter}", 40, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    setUp(shop_);
    con().clearTones();
    run(std::string("R7{Enter}-500{Enter}") + c.keys + "{Esc}");
    EXPECT_EQ(shop_.item(7).costPerM(1), c.stored);
    EXPECT_EQ(shop_.item(7).costPerM(2), 36);
    EXPECT_EQ(shop_.item(7).values[15], 39);  // the depletion stands whatever the cost
    EXPECT_EQ(refusals(), c.refusals);
  }
  // What the dialogue showed on the way to an average.
  setUp(shop_);
  run("R7{Enter}-500{Enter}50{Enter}AY{Esc}");
  const ScreenShot& averageAsked = con().screensAtReads()[con().screensAtReads().size() - 3];
  EXPECT_EQ(at(averageAsked, 13, 26, 27), "A=Average  U=Update: _     ");
  EXPECT_EQ(at(averageAsked, 14, 26, 27), "Revised Cost/M.:     $50.00");
  EXPECT_EQ(averageAsked.cursorCol, 47);
  const ScreenShot& confirm = atRead(2);
  EXPECT_EQ(at(confirm, 13, 26, 27), "Is This Correct Y/N: _     ");
  EXPECT_EQ(at(confirm, 14, 26, 27), "Average Cost/M.:     $45.00");
}

TEST_F(StockManager, EscAtTheCostAbandonsTheWholeRevision) {
  run("R7{Enter}-2500{Enter}{Esc}{Esc}");
  EXPECT_TRUE(stockFileUnchanged());
  EXPECT_EQ(at(atRead(1), 14, 24, 31), "║ To Add (Deplete): _________ ║");
  run("R7{Enter}0{Enter}{Enter}55{Enter}UY{Esc}{Esc}");  // at tier 3, after tier 2 was confirmed
  EXPECT_TRUE(stockFileUnchanged());
}

TEST_F(StockManager, AnItemWithoutSheetsPerCartonTakesNoQuantity) {
  item_.mPerCarton = 0;
  setUp(shop_);
  run("R7{Enter}-100{Enter}x{Enter}{Esc}");
  EXPECT_EQ(at(atRead(3), 19, 22, 36), "  ║ Non-Valid M's/Ctn. Hit Key. ║   ");
  EXPECT_EQ(refusals(), 1);
  EXPECT_TRUE(stockFileUnchanged());
}

TEST_F(StockManager, WithoutAUsableCatalogueNothingCanBeRevised) {
  for (const char* catalogue : {"missing", "ABCD", "0"}) {
    SCOPED_TRACE(catalogue);
    if (std::string(catalogue) == "missing") {
      std::filesystem::remove(shop_.dir / "STOCKCAT.DAT");
    } else {
      shop_.writeCatalogue(catalogue, catalogue);
    }
    con().clearTones();
    run("R");
    EXPECT_EQ(at(atRead(1), 19, 22, 36), "  ║ No Valid STOCKCAT.DAT. Key. ║   ");
    EXPECT_EQ(refusals(), 1);
  }
  EXPECT_TRUE(stockFileUnchanged());
}

TEST_F(StockManager, WithoutTheStockFileNothingIsCreated) {
  std::filesystem::remove(shop_.stockPath());
  run("R7{Enter}x{Esc}");
  EXPECT_EQ(at(atRead(2), 19, 22, 36), "  ║ No Stock File. Hit A Key.   ║   ");
  EXPECT_FALSE(fileExists(shop_.stockPath()));
}

// The mend of the lost update: this station read the item before another depleted it; both
// depletions count.
TEST_F(StockManager, ADepletionAnotherStationMadeMeanwhileIsKept) {
  const std::string keys = "R7{Enter}-2500{Enter}";
  con().at(9, [&] {  // while this station waits at the cost
    RecordFile other(shop_.stockPath(), kStockFileRecordLength);
    FixedClock clock;
    updateStockRecord(other, 7, clock, [](StockItem& item) {
      item.values[15] -= 2;
      item.values[13] -= 2;
      item.monthlyUsage[3] += 2;
    });
  });
  run(keys + "{Enter}{Esc}");
  const StockItem after = shop_.item(7);
  EXPECT_EQ(after.values[15], 33);
  EXPECT_EQ(after.values[13], 33);
  EXPECT_EQ(after.monthlyUsage[3], 10);
  EXPECT_EQ(at(atRead(1), 16, 43, 7), "  33.00");
}

// A clock whose pauses count, and which lets another station's lock go at the third.
class LockReleasingClock : public FixedClock {
 public:
  explicit LockReleasingClock(RecordFile& holder) : holder_(holder) {}
  void pause(double seconds) override {
    FixedClock::pause(seconds);
    if (++pauses == 3) holder_.unlockRecord(7);
  }
  int pauses = 0;

 private:
  RecordFile& holder_;
};

TEST_F(StockManager, ALockAnotherStationHoldsIsWaitedFor) {
  RecordFile other(shop_.stockPath(), kStockFileRecordLength);
  other.lockRecord(7);
  LockReleasingClock clock(other);
  clock.set("03-15-2026", 0);
  con().script("R7{Enter}-2500{Enter}{Enter}{Esc}");
  Platform p{con(), clock, vp_->printer, vp_->paths, vp_->programs, vp_->settings};
  int column = 0, row = 0;
  runStockManager(p, column, row, colors_, shop_.pathTable);
  EXPECT_EQ(clock.pauses, 3);
  EXPECT_EQ(shop_.item(7).values[15], 35);
}

TEST_F(StockManager, ALockThatStaysHeldIsFileInUseAndNothingIsWritten) {
  RecordFile other(shop_.stockPath(), kStockFileRecordLength);
  other.lockRecord(7);
  EXPECT_EQ(testsupport::errorOf([&] { run("R7{Enter}-2500{Enter}{Enter}"); }),
            kErrPermissionDenied);
  EXPECT_TRUE(stockFileUnchanged());
  EXPECT_GE(vp_->clock.secondsSinceMidnight() - 9 * 3600, 4.9);  // a few seconds of asking
}

}  // namespace
}  // namespace est
