#include "worksheet/worksheet_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "launcher/launcher.h"
#include "modules/erase.h"
#include "platform/cp437.h"
#include "platform/virtual_platform.h"
#include "shared/startup_files.h"
#include "support/demo_shop.h"
#include "worksheet/erased_worksheet.h"
#include "worksheet/q_requests.h"
#include "worksheet/worksheet_screen.h"

namespace est {
namespace {

constexpr std::string_view kCommandLine = "ESC=Menu    Enter Command or Letter/Number:";

// A practice worksheet just erased to the demo shop's defaults, the cost file open as the
// start-up leaves it, its labels set and grid drawn.
class CommandPrompt : public ::testing::Test {
 protected:
  void SetUp() override {
    vp_ = std::make_unique<VirtualPlatform>(shop_.path);
    LaunchPreparation launch = prepareLaunch(vp_->paths, vp_->settings);
    ASSERT_TRUE(launch.ok);
    state_ = launch.state;
    platform_ = std::make_unique<Platform>(vp_->platform());
    k_ = std::make_unique<KorventaSession>(state_, *platform_);
    testsupport::openErasedWorksheet(*k_, 1, "1");
    state_.defaultDueDate = "01/15/27";
  }

  // A quotation already numbered, so that the prompt's number check leaves the counter alone.
  void quotationMode() {
    state_.estimateMode = 2;
    state_.modeSelection = " 4";
    state_.quoteNumber() = "1234";
  }

  Flow prompt(std::string_view keys, Flow from = Flow::CommandPrompt) {
    vp_->console.script(keys);
    return commandPrompt(*k_, from);
  }
  // The program the keys start; nullopt when they start none.
  std::optional<ProgramStart> started(std::string_view keys) {
    try {
      prompt(keys);
    } catch (const ProgramReplaced& r) {
      return r.start;
    }
    return std::nullopt;
  }
  VirtualConsole& screen() { return vp_->console; }
  // Whether the text stood at row, column while the program waited for a key.
  bool shownAtRead(int row, int col, std::string_view text) {
    for (const ScreenShot& shot : screen().screensAtReads()) {
      if (shot.text(row, col, static_cast<int>(text.size())) == text) return true;
    }
    return false;
  }
  bool alertSounded() {
    const auto& t = screen().tones();
    for (size_t i = 0; i + 2 < t.size(); ++i) {
      if (t[i] == ToneRecord{1000, 1} && t[i + 1] == ToneRecord{2000, 1} &&
          t[i + 2] == ToneRecord{1000, 1}) {
        return true;
      }
    }
    return false;
  }
  size_t starts() { return vp_->programs.starts().size(); }

