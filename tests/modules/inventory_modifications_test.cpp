#include "modules/inventory_modifications.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "modules/stock_shop.h"
#include "platform/cp437.h"
#include "platform/virtual_platform.h"
#include "shared/encoding.h"
#include "shared/record_layout.h"
#include "support/expected_screen.h"

namespace est {
namespace {

using testsupport::InterruptingConsole;
using testsupport::StockItemValues;
using testsupport::StockShop;

// From the window at its usual place (column 18, row 3) the fields stand at column 32, rows
// 8-12, the command line at row 14.
constexpr const char* kToCost = "{Down}{Down}{Down}{Down}";
constexpr const char* kThroughFields = "{Enter}{Enter}{Enter}{Enter}{Enter}";

// Item 7 (tier costs 40, 36, 32) in a shop whose catalogue lets inventory modifications reach
// item 20 and the Stock Manager item 30.
class InventoryModifications : public ::testing::Test {
 protected:
  InventoryModifications() { setUp(); }
  void setUp() {
    shop_.put(item_);
    StockItemValues beyond;
    beyond.number = 25;
    shop_.put(beyond);
    before_ = shop_.stockFileBytes();
    vp_ = std::make_unique<VirtualPlatform>(shop_.dir.path);
    console_ = std::make_unique<InterruptingConsole>();
  }
  void run(std::string_view keys, int column = 0, int row = 0) {
    console_->script(keys);
    Platform p{*console_, vp_->clock, vp_->printer, vp_->paths, vp_->programs, vp_->settings};
    runInventoryModifications(p, column, row, colors_, shop_.pathTable);
    EXPECT_EQ(console_->keysLeft(), 0u);
  }
  std::string at(const ScreenShot& shot, int row, int col, int length) const {
    return utf8FromCp437(shot.text(row, col, length));
  }
  // The screen at the n-th key read from the end (1: the last).
  const ScreenShot& atRead(size_t fromEnd) const {
    const auto& shots = console_->screensAtReads();
    return shots[shots.size() - fromEnd];
  }
  bool unchanged() const { return shop_.stockFileBytes() == before_; }

