// The windows of the installed KORVENTA opened from the worksheet cells of the demo shop, each
// screen compared with its expected text screen; what they leave in the worksheet; and that none
// of them writes a shop file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "launcher/launcher.h"
#include "platform/record_file.h"
#include "platform/virtual_platform.h"
#include "support/demo_shop.h"
#include "support/expected_screen.h"
#include "worksheet/cell_editing.h"
#include "worksheet/erased_worksheet.h"
#include "worksheet/korventa_windows.h"
#include "worksheet/worksheet_screen.h"

namespace est {
namespace {

namespace fs = std::filesystem;

const std::string kExpected = std::string(EST_SOURCE_DIR) + "/tests/worksheet/expected/";

// A quotation just erased to the demo shop's defaults (press 1, stock 1), the installed windows.
class Windows : public ::testing::Test {
 protected:
  void SetUp() override {
    vp_ = std::make_unique<VirtualPlatform>(shop_.path);
    LaunchPreparation launch = prepareLaunch(vp_->paths, vp_->settings);
    ASSERT_TRUE(launch.ok);
    state_ = launch.state;
    platform_ = std::make_unique<Platform>(vp_->platform());
    k_ = std::make_unique<KorventaSession>(state_, *platform_, korventaWindows());
    testsupport::openErasedWorksheet(*k_, 2, " 2");
    vp_->console.functionKeys().defineSuiteKeys();
    // The worksheet as the program shows it before its cells are edited: the stock resolved.
    ASSERT_FALSE(showWorksheet(state_, *platform_, k_->precalcInputs()).backToMenu);
  }

  Flow edit(char column, int row, std::string_view keys) {
    vp_->console.script(keys);
    const Flow f = editCells(*k_, column, row);
    EXPECT_EQ(vp_->console.keysLeft(), 0u);
    return f;
  }
  // The screen at the n-th key read from the end (1: the last).
  const ScreenShot& atRead(size_t fromEnd) {
    const auto& shots = vp_->console.screensAtReads();
    return shots[shots.size() - fromEnd];
  }
  std::map<std::string, std::string> shopFiles() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(shop_.path)) {
      files[e.path().filename().string()] = readWholeFile(e.path().string()).value_or("?");
    }
    return files;
  }

  testsupport::DemoShop shop_;
  std::unique_ptr<VirtualPlatform> vp_;
  std::unique_ptr<Platform> platform_;
  SharedState state_;
  std::unique_ptr<KorventaSession> k_;
};

TEST_F(Windows, ThePressPickListStandsBesideTheWorksheetWhileA1IsTyped) {
  EXPECT_EQ(edit('A', 1, "H3{Enter}{Esc}"), Flow::MasterMenu);
  EXPECT_TRUE(testsupport::matchesScreen(atRead(3), kExpected + "press_pick_list.txt"));
  EXPECT_EQ(state_.pressNumber(), 3);
}

TEST_F(Windows, TheStockPickListOfEveryItem) {
  EXPECT_EQ(edit('B', 1, "*{Enter}L{Esc}{Esc}"), Flow::MasterMenu);
  EXPECT_TRUE(testsupport::matchesScreen(atRead(2), kExpected + "stock_pick_list.txt"));
}

TEST_F(Windows, TheStockPickListOfTheSheetsThatTakeThePressSheet) {
  // A press sheet of 12 x 18: of the bond papers only the 8.5x11 of slot 2 is too small for it.
  state_.pressSheetWidth() = 12;
  state_.pressSheetDepth() = 18;
  EXPECT_EQ(edit('B', 1, "H{Enter}SBOND{Enter}{Esc}{Esc}"), Flow::MasterMenu);
  const ScreenShot& list = atRead(2);
  EXPECT_EQ(list.text(4, 52, 4), "0001");
  EXPECT_EQ(list.text(5, 52, 4), "0003");
  EXPECT_EQ(list.text(6, 52, 4), "0004");
  EXPECT_EQ(list.text(7, 52, 4), "0005");
  EXPECT_EQ(list.text(8, 52, 4), "0028");
  EXPECT_EQ(list.text(9, 52, 4), "    ");
}

