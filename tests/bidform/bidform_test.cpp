/*
 * Runs the quotation program against a demo shop and checks everything it leaves behind: the
 * printed page, the PDF under quotes/, the message box and the return code handed to the
 * worksheet. Each test adjusts a ready-priced worksheet state, calls run(), then reads the results
 * from the virtual platform and the shop's folder. State, console, printer and files all last for
 * the whole test, so a second run() sees what the first one left. One test also builds the letter
 * directly, and another asks only for the file name, where a full run is not needed.
 */
#include "bidform/bidform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "bidform/quotation_letter.h"
#include "forms/form_text.h"
#include "shared/calculated_results.h"
#include "platform/virtual_platform.h"
#include "support/demo_shop.h"
#include "support/distinct_state.h"
#include "support/form_states.h"
#include "support/pdf_tools.h"
#include "support/read_only.h"

namespace est {
namespace {

namespace fs = std::filesystem;
using testsupport::fileBytes;

// The lines of a printed page (CR LF line ends, the form feed after the last).
std::vector<std::string> pageLines(const std::string& page) {
  // Text after the last CR LF becomes a line of its own, while a page ending in CR LF gets no
  // empty line added: "A", CR LF, CR LF, "B" gives "A", "" and "B".
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < page.size()) {
    const size_t end = page.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(page.substr(start));
      break;
    }
    lines.push_back(page.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Text taken from a PDF can pad its columns with any number of blanks; reducing each run to one
// lets a table row be searched as a single string. Only blanks are touched, so line ends stay.
std::string spacesCollapsed(const std::string& s) {
  std::string out;
  for (const char c : s) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

// Fixture that gives each test its own shop folder, virtual platform and priced state. Tests
// change `state` before run(), as the program works on that same object and writes its return code
// there.
class BidForm : public ::testing::Test {
 protected:
  void SetUp() override { state = testsupport::pricedLetterhead(shop.path); }

  // Runs the program; the key answers its box.
  Handover run(const std::string& keys = " ") {
    // The key has to be queued before the program starts, because the program reads it while its
    // box is up.
    vp.console.script(keys);
    Platform p = vp.platform();
    return runBidForm(state, p);
  }
  std::string shopFile(const std::string& name) const { return shop.path + "/" + name; }
  // The box the program showed while it waited for its key.
  std::string box() const { return vp.console.screensAtReads().back().dump(); }

  // Must stay declared before `vp`, which is built from its path; members are constructed in the
  // order of declaration.
  testsupport::DemoShop shop;
  VirtualPlatform vp{shop.path};
  SharedState state;
};

TEST_F(BidForm, TheTextFormOnThePrinterIsTheExpectedPage) {
  run();
  ASSERT_EQ(vp.printer.pages().size(), 1u);
  const std::vector<std::string> printed = pageLines(vp.printer.pages()[0]);
  // The expected page is read from the source tree, not the build folder, so a rewritten one shows
  // up as a change to the sources.
  const std::string expectedPath = std::string(EST_SOURCE_DIR) + "/tests/bidform/expected/letterhead_quotation.txt";
  // EST_WRITE_EXPECTED=1 writes the page printed as the expected one, for a change of the layout.
  if (std::getenv("EST_WRITE_EXPECTED")) testsupport::writeBytes(expectedPath, vp.printer.pages()[0]);
  // Read after the optional rewrite, so a run with EST_WRITE_EXPECTED set compares the page with
  // itself and passes; the new file has to be looked over by eye.
  const std::vector<std::string> expected = pageLines(fileBytes(expectedPath));
  EXPECT_EQ(printed, expected) << "printed:\n" << vp.printer.pages()[0];
  EXPECT_EQ(vp.printer.output().back(), '\f');
}

TEST_F(BidForm, ThePdfInQuotesHoldsEveryQuantityAndPriceAndRenders) {
  const Handover h = run();
  const std::string path = shopFile("quotes/Q10245.pdf");
  ASSERT_TRUE(fs::exists(path));
  const std::string pdf = fileBytes(path);
  EXPECT_TRUE(testsupport::pdfRenders(pdf));
  const std::string text = spacesCollapsed(testsupport::pdfTextOfFile(path));
  for (int q = 1; q <= 4; ++q) {
    // Result 8 is used as the price per thousand, so the total is worked out here from the
    // quantity: 2,500 at about $38.47 a thousand comes to $96.18.
    const std::string price = moneyText(resultsOfQuantity(state, q)[8] * orderedQuantity(state, q) / 1000);
    EXPECT_NE(text.find(countText(orderedQuantity(state, q))), std::string::npos) << q;
    EXPECT_NE(text.find(price), std::string::npos) << price << "\n" << text;
  }
  // The prices per thousand of the quantities from 1000 on; 500 shows none, as on the screen.
  for (const char* perThousand : {"$58.21", "$38.47", "$29.93"}) EXPECT_NE(text.find(perThousand), std::string::npos);
  for (const char* words : {"NORTHGATE PRESS", "118 MILL STREET", "QUOTATION", "No. 10245", "Date: 12/30/26",
                            "BLUE RIDGE SCHOOLS", "400 COLLEGE AVE", "Attention: PAT MORGAN", "8.5 x 11",
                            "20# BOND WHITE", "BLACK / PMS 185", "RYOBI 3302", "Fold (1 set-up)",
                            "Padding (100 sheets to a pad)", "Cutting (4 cuts)", "valid for 30 days"}) {
    EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
  }
  // The maintenance password kept in the same record as the company lines never shows.
  EXPECT_EQ(text.find("PRESSMAN"), std::string::npos);
  EXPECT_EQ(vp.printer.output().find("PRESSMAN"), std::string::npos);
  // Back to the worksheet as after a calculation, the box said what was done.
  EXPECT_EQ(h.next.name, "C:\\KORVENTA.EXE");
  // A program handing back "700" relies on the worksheet's frame still being on the screen.
  EXPECT_EQ(state.returnCode, "700");
  EXPECT_NE(box().find("Quotation No. 10245"), std::string::npos) << box();
  EXPECT_NE(box().find("Kept as quotes/Q10245.pdf"), std::string::npos) << box();
  EXPECT_NE(box().find("Sent to the printer."), std::string::npos);
}

TEST_F(BidForm, AQuoteWithTwoQuantitiesOfZeroListsTwo) {
  // Leaves the first and third quantities, 500 and 2,500, so the gaps lie both between and after
  // the ones in use.
  state.quantity2() = 0;
  state.quantity4() = 0;
  run();
  const std::string page = vp.printer.pages().at(0);
  EXPECT_NE(page.find("$45.69"), std::string::npos);
  EXPECT_NE(page.find("$96.18"), std::string::npos);
  // Neither the prices of 1000 nor those of 5000.
  EXPECT_EQ(page.find("$58.21"), std::string::npos);
  // For 1,000 the total and the price per thousand are the same figure, $58.21, so one search
  // covers both; 5,000 is looked for by its total.
  EXPECT_EQ(page.find("$149.68"), std::string::npos);
  const QuotationLetter letter = makeQuotationLetter(state, {}, std::nullopt);
  ASSERT_EQ(letter.prices.size(), 2u);
  EXPECT_EQ(letter.prices[0].quantity, "500");
  // The third quantity moves up to second place: the list is closed up, with no empty entry for a
  // zero.
  EXPECT_EQ(letter.prices[1].quantity, "2,500");
  const std::string text = spacesCollapsed(testsupport::pdfTextOfFile(shopFile("quotes/Q10245.pdf")));
  EXPECT_EQ(text.find("$58.21"), std::string::npos);
  // The dash fills the per-thousand column for a quantity below 1,000.
  EXPECT_NE(text.find("500 $45.69 -"), std::string::npos) << text;
  EXPECT_NE(text.find("2,500 $96.18 $38.47"), std::string::npos) << text;
}

TEST_F(BidForm, EachLetterOfAQuoteIsKeptBesideTheEarlierOnes) {
  run();
  // The quote number stays the same, so both letters want the same file name; 750 in place of 500
  // tells their contents apart. The digits 750 must not occur elsewhere in the demo letter, or the
  // check on the first PDF fails.
  state.quantity1() = 750;
  run();
  EXPECT_TRUE(fs::exists(shopFile("quotes/Q10245.pdf")));
  EXPECT_TRUE(fs::exists(shopFile("quotes/Q10245-2.pdf")));
  EXPECT_NE(box().find("Kept as quotes/Q10245-2.pdf"), std::string::npos);
  EXPECT_EQ(testsupport::pdfTextOfFile(shopFile("quotes/Q10245.pdf")).find("750"), std::string::npos);
  EXPECT_NE(testsupport::pdfTextOfFile(shopFile("quotes/Q10245-2.pdf")).find("750"), std::string::npos);
}

TEST_F(BidForm, ALetterStillComesOutOfAWorksheetWithNothingToSay) {
  state.customerName().clear();
  state.addressLine1().clear();
  state.addressLine2().clear();
  state.phone().clear();
  state.contactName().clear();
  std::string description;
  while (description.size() < 225) description += "WORD" + std::to_string(description.size()) + " ";
  // Each word carries its own offset (WORD0, WORD6, WORD12), so no two are alike. The loop stops
  // at 231 characters, and the cut brings that to exactly 225.
  description.resize(225);
  // Offset 100 falls inside WORD96, so the control character stands in the middle of a word.
  description[100] = '\x07';  // a control character where a careless editor left one
  state.description() = description;
  // Results and flag are cleared together, as on a worksheet that was never calculated.
  for (int q = 1; q <= 4; ++q) resultsOfQuantity(state, q) = {};
  state.calculatedFlag = 0;
  fs::remove(shopFile("QUOTERMS.TXT"));
  // With the folder gone, the PDF expected below also shows that the run creates quotes/ itself.
  fs::remove_all(shopFile("quotes"));
  const Handover h = run();
  const std::string page = vp.printer.pages().at(0);
  EXPECT_NE(page.find("To:  (no customer named)"), std::string::npos) << page;
  EXPECT_NE(page.find("on request"), std::string::npos);
  EXPECT_EQ(page.find("valid for 30 days"), std::string::npos);
  // All 225 characters of the description, over as many lines as they take.
  const std::string lastWord = description.substr(description.rfind(' ') + 1);
  EXPECT_NE(page.find(lastWord), std::string::npos) << lastWord;
  EXPECT_EQ(page.find('\x07'), std::string::npos);
  EXPECT_TRUE(fs::exists(shopFile("quotes/Q10245.pdf")));
  EXPECT_NE(box().find("No terms: the shop has no QUOTERMS.TXT."), std::string::npos) << box();
  EXPECT_NE(box().find("No customer is named on the worksheet."), std::string::npos);
  EXPECT_NE(box().find("The worksheet has no prices yet"), std::string::npos);
  // Not calculated: back with "440", the worksheet to be drawn anew.
  EXPECT_EQ(state.returnCode, "440");
  EXPECT_EQ(h.next.name, "C:\\KORVENTA.EXE");
}

TEST_F(BidForm, APrinterThatIsNotReadyStillLeavesThePdf) {
  // The code given here is the one the box must repeat to the user.
  vp.printer.failWith(27);
  run();
  EXPECT_TRUE(fs::exists(shopFile("quotes/Q10245.pdf")));
  EXPECT_NE(box().find("The printer is not ready (error 27): nothing was printed."), std::string::npos) << box();
}

TEST_F(BidForm, AShopThatMayOnlyBeReadGetsItsLetterPrintedAndIsToldWhyNoPdfWasKept) {
  // The lambda reports by number: 1 for a page count other than one, 2 for a box without the
  // message, 3 for a quotes folder that exists after all, 0 when all is as expected.
  const int result = testsupport::runWhereDirectoriesAreReadOnly({shop.dir.path, shop.path}, [&] {
    run();
    if (vp.printer.pages().size() != 1) return 1;
    if (box().find("No PDF kept: quotes/ may not be written here.") == std::string::npos) {
      std::fprintf(stderr, "%s\n", box().c_str());
      return 2;
    }
    return fs::exists(shopFile("quotes")) ? 3 : 0;
  });
  EXPECT_EQ(result, 0);
}

TEST_F(BidForm, ChangesNothingButTheReturnCodeAndHandsBackAsTheSuiteExpects) {
  SharedState s = testing::distinctState();
  // The distinct values would point the program at no real folder, so the paths come from the demo
  // shop; the flag is set to 1 to get the "700" of a calculated worksheet.
  s.pathTable = state.pathTable;
  s.calculatedFlag = 1;
  s.returnCode = "BD";
  const SharedState before = s;
  state = s;
  const Handover h = run();
  EXPECT_EQ(h.kind, Handover::Kind::Replace);
  EXPECT_EQ(h.next.name, "C:\\KORVENTA.EXE");
  EXPECT_EQ(state.returnCode, "700");
  // The return code is the one permitted change, so it is put back before the whole states are
  // compared.
  state.returnCode = before.returnCode;
  EXPECT_TRUE(state == before);
  // Started from a menu without a code: none back, which leads to the master menu.
  state.returnCode.clear();
  run();
  EXPECT_EQ(state.returnCode, "");
}

TEST_F(BidForm, AJobGetsTheOrderAcknowledgementAndAPdfNamedByTheNumberItHas) {
  state.estimateMode = 3;
  state.jobNumber() = "00000077";
  run();
  EXPECT_NE(vp.printer.pages().at(0).find("ORDER ACKNOWLEDGEMENT"), std::string::npos);
  EXPECT_NE(vp.printer.pages().at(0).find("Job 00000077"), std::string::npos);
  EXPECT_TRUE(fs::exists(shopFile("quotes/Q10245.pdf")));
  // The quote number names the file as long as there is one, even for a job; only without it does
  // the job number serve, with J in front.
  state.quoteNumber().clear();
  run();
  EXPECT_TRUE(fs::exists(shopFile("quotes/J00000077.pdf")));
  // A part of a job of several parts, and a number that is no number at all.
  state.quoteNumber() = "10245.2";
  // The whole part is the quote and the decimal the part, so 10245.2 becomes Q10245 and P2.
  EXPECT_EQ(letterFileBase(state), "Q10245P2");
  state.quoteNumber() = "../../etc";
  state.jobNumber().clear();
  // Text without a number counts as 0, so none of its dots or slashes reach the file name.
  EXPECT_EQ(letterFileBase(state), "Q0");
}

}  // namespace
}  // namespace est
