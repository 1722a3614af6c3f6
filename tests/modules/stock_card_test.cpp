/*
 * Plays scripted keys into the stock card's editor on a virtual console, then checks the result it
 * returns and the stock it leaves in the shared state. The fixture loads the same stock record
 * before each test, so a test states only what it changes. The editor asks for three carton counts
 * before the stock number and the fields after it, and most tests Enter through the counts first.
 * The effect of Esc depends on the field it is pressed in, so it is tested at the counts, at the
 * stock number and in a later field.
 */
#include "modules/stock_card.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/virtual_console.h"
#include "shared/encoding.h"
#include "shared/stock_file.h"

namespace est {
namespace {

// Stock 1 as the worksheet holds it once its record is read: 20# bond, 2.5 M a carton.
class StockCard : public ::testing::Test {
 protected:
  void SetUp() override {
    // The record starts as zero bytes and no carton counts are written to it; the tests below
    // still find 1, 4 and 16 on the card.
    std::string rec(kStockRecordLength, '\0');
    writeNumber(rec, StockField::kStockNo, 1);
    writeNumber(rec, StockField::kWeightPerM, 40);
    writeNumber(rec, StockField::kStockCaliper, 0.0038f);
    writeNumber(rec, StockField::kMPerCarton, 2.5f);
    writeNumber(rec, StockField::kCostPerM1, 28.5f);
    writeNumber(rec, StockField::kCostPerM2, 26.22f);
    writeNumber(rec, StockField::kCostPerM3, 24.22f);
    writeText(rec, StockField::kStockNoText, "0001");
    writeText(rec, StockField::kDescription, "20# BOND WHITE");
    writeText(rec, StockField::kParentSize, "17x22");
    writeText(rec, StockField::kStockColor, "WHITE");
    loadStockIntoState(s_, rec);
    s_.stockEntry() = " 20# BOND";
    s_.replacedStockEntry() = " 0001/";
    s_.caliper() = 0.0038f;
    s_.stockCardMark() = "STK";  // as the worksheet opens the card
  }
  StockCardResult run(std::string_view keys) {
    vc_.script(keys);
    const StockCardResult r = editStockCard(vc_, s_);
    // A key left over means the editor ended before the script did, which the result alone might
    // not show.
    EXPECT_EQ(vc_.keysLeft(), 0u);
    return r;
  }

