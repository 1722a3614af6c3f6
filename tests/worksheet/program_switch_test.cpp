/*
 * Checks how the worksheet hands control to other programs. A replacing start leaves switchTo or
 * startCalculation as a ProgramReplaced exception, which replacedBy turns into a value, while
 * child and shell runs return and are read from the virtual platform's list of starts. The fixture
 * opens the cost file first, because a successful switch must close it and a failed one must leave
 * it open. A table covers name, return code, form flag and message for the targets; single tests
 * cover missing programs, the calculation toggle, the pre-press menus and the handing over of the
 * terminal.
 */
#include "worksheet/program_switch.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "launcher/launcher.h"
#include "platform/error.h"
#include "platform/virtual_platform.h"
#include "support/demo_shop.h"

namespace est {
namespace {

class ProgramSwitch : public ::testing::Test {
 protected:
  void SetUp() override {
    vp_ = std::make_unique<VirtualPlatform>(shop_.path);
    platform_ = std::make_unique<Platform>(vp_->platform());
    LaunchPreparation launch = prepareLaunch(vp_->paths, vp_->settings);
    ASSERT_TRUE(launch.ok);
    state_ = launch.state;
    state_.estimateMode = 2;
    k_ = std::make_unique<KorventaSession>(state_, *platform_);
    // The table's names C:KVHELP and C:TOLVANEX begin with this drive and have no backslash after
    // it.
    k_->programDrive = "C:";
    // Opened here so that a test can tell whether the switch closed it.
    openCostFile(*k_);
  }

  // The program a replace start handed over to; nullopt when none was started.
  template <class F>
  std::optional<ProgramStart> replacedBy(F&& start) {
    // A BasicError from a failed start is not caught here; tests that expect one have their own
    // try block.
    try {
      start();
    } catch (const ProgramReplaced& r) {
      return r.start;
    }
    return std::nullopt;
  }
  // The full 80 columns, so that a row without a message compares equal to 80 blanks.
  std::string row(int r) { return vp_->console.text(r, 1, 80); }

