#include "modules/tools_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/virtual_platform.h"
#include "support/temp_dir.h"

namespace est {
namespace {

constexpr uint8_t kMenuAttr = 0x0F;       // colour 11 (15) on black
constexpr uint8_t kTitleAttr = 0x0B;      // colour 9 (11) on black
constexpr uint8_t kHighlightAttr = 0x1E;  // pair (1, 2): yellow on blue

ColorTable toolColors() {
  ColorTable t{};
  t[1] = 14; t[2] = 1; t[3] = 15; t[4] = 4; t[5] = 15; t[6] = 4;
  t[9] = 11; t[10] = 1; t[11] = 15; t[12] = 1;
  return t;
}

std::vector<ToneRecord> chirp(int from, int to, int step) {
  std::vector<ToneRecord> out;
  for (int hz = from; step > 0 ? hz <= to : hz >= to; hz += step) out.push_back({hz, hz / 7000.0});
  return out;
}

std::string u(const char* utf8) { return cp437FromUtf8(utf8); }

// --- the menu ---------------------------------------------------------------------------------

class ToolsMenu : public ::testing::Test {
 protected:
  std::string run(std::string_view script) {
    vp.console.script(script);
    return runToolsMenu(platform, colors);
  }
  testsupport::TempDir dir;
  VirtualPlatform vp{dir.path};
  Platform platform = vp.platform();
  ColorTable colors = toolColors();
};

TEST_F(ToolsMenu, ThePictureItsItemsAndTheChirpsStandWhereTheyBelong) {
  EXPECT_EQ(run("{Esc}"), "");
  const ScreenShot& shot = vp.console.screensAtReads().back();
  struct Line {
    int row, column;
    const char* utf8;
  };
  const Line lines[] = {
      {6, 23, "╓─────────────────────────╖"},
      {7, 23, "║ ╓───────────────────────╨─╖"},
      {8, 23, "╟─║ ╓───────────────────────╨─╖"},
      {9, 23, "║ ╟─║ ╓───────────────────────╨─╖"},
      {10, 23, "║ ║ ╟─║     Tools Available     ║"},
      {11, 23, "║ ║ ║ ╟─────────────────────────╢"},
      {12, 23, "║ ║ ║ ║ ►Customer Ledger File   ║"},
      {13, 23, "╟─║ ║ ║  Month-at-a-Glance      ║"},
      {14, 23, "║ ╟─║ ║  Calculator             ║"},
      {15, 23, "╙─║ ╟─║  Stock Manager          ║"},
      {16, 25, "╙─║ ╟─────────────────────────╢"},
      {17, 27, "╙─║   ↕=Select  ESC=Exit    ║"},
      {18, 29, "╙─────────────────────────╜"},
  };
  for (const Line& l : lines) {
    const std::string text = u(l.utf8);
    EXPECT_EQ(shot.text(l.row, l.column, static_cast<int>(text.size())), text) << "row " << l.row;
  }
  EXPECT_FALSE(shot.cursorVisible);
  EXPECT_EQ(vp.console.attrAt(6, 23), kMenuAttr);
  EXPECT_EQ(vp.console.attrAt(13, 32), kMenuAttr);
  EXPECT_EQ(vp.console.attrAt(10, 35), kTitleAttr);
  EXPECT_EQ(vp.console.attrAt(17, 33), kTitleAttr);
  EXPECT_EQ(vp.console.attrAt(12, 31), kHighlightAttr);
  EXPECT_EQ(vp.console.attrAt(12, 52), kHighlightAttr);
  std::vector<ToneRecord> tones = chirp(700, 1580, 80);
  const auto falling = chirp(1600, 800, -80);
  tones.insert(tones.end(), falling.begin(), falling.end());
  EXPECT_EQ(vp.console.tones(), tones);
  EXPECT_EQ(vp.console.foreground(), 11);  // the frame pair (9, 10) on return
  EXPECT_EQ(vp.console.background(), 1);
}

TEST_F(ToolsMenu, ArrowsAndDigitsMoveWithWrapAndTheStockManagerAnswersS) {
  struct Case {
    const char* script;
    const char* answer;
  };
  const Case cases[] = {
      {"{Down}{Down}{Down}{Enter}", "S"},
      {"222{Enter}", "S"},
      {"{Up}{Enter}", "S"},  // from the first item up to the last
      {"8{Enter}", "S"},
      {"{Down}{Down}{Down}{Down}{Up}{Down}{Esc}", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.script), c.answer) << c.script;
  // The item left is drawn again without its mark; the new one is marked.
  run("{Down}{Esc}");
  const ScreenShot& shot = vp.console.screensAtReads().back();
  EXPECT_EQ(shot.text(12, 31, 23), " Customer Ledger File  ");
  EXPECT_EQ(shot.text(13, 31, 23), "\x10Month-at-a-Glance     ");
  EXPECT_EQ(vp.console.attrAt(12, 32), kMenuAttr);
  EXPECT_EQ(vp.console.attrAt(13, 31), kHighlightAttr);
}

TEST_F(ToolsMenu, OtherKeysBeepAndEachToolComesBackToTheMenu) {
  vp.console.clearTones();
  EXPECT_EQ(run("x{Esc}"), "");
  EXPECT_EQ(vp.console.tones()[12], (ToneRecord{135, 5}));

  // The calculator, then the calendar, each left with Esc, then the menu is left.
  vp.console.clearTones();
  EXPECT_EQ(run("{Down}{Down}{Enter}{Esc}{Down}{Enter}{Esc}{Esc}"), "");
  const auto& shots = vp.console.screensAtReads();
  ASSERT_GE(shots.size(), 8u);
  // The calculator's window, then the menu drawn over it.
  EXPECT_EQ(shots[shots.size() - 5].text(18, 1, 27), u("║ ╓───── * USAGE * ─────╖ ║"));
  EXPECT_EQ(shots[shots.size() - 4].text(12, 31, 23), "\x10" "Customer Ledger File  ");
  EXPECT_EQ(shots[shots.size() - 2].text(6, 19, 41), " Sun   Mon   Tue   Wed   Thu   Fri   Sat ");
  EXPECT_EQ(shots.back().text(12, 31, 23), "\x10" "Customer Ledger File  ");
  // Rising chirp, falling chirp for each Enter and the last Esc: three menus, three leaves.
  const auto rising = chirp(700, 1580, 80);
  EXPECT_EQ(std::count(vp.console.tones().begin(), vp.console.tones().end(), rising.front()), 3);
  EXPECT_EQ(std::count(vp.console.tones().begin(), vp.console.tones().end(), ToneRecord{800, 800 / 7000.0}), 3);
}

// --- the calendar -----------------------------------------------------------------------------

class Calendar : public ::testing::Test {
 protected:
  void run(const char* date, std::string_view script) {
    clock.set(date, 0);
    vc.script(std::string(script) + "{Esc}");
    runMonthCalendar(vc, clock, colors);
  }
  const ScreenShot& last() const { return vc.screensAtReads().back(); }
  std::string trimmedTitle() const {
    std::string t = last().text(5, 19, 41);
    t.erase(0, t.find_first_not_of(' '));
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
  }
  // The day shown in the cell of week w (0-5) and weekday d (0 = Sunday), trimmed; "" for none.
  std::string dayAt(int week, int weekday) const {
    std::string t = last().text(8 + 2 * week, 19 + 6 * weekday, 5);
    t.erase(0, t.find_first_not_of(' '));
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
  }
  int lastDay() const {
    int last = 0;
    for (int w = 0; w < 6; ++w)
      for (int d = 0; d < 7; ++d)
        if (!dayAt(w, d).empty()) last = std::stoi(dayAt(w, d));
    return last;
  }

