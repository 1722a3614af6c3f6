// Flows of the worksheet program through the whole suite, typed as a new user types them on the
// demo shop from the master menu: what is attached to which quote, where each flow comes back,
// and what the screen shows when it does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "shared/number_counter.h"
#include "worksheet/suite_fixture.h"

namespace est {
namespace {

using testsupport::kCommandPromptText;
using testsupport::kMasterMenuTitle;
using Flows = testsupport::WholeSuite;

// Menu item 1, practice: the worksheet of the shop's defaults at its command prompt.
constexpr const char* kPracticeWorksheet = "11{Esc}";

// F6 in B1 opens the stock card; closed at once (as the placeholder window does) or left without
// a description, it must leave the stock entry working for the stock typed next.
TEST_F(Flows, AStockCardLeftEmptyLeavesTheStockEntryWorking) {
  for (const bool descriptionErased : {false, true}) {
    SetUp();
    if (descriptionErased) {
      windows_.counterWindow = [](KorventaSession& k, int) { k.s.stockTexts[2].clear(); };
    }
    type(std::string(kPracticeWorksheet) + "b1{Enter}{F6}22/{Enter}Q");
    EXPECT_EQ(at(18, 2, 43), kCommandPromptText) << screen().dump();
    EXPECT_EQ(state_.stockRecordNumber, 22) << descriptionErased;
    EXPECT_EQ(state_.stockNumber(), 22) << descriptionErased;
    EXPECT_EQ(state_.stockCardMark(), "") << descriptionErased;
    EXPECT_EQ(at(7, 56, 16), "STOCK NO:     22") << screen().dump();
  }
}

// A card left without a description is no card: the inventory stock it came up with stays, read
// from its record, and the card's mark goes with the card.
TEST_F(Flows, AStockCardLeftWithoutADescriptionKeepsTheInventoryStock) {
  windows_.counterWindow = [](KorventaSession& k, int) { k.s.stockTexts[2].clear(); };
  type(std::string(kPracticeWorksheet) + "b1{Enter}{F6}Q");
  EXPECT_EQ(state_.stockCardMark(), "");
  EXPECT_EQ(state_.stockNumber(), 1);
  EXPECT_EQ(at(3, 26, 9), " 20# BOND") << screen().dump();
  EXPECT_EQ(at(7, 56, 15), "STOCK NO:     1") << screen().dump();
}

// A card that did give a stock of its own stands for it only until another stock is typed.
TEST_F(Flows, AStockTypedAfterAFilledStockCardReplacesTheCardsStock) {
  windows_.counterWindow = [](KorventaSession& k, int) {
    k.s.stockValues[1] = 0;
    k.s.stockTexts[2] = "GLOSS COVER 100#";
    k.s.stockTexts[3] = "19x25";
  };
  type(std::string(kPracticeWorksheet) + "b1{Enter}{F6}Qb1{Enter}22/{Enter}Q");
  bool cardShown = false;
  for (const ScreenShot& shot : screen().screensAtReads()) {
    cardShown = cardShown || shot.text(3, 56, 11) == "PARS: 19x25";
  }
  EXPECT_TRUE(cardShown) << "the card's stock was never on the worksheet";
  EXPECT_EQ(state_.stockCardMark(), "");
  EXPECT_EQ(state_.stockNumber(), 22);
  EXPECT_EQ(at(7, 56, 16), "STOCK NO:     22") << screen().dump();
}

TEST_F(Flows, AStockTypedByItsNumberIsNotReportedAsAdjustedByTheStockWindow) {
  type(std::string(kPracticeWorksheet) + "b1{Enter}3/{Enter}Qb2{Enter}Q");
  EXPECT_EQ(at(18, 2, 43), kCommandPromptText) << screen().dump();
  EXPECT_EQ(state_.stockNumber(), 3);
  EXPECT_FALSE(shows("STOCK WINDOW ADJUSTED!!!")) << screen().dump();
}

// A quotation saved from mode 4 (a new quote number, no job number) into slot 1.
constexpr const char* kSavedQuotation = "E14{Esc}SQ{Enter}E{Enter}";

TEST_F(Flows, AQuoteRetrievedFromTheQuoteFilingMenuKeepsNoJobNumberOfTheWorksheetBefore) {
  type(std::string(kSavedQuotation) + "E15{Enter}{Esc}{Esc}62R1{Enter}");
  EXPECT_EQ(startedNames(), "C:TOLVANEX C:\\KORVENTA.EXE C:TOLVANEX C:\\KORVENTA.EXE");
  EXPECT_EQ(at(18, 2, 43), kCommandPromptText) << screen().dump();
  EXPECT_EQ(state_.quoteNumber(), "10245");
  EXPECT_EQ(state_.jobNumber(), "");
  EXPECT_EQ(state_.estimateMode, 2);
  EXPECT_EQ(at(2, 24, 3), "QTE") << screen().dump();
  EXPECT_EQ(at(25, 15, 15), "JOB:           ") << screen().dump();
}

// An outside program that hands back "700" (labels and prompt) over a screen of its own: the
// worksheet is not there to draw the labels into, so it is drawn whole.
TEST_F(Flows, AProgramThatHandsBackOverAScreenOfItsOwnGetsTheWholeWorksheet) {
  replaceProgram("REPORTS", [](SharedState& s, Platform& p) {
    p.console.color(7, 0);
    p.console.clear();
    p.console.printAt(12, 1, "TIME COST SUMMARY");
    p.console.readKey();
    s.returnCode = "700";
    return Handover::replaceWith(s.pathTable[PathEntry::kWorksheetProgram]);
  });
  type("E14{Esc}Q{Enter}TC{Enter} ");
  EXPECT_EQ(ranNames(), "KORVENTA VASKEROD KORVENTA REPORTS KORVENTA");
  EXPECT_EQ(at(18, 2, 43), kCommandPromptText) << screen().dump();
  EXPECT_FALSE(shows("TIME COST SUMMARY")) << screen().dump();
  EXPECT_EQ(at(15, 1, 3), cp437FromUtf8("╓──")) << screen().dump();
  EXPECT_EQ(at(16, 5, 5), "RATE=") << screen().dump();
  EXPECT_EQ(at(24, 19, 17), "MNEMONIC COMMANDS") << screen().dump();
}

// Esc in a cell leaves for the master menu; the cell's address that the prompt kept as the
// command must not then make Tools (T, or F2) open the worksheet.
TEST_F(Flows, ToolsAfterEscapeInACellOpensToolsAndComesBackToTheMenu) {
  for (const char* tools : {"T", "{F2}"}) {
    SetUp();
    int opened = 0;
    windows_.tools = [&opened](KorventaSession&) {
      ++opened;
      return std::string();
    };
    type(std::string("E14{Esc}b1{Enter}{Esc}") + tools);
    EXPECT_EQ(opened, 1) << tools;
    EXPECT_TRUE(shows(kMasterMenuTitle)) << tools << screen().dump();
    EXPECT_EQ(state_.estimateMode, 2) << tools;
  }
}

// In practice mode (and modes 6 and 7) the retrieved quotation stays linked to its record, and
// the record number says so: SQ then saves in place of it.
TEST_F(Flows, APracticeRetrieveShowsTheRecordItSavesInPlaceOf) {
  type(std::string(kSavedQuotation) + "E11{Esc}rq{Enter}{Enter}{Enter}1{Enter}");
  EXPECT_EQ(at(18, 2, 43), kCommandPromptText) << screen().dump();
  EXPECT_EQ(state_.savedSlot, 1);
  EXPECT_EQ(at(23, 56, 24), "Record No:  1           ") << screen().dump();
}

}  // namespace
}  // namespace est