  testsupport::DemoShop shop_;
  std::unique_ptr<VirtualPlatform> vp_;
  std::unique_ptr<Platform> platform_;
  SharedState state_;
  std::unique_ptr<KorventaSession> k_;
};

// --- the commands that hand the worksheet to another program ---

struct SwitchCase {
  const char* name;
  const char* keys;
  bool calculated;
  const char* program;     // the name the program is started by
  const char* returnCode;  // what it is started with
};

class CommandStartsProgram : public CommandPrompt,
                             public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(CommandStartsProgram, WithItsReturnCode) {
  const SwitchCase& c = GetParam();
  state_.calculatedFlag = c.calculated ? 1 : 0;
  state_.quantity2() = 0;        // one quantity: the job ticket asks for none
  state_.resultsQty1[28] = 125;  // the invoice has a price to bill
  const std::optional<ProgramStart> start = started(c.keys);
  ASSERT_TRUE(start.has_value()) << screen().dump();
  EXPECT_EQ(start->kind, ProgramStart::Kind::Replace);
  EXPECT_EQ(start->name, c.program);
  EXPECT_EQ(state_.returnCode, c.returnCode);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandStartsProgram,
    ::testing::Values(
        SwitchCase{"QuitCalculates", "Q{Enter}", false, "C:\\VASKEROD.EXE", "Q"},
        SwitchCase{"LowerCaseIsTheSameCommand", "pg{Enter}", false, "C:\\VASKEROD.EXE", "PG"},
        SwitchCase{"PrintWorksheet", "P{Enter}", false, "C:\\WSPRINT.EXE", "P"},
        SwitchCase{"TimeSummary", "TM{Enter}", false, "C:\\TIMESUM.EXE", "TM"},
        SwitchCase{"TimeCostOnceCalculated", "TC{Enter}", true, "C:\\REPORTS.EXE", "TC"},
        SwitchCase{"InvoiceWithAPrice", "IN{Enter}", false, "C:\\INVOICE.EXE", "IN"},
        SwitchCase{"DetailedForm", "DF{Enter}", false, "C:\\DETAIL.EXE", "DF"},
        SwitchCase{"Help", "H{Enter}", false, "C:KVHELP", "KVHELP"},
        SwitchCase{"BidForm", "BD{Enter}", false, "C:\\BIDFORM.EXE", "BD"},
        SwitchCase{"BidFormVariant", "bd2{Enter}", false, "C:\\BIDFORM2", "BD2"},
        SwitchCase{"DeliveryTicketOneByDefault", "DV{Enter}{Enter}", false, "DELIVERY", "DV"},
        SwitchCase{"DeliveryTicketTwo", "DV{Enter}2{Enter}", false, "TALVESK", "DV"},
        SwitchCase{"JobTicketOfTheOnlyQuantity", "JT{Enter}", true, "C:\\JOBTICK.EXE", "JT"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandPrompt, TheCommandLineIsAskedAtColumnFortyFive) {
  EXPECT_EQ(prompt("{Esc}"), Flow::MasterMenu);
  EXPECT_TRUE(shownAtRead(18, 2, kCommandLine));
  const ScreenShot& atRead = screen().screensAtReads().back();
  EXPECT_EQ(atRead.cursorRow, 18);
  EXPECT_EQ(atRead.cursorCol, 45);
  EXPECT_EQ(atRead.text(18, 45, 3), "___");
  EXPECT_EQ(state_.returnCode, "");
}

TEST_F(CommandPrompt, FormProgramsAreMarkedAsStartedFromTheWorksheet) {
  state_.calculatedFlag = 1;
  state_.quantity2() = 0;
  ASSERT_TRUE(started("JT{Enter}").has_value());
  EXPECT_EQ(state_.formProgramStarted(), 1);
  EXPECT_EQ(state_.ticketQuantity, 1);
}

// --- what the others do ---

TEST_F(CommandPrompt, AnEmptyCommandAsksAgainFromThePartSwitchAndAnUnknownOneFromTheTop) {
  EXPECT_EQ(prompt("{Enter}"), Flow::PromptAgain);
  EXPECT_EQ(prompt("ZZ{Enter}"), Flow::CommandPrompt);
  EXPECT_EQ(state_.returnCode, "ZZ");
  EXPECT_EQ(starts(), 0u);
}

TEST_F(CommandPrompt, CellAddressesOpenTheirCell) {
  // b3 is B3: the prompt of FPLT is shown in the entry box; ESC there is the master menu.
  EXPECT_EQ(prompt("b3{Enter}{Esc}"), Flow::MasterMenu);
  EXPECT_TRUE(shownAtRead(20, 2, "Enter Total Number of File, Paper, Plastic or"));
  // A12 is matched whole: QTY4, not A1.
  EXPECT_EQ(prompt("A12{Enter}{Esc}"), Flow::MasterMenu);
  EXPECT_TRUE(shownAtRead(20, 2, "Enter 4th Quantity: "));
}

struct AddressCase {
  const char* text;
  bool isCell;
  char column;
  int row;
};

TEST(CellAddressText, LetterAToCAndRowOneToTwelve) {
  const AddressCase cases[] = {
      {"B3", true, 'B', 3},   {"A12", true, 'A', 12}, {"C1 ", true, 'C', 1},
      {"C12", true, 'C', 12}, {"A13", false, 0, 0},   {"A0", false, 0, 0},
      {"D3", false, 0, 0},    {"B", false, 0, 0},     {"B3X", false, 0, 0},
      {"b3", false, 0, 0},  // upper-cased by the prompt before it is matched
  };
  for (const AddressCase& c : cases) {
    const std::optional<CellAddress> a = parseCellAddress(c.text);
    ASSERT_EQ(a.has_value(), c.isCell) << c.text;
    if (a) {
      EXPECT_EQ(a->column, c.column) << c.text;
      EXPECT_EQ(a->row, c.row) << c.text;
    }
  }
  EXPECT_EQ(upperCaseCommand("b3"), "B3");
  EXPECT_EQ(upperCaseCommand("rq{"), "RQ{");
}

TEST(CommandTable, MatchesWholeExceptTheRetrieveAndBidFormLetters) {
  SharedState s;
  s.calculatedFlag = 1;
  struct Case {
    const char* command;
    const char* entry;  // nullptr: no entry (a cell address or unknown)
  } cases[] = {
      {"RQ", "RQ"},  {"RQ3", "RQ"}, {"RQ0", "RQ"}, {"RQX", "RQ"}, {"SEG", "SEG"},
      {"SE", nullptr}, {"QQ", nullptr}, {"A12", nullptr}, {"BD7", "BD"}, {"BD/", nullptr},
      {"TC", "TC"},  {"TCX", nullptr}, {"E", "E"},   {"ES", nullptr},
  };
  for (const Case& c : cases) {
    const CommandEntry* e = findCommand(s, c.command);
    if (c.entry == nullptr) {
      EXPECT_EQ(e, nullptr) << c.command;
    } else {
      ASSERT_NE(e, nullptr) << c.command;
      EXPECT_EQ(e->name, c.entry) << c.command;
    }
  }
  for (const CommandEntry& e : commandTable()) {
    if (e.form == CommandForm::Whole) {
      EXPECT_TRUE(commandMatches(e, s, e.name)) << e.name;
    }
  }
  // Not calculated, TC and JT (and IN without a price) meet the re-calculation warning first.
  s.calculatedFlag = 0;
  EXPECT_EQ(findCommand(s, "TC")->name, "IN/TC/JT");
  EXPECT_EQ(findCommand(s, "JT")->name, "IN/TC/JT");
  EXPECT_EQ(findCommand(s, "IN")->name, "IN/TC/JT");
  s.resultsQty1[28] = 40;
  EXPECT_EQ(findCommand(s, "IN")->name, "IN");
}

TEST_F(CommandPrompt, TimeCostBeforeACalculationAsksForOne) {
  EXPECT_EQ(prompt("TC{Enter}x"), Flow::CommandPrompt);
  EXPECT_TRUE(shownAtRead(18, 2, "Please Re-Calculate Before Continuing!  Hit a Key."));
  EXPECT_TRUE(alertSounded());
  EXPECT_EQ(starts(), 0u);
  // ESC at the warning's key wait leaves for the master menu.
  EXPECT_EQ(prompt("JT{Enter}{Esc}"), Flow::MasterMenu);
  EXPECT_EQ(starts(), 0u);
}

TEST_F(CommandPrompt, SavingIsRefusedInPracticeMode) {
  EXPECT_EQ(prompt("SQ{Enter}x"), Flow::CommandPrompt);
  EXPECT_TRUE(shownAtRead(18, 2, "WARNING: Estimates Cannot Be Saved!  Hit a Key."));
  EXPECT_EQ(starts(), 0u);
}

TEST_F(CommandPrompt, SavingOverTheRecordItCameFromAsksFirst) {
  quotationMode();
  state_.savedSlot = 4;
  state_.retrievedFlag = 0;
  // Any key but S keeps the record as it is.
  EXPECT_EQ(prompt("SQ{Enter}xn"), Flow::CommandPrompt);
  EXPECT_TRUE(shownAtRead(18, 2, "NOTE: SAVING in place of prev quote!! Hit a Key."));
  EXPECT_TRUE(shownAtRead(18, 2, "Any Key=Abort Save  or  S=Save Quote: "));
  EXPECT_EQ(starts(), 0u);

  const std::optional<ProgramStart> start = started("SQ{Enter}xs");
  ASSERT_TRUE(start.has_value());
  EXPECT_EQ(start->name, "C:TOLVANEX");
  EXPECT_EQ(state_.returnCode, "SQ");
  EXPECT_EQ(state_.saveDate(), "12/31/26");
}

TEST_F(CommandPrompt, OverRunKeepsItsStockOnlyMark) {
  state_.overrunEntry() = "10*";
  EXPECT_EQ(prompt("OR{Enter}15{Enter}"), Flow::CommandPrompt);
  EXPECT_TRUE(shownAtRead(18, 2, "Enter % Over Run:"));
  EXPECT_EQ(state_.overrunEntry(), "15*");
  EXPECT_EQ(prompt("or{Enter}C{Enter}"), Flow::CommandPrompt);
  EXPECT_EQ(state_.overrunEntry(), "C*");

  state_.overrunEntry() = "10";
  // The current value is the default: Enter keeps it.
  prompt("OR{Enter}{Enter}");
  EXPECT_EQ(state_.overrunEntry(), "10");
  prompt("OR{Enter}15{Enter}");
  EXPECT_EQ(state_.overrunEntry(), "15");
  prompt("OR{Enter}-5{Enter}");  // out of range: unchanged
  EXPECT_EQ(state_.overrunEntry(), "15");
  prompt("OR{Enter}5{Esc}");
  EXPECT_EQ(state_.overrunEntry(), "15");
}

TEST_F(CommandPrompt, FixedPriceSetsTheMethodAndCalculates) {
  std::optional<ProgramStart> start = started("FP{Enter}42.5{Enter}");
  ASSERT_TRUE(start.has_value());
  EXPECT_EQ(start->name, "C:\\VASKEROD.EXE");
  EXPECT_EQ(state_.pricingMethod(), 3);
  EXPECT_FLOAT_EQ(state_.fixedPricePerThousand(), 42.5f);

  ASSERT_TRUE(started("FP{Enter}0{Enter}").has_value());
  EXPECT_EQ(state_.fixedPricePerThousand(), -99);

  // Nothing typed, or ESC: no price and no calculation.
  state_.pricingMethod() = 0;
  EXPECT_FALSE(started("FP{Enter}{Enter}{Esc}").has_value());
  EXPECT_FALSE(started("FP{Enter}7{Esc}{Esc}").has_value());
  EXPECT_EQ(state_.pricingMethod(), 0);
}

TEST_F(CommandPrompt, FixedCostToggles) {
  prompt("FC{Enter}");
  EXPECT_EQ(state_.fixedCostFlag(), "F");
  EXPECT_EQ(prompt("fc{Enter}"), Flow::CommandPrompt);
  EXPECT_EQ(state_.fixedCostFlag(), "");
}

TEST_F(CommandPrompt, WorkAndTurnTogglesAndRedrawsThePressFigures) {
  state_.workAndTurn = 0;
  EXPECT_EQ(prompt("WT{Enter}"), Flow::CommandPrompt);
  EXPECT_EQ(state_.workAndTurn, 1);
  EXPECT_EQ(state_.userWorkAndTurn(), 1);
  EXPECT_EQ(screen().text(16, 43, 9), " RUN W&T ");
  // After a calculation the whole worksheet is drawn again.
  state_.calculatedFlag = 1;
  EXPECT_EQ(prompt("WT{Enter}"), Flow::ShowWorksheet);
  EXPECT_EQ(state_.workAndTurn, 0);
  EXPECT_EQ(state_.userWorkAndTurn(), 0);
}

TEST_F(CommandPrompt, ModeSwitchToTheSameModeCutsThePracticeLink) {
  state_.savedSlot = 3;
  state_.retrievedFlag = 1;
  state_.recordNumberText = "3";
  state_.dueDate() = "01/15/27";  // not earlier than the save date: the link is kept until MS
  EXPECT_EQ(prompt("MS{Enter}{Enter}"), Flow::CommandPrompt);  // the default is 1
  EXPECT_TRUE(shownAtRead(18, 2, "1=EST, 2=QUOTE, 3=ORD ENTRY. Enter Mode Desired:"));
  EXPECT_EQ(state_.savedSlot, 0);
  EXPECT_EQ(state_.retrievedFlag, 0);
  EXPECT_EQ(state_.recordNumberText, "");
  EXPECT_EQ(state_.estimateMode, 1);
}

TEST_F(CommandPrompt, ModeSwitchToQuotationNumbersItAndAsksForTheAccount) {
  // The demo counter's next quote number is 10245; the account lookup window is not there, so
  // the name is asked for, and the due date after it.
  EXPECT_EQ(prompt("MS{Enter}2{Enter}ACME PRINTING{Enter}0120{Enter}"), Flow::CommandPrompt);
  EXPECT_EQ(state_.estimateMode, 2);
  EXPECT_EQ(state_.quoteNumber(), "10245");
  EXPECT_EQ(state_.customerName(), "ACME PRINTING");
  EXPECT_TRUE(shownAtRead(18, 2, "Enter Account Name:"));
  EXPECT_EQ(screen().text(1, 62, 19), "ACME PRINTING      ");
  EXPECT_EQ(state_.dueDate(), "01/20/26");
}

TEST_F(CommandPrompt, ModeSwitchToAModeThatDoesNotExistLeavesNoMode) {
  state_.quoteNumber() = "77";
  EXPECT_EQ(prompt("MS{Enter}7{Enter}"), Flow::CommandPrompt);
  EXPECT_EQ(state_.estimateMode, 0);
  EXPECT_EQ(state_.quoteNumber(), "");
}

TEST_F(CommandPrompt, AccountNameDropsLeadingSlashesAndEmptiesTheIdentity) {
  bool looked = false;
  Activity during = Activity::None;
  k_->windows.accountLookup = [&](KorventaSession& k) {
    looked = true;
    during = k.activity;
  };
  state_.accountNumber() = "A-17";
  state_.phone() = "555-0101";
  EXPECT_EQ(prompt("AN{Enter}//Smith & Co{Enter}"), Flow::CommandPrompt);  // practice: no DD
  EXPECT_TRUE(looked);
  EXPECT_EQ(during, Activity::AccountLookup);
  EXPECT_EQ(k_->activity, Activity::None);
  EXPECT_EQ(state_.customerName(), "Smith & Co");
  EXPECT_EQ(state_.accountNumber(), "");
  EXPECT_EQ(state_.phone(), "");
  EXPECT_EQ(screen().text(1, 62, 19), "Smith & Co         ");
}

TEST_F(CommandPrompt, DueDateShorterThanADateFallsBackToTheSaveDate) {
  state_.dueDate() = "01/15/27";
  EXPECT_EQ(prompt("DD{Enter}0203{Enter}"), Flow::CommandPrompt);
  EXPECT_TRUE(shownAtRead(18, 2, "Due Date: "));
  EXPECT_EQ(state_.dueDate(), "02/03/26");
  state_.defaultDueDate.clear();
  state_.dueDate().clear();
  prompt("DD{Enter}{Esc}");
  EXPECT_EQ(state_.dueDate(), "12/31/26");
}

TEST_F(CommandPrompt, JobTicketAsksForTheQuantityWhenThereAreSeveral) {
  state_.calculatedFlag = 1;
  state_.quantity2() = 2500;
  state_.quantity3() = 0;
  EXPECT_EQ(prompt("JT{Enter}3{Enter}"), Flow::CommandPrompt);  // QTY3 is empty
  EXPECT_TRUE(shownAtRead(18, 2, "Enter Qty 1-4:"));
  EXPECT_EQ(prompt("JT{Enter}5{Enter}"), Flow::CommandPrompt);
  EXPECT_EQ(prompt("JT{Enter}{Esc}"), Flow::CommandPrompt);
  EXPECT_EQ(starts(), 0u);
  ASSERT_TRUE(started("JT{Enter}2{Enter}").has_value());
  EXPECT_EQ(state_.ticketQuantity, 2);
}

TEST_F(CommandPrompt, DeliveryTicketCanBeLeftWithEsc) {
  EXPECT_EQ(prompt("DV{Enter}{Esc}"), Flow::CommandPrompt);
  EXPECT_TRUE(shownAtRead(18, 2, "Enter Delivery Ticket 1 or 2:"));
  EXPECT_EQ(starts(), 0u);
}

TEST_F(CommandPrompt, EraseClearsTheModeForTheMasterMenu) {
  state_.quantity1() = 777;
  EXPECT_EQ(prompt("E{Enter}"), Flow::MasterMenu);
  EXPECT_EQ(state_.estimateMode, 0);
  EXPECT_NE(state_.quantity1(), 777);
  EXPECT_EQ(state_.caliper(), 0.004f);
  EXPECT_TRUE(screen().rowText(22).find(kErasingMessage) != std::string::npos);
}

TEST_F(CommandPrompt, RetrieveCommandsTakeTheArchiveDigitToTheSearch) {
  std::vector<int> searched;
  k_->windows.quoteSearch = [&](KorventaSession&, int archive) {
    searched.push_back(archive);
    return 0;
  };
  // Quote number, job number and record number left empty: the quote search window is asked.
  const char* empties = "{Enter}{Enter}{Enter}";
  for (const char* command : {"RQ", "RQ0", "rqx", "RQ3"}) {
    EXPECT_EQ(prompt(std::string(command) + "{Enter}" + empties), Flow::CommandPrompt) << command;
    EXPECT_EQ(k_->archiveDigit, 0) << command;
  }
  EXPECT_EQ(searched, (std::vector<int>{0, 0, 0, 3}));
}

TEST_F(CommandPrompt, RetrieveInANumberedModeWarnsBeforeItReplaces) {
  quotationMode();
  EXPECT_EQ(prompt("RQ{Enter}{Esc}"), Flow::CommandPrompt);
  EXPECT_TRUE(shownAtRead(22, 22, "Careful! About To Replace Worksheet!"));
  // Three sweeps from 600 Hz in steps of 60 to 1980 Hz, each tone f / 7000 ticks.
  std::vector<ToneRecord> expected;
  for (int sweep = 0; sweep < 3; ++sweep) {
    for (int f = 600; f <= 1980; f += 60) expected.push_back({f, f / 7000.0});
  }
  EXPECT_EQ(screen().tones(), expected);
}

TEST_F(CommandPrompt, MultiplePricingGridOnlyForSeveralParts) {
  quotationMode();
  std::vector<std::string> shown;
  k_->windows.pricingGrid = [&](KorventaSession&, std::string_view parts) {
    shown.emplace_back(parts);
  };
  state_.multiStock() = 3;
  state_.quoteNumber() = "1234.3";
  EXPECT_EQ(prompt("M{Enter}"), Flow::ShowWorksheet);
  EXPECT_EQ(shown, (std::vector<std::string>{" 3"}));
  // Past five parts: refused with the alert.
  state_.multiStock() = 6;
  state_.quoteNumber() = "1234.6";
  EXPECT_EQ(prompt("M{Enter}"), Flow::CommandPrompt);
  EXPECT_TRUE(alertSounded());
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(CommandPrompt, AReviewAnswerOpensTheGridOnceWithoutACommand) {
  quotationMode();
  int opened = 0;
  k_->windows.pricingGrid = [&](KorventaSession&, std::string_view) { ++opened; };
  state_.multiStock() = 2;
  k_->multiPartAnswer = "Y/Y";
  EXPECT_EQ(prompt(""), Flow::ShowWorksheet);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(prompt("{Esc}"), Flow::MasterMenu);
  EXPECT_EQ(opened, 1);
}

TEST_F(CommandPrompt, WindowsThatAreNotThereLeaveThePromptAsItWas) {
  for (const char* command : {"O", "MU", "T", "ST", "FD", "SEG"}) {
    const SharedState before = state_;
    EXPECT_EQ(prompt(std::string(command) + "{Enter}"), Flow::CommandPrompt) << command;
    EXPECT_EQ(state_.estimateMode, before.estimateMode) << command;
    EXPECT_EQ(state_.colorTable, before.colorTable) << command;
  }
}

TEST_F(CommandPrompt, OptionsAndToolsWindowsAreOpenedAndTheWorksheetDrawnAgain) {
  float slot = 0;
  k_->windows.options = [&](KorventaSession& k) {
    slot = k.s.colorParameter();
    k.s.colorParameter() = 0;
  };
  EXPECT_EQ(prompt("O{Enter}"), Flow::ShowWorksheet);
  EXPECT_EQ(slot, 10);

  std::vector<std::string> calls;
  k_->windows.tools = [&](KorventaSession&) {
    calls.push_back("TLS");
    return std::string("S");
  };
  k_->windows.maintenance = [&](KorventaSession&, int request) {
    calls.push_back("FF" + std::to_string(request));
    return true;
  };
  k_->windows.stockManager = [&](KorventaSession&, int row, int column) {
    calls.push_back("STM" + std::to_string(row) + "," + std::to_string(column));
  };
  EXPECT_EQ(prompt("T{Enter}"), Flow::ShowWorksheet);
  EXPECT_EQ(calls, (std::vector<std::string>{"TLS", "FF5", "STM23,3"}));
}

TEST_F(CommandPrompt, InventoryModificationsNeedThePassword) {
  std::vector<int> requests;
  bool granted = false;
  k_->windows.maintenance = [&](KorventaSession&, int request) {
    requests.push_back(request);
    return granted;
  };
  EXPECT_EQ(prompt("ST{Enter}"), Flow::MasterMenu);
  EXPECT_EQ(requests, (std::vector<int>{5}));
  granted = true;
  EXPECT_EQ(prompt("ST{Enter}"), Flow::ShowWorksheet);
  EXPECT_EQ(requests, (std::vector<int>{5, 5, 10}));
}

TEST_F(CommandPrompt, MarkUpsReloadTheShopDefaultsWhenAskedTo) {
  const std::string firstDefault = state_.jobStrings[1];
  k_->windows.markups = [](KorventaSession& k) {
    k.s.jobStrings[1] = "D";
    k.s.jobStrings[2] = "99";
    k.s.markupsSetMark() = "1";
  };
  EXPECT_EQ(prompt("MU{Enter}"), Flow::ShowWorksheet);
  EXPECT_EQ(state_.jobStrings[1], firstDefault);
  EXPECT_NE(state_.jobStrings[2], "99");
  EXPECT_EQ(state_.markupsSetMark(), "0");
  // Outside the three modes the master menu follows, with no mode.
  state_.estimateMode = 0;
  EXPECT_EQ(prompt("MU{Enter}"), Flow::MasterMenu);
}

TEST_F(CommandPrompt, SegmentsAreBookWorkOnly) {
  std::vector<std::string> uses;
  k_->windows.segments = [&](KorventaSession&, std::string_view use) { uses.emplace_back(use); };
  state_.bookMode = 0;
  EXPECT_EQ(prompt("SEG{Enter}"), Flow::CommandPrompt);
  EXPECT_TRUE(uses.empty());
  state_.bookMode = 1;
  EXPECT_EQ(prompt("seg{Enter}"), Flow::CommandPrompt);
  EXPECT_EQ(uses, (std::vector<std::string>{"SEG"}));
}

TEST_F(CommandPrompt, FrontDeskAddsAPartBeforeThePickList) {
  quotationMode();
  state_.resultsQty1[31] = 480;
  state_.multiStock() = 1;
  state_.quoteNumber() = "1234.1";
  state_.macroFileRead() = 1;
  std::string asked;
  float flagDuring = 0;
  k_->windows.vendorCatalogues = [&](KorventaSession& k, std::string_view answer) {
    asked = answer;
    flagDuring = k.s.macroFileRead();
    return std::string("Y");
  };
  int products = 0;
  k_->windows.frontDeskProducts = [&](KorventaSession&) {
    ++products;
    return 0;
  };
  // The description editor opens for the new part; ESC closes it.
  EXPECT_EQ(prompt("FD{Enter}{Esc}"), Flow::ShowWorksheet);
  EXPECT_EQ(asked, " 2");
  EXPECT_EQ(flagDuring, 10);
  EXPECT_EQ(state_.macroFileRead(), 1);
  EXPECT_EQ(state_.multiStock(), 2);
  EXPECT_EQ(k_->multiPartAnswer, "Y");
  EXPECT_EQ(products, 1);
}

// --- the steps before the command is read ---

TEST_F(CommandPrompt, AutomaticSecondCalculationStartsWithoutInput) {
  state_.autoCalc() = 1;
  state_.macroFileRead() = 1;
  state_.calcToggle() = 1;
  const std::optional<ProgramStart> start = started("");
  ASSERT_TRUE(start.has_value());
  EXPECT_EQ(start->name, "C:\\VASKEROD.EXE");
  EXPECT_EQ(state_.calcToggle(), 0);  // flipped by the start: the next prompt waits
  EXPECT_EQ(prompt("{Esc}"), Flow::MasterMenu);
}

TEST_F(CommandPrompt, AQuitQuitEntryCalculatesAtOnceButNotWhenAskedAgain) {
  k_->lastEntry = "//";
  EXPECT_EQ(prompt("{Esc}", Flow::PromptAgain), Flow::MasterMenu);
  EXPECT_EQ(starts(), 0u);
  ASSERT_TRUE(started("").has_value());
  EXPECT_EQ(k_->lastEntry, "");
}

TEST_F(CommandPrompt, PracticeModeKeepsNoParts) {
  state_.multiStock() = 2.1f;
  EXPECT_EQ(prompt("x{Esc}"), Flow::MasterMenu);
  EXPECT_TRUE(shownAtRead(18, 2, "Multistk Not Functional In EST (Practice) Mode:"));
  EXPECT_TRUE(alertSounded());
  // 2.1 as a single is 2.0999999046; less 2 leaves .0999999 (seven digits), still section 1.
  EXPECT_EQ(partNumber(state_), 0);
  EXPECT_EQ(binderySectionOf(state_), 1);
  EXPECT_EQ(screen().text(3, 43, 9), " .0999999");
}

TEST_F(CommandPrompt, APartOtherThanTheSavedOneCutsTheSaveLink) {
  quotationMode();
  state_.quoteNumber() = "1234.1";
  state_.multiStock() = 2;
  state_.savedSlot = 7;
  state_.recordNumber() = "7";
  state_.recordNumberText = "7";
  state_.pricingMethod() = 3;
  state_.fixedPricePerThousand() = 55;
  prompt("{Esc}");
  EXPECT_EQ(state_.savedSlot, 0);
  EXPECT_EQ(state_.recordNumber(), "");
  EXPECT_EQ(state_.recordNumberText, "");
  EXPECT_EQ(state_.pricingMethod(), 0);
  EXPECT_EQ(state_.fixedPricePerThousand(), 0);
  EXPECT_EQ(state_.quoteNumber(), "1234.2");
  EXPECT_EQ(screen().text(25, 1, 10), "QT: 1234.2");
}

TEST_F(CommandPrompt, TheSavedPartKeepsItsLink) {
  quotationMode();
  state_.quoteNumber() = "1234.2";
  state_.multiStock() = 2.1f;  // part 2, bindery section 1
  state_.savedSlot = 7;
  prompt("{Esc}");
  EXPECT_EQ(state_.savedSlot, 7);
  EXPECT_EQ(state_.quoteNumber(), "1234.2");
}

TEST_F(CommandPrompt, ARetrievedQuotationStillDueIsNotRenumbered) {
  state_.estimateMode = 2;
  state_.modeSelection = " 6";
  state_.quoteNumber().clear();
  state_.retrievedFlag = 1;
  // 01/05/27 is 1270105 as YYMMDD with the leading 1, after 12/31/26 = 1261231.
  state_.dueDate() = "01/05/27";
  prompt("{Esc}");
  EXPECT_EQ(state_.quoteNumber(), "");
  EXPECT_EQ(state_.dueDate(), "01/05/27");
  EXPECT_EQ(state_.saveDate(), "12/31/26");
  // Due before the save date: the default due date, and the number is assigned.
  state_.dueDate() = "12/01/26";
  prompt("{Esc}");
  EXPECT_EQ(state_.dueDate(), "01/15/27");
  EXPECT_EQ(state_.quoteNumber(), "10245");
}

TEST_F(CommandPrompt, RetailBelowCostWarnsAndEscLeavesForTheMenu) {
  state_.retailBelowCost() = 1;
  EXPECT_EQ(prompt("{Esc}"), Flow::MasterMenu);
  EXPECT_TRUE(shownAtRead(18, 2, "WARNING: Retail Price Less Than Cost!!! Hit a Key."));
  EXPECT_EQ(screen().keysLeft(), 0u);
  EXPECT_EQ(prompt("x{Esc}"), Flow::MasterMenu);
  EXPECT_TRUE(shownAtRead(18, 2, std::string(kCommandLine)));
}

TEST_F(CommandPrompt, CameraCostOfTheProductionMenuCanBeTakenOver) {
  state_.cameraCost() = 50;
  state_.productionCameraCost() = 80;
  prompt("y{Esc}");
  // "$$####.##": six places for the dollar sign and the whole part, two decimals.
  EXPECT_TRUE(shownAtRead(18, 2, "WARNING: Camera File =   $80.00! Use it (Y/N)?"));
  EXPECT_EQ(state_.cameraCost(), 80);

  state_.cameraCost() = 50;
  prompt("n{Esc}");
  EXPECT_EQ(state_.cameraCost(), 50);
  EXPECT_EQ(state_.productionCameraCost(), 50);
  // Within a dollar of each other: no question.
  state_.productionCameraCost() = 50.5f;
  EXPECT_EQ(prompt("{Esc}"), Flow::MasterMenu);
  EXPECT_EQ(screen().keysLeft(), 0u);
}

TEST_F(CommandPrompt, APageTotalThatIsNotWholeSignaturesAsksForSegments) {
  state_.bookMode = 1;
  state_.pressRuns() = 4;
  state_.pressSheets() = 2;
  state_.metalPlates() = 6;
  state_.otherPlates() = 2;
  state_.pressDescription() = "SHEETFED 2C";
  std::vector<float> seen;
  k_->windows.segments = [&](KorventaSession& k, std::string_view) {
    seen.assign(k.s.bookValues.begin() + 1, k.s.bookValues.end());
  };
  k_->segmentsRequested = true;
  EXPECT_EQ(prompt(""), Flow::CommandPrompt);
  EXPECT_EQ(seen, (std::vector<float>{4, 2, 8, 2, 1, 1}));
  EXPECT_FALSE(k_->segmentsRequested);

  state_.pressDescription() = "WEB 4/W";
  k_->segmentsRequested = true;
  prompt("");
  EXPECT_EQ(seen, (std::vector<float>{1, 2, 8, 0, 1, 2}));
}

TEST_F(CommandPrompt, VendorCataloguesFromStockCellEditItAgain) {
  k_->vendorCataloguesFromB1 = true;
  EXPECT_EQ(prompt("{Esc}"), Flow::MasterMenu);  // ESC in the cell
  EXPECT_FALSE(k_->vendorCataloguesFromB1);
  EXPECT_TRUE(shownAtRead(20, 2, "Use Cost/M Press Sheets or Stk # (xxx/)."));
}

TEST_F(CommandPrompt, ArrowsSwitchPartsOnlyOfAMultiPartJob) {
  quotationMode();
  state_.multiStock() = 2;
  state_.quoteNumber() = "1234.2";
  // The demo shop holds no quotations: part 3 is not found and part 2 stays.
  EXPECT_EQ(prompt("{Up}"), Flow::PromptAgain);
  EXPECT_TRUE(screen().rowText(22).find("Not Found... Reversing Selection...") !=
              std::string::npos);
  EXPECT_EQ(state_.multiStock(), 2);
  EXPECT_FALSE(k_->partSwitchRunning);

  state_.multiStock() = 0.5f;
  screen().clear();
  EXPECT_EQ(prompt("{Up}"), Flow::PromptAgain);
  EXPECT_FALSE(screen().contains("Not Found"));
}

}  // namespace
}  // namespace est