  VirtualConsole vc;
  FixedClock clock;
  ColorTable colors = toolColors();
};

TEST_F(Calendar, FebruaryOf2000HasTwentyNineDaysFromATuesdayAnd1900TwentyEight) {
  run("02-10-2000", "");
  EXPECT_EQ(last().text(5, 19, 41), "         * * February, 2000 * *          ");
  EXPECT_EQ(last().text(6, 19, 41), " Sun   Mon   Tue   Wed   Thu   Fri   Sat ");
  EXPECT_EQ(dayAt(0, 1), "");
  EXPECT_EQ(dayAt(0, 2), "1");
  EXPECT_EQ(last().text(8, 31, 3), " 1 ");
  EXPECT_EQ(dayAt(1, 0), "6");
  EXPECT_EQ(dayAt(4, 2), "29");
  EXPECT_EQ(lastDay(), 29);
  // Today in the highlight pair, the other days in colour 11 on black.
  EXPECT_EQ(vc.attrAt(10, 43), kHighlightAttr);  // the 10th, a Thursday of week 2
  EXPECT_EQ(dayAt(1, 4), "10");
  EXPECT_EQ(vc.attrAt(10, 49), kMenuAttr);
  EXPECT_EQ(last().cursorRow, 20);
  EXPECT_EQ(last().cursorCol, 40);

  // February 1900 from March 1900: 1900 is no leap year; the 1st is a Thursday.
  run("03-05-1900", "{Up}");
  EXPECT_EQ(trimmedTitle(), "* * February, 1900 * *");
  EXPECT_EQ(dayAt(0, 4), "1");
  EXPECT_EQ(lastDay(), 28);
  EXPECT_EQ(vc.attrAt(10, 19), kMenuAttr) << "not this month: no day is today's";
}

TEST_F(Calendar, TheFrameAndTheKeyLineStandFromColumn18) {
  run("12-31-2026", "");
  struct Line {
    int row;
    const char* utf8;
  };
  const Line lines[] = {
      {4, "╔═════════════════════════════════════════╗"},  {7, "╠═════╦═════╦═════╦═════╦═════╦═════╦═════╣"},
      {9, "╠═════╬═════╬═════╬═════╬═════╬═════╬═════╣"},  {19, "╠═════╩═════╩═════╩═════╩═════╩═════╩═════╣"},
      {21, "╚═════════════════════════════════════════╝"},
  };
  for (const Line& l : lines) EXPECT_EQ(last().text(l.row, 18, 43), u(l.utf8)) << "row " << l.row;
  EXPECT_EQ(last().text(20, 18, 43), u("║ESC=Exit   ↑↓=Months   Home=Current Month║"));
  EXPECT_EQ(vc.attrAt(20, 19), kHighlightAttr);
  EXPECT_EQ(vc.attrAt(5, 25), kHighlightAttr);
  // December 2026 begins on a Tuesday; the 31st is today.
  EXPECT_EQ(dayAt(0, 2), "1");
  EXPECT_EQ(dayAt(4, 4), "31");
  EXPECT_EQ(vc.attrAt(16, 43), kHighlightAttr);
}

TEST_F(Calendar, MonthsWrapAroundTheYearAndLeaveTheRangeFor1990) {
  struct Case {
    const char* date;
    const char* script;
    const char* title;
    int beeps;  // 135 Hz, 5 ticks
  };
  const Case cases[] = {
      {"12-15-2099", "{Down}", "* * January, 1990 * *", 1},
      {"01-15-1899", "{Up}", "* * January, 1990 * *", 1},
      {"01-20-2026", "{Up}", "* * December, 2025 * *", 0},
      {"12-20-2026", "{Down}{Down}", "* * February, 2027 * *", 0},
      {"12-20-2026", "{Down}{Down}{Home}", "* * December, 2026 * *", 0},
      {"01-01-0000", "", "* * January, 1990 * *", 1},   // a year 0 from the clock
      {"13-01-2026", "", "* * January, 1990 * *", 1},   // month 13
      {"garbage", "", "* * January, 1990 * *", 1},
      {"06-15-2026", "x5{F1}", "* * June, 2026 * *", 0},  // other keys do nothing
  };
  for (const Case& c : cases) {
    vc.clearTones();
    run(c.date, c.script);
    EXPECT_EQ(trimmedTitle(), c.title) << c.date << " " << c.script;
    EXPECT_EQ(std::count(vc.tones().begin(), vc.tones().end(), ToneRecord{135, 5}), c.beeps) << c.date;
  }
  // January 1990 begins on a Monday.
  run("12-15-2099", "{Down}");
  EXPECT_EQ(dayAt(0, 1), "1");
  EXPECT_EQ(lastDay(), 31);
}

// --- the calculator ---------------------------------------------------------------------------

class Calculator : public ::testing::Test {
 protected:
  // Each run draws the window afresh over the last one.
  void run(std::string_view script) {
    vc.clearTones();
    vc.script(std::string(script) + "{Esc}");
    runCalculator(vc, colors);
  }
  std::string row(int r) const { return vc.text(r, 7, 17); }
  static std::string field(const std::string& text) { return std::string(17 - text.size(), ' ') + text; }

