// The windows of the estimate inputs as the worksheet opens them, with the installed program's
// windows on the demo shop: the options and notes (O, down from CAL), the mark-ups (MU, with the
// stock's mark-up modifier), the press-run segments (SEG and a page total that asks for them),
// the multiple pricing grid (M), the vendor catalogues (F8 at B1) and the front desk products (FD,
// with the multi-job question before it).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "launcher/launcher.h"
#include "modules/after_entry.h"
#include "modules/press_segments.h"
#include "platform/cp437.h"
#include "platform/record_file.h"
#include "platform/virtual_platform.h"
#include "shared/numbers.h"
#include "support/demo_shop.h"
#include "worksheet/cell_editing.h"
#include "worksheet/erased_worksheet.h"
#include "worksheet/korventa_windows.h"
#include "worksheet/worksheet_commands.h"

namespace est {
namespace {

// Nobody answers the multi-job box: while the cursor waits at its answer the keyboard stays
// quiet, whatever the script holds for later.
class NobodyAtTheBox : public VirtualConsole {
 public:
  int quietPolls = 0;

 protected:
  Key rawKey(bool block) override {
    if (!block && cursorRow() == 12 && (cursorCol() == 32 || cursorCol() == 45)) {
      ++quietPolls;
      return 0;
    }
    return VirtualConsole::rawKey(block);
  }
};

class EstimateWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    vp_ = std::make_unique<VirtualPlatform>(shop_.path);
    LaunchPreparation launch = prepareLaunch(vp_->paths, vp_->settings);
    ASSERT_TRUE(launch.ok);
    state_ = launch.state;
    platform_ = std::make_unique<Platform>(Platform{console_, vp_->clock, vp_->printer, vp_->paths,
                                                    vp_->programs, vp_->settings});
    k_ = std::make_unique<KorventaSession>(state_, *platform_, korventaWindows());
    testsupport::openErasedWorksheet(*k_, 1, " 1");
  }
  void quotationMode() {
    state_.estimateMode = 2;
    state_.modeSelection = " 4";
    state_.quoteNumber() = "1234";
  }
  Flow prompt(std::string_view keys) {
    console_.script(keys);
    return commandPrompt(*k_, Flow::CommandPrompt);
  }
  Flow edit(char column, int row, std::string_view keys) {
    console_.script(keys);
    return editCells(*k_, column, row);
  }
  bool shownAtRead(int row, int col, std::string_view cp437) const {
    for (const ScreenShot& s : console_.screensAtReads()) {
      if (s.text(row, col, static_cast<int>(cp437.size())) == cp437) return true;
    }
    return false;
  }
  std::string shopFile(const std::string& name) const { return shop_.path + "/" + name; }

  testsupport::DemoShop shop_;
  std::unique_ptr<VirtualPlatform> vp_;
  NobodyAtTheBox console_;
  std::unique_ptr<Platform> platform_;
  SharedState state_;
  std::unique_ptr<KorventaSession> k_;
};

// --- options and notes ---

TEST_F(EstimateWindows, TheOptionsCommandTakesTheColoursAndThenTheNotes) {
  EXPECT_EQ(prompt("O{Enter}" "1BLK/RED{Enter}{Esc}" "W" "CALL MARY BEFORE PRINTING{Esc}"),
            Flow::ShowWorksheet);
  EXPECT_EQ(state_.inkColours(), "BLK/RED");
  EXPECT_EQ(state_.jobTicketNotes(), "CALL MARY BEFORE PRINTING");
  EXPECT_EQ(state_.colorParameter(), 0);
  EXPECT_TRUE(shownAtRead(20, 2, "      Job Ticket Notes."));
}

TEST_F(EstimateWindows, LeavingCalDownwardOpensTheOptionsWithTheNotes) {
  EXPECT_EQ(edit('C', 12, "{Enter}" "{Esc}" "{Esc}"), Flow::ShowWorksheet);
  EXPECT_TRUE(shownAtRead(5, 15, "1. Colors Req'd-BLK/RED/Etc:"));
  EXPECT_TRUE(shownAtRead(20, 2, "      Job Ticket Notes."));
  EXPECT_EQ(console_.keysLeft(), 0u);
}

