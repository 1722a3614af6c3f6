#include "modules/bindery_grid.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/virtual_console.h"
#include "shared/cost_file.h"

namespace est {
namespace {

// Bindery records 11-20 named OP11..OP20 (record 16 the crash-numbering machine) and the
// alternative sets 51-80 named R51..R80.
std::string costRecord(int64_t n) {
  std::string rec(kCostRecordLength, ' ');
  std::string name;
  if (n >= 11 && n <= 20) name = n == 16 ? "NUMBER/C" : "OP" + std::to_string(n) + "/L";
  if (n >= 51 && n <= 80) name = "R" + std::to_string(n) + "/L";
  writeText(rec, BinderyField::kOpCode, name);
  return rec;
}

class BinderyGrid : public ::testing::Test {
 protected:
  void run(std::string_view keys) {
    vc_.script(keys);
    runBinderyGrid(vc_, s_, costRecord);
    EXPECT_EQ(vc_.keysLeft(), 0u);
  }
  // The screen row of grid line k, from the equipment name to the difficulty.
  std::string line(int k) { return vc_.text(8 + k, 5, 68); }

  VirtualConsole vc_;
  SharedState s_;
};

TEST_F(BinderyGrid, ALineIsPackedAsNSRPDAndShownAgainTheSame) {
  // Line 1: 2 set-ups, PSS, 1 more run, half the quantity, difficulty 7.
  run("2{Enter}{Enter}x{Enter}1{Enter}5{Enter}7{Esc}");
  EXPECT_EQ(s_.wsColumn3[2], 2.1157f);
  run("{Esc}");
  EXPECT_EQ(line(1), "OP11           2___        _     x     _        1        50        7");
}

TEST_F(BinderyGrid, SetUpsAloneAreStoredWhole) {
  run("3{Esc}");
  EXPECT_EQ(s_.wsColumn3[2], 3.0f);
  run("{Esc}");
  // Blank digits show as "_"; a used line with no size code is on finished sheets.
  EXPECT_EQ(line(1), "OP11           3___        x     _     _        _        _0        _");
}

TEST_F(BinderyGrid, NoSetUpsAndNoRunsIsAnUnusedLineWhateverElseWasEntered) {
  s_.wsColumn3[3] = 4;
  // Line 2: set-ups 0, PARS, share 5, difficulty 9, runs 0.
  run("{Down}0{Enter}{Enter}{Enter}x{Enter}0{Enter}5{Enter}9{Esc}");
  EXPECT_EQ(s_.wsColumn3[3], 0.0f);
  run("{Esc}");
  EXPECT_EQ(line(2), "OP12           0___        _     _     _        _        _0        _");
}

TEST_F(BinderyGrid, AnXInPARSMovesTheMarkAndGoesOnAtTheRuns) {
  s_.wsColumn3[2] = 2.0f;  // finished sheets
  vc_.script("{Enter}{Enter}{Enter}x{Enter}3{Esc}");
  runBinderyGrid(vc_, s_, costRecord);
  EXPECT_EQ(s_.wsColumn3[2], 2.23f);
  // After the x the cursor went straight to the runs column.
  const auto& shots = vc_.screensAtReads();
  EXPECT_NE(shots.back().text(20, 5, 70).find("Enter Number of Additional Runs Through Equipment"),
            std::string::npos);
  EXPECT_EQ(vc_.text(9, 32, 13), "_     _     x");
}

TEST_F(BinderyGrid, TheCursorWalksTheCellsLineByLine) {
  // Down and Up keep the column, Shift+Tab goes back a cell (from a set-ups cell to the
  // difficulty of the line above), the last cell of line 10 ends the grid.
  run("1{Down}2{Down}{Up}{Shift-Tab}5{Enter}{Esc}");
  EXPECT_EQ(s_.wsColumn3[2], 1.0005f);
  EXPECT_EQ(s_.wsColumn3[3], 2.0f);
  // From line 1's set-ups Shift+Tab goes to line 1's difficulty; Up on line 1 is a plain step on.
  run("{Shift-Tab}6{Up}{Up}{Up}{Esc}");
  EXPECT_EQ(s_.wsColumn3[2], 1.0006f);
  EXPECT_EQ(s_.wsColumn3[3], 2.0f);
  run("{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}9{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{"
      "Down}");
  EXPECT_EQ(s_.wsColumn3[11], 9.0f);  // Down on line 10 steps on, off the last cell: the end
}

TEST_F(BinderyGrid, EnterThroughEveryCellEndsTheGridAndKeepsEveryLine) {
  s_.wsColumn3[2] = 2.1157f;
  s_.wsColumn3[6] = 4.1f;
  std::string keys;
  for (int i = 0; i < 70; ++i) keys += "{Enter}";
  run(keys);
  EXPECT_EQ(s_.wsColumn3[2], 2.1157f);
  EXPECT_EQ(s_.wsColumn3[6], 4.1f);
  EXPECT_EQ(s_.trimEntry(), " 4.1");
}

TEST_F(BinderyGrid, EscKeepsWhatIsTypedInTheCell) {
  run("{Down}{Down}{Down}{Down}6{Esc}");
  EXPECT_EQ(s_.wsColumn3[6], 6.0f);
  EXPECT_EQ(s_.trimEntry(), " 6");  // the TRIM line gives the trim entry, with its sign blank
}

TEST_F(BinderyGrid, TheNamesOfTheSectionInHandWithPadAndTrimFixed) {
  run("{Esc}");
  EXPECT_EQ(s_.columnCLabels[1], "OP11");
  EXPECT_EQ(s_.columnCLabels[3], "PAD ");
  EXPECT_EQ(s_.columnCLabels[5], "TRIM");
  EXPECT_EQ(s_.columnCLabels[0], "MSTK");
  EXPECT_EQ(s_.columnCLabels[11], "CAL ");
  // Record 16 is the crash-numbering machine, on line 6 (column C row 7).
  EXPECT_EQ(s_.crashNumbering(), 1);
  EXPECT_EQ(s_.crashNumberingRow(), 7);

  // Part 2's bindery set 1: records 51-60, lines 3 and 5 still PAD and TRIM; the crash-numbering
  // mark is not cleared by a set without one.
  s_.multiStock() = 2.1f;
  run("{Esc}");
  EXPECT_EQ(line(1).substr(0, 5), "R51  ");
  EXPECT_EQ(line(2).substr(0, 5), "R52  ");
  EXPECT_EQ(line(3).substr(0, 5), "PAD  ");
  EXPECT_EQ(line(4).substr(0, 5), "R54  ");
  EXPECT_EQ(line(5).substr(0, 5), "TRIM ");
  EXPECT_EQ(line(10).substr(0, 5), "R60  ");
  EXPECT_EQ(s_.crashNumbering(), 1);
  EXPECT_EQ(s_.crashNumberingRow(), 7);
}

TEST_F(BinderyGrid, KeysBeyondACellsWidthAreRefused) {
  run("123456{Enter}{Enter}{Enter}{Enter}77{Esc}");
  EXPECT_EQ(s_.wsColumn3[2], 1234.07f);
  // The "0" after the share digit stays on the screen however much is typed there.
  run("{Tab}{Tab}{Tab}{Tab}{Tab}99{Esc}");
  EXPECT_EQ(vc_.text(9, 62, 2), "90");
}

TEST_F(BinderyGrid, TheStatusLineIsCentredBetweenTheFrame) {
  run("{Esc}");
  const std::string message = "ESC=Exit   Enter Set-Ups for Bindery";
  const int start = 5 + (70 - static_cast<int>(message.size())) / 2;
  EXPECT_EQ(vc_.text(20, start, static_cast<int>(message.size())), message);
  EXPECT_EQ(vc_.text(20, 5, start - 5), std::string(static_cast<size_t>(start - 5), ' '));
}

}  // namespace
}  // namespace est
