// AutoPress: the job priced on every press that is not excluded, the best price per quantity,
// and the set-up of the chosen press written back into the worksheet.
#include "calc/autopress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/calculation.h"
#include "calc/vaskerod_fixture.h"
#include "platform/cp437.h"
#include "shared/cost_file.h"
#include "shared/record_layout.h"

namespace est {
namespace {

using testsupport::DemoSession;
using testsupport::VaskerodSuite;

// The demo shop's letterhead with AutoPress typed into A1.
struct AutoPressSession : DemoSession {
  AutoPressSession() {
    s.pressNumber() = 50;
    s.pressDescription() = "AUTOPRES";
    s.returnCode = "C";
  }
  // The cost file's press record p with another description.
  void describePress(int p, const std::string& description) {
    std::string bytes = readWholeFile(shopFile("COSTFILE.DAT")).value_or("");
    std::string record = bytes.substr(static_cast<size_t>(p - 1) * kCostFileRecordLength, kCostFileRecordLength);
    writeText(record, PressField::kDescription, description);
    bytes.replace(static_cast<size_t>(p - 1) * kCostFileRecordLength, kCostFileRecordLength, record);
    writeShopFile("COSTFILE.DAT", bytes);
  }
  void copyPress(int from, int to) {
    std::string bytes = readWholeFile(shopFile("COSTFILE.DAT")).value_or("");
    const std::string record = bytes.substr(static_cast<size_t>(from - 1) * kCostFileRecordLength, kCostFileRecordLength);
    bytes.replace(static_cast<size_t>(to - 1) * kCostFileRecordLength, kCostFileRecordLength, record);
    writeShopFile("COSTFILE.DAT", bytes);
  }
  DriverRun run(const std::string& keys) {
    vp.console.script(keys);
    VaskerodSuite suite(vaskerodOwnOptions());
    return suite.run(s, vp);
  }
  // The screen as the choice of the press was asked.
  const ScreenShot& atChoice() const {
    for (auto it = vp.console.screensAtReads().rbegin(); it != vp.console.screensAtReads().rend(); ++it) {
      if (it->text(18, 28, 21) == "Enter Press Desired: ") return *it;
    }
    throw std::runtime_error("the choice was never asked");
  }
};

// The key after the warning box, the exclusion marks, the job and the choice.
std::string keysFor(const std::string& marks, const std::string& job, const std::string& choice) {
  return "x" + marks + "{End}" + job + "{End}" + choice + "{Enter}";
}

TEST(AutoPress, PressColoursFromTheDescription) {
  struct Case {
    const char* description;
    int colours;
  };
  const Case cases[] = {{"RYOBI 2C/S", 2}, {"HEIDEL 4C", 4}, {"AB DICK 360", 1}, {"", 1},
                        {"PRESS 0C", 1},   {"DICK 4C", 1},   {"C4", 1}};
  for (const Case& c : cases) EXPECT_EQ(pressColours(c.description), c.colours) << c.description;
  struct Passes {
    int colours, onPress, passes;
  };
  const Passes passes[] = {{4, 2, 2}, {3, 2, 2}, {0, 2, 0}, {1, 4, 1}, {4, 4, 1}, {5, 4, 2}, {4, 1, 4}};
  for (const Passes& p : passes) EXPECT_EQ(passesOfSide(p.colours, p.onPress), p.passes) << p.colours;
}

TEST(AutoPress, FourOrThreeColoursOnATwoColourPressTakeTwoPasses) {
  AutoPressSession a;
  a.describePress(2, "RYOBI 2C/S");
  a.files = calcSourcesFromFiles(calcFilePaths(a.s, a.vp.paths, "C:"));
  for (int colours : {4, 3}) {
    SharedState s = a.s;
    CalcContext c = makeCalcContext(s, a.files, CalcMode::Interactive, nullptr);
    AutoPressJob job;
    job.coloursSide1 = colours;
    s.pressSheets() = 2;
    prepareAutoPressWorksheet(s, job);
    ASSERT_TRUE(prepareAutoPressForPress(c, job, 2));
    EXPECT_EQ(s.pressRuns(), 2 * 2) << colours;
    EXPECT_EQ(s.metalPlates() + s.otherPlates(), colours);
    EXPECT_EQ(s.sides(), -1);
    // A one-colour press runs every colour as a pass of its own.
    ASSERT_TRUE(prepareAutoPressForPress(c, job, 1));
    EXPECT_EQ(s.pressRuns(), colours * 2);
    // The press sheet is always the press's largest.
    EXPECT_EQ(s.pressSheetWidth(), 11);
    EXPECT_EQ(s.pressSheetDepth(), 17);
  }
}

TEST(AutoPress, AnExcludedPressIsNeitherPricedNorListed) {
  AutoPressSession a;
  const DriverRun run = a.run(keysFor("{Down}x", "4{Enter}0{Enter}n{Enter}y{Enter}n", "3"));
  EXPECT_EQ(run.programsRun, (std::vector<std::string>{"VASKEROD", "KORVENTA"}));
  const ScreenShot& shot = a.atChoice();
  EXPECT_EQ(shot.text(3, 31, 20), "AUTO PRESS SELECTION");
  EXPECT_EQ(shot.text(8, 2, 78), std::string(78, ' ')) << shot.dump();
  for (int p : {1, 3, 4, 5, 6}) {
    EXPECT_EQ(shot.text(p + 6, 3, 2), " " + std::to_string(p)) << shot.dump();
    EXPECT_EQ(shot.text(p + 6, 43, 1), ".") << p;  // a price in each of the four columns
    EXPECT_EQ(shot.text(p + 6, 76, 1), ".") << p;
  }
  EXPECT_EQ(shot.text(5, 3, 32), "Description  Sheet      Up On WT");
  EXPECT_EQ(shot.text(5, 37, 9), "     1000");
  EXPECT_EQ(shot.text(5, 70, 6), " 10000");
  EXPECT_EQ(a.s.returnCode, "440");
  EXPECT_EQ(a.s.pressNumber(), 3);
  EXPECT_EQ(a.vp.console.rowText(22).substr(1, 78).find("Re-Loading Worksheet..."), 28u);
}

TEST(AutoPress, WorkAndTurnForcesTheUpCountToTwoOnEveryPress) {
  AutoPressSession a;
  a.run(keysFor("", "2{Enter}2{Enter}y{Enter}y{Enter}n", "1"));
  const ScreenShot& shot = a.atChoice();
  for (int p = 1; p <= 6; ++p) EXPECT_EQ(shot.text(p + 6, 26, 2), "-2") << shot.dump();
  EXPECT_EQ(a.s.upCount(), -2);
  EXPECT_EQ(a.s.sides(), -2);
}

TEST(AutoPress, ZeroOrNothingAtTheChoiceAsksAgain) {
  AutoPressSession a;
  a.run("x{End}4{End}0{Enter}{Enter}{Esc}4{Enter}");
  EXPECT_EQ(a.vp.console.keysLeft(), 0u);
  EXPECT_EQ(a.s.pressNumber(), 4);
  int asked = 0;
  for (const ScreenShot& shot : a.vp.console.screensAtReads()) {
    if (shot.cursorRow == 18 && shot.cursorCol == 49) ++asked;
  }
  EXPECT_EQ(asked, 4);
  // The chosen press's set-up, ready to be calculated on the worksheet.
  EXPECT_EQ(a.s.pressDescription().substr(0, 6), "GTO 52");
  EXPECT_EQ(a.s.metalPlates() + a.s.otherPlates(), 4);
  // Four colours on the two-colour perfector: two passes.
  EXPECT_EQ(a.s.pressRuns(), 2);
  EXPECT_EQ(a.s.pressSheetWidth(), 14);
}

TEST(AutoPress, EscOnTheExclusionListLeavesTheWorksheetAsItWas) {
  AutoPressSession a;
  const SharedState before = a.s;
  const DriverRun run = a.run("x{Down}x{Esc}");
  EXPECT_EQ(run.programsRun, (std::vector<std::string>{"VASKEROD", "KORVENTA"}));
  SharedState expected = before;
  expected.returnCode = "440";
  expected.fmtCount = a.s.fmtCount;
  expected.fmtAmount = a.s.fmtAmount;
  expected.fmtMoney = a.s.fmtMoney;
  EXPECT_TRUE(a.s == expected);
  EXPECT_EQ(a.s.pressNumber(), 50);
}

TEST(AutoPress, EqualTotalsKeepTheLowerNumberedPressHighlighted) {
  AutoPressSession a;
  // Presses 2 and 4 become the same press, cheaper than press 1.
  a.copyPress(2, 4);
  a.files = calcSourcesFromFiles(calcFilePaths(a.s, a.vp.paths, "C:"));
  CalcContext c = makeCalcContext(a.s, a.files, CalcMode::Interactive, nullptr);
  AutoPressJob job;
  job.coloursSide1 = 1;
  job.multiUp = true;
  job.excluded[3] = job.excluded[5] = job.excluded[6] = true;
  const SharedState before = a.s;
  const AutoPressPrices prices = priceOnEveryPress(c, job);
  ASSERT_EQ(prices.rows.size(), 3u);
  EXPECT_EQ(prices.rows[1].totals, prices.rows[2].totals);
  ASSERT_LT(prices.rows[1].totals[0], prices.rows[0].totals[0]);
  for (int q = 1; q <= 4; ++q) {
    EXPECT_EQ(prices.bestPress[q], 2) << q;
    EXPECT_EQ(prices.bestPrice[q], prices.rows[1].totals[q - 1]);
  }
  // The results of the last calculation the user made are left as they were.
  EXPECT_EQ(a.s.resultsQty1, before.resultsQty1);
  EXPECT_EQ(a.s.fixedPriceValues, before.fixedPriceValues);

  AutoPressSession screen;
  screen.copyPress(2, 4);
  screen.run(keysFor("{Down}{Down}x{Down}{Down}x{Down}x", "1{Enter}0{Enter}n{Enter}y{Enter}n", "2"));
  // The best prices blink (foreground 9 + 16): press 2's row, not press 4's.
  const VirtualConsole& shown = screen.vp.console;
  for (int column : {40, 51, 62, 73}) {
    EXPECT_NE(shown.attrAt(8, column) & 0x80, 0) << column << shown.dump();
    EXPECT_EQ(shown.attrAt(10, column) & 0x80, 0) << column;
    EXPECT_EQ(shown.attrAt(7, column) & 0x80, 0) << column;
  }
  EXPECT_EQ(shown.text(8, 40, 6), shown.text(10, 40, 6));
}

TEST(AutoPress, EveryPressExcludedIsRefusedAndTheMarksAreAskedAgain) {
  AutoPressSession a;
  a.run("xx{Down}x{Down}x{Down}x{Down}x{Down}x{End}{Esc}");
  EXPECT_EQ(a.vp.console.keysLeft(), 0u);
  const ScreenShot& refused = a.vp.console.screensAtReads().back();
  EXPECT_NE(refused.rows[21].find("Every Press Is Excluded"), std::string::npos) << refused.dump();
  EXPECT_EQ(a.s.pressNumber(), 50);
  EXPECT_EQ(a.s.returnCode, "440");
}

TEST(AutoPress, EscInTheJobReturnsToTheMarksOrToTheColours) {
  AutoPressSession a;
  // Esc on W&T goes back to the colours; Esc on the colours back to the marks; then Esc leaves.
  a.run("x{End}4{Enter}{Enter}{Esc}{Esc}{Esc}");
  EXPECT_EQ(a.vp.console.keysLeft(), 0u);
  const auto& shots = a.vp.console.screensAtReads();
  EXPECT_EQ(shots[shots.size() - 2].cursorRow, 8);
  EXPECT_EQ(shots[shots.size() - 2].cursorCol, 75);
  EXPECT_EQ(shots.back().cursorCol, 50);
  EXPECT_EQ(a.s.pressNumber(), 50);
}

TEST(AutoPress, BookWorkIsRefusedWithTheWarning) {
  AutoPressSession a;
  a.s.bookMode = 1;
  const DriverRun run = a.run("x");
  EXPECT_EQ(run.programsRun, (std::vector<std::string>{"VASKEROD", "KORVENTA"}));
  EXPECT_EQ(a.vp.console.screensAtReads().back().text(6, 24, 26), "WARNING:  Sheet Mode Only ");
  EXPECT_EQ(a.s.pressNumber(), 50);
  EXPECT_EQ(a.s.returnCode, "440");
}

}  // namespace
}  // namespace est