// --- mark-ups ---

TEST_F(EstimateWindows, MarkupsAreRevisedAndTheDefaultsComeBackWithD) {
  EXPECT_EQ(prompt("MU{Enter}" "R{Down}{Down}{Down}45{Enter}{Enter}{Enter}{Enter}{Enter}" "{Esc}"),
            Flow::ShowWorksheet);
  EXPECT_EQ(state_.jobStrings[4], "45");
  EXPECT_EQ(state_.markupsSetMark(), "1");
  EXPECT_TRUE(shownAtRead(3, 7, cp437FromUtf8("╓─Department──────────────────%MU─╖")));

  EXPECT_EQ(prompt("MU{Enter}D"), Flow::ShowWorksheet);
  EXPECT_EQ(basicVal(state_.jobStrings[4]), 30);  // the demo shop's press mark-up, record 21
  EXPECT_EQ(state_.markupsSetMark(), "0");
}

TEST_F(EstimateWindows, AMarkupThatIsNoNumberLeavesTheTableAsItWas) {
  // Letters on the first line, refused; Esc then drops the revision.
  EXPECT_EQ(prompt("MU{Enter}" "Rab{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}" "{Esc}" "{Esc}"),
            Flow::ShowWorksheet);
  EXPECT_EQ(basicVal(state_.jobStrings[1]), 35);
  EXPECT_EQ(state_.markupsSetMark(), "0");
}

TEST_F(EstimateWindows, TheStockModifierRewritesTheStockMarkupsTheTableShows) {
  struct Case {
    const char* maximum;
    const char* minimum;
    const char* shownMaximum;
    const char* shownMinimum;
  };
  // Stock 25 of the demo shop carries a mark-up modifier of 30.
  for (const Case& c : {Case{"40", "20", "30 ", "15 "}, Case{"0", "20", "30 ", "30 "}}) {
    SCOPED_TRACE(c.maximum);
    state_.jobStrings[7] = c.maximum;
    state_.jobStrings[8] = c.minimum;
    state_.stockEntry() = "0025/";
    worksheetDisplaySteps(state_, k_->precalcInputs());
    prompt("MU{Enter}{Esc}");
    const ScreenShot& s = console_.screensAtReads().back();
    EXPECT_EQ(s.text(11, 37, 3), c.shownMaximum);
    EXPECT_EQ(s.text(12, 37, 3), c.shownMinimum);
  }
}

// --- press-run segments ---

TEST_F(EstimateWindows, SegIsBookWorkOnly) {
  state_.bookMode = 1;
  EXPECT_EQ(prompt("SEG{Enter}" "3{Enter}4{Enter}8{Enter}1{Enter}4{Enter}"), Flow::CommandPrompt);
  EXPECT_EQ(state_.pressRuns(), 4);
  EXPECT_EQ(state_.pressSheets(), 4.5f);
  // The demo shop's worksheets use a paper plate: the plates go there.
  EXPECT_EQ(state_.otherPlates(), 12);
  EXPECT_EQ(state_.metalPlates(), 0);

  state_.bookMode = 0;
  state_.bookValues = {};
  EXPECT_EQ(prompt("SEG{Enter}"), Flow::CommandPrompt);
  EXPECT_EQ(state_.bookValues, SegmentValues{});
  EXPECT_NE(console_.text(18, 3, 19), "Enter Multi-Segment");
}