  VirtualConsole vc;
  ColorTable colors = toolColors();
};

TEST_F(Calculator, ResultsOfTheEdgeCases) {
  struct Case {
    const char* script;
    const char* result;  // row 13
  };
  const Case cases[] = {
      {"5+3*2=", "16"},           // strictly left to right
      {"1/3=", "0.33333333"},     // eight decimals after a division
      {"24/2=", "12"},            // none when the quotient is whole
      {"1.25+1=", "2.25"},        // the decimals typed stay in force
      {"1.25+1{Enter}", "2.25"},
      {"10-12.5\n", "-2.5"},
      {"7/2=*3=", "10.5"},        // an operator goes on from the result
      {"7/2=3+1=", "4"},          // a digit starts a new calculation
      {"5+*2=", "10"},            // a second operator takes the place of the first
      {"6,4=", "6"},              // the comma is an operator that applies nothing
      {"1234567890123456+1=", "1234567890123457"},
      {"2.5*2.5=", "6.3"},        // one decimal typed: one shown
  };
  for (const Case& c : cases) {
    run(c.script);
    EXPECT_EQ(row(13), field(c.result)) << c.script;
    EXPECT_EQ(vc.tones().back(), (ToneRecord{135, 5})) << c.script;
  }
}

TEST_F(Calculator, TheWindowTheTotalTheEntryAndTheBlinkingOperator) {
  run("12+3");
  const auto& shots = vc.screensAtReads();
  const ScreenShot& afterPlus = shots[shots.size() - 2];
  EXPECT_EQ(afterPlus.text(8, 1, 27), u("╔═════════════════════════╗"));
  EXPECT_EQ(afterPlus.text(12, 1, 27), u("║ ║  ================== ║ ║"));
  EXPECT_EQ(afterPlus.text(19, 1, 27), u("║ ║ ESC=Exit    C=Clear ║ ║"));
  EXPECT_EQ(afterPlus.text(23, 1, 27), u("╚═════════════════════════╝"));
  EXPECT_EQ(afterPlus.text(10, 7, 17), field("12"));
  EXPECT_EQ(afterPlus.text(11, 6, 18), "+" + std::string(17, ' '));
  EXPECT_EQ(afterPlus.cursorRow, 18);
  EXPECT_EQ(afterPlus.cursorCol, 14);
  EXPECT_EQ(row(11), field("3"));
  EXPECT_EQ(vc.attrAt(11, 6), 0x80 | kMenuAttr) << "the pending operator blinks";
  EXPECT_EQ(vc.attrAt(20, 4), kHighlightAttr);
  EXPECT_EQ(vc.attrAt(9, 1), kMenuAttr);

  run("12+3C");
  EXPECT_EQ(vc.text(10, 6, 18), std::string(18, ' '));
  EXPECT_EQ(vc.text(11, 6, 18), std::string(18, ' '));
  EXPECT_EQ(row(13), std::string(17, ' '));
}

TEST_F(Calculator, SixteenCharactersAreTakenAndTheSeventeenthBeeps) {
  run("1234567890123456");
  EXPECT_EQ(row(11), field("1234567890123456"));
  EXPECT_TRUE(vc.tones().empty());
  run("12345678901234567");
  EXPECT_EQ(row(11), field("1234567890123456"));
  EXPECT_EQ(vc.tones(), (std::vector<ToneRecord>{{100, 5}, {135, 5}, {100, 5}}));
  run("1.234567890123456");
  EXPECT_EQ(vc.tones().size(), 3u);
}

TEST_F(Calculator, ADivisionByZeroWaitsForANewDivisor) {
  run("5/0=");
  EXPECT_EQ(vc.tones(), (std::vector<ToneRecord>{{130, 5}}));
  EXPECT_EQ(vc.text(11, 6, 18), "/" + std::string(17, ' '));
  EXPECT_EQ(vc.attrAt(11, 6), 0x80 | kMenuAttr);
  EXPECT_EQ(row(13), std::string(17, ' '));
  run("5/0=4=");
  EXPECT_EQ(row(13), field("1.25"));
}

TEST_F(Calculator, ATotalBeyondSixteenDigitsIsRefusedAndTheOperatorWaits) {
  run("99999999*999999999=");
  EXPECT_EQ(vc.tones(), (std::vector<ToneRecord>{{130, 5}}));
  EXPECT_EQ(row(13), field("Overflow"));
  EXPECT_EQ(vc.text(11, 6, 1), "*");
  run("99999999*999999999=2=");
  EXPECT_EQ(row(13), field("199999998"));
  // Sixteen integer digits with two decimals in force are shown with fewer decimals, inside the
  // window.
  run("0.25+1234567890123456=");
  EXPECT_EQ(row(13), field("1234567890123456"));
  EXPECT_EQ(vc.text(13, 24, 3), u(" ║ "));
}

}  // namespace
}  // namespace est