TEST_F(Windows, TheStockCardOverTheWorksheet) {
  EXPECT_EQ(edit('B', 1, "{F6}{Esc}{Esc}"), Flow::MasterMenu);
  EXPECT_TRUE(testsupport::matchesScreen(atRead(2), kExpected + "stock_card.txt"));
}

TEST_F(Windows, ANonInventoryStockFromTheCardIsTheWorksheetsStock) {
  const std::string card =
      "{Enter}{Enter}{Enter}"                                         // the carton counts
      "0{Enter}GLOSS COVER 100#{Enter}19x25{Enter}110{Enter}{Enter}"  // number to M's/carton
      "85{Enter}0{Enter}0{Enter}{Enter}{Enter}";                      // the costs, caliper, colour
  EXPECT_EQ(edit('B', 1, "{F6}" + card + "{Esc}"), Flow::MasterMenu);
  EXPECT_EQ(state_.stockCardMark(), "STK");
  EXPECT_EQ(state_.stockWindowAdjusted, 1);
  // The worksheet drawn after the card shows the card's stock in its panel.
  const ScreenShot& sheet = atRead(1);
  EXPECT_EQ(sheet.text(3, 56, 11), "PARS: 19x25");
  EXPECT_EQ(sheet.text(4, 56, 21), "$/M- 1 CTN:    $85.00");
  EXPECT_EQ(sheet.text(6, 56, 21), "$/M-16 CTN:    $85.00");
  EXPECT_EQ(sheet.text(7, 56, 15), "STOCK NO:     0");
  EXPECT_EQ(sheet.text(9, 56, 24), "STOCK WINDOW ADJUSTED!!!");
  EXPECT_EQ(state_.stockValues[10], 85);
}

TEST_F(Windows, TheCopierCardOfACounterEstimate) {
  EXPECT_EQ(edit('A', 1, "C{Esc}{Esc}"), Flow::MasterMenu);
  EXPECT_TRUE(testsupport::matchesScreen(atRead(2), kExpected + "copier_card.txt"));
  EXPECT_EQ(state_.pressNumber(), 1);  // left at the product code: the worksheet as it was
  EXPECT_EQ(vp_->console.functionKeys().text(1), "*\r");
}

TEST_F(Windows, ACopierJobOfAProductOfTheShop) {
  EXPECT_EQ(edit('A', 1, "X{F1}{Enter}100{Enter}3{Enter}2{Enter}12{Enter}{Esc}"), Flow::MasterMenu);
  EXPECT_EQ(state_.pressNumber(), 99);
  EXPECT_EQ(state_.pressDescription(), "BW8500");  // the first product of COPIER.DAT
  EXPECT_EQ(state_.pressSheets(), 5);
  EXPECT_EQ(state_.pressRuns(), 7);
  EXPECT_EQ(state_.quantity1(), 100);
  EXPECT_EQ(state_.stockEntry(), " 012/");
}

TEST_F(Windows, TheBinderyGridOverTheWorksheet) {
  state_.wsColumn3[2] = 2.1157f;
  state_.wsColumn3[3] = 3;
  EXPECT_EQ(edit('C', 7, "H{Esc}"), Flow::ShowWorksheet);
  EXPECT_TRUE(testsupport::matchesScreen(atRead(1), kExpected + "bindery_grid.txt"));
  EXPECT_EQ(state_.wsColumn3[2], 2.1157f);
  EXPECT_EQ(state_.wsColumn3[3], 3.0f);
}

TEST_F(Windows, NoWindowWritesAShopFile) {
  fs::remove(fs::path(shop_.path) / "COPIER.DAT");
  const auto before = shopFiles();
  edit('A', 1, "H{Esc}");
  edit('B', 1, "*{Enter}SBOND{Enter}N{Esc}H{Enter}L{Esc}{Esc}");
  edit('B', 1, "{F6}{Enter}{Enter}{Enter}0{Enter}X{Enter}9x12{Enter}{End}{Esc}");
  edit('A', 1, "C?{Enter}ABC{Enter}10{Enter}1{Enter}{Enter}{Enter}{Esc}");
  edit('C', 2, "H2{Enter}x{Esc}");
  EXPECT_EQ(shopFiles(), before);
  EXPECT_EQ(state_.pressDescription(), "ABC");  // no products: the code as typed
}

}  // namespace
}  // namespace est
