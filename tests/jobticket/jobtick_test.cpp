/*
 * Runs the job ticket on a demo shop with a virtual console and printer, and checks the printed
 * page, the PDF and the ticket's data. The fixture starts from a priced letterhead worksheet with
 * quantity 2 chosen, and a test changes the state before it calls run(). That call passes the
 * state through runJobTicket, after which the pages are in vp.printer, the PDF is under tickets in
 * the shop and the closing message is on the last screen read. The bindery steps are checked
 * without a run, by calling makeJobTicket with the shop's cost records.
 */
#include "jobticket/jobtick.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "forms/form_output.h"
#include "forms/form_text.h"
#include "jobticket/job_ticket.h"
#include "platform/virtual_platform.h"
#include "shared/calculated_results.h"
#include "shared/cost_file.h"
#include "shared/picture.h"
#include "shared/record_layout.h"
#include "support/demo_shop.h"
#include "support/distinct_state.h"
#include "support/form_states.h"
#include "support/pdf_tools.h"

namespace est {
namespace {

namespace fs = std::filesystem;
using testsupport::fileBytes;

// Keeps the first blank of a run and drops the rest, so that phrases with single blanks match PDF
// text however wide its gaps are. Line breaks stay, so a phrase must stand on one line to be
// found.
std::string spacesCollapsed(const std::string& s) {
  std::string out;
  for (const char c : s) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

class JobTick : public ::testing::Test {
 protected:
  void SetUp() override {
    // This replaces the whole state, so the settings below have to come after it.
    state = testsupport::pricedLetterhead(shop.path);
    state.estimateMode = 3;
    state.jobNumber() = "00000077";
    state.returnCode = "JT";
    state.ticketQuantity = 2;
  }
  // The script must hold as many keys as the program reads; one blank is enough for an ordinary
  // run.
  Handover run(const std::string& keys = " ") {
    vp.console.script(keys);
    Platform p = vp.platform();
    return runJobTicket(state, p);
  }
  std::string shopFile(const std::string& name) const { return shop.path + "/" + name; }
  // The screen as it stood when the program last waited for a key. It needs a run before it, since
  // back() of an empty list is undefined.
  std::string box() const { return vp.console.screensAtReads().back().dump(); }
  float rateOfRecord(int n) const { return readNumber(shopCostRecords(state, vp.paths)(n), BinderyField::kOpRate); }

  // Members are built in the order declared, and vp takes its directory from shop.path, so shop
  // must stay first.
  testsupport::DemoShop shop;
  VirtualPlatform vp{shop.path};
  SharedState state;
};

TEST_F(JobTick, TheTextFormOnThePrinterIsTheExpectedPage) {
  run();
  ASSERT_EQ(vp.printer.pages().size(), 1u);
  const std::string expectedPath = std::string(EST_SOURCE_DIR) + "/tests/jobticket/expected/letterhead_ticket.txt";
  // EST_WRITE_EXPECTED=1 writes the page printed as the expected one, for a change of the layout.
  if (std::getenv("EST_WRITE_EXPECTED")) testsupport::writeBytes(expectedPath, vp.printer.pages()[0]);
  // With EST_WRITE_EXPECTED set the page is compared with the copy just written, so the new file
  // has to be read by eye before it is kept.
  EXPECT_EQ(vp.printer.pages()[0], fileBytes(expectedPath));
}

TEST_F(JobTick, ThePdfInTicketsHoldsTheQuantityChosenAndItsSheetsAndRenders) {
  const Handover h = run();
  const std::string path = shopFile("tickets/J00000077.pdf");
  ASSERT_TRUE(fs::exists(path));
  EXPECT_TRUE(testsupport::pdfRenders(fileBytes(path)));
  const std::string text = spacesCollapsed(testsupport::pdfTextOfFile(path));
  const std::string parents = countText(parentSheets(state, 2));
  for (const std::string& words :
       {std::string("JOB TICKET"), std::string("Job: 00000077"), std::string("Quote: 10245"),
        std::string("Due: 01/15/27"), std::string("BLUE RIDGE SCHOOLS"), std::string("1,000 (quantity 2)"),
        std::string("Over-run: 10%"), std::string("RYOBI 3302"), std::string("press sheet 11 x 17"),
        std::string("Press sheets 586"), std::string("2 runs, 2 sides, 2 up"), std::string("Plates 2"),
        std::string("BLACK / PMS 185"), std::string("20# BOND WHITE"), "Pull " + parents + " parent sheets",
        std::string("Press count 1,000"), std::string("1. Fold (1 set-up)"), std::string("CUSTOMER SUPPLIES LOGO FILE")}) {
    EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
  }
  // The loop takes the parent sheets from the same function as the test does, so this literal pins
  // the figure: 586 press sheets from 293 parents is two from each.
  EXPECT_EQ(parents, "293");
  EXPECT_EQ(h.next.name, "C:\\KORVENTA.EXE");
  EXPECT_EQ(state.returnCode, "JT");
  EXPECT_NE(box().find("Kept as tickets/J00000077.pdf"), std::string::npos) << box();
}

TEST_F(JobTick, TheBinderyStepsComeInTheirOrderWithTheHoursOfTheirCosts) {
  const JobTicket t = makeJobTicket(state, shopCostRecords(state, vp.paths));
  ASSERT_EQ(t.steps.size(), 3u);
  EXPECT_EQ(t.steps[0].what, "Fold (1 set-up)");
  EXPECT_EQ(t.steps[1].what, "Padding (100 sheets to a pad)");
  EXPECT_EQ(t.steps[2].what, "Cutting (4 cuts)");
  const auto& costs = state.rowCosts[2];
  // Hours are the row's cost for quantity 2 divided by the hourly rate in its record, which is
  // numbered nine above the row: row 2 uses record 11, row 4 record 13 and row 6 record 15.
  const double fold = static_cast<double>(costs[2]) / rateOfRecord(11);
  const double pad = static_cast<double>(costs[4]) / rateOfRecord(13);
  const double cut = static_cast<double>(costs[6]) / rateOfRecord(15);
  EXPECT_EQ(t.steps[0].hours, trimmed(formatUsing("#########.##", fold)));
  EXPECT_EQ(t.steps[1].hours, trimmed(formatUsing("#########.##", pad)));
  EXPECT_EQ(t.steps[2].hours, trimmed(formatUsing("#########.##", cut)));
  // The total is rounded once, from the exact sum. Three steps of 0.004 hours would each round to
  // zero, yet their sum of 0.012 rounds to 0.01.
  EXPECT_EQ(t.binderyHours, trimmed(formatUsing("#########.##", fold + pad + cut)));
  // An empty TRIM cell with a cost is the automatic cut: it is work all the same.
  state.wsColumn3[6] = 0;
  // The row's cost is left as it was priced, which is what keeps the cutting step on the ticket
  // without a number of cuts.
  state.trimCuts() = 0;
  const JobTicket automatic = makeJobTicket(state, shopCostRecords(state, vp.paths));
  ASSERT_EQ(automatic.steps.size(), 3u);
  EXPECT_EQ(automatic.steps[2].what, "Cutting (to size)");
}

TEST_F(JobTick, AQuantityThatIsNotOnTheWorksheetGivesTheTicketOfTheFirst) {
  state.quantity3() = 0;
  state.ticketQuantity = 3;
  run();
  EXPECT_NE(vp.printer.pages().at(0).find("QUANTITY  500   (quantity 1)"), std::string::npos);
  EXPECT_NE(box().find("The quantity asked for is not on the worksheet"), std::string::npos) << box();
  EXPECT_EQ(ticketQuantityIndex(state), 1);
  state.ticketQuantity = 4;
  EXPECT_EQ(ticketQuantityIndex(state), 4);
  // A fraction is not rounded to a neighbour: 2.5 gives quantity 1, neither 2 nor 3.
  state.ticketQuantity = 2.5f;
  EXPECT_EQ(ticketQuantityIndex(state), 1);
}

TEST_F(JobTick, ATicketStillComesOutOfAWorksheetNotCalculatedAndWithoutANumber) {
  for (int q = 1; q <= 4; ++q) resultsOfQuantity(state, q) = {};
  state.rowCosts = {};
  state.calculatedFlag = 0;
  state.jobNumber().clear();
  for (std::string* line : {&state.customerName(), &state.addressLine1(), &state.addressLine2(), &state.phone()})
    line->clear();
  state.jobTicketNotes() = std::string(225, 'N');
  // The run has to make the directory again before it can keep the PDF.
  fs::remove_all(shopFile("tickets"));
  run();
  const std::string page = vp.printer.pages().at(0);
  EXPECT_NE(page.find("The worksheet is not calculated"), std::string::npos) << page;
  EXPECT_NE(page.find("Customer: (none named)"), std::string::npos);
  // An office copy of a quotation is kept by its quote number.
  EXPECT_TRUE(fs::exists(shopFile("tickets/Q10245.pdf")));
  // The notes, all 225 characters of them, over the lines they take.
  size_t ns = 0;
  // This counts every capital N on the page, headings included, so the check below is a lower
  // bound.
  for (const char c : page) ns += c == 'N' ? 1 : 0;
  EXPECT_GE(ns, 225u);
  EXPECT_NE(box().find("not calculated"), std::string::npos) << box();
}

TEST_F(JobTick, ChangesNothingButTheReturnCode) {
  SharedState s = testing::distinctState();
  s.pathTable = state.pathTable;
  s.returnCode = "JT";
  // Copied after the path table and return code are set, so the comparison at the end covers the
  // whole state.
  const SharedState before = s;
  state = s;
  const Handover h = run();
  EXPECT_EQ(h.next.name, "C:\\KORVENTA.EXE");
  EXPECT_EQ(state.returnCode, "JT");
  EXPECT_TRUE(state == before);
}

}  // namespace
}  // namespace est
