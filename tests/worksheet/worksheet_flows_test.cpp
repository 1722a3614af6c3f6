// Flows of the worksheet program through the whole suite, typed as a new user types them on the
// demo shop from the master menu: what is attached to which quote, where each flow comes back,
// and what the screen shows when it does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/record_file.h"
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
  // The customer box after the retrieve asks for an account: ESC leaves it.
  type(std::string(kSavedQuotation) + "E15{Enter}{Esc}{Esc}62R1{Enter}{Esc}");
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
// ESC at every question of the quote filing program's retrieve leaves the new job's worksheet as
// it was, with its own number, and writes nothing.
TEST_F(Flows, EscapeAtEachRetrieveQuestionOfTheQuoteFilingMenuChangesNothing) {
  type(std::string(kSavedQuotation) + "E15{Enter}{Esc}{Esc}");
  const SharedState job = state_;
  ASSERT_EQ(job.jobNumber(), "00008120");
  const auto quoteFile = readWholeFile(shopFile("QUOTE.DAT"));
  SetUp();
  state_ = job;
  type("62R{Esc}2{Esc}{Esc}1");
  EXPECT_EQ(state_.jobNumber(), "00008120");
  EXPECT_EQ(state_.quoteNumber(), "");
  EXPECT_EQ(state_.estimateMode, 3);
  EXPECT_EQ(state_.savedSlot, 0);
  EXPECT_EQ(readWholeFile(shopFile("QUOTE.DAT")), quoteFile);
  // The worksheet comes back as it was, from the master menu.
  EXPECT_EQ(at(2, 24, 3), "O/E") << screen().dump();
  EXPECT_EQ(at(25, 15, 13), "JOB: 00008120") << screen().dump();
}

TEST_F(Flows, APracticeRetrieveShowsTheRecordItSavesInPlaceOf) {
  type(std::string(kSavedQuotation) + "E11{Esc}rq{Enter}{Enter}{Enter}1{Enter}");
  EXPECT_EQ(at(18, 2, 43), kCommandPromptText) << screen().dump();
  EXPECT_EQ(state_.savedSlot, 1);
  EXPECT_EQ(at(23, 56, 24), "Record No:  1           ") << screen().dump();
}

// ---------------------------------------------------------------------------------------------
// Texts that clear what they overwrite, and go once their work is done

TEST_F(Flows, TheJobRevisionIsReadWhereTheWholePromptStaysReadable) {
  type("E15");
  EXPECT_EQ(at(18, 2, 40), "Assigned Job # 00008120. Enter Revision:") << screen().dump();
  EXPECT_EQ(at(18, 43, 8), "00008120") << screen().dump();
}

TEST_F(Flows, ARetrieveThatFindsNothingSaysSoAndLeavesTheScreenAsItWas) {
  struct Case {
    const char* name;
    const char* keys;
  };
  for (const Case& c : {Case{"quote number", "12345{Enter}N"}, Case{"job number", "{Enter}777{Enter}"}}) {
    SetUp();
    type(std::string(kSavedQuotation) + "E14{Esc}Q{Enter}RQ{Enter}" + c.keys);
    // The message waits for its key ...
    EXPECT_EQ(at(22, 24, 32), "Sorry, Nothing Found. Hit A Key.") << c.name << screen().dump();
    EXPECT_FALSE(shows("Searching...")) << c.name;
    EXPECT_EQ(at(18, 56, 12), "QTY2-PSS$/M:") << c.name << screen().dump();
  }
}

TEST_F(Flows, AfterTheNothingFoundMessageThePromptIsBackOverThePricesAsTheyWere) {
  // The first blank is typed ahead while the one filed slot is scanned, which passes over it.
  type(std::string(kSavedQuotation) + "E14{Esc}Q{Enter}RQ{Enter}12345{Enter}N  ");
  EXPECT_EQ(at(18, 2, 43), kCommandPromptText) << screen().dump();
  EXPECT_EQ(at(22, 1, 7), cp437FromUtf8("║  $/M:")) << screen().dump();
  EXPECT_EQ(at(22, 52, 1), cp437FromUtf8("║")) << screen().dump();
  EXPECT_EQ(at(18, 56, 12), "QTY2-PSS$/M:") << screen().dump();
}

TEST_F(Flows, ARecordNumberThatDoesNotExistIsToldAndTheMessageGoesAfterItsKey) {
  type(std::string(kSavedQuotation) + "E14{Esc}RQ{Enter}{Enter}{Enter}9{Enter}");
  EXPECT_EQ(at(22, 21, 39), "Sorry, Number Doesn't Exist. Hit A Key.") << screen().dump();
  SetUp();
  type(std::string(kSavedQuotation) + "E14{Esc}RQ{Enter}{Enter}{Enter}9{Enter} ");
  EXPECT_EQ(at(18, 2, 43), kCommandPromptText) << screen().dump();
  EXPECT_FALSE(shows("Sorry")) << screen().dump();
  EXPECT_FALSE(shows("Careful!")) << screen().dump();
  EXPECT_EQ(at(22, 1, 18), cp437FromUtf8("║TC=TmC,JT=JbT,SEG")) << screen().dump();
}

// The stock mark-up marker "MU=%" stands in the commands box on row 22, where the retrieve's
// warning is shown; ESC at the retrieve's question puts the row back before the markers are drawn.
TEST_F(Flows, TheRetrieveWarningDoesNotRunIntoTheCommandMarkers) {
  windows_.markups = [](KorventaSession& k) { k.s.markupsSetMark() = "1"; };
  type("E14{Esc}MU{Enter}RQ{Enter}{Esc}");
  EXPECT_EQ(at(18, 2, 43), kCommandPromptText) << screen().dump();
  EXPECT_EQ(at(22, 48, 4), "MU=%") << screen().dump();
  EXPECT_FALSE(shows("Careful!")) << screen().dump();
  EXPECT_FALSE(shows("sheet!")) << screen().dump();
}

TEST_F(Flows, APartSwitchToAPartNeverSavedLeavesTheStockLinesAsTheyWere) {
  type(std::string(kSavedQuotation) + "E14{Esc}C1{Enter}1{Enter}QQ{Up}");
  ASSERT_EQ(state_.multiStock(), 1) << screen().dump();
  EXPECT_TRUE(shows("Not Found... Reversing Selection...")) << screen().dump();
  EXPECT_EQ(at(18, 56, 12), "QTY2-PSS$/M:") << screen().dump();
}

TEST_F(Flows, ASaveWithAFixedPriceShowsThePricesInTheirBoxAndTheSavingMessageGoes) {
  type("E14{Esc}FP{Enter}45{Enter}SQ{Enter}");
  EXPECT_EQ(at(18, 2, 43), kCommandPromptText) << screen().dump();
  EXPECT_FALSE(shows("Saving Data...")) << screen().dump();
  EXPECT_EQ(at(22, 1, 11), cp437FromUtf8("║  $/M:  45")) << screen().dump();
  EXPECT_EQ(at(22, 12, 8), std::string(8, ' ')) << screen().dump();
  EXPECT_EQ(at(22, 52, 1), cp437FromUtf8("║")) << screen().dump();
}

TEST_F(Flows, TheCalculationLeavesNothingOfItsLoadingMessageBesideThePrices) {
  type("E14{Esc}Q{Enter}");
  EXPECT_TRUE(shows("PRICING STRUCTURE")) << screen().dump();
  EXPECT_EQ(at(22, 53, 3), "   ") << screen().dump();
}

}  // namespace
}  // namespace est
