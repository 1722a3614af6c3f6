#include "modules/options_window.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "platform/virtual_console.h"

namespace est {
namespace {

// The window over a worksheet of four quantities (the third unused unless given).
class OptionsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ws_[9] = 1000.2f;  // carbonless parts ride on the first quantity
    ws_[10] = 2000;
    ws_[11] = 0;
    ws_[12] = 4000;
    for (size_t i = 0; i < colors_.size(); ++i) colors_[i] = static_cast<float>(i % 8);
  }
  // Runs the window on the keys; every key must be taken.
  void run(std::string_view keys, bool withNotes = false) {
    vc_.script(keys);
    colors_[0] = withNotes ? kOptionsWithTicketNotes : 0;
    editOptions(vc_, colors_, ws_, e_, notes_);
    EXPECT_EQ(vc_.keysLeft(), 0u) << vc_.dump();
    EXPECT_EQ(colors_[0], 0);
  }
  // Whether the program waited for a key with the cursor at row, column.
  int readsAt(int row, int col) const {
    int n = 0;
    for (const ScreenShot& s : vc_.screensAtReads()) n += s.cursorRow == row && s.cursorCol == col;
    return n;
  }

  VirtualConsole vc_;
  ColorTable colors_{};
  std::array<float, 13> ws_{};
  OptionEntries e_{};
  std::string notes_;
};

TEST_F(OptionsWindowTest, TheWindowWithItsQuantitiesValuesAndStatusLine) {
  e_[1] = "BLK/RED";
  e_[2] = "25";
  e_[5] = "20";
  e_[8] = "FOLDERS";
  e_[11] = "12.5";
  e_[22] = "7";
  run("{Esc}");
  const ScreenShot& s = vc_.screensAtReads().back();
  EXPECT_EQ(utf8FromCp437(s.text(4, 13, 54)), "╓────────────────────────────────────────────────────╖");
  EXPECT_EQ(utf8FromCp437(s.text(5, 13, 54)), "║ 1. Colors Req'd-BLK/RED/Etc:  BLK/RED/___/___/___  ║");
  EXPECT_EQ(utf8FromCp437(s.text(6, 13, 54)), "║ 2. Enter Cost of PMS Mixing: $25________ %MU 20___ ║");
  // The first quantity as its whole number, the others as they stand; 0 too.
  EXPECT_EQ(utf8FromCp437(s.text(10, 13, 54)), "║    ITEM        1000     2000     0        4000     ║");
  EXPECT_EQ(utf8FromCp437(s.text(12, 13, 54)), "║ 5. FOLDERS___ $12.5____$________$________$________ ║");
  EXPECT_EQ(utf8FromCp437(s.text(14, 13, 54)), "║ 7. __________ $________$________$________$7_______ ║");
  EXPECT_EQ(utf8FromCp437(s.text(16, 13, 54)), "║    ESC=Worksheet    E=Erase     1-7=Revise Line    ║");
  EXPECT_EQ(utf8FromCp437(s.text(17, 13, 54)), "╙────────────────────────────────────────────────────╜");
  EXPECT_EQ(s.cursorRow, 16);
  EXPECT_EQ(s.cursorCol, 39);
  // Without the parameter 10 no notes follow.
  EXPECT_FALSE(vc_.contains("Job Ticket Notes"));
}

TEST_F(OptionsWindowTest, RevisingLineThreeRunsOnThroughTheItemsUntilQ) {
  e_[1] = "BLACK";
  e_[2] = "30";
  // Line 3 cost and mark-up; line 4 left empty asks no mark-up; item 5 with its prices at
  // quantities 1, 2 and 4 (3 is not in use); Q at item 6's description stops.
  run("3" "40{Enter}15{Enter}" "{Enter}" "LABELS{Enter}1{Enter}2{Enter}4{Enter}" "q{Enter}" "W");
  EXPECT_EQ(e_[1], "BLACK");
  EXPECT_EQ(e_[2], "30");
  EXPECT_EQ(e_[3], "40");
  EXPECT_EQ(e_[6], "15");
  EXPECT_EQ(e_[4], "");
  EXPECT_EQ(e_[7], "");
  EXPECT_EQ(e_[8], "LABELS");
  EXPECT_EQ(e_[11], "1");
  EXPECT_EQ(e_[14], "2");
  EXPECT_EQ(e_[17], "");  // quantity 3 is 0: not asked
  EXPECT_EQ(e_[20], "4");
  EXPECT_EQ(e_[9], "");  // "q" is no description
  // The prices of item 5 were read at columns 30, 39 and 57 of row 12, never at 48.
  EXPECT_EQ(readsAt(12, 30), 1);
  EXPECT_EQ(readsAt(12, 39), 1);
  EXPECT_EQ(readsAt(12, 48), 0);
  EXPECT_EQ(readsAt(12, 57), 1);
}