TEST_F(EstimateWindows, APageTotalBetweenSignaturesAsksForTheSegmentsAtThePrompt) {
  state_.bookMode = 1;
  state_.sides() = 8;  // pages per signature
  state_.pressSheets() = 1;
  state_.pressRuns() = 2;
  state_.metalPlates() = 4;
  state_.otherPlates() = 0;
  // 36 pages are four signatures of 8 and four pages more: the 1000 Hz tone, then the editing ends.
  EXPECT_EQ(edit('B', 4, "36?{Enter}"), Flow::ShowWorksheet);
  EXPECT_TRUE(k_->segmentsRequested);
  EXPECT_EQ(state_.pressSheets(), 4);
  EXPECT_EQ(state_.pressRuns(), 8);
  // The prompt fills the table from the worksheet (8 runs, 4 signatures, 16 plates; 2 work-and-
  // turn runs, 1 signature, 1 plate) and opens it; Enter keeps every cell.
  EXPECT_EQ(prompt("{Enter}{Enter}{Enter}{Enter}{Enter}"), Flow::CommandPrompt);
  EXPECT_FALSE(k_->segmentsRequested);
  EXPECT_EQ(state_.bookValues, (SegmentValues{0, 8, 4, 16, 2, 1, 1}));
  EXPECT_EQ(state_.pressRuns(), 9);
  EXPECT_EQ(state_.pressSheets(), 4.5f);
  EXPECT_EQ(state_.metalPlates(), 17);
}

TEST_F(EstimateWindows, ErasingTheSegmentsLeavesThePageTotalsWorksheet) {
  state_.bookMode = 1;
  state_.pressRuns() = 8;
  state_.pressSheets() = 4;
  state_.metalPlates() = 16;
  k_->segmentsRequested = true;
  EXPECT_EQ(prompt("E{Enter}"), Flow::CommandPrompt);
  EXPECT_EQ(state_.bookValues, SegmentValues{});
  EXPECT_EQ(state_.pressRuns(), 8);
  EXPECT_EQ(state_.metalPlates(), 16);
}

// --- the multiple pricing grid ---

TEST_F(EstimateWindows, TheGridOfAJobOfThreeParts) {
  quotationMode();
  state_.multiStock() = 3.1f;
  state_.quoteNumber() = "1234.3";
  for (int i = 1; i <= 12; ++i) state_.partValues[static_cast<size_t>(i)] = static_cast<float>(10 * i);
  EXPECT_EQ(prompt("M{Enter}x"), Flow::ShowWorksheet);
  EXPECT_TRUE(shownAtRead(7, 2, "         *  M U L T I P L E   P R I C I N G   G R I D  *       "));
  EXPECT_TRUE(shownAtRead(13, 4, "3"));
  EXPECT_TRUE(shownAtRead(15, 4, "Totals...... "));
}

// --- the vendor catalogues ---

TEST_F(EstimateWindows, AVendorCodeAtTheStockCellRunsItsCatalogueInTheShell) {
  EXPECT_EQ(edit('B', 1, "ZN"), Flow::ShowWorksheet);
  ASSERT_EQ(vp_->programs.starts().size(), 1u);
  EXPECT_EQ(vp_->programs.starts()[0].kind, ProgramStart::Kind::Shell);
  EXPECT_EQ(vp_->programs.starts()[0].name, "sh VN.SH");
  EXPECT_TRUE(k_->vendorCataloguesFromB1);
  EXPECT_TRUE(shownAtRead(20, 2, "Enter Appropriate Vendor Code: "));
}

TEST_F(EstimateWindows, ALowerCaseVendorCodeRunsNothing) {
  EXPECT_EQ(edit('B', 1, "Zn"), Flow::ShowWorksheet);
  EXPECT_TRUE(vp_->programs.starts().empty());
  EXPECT_TRUE(k_->vendorCataloguesFromB1);
}

// --- the front desk products ---

TEST_F(EstimateWindows, AFrontDeskProductLoadsItsQuotationAsANewEstimate) {
  quotationMode();
  // Stationery, then its first product: the letterhead of slot 1.
  EXPECT_EQ(prompt("FD{Enter}" "{Enter}" "{Enter}"), Flow::ShowWorksheet);
  EXPECT_EQ(state_.description(), "LETTERHEAD 1 COLOR 8.5x11 20# BOND");
  EXPECT_EQ(state_.quantity1(), 500);
  EXPECT_EQ(state_.quantity4(), 5000);
  EXPECT_EQ(state_.inkColours(), "BLACK");
  EXPECT_TRUE(k_->fromFrontDesk);
  EXPECT_TRUE(k_->detachRecord);  // a template: a later save makes a record of its own
  EXPECT_TRUE(shownAtRead(5, 24, "      Front Desk Categories      "));
}

