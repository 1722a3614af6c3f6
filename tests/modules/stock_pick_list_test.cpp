#include "modules/stock_pick_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/virtual_console.h"
#include "shared/record_layout.h"
#include "shared/stock_file.h"

namespace est {
namespace {

struct Item {
  int slot;
  int stockNo;  // not the slot: a dead record
  const char* description;
  const char* size;
  const char* colour = "";
  const char* spare = "";
};

// A stock file of `slots` records; the items given are written into their slots, every other
// slot stays a never-used one (zero bytes).
std::string stockFile(int slots, const std::vector<Item>& items) {
  std::string file(static_cast<size_t>(slots) * kStockRecordLength, '\0');
  for (const Item& it : items) {
    std::string rec(kStockRecordLength, '\0');
    writeNumber(rec, StockField::kStockNo, static_cast<float>(it.stockNo));
    writeText(rec, StockField::kDescription, it.description);
    writeText(rec, StockField::kParentSize, it.size);
    writeText(rec, StockField::kStockColor, it.colour);
    writeText(rec, StockField::kSpareText2, it.spare);
    file.replace(static_cast<size_t>(it.slot - 1) * kStockRecordLength, kStockRecordLength, rec);
  }
  return file;
}

// Live items 1, 3, 5, 6, 8, 9; slot 2 never used, slot 4 holds another item's number, slot 7
// a live item whose text is in lower case.
const std::string kShop = stockFile(10, {
                                            {1, 1, "20# BOND WHITE", "17x22"},
                                            {3, 3, "65# COVER BLUE", "19x25"},
                                            {4, 9, "80# GLOSS BOND", "28x40"},
                                            {5, 5, "100# GLOSS COVER", "26x40"},
                                            {6, 6, "70# OFFSET", "25x38", "BOND"},
                                            {7, 7, "24# bond ivory", "28x40"},
                                            {8, 8, "LABEL STOCK", "2335", "", "BOND"},
                                            {9, 9, "NCR 2/P WHT/CAN", "20x26"},
                                        });

// The numbers shown on the list rows 4-14.
std::vector<std::string> listed(const VirtualConsole& vc) {
  std::vector<std::string> out;
  for (int row = 4; row <= 14; ++row) {
    const std::string n = vc.text(row, 52, 4);
    if (n != "    ") out.push_back(n);
  }
  return out;
}

std::vector<std::string> run(std::string_view size, std::string_view keys,
                             const std::string& file = kShop) {
  VirtualConsole vc;
  vc.script(keys);
  EXPECT_EQ(runStockPickList(vc, size, file),
            static_cast<int64_t>(file.size() / kStockRecordLength));
  EXPECT_EQ(vc.keysLeft(), 0u);
  return listed(vc);
}

using Rows = std::vector<std::string>;

TEST(StockPickList, EveryLiveItemForAnySizeAndNoDeadRecord) {
  EXPECT_EQ(run(kAnyStockSize, "L{Esc}"),
            (Rows{"0001", "0003", "0005", "0006", "0007", "0008", "0009"}));
}

TEST(StockPickList, TheSizeFilterListsTheSheetsThatTakeTheSizeEitherWay) {
  // 20x26 does not go on 19x25, 17x22 or a parent size without "x" (2335 wide, no depth); it
  // goes on 26x40, 25x38, 28x40 and 20x26 itself.
  EXPECT_EQ(run("20x26", "L{Esc}"), (Rows{"0005", "0006", "0007", "0009"}));
  EXPECT_EQ(run(" 26x 20", "L{Esc}"), (Rows{"0005", "0006", "0007", "0009"}));
  // A required size without "x" is a width with no depth: every sheet with a side of 20 takes it.
  EXPECT_EQ(run("21", "L{Esc}"), (Rows{"0001", "0003", "0005", "0006", "0007", "0008", "0009"}));
  EXPECT_EQ(run("23", "L{Esc}"), (Rows{"0003", "0005", "0006", "0007", "0008", "0009"}));
}

TEST(StockPickList, TheSearchFindsTheTextAnywhereInTheRecordWithItsCase) {
  // In a description, in a colour, in a text no screen shows; not in lower case.
  EXPECT_EQ(run(kAnyStockSize, "SBOND{Enter}{Esc}"), (Rows{"0001", "0006", "0008"}));
  EXPECT_EQ(run(kAnyStockSize, "Sbond{Enter}{Esc}"), (Rows{"0007"}));
  // An empty search text lists everything; Esc in the search line clears what was typed.
  EXPECT_EQ(run(kAnyStockSize, "SXYZ{Esc}COVER{Enter}{Esc}"), (Rows{"0003", "0005"}));
  EXPECT_EQ(run(kAnyStockSize, "S{Enter}{Esc}").size(), 7u);
}

TEST(StockPickList, ARowShowsTheNumberTheDescriptionAndTheSize) {
  VirtualConsole vc;
  vc.script("SNCR{Enter}{Esc}");
  runStockPickList(vc, kAnyStockSize, kShop);
  EXPECT_EQ(vc.textUtf8(4, 51, 30), "║0009│NCR 2/P WHT/CAN│20x26  ║");
  EXPECT_EQ(vc.textUtf8(16, 51, 30), "║ ESC=End   N=Next   P=Prev  ║");
}

TEST(StockPickList, OtherKeysWaitAndEscAtTheStartLeaves) {
  EXPECT_EQ(run(kAnyStockSize, "xN{Esc}"), Rows{});
}

std::vector<Item> numbered(int from, int to) {
  std::vector<Item> items;
  for (int n = from; n <= to; ++n) items.push_back({n, n, "PAPER", "23x35"});
  return items;
}

TEST(StockPickList, PagesOfElevenForwardAndBack) {
  const std::string file = stockFile(30, numbered(1, 25));
  VirtualConsole vc;
  vc.script("L");
  vc.script("N");  // to the second page: 12-22
  vc.script("N");  // the third: 23-25 over the rows of the second
  vc.script("P");  // back to the second
  vc.script("{Esc}");
  runStockPickList(vc, kAnyStockSize, file);
  const auto& shots = vc.screensAtReads();
  ASSERT_GE(shots.size(), 5u);
  const auto numbersOf = [](const ScreenShot& s) {
    Rows r;
    for (int row = 4; row <= 14; ++row) r.push_back(s.text(row, 52, 4));
    return r;
  };
  const size_t first = shots.size() - 4;
  EXPECT_EQ(numbersOf(shots[first]).front(), "0001");
  EXPECT_EQ(numbersOf(shots[first]).back(), "0011");
  EXPECT_EQ(numbersOf(shots[first + 1]).front(), "0012");
  EXPECT_EQ(numbersOf(shots[first + 1]).back(), "0022");
  // The rows of a short page are not cleared: 23-25, then what the second page left.
  EXPECT_EQ(numbersOf(shots[first + 2]), (Rows{"0023", "0024", "0025", "0015", "0016", "0017",
                                               "0018", "0019", "0020", "0021", "0022"}));
  EXPECT_EQ(numbersOf(shots[first + 3]).front(), "0012");
  EXPECT_EQ(listed(vc).front(), "0012");
}

TEST(StockPickList, PBeforeTheFirstPageStartsAtTheFirstRecordAgain) {
  EXPECT_EQ(run(kAnyStockSize, "LP{Esc}", stockFile(30, numbered(1, 25))).front(), "0001");
}

TEST(StockPickList, EscDuringTheScanOfALargeFileStopsIt) {
  // The items lie past record 150; the Esc typed while the scan runs stops it before them.
  const std::string file = stockFile(200, numbered(150, 160));
  VirtualConsole vc;
  vc.script("L{Esc}{Esc}");
  runStockPickList(vc, kAnyStockSize, file);
  EXPECT_EQ(vc.keysLeft(), 0u);
  EXPECT_EQ(listed(vc), Rows{});
}

TEST(StockPickList, AKeyTypedDuringTheScanIsKeptForThePageQuestion) {
  const std::string file = stockFile(200, numbered(150, 175));
  VirtualConsole vc;
  vc.script("LN{Esc}");
  runStockPickList(vc, kAnyStockSize, file);
  EXPECT_EQ(vc.keysLeft(), 0u);
  EXPECT_EQ(listed(vc).front(), "0161");
}

TEST(StockPickList, AnEmptyOrShortFileListsNothing) {
  EXPECT_EQ(run(kAnyStockSize, "L{Esc}", std::string()), Rows{});
  EXPECT_EQ(run(kAnyStockSize, "L{Esc}", std::string(100, 'x')), Rows{});
}

TEST(StockItemFits, TheParentSheetTakesTheSizeAsItIsOrTurned) {
  const std::string file = stockFile(1, {{1, 1, "X", "23x35"}});
  EXPECT_TRUE(stockItemFits(file, "23x35"));
  EXPECT_TRUE(stockItemFits(file, "35x23"));
  EXPECT_TRUE(stockItemFits(file, "8.5x11"));
  EXPECT_FALSE(stockItemFits(file, "24x24"));
  EXPECT_TRUE(stockItemFits(file, kAnyStockSize));
}

}  // namespace
}  // namespace est
