#include "standins/standins.h"

#include <gtest/gtest.h>

#include "support/demo_shop.h"
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/error.h"
#include "platform/record_file.h"
#include "platform/virtual_platform.h"
#include "shared/handover.h"
#include "shared/startup_files.h"
#include "support/distinct_state.h"
#include "support/run_program.h"

namespace est {
namespace {

std::array<std::string, PathEntry::kCount> demoPathTable() {
  const testsupport::DemoShop demo;
  auto text = readWholeFile(demo.path + "/drvespec.dat");
  if (!text) throw std::runtime_error("the demo shop has no drvespec.dat");
  return readPathTable(*text).entries;
}

SharedState demoState() {
  SharedState s;
  s.pathTable = demoPathTable();
  return s;
}

// Row r as the stand-in showed it while it waited for its key.
std::string trimmedRowWhileWaiting(const VirtualConsole& c, int r) {
  std::string t = c.screensAtReads().back().text(r, 1, Console::kCols);
  return t.substr(0, t.find_last_not_of(' ') + 1);
}

struct HandBackCase {
  const char* startedAs;
  const char* codeIn;
  float calculated;
  const char* line;  // the stand-in's line on row 12
  const char* next;  // "" = the stand-in ends
  const char* codeOut;
};

class StandinHandBack : public ::testing::TestWithParam<HandBackCase> {};

TEST_P(StandinHandBack, ShowsWhatItIsAndWhatItWasAskedThenHandsBackAsTheSuiteExpects) {
  const HandBackCase& c = GetParam();
  SharedState state = demoState();
  state.returnCode = c.codeIn;
  state.calculatedFlag = c.calculated;
  VirtualPlatform vp;
  vp.console.type("x");
  // The screen of the program that started it.
  vp.console.printAt(16, 2, "ST RATE= 6236");
  const std::string found = vp.console.screenShot().dump();

  Platform platform = vp.platform();
  Handover h = runStandin(c.startedAs, state, platform);

  ASSERT_EQ(vp.console.screensAtReads().size(), 1u);
  const ScreenShot& waiting = vp.console.screensAtReads().front();
  const std::string line = waiting.text(12, 1, Console::kCols);
  EXPECT_EQ(line.substr(0, line.find_last_not_of(' ') + 1), c.line);
  EXPECT_EQ(vp.console.keysRead(), 1);
  // Its own text goes again before it hands back: the program after it finds the screen it left.
  if (std::string(c.next) == "C:\\KORVENTA.EXE") {
    EXPECT_EQ(vp.console.screenShot().dump(), found);
  }
  if (std::string(c.next).empty()) {
    EXPECT_EQ(h.kind, Handover::Kind::Exit);
    EXPECT_EQ(h.exitStatus, 0);
  } else {
    EXPECT_EQ(h.kind, Handover::Kind::Replace);
    EXPECT_EQ(h.next.kind, ProgramStart::Kind::Replace);
    EXPECT_EQ(h.next.name, c.next);
  }
  EXPECT_EQ(state.returnCode, c.codeOut);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    EveryKind, StandinHandBack,
    ::testing::Values(
        HandBackCase{"C:DETAIL", "DF", 0, "Detailed estimate program: not installed here. Code \"DF\". Press any key", "C:\\KORVENTA.EXE", "440"},
        HandBackCase{"WSPRINT", "P", 1, "Worksheet printing program: not installed here. Code \"P\". Press any key", "C:\\KORVENTA.EXE", "P"},
        HandBackCase{"/opt/est/bin/invoice", "IN", 1, "Integrated invoice program: not installed here. Code \"IN\". Press any key", "C:\\KORVENTA.EXE", "700"},
        HandBackCase{"REPORTS", "TC", 1, "Reports (time cost summary): not installed here. Code \"TC\". Press any key", "C:\\KORVENTA.EXE", "700"},
        HandBackCase{"TIMESUM", "TM", 0, "Time summary screen: not installed here. Code \"TM\". Press any key", "C:\\KORVENTA.EXE", "440"},
        HandBackCase{"KVMAINT", "", 0, "File-maintenance set-up program: not installed here. Code \"\". Press any key", "C:\\KORVENTA.EXE", ""},
        HandBackCase{"PG", "FD", 1, "Price list generator: not installed here. Code \"FD\". Press any key", "C:\\KORVENTA.EXE", "700"},
        HandBackCase{"TALVESK", "DV", 0, "Delivery ticket 2 program: not installed here. Code \"DV\". Press any key", "C:\\KORVENTA.EXE", "440"},
        HandBackCase{"FRONTDSK", "", 0, "Front desk estimator: not installed here. Code \"\". Any key: price it", "C:\\VASKEROD.EXE", "CALC"},
        HandBackCase{"FRONTDSK", "CALC", 1, "Front desk estimator: the calculation priced quantity 1 at 0. Press any key", "C:\\KORVENTA.EXE", "440"},
        HandBackCase{"BRIMSOL", "", 0, "Counter estimating program: not installed here. Press any key", "", ""},
        HandBackCase{"MENU", "M", 0, "Menu program: not installed here. Press any key", "", "M"},
        HandBackCase{"ZZTOP", "Q", 0, "Program ZZTOP: not installed here. Code \"Q\". Press any key", "C:\\KORVENTA.EXE", "440"}));
// clang-format on

TEST(Standins, EscAtTheFrontDeskGoesBackWithoutAPrice) {
  SharedState state = demoState();
  state.returnCode = "FD";
  VirtualPlatform vp;
  vp.console.press(keys::kEsc);
  Platform platform = vp.platform();
  Handover h = runStandin("FRONTDSK", state, platform);
  EXPECT_EQ(h.next.name, "C:\\KORVENTA.EXE");
  EXPECT_EQ(state.returnCode, "440");
}

TEST(Standins, LeaveEveryMemberButTheReturnCodeAsTheyFoundIt) {
  for (const char* name : {"INVOICE", "WSPRINT", "FRONTDSK", "BRIMAR"}) {
    SharedState state = testing::distinctState();
    state.pathTable = demoPathTable();
    state.returnCode = "JT";
    const SharedState before = state;
    VirtualPlatform vp;
    vp.console.type("x");
    Platform platform = vp.platform();
    runStandin(name, state, platform);
    state.returnCode = before.returnCode;
    EXPECT_TRUE(state == before) << name;
  }
}

TEST(Standins, TheWorksheetPrintingStandInPrintsTheHeaderAndTheThreeColumns) {
  SharedState state = demoState();
  state.returnCode = "P";
  state.quoteNumber() = "1234";
  state.jobNumber() = "00000077";
  state.customerName() = "Acme Printing Co.        ";
  state.pressNumber() = 3;
  state.quantity1() = 5000;
  state.stockCost() = 12.5f;
  state.caliper() = 0.004f;
  state.fieldLabels[13] = "STK$";
  state.columnCLabels[1] = "FOLD";
  state.wsColumn3[2] = 1.5f;
  state.calculatedFlag = 1;
  state.resultsQty1[31] = 321.5f;
  VirtualPlatform vp;
  vp.console.type("x");
  Platform platform = vp.platform();
  runStandin("WSPRINT", state, platform);

  const auto pages = vp.printer.pages();
  ASSERT_GE(pages.size(), 1u);
  const std::string& page = pages[0];
  EXPECT_NE(page.find("Quote #: 1234      Job #: 00000077"), std::string::npos) << page;
  EXPECT_NE(page.find("Account:           Acme Printing Co.\r\n"), std::string::npos) << page;
  EXPECT_NE(page.find("\r\n  1  PRS#          3    STK$       12.5    MSTK          0\r\n"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("\r\n  2  FSW           0    MPLT          0    FOLD        1.5\r\n"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("\r\n  9  QTY1       5000    TYPE          0    C9            0\r\n"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("\r\n 12  QTY4          0    %MU           0    CAL        .004\r\n"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("Quantity       5000   Price        321.5"), std::string::npos) << page;
  EXPECT_NE(vp.printer.output().find('\f'), std::string::npos);
  EXPECT_EQ(trimmedRowWhileWaiting(vp.console, 14), "The worksheet was printed as a plain page.");
  EXPECT_EQ(state.returnCode, "P");
}

TEST(Standins, APrinterThatIsNotReadyIsReportedAndTheWorksheetStillHandsBack) {
  SharedState state = demoState();
  state.returnCode = "P";
  VirtualPlatform vp;
  vp.printer.failWith(kErrOutOfPaper);
  vp.console.type("x");
  Platform platform = vp.platform();
  Handover h = runStandin("WSPRINT", state, platform);
  EXPECT_EQ(trimmedRowWhileWaiting(vp.console, 14), "The printer is not ready (error 27): nothing was printed.");
  EXPECT_EQ(h.next.name, "C:\\KORVENTA.EXE");
  EXPECT_EQ(state.returnCode, "P");
}

TEST(Standins, TheShopsOwnNameOfAPathTableProgramComesFirst) {
  SharedState state = demoState();
  state.pathTable[PathEntry::kWorksheetPrintProgram] = "C:\\EST\\PRINTWS.EXE";
  state.pathTable[PathEntry::kInvoiceProgram] = "C:\\MENU.EXE";
  const StandinProgram* printing = findStandin("PRINTWS", state);
  ASSERT_NE(printing, nullptr);
  EXPECT_EQ(printing->name, "WSPRINT");
  // Named by the path table as the invoice program, MENU is that, not the menu program.
  ASSERT_NE(findStandin("MENU", state), nullptr);
  EXPECT_EQ(findStandin("MENU", state)->name, "INVOICE");
  EXPECT_EQ(findStandin("WSPRINT", state)->name, "WSPRINT");
  EXPECT_EQ(findStandin("NOTHING", state), nullptr);
  EXPECT_EQ(findStandin("", state), nullptr);
}

TEST(Standins, RunInTheDriverUnderTheShopsNamesWithoutReplacingRegisteredPrograms) {
  SharedState state = demoState();
  state.pathTable[PathEntry::kWorksheetPrintProgram] = "C:\\PRINTWS.EXE";
  state.returnCode = "P";
  ProgramRegistry registry;
  std::string codeSeen;
  registry.add("KORVENTA", [&](SharedState& s, Platform&) {
    codeSeen = s.returnCode;
    return Handover::exitToShell(0);
  });
  bool ownMenuRan = false;
  registry.add("MENU", [&](SharedState&, Platform&) {
    ownMenuRan = true;
    return Handover::exitToShell(0);
  });
  registerStandins(registry, state.pathTable);

  VirtualPlatform vp;
  vp.console.type("x");
  DriverRun run = ProgramDriver(registry).run("C:\\PRINTWS.EXE", state, vp.platform());
  EXPECT_EQ(run.programsRun, (std::vector<std::string>{"PRINTWS", "KORVENTA"}));
  EXPECT_EQ(codeSeen, "P");
  EXPECT_EQ(vp.printer.pages().size(), 1u);

  ProgramDriver(registry).run("MENU", state, vp.platform());
  EXPECT_TRUE(ownMenuRan);
  for (const StandinProgram& p : standinPrograms())
    EXPECT_NE(registry.find(std::string(p.name)), nullptr) << p.name;
}

TEST(StandinExecutables, EveryStandInIsInstalledUnderItsName) {
  for (const StandinProgram& p : standinPrograms()) {
    std::string file(p.name);
    for (char& ch : file) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const std::string path = std::string(EST_BIN_DIR) + "/" + file;
    EXPECT_EQ(::access(path.c_str(), X_OK), 0) << path;
  }
}

// The detailed estimate stand-in, started by its installed name, hands back to the program of
// path-table entry 3, here the menu stand-in, which ends: the state file then holds the code the
// worksheet program expects back ("440" before a calculation).
TEST(StandinExecutables, TheInstalledNameChoosesTheStandInAcrossARealProgramSwitch) {
  char t[] = "/tmp/est-standin-XXXXXX";
  const std::string dir = ::mkdtemp(t);
  const std::string statePath = dir + "/state.bin";
  SharedState state = testing::distinctState();
  state.pathTable = demoPathTable();
  state.pathTable[PathEntry::kWorksheetProgram] = "C:\\MENU.EXE";
  state.returnCode = "440";
  state.calculatedFlag = 0;
  writeHandoverFile(statePath, state);

  std::string program = std::string(EST_BIN_DIR) + "/detail";
  std::vector<std::string> env = {"ESTSUITE_STATE=" + statePath, "PATH=/usr/bin:/bin"};
  EXPECT_EQ(testsupport::runProgram({{program}, env, dir, {}, {}}), 0);

  HandoverDecode back = readHandoverFile(statePath);
  ASSERT_TRUE(back.ok) << back.problem;
  EXPECT_TRUE(back.state == state);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace est