  StockItemValues item_;
  StockShop shop_;
  std::string before_;
  std::unique_ptr<VirtualPlatform> vp_;
  std::unique_ptr<InterruptingConsole> console_;
  ColorTable colors_{0, 15, 1, 0, 0, 14, 4, 0, 0, 11, 1, 7, 1};
};

TEST_F(InventoryModifications, TheWindowWithAnItemReadyForRevisions) {
  run(std::string("R7{Enter}") + "{Esc}{Esc}");
  // The reads: R, 7, Enter, the description, the wait.
  EXPECT_TRUE(testsupport::matchesScreen(
      console_->screensAtReads()[3],
      std::string(EST_SOURCE_DIR) + "/tests/modules/expected/inventory_modifications_item.txt"));
}

TEST_F(InventoryModifications, PostingACostSetsEveryTierAndKeepsEveryOtherByte) {
  run(std::string("R7{Enter}") + kToCost + "45{Enter}P{Esc}");
  std::string expected = testsupport::stockRecord(item_);
  writeNumber(expected, StockField::kCostPerM1, 45);
  writeNumber(expected, StockField::kCostPerM2, 45);
  writeNumber(expected, StockField::kCostPerM3, 45);
  EXPECT_EQ(shop_.record(7), expected);
  EXPECT_EQ(at(atRead(2), 14, 18, 43), "  ║    ESC=Exit      P=Post Changes    ║   ");
  EXPECT_EQ(at(atRead(1), 14, 18, 43), "  ║        ESC=Exit   R=Revise         ║   ");
}

TEST_F(InventoryModifications, PostingWithoutTypingACostGivesEveryTierTheFirstTiersCost) {
  run("R7{Enter}{Down}{Down}130{Enter}{Enter}{Enter}p{Esc}");
  const StockItem after = shop_.item(7);
  EXPECT_EQ(after.values[2], 130);  // the weight
  EXPECT_EQ(after.costPerM(1), 40);
  EXPECT_EQ(after.costPerM(2), 40);
  EXPECT_EQ(after.costPerM(3), 40);
  EXPECT_EQ(after.values[8], item_.caliper);
  EXPECT_EQ(trimField(after.description()), "60# OFFSET WHITE");
}

TEST_F(InventoryModifications, TheDescriptionTakes23CharactersAndKeeps22) {
  run(std::string("R7{Enter}") + "80# GLOSS COVER WHITE XY" + kThroughFields + "P{Esc}");
  EXPECT_EQ(shop_.item(7).description(), "80# GLOSS COVER WHITE ");
  EXPECT_EQ(shop_.item(7).values[15], 40);
}

TEST_F(InventoryModifications, TheSizeMustBeWidthXDepth) {
  struct Case {
    const char* typed;
    bool refused;
    const char* stored;
  };
  for (const Case& c : {Case{"23 x 35", true, "19x25"}, Case{"23x35 ", false, "23x35"},
                        Case{"23X35", false, "23X35"}, Case{"2335", true, "19x25"}}) {
    SCOPED_TRACE(c.typed);
    setUp();
    // A refused size is asked again, the other values as they were typed; 19x25 then.
    const std::string fix = c.refused ? "x{Down}19x25{Enter}{Enter}{Enter}{Enter}" : "";
    run(std::string("R7{Enter}{Down}") + c.typed + "{Enter}{Enter}{Enter}{Enter}" + fix + "P{Esc}");
    EXPECT_EQ(trimField(shop_.item(7).parentSize()), c.stored);
    if (c.refused) {
      const auto& shots = console_->screensAtReads();
      bool shown = false;
      for (const ScreenShot& s : shots)
        shown = shown || at(s, 14, 18, 43) == "  ║  Check Dimensions! Use WxD Format  ║   ";
      EXPECT_TRUE(shown);
    }
  }
}

TEST_F(InventoryModifications, AnEmptySizeIsRefusedEvenOnTheWayOutWithEsc) {
  item_.size = "";
  setUp();
  // Esc with no size: refused; once a size is typed, Esc discards every edit.
  run(std::string("R7{Enter}NEW NAME{Esc}x{Down}17x22{Up}{Esc}{Esc}"));
  EXPECT_TRUE(unchanged());
  EXPECT_EQ(at(console_->screensAtReads()[console_->screensAtReads().size() - 1], 14, 18, 43),
            "  ║        ESC=Exit   R=Revise         ║   ");
}

TEST_F(InventoryModifications, EscInTheFieldsOrAnyKeyButPDiscardsTheEdits) {
  run(std::string("R7{Enter}NEW NAME{Down}{Down}99{Esc}{Esc}"));
  EXPECT_TRUE(unchanged());
  run(std::string("R7{Enter}NEW NAME") + kThroughFields + "X{Esc}");
  EXPECT_TRUE(unchanged());
}

TEST_F(InventoryModifications, NumbersOutsideTheCataloguesFourthFieldOrWithoutAnItem) {
  // 25 is live and within the Stock Manager's limit, not within this window's.
  run("R25{Enter}{Esc}");
  EXPECT_TRUE(console_->tones().empty());
  // 9 is a never-used slot.
  run("R9{Enter}x{Enter}{Esc}");
  EXPECT_EQ(at(atRead(3), 14, 18, 43), "  ║     Non-Valid Stk #. Hit A Key.    ║   ");
  EXPECT_EQ(atRead(3).cursorCol, 37);
  EXPECT_EQ(console_->tones(), (std::vector<ToneRecord>{{135, 5}}));
  EXPECT_TRUE(unchanged());
}

TEST_F(InventoryModifications, TheWorksheetsPlaceAtColumn8Row3) {
  run("R7{Enter}{Esc}{Esc}", 8, 3);
  const ScreenShot& fields = console_->screensAtReads()[3];
  EXPECT_EQ(at(fields, 4, 8, 4), "  ╓─");
  EXPECT_EQ(at(fields, 7, 26, 5), "0007/");
  EXPECT_EQ(at(fields, 8, 22, 23), "60# OFFSET WHITE_______");
  EXPECT_EQ(fields.cursorCol, 22);
}

// Only what the window edits goes on the record as it stands at the post: a depletion another
// station made meanwhile is kept.
TEST_F(InventoryModifications, ADepletionMadeMeanwhileIsKept) {
  const std::string keys = std::string("R7{Enter}") + kToCost + "45{Enter}";
  console_->at(10, [&] {  // while this station is asked to post
    RecordFile other(shop_.stockPath(), kStockFileRecordLength);
    FixedClock clock;
    updateStockRecord(other, 7, clock, [](StockItem& item) { item.values[15] -= 5; });
  });
  run(keys + "P{Esc}");
  EXPECT_EQ(shop_.item(7).values[15], 35);
  EXPECT_EQ(shop_.item(7).costPerM(3), 45);
}

}  // namespace
}  // namespace est