  testsupport::DemoShop shop_;
  std::unique_ptr<VirtualPlatform> vp_;
  std::unique_ptr<Platform> platform_;
  SharedState state_;
  std::unique_ptr<KorventaSession> k_;
};

struct SwitchCase {
  // Also becomes the test's name in the listing, so it must be unique and made of letters and
  // digits.
  const char* name;
  SwitchTarget target;
  const char* variant;
  const char* codeBefore;  // the command that asked, as the worksheet keeps it in returnCode
  const char* program;
  // Equal to codeBefore except for Help, where H becomes KVHELP.
  const char* codeAfter;
  // 1 for the job ticket, delivery, Talvesk and bid form rows, 0 for the rest.
  float formFlag;       // workFlags 3
  const char* message;  // on the message line (row 22), "" none
  // Row 18 for the job ticket and 22 otherwise; where no message is expected, this row must be
  // blank.
  int messageRow;
};

class SwitchTable : public ProgramSwitch, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTable, StartsTheProgramWithItsCodeFlagsAndMessage) {
  const SwitchCase& c = GetParam();
  state_.returnCode = c.codeBefore;
  // Cleared first, so that a 1 afterwards can come from the switch alone.
  state_.formProgramStarted() = 0;
  const auto started = replacedBy([&] { switchTo(*k_, c.target, c.variant); });
  // Stops here if nothing was started, since the lines below read through the optional.
  ASSERT_TRUE(started.has_value());
  EXPECT_EQ(started->kind, ProgramStart::Kind::Replace);
  EXPECT_EQ(started->name, c.program);
  // The name lookup must give the same answer as the start itself.
  EXPECT_EQ(switchProgramName(*k_, c.target, c.variant), c.program);
  EXPECT_EQ(state_.returnCode, c.codeAfter);
  EXPECT_EQ(state_.formProgramStarted(), c.formFlag);
  const std::string line = row(c.messageRow);
  if (*c.message) {
    EXPECT_NE(line.find(c.message), std::string::npos) << line;
  } else {
    EXPECT_EQ(line, std::string(80, ' '));
  }
  EXPECT_FALSE(k_->costFile.isOpen());  // files are closed before a switch
}

// The code in returnCode can choose the message for one target: DetailedEstimate shows "Loading
// Detailed Form" for DF, "Loading Detailed Estimates..." for an empty code and nothing for "?".
// Reports likewise has a message for TC and none from the menu. A bid form variant is added to the
// name and the extension dropped: "2" gives C:\BIDFORM2, where no variant gives C:\BIDFORM.EXE.
INSTANTIATE_TEST_SUITE_P(
    Targets, SwitchTable,
    ::testing::Values(
        SwitchCase{"Calculation", SwitchTarget::Calculation, "", "Q", "C:\\VASKEROD.EXE", "Q", 0,
                   "LOADING CALCULATION MODULE...", 22},
        SwitchCase{"PriceList", SwitchTarget::PriceListGenerator, "", "PG", "C:\\VASKEROD.EXE", "PG", 0,
                   "Loading Price List Generator...", 22},
        SwitchCase{"Prepress", SwitchTarget::Prepress, "", "", "PREPRESS", "", 0, "", 22},
        SwitchCase{"CameraMenu", SwitchTarget::CameraMenu, "", "Q", "C:\\CAMERA.EXE", "Q", 0, "", 22},
        SwitchCase{"TimeCost", SwitchTarget::Reports, "", "TC", "C:\\REPORTS.EXE", "TC", 0,
                   "Printing TimeCost Summary...", 22},
        SwitchCase{"ReportsFromTheMenu", SwitchTarget::Reports, "", "", "C:\\REPORTS.EXE", "", 0, "", 22},
        SwitchCase{"WorksheetPrint", SwitchTarget::WorksheetPrint, "", "P", "C:\\WSPRINT.EXE", "P", 0,
                   "Printing Worksheet...", 22},
        SwitchCase{"JobTicket", SwitchTarget::JobTicket, "", "JT", "C:\\JOBTICK.EXE", "JT", 1,
                   "Job Ticket will begin printing shortly...", 18},
        SwitchCase{"Delivery", SwitchTarget::Delivery, "", "DV", "DELIVERY", "DV", 1, "", 22},
        SwitchCase{"Talvesk", SwitchTarget::Talvesk, "", "DV", "TALVESK", "DV", 1, "", 22},
        SwitchCase{"BidForm", SwitchTarget::BidForm, "", "BD", "C:\\BIDFORM.EXE", "BD", 1,
                   "Loading Bid Form...", 22},
        SwitchCase{"BidFormVariant", SwitchTarget::BidForm, "2", "BD2", "C:\\BIDFORM2", "BD2", 1,
                   "Loading Bid Form...", 22},
        SwitchCase{"Invoice", SwitchTarget::Invoice, "", "IN", "C:\\INVOICE.EXE", "IN", 0,
                   "Loading Integrated Invoice...", 22},
        SwitchCase{"TimeSummary", SwitchTarget::TimeSummary, "", "TM", "C:\\TIMESUM.EXE", "TM", 0,
                   "Loading Time Summary Screen...", 22},
        SwitchCase{"DetailedForm", SwitchTarget::DetailedEstimate, "", "DF", "C:\\DETAIL.EXE", "DF", 0,
                   "Loading Detailed Form", 22},
        SwitchCase{"DetailedEstimates", SwitchTarget::DetailedEstimate, "", "", "C:\\DETAIL.EXE", "", 0,
                   "Loading Detailed Estimates...", 22},
        SwitchCase{"DetailedFromACell", SwitchTarget::DetailedEstimate, "", "?", "C:\\DETAIL.EXE", "?", 0,
                   "", 22},
        SwitchCase{"Help", SwitchTarget::Help, "", "H", "C:KVHELP", "KVHELP", 0, "", 22},
        SwitchCase{"QuoteFiling", SwitchTarget::QuoteFiling, "", "SQ", "C:TOLVANEX", "SQ", 0, "", 22},
        SwitchCase{"Layout", SwitchTarget::Layout, "", "", "LAY", "", 0, "", 22},
        SwitchCase{"FileMaintenance", SwitchTarget::FileMaintenance, "", "", "C:\\KVMAINT.EXE", "", 0, "", 22},
        SwitchCase{"FrontDesk", SwitchTarget::FrontDesk, "", "", "C:\\FRONTDSK.EXE", "", 0, "", 22}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramSwitch, ABidFormVariantIsALetterOrADigitAndNothingElse) {
  // "22" fails by its length, the others because they are neither letter nor digit. The name
  // lookup reports this with an empty text, the switch by raising file not found.
  for (const char* bad : {"/", ".", "\\", " ", "22"}) {
    EXPECT_EQ(switchProgramName(*k_, SwitchTarget::BidForm, bad), "") << bad;
    try {
      switchTo(*k_, SwitchTarget::BidForm, bad);
      FAIL() << bad;
    } catch (const BasicError& e) {
      EXPECT_EQ(e.number(), kErrFileNotFound);
    }
  }
  // The names were refused before any start was tried.
  EXPECT_TRUE(vp_->programs.starts().empty());
}

TEST_F(ProgramSwitch, AProgramThatIsMissingRaisesFileNotFoundWithTheCostFileStillOpen) {
  // Given without drive or extension, yet it applies to the start of C:\VASKEROD.EXE.
  vp_->programs.setMissing("VASKEROD");
  try {
    switchTo(*k_, SwitchTarget::Calculation);
    FAIL() << "the start of a missing program went through";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.number(), kErrFileNotFound);
  }
  // The worksheet goes on after a failed start and still needs its cost file.
  EXPECT_TRUE(k_->costFile.isOpen());
  EXPECT_EQ(k_->statement, 100);  // the calculation's switch
}

TEST_F(ProgramSwitch, AnEmptyPathTableEntryIsAMissingProgram) {
  // Blanks count as empty, so the entry is refused and no start is recorded.
  state_.pathTable[PathEntry::kTimeSummaryProgram] = "  ";
  try {
    switchTo(*k_, SwitchTarget::TimeSummary);
    FAIL();
  } catch (const BasicError& e) {
    EXPECT_EQ(e.number(), kErrFileNotFound);
  }
  EXPECT_TRUE(vp_->programs.starts().empty());
}

TEST_F(ProgramSwitch, TheCalculationFlipsTheToggleOnlyWhenTheSettingsWereRead) {
  struct Case {
    float macroRead, before, after;
  };
  // With the settings read, 0 becomes 1 and 1 becomes 0; without them both values stay as they
  // were.
  for (const Case& c : {Case{1, 0, 1}, Case{1, 1, 0}, Case{0, 0, 0}, Case{0, 1, 1}}) {
    state_.macroFileRead() = c.macroRead;
    state_.calcToggle() = c.before;
    // The result is dropped: replacedBy serves here to absorb the exception that ends the switch.
    // The cost file is not reopened between rounds, so later rounds switch with it already closed.
    replacedBy([&] { switchTo(*k_, SwitchTarget::Calculation); });
    EXPECT_EQ(state_.calcToggle(), c.after) << c.macroRead << " " << c.before;
  }
}

TEST_F(ProgramSwitch, APrePressEntryOfMinusOneGoesToItsMenuUnlessTheMenuIsNotInstalled) {
  // The demo shop has no typesetting or art menu (TYPEOPT, ARTOPT) but a camera menu.
  struct Case {
    const char* name;
    float typeCost, artCost, cameraCost;
    const char* typesettingMenu;
    const char* program;
  };
  // In the second case typesetting asks for its menu, but the entry TYPEOPT means not installed,
  // so the camera's -1 decides. With TYPESET.EXE in the entry, typesetting wins over the camera
  // and PREPRESS starts. In the last case art has no menu and the camera cost is 0, so the
  // calculation itself starts.
  const Case cases[] = {
      {"CameraMenu", 0, 0, -1, "C:\\TYPEOPT", "C:\\CAMERA.EXE"},
      {"TypesettingNotInstalled", -1, 0, -1, "C:\\TYPEOPT", "C:\\CAMERA.EXE"},
      {"TypesettingFirst", -1, 0, -1, "C:\\TYPESET.EXE", "PREPRESS"},
      {"ArtNotInstalled", 0, -1, 0, "C:\\TYPEOPT", "C:\\VASKEROD.EXE"},
  };
  for (const Case& c : cases) {
    state_.typeCost() = c.typeCost;
    state_.artCost() = c.artCost;
    state_.cameraCost() = c.cameraCost;
    state_.pathTable[PathEntry::kTypesettingMenuProgram] = c.typesettingMenu;
    const auto started = replacedBy([&] { startCalculation(*k_); });
    ASSERT_TRUE(started.has_value()) << c.name;
    EXPECT_EQ(started->name, c.program) << c.name;
    // The switch closed the file; the next case needs it open again.
    openCostFile(*k_);
  }
  // Holds because the last case is the one that reaches the calculation; a case added after it
  // would change this row.
  EXPECT_NE(row(22).find("LOADING CALCULATION MODULE..."), std::string::npos);
}

TEST_F(ProgramSwitch, TheCounterProgramsRunOneAfterTheOtherEvenWhenTheFirstIsMissing) {
  vp_->programs.setMissing("BRIMSOL");
  // Returns normally although the first program is missing: that error is dealt with inside, and
  // the second program still runs.
  runCounterEstimatingPrograms(*k_);
  const auto& starts = vp_->programs.starts();
  ASSERT_EQ(starts.size(), 2u);
  // The missing program is listed too, as its start was attempted.
  EXPECT_EQ(starts[0].name, "BRIMSOL");
  EXPECT_EQ(starts[1].name, "BRIMAR");
  EXPECT_EQ(starts[1].kind, ProgramStart::Kind::Child);
  EXPECT_NE(row(22).find("Loading Brimsoll..."), std::string::npos);
  // The handler's alert for the first, the closing alert after the second.
  EXPECT_EQ(vp_->console.tones().size(), 6u);
  // Reset once both programs are done, so a later error is not taken for one of theirs.
  EXPECT_EQ(k_->activity, Activity::None);
  // Each child had the terminal to itself.
  EXPECT_EQ(vp_->console.suspends(), 2);
  // Two of each, so the terminal was given up and taken back for the missing program as well.
  EXPECT_EQ(vp_->console.resumes(), 2);
}

TEST_F(ProgramSwitch, AFailureOfTheSecondCounterProgramReachesTheHandlerAsSuch) {
  vp_->programs.setMissing("BRIMAR");
  try {
    runCounterEstimatingPrograms(*k_);
    FAIL();
  } catch (const BasicError& e) {
    EXPECT_EQ(e.number(), kErrFileNotFound);
  }
  // Left set when the error escapes, which lets the handler tell a failure of the second program
  // from one of the first.
  EXPECT_EQ(k_->activity, Activity::SecondCounterProgram);
  EXPECT_EQ(vp_->console.resumes(), 2);  // the terminal is taken back all the same
}

TEST_F(ProgramSwitch, ShellCommandsRunThroughTheShellAndAnEmptyOneRunsNothing) {
  runShellCommand(*k_, "VENDCAT1  ");
  runShellCommand(*k_, "   ");
  runCommandInterpreter(*k_);
  const auto& starts = vp_->programs.starts();
  // Three calls but two starts: the command of blanks runs nothing, while the command interpreter
  // is a shell start with an empty name.
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0].kind, ProgramStart::Kind::Shell);
  // The trailing blanks are cut off before the command is passed on.
  EXPECT_EQ(starts[0].name, "VENDCAT1");
  EXPECT_EQ(starts[1].kind, ProgramStart::Kind::Shell);
  EXPECT_EQ(starts[1].name, "");
  // The blank command does not give up the terminal either.
  EXPECT_EQ(vp_->console.suspends(), 2);
  EXPECT_EQ(vp_->console.resumes(), 2);
}

}  // namespace
}  // namespace est
