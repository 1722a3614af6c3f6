/*
 * Checks the master menu and the mode selection behind it, called directly through masterMenu and
 * runModeSelection on a session whose cost file is already open. Keys are scripted, and each key
 * read leaves a screen in the console's list, so a test can look back at any question that was
 * asked. A choice ends as a Flow, as a ProgramReplaced exception for a switch, or as a child start
 * after which the menu returns; most scripts therefore close with X to leave it. Tests with
 * several cases call SetUp again, which renews console, state and session but keeps the shop's
 * files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "launcher/launcher.h"
#include "platform/cp437.h"
#include "platform/error.h"
#include "platform/virtual_platform.h"
#include "shared/number_counter.h"
#include "shared/numbers.h"
#include "shared/quote_files.h"
#include "shared/quote_records.h"
#include "support/demo_shop.h"
#include "worksheet/korventa_session.h"

namespace est {
namespace {

// Records every start like the test runner, and what the screen showed when a child started.
class WatchingRunner : public RecordingProgramRunner {
 public:
  explicit WatchingRunner(VirtualConsole& console) : console_(console) {}
  // The picture is taken before the base class records the start, so it shows the screen the child
  // would find. Entry n of screens belongs to the n-th call.
  int runChild(const ProgramStart& start) override {
    screens.push_back(console_.screenShot());
    return RecordingProgramRunner::runChild(start);
  }
  std::vector<ScreenShot> screens;

 private:
  // Held by reference, so the console must outlive the runner; the fixture declares vp_ before
  // runner_ for that.
  VirtualConsole& console_;
};

// The demo shop as the launcher leaves it (no mode chosen, empty return code), the cost file open
// as KORVENTA's start-up leaves it.
class MasterMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    vp_ = std::make_unique<VirtualPlatform>(shop_.path);
    runner_ = std::make_unique<WatchingRunner>(vp_->console);
    LaunchPreparation launch = prepareLaunch(vp_->paths, vp_->settings);
    ASSERT_TRUE(launch.ok);
    s_ = launch.state;
    s_.defaultDueDate = "01/31/27";
    // Built by hand instead of with vp_->platform(), so that program starts go to the watching
    // runner.
    platform_ = std::make_unique<Platform>(
        Platform{vp_->console, vp_->clock, vp_->printer, vp_->paths, *runner_, vp_->settings});
    k_ = std::make_unique<KorventaSession>(s_, *platform_);
    // The menu works with the cost file and closes it, so it has to be open for each fresh
    // session.
    openCostFile(*k_);
  }

  // Sends the keys and enters the menu. The default is the first entry, which may lead straight
  // back to unfinished work before a key is read.
  Flow menu(std::string_view keys, Flow from = Flow::MasterMenuEntry) {
    vp_->console.script(keys);
    return masterMenu(*k_, from);
  }
  // The start a replace switch made, or nothing when the menu came back on its own.
  std::optional<ProgramStart> replaced(std::string_view keys) {
    try {
      menu(keys);
    } catch (const ProgramReplaced& r) {
      return r.start;
    }
    return std::nullopt;
  }
  VirtualConsole& screen() { return vp_->console; }
  // Returns the first screen with the text in a single row, or null. The pointer leads into the
  // console's own list, so it must not be used after SetUp has replaced the console.
  const ScreenShot* shotShowing(std::string_view text) {
    for (const ScreenShot& shot : screen().screensAtReads()) {
      for (const std::string& row : shot.rows) {
        if (row.find(text) != std::string::npos) return &shot;
      }
    }
    return nullptr;
  }
  bool heard(ToneRecord t) {
    for (const ToneRecord& r : screen().tones()) {
      if (r == t) return true;
    }
    return false;
  }

  testsupport::DemoShop shop_;
  std::unique_ptr<VirtualPlatform> vp_;
  std::unique_ptr<WatchingRunner> runner_;
  std::unique_ptr<Platform> platform_;
  SharedState s_;
  std::unique_ptr<KorventaSession> k_;
};

TEST_F(MasterMenu, ShowsTheMasterMenuAndCountsThePresses) {
  // Leftovers of an earlier calculation, set so that the zeros below show that the menu clears
  // them.
  s_.calculatedFlag = 1;
  s_.workFlags[1] = 1;
  s_.workFlags[2] = 7;
  EXPECT_EQ(menu("x"), Flow::Exit);
  // The last screen before the X was read. Its rows array counts from 0 while text() counts from
  // 1, so rows[21] is screen row 22, where the cursor waits.
  const ScreenShot& shot = screen().screensAtReads().back();
  EXPECT_EQ(shot.text(1, 1, 79), std::string(79, '='));
  EXPECT_NE(shot.rows[1].find("F U L L   P R O D U C T I O N   E S T I M A T I N G"),
            std::string::npos);
  EXPECT_EQ(shot.text(6, 25, 29), "1. Sheet Production Worksheet");
  EXPECT_EQ(shot.text(13, 25, 21), "8. Integrated Invoice");
  EXPECT_NE(shot.rows[21].find("M=Master Menu   E=Erase Wksht"), std::string::npos);
  EXPECT_EQ(shot.cursorRow, 22);
  EXPECT_EQ(shot.cursorCol, 40);
  // Presses 1-6 of the demo shop are set up: a new press would go to slot 7.
  EXPECT_EQ(s_.pressCount, 7);
  EXPECT_EQ(s_.calculatedFlag, 0);
  EXPECT_EQ(s_.workFlags[1], 0);
  EXPECT_EQ(s_.workFlags[2], 0);
  EXPECT_FALSE(k_->costFile.isOpen());
}

TEST_F(MasterMenu, ThePressCountStopsAtTheFirstPressWithoutASpeed) {
  // All ten slots in use: 11.
  const std::string path = vp_->paths.resolve(s_.pathTable[PathEntry::kCostFile]);
  {
    // The inner block closes this file before the session opens the same one again.
    RecordFile cost(path, 128);
    // Presses 1 to 6 are there already. Copies of record 1 in slots 7 to 10 fill all ten, so the
    // count ends one past the last slot, at 11.
    for (int n = 7; n <= 10; ++n) {
      std::string press = cost.read(1);
      cost.write(n, press);
    }
  }
  openCostFile(*k_);
  EXPECT_EQ(menu("X"), Flow::Exit);
  EXPECT_EQ(s_.pressCount, 11);
}

TEST_F(MasterMenu, TheEntryGoesBackToWhereTheWorkWas) {
  struct Case {
    const char* name;
    float mode;
    const char* code;
    float retrieved;
    // The archive digit of a retrieve. The menu must reset it to 0 whichever way it leaves.
    int archive;
    Flow flow;
    // The code is kept where the worksheet still needs it and emptied where it is used up, as with
    // "SQ" for a retrieved quotation.
    const char* codeAfter;
    bool worksheetOnScreen = false;
  } cases[] = {
      {"printed worksheet", 2, "P", 0, 0, Flow::CommandPrompt, "P", true},
      // The printing program left a screen of its own: the worksheet is drawn whole.
      {"printed worksheet, screen gone", 2, "P", 0, 0, Flow::ShowWorksheet, "P"},
      {"price list", 3, "PG", 0, 0, Flow::ShowWorksheet, "PG"},
      {"job ticket", 1, "JT", 0, 0, Flow::ShowWorksheet, "JT"},
      {"printed worksheet, no mode", 0, "P", 0, 0, Flow::Exit, ""},
      {"retrieved quotation", 0, "SQ", 1, 0, Flow::ShowWorksheet, ""},
      {"archive retrieve", 2, "RQ3", 0, 3, Flow::ShowWorksheet, "RQ3"},
      {"anything else", 2, "440", 0, 0, Flow::Exit, ""},
  };
  for (const Case& c : cases) {
    SetUp();
    s_.estimateMode = c.mode;
    s_.returnCode = c.code;
    s_.retrievedFlag = c.retrieved;
    k_->archiveDigit = c.archive;
    if (c.worksheetOnScreen) {
      // Box corners in column 1 stand in for a worksheet that is still on the screen. They are the
      // one difference between the first two rows, and turn ShowWorksheet into CommandPrompt.
      const std::pair<int, const char*> corners[] = {{2, "═"}, {15, "╓"}, {17, "╙"}, {19, "╓"}, {24, "╙"}};
      for (const auto& [row, corner] : corners) {
        screen().printAt(row, 1, cp437FromUtf8(corner));
      }
    }
    EXPECT_EQ(menu("X"), c.flow) << c.name;
    EXPECT_EQ(s_.returnCode, c.codeAfter) << c.name;
    EXPECT_EQ(k_->archiveDigit, 0) << c.name;
    // Tells the two ways out apart. A return to the work leaves the X unread; a drawn menu reads
    // it and ends with Exit.
    EXPECT_EQ(screen().keysLeft(), c.flow == Flow::Exit ? 0u : 1u) << c.name;
  }
}

TEST_F(MasterMenu, ABadConversionIsReportedAndTheKeyReadAtOnce) {
  // A value other than 0 for sheet and 1 for book, which the menu reports and sets to 1.
  s_.bookMode = 2;
  EXPECT_EQ(menu("x"), Flow::Exit);
  EXPECT_EQ(s_.bookMode, 1);
  EXPECT_EQ(screen().screensAtReads().size(), 1u);
  const ScreenShot& shot = screen().screensAtReads().back();
  EXPECT_NE(shot.rows[21].find("Bad Conversion From Save Quote..."), std::string::npos);
  EXPECT_EQ(shot.rows[1].find("F U L L"), std::string::npos) << "no menu is drawn";

  // E there erases, then the menu comes.
  SetUp();
  s_.bookMode = 2;
  s_.estimateMode = 2;
  s_.quantity1() = 12345;
  EXPECT_EQ(menu("EX"), Flow::Exit);
  EXPECT_EQ(s_.estimateMode, 0);
  EXPECT_NE(s_.quantity1(), 12345);
}

TEST_F(MasterMenu, EErasesTheWorksheetAndClearsTheMode) {
  s_.estimateMode = 3;
  s_.modeSelection = " 5";
  s_.quantity1() = 12345;
  s_.customerName() = "Harbor Lights Realty";
  EXPECT_EQ(menu("eX"), Flow::Exit);
  EXPECT_EQ(s_.estimateMode, 0);
  // The erase is carried out; its code is not left to send the next choice anywhere.
  EXPECT_EQ(s_.returnCode, "");
  EXPECT_EQ(s_.customerName(), "");
  // The demo shop's default worksheet (cost-file record 24) has quantity 1 = 1000.
  EXPECT_EQ(s_.quantity1(), 1000);
  // One screen for the "e" and one for the "X".
  EXPECT_EQ(screen().screensAtReads().size(), 2u) << "the menu is shown again";
}

TEST_F(MasterMenu, ItemTwoOnSheetWorkAsksBeforeSwitching) {
  // bookMode is 0 for sheet work and 1 for book work; results28 above 0 means that something has
  // been calculated and could be lost. In the row "2xY" the question appears, x is refused with a
  // tone, and Y takes bookMode from 0 to 1.
  struct Case {
    float bookMode;
    const char* keys;
    float results28;
    float bookModeAfter;
    bool asked;
  } cases[] = {
      {0, "2n", 1, 0, true},                          // N keeps the sheet worksheet
      {0, "2xY", 1, 1, true},                         // a refused key, then Y switches
      {1, "1N", 1, 1, true},  {0, "1", 1, 0, false},  // already sheet work
      {0, "2", 0, 1, false},                          // nothing calculated: no question
      {1, "1", 0, 0, false},
  };
  for (const Case& c : cases) {
    SetUp();
    s_.bookMode = c.bookMode;
    s_.resultsQty1[28] = c.results28;
    EXPECT_EQ(menu(c.keys), Flow::ShowWorksheet) << c.keys;
    EXPECT_EQ(s_.bookMode, c.bookModeAfter) << c.keys;
    EXPECT_EQ(screen().keysLeft(), 0u) << c.keys;
    EXPECT_EQ(s_.colorTable[ColorRole::kParameterSlot], 0) << c.keys;
    const ScreenShot* asked = shotShowing("WARNING: Do You REALLY want to switch from");
    EXPECT_EQ(asked != nullptr, c.asked) << c.keys;
    if (asked != nullptr) {
      // The question names the kind of work being left, so it follows the mode before the switch.
      const std::string from = c.bookMode == 0 ? " SHEET " : " BOOK ";
      EXPECT_NE(asked->rows[21].find("switch from" + from + "to"), std::string::npos) << c.keys;
    }
    // The refused key in the table is a small x; only that row may sound the tone.
    EXPECT_EQ(heard({131, 5}), std::string(c.keys).find('x') != std::string::npos) << c.keys;
  }
  // The last case asked nothing: the message line still tells what is happening.
  EXPECT_NE(screen().text(22, 1, 80).find("Loading..."), std::string::npos);
}

TEST_F(MasterMenu, ProgramItemsHandTheWorksheetOver) {
  struct Case {
    const char* keys;
    // Held as strings of its own, because SetUp replaces the state, and with it the path table,
    // before each case.
    std::string program;
  } cases[] = {
      {"3", "PREPRESS"},
      {"4", s_.pathTable[PathEntry::kReportsProgram]},
      {"6", "TOLVANEX"},
      {"7", s_.pathTable[PathEntry::kFrontDeskProgram]},
      {"8", s_.pathTable[PathEntry::kInvoiceProgram]},
      {"D", s_.pathTable[PathEntry::kDetailedEstimateProgram]},
  };
  for (const Case& c : cases) {
    SetUp();
    // The bare names PREPRESS and TOLVANEX carry no drive: the start-up, which finds programDrive,
    // does not run in this fixture.
    const std::optional<ProgramStart> start = replaced(c.keys);
    ASSERT_TRUE(start.has_value()) << c.keys;
    EXPECT_EQ(start->kind, ProgramStart::Kind::Replace) << c.keys;
    EXPECT_EQ(start->name, c.program) << c.keys;
  }
}

TEST_F(MasterMenu, TheFrontDeskMarkedOptIsNotStarted) {
  // The program name ends in OPT. Item 7 then starts nothing and the menu waits for the next key,
  // here the X.
  s_.pathTable[PathEntry::kFrontDeskProgram] = "C:\\FRONTOPT";
  EXPECT_EQ(menu("7X"), Flow::Exit);
  EXPECT_TRUE(runner_->starts().empty());
}

TEST_F(MasterMenu, FileMaintenanceNeedsThePasswordWindow) {
  std::vector<int> requests;
  bool grant = false;
  // The lambda holds grant by reference, so the same window refuses the first time and allows the
  // second without being set again.
  k_->windows.maintenance = [&](KorventaSession&, int request) {
    requests.push_back(request);
    return grant;
  };
  EXPECT_EQ(menu("5X"), Flow::Exit);
  EXPECT_TRUE(runner_->starts().empty());
  // Asked once, with 5 as the request; the refusal leads back to the menu, where X ends it.
  EXPECT_EQ(requests, std::vector<int>{5});

  grant = true;
  const std::optional<ProgramStart> start = replaced("5");
  ASSERT_TRUE(start.has_value());
  EXPECT_EQ(start->name, s_.pathTable[PathEntry::kFileMaintenanceProgram]);
}

TEST_F(MasterMenu, ToolsLeadToTheStockManagerThroughThePassword) {
  std::vector<std::string> calls;
  // The "S" returned here sends the menu on to the password window and, once that allows it, to
  // the stock manager. The list records the order of the three calls.
  k_->windows.tools = [&](KorventaSession&) {
    calls.push_back("TLS");
    return std::string("S");
  };
  k_->windows.maintenance = [&](KorventaSession&, int request) {
    calls.push_back("FF " + std::to_string(request));
    return true;
  };
  k_->windows.stockManager = [&](KorventaSession&, int row, int column) {
    calls.push_back("STM " + std::to_string(row) + "," + std::to_string(column));
  };
  // F2 types "T" and Enter; the Enter is thrown away with the pending keys.
  screen().functionKeys().defineSuiteKeys();
  // If the Enter were not thrown away, it would be read as the next menu choice before the X.
  EXPECT_EQ(menu("{F2}X"), Flow::Exit);
  EXPECT_EQ(calls, (std::vector<std::string>{"TLS", "FF 5", "STM 23,3"}));

  // A return code left by the tools opens the worksheet.
  SetUp();
  // The window returns no choice but leaves a return code, and that alone makes the menu leave for
  // the worksheet.
  k_->windows.tools = [](KorventaSession& k) {
    k.s.returnCode = "T";
    return std::string();
  };
  EXPECT_EQ(menu("T"), Flow::ShowWorksheet);
}

TEST_F(MasterMenu, SRunsTheCommandInterpreterWithTheNoticeOnRow25) {
  EXPECT_EQ(menu("SX"), Flow::Exit);
  ASSERT_EQ(runner_->starts().size(), 1u);
  EXPECT_EQ(runner_->starts()[0].kind, ProgramStart::Kind::Shell);
  // An empty name asks for the command interpreter itself, without a command to run.
  EXPECT_EQ(runner_->starts()[0].name, "");
  ASSERT_EQ(runner_->screens.size(), 1u);
  const ScreenShot& shot = runner_->screens[0];
  EXPECT_EQ(shot.text(25, 12, 56), "To Return to Program, type  EXIT  at this EST directory!");
  EXPECT_EQ(shot.text(2, 1, 80), std::string(80, ' ')) << "the screen is cleared";
  // The notice stands on row 25, but the cursor goes back to the top left, so the output of the
  // interpreter starts there.
  EXPECT_EQ(shot.cursorRow, 1);
  EXPECT_EQ(shot.cursorCol, 1);
}

TEST_F(MasterMenu, MAndCRunTheirProgramsAsChildrenAndComeBack) {
  // The path table's program name is started like every other program of the path table, with
  // the rest of the item as its arguments; no shell gets to read it.
  s_.pathTable[PathEntry::kShellCommand] = "C:\\MENU.EXE  /B  week";
  EXPECT_EQ(menu("MX"), Flow::Exit);
  ASSERT_EQ(runner_->starts().size(), 1u);
  EXPECT_EQ(runner_->starts()[0].kind, ProgramStart::Kind::Child);
  EXPECT_EQ(runner_->starts()[0].name, "C:\\MENU.EXE");
  EXPECT_EQ(runner_->starts()[0].args, (std::vector<std::string>{"/B", "week"}));
  EXPECT_NE(runner_->screens[0].rows[21].find("Bye..."), std::string::npos);

  SetUp();
  EXPECT_EQ(menu("cX"), Flow::Exit);
  ASSERT_EQ(runner_->starts().size(), 2u);
  // The small c starts both programs, one after the other, as children, so the menu is back for
  // the X.
  EXPECT_EQ(runner_->starts()[0].name, "BRIMSOL");
  EXPECT_EQ(runner_->starts()[1].name, "BRIMAR");
  EXPECT_EQ(runner_->starts()[1].kind, ProgramStart::Kind::Child);
}

// A menu program that is not there is reported when M is pressed, not by a shell later on: the
// program's error handler shows its file-not-found box at once and then the master menu.
TEST_F(MasterMenu, AMissingMenuProgramIsReportedWhereItIsStarted) {
  runner_->setMissing("MENU");
  // M starts the program, the blank closes the error box, X leaves the menu that follows.
  vp_->console.script("M X");
  EXPECT_EQ(runKorventa(s_, *platform_).kind, Handover::Kind::Exit);
  const auto& shots = screen().screensAtReads();
  ASSERT_GE(shots.size(), 3u);
  // The key after M answers the file-not-found box; the menu follows.
  const ScreenShot& box = shots[shots.size() - 2];
  EXPECT_EQ(box.text(8, 25, 30), cp437FromUtf8("║       FILE NOT FOUND       ║")) << box.dump();
  EXPECT_NE(shots.back().dump().find("F U L L   P R O D U C T I O N"), std::string::npos);
}

TEST_F(MasterMenu, OtherKeysShowTheMenuAgain) {
  EXPECT_EQ(menu("{Esc}QX"), Flow::Exit);
  EXPECT_TRUE(runner_->starts().empty());
  // One screen each for Esc, Q and X: neither of the first two ends the menu.
  EXPECT_EQ(screen().screensAtReads().size(), 3u);
}

// --- the MODE selection and the steps after it ---

class ModeSelection : public MasterMenu {
 protected:
  // Adds to the base SetUp, which must come first because it replaces the state and the session.
  // The date is emptied so that a test can see the mode step fill it in. As an override it also
  // runs when a test calls SetUp again.
  void SetUp() override {
    MasterMenu::SetUp();
    s_.todayDate.clear();
    k_->windows.accountLookup = [this](KorventaSession&) { ++accountLookups_; };
  }
  Flow mode(std::string_view keys) {
    screen().script(keys);
    return runModeSelection(*k_);
  }
  std::string counter() {
    // Record 1 of the counter file has 18 bytes: nine for the next quote number and nine for the
    // next job number, as in "10245    00008120 ".
    return RecordFile(vp_->paths.resolve(s_.pathTable[PathEntry::kNumberCounterFile]), 18).read(1);
  }
  QuoteFiles quoteFiles() {
    // Turns a path-table entry into the file's place on the host, so the helper writes the same
    // files that the program reads.
    auto host = [this](int e) { return vp_->paths.resolve(s_.pathTable[e]); };
    return QuoteFiles({host(PathEntry::kQuoteFile), host(PathEntry::kQuoteDetailFile),
                       host(PathEntry::kQuoteIndexFile), vp_->paths.resolve(kPurgeListFileName)});
  }
  int accountLookups_ = 0;
};

TEST_F(ModeSelection, ANewQuotationGetsTheNextNumberTheAccountAndTheDescription) {
  // A due date from earlier work, which the new quotation must replace with the default of
  // 01/31/27.
  s_.dueDate() = "02/02/27";
  // The link to an old record. It must be cut, or saving the new quotation could go over record 4.
  s_.savedSlot = 4;
  s_.retrievedFlag = 1;
  s_.recordNumberText = " 4";
  EXPECT_EQ(mode("4{Esc}"), Flow::ShowWorksheet);
  const ScreenShot& box = screen().screensAtReads().front();
  EXPECT_EQ(box.text(6, 18, 44), cp437FromUtf8("╓──────────────────────────────────────────╖"));
  EXPECT_EQ(box.text(22, 23, 32), "ESC=Menu    Enter Mode Selection");
  EXPECT_EQ(s_.estimateMode, 2);
  EXPECT_EQ(s_.modeSelection, " 4");
  // The number comes from the counter file, which then holds the following one, 10246.
  EXPECT_EQ(s_.quoteNumber(), "10245");
  EXPECT_EQ(counter().substr(0, 9), "10246    ");
  EXPECT_EQ(s_.todayDate, "12/31/26");
  EXPECT_EQ(s_.dueDate(), "01/31/27");
  EXPECT_EQ(s_.savedSlot, 0);
  EXPECT_EQ(s_.retrievedFlag, 0);
  EXPECT_EQ(s_.recordNumberText, "");
  EXPECT_EQ(accountLookups_, 1);
  // The description editor took the Escape.
  EXPECT_EQ(screen().keysLeft(), 0u);
  EXPECT_EQ(screen().screensAtReads().back().text(8, 40, 13), "NEW QUOTATION");
}

TEST_F(ModeSelection, OnlyOneToSevenAndEscapeAreTaken) {
  s_.estimateMode = 0;
  EXPECT_EQ(mode("9a{Esc}"), Flow::MasterMenu);
  EXPECT_EQ(s_.estimateMode, 0);
  // One tone for each refused key, 9 and a; the Esc that ends the box makes none.
  EXPECT_EQ(screen().tones(), (std::vector<ToneRecord>{{135, 5}, {135, 5}}));
  EXPECT_EQ(accountLookups_, 0);
}

TEST_F(ModeSelection, PracticeKeepsOnlyTheSectionAndGetsNoNumber) {
  s_.multiStock() = 2.2f;
  EXPECT_EQ(mode("1{Esc}"), Flow::ShowWorksheet);
  EXPECT_EQ(s_.estimateMode, 1);
  // 2.2 loses its whole part. Taking 2 from the float leaves a small rounding error, hence the
  // tolerance.
  EXPECT_NEAR(s_.multiStock(), 0.2f, 1e-6);
  EXPECT_TRUE(heard({2000, 1}));
  EXPECT_EQ(s_.quoteNumber(), "");
  // Practice takes no number, so both fields of the counter stay as the shop had them.
  EXPECT_EQ(counter(), "10245    00008120 ");
}

TEST_F(ModeSelection, ACalculatedWorksheetIsAskedWhetherTheJobHasParts) {
  k_->macroLines[1] = "1";  // no revision question
  s_.resultsQty1[28] = 1;
  // 5 chooses a new job, x is refused by the question with a tone, y says that the job has parts,
  // and Esc leaves the description.
  EXPECT_EQ(mode("5xy{Esc}"), Flow::ShowWorksheet);
  // The worksheet at hand becomes part 1.
  EXPECT_EQ(s_.multiStock(), 1);
  EXPECT_EQ(s_.jobNumber(), "00008120");
  EXPECT_EQ(s_.estimateMode, 3);
  EXPECT_TRUE(heard({131, 5}));
  const ScreenShot* box = nullptr;
  for (const ScreenShot& shot : screen().screensAtReads()) {
    if (shot.rows[10].find(cp437FromUtf8("M U L T I - J O B")) != std::string::npos) {
      box = &shot;
      break;
    }
  }
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(10, 24, 32), cp437FromUtf8("╓──────────────────────────────╖"));
  EXPECT_EQ(box->text(13, 24, 32), cp437FromUtf8("║ Is This A Multiple Part Job? ║"));
  EXPECT_EQ(box->cursorRow, 14);
  EXPECT_EQ(box->cursorCol, 39);

  // Nothing calculated: no question.
  SetUp();
  // SetUp has built a new session, so the line has to be set again.
  k_->macroLines[1] = "1";
  EXPECT_EQ(mode("5{Esc}"), Flow::ShowWorksheet);
  EXPECT_EQ(s_.multiStock(), 0);
  EXPECT_EQ(screen().keysLeft(), 0u);
}

TEST_F(ModeSelection, SevenTakesANewJobNumberForTheRetrievedRecord) {
  k_->macroLines[1] = "1";
  // A state used only to build the records of the filed quotation; the session's own state stays
  // untouched.
  SharedState filed;
  filed.quoteNumber() = "5001";
  filed.jobNumber() = "00000012";
  filed.customerName() = "Beta Books";
  filed.caliper() = 0.004f;
  filed.trimEntry() = " 0";
  {
    // The block closes the files before the retrieve opens them. Quote, detail and index all go to
    // record 1, so the three files agree about the quotation.
    QuoteFiles q = quoteFiles();
    q.writeQuote(1, buildQuoteRecords(filed, 1, 0));
    q.writeDetail(1, buildDetailRecords(filed, 1));
    q.writeIndex(1, buildIndexRecord(filed, 1));
  }
  // An older number, which the retrieve must replace with the 12 of the filed quotation.
  s_.retrievedJobNumber() = "00000099";
  // The retrieve asks at column 18; the description editor takes the Escape at the end.
  EXPECT_EQ(mode("75001{Enter}Y{Esc}"), Flow::ShowWorksheet);
  // Screen 0 was taken at the mode box when 7 was read, so screen 1 shows the question for the
  // quote number.
  EXPECT_EQ(screen().screensAtReads()[1].text(18, 18, 14), "Enter Quote #:");
  EXPECT_EQ(s_.customerName(), "Beta Books");
  // The job number of the retrieved quotation, not the one before.
  EXPECT_EQ(basicVal(s_.retrievedJobNumber()), 12);
  EXPECT_EQ(s_.jobNumber(), "00008120");
  EXPECT_EQ(s_.estimateMode, 3);
  EXPECT_EQ(s_.modeSelection, " 7");
  // Saved over the same record.
  EXPECT_EQ(s_.savedSlot, 1);
}

}  // namespace
}  // namespace est