// A product file of its own for category A.
void writeProducts(const std::string& path, const std::string& slot) {
  std::string record(29, ' ');
  record.replace(1, 10, "BAD SLOT  ");
  record.replace(25, 4, slot);
  writeFileAtomically(path, record);
}

TEST_F(EstimateWindows, AProductNamingASlotBeyondTheQuoteFileChangesNothing) {
  quotationMode();
  writeProducts(shopFile("productA.dat"), "  99");
  state_.recordNumberText = " 7";
  state_.workSlot = 7;
  const SharedState before = state_;
  EXPECT_EQ(prompt("FD{Enter}" "{Enter}" "{Enter}" " "), Flow::ShowWorksheet);
  EXPECT_TRUE(shownAtRead(22, 21, "Sorry, Number Doesn't Exist. Hit A Key."));
  EXPECT_EQ(state_.recordNumberText, " 7");
  EXPECT_EQ(state_.workSlot, 7);
  EXPECT_EQ(state_.wsColumn1, before.wsColumn1);
  EXPECT_FALSE(k_->detachRecord);
  EXPECT_FALSE(k_->fromFrontDesk);
}

TEST_F(EstimateWindows, AProductNamingAPurgedSlotSendsTheUserToRestoreIt) {
  quotationMode();
  // Slot 1 purged: record A loses its marker.
  std::string quotes = *readWholeFile(shopFile("QUOTE.DAT"));
  quotes[0] = quotes[1] = '\0';
  writeFileAtomically(shopFile("QUOTE.DAT"), quotes);
  console_.script("FD{Enter}" "{Enter}" "{Enter}" " ");
  try {
    commandPrompt(*k_, Flow::CommandPrompt);
    FAIL() << "the quote filing program was not started";
  } catch (const ProgramReplaced& r) {
    EXPECT_EQ(programBaseName(r.start.name), "TOLVANEX");
  }
  EXPECT_TRUE(shownAtRead(18, 2, "File Empty-See Line 6 of Menu & Restore"));
}

TEST_F(EstimateWindows, TheMultiJobQuestionBeforeTheProductsAnswersNoAfterEightSeconds) {
  quotationMode();
  state_.multiStock() = 1;
  state_.quoteNumber() = "1234.1";
  state_.resultsQty1[31] = 120;  // a priced quotation
  const float macroFlag = state_.macroFileRead();
  const double before = vp_->clock.secondsSinceMidnight();
  // Nobody answers the box; then Esc leaves the front desk categories.
  EXPECT_EQ(prompt("FD{Enter}" "{Esc}"), Flow::ShowWorksheet);
  EXPECT_EQ(k_->multiPartAnswer, "N");
  EXPECT_EQ(state_.multiStock(), 1);
  EXPECT_GE(vp_->clock.secondsSinceMidnight() - before, 8);
  EXPECT_LT(vp_->clock.secondsSinceMidnight() - before, 8.2);
  EXPECT_GT(console_.quietPolls, 0);
  EXPECT_EQ(state_.macroFileRead(), macroFlag);
  EXPECT_TRUE(shownAtRead(5, 24, "      Front Desk Categories      "));
}

}  // namespace
}  // namespace est

namespace est {
namespace {

TEST_F(EstimateWindows, TheStartUpAsksForTheNextPartByItsNumber) {
  quotationMode();
  state_.multiStock() = 1;
  state_.calculatedFlag = 1;
  state_.returnCode = "700";
  // Nobody answers: the box takes "N" after its eight seconds.
  startUp(*k_);
  EXPECT_EQ(console_.text(12, 12, 19), cp437FromUtf8("║ Part 2 Now (Y/N)?")) << console_.dump();
  EXPECT_EQ(k_->multiPartAnswer, "N");
  EXPECT_EQ(state_.multiStock(), 1);
}

}  // namespace
}  // namespace est
