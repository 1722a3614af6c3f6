// The questions after an interactive calculation and the hand-off to the program that serves the
// first answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/vaskerod_fixture.h"
#include "shared/form_hand_offs.h"

namespace est {
namespace {

using testsupport::DemoSession;
using testsupport::VaskerodSuite;

// A priced letterhead of the demo shop with its questions on: a quotation, or a job.
struct Asked : DemoSession {
  // A number, a mode other than 1 and a filled-in quantity 1 are what bring the questions up.
  // Quantities 2 to 4 are cleared so that quantity 1 is the only one and a yes to the ticket needs
  // no quantity key; tests that want that question set quantity 2 themselves.
  explicit Asked(float mode = 2) {
    s.estimateMode = mode;
    s.modeSelection = mode == 3 ? " 5" : " 4";
    s.quoteNumber() = "1234";
    if (mode == 3) s.jobNumber() = "5678";
    s.calcToggle() = 1;
    s.returnCode = "C";
    for (int q = 2; q <= 4; ++q) s.quantity(q) = 0;
  }
  // Settings files and state changes must be in place before this call. The outcome is read
  // afterwards from s and vp, which the suite works on directly.
  DriverRun run(const std::string& keys) {
    vp.console.script(keys);
    VaskerodSuite suite(vaskerodOwnOptions());
    return suite.run(s, vp);
  }
  std::vector<int> tones() const {
    std::vector<int> out;
    for (const ToneRecord& t : vp.console.tones()) out.push_back(t.hertz);
    return out;
  }
  // One figure for each of six answers, 2 for yes and 0 for no: worksheet, time cost, ticket,
  // save, quotation or acknowledgement, invoice.
  std::vector<float> answers() const { return {s.binderyWork.begin(), s.binderyWork.end()}; }
};

const std::vector<std::string> kToKorventa = {"VASKEROD", "KORVENTA"};

TEST(PostCalculation, SettingsLineAnswersEveryQuestionWithoutAKeyAndTheSaveGoesFirst) {
  Asked a;
  // The third line holds seven letters for six answers, so the positions differ from the fourth
  // letter on: the first Y becomes answer 0, but the fifth becomes answer 3, the save.
  a.writeShopFile("KVMACRO.DAT", "0\r\n1\r\nYNNNYNN\r\n");
  const DriverRun run = a.run("");
  EXPECT_EQ(a.vp.console.keysRead(), 0);
  EXPECT_EQ(a.answers(), (std::vector<float>{2, 0, 0, 2, 0, 0}));
  // Worksheet and save are both wanted, yet only the save's program starts; the worksheet's 2
  // stays in the answers.
  EXPECT_EQ(run.programsRun, (std::vector<std::string>{"VASKEROD", "TOLVANEX"}));
  EXPECT_EQ(a.s.returnCode, "SQ");
  // Questions 1, 2, 3, 5 and 6 of a quotation, each with its tone.
  EXPECT_EQ(a.tones(), (std::vector<int>{1000, 1200, 1400, 1800, 2000}));
  EXPECT_EQ(a.vp.console.text(18, 2, 15), "Saving Quote...");
  EXPECT_EQ(a.s.formProgramStarted(), 0);
}

TEST(PostCalculation, EscAtAnyQuestionGoesBackToTheWorksheetWithNothingAsked) {
  struct Case {
    float mode;
    std::string before;  // the answers given before the Esc
  };
  // A job's no to the ticket, the save and the invoice is asked once more.
  const Case cases[] = {{2, ""},     {2, "n"},      {2, "nn"},      {2, "nnn"},      {2, "nnnn"},
                        {3, "nnn"},  {3, "nnnn"},   {3, "nnnnn"},   {3, "nnnnnnn"},  {3, "nnnnnnnn"}};
  for (const Case& c : cases) {
    Asked a(c.mode);
    // The number of n keys picks the question that gets the Esc. For a job, three reach the
    // repeated ticket question, four the save, five its repeat, seven the invoice and eight its
    // repeat.
    const DriverRun run = a.run(c.before + "{Esc}");
    EXPECT_EQ(run.programsRun, kToKorventa) << c.mode << " " << c.before;
    EXPECT_EQ(a.s.returnCode, "700") << c.before;
    EXPECT_EQ(a.answers(), (std::vector<float>(6, 0))) << c.before;
    EXPECT_EQ(a.s.calcToggle(), 0);
    // A key left over would mean that the Esc came at an earlier question than intended.
    EXPECT_EQ(a.vp.console.keysLeft(), 0u) << c.before;
  }
}

TEST(PostCalculation, OneQuantityGivesTheTicketQuantityOneWithoutAQuestion) {
  Asked a;
  ASSERT_EQ(a.s.quantity(1), 1000);
  ASSERT_EQ(a.s.quantity(2), 0);
  // The y is the third key, for the ticket. Had the quantity been asked, the next n would have
  // gone to it and the count of five reads would not hold.
  const DriverRun run = a.run("nnynn");
  EXPECT_EQ(a.vp.console.keysRead(), 5);
  EXPECT_EQ(a.s.ticketQuantity, 1);
  EXPECT_EQ(a.s.returnCode, "JT");
  EXPECT_EQ(a.answers(), (std::vector<float>{0, 0, 2, 0, 0, 0}));
  EXPECT_EQ(a.s.formProgramStarted(), 1);
  EXPECT_EQ(run.programsRun, (std::vector<std::string>{"VASKEROD", "JOBTICK"}));
  EXPECT_EQ(a.vp.console.text(18, 2, 22), "Printing Job Ticket...");
}

TEST(PostCalculation, ATicketQuantityThatIsZeroAsksTheTicketQuestionAgain) {
  Asked a;
  a.s.quantity(2) = 2000;
  // Quantity 3 is 0: the ticket question again, then quantity 2.
  a.run("nny3y2nn");
  EXPECT_EQ(a.vp.console.keysLeft(), 0u);
  EXPECT_EQ(a.s.ticketQuantity, 2);
  const auto& shots = a.vp.console.screensAtReads();
  // Eight keys give eight screens, so size - 5 is the screen at the key 3 and size - 4 the one at
  // the second y.
  EXPECT_EQ(shots[shots.size() - 5].text(18, 2, 24), "Enter Qty 1, 2, 3 or 4: ");
  EXPECT_EQ(shots[shots.size() - 4].text(18, 2, 36), "Print Office Copy Job Ticket (Y/N)? ");
}

TEST(PostCalculation, ASettingsQuantityTheJobHasNotFallsBackToTheKeyboard) {
  Asked a;
  a.s.quantity(2) = 2000;
  a.writeShopFile("KVMACRO.DAT", "0\r\n3\r\nNNYNNNN\r\n");
  // The settings name quantity 3, which is 0 here, so the single scripted key answers the quantity
  // question; the letters still answer the rest.
  a.run("2");
  EXPECT_EQ(a.s.ticketQuantity, 2);
  EXPECT_EQ(a.s.returnCode, "JT");
}

TEST(PostCalculation, AJobAsksOnceMoreForTheTicketTheSaveAndTheInvoice) {
  Asked a(3);
  // Worksheet n, time cost n, ticket n then y, save n then n, acknowledgement n, invoice n then y.
  const DriverRun run = a.run("nnnynnnny");
  EXPECT_EQ(a.vp.console.keysLeft(), 0u);
  EXPECT_EQ(a.answers(), (std::vector<float>{0, 0, 2, 0, 0, 2}));
  int reminders = 0;
  // The 135 hertz tone of 5 ticks marks a repeated question, hence three: ticket, save and
  // invoice.
  for (const ToneRecord& t : a.vp.console.tones()) reminders += t == ToneRecord{135, 5} ? 1 : 0;
  EXPECT_EQ(reminders, 3);
  // The invoice was also answered yes, but the ticket is served first.
  EXPECT_EQ(run.programsRun, (std::vector<std::string>{"VASKEROD", "JOBTICK"}));
}

TEST(PostCalculation, SavingOverASlotAsksFirst) {
  struct Case {
    std::string keys;
    float savedSlot;
    std::string next;
  };
  const Case cases[] = {
      {"nnnysn", 7, "TOLVANEX"},   // S saves over the slot
      {"nnnyxdn", 0, "TOLVANEX"},  // D saves in a new slot
      {"nnnyxxn", 7, "KORVENTA"},  // anything else withdraws the save
  };
  for (const Case& c : cases) {
    Asked a;
    a.s.savedSlot = 7;
    // The slot question needs an occupied slot; here the quotation looked up is also the one being
    // priced.
    a.s.searchQuoteNo = "1234";
    const DriverRun run = a.run(c.keys);
    EXPECT_EQ(run.programsRun.back(), c.next) << c.keys;
    EXPECT_EQ(a.s.savedSlot, c.savedSlot) << c.keys;
  }
  Asked a;
  a.s.savedSlot = 7;
  // With the extra fourth line the save over slot 7 goes through without a key.
  a.writeShopFile("KVMACRO.DAT", "0\r\n1\r\nNNNNYNN\r\n1\r\n");
  a.run("");
  EXPECT_EQ(a.s.returnCode, "SQ");
  EXPECT_EQ(a.s.savedSlot, 7);
}

TEST(PostCalculation, NoQuestionsWithoutANumberOrInPracticeMode) {
  Asked quote;
  quote.s.quoteNumber().clear();
  EXPECT_EQ(quote.run("").programsRun, kToKorventa);
  // The number 1234 is still set here, so mode 1 alone keeps the questions away.
  Asked practice(1);
  EXPECT_EQ(practice.run("").programsRun, kToKorventa);
  EXPECT_EQ(practice.s.returnCode, "700");
}

TEST(PostCalculation, AFailedHandOffEndsTheProgramWithTheWorksheetAsItCame) {
  Asked a;
  a.writeShopFile("KVMACRO.DAT", "0\r\n1\r\nYNNNNNN\r\n");
  // Taken after the setup and before the run, so that the last check can compare the whole state
  // and not just a few fields.
  const SharedState before = a.s;
  // Only these two programs are registered, so the hand-off for the worksheet finds nothing to
  // start.
  ProgramRegistry registry;
  std::vector<std::string> reached;
  registry.add(kVaskerodName, [](SharedState& s, Platform& p) { return runVaskerod(s, p); });
  registry.add("KORVENTA", [&](SharedState&, Platform&) {
    reached.push_back("KORVENTA");
    return Handover::exitToShell();
  });
  // The settings answer the questions, which leaves this one key for the error screen.
  a.vp.console.script("x");
  const DriverRun run = ProgramDriver(registry).run(kVaskerodName, a.s, a.vp.platform());
  EXPECT_EQ(run.programsRun, kToKorventa);
  EXPECT_EQ(reached, std::vector<std::string>{"KORVENTA"});
  EXPECT_EQ(a.vp.console.keysRead(), 1);
  EXPECT_NE(a.vp.console.rowText(22).find("Calculation Stopped by Error 53"), std::string::npos)
      << a.vp.console.dump();
  EXPECT_EQ(a.s.returnCode, "440");
  SharedState expected = before;
  expected.returnCode = "440";
  EXPECT_TRUE(a.s == expected);
}

TEST(FormHandOffs, TheFirstAnswerServedInTheOrderOfTheTable) {
  SharedState s;
  s.pathTable[PathEntry::kWorksheetPrintProgram] = "C:\\WSPRINT.EXE";
  s.binderyWork = {2, 0, 0, 2, 2, 0};
  ASSERT_NE(firstRequestedHandOff(s), nullptr);
  EXPECT_EQ(firstRequestedHandOff(s)->returnCode, "SQ");
  EXPECT_EQ(handOffProgram(*firstRequestedHandOff(s), s, "D:"), "D:TOLVANEX");
  // A 1 does not count as a request, so the save drops out and the worksheet at index 0 is next,
  // ahead of index 4.
  s.binderyWork[3] = 1;
  // The path from the table is used as it stands, without the program drive that was put before
  // TOLVANEX.
  EXPECT_EQ(handOffProgram(*firstRequestedHandOff(s), s, "D:"), "C:\\WSPRINT.EXE");
  s.binderyWork = {0, 0, 0, 0, 2, 0};
  s.estimateMode = 2;
  EXPECT_EQ(handOffText(*firstRequestedHandOff(s), s), "Loading Bid Quotation Form...");
  s.estimateMode = 3;
  EXPECT_EQ(handOffText(*firstRequestedHandOff(s), s), "Loading Acknowledgement Form...");
  s.binderyWork = {};
  EXPECT_EQ(firstRequestedHandOff(s), nullptr);
}

}  // namespace
}  // namespace est
