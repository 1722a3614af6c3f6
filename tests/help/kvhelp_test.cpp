#include "help/kvhelp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "help/help_viewer.h"
#include "platform/virtual_platform.h"
#include "shared/handover.h"
#include "shared/help_topic.h"
#include "support/distinct_state.h"
#include "support/temp_dir.h"
#include "support/run_program.h"

namespace est {
namespace {

std::string row(const VirtualConsole& c, int r) {
  std::string t = c.text(r, 1, Console::kCols);
  return t.substr(0, t.find_last_not_of(' ') + 1);
}

// The title of the page the help showed while it waited for its last key.
std::string shownTitle(const VirtualConsole& c) {
  return c.screensAtReads().back().text(kHelpTopRow, 3, Console::kCols - 2);
}

struct HelpRun {
  VirtualPlatform vp;
  SharedState state;
  Handover handover;
  void start(const std::string& keys) {
    vp.console.script(keys);
    Platform p = vp.platform();
    handover = runKvhelp(state, p);
  }
  const ScreenShot& lastScreen() const { return vp.console.screensAtReads().back(); }
};

TEST(Kvhelp, HOpensOnTheCommandPromptsPageAndEscHandsBackWithTheScreenAsItWas) {
  HelpRun r;
  r.state = testing::distinctState();
  r.state.pathTable[PathEntry::kWorksheetProgram] = "C:\\KORVENTA.EXE";
  r.state.returnCode = "KVHELP";
  r.state.colorParameter() = 0;
  r.vp.console.printAt(18, 2, "ESC=Menu    Enter Command or Letter/Number:");
  const std::string before = r.vp.console.screenShot().dump();
  const SharedState stateBefore = r.state;
  r.start("{Esc}");
  const ScreenShot& help = r.lastScreen();
  EXPECT_EQ(help.text(kHelpTopRow, 3, 22), "The command prompt    ");
  EXPECT_NE(help.text(1, 1, 80).find("KVHELP"), std::string::npos);
  EXPECT_EQ(r.handover.kind, Handover::Kind::Replace);
  EXPECT_EQ(r.handover.next.name, "C:\\KORVENTA.EXE");
  EXPECT_EQ(r.state.returnCode, "KVHELP");
  EXPECT_TRUE(r.state == stateBefore) << "the help changed a member it does not own";
  EXPECT_EQ(r.vp.console.screenShot().dump(), before);
}

TEST(Kvhelp, F1InACellOpensOnThatCellsPageAndEmptiesTheParameterSlot) {
  for (const auto& [column, row, title] :
       {std::tuple{'A', 9, "A9  QTY1"}, std::tuple{'B', 11, "B11  %COV"}, std::tuple{'C', 12, "C12  CAL"}}) {
    HelpRun r;
    r.state.returnCode = "KVHELP";
    r.state.colorParameter() = helpCellParameter(column, row);
    r.start("{Esc}");
    EXPECT_EQ(shownTitle(r.vp.console).substr(0, std::string(title).size()), title);
    EXPECT_EQ(r.state.colorParameter(), 0);
  }
  // Started from nowhere in particular: the index.
  HelpRun r;
  r.state.returnCode = "";
  r.start("{Esc}");
  const ScreenShot& index = r.vp.console.screensAtReads().back();
  EXPECT_NE(index.text(1, 1, 80).find("Index"), std::string::npos);
  EXPECT_EQ(index.text(kHelpTopRow, 1, 27), " Working with the worksheet");
}

TEST(Kvhelp, TheIndexChoosesAndOpensPagesAndThePageScrolls) {
  HelpRun r;
  // Down past the topics to the first cell, open it; scroll; back to the index; End, open.
  r.start("{Down}{Down}{Down}{Down}{Down}{Enter}{Down}{PgDn}{PgUp}I{End}{Enter}{Home}{Esc}");
  const auto& shots = r.vp.console.screensAtReads();
  ASSERT_GE(shots.size(), 13u);
  // The index with its first choice lit, then the fifth topic, then A1 (past a heading and a blank).
  EXPECT_EQ(shots[0].text(kHelpTopRow, 2, 26), "Working with the worksheet");
  EXPECT_EQ(shots[6].text(kHelpTopRow, 3, 8), "A1  PRS#");
  // Down scrolls one line of the page.
  EXPECT_EQ(shots[7].text(kHelpTopRow + 2, 3, 20), shots[6].text(kHelpTopRow + 3, 3, 20));
  EXPECT_EQ(shots[9].text(kHelpTopRow + 2, 3, 60), shots[6].text(kHelpTopRow + 2, 3, 60));
  // I: the index again, the page opened still chosen; End: the last page of the index.
  EXPECT_NE(shots[10].text(1, 1, 80).find("Index"), std::string::npos);
  EXPECT_NE(shots[12].text(kHelpTopRow, 3, 40).find("AutoPress"), std::string::npos);
  EXPECT_EQ(r.state.returnCode, "KVHELP");
}

TEST(Kvhelp, TheSearchFindsOverRunOnTheOrPageAndLightsTheWord) {
  const HelpBook& book = HelpBook::builtIn();
  const std::vector<int> found = book.search("over-run");
  const int orPage = book.indexOf(book.find(HelpKind::Command, "OR"));
  const auto at = std::find(found.begin(), found.end(), orPage);
  ASSERT_NE(at, found.end());
  ASSERT_GT(found.size(), 1u);
  std::string toOr = "Fover-run{Enter}";
  for (auto i = found.begin(); i != at; ++i) toOr += "{Down}";
  toOr += "{Enter}";

  // Each run stops where its keys run out, to look at the screen the help waits at.
  const auto waitingAfter = [](HelpRun& r, const std::string& keys) {
    for (int k = 1; k <= 18; ++k) r.state.colorTable[static_cast<size_t>(k)] = 0;
    r.state.colorTable[5] = 15;  // attention: white on red
    r.state.colorTable[6] = 4;
    r.state.colorTable[11] = 7;  // data: grey on black
    try {
      r.start(keys);
    } catch (const ScriptExhausted&) {
    }
  };
  {
    HelpRun r;
    waitingAfter(r, "Fover-run{Enter}");
    EXPECT_NE(row(r.vp.console, 1).find("Pages holding \"over-run\": " + std::to_string(found.size())),
              std::string::npos)
        << r.vp.console.screenShot().dump();
  }
  {
    HelpRun r;
    waitingAfter(r, toOr);
    const VirtualConsole& c = r.vp.console;
    EXPECT_EQ(c.text(kHelpTopRow, 3, 12), "OR  Over-run") << c.screenShot().dump();
    // The word is lit where it stands on the page, and only there.
    int lit = 0;
    for (int rr = kHelpTopRow + 2; rr <= kHelpBottomRow; ++rr) {
      const size_t col = c.text(rr, 1, 80).find("over-run");
      if (col == std::string::npos) continue;
      EXPECT_EQ(c.attrAt(rr, static_cast<int>(col) + 1), 0x4F) << rr;
      EXPECT_EQ(c.attrAt(rr, static_cast<int>(col) + 9), 0x07) << rr;
      ++lit;
    }
    EXPECT_GT(lit, 0) << c.screenShot().dump();
  }
  {
    HelpRun r;
    waitingAfter(r, toOr + "N");
    const auto next = at + 1 == found.end() ? at : at + 1;
    const HelpPage& page = book.pages()[static_cast<size_t>(*next)];
    EXPECT_EQ(r.vp.console.text(kHelpTopRow, 3, static_cast<int>(page.title.size())), page.title);
  }
}

TEST(Kvhelp, AWordNoPageHoldsIsSaidAndEscAtTheFindPromptTakesNothing) {
  HelpRun r;
  r.start("Fzzyzzx{Enter}F{Esc}{Esc}");
  const auto& shots = r.vp.console.screensAtReads();
  EXPECT_NE(shots[shots.size() - 3].text(kHelpMessageRow, 1, 80).find("No page holds \"zzyzzx\"."),
            std::string::npos);
  EXPECT_NE(shots.back().text(1, 1, 80).find("Index"), std::string::npos);
}

// The installed program across a real program switch: without a terminal it has nothing to page
// through and hands back at once to the program of path-table entry 3 (here the menu stand-in,
// which ends), with the help's code and the cell slot emptied.
TEST(KvhelpExecutable, HandsBackWithItsCodeAcrossARealProgramSwitch) {
  testsupport::TempDir dir;
  const std::string statePath = dir / "state.bin";
  SharedState state = testing::distinctState();
  state.pathTable[PathEntry::kWorksheetProgram] = "C:\\MENU.EXE";
  state.returnCode = "KVHELP";
  state.colorParameter() = helpCellParameter('B', 1);
  writeHandoverFile(statePath, state);

  std::string program = std::string(EST_BIN_DIR) + "/kvhelp";
  std::vector<std::string> env = {"ESTSUITE_STATE=" + statePath, "PATH=/usr/bin:/bin"};
  EXPECT_EQ(testsupport::runProgram({{program}, env, dir.path, {}, {}}), 0);

  HandoverDecode back = readHandoverFile(statePath);
  ASSERT_TRUE(back.ok) << back.problem;
  state.colorParameter() = 0;
  EXPECT_TRUE(back.state == state);
}

}  // namespace
}  // namespace est
