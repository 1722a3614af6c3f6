// The quote search and the customer box as the worksheet opens them, on the demo shop's saved
// quotes and customers.
#include "worksheet/korventa_windows.h"

#include <gtest/gtest.h>

#include <memory>

#include "launcher/launcher.h"
#include "platform/cp437.h"
#include "platform/virtual_platform.h"
#include "shared/numbers.h"
#include "shared/quote_files.h"
#include "support/demo_shop.h"
#include "worksheet/erased_worksheet.h"
#include "worksheet/retrieve.h"

namespace est {
namespace {

class SearchWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    vp_ = std::make_unique<VirtualPlatform>(shop_.path);
    LaunchPreparation launch = prepareLaunch(vp_->paths, vp_->settings);
    ASSERT_TRUE(launch.ok);
    state_ = launch.state;
    platform_ = std::make_unique<Platform>(vp_->platform());
    k_ = std::make_unique<KorventaSession>(state_, *platform_, korventaWindows());
    testsupport::openErasedWorksheet(*k_, 2, " 4");
    state_.quoteNumber() = "10245";
    state_.defaultDueDate = "01/15/27";
  }

  Flow prompt(std::string_view keys) {
    vp_->console.script(keys);
    const Flow f = commandPrompt(*k_, Flow::CommandPrompt);
    EXPECT_EQ(vp_->console.keysLeft(), 0u) << vp_->console.dump();
    return f;
  }
  const ScreenShot* shotShowing(std::string_view text) {
    const ScreenShot* found = nullptr;
    for (const ScreenShot& shot : vp_->console.screensAtReads()) {
      for (const std::string& row : shot.rows) {
        if (row.find(text) != std::string::npos) found = &shot;
      }
    }
    return found;
  }
  std::array<std::string, Console::kRows> screenRows() const {
    std::array<std::string, Console::kRows> rows;
    for (int r = 1; r <= Console::kRows; ++r) rows[static_cast<size_t>(r - 1)] = vp_->console.rowText(r);
    return rows;
  }

  testsupport::DemoShop shop_;
  std::unique_ptr<VirtualPlatform> vp_;
  std::unique_ptr<Platform> platform_;
  SharedState state_;
  std::unique_ptr<KorventaSession> k_;
};

TEST_F(SearchWindows, RqWithoutNumbersFindsASavedQuoteByCustomerAndRetrievesIt) {
  // RQ, no quote number, no job number, no record number: the search. Customer "Smithers", the
  // last records first; record 40 is the spring catalog inserts.
  const Flow f = prompt("RQ{Enter}{Enter}{Enter}{Enter}1Smithers{Enter}S40{Enter}{Esc}");
  EXPECT_EQ(f, Flow::ShowWorksheet);
  const ScreenShot* list = shotShowing("M=Menu    S=Select    ESC=Exit");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->text(8, 4, 5), "40   ");
  EXPECT_EQ(list->text(9, 4, 5), "30   ");
  EXPECT_EQ(state_.customerName(), "Smithers Hardware");
  EXPECT_EQ(state_.description(), "Spring catalog inserts");
  EXPECT_FLOAT_EQ(state_.quantity1(), 5000);
  EXPECT_EQ(state_.savedSlot, 40);
}

TEST_F(SearchWindows, ASearchLeftWithoutAChoiceGivesTheWorksheetBackAsItWas) {
  vp_->console.script("{Enter}{Enter}{Enter}{Esc}");
  const auto before = screenRows();
  RetrieveRequest request;
  EXPECT_EQ(retrieveQuotation(*k_, request), RetrieveResult::NotFound);
  EXPECT_TRUE(shotShowing("MASTER QUOTE FILE SEARCH ROUTINE"));
  // The prompt line asked for the numbers; everything else is as before the search.
  const auto after = screenRows();
  for (int r = 1; r <= Console::kRows; ++r) {
    if (r == 18) continue;
    EXPECT_EQ(after[static_cast<size_t>(r - 1)], before[static_cast<size_t>(r - 1)]) << "row " << r;
  }
}

TEST_F(SearchWindows, AnArchiveRetrieveSearchesTheArchivesQuoteFile) {
  std::filesystem::copy_file(shop_.path + "/QUOTE.DAT", shop_.path + "/QUOTE.DT2");
  // Only the archive has the quotes: the current file is emptied.
  std::filesystem::resize_file(shop_.path + "/QUOTE.DAT", 0);
  vp_->console.script("{Enter}{Enter}{Enter}6Letterhead{Enter}X");
  RetrieveRequest request;
  request.archiveDigit = 2;
  retrieveQuotation(*k_, request);
  const ScreenShot* list = shotShowing("M=Menu    S=Select    ESC=Exit");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->text(8, 4, 5), "26   ");  // letterhead and second sheets
  EXPECT_EQ(list->text(9, 4, 5), "11   ");
}

TEST_F(SearchWindows, AnLooksTheAccountUpInABoxOverTheGridAndTheWorksheetComesBack) {
  // AN: the box asks for an account; part of a name then finds it. Then the due date.
  const Flow f = prompt("AN{Enter}{Enter}Bistro{Enter}Y{End}{Enter}");
  EXPECT_EQ(f, Flow::CommandPrompt);
  EXPECT_EQ(state_.customerName(), "Copper Pot Bistro");
  EXPECT_EQ(state_.accountNumber(), "COPPERPOT");
  EXPECT_EQ(state_.contactName(), "Jean-Luc Moreau");
  EXPECT_EQ(state_.salesmanName(), "Ruth Okafor");
  const ScreenShot* box = shotShowing("Is Copper Pot Bistro Correct?");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(kWorksheetAccountBoxRow, kWorksheetAccountBoxColumn + 1, 1), cp437FromUtf8("╓"));
  EXPECT_EQ(box->text(kWorksheetAccountBoxRow + 10, kWorksheetAccountBoxColumn + 40, 1), cp437FromUtf8("╜"));
  // Under the box the grid is back, and the account name stands at the top.
  EXPECT_EQ(vp_->console.text(1, 62, 19), "Copper Pot Bistro  ");
  EXPECT_EQ(vp_->console.text(7, 1, 8), " 5|PSD =");
  EXPECT_FALSE(vp_->console.contains(cp437FromUtf8("╓──")));
}

}  // namespace
}  // namespace est