TEST_F(OptionsWindowTest, ASlashBlanksTheWholeLineAndTheRevisionGoesOn) {
  e_[2] = "25";
  e_[5] = "20";
  e_[8] = "TABS";
  for (int q : {11, 14, 17, 20}) e_[static_cast<size_t>(q)] = "9";
  run("2/{Enter}" "{Enter}{Enter}" "/{Enter}" "{Esc}" "{Esc}");
  EXPECT_EQ(e_[2], "");
  EXPECT_EQ(e_[5], "");
  EXPECT_EQ(e_[8], "");
  for (int q : {11, 14, 17, 20}) EXPECT_EQ(e_[static_cast<size_t>(q)], "") << q;
  EXPECT_EQ(vc_.text(6, 45, 10), "__________");
}

TEST_F(OptionsWindowTest, EscStopsWithoutTakingTheFieldAndEEmptiesEverything) {
  e_[3] = "12";
  run("3" "99{Esc}" "W");
  EXPECT_EQ(e_[3], "12");
  run("e{Esc}");
  for (int n = 1; n <= 22; ++n) EXPECT_EQ(e_[static_cast<size_t>(n)], "") << n;
  EXPECT_EQ(vc_.text(6, 45, 10), "__________");
}

TEST_F(OptionsWindowTest, F4EmptiesTheFieldAndMoneyFieldsTakeOnlyNumbers) {
  e_[1] = "BLK/RED";
  e_[2] = "25";
  // F4 empties the colours; letters and then an exponent in the PMS cost are refused with the
  // alert and the field asked again; 35.50 is taken, then 1e9 refused for its mark-up and 10 taken.
  run("1{F4}" "abc{Enter}" "1e9{Enter}" "35.50{Enter}" "1e9{Enter}" "10{Enter}" "Q{Enter}" "W");
  EXPECT_EQ(e_[1], "");
  EXPECT_EQ(e_[2], "35.50");
  EXPECT_EQ(e_[5], "10");
  int alerts = 0;
  const auto& t = vc_.tones();
  for (size_t i = 0; i + 2 < t.size(); ++i) {
    alerts += t[i] == ToneRecord{1000, 1} && t[i + 1] == ToneRecord{2000, 1} && t[i + 2] == ToneRecord{1000, 1};
  }
  EXPECT_EQ(alerts, 3);
  EXPECT_TRUE(vc_.screensAtReads().size() > 0);
  // F4 means what it meant before once the window is closed.
  EXPECT_EQ(vc_.functionKeys().text(4), "");
}

TEST_F(OptionsWindowTest, OtherKeysDoNothing) {
  e_[1] = "BLK";
  run("8X{F2}{Down}W");
  EXPECT_EQ(e_[1], "BLK");
}

TEST_F(OptionsWindowTest, TheJobTicketNotesFollowWhenAskedFor) {
  notes_ = std::string(69, 'a') + " " + std::string(10, 'b');  // 80 characters, a blank at 70
  run("{Esc}{Esc}", true);
  const ScreenShot& s = vc_.screensAtReads().back();
  EXPECT_EQ(utf8FromCp437(s.text(19, 1, 79)), "╓" + [] {
    std::string l;
    for (int i = 0; i < 77; ++i) l += "─";
    return l;
  }() + "╖");
  EXPECT_EQ(utf8FromCp437(s.text(20, 1, 79)),
            "║      Job Ticket Notes. Press ESC to Exit. Hit F4 to Erase Description.      ║");
  EXPECT_EQ(s.text(22, 3, 75), std::string(69, 'a') + " _____");
  EXPECT_EQ(s.text(23, 3, 75), std::string(10, 'b') + std::string(65, '_'));
  EXPECT_EQ(notes_, std::string(69, 'a') + " " + std::string(10, 'b'));
  EXPECT_EQ(vc_.cursorRow(), 1);
  EXPECT_EQ(vc_.cursorCol(), 1);
}

TEST_F(OptionsWindowTest, NotesAreEditedAsThreeLinesJoinedAndF4StartsThemAgain) {
  notes_ = "OLD NOTE";
  // F4 empties the notes; then a line typed, Enter to the next, another, and Esc.
  run("W" "{F4}" "RUSH JOB {Enter}" "CALL MARY{Esc}", true);
  EXPECT_EQ(notes_, "RUSH JOB CALL MARY");
}

TEST_F(OptionsWindowTest, NotesAreCleanedAndKeptTo225Characters) {
  // Without a blank the lines are cut at 75; the third line is cut too, and what is beyond the
  // three lines was never shown.
  notes_ = std::string(250, 'x');
  run("W{Esc}", true);
  EXPECT_EQ(notes_, std::string(225, 'x'));
  notes_ = "ONE\x07TWO\t   ";
  run("W{Esc}", true);
  EXPECT_EQ(notes_, "ONE TWO");
}

}  // namespace
}  // namespace est