  VirtualConsole vc_;
  SharedState s_;
};

// Accepts the three carton counts as they stand and leaves the cursor at the stock number.
constexpr const char* kThroughCounts = "{Enter}{Enter}{Enter}";

TEST_F(StockCard, TheFirstLettersOfTheDescriptionKeepItAndNothingElseChanged) {
  const StockCardResult r = run(std::string(kThroughCounts) + "{Down}20# B{End}");
  EXPECT_EQ(r.end, StockCardEnd::Stored);
  EXPECT_FALSE(r.changed);
  EXPECT_EQ(trimField(s_.stockTexts[2]), "20# BOND WHITE");
  EXPECT_EQ(s_.stockWindowAdjusted, 0);
}

TEST_F(StockCard, ANonInventoryStockWithOneTierCost) {
  // Stock number 0, a description and size of its own, tier 1 at 85 and tiers 2 and 3 emptied.
  const std::string keys = std::string(kThroughCounts) +
                           "0{Enter}GLOSS COVER 100#{Enter}19x25{Enter}110{Enter}{Enter}"
                           "85{Enter}0{Enter}0{Enter}.009{Enter}BLUE{Enter}";
  // The bare Enter after 110 passes over the M per carton, so 2.5 is still expected below. The
  // Enter after BLUE, the last field, ends the card without End.
  const StockCardResult r = run(keys);
  EXPECT_EQ(r.end, StockCardEnd::Stored);
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(s_.stockValues[1], 0);
  EXPECT_EQ(s_.stockTexts[1], "0");
  EXPECT_EQ(s_.stockTexts[2], "GLOSS COVER 100#");
  EXPECT_EQ(s_.stockTexts[3], "19x25");
  EXPECT_EQ(s_.stockValues[2], 110);
  EXPECT_EQ(s_.stockValues[9], 2.5f);
  // Tier costs 2 and 3 of 0 take tier 1's.
  EXPECT_EQ(s_.stockValues[10], 85);
  EXPECT_EQ(s_.stockValues[11], 85);
  EXPECT_EQ(s_.stockValues[12], 85);
  EXPECT_EQ(s_.stockValues[8], 0.009f);
  EXPECT_EQ(s_.caliper(), 0.009f);  // the worksheet's caliper follows the card's
  EXPECT_EQ(s_.stockTexts[4], "BLUE");
  EXPECT_EQ(s_.stockCardMark(), "STK");
  EXPECT_EQ(s_.stockWindowAdjusted, 1);
}

TEST_F(StockCard, TheCartonCountsOfTheTiers) {
  const StockCardResult r = run("2{Enter}{Enter}20{Enter}{End}");
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(s_.stockValues[16], 2);
  // Passed with a bare Enter, so the count offered is what gets stored.
  EXPECT_EQ(s_.stockValues[17], 4);
  EXPECT_EQ(s_.stockValues[18], 20);
}

TEST_F(StockCard, EscAtTheCartonCountsLeavesTheStockAsItWas) {
  // The whole state is compared, so the first 9, already left with Down, must be undone along with
  // the one still being typed.
  const SharedState before = s_;
  const StockCardResult r = run("9{Down}9{Esc}");
  EXPECT_EQ(r.end, StockCardEnd::Left);
  EXPECT_FALSE(r.changed);
  EXPECT_TRUE(s_ == before);
}

TEST_F(StockCard, EscAtTheStockNumberErasesTheCard) {
  s_.stockWindowAdjusted = 1;
  // Emptied so that the entry expected below can only have been put back by the erase.
  s_.replacedStockEntry() = "";
  const StockCardResult r = run(std::string(kThroughCounts) + "5{Esc}");
  EXPECT_EQ(r.end, StockCardEnd::Erased);
  EXPECT_EQ(s_.stockCardMark(), "");
  EXPECT_EQ(s_.stockWindowAdjusted, 0);
  EXPECT_EQ(s_.stockTexts[1], "0001");
  EXPECT_EQ(s_.replacedStockEntry(), " 0001/");
  // The 5 typed before Esc is dropped.
  EXPECT_EQ(s_.stockValues[1], 1);
}

TEST_F(StockCard, EscInALaterFieldKeepsTheFieldsEnteredBeforeIt) {
  // Three Downs lead from the stock number to the weight, which takes 55; 99 is still being typed
  // in the M per carton when Esc ends the card.
  const StockCardResult r = run(std::string(kThroughCounts) + "{Down}{Down}{Down}55{Enter}99{Esc}");
  EXPECT_EQ(r.end, StockCardEnd::Stored);
  EXPECT_EQ(s_.stockValues[2], 55);
  EXPECT_EQ(s_.stockValues[9], 2.5f);  // the buffer Esc left behind is not taken
}

TEST_F(StockCard, UpFromTheStockNumberGoesBackToTheThirdCartonCount) {
  run(std::string(kThroughCounts) + "{Up}8{Enter}{End}");
  EXPECT_EQ(s_.stockValues[18], 8);
}

TEST_F(StockCard, ACaliperOf0IsTheUsual4Thousandths) {
  s_.stockValues[8] = 0;
  // End is pressed at the stock number, so the caliper is filled in without its field being
  // visited.
  run(std::string(kThroughCounts) + "{End}");
  EXPECT_EQ(s_.stockValues[8], 0.004f);
  EXPECT_EQ(s_.caliper(), 0.004f);
}

TEST_F(StockCard, TheCardShowsTheStockInItsFields) {
  vc_.script("{Esc}");
  editStockCard(vc_, s_);
  // The card covers columns 7 to 46. Its shadow stands in column 47 from the second row down, so
  // the rows below this one are read one column wider.
  EXPECT_EQ(vc_.textUtf8(4, 7, 40), "╔══════════════════════════════════════╗");
  EXPECT_EQ(vc_.textUtf8(5, 7, 41), "║ Stock Number: 0001                   ║█");
  EXPECT_EQ(vc_.textUtf8(8, 7, 41), "║ Weight/M....:     40.00              ║█");
  EXPECT_EQ(vc_.textUtf8(10, 7, 41),
            "║ $/M Sheets..:     28.50 @ 1_ Cartons ║█");  // the count in hand
  EXPECT_EQ(vc_.textUtf8(12, 7, 41), "║ $/M Sheets..:     24.22 @ 16 Cartons ║█");
  EXPECT_EQ(vc_.textUtf8(13, 7, 41), "║ Caliper.....:    0.0038              ║█");
  EXPECT_EQ(vc_.textUtf8(15, 7, 41), "╚══════════════════════════════════════╝█");
  // The bottom shadow starts two columns in from the card's left edge and runs from column 9 to
  // 47.
  EXPECT_EQ(vc_.text(16, 9, 39), std::string(39, '\xDF'));  // the shadow
  // 66 characters between 7 blanks on either side.
  EXPECT_EQ(vc_.text(25, 1, 80),
            std::string(7, ' ') +
                "Use \x18\x19 to Select Line.  If Non-Inv Stock, Use a 0 in Stock Number." +
                std::string(7, ' '));
}

}  // namespace
}  // namespace est
