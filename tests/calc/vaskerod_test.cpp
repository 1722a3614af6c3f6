/*
 * Runs VASKEROD through the program driver and checks where it hands over, what it leaves in the
 * shared state and what it shows. The return code on entry picks the path: a price list request
 * passes straight on to PG, "CALC" calculates quietly for the front desk, and "C" calculates and
 * draws the pricing structure for the worksheet. Hooks in VaskerodOptions stand in for automatic
 * press choice and the questions after the calculation. The other programs are stubs that end at
 * once, so programsRun is the complete route.
 */
#include "calc/vaskerod.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "calc/calc_files.h"
#include "calc/vaskerod_fixture.h"
#include "modules/erase.h"
#include "modules/precalculate.h"
#include "platform/cp437.h"
#include "platform/record_file.h"
#include "platform/virtual_platform.h"
#include "shared/startup_files.h"
#include "shared/stock_file.h"
#include "suite/driver.h"
#include "support/demo_shop.h"
#include "support/distinct_state.h"

namespace est {
namespace {

using testsupport::DemoSession;
using Suite = testsupport::VaskerodSuite;

// distinctState fills the state, and the whole of it is compared with a copy, so a calculation or
// a changed return code on this path would be noticed.
TEST(Vaskerod, APriceListRequestHandsTheWorksheetOnUntouched) {
  for (const char* code : {"FD", "PG", "pg"}) {
    VirtualPlatform vp;
    SharedState s = testing::distinctState();
    s.returnCode = code;
    const SharedState before = s;
    Suite suite;
    const DriverRun run = suite.run(s, vp);
    EXPECT_EQ(run.programsRun, (std::vector<std::string>{"VASKEROD", "PG"})) << code;
    EXPECT_TRUE(s == before) << code;
  }
}

TEST(Vaskerod, TheFrontDeskGetsItsCalculationBackWithoutADisplay) {
  DemoSession d;
  d.s.returnCode = "CALC";
  Suite suite;
  const DriverRun run = suite.run(d.s, d.vp);
  EXPECT_EQ(run.programsRun, (std::vector<std::string>{"VASKEROD", "FRONTDSK"}));
  EXPECT_EQ(d.s.returnCode, "CALC");
  EXPECT_GT(d.s.resultsQty1[31], 0);
  // Quantity 4 is left in calcWork, so its total is compared here with that of quantity 1.
  EXPECT_GT(d.s.calcWork[31], d.s.resultsQty1[31]);
  EXPECT_FALSE(d.vp.console.contains("PRICING STRUCTURE"));
  // "Re-Loading..." centred on row 22: INT((80 - 13) / 2) + 1 = column 34.
  EXPECT_EQ(d.vp.console.rowText(22).find("Re-Loading..."), 33u);
  EXPECT_EQ(d.vp.console.keysRead(), 0);
}

TEST(Vaskerod, TheWorksheetGetsItsCalculationBackWithThePricingStructure) {
  DemoSession d;
  d.s.returnCode = "C";
  Suite suite;
  const DriverRun run = suite.run(d.s, d.vp);
  EXPECT_EQ(run.programsRun, (std::vector<std::string>{"VASKEROD", "KORVENTA"}));
  EXPECT_EQ(d.s.returnCode, "700");
  EXPECT_EQ(d.s.calculatedFlag, 1);
  EXPECT_GT(d.s.resultsQty1[31], 0);
  const VirtualConsole& screen = d.vp.console;
  EXPECT_EQ(screen.rowText(19).substr(0, 1), cp437FromUtf8("╓"));
  // Index 51 is column 52, the right edge of the box that starts in column 1.
  EXPECT_EQ(screen.rowText(19).substr(51, 1), cp437FromUtf8("╖"));
  for (int row = 20; row <= 23; ++row) EXPECT_EQ(screen.rowText(row).substr(0, 1), cp437FromUtf8("║")) << row;
  EXPECT_EQ(screen.rowText(24).substr(0, 1), cp437FromUtf8("╙"));
  EXPECT_EQ(screen.rowText(24).substr(18, 17), "PRICING STRUCTURE");
  EXPECT_EQ(screen.rowText(20).substr(1, 6), " QUAN:");
  EXPECT_EQ(screen.rowText(20).substr(8, 10), "      1000");
  EXPECT_EQ(screen.rowText(18).substr(1, 13), "Re-Loading...");
  EXPECT_EQ(d.s.fmtMoney, "$$#####.##");
}

// Press number 50 asks for automatic choice. Without a hook the worksheet gets control back with
// "440"; with one, the hook's own handover decides the next program.
TEST(Vaskerod, AutoPressIsHandedToItsHookAndNothingIsCalculated) {
  {
    DemoSession d;
    d.s.pressNumber() = 50;
    const std::array<float, 33> before = d.s.resultsQty1;
    Suite suite;
    const DriverRun run = suite.run(d.s, d.vp);
    EXPECT_EQ(run.programsRun, (std::vector<std::string>{"VASKEROD", "KORVENTA"}));
    EXPECT_EQ(d.s.returnCode, "440");
    EXPECT_EQ(d.s.resultsQty1, before);
    EXPECT_FALSE(d.vp.console.contains("PRICING STRUCTURE"));
  }
  {
    DemoSession d;
    d.s.pressNumber() = 50;
    VaskerodOptions options;
    int calls = 0;
    options.autoPress = [&](CalcContext& c, Platform&) {
      ++calls;
      c.s.returnCode = "440";
      return Handover::replaceWith("FRONTDSK");
    };
    Suite suite(options);
    const DriverRun run = suite.run(d.s, d.vp);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(run.programsRun, (std::vector<std::string>{"VASKEROD", "FRONTDSK"}));
  }
}

TEST(Vaskerod, TheSettingsFileGivesAtMostNineLines) {
  struct Case {
    std::string bytes;
    std::array<std::string, 10> lines;
  };
  std::string twelve;
  for (int n = 1; n <= 12; ++n) twelve += "L" + std::to_string(n) + "\r\n";
  const Case cases[] = {
      {"YN\r", {}},
      {twelve, {"", "L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9"}},
  };
  for (const Case& t : cases) {
    DemoSession d;
    d.writeShopFile("KVMACRO.DAT", t.bytes);
    // Needed for the question hook to be called at all; with 0 it is skipped, as the next test
    // shows.
    d.s.calcToggle() = 1;
    VaskerodOptions options;
    std::array<std::string, 10> seen{};
    options.postCalculationQuestions = [&](CalcContext& c, Platform&) -> std::optional<Handover> {
      // Lines count from 1, so entry 0 stays empty. Of the twelve lines L1 to L9 are kept and L10
      // to L12 dropped, while the single line "YN" ended by a bare carriage return gives no lines.
      seen = c.macroLines;
      return Handover::replaceWith("PG");
    };
    Suite suite(options);
    const DriverRun run = suite.run(d.s, d.vp);
    EXPECT_EQ(seen, t.lines) << t.bytes.size();
    EXPECT_EQ(run.programsRun, (std::vector<std::string>{"VASKEROD", "PG"}));
  }
}

TEST(Vaskerod, QuestionsAreAskedOnlyWhenTheWorksheetAsksForThem) {
  DemoSession d;
  d.s.calcToggle() = 0;
  VaskerodOptions options;
  int asked = 0;
  options.postCalculationQuestions = [&](CalcContext&, Platform&) -> std::optional<Handover> {
    ++asked;
    return std::nullopt;
  };
  Suite suite(options);
  suite.run(d.s, d.vp);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(d.s.returnCode, "700");
}

TEST(Vaskerod, AFigureWithoutADivisorIsReportedAndWaitsForAKey) {
  DemoSession d;
  d.s.pressValues[11] = 0;  // a press record without a base speed
  // One key is scripted for the one pause expected. After it the worksheet still gets its results
  // back, with finite numbers in place of the failed divisions.
  d.vp.console.script("x");
  Suite suite;
  suite.run(d.s, d.vp);
  ASSERT_EQ(d.vp.console.keysRead(), 1);
  const ScreenShot& shot = d.vp.console.screensAtReads().back();
  EXPECT_EQ(shot.text(18, 2, 11), "Divisor 0: ");
  EXPECT_EQ(d.s.returnCode, "700");
  for (float v : d.s.resultsQty1) EXPECT_TRUE(std::isfinite(v));
}

TEST(Vaskerod, ZeroedFiguresMessage) {
  EXPECT_EQ(zeroedFiguresMessage({}), "");
  // Only the first figure is named; "+1" counts the others.
  EXPECT_EQ(zeroedFiguresMessage({{1, "press speed"}, {2, "press speed"}}),
            "Divisor 0: press speed Qty 1 Set To 0 +1 Any Key");
  const std::string longOne = zeroedFiguresMessage({{3, std::string(80, 'x')}});
  // The text before " Any Key" is cut to 46 characters, so the prompt's 8 always survive: 46 + 8 =
  // 54.
  EXPECT_EQ(longOne.size(), 54u);
  EXPECT_EQ(longOne.substr(46), " Any Key");
}

}  // namespace
}  // namespace est
