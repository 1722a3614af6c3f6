#include "modules/markup_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "modules/window_field.h"
#include "platform/cp437.h"
#include "platform/virtual_console.h"

namespace est {
namespace {

constexpr int kCol = 7;
constexpr int kRow = 2;

class MarkupTable : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* defaults[] = {"0", " 35", " 40", "40", "30", "30", "15", "50", "20"};
    for (int i = 0; i <= 8; ++i) jobs_[static_cast<size_t>(i)] = defaults[i];
    parts_[0] = "0";
  }
  void run(std::string_view keys) {
    vc_.script(keys);
    editMarkupTable(vc_, kCol, kRow, parts_, jobs_);
    EXPECT_EQ(vc_.keysLeft(), 0u) << vc_.dump();
  }
  // The value shown on the line of a department (1-8).
  std::string shown(int line) const { return vc_.text(kRow + 2 + line, kCol + 30, 3); }
  int alerts() const {
    int n = 0;
    const auto& t = vc_.tones();
    for (size_t i = 0; i + 2 < t.size(); ++i) {
      n += t[i] == ToneRecord{1000, 1} && t[i + 1] == ToneRecord{2000, 1} && t[i + 2] == ToneRecord{1000, 1};
    }
    return n;
  }

  VirtualConsole vc_;
  std::array<std::string, 12> parts_{};
  std::array<std::string, 21> jobs_{};
};

TEST_F(MarkupTable, TheTableBesideTheWorksheet) {
  run("x{Esc}");
  const ScreenShot& s = vc_.screensAtReads().front();
  EXPECT_EQ(utf8FromCp437(s.text(3, 7, 35)), "╓─Department──────────────────%MU─╖");
  EXPECT_EQ(utf8FromCp437(s.text(5, 7, 35)), "║ Camera/Stripping......... │ 35  ║");
  EXPECT_EQ(utf8FromCp437(s.text(12, 7, 35)), "║ Minimum Stock............ │ 20  ║");
  EXPECT_EQ(utf8FromCp437(s.text(14, 7, 35)), "╙─ESC=Exit!  D=Defaults  R=Revise─╜");
  EXPECT_EQ(s.cursorRow, 14);
  EXPECT_EQ(s.cursorCol, 25);
  EXPECT_EQ(parts_[0], "0");
}

TEST_F(MarkupTable, ARevisedLineIsCopiedInAndMarksTheTable) {
  // Down to Press, 45 there, Enter through the rest (Enter after the last line ends); then Esc.
  run("r{Down}{Down}{Down}45{Enter}{Enter}{Enter}{Enter}{Enter}{Esc}");
  EXPECT_EQ(jobs_[4], "45");
  EXPECT_EQ(jobs_[1], " 35");  // untouched lines keep their text
  EXPECT_EQ(parts_[0], "1");
  EXPECT_EQ(shown(4), "45 ");
}

TEST_F(MarkupTable, TheSameValueTypedAgainIsNoRevision) {
  run("R35{Enter}{End}{Esc}");
  EXPECT_EQ(jobs_[1], " 35");
  EXPECT_EQ(parts_[0], "0");
}

TEST_F(MarkupTable, UpOnTheFirstLineAndRightDoNothingEndKeepsOnlyIntoAnEmptyLine) {
  jobs_[6] = "";
  // Up on the first line is ignored, so 2 and 5 build "25" there; Right takes nothing; End on a
  // filled line drops what was typed there.
  run("R2{Up}5{Right}{Down}9{End}{Esc}");
  EXPECT_EQ(jobs_[1], "25");
  EXPECT_EQ(jobs_[2], " 40");
  run("R{Down}{Down}{Down}{Down}{Down}7{End}{Esc}");
  EXPECT_EQ(jobs_[6], "7");
}

TEST_F(MarkupTable, EscDropsTheWholeRevision) {
  run("R10{Down}20{Down}30{Esc}{Esc}");
  EXPECT_EQ(jobs_[1], " 35");
  EXPECT_EQ(jobs_[2], " 40");
  EXPECT_EQ(parts_[0], "0");
  EXPECT_EQ(shown(1), "35 ");
}

TEST_F(MarkupTable, DefaultsAreAskedForWithD) {
  parts_[0] = "1";
  run("d");
  EXPECT_EQ(jobs_[1], "D");
  EXPECT_EQ(parts_[0], "0");
}

TEST_F(MarkupTable, LettersAndExponentsAreRefusedUntilCorrected) {
  // "1e9" on line 1 and "ab" on line 3 are refused: the alert, the message, and the lines edited
  // again from the first refused one. 60 goes on line 1, but End on line 3 keeps nothing over
  // "ab", so it is refused once more; 5 there, and the revision is taken.
  run("R1e9{Enter}{Enter}ab{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}"
      "60{Enter}{Enter}5{End}"
      "5{Enter}{End}"
      "{Esc}");
  EXPECT_EQ(alerts(), 2);
  EXPECT_TRUE(std::any_of(vc_.screensAtReads().begin(), vc_.screensAtReads().end(), [](const ScreenShot& s) {
    return s.text(18, 2, 50) == "Mark-Ups Must Be Numbers. Correct The Line or ESC.";
  }));
  EXPECT_EQ(jobs_[1], "60");
  EXPECT_EQ(jobs_[3], "5");
  EXPECT_EQ(parts_[0], "1");
  EXPECT_EQ(vc_.text(18, 2, 50), std::string(50, ' '));
}

}  // namespace
}  // namespace est
