/*
 * Checks the worksheet program from start-up to hand-over against the demo shop on a virtual
 * platform, with scripted keys in place of a user. A test sets the shared state as a returning
 * program would leave it, calls startUp, handleError, showWorksheetFlow or runKorventa, and reads
 * back the Flow, the state, the console text and the recorded program starts. The session works on
 * the fixture's own state, so fields may still be set after it is built; a test that replaces a
 * window callback builds the session again. A switch to another program arrives as a
 * ProgramReplaced exception, not as a Flow.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "launcher/launcher.h"
#include "platform/cp437.h"
#include "platform/error.h"
#include "platform/headless_console.h"
#include "platform/record_file.h"
#include "platform/virtual_platform.h"
#include "modules/erase.h"
#include "shared/number_counter.h"
#include "calc/vaskerod.h"
#include "suite/driver.h"
#include "support/demo_shop.h"
#include "worksheet/korventa_session.h"
#include "worksheet/program_switch.h"

namespace est {
namespace {

// KORVENTA over the demo shop, its state prepared as the launcher prepares it.
class Korventa : public ::testing::Test {
 protected:
  // The session comes last because it is built over the state and the platform. If the launch
  // preparation fails, the assertion ends SetUp and gtest skips the test body, so no test runs on
  // a null k_.
  void SetUp() override {
    vp_ = std::make_unique<VirtualPlatform>(shop_.path);
    platform_ = std::make_unique<Platform>(vp_->platform());
    LaunchPreparation launch = prepareLaunch(vp_->paths, vp_->settings);
    ASSERT_TRUE(launch.ok);
    state_ = launch.state;
    state_.todayDate = "12/31/26";
    k_ = std::make_unique<KorventaSession>(state_, *platform_, windows_);
  }

  // Binary mode keeps "\r\n" as two bytes on any host, which the length and line tests of
  // KVMACRO.DAT depend on. The stream is a temporary, so the file is closed before the next
  // statement reads it; an existing file is replaced.
  void writeShopFile(const std::string& name, const std::string& bytes) {
    std::ofstream(shopFile(name), std::ios::binary) << bytes;
  }
  std::string shopFile(const std::string& name) { return shop_.path + "/" + name; }
  VirtualConsole& screen() { return vp_->console; }
  std::string at(int row, int col, int length) { return screen().text(row, col, length); }
  const std::vector<ProgramStart>& starts() { return vp_->programs.starts(); }

  // The start-up, or the name of the program it handed over to.
  std::string startUpGoesTo(Flow& flow) {
    // An empty result means startUp returned and flow holds its answer. When the exception comes
    // instead, flow keeps the value the caller gave it, which is why callers initialise it.
    try {
      flow = startUp(*k_);
      return {};
    } catch (const ProgramReplaced& r) {
      return r.start.name;
    }
  }

  // The members stand in order of dependence. They are destroyed from the bottom up, so the
  // session goes before the windows, state and platform it was built with, and the shop goes last.
  testsupport::DemoShop shop_;
  std::unique_ptr<VirtualPlatform> vp_;
  std::unique_ptr<Platform> platform_;
  SharedState state_;
  KorventaWindows windows_;
  std::unique_ptr<KorventaSession> k_;
};

// Turns the enum into text so that a failed comparison prints a readable name, and so that a
// dispatch row can hold a Flow and a program start in the same string field.
std::string flowName(Flow f) {
  switch (f) {
    case Flow::MasterMenuEntry: return "MasterMenuEntry";
    case Flow::MasterMenu: return "MasterMenu";
    case Flow::ShowWorksheet: return "ShowWorksheet";
    case Flow::LabelsAndPrompt: return "LabelsAndPrompt";
    case Flow::CommandPrompt: return "CommandPrompt";
    case Flow::PromptAgain: return "PromptAgain";
    case Flow::Exit: return "Exit";
  }
  return "?";
}

// ---------------------------------------------------------------------------------------------
// The dispatch of the start-up

struct DispatchCase {
  // Becomes the suffix of the gtest name, so it must be unique in the table and made of letters
  // and digits.
  const char* name;
  const char* returnCode;
  // 0 is no mode of work, 1 practice, 2 a quotation, 3 a job.
  float estimateMode;
  // Further changes to the state for rows that need them. Most rows leave it empty, so it is
  // tested before the call; calling an empty std::function throws.
  std::function<void(SharedState&)> setUp;
  std::string goesTo;  // a Flow's name, or "start NAME" for a program handed over to
};

// Joins the fixture with the parameter, so each row is a test of its own with a fresh shop, state
// and console; nothing carries over from one row to the next.
class StartUpDispatch : public Korventa, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(StartUpDispatch, GoesWhereTheReturnCodeAndTheModeSay) {
  const DispatchCase& c = GetParam();
  state_.returnCode = c.returnCode;
  state_.estimateMode = c.estimateMode;
  state_.modeSelection = " 2";
  if (c.setUp) c.setUp(state_);
  // DESC of the next-part question is left at once.
  screen().script("{Esc}");
  // Answers the next-part question with "Y" without drawing a box. The session is built again
  // below so that it works with this callback.
  windows_.vendorCatalogues = [](KorventaSession&, std::string_view) { return std::string("Y"); };
  k_ = std::make_unique<KorventaSession>(state_, *platform_, windows_);

  // Only a start value: it stays untouched when the start-up hands over, and then the expectation
  // uses the program name instead.
  Flow flow = Flow::Exit;
  const std::string started = startUpGoesTo(flow);
  // Folds both outcomes into one string. A hand-over to C:TOLVANEX reads "start C:TOLVANEX"; a
  // normal return reads as the Flow's name, such as "ShowWorksheet".
  EXPECT_EQ(started.empty() ? flowName(flow) : "start " + started, c.goesTo) << screen().dump();
}

// Rows in pairs show what decides. Code 440 gives ShowWorksheet in mode 2 but MasterMenuEntry in
// mode 0, while KVHELP and 6900 go the same way in both modes. The row with " 400" has a leading
// blank, the form in which BASIC writes a positive number, and must still be understood.
INSTANTIATE_TEST_SUITE_P(
    Codes, StartUpDispatch,
    ::testing::Values(
        DispatchCase{"Help", "KVHELP", 2, {}, "ShowWorksheet"},
        DispatchCase{"Erase", "E", 2, {}, "MasterMenu"},
        DispatchCase{"BackFromPurgeList", "6900", 2, {}, "start C:TOLVANEX"},
        // The filing program was reached from the master menu, where no mode of work is set.
        DispatchCase{"BackFromPurgeListWithoutMode", "6900", 0, {}, "start C:TOLVANEX"},
        DispatchCase{"ShowAfterCalculation", "440", 2, {}, "ShowWorksheet"},
        DispatchCase{"PromptAfterCalculation", "700", 3, {}, "LabelsAndPrompt"},
        DispatchCase{"NumericByValue", " 400", 2, {}, "ShowWorksheet"},
        DispatchCase{"JobTicket", "JT", 2, {}, "ShowWorksheet"},
        DispatchCase{"AnythingElse", "P", 2, {}, "MasterMenuEntry"},
        DispatchCase{"NoModeOfWork", "440", 0, {}, "MasterMenuEntry"},
        DispatchCase{"NoModeOfWorkStillHelp", "KVHELP", 0, {}, "ShowWorksheet"},
        // The second part of a calculated job: the next-part question is asked (path B), and a calculated
        // worksheet goes back to its prompt whatever the code; a retrieved one takes path A.
        DispatchCase{"NextPartCalculated", "P", 2,
                     [](SharedState& s) {
                       // A part number of 2 is what brings up the next-part question; the "P" row
                       // without it goes to MasterMenuEntry.
                       s.multiStock() = 2;
                       s.calculatedFlag = 1;
                     },
                     "LabelsAndPrompt"},
        DispatchCase{"NextPartRetrieved", "P", 2,
                     [](SharedState& s) {
                       s.multiStock() = 2;
                       s.calculatedFlag = 1;
                       // The one difference from the row before: with the same part number and
                       // calculated flag, a retrieved worksheet ends at MasterMenuEntry instead of
                       // LabelsAndPrompt.
                       s.retrievedFlag = 1;
                     },
                     "MasterMenuEntry"},
        DispatchCase{"NextPartNotCalculated", "700", 2, [](SharedState& s) { s.multiStock() = 2; },
                     "LabelsAndPrompt"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Korventa, StartUpSetsTheFormatsKeysAndDrivesAndPrintsTheRecordNumber) {
  state_.estimateMode = 2;
  state_.returnCode = "440";
  state_.recordNumber() = "17";
  // Set beforehand so that the last expectation can see the start-up clear it.
  state_.formProgramStarted() = 1;
  EXPECT_EQ(startUp(*k_), Flow::ShowWorksheet);
  EXPECT_EQ(state_.fmtMoney, "$$#####.##");
  EXPECT_EQ(state_.fmtAmount, "######.##");
  EXPECT_EQ(state_.fmtCount, "#########");
  // Key 1 types its command together with Enter, key 8 only the letter, so after key 8 the user
  // still has to finish the entry.
  EXPECT_EQ(screen().functionKeys().text(1), "*\r");
  EXPECT_EQ(screen().functionKeys().text(8), "Z");
  // The drive is the front part of a path-table entry. It is later put before program names, as in
  // "C:" + "TOLVANEX"; the next test shows the case without a drive.
  EXPECT_EQ(k_->programDrive, "C:");
  EXPECT_EQ(k_->dataDrive, "C:");
  EXPECT_TRUE(k_->costFile.isOpen());
  // The record number is left-aligned in its field: "17" and four blanks.
  EXPECT_EQ(at(23, 67, 6), "17    ");
  EXPECT_EQ(state_.formProgramStarted(), 0);
}

TEST_F(Korventa, AWorksheetProgramEntryWithoutDriveStartsTheQuoteFilerByItsBareName) {
  // With no drive in the entry, programDrive becomes empty and the switch for code 6900 gives
  // plain "TOLVANEX", where the dispatch table expects "C:TOLVANEX".
  state_.pathTable[PathEntry::kWorksheetProgram] = "KORVENTA.EXE";
  state_.estimateMode = 2;
  state_.returnCode = "6900";
  Flow flow = Flow::Exit;
  EXPECT_EQ(startUpGoesTo(flow), "TOLVANEX");
  EXPECT_EQ(k_->programDrive, "");
}

TEST_F(Korventa, TheModeCleanUpEmptiesTheNumbersTheModeDoesNotKeep) {
  struct Case {
    float mode;
    const char* quote;
    const char* job;
    const char* selection;
  };
  // Mode 1 drops both numbers, mode 2 keeps the quote number and drops the job number, mode 3
  // keeps both.
  for (const Case& c : {Case{1, "", "", "1"}, Case{2, "10244", "", " 4"}, Case{3, "10244", "00008119", " 5"}}) {
    state_.estimateMode = c.mode;
    // Practice starts from " 1" and must end as "1", so a change is visible. The other modes start
    // from the text they must end with, which shows that it is left alone.
    state_.modeSelection = c.mode == 1 ? " 1" : c.selection;
    // The same session and state serve all three passes, so the numbers emptied by one pass are
    // filled again before the next.
    state_.quoteNumber() = "10244";
    state_.jobNumber() = "00008119";
    state_.returnCode = "440";
    startUp(*k_);
    EXPECT_EQ(state_.quoteNumber(), c.quote) << "mode " << c.mode;
    EXPECT_EQ(state_.jobNumber(), c.job) << "mode " << c.mode;
    EXPECT_EQ(state_.modeSelection, c.selection) << "mode " << c.mode;
  }
}

TEST_F(Korventa, StartUpEraseLeavesTheShopDefaultsAndClearsTheMode) {
  state_.estimateMode = 2;
  state_.returnCode = "E";
  // A value that differs from the shop default of 1000, so the expectation below can only pass if
  // the erase loaded the default.
  state_.quantity1() = 777;
  state_.customerName() = "ACME";
  EXPECT_EQ(startUp(*k_), Flow::MasterMenu);
  EXPECT_EQ(state_.quantity1(), 1000);  // record 24 of the demo cost file
  EXPECT_EQ(state_.customerName(), "");
  EXPECT_EQ(state_.estimateMode, 0);
  // The code is used up by the erase. Left as "E", it would ask for another erase at the next look
  // at the return code.
  EXPECT_EQ(state_.returnCode, "");
  EXPECT_NE(at(22, 1, 80).find("Erasing Data Values..."), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// KVMACRO.DAT and the automatic second calculation

// The shop may be read-only or another user's: a start reads it and writes nothing there.
TEST_F(Korventa, AMissingSettingsFileIsNotReadAndNotCreated) {
  state_.estimateMode = 2;
  state_.returnCode = "440";
  startUp(*k_);
  EXPECT_FALSE(fileExists(shopFile("KVMACRO.DAT")));
  EXPECT_EQ(state_.macroFileRead(), 0);
}

TEST_F(Korventa, ASettingsFileOfThreeBytesIsIgnored) {
  // The digit, CR and LF make exactly three bytes. The file does hold a line "1", yet
  // macroLines[1] must stay empty and the file must count as not read.
  writeShopFile("KVMACRO.DAT", "1\r\n");
  state_.estimateMode = 2;
  state_.returnCode = "440";
  startUp(*k_);
  EXPECT_EQ(state_.macroFileRead(), 0);
  EXPECT_EQ(k_->macroLines[1], "");
}

TEST_F(Korventa, OnlyNineLinesOfTheSettingsFileAreRead) {
  std::string text;
  // Writes L1 to L12, more lines than are taken. Each line carries its own number, so a shift in
  // the reading would show at once.
  for (int n = 1; n <= 12; ++n) text += "L" + std::to_string(n) + "\r\n";
  writeShopFile("KVMACRO.DAT", text);
  state_.estimateMode = 2;
  state_.returnCode = "440";
  startUp(*k_);
  EXPECT_EQ(state_.macroFileRead(), 1);
  // macroLines is indexed by the line number in the file, starting at 1.
  EXPECT_EQ(k_->macroLines[1], "L1");
  EXPECT_EQ(k_->macroLines[9], "L9");
}

TEST_F(Korventa, LineThreeOfTheSettingsAsksForTheSecondCalculationByMode) {
  struct Case {
    const char* line3;
    float mode;
    float autoCalc;
    float calcToggle;  // as it was: 1
  };
  const Case cases[] = {
      {"NNYNNN", 2, 1, 1},  // quotations: character 3
      {"NNNNNY", 2, 1, 1},  // either mode: character 6
      {"NNNYNN", 2, 0, 0},  // character 4 is for jobs
      {"NNNYNN", 3, 1, 1},
      {"NNYNNN", 3, 0, 0},
      {"YYYYYY", 1, 0, 0},  // practice: never
  };
  for (const Case& c : cases) {
    writeShopFile("KVMACRO.DAT", std::string("1\r\n0\r\n") + c.line3 + "\r\n");
    state_.estimateMode = c.mode;
    // The opposite start values make both effects visible: autoCalc has to rise from 0, and
    // calcToggle has to fall from 1 when the second calculation is not wanted.
    state_.autoCalc() = 0;
    state_.calcToggle() = 1;
    state_.returnCode = "440";
    startUp(*k_);
    EXPECT_EQ(state_.autoCalc(), c.autoCalc) << c.line3 << " mode " << c.mode;
    EXPECT_EQ(state_.calcToggle(), c.calcToggle) << c.line3 << " mode " << c.mode;
  }
}

TEST_F(Korventa, WithTheSecondCalculationDueTheWorksheetIsShownWhateverTheCode) {
  writeShopFile("KVMACRO.DAT", "1\r\n0\r\nNNYNNN\r\n");
  state_.estimateMode = 2;
  state_.calcToggle() = 1;
  state_.returnCode = "P";  // alone it would go to the master menu
  EXPECT_EQ(startUp(*k_), Flow::ShowWorksheet);
}

// ---------------------------------------------------------------------------------------------
// The next part of a multi-part job

TEST_F(Korventa, AddingTheNextPartCutsTheRecordAndOpensTheDescription) {
  std::string asked;
  // Notes the answer passed in and the value of flag 4 during the call, since the start-up puts
  // the flag back before it returns and it could not be seen afterwards.
  windows_.vendorCatalogues = [&asked](KorventaSession& k, std::string_view answer) {
    asked = std::string(answer) + " flag4=" + std::to_string(static_cast<int>(k.s.workFlags[4]));
    return std::string("Y/N");
  };
  writeShopFile("KVMACRO.DAT", "1\r\n0\r\nNNNNNN\r\n");
  k_ = std::make_unique<KorventaSession>(state_, *platform_, windows_);
  state_.estimateMode = 2;
  state_.modeSelection = " 4";
  state_.calculatedFlag = 1;
  state_.multiStock() = 1;
  // Part 1 came from record 12. The new part must lose both forms of the number, or it would still
  // be tied to the record of the first part.
  state_.recordNumber() = "12";
  state_.recordNumberText = "12";
  // Costs of the part just finished. They are given values here so that the zeros expected below
  // prove they were cleared for part 2.
  state_.cameraCost() = 40;
  state_.productionCameraCost() = 40;
  state_.bookValues[3] = 2;
  state_.returnCode = "440";
  screen().script("{Esc}");
  EXPECT_EQ(startUp(*k_), Flow::ShowWorksheet);
  // The first part asks for the second with the second question off (flag 4 = 10), flag 4 back
  // afterwards; the part number comes as number text, as the box shows it ("Part 2 Now").
  EXPECT_EQ(asked, " 2 flag4=10");
  EXPECT_EQ(state_.workFlags[4], 1);
  // What the window returned is kept in the session as the answer.
  EXPECT_EQ(k_->multiPartAnswer, "Y/N");
  EXPECT_EQ(state_.multiStock(), 2);
  EXPECT_EQ(state_.recordNumber(), "");
  EXPECT_EQ(state_.recordNumberText, "");
  EXPECT_EQ(state_.cameraCost(), 0);
  EXPECT_EQ(state_.productionCameraCost(), 0);
  EXPECT_EQ(state_.bookValues[3], 0);
  EXPECT_EQ(screen().keysRead(), 1);  // the description box took its ESC
}

TEST_F(Korventa, PracticeModeKeepsOnlyTheBinderySectionOfAPartNumber) {
  state_.estimateMode = 1;
  state_.multiStock() = 2.1f;
  state_.returnCode = "440";
  startUp(*k_);
  // The expected value is written as a subtraction on purpose. In float, 2.1f - 2 is about
  // 0.0999999, too far from 0.1f for EXPECT_FLOAT_EQ, which allows a difference of four units in
  // the last place.
  EXPECT_FLOAT_EQ(state_.multiStock(), 2.1f - 2);
  // The whole part 2 plus 1, as number text with its leading blank.
  EXPECT_EQ(k_->multiPartAnswer, " 3");
}

// ---------------------------------------------------------------------------------------------
// The error handler

TEST_F(Korventa, AMissingCostFileIsTheFileNotFoundBoxAndThenTheMasterMenu) {
  // Removed after SetUp, because the launch preparation has to find a complete shop first.
  std::filesystem::remove(shopFile("COSTFILE.DAT"));
  state_.estimateMode = 2;
  state_.returnCode = "440";
  // The test catches the error itself and passes its number and place to handleError, so the throw
  // and the handling can be checked one after the other.
  try {
    startUp(*k_);
    FAIL() << "the start-up went on without its cost file";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.number(), kErrFileNotFound);
    EXPECT_FALSE(fileExists(shopFile("COSTFILE.DAT")));  // not created by the attempt
    // Stale work data, to show that the handler clears it on its way to the menu.
    state_.binderyWork[2] = 5;
    screen().script("a");
    EXPECT_EQ(handleError(*k_, e.number(), e.where()), Flow::MasterMenu);
  }
  // The box covers rows 7 to 12 and columns 25 to 54, which is 30 columns wide. The statement
  // number is written into its bottom border.
  EXPECT_EQ(at(7, 25, 30), cp437FromUtf8("╔════════════════════════════╗"));
  EXPECT_NE(at(8, 25, 30).find("FILE NOT FOUND"), std::string::npos);
  EXPECT_EQ(at(12, 25, 1), cp437FromUtf8("╚"));
  EXPECT_EQ(at(12, 54, 1), cp437FromUtf8("╝"));
  EXPECT_EQ(at(12, 37, 3), " 13");  // the cost file's statement of the start-up
  EXPECT_EQ(state_.binderyWork[2], 0);
  EXPECT_EQ(screen().keysRead(), 1);
}

TEST_F(Korventa, FileInUseGoesBackToTheSaveOrOnToTheQuoteFiler) {
  // The start-up does not run here, so the drive it would have found is set by hand; the hand-over
  // below needs it for "C:TOLVANEX".
  k_->programDrive = "C:";
  // The return code tells the handler which work met the lock. SQ can be tried again from the
  // command prompt; RQ goes on to the other program.
  state_.returnCode = "SQ";
  screen().script("a");
  EXPECT_EQ(handleError(*k_, kErrPermissionDenied, "lock"), Flow::CommandPrompt);
  EXPECT_EQ(at(18, 2, 28), "File In Use... Press Any Key");
  // Checked before the second half, so that the single start found there must come from the RQ
  // case.
  EXPECT_TRUE(starts().empty());

  state_.returnCode = "RQ";
  screen().script("a");
  // The switch leaves the handler as an exception, and the runner has recorded the start by then.
  EXPECT_THROW(handleError(*k_, kErrPermissionDenied, "lock"), ProgramReplaced);
  ASSERT_EQ(starts().size(), 1u);
  EXPECT_EQ(starts()[0].name, "C:TOLVANEX");
}

TEST_F(Korventa, AGeneralErrorShowsItsNumbersAndXEndsTheProgram) {
  // The number of the statement that was running. The message joins it to the error number: error
  // 5 at statement 40 gives "5- 40".
  k_->statement = 40;
  screen().script("x");
  EXPECT_EQ(handleError(*k_, kErrIllegalFunctionCall, "COLOR"), Flow::Exit);
  EXPECT_NE(at(22, 1, 80).find("Error #'s: 5- 40. Press Any Key For Menu"), std::string::npos);
  // The alert came first.
  ASSERT_GE(screen().tones().size(), 3u);
  EXPECT_EQ(screen().tones()[0].hertz, 1000);
  EXPECT_EQ(screen().tones()[1].hertz, 2000);
}

TEST_F(Korventa, AnyOtherKeyAfterAnErrorMessageLetsGoOfTheRecordAndThePartSwitch) {
  // The fields are filled again in each pass, because the pass before has cleared them.
  for (int error : {kErrDeviceIO, kErrDiskFull}) {
    state_.retrievedFlag = 1;
    state_.partSwitchFlag() = 1;
    state_.binderyWork[5] = 3;
    k_->partSwitchRunning = true;
    screen().script("m");
    EXPECT_EQ(handleError(*k_, error, "put"), Flow::MasterMenu) << error;
    EXPECT_EQ(state_.retrievedFlag, 0);
    EXPECT_EQ(state_.partSwitchFlag(), 0);
    EXPECT_EQ(state_.binderyWork[5], 0);
    EXPECT_FALSE(k_->partSwitchRunning);
  }
  // The message row shows the last error of the loop, disk full with number 61. The text for a
  // device error was overwritten, so that error is raised once more below.
  EXPECT_NE(at(22, 1, 80).find("Error #'s: 61-"), std::string::npos);
  screen().script("a");
  handleError(*k_, kErrDeviceIO, "put");
  EXPECT_NE(at(22, 1, 80).find("Device I/O or Network Problem. Hit Any Key for Menu"), std::string::npos);
}

// These combinations of error and activity go on without waiting for a key. File not found, for
// one, shows a box and waits at start-up, but during SecondCounterProgram it leads straight to the
// menu.
TEST_F(Korventa, ErrorsWithoutAKeyWaitGoWhereTheirRowSays) {
  struct Case {
    int error;
    Activity activity;
    Flow goesTo;
  };
  const Case cases[] = {
      {kErrBadFileNameOrNumber, Activity::None, Flow::MasterMenuEntry},
      {kErrOutOfPaper, Activity::None, Flow::MasterMenuEntry},
      {kErrDeviceFault, Activity::None, Flow::MasterMenuEntry},
      {kErrDeviceTimeout, Activity::None, Flow::MasterMenuEntry},
      {kErrReturnWithoutGosub, Activity::PartSwitchEnd, Flow::CommandPrompt},
      {kErrFileNotFound, Activity::SecondCounterProgram, Flow::MasterMenu},
  };
  for (const Case& c : cases) {
    k_->activity = c.activity;
    // Set again for each case, since the PartSwitchEnd row clears it.
    k_->partSwitchRunning = true;
    EXPECT_EQ(flowName(handleError(*k_, c.error, "x")), flowName(c.goesTo)) << c.error;
    // The handler resets the activity, so a later error is not taken for one of the work that has
    // already failed.
    EXPECT_EQ(k_->activity, Activity::None);
    // Only the part switch's own row lets go of it.
    EXPECT_EQ(k_->partSwitchRunning, c.activity != Activity::PartSwitchEnd) << c.error;
  }
  EXPECT_EQ(screen().keysRead(), 0);
}

TEST_F(Korventa, ADeviceFaultInTheAccountLookupRepeatsTheLookupWithoutTheAlert) {
  int lookups = 0;
  // Counts the calls made by the handler itself. Without this activity a device fault leads to
  // MasterMenuEntry; here the lookup is run again and the flow goes on to LabelsAndPrompt.
  windows_.accountLookup = [&lookups](KorventaSession&) { ++lookups; };
  k_ = std::make_unique<KorventaSession>(state_, *platform_, windows_);
  k_->activity = Activity::AccountLookup;
  EXPECT_EQ(handleError(*k_, kErrDeviceFault, "lpt1"), Flow::LabelsAndPrompt);
  EXPECT_EQ(lookups, 1);
  EXPECT_TRUE(screen().tones().empty());
}

TEST_F(Korventa, AFailedFirstCounterProgramStillRunsTheSecond) {
  // The activity tells the handler that a second program is still to come. It starts BRIMAR itself
  // and then goes to the menu; during SecondCounterProgram nothing is left to start.
  k_->activity = Activity::FirstCounterProgram;
  EXPECT_EQ(handleError(*k_, kErrFileNotFound, "start BRIMSOL"), Flow::MasterMenu);
  ASSERT_EQ(starts().size(), 1u);
  EXPECT_EQ(starts()[0].name, "BRIMAR");
}

TEST_F(Korventa, ABadFileModeInTheCounterUpdateSetsTheCounterPastTheNumberTaken) {
  openCostFile(*k_);
  state_.estimateMode = 2;
  // The number already given to this quotation. The counter must hold the next free one, 10245 + 1
  // = 10246, or the same number would be handed out twice.
  state_.quoteNumber() = "10245";
  k_->activity = Activity::CounterUpdate;
  EXPECT_EQ(handleError(*k_, kErrBadFileMode, "put QUOTENUM.DAT"), Flow::ShowWorksheet);
  // Reads the counter back from the file through an object of its own, so the expectation is about
  // what reached the disk.
  NumberCounter counter(shopFile("QUOTENUM.DAT"));
  EXPECT_EQ(counter.read().quote, "10246");
  EXPECT_EQ(counter.read().job, "00008120");  // the other field as it was
}

// ---------------------------------------------------------------------------------------------
// The record sources

TEST_F(Korventa, TheRecordSourcesReadTheShopsFilesAndNothingWhenAFileIsAbsent) {
  openCostFile(*k_);
  EXPECT_EQ(k_->costRecord(1).substr(0, 11), "AB DICK 360");
  // Record numbers start at 1. Number 0 is answered with a blank record of full length, 128 zero
  // bytes, so the caller can cut fields out of it without a length check.
  EXPECT_EQ(k_->costRecord(0), std::string(128, '\0'));
  const PrecalcInputs in = k_->precalcInputs(true);
  EXPECT_TRUE(in.commandPending);
  EXPECT_EQ(in.costRecord(1).substr(0, 11), "AB DICK 360");
  EXPECT_EQ(in.stockRecord(1).size(), 256u);
  EXPECT_NE(in.stockRecord(1), std::string(256, '\0'));
  EXPECT_EQ(in.speedModelRecord(1).size(), 112u);
  const CellEntryInputs cells = k_->cellEntryInputs();
  EXPECT_EQ(cells.typesettingRateRecord().size(), 70u);

  // The file goes after the sources were built and used. The zeros that follow show that a source
  // looks at the file when it is called, and the last check that looking does not create it.
  std::filesystem::remove(shopFile("STOCK.DAT"));
  EXPECT_EQ(in.stockRecord(1), std::string(256, '\0'));
  EXPECT_FALSE(fileExists(shopFile("STOCK.DAT")));

  k_->costFile.close();
  // A closed cost file is answered like an absent one, with zeros and no exception.
  EXPECT_EQ(k_->costRecord(1), std::string(128, '\0'));
}

// ---------------------------------------------------------------------------------------------
// The worksheet display

class WorksheetFlow : public Korventa {
 protected:
  // The base SetUp must run first, as it creates the state, the platform and the windows' owner.
  // The cost file is opened on the rebuilt session before the erase, which reads the default
  // worksheet through costSource().
  void SetUp() override {
    Korventa::SetUp();
    windows_.segments = [this](KorventaSession&, std::string_view use) { segmentUses_ += std::string(use) + ";"; };
    k_ = std::make_unique<KorventaSession>(state_, *platform_, windows_);
    openCostFile(*k_);
    eraseWorksheet(state_, EraseKind::Full, k_->costSource());
    state_.estimateMode = 2;
    state_.modeSelection = " 4";
  }
  // The uses passed to the segments window, in order, each closed by a semicolon. Two calls with
  // WARN would read "WARN;WARN;".
  std::string segmentUses_;
};

TEST_F(WorksheetFlow, WithoutAModeOfWorkTheModeIsChosenFirst) {
  state_.estimateMode = 0;
  screen().script("{Esc}");
  EXPECT_EQ(showWorksheetFlow(*k_), Flow::MasterMenu);
  EXPECT_TRUE(screen().contains("M O D E")) << screen().dump();
  EXPECT_EQ(state_.estimateMode, 0);
  EXPECT_EQ(segmentUses_, "");  // no worksheet was drawn
}

TEST_F(WorksheetFlow, TheDisplayCutsTheStoredRecordOnceAndChecksTheSegments) {
  state_.recordNumber() = "12";
  state_.recordNumberText = "12";
  state_.savedSlot = 12;
  state_.retrievedFlag = 1;
  // A request for one display only. The first display cuts the record and clears the request, so
  // the second leaves slot 13 alone.
  k_->detachRecord = true;
  EXPECT_EQ(showWorksheetFlow(*k_), Flow::CommandPrompt);
  EXPECT_EQ(at(1, 8, 1), "A");
  EXPECT_EQ(state_.recordNumberText, "");
  EXPECT_EQ(state_.savedSlot, 0);
  EXPECT_EQ(state_.retrievedFlag, 0);
  EXPECT_FALSE(k_->detachRecord);
  EXPECT_EQ(segmentUses_, "WARN;");

  // The next display keeps a record given in between.
  state_.recordNumberText = "13";
  state_.savedSlot = 13;
  EXPECT_EQ(showWorksheetFlow(*k_), Flow::CommandPrompt);
  EXPECT_EQ(state_.savedSlot, 13);
}

TEST_F(WorksheetFlow, EscAtAWarningOfTheChecksGoesToTheMasterMenu) {
  state_.inkColours() = "BLACK/RED/BLUE";  // three colours on one plate: warning 69
  screen().script("{Esc}");
  EXPECT_EQ(showWorksheetFlow(*k_), Flow::MasterMenu);
  // The Esc was taken by the warning itself, and the command prompt was not reached to ask for
  // another key.
  EXPECT_EQ(screen().keysRead(), 1);
}

// ---------------------------------------------------------------------------------------------
// The whole program

TEST_F(Korventa, AMissingProgramAtStartUpShowsTheBoxAndThenTheMasterMenu) {
  vp_->programs.setMissing("TOLVANEX");
  state_.estimateMode = 2;
  state_.returnCode = "6900";
  // The "a" closes the error box, the "X" leaves the master menu. The console keeps one screen per
  // key read, so exactly two are expected.
  screen().script("aX");
  const Handover h = runKorventa(state_, *platform_);
  EXPECT_EQ(h.kind, Handover::Kind::Exit);
  EXPECT_EQ(h.exitStatus, 0);
  const auto& shots = screen().screensAtReads();
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_NE(shots[0].text(8, 25, 30).find("FILE NOT FOUND"), std::string::npos) << shots[0].dump();
  // The statement number stands at the same place in the border as the " 13" of the cost file
  // above, which tells the two failures apart.
  EXPECT_EQ(shots[0].text(12, 37, 4), " 114");  // the switch to the quote filer
  EXPECT_NE(shots[1].dump().find("F U L L   P R O D U C T I O N"), std::string::npos) << shots[1].dump();
}

TEST_F(Korventa, BackFromHelpTheWorksheetIsShownAndEscLeadsToTheMasterMenu) {
  state_.estimateMode = 2;
  state_.modeSelection = " 4";
  state_.returnCode = "KVHELP";
  // Opened here because eraseWorksheet takes the shop's default worksheet from the cost file.
  openCostFile(*k_);
  eraseWorksheet(state_, EraseKind::Full, k_->costSource());
  screen().script("{Esc}X");
  const Handover h = runKorventa(state_, *platform_);
  EXPECT_EQ(h.kind, Handover::Kind::Exit);
  const auto& shots = screen().screensAtReads();
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0].text(18, 2, 43), "ESC=Menu    Enter Command or Letter/Number:") << shots[0].dump();
  EXPECT_EQ(shots[0].text(1, 8, 1), "A");
  EXPECT_NE(shots[1].dump().find("F U L L   P R O D U C T I O N"), std::string::npos);
  EXPECT_EQ(state_.returnCode, "");
}

TEST_F(Korventa, AConsoleWithoutAKeyboardEndsTheProgramInsteadOfSpinning) {
  HeadlessConsole headless;
  // Only the console is exchanged; clock, printer, paths, programs and settings stay those of the
  // virtual platform.
  Platform noKeyboard{headless, vp_->clock, vp_->printer, vp_->paths, vp_->programs, vp_->settings};
  state_.estimateMode = 2;
  state_.returnCode = "440";
  const Handover h = runKorventa(state_, noKeyboard);
  EXPECT_EQ(h.kind, Handover::Kind::Exit);
  // Waiting for a key after the error message would meet the same absent keyboard, so the program
  // ends with status 1, where a normal exit gives 0.
  EXPECT_EQ(h.exitStatus, 1);
  EXPECT_NE(headless.rowText(22).find("Device I/O or Network Problem"), std::string::npos);
}

// The estimate of the demo shop from the master menu to the prices and back, with the programs
// handing the worksheet to each other as the real ones do.
TEST_F(Korventa, ALetterheadIsQuotedFromTheMasterMenuToItsPrices) {
  ProgramRegistry registry;
  // Both programs get the same state and platform, so the worksheet passes from one to the other
  // in memory.
  registry.add(kKorventaName, [](SharedState& s, Platform& p) { return runKorventa(s, p); });
  registry.add(kVaskerodName, [](SharedState& s, Platform& p) { return runVaskerod(s, p); });
  // Erase, sheet work, a new quotation, no customer (Esc at the customer box); the description;
  // then the job cell by cell.
  screen().script("E14{Esc}LETTERHEAD{Esc}A1{Enter}1{Enter}8.5{Enter}11{Enter}8.5{Enter}11{Enter}"
                  "1{Enter}5{Enter}1{Enter}500{Enter}1000{Enter}2500{Enter}5000{Enter}0001/{Enter}Q"
                  "Q{Enter}E{Enter}X");
  ProgramDriver driver(registry);
  const DriverRun run = driver.run(state_.pathTable[PathEntry::kWorksheetProgram], state_, *platform_);
  // KORVENTA hands over to VASKEROD when the calculation is asked for, and VASKEROD hands back for
  // the prompt with the prices.
  EXPECT_EQ(run.programsRun, (std::vector<std::string>{"KORVENTA", "VASKEROD", "KORVENTA"}));
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(screen().keysLeft(), 0u);

  // The prompt after the calculation: the prices stand in their box below it.
  const auto& shots = screen().screensAtReads();
  // Guards the index below: size() is unsigned, so with fewer than three screens the subtraction
  // would wrap round.
  ASSERT_GE(shots.size(), 3u);
  // The last three reads took E, Enter and X. The third from the end is therefore the prompt as it
  // stood before E was typed.
  const ScreenShot& prompt = shots[shots.size() - 3];
  EXPECT_EQ(prompt.text(18, 2, 43), "ESC=Menu    Enter Command or Letter/Number:") << prompt.dump();
  EXPECT_NE(prompt.dump().find("PRICING STRUCTURE"), std::string::npos) << prompt.dump();
  EXPECT_EQ(prompt.text(20, 2, 50), " QUAN:        500       1000       2500       5000");
  EXPECT_EQ(prompt.text(21, 2, 6), "PRICE:");
  EXPECT_EQ(prompt.text(25, 1, 9), "QT: 10245") << prompt.dump();
  NumberCounter counter(shopFile("QUOTENUM.DAT"));
  // The quotation took 10245, shown on row 25, and moved the counter on by one.
  EXPECT_EQ(counter.read().quote, "10246");
  // E: the master menu with the mode cleared.
  EXPECT_NE(shots.back().dump().find("F U L L   P R O D U C T I O N"), std::string::npos);
  EXPECT_EQ(state_.estimateMode, 0);
}

}  // namespace
}  // namespace est
