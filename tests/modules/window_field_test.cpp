/*
 * Drives the window field editor with scripted keys on a virtual console and checks the value
 * table, the key reported and the text left on the screen. Value and width tables are indexed by
 * field number from 1, so entry 0 is a filler. The editor changes the caller's values, field and
 * row in place, which is why the tests read them back after the call.
 */
#include "modules/window_field.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/virtual_console.h"

namespace est {
namespace {

constexpr int kRow = 10;
constexpr int kCol = 20;

struct SingleCase {
  const char* name;
  const WindowFieldRules* rules;
  const char* value;  // field 1, width 5
  const char* script;
  const char* result;
  // The key the editor returns, which need not be the one typed: Tab in the grid comes back as
  // Enter.
  Key last;
  const char* shown;  // the field on the screen afterwards, and the column after it
};

class SingleField : public ::testing::TestWithParam<SingleCase> {};

TEST_P(SingleField, EditsTheFieldAndReportsTheKey) {
  const SingleCase& c = GetParam();
  VirtualConsole vc;
  // The bar stands in the column just past the five-wide field, so reading six columns back shows
  // whether anything was written there.
  vc.printAt(kRow, kCol + 5, "|");
  vc.script(c.script);
  std::array<std::string, 2> values = {"", c.value};
  const std::array<int, 2> widths = {0, 5};
  WindowFields f{values, widths, 1, 1, 1, kRow, kCol};
  EXPECT_EQ(editWindowField(vc, f, *c.rules), c.last);
  EXPECT_EQ(values[1], c.result);
  EXPECT_EQ(vc.text(kRow, kCol, 6), c.shown);
  // Keys left over would mean the editor returned before the script ended.
  EXPECT_EQ(vc.keysLeft(), 0u);
}

// The cases below tell the sets apart: Right copies a character in plain but not in card, End
// keeps text typed into an empty field in card but not in plain, and cell turns letters to
// capitals and keeps typed text on Esc.
const WindowFieldRules* const plain = &kPlainFieldRules;
const WindowFieldRules* const card = &kCardFieldRules;
const WindowFieldRules* const cell = &kGridCellRules;

// Typing covers the old value column by column, and a discarded edit leaves the screen that way:
// "ab" over HELLO shows abLLO while the value stays HELLO. An accepted edit is padded with
// underscores instead. The case name becomes the test name, so it must be unique and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Keys, SingleField,
    ::testing::Values(
        SingleCase{"EnterWithNothingTypedKeepsTheValue", plain, "ABC", "{Enter}", "ABC",
                   keys::kEnter, "ABC__|"},
        SingleCase{"TypedTextReplacesTheValue", plain, "HELLO", "ab{Enter}", "ab", keys::kEnter,
                   "ab___|"},
        SingleCase{"ShowsOverTheValueWhileTyping", plain, "HELLO", "ab{Esc}", "HELLO", keys::kEsc,
                   "abLLO|"},
        SingleCase{"BackspaceLeavesAnUnderscore", plain, "HELLO", "abc{Backspace}{Left}{Esc}",
                   "HELLO", keys::kEsc, "a__LO|"},
        // A key past the width shows just after the field and is wiped at once.
        SingleCase{"KeysBeyondTheWidthAreRefused", plain, "", "abcdefgh{Enter}", "abcde",
                   keys::kEnter, "abcde "},
        SingleCase{"RightTakesTheValuesNextCharacter", plain, "HELLO", "{Right}{Right}X{Enter}",
                   "HEX", keys::kEnter, "HEX__|"},
        SingleCase{"RightIsIgnoredInTheCards", card, "HELLO", "{Right}X{Enter}", "X", keys::kEnter,
                   "X____|"},
        SingleCase{"UpAndDownAcceptASingleField", plain, "1", "7{Up}", "7", keys::kUp, "7____|"},
        SingleCase{"EndDiscardsTheBuffer", plain, "", "ab{End}", "", keys::kEnd, "ab___|"},
        SingleCase{"EndKeepsTheBufferOfAnEmptyCardField", card, "", "ab{End}", "ab", keys::kEnd,
                   "ab___|"},
        SingleCase{"EndDoesNotReplaceAFilledCardField", card, "XY", "ab{End}", "XY", keys::kEnd,
                   "ab___|"},
        SingleCase{"EscDiscardsTheBuffer", card, "XY", "ab{Esc}", "XY", keys::kEsc, "ab___|"},
        SingleCase{"EscKeepsTheBufferInTheGrid", cell, "XY", "ab{Esc}", "AB", keys::kEsc, "AB___|"},
        SingleCase{"TabIsEnterInTheGrid", cell, "", "x{Tab}", "X", keys::kEnter, "X____|"},
        SingleCase{"ShiftTabKeepsAndEndsInTheGrid", cell, "", "3{Shift-Tab}", "3", keys::kShiftTab,
                   "3____|"},
        SingleCase{"ShiftTabIsIgnoredElsewhere", plain, "", "3{Shift-Tab}{Enter}", "3",
                   keys::kEnter, "3____|"},
        SingleCase{"OtherExtendedKeysAreIgnored", plain, "", "1{Home}{PgDn}{F3}2{Enter}", "12",
                   keys::kEnter, "12___|"}),
    [](const auto& info) { return std::string(info.param.name); });

// With field 2 as the whole group, Enter leaves the field number at 3, one past the end. In the
// three-field group below, Enter on the last field leaves it at 3, the field itself.
TEST(SingleField, AnAcceptedFieldStepsToTheNextRow) {
  VirtualConsole vc;
  vc.script("9{Enter}");
  std::array<std::string, 4> values = {"", "", "", ""};
  const std::array<int, 4> widths = {0, 2, 2, 2};
  WindowFields f{values, widths, 2, 2, 2, kRow, kCol};
  editWindowField(vc, f, kCardFieldRules);
  EXPECT_EQ(values[2], "9");
  EXPECT_EQ(f.field, 3);
  EXPECT_EQ(f.row, kRow + 1);
}

// Enter alone, with nothing typed, is enough to shorten the stored value: ABCDEFG becomes ABCD at
// width 4.
TEST(SingleField, AValueLongerThanTheWidthIsCutInTheTableToo) {
  VirtualConsole vc;
  vc.script("{Enter}");
  std::array<std::string, 2> values = {"", "ABCDEFG"};
  const std::array<int, 2> widths = {0, 4};
  WindowFields f{values, widths, 1, 1, 1, kRow, kCol};
  editWindowField(vc, f);
  EXPECT_EQ(values[1], "ABCD");
  EXPECT_EQ(vc.text(kRow, kCol, 5), "ABCD ");
}

// A group of three fields on rows 10-12: Enter and Down move on, Up moves back, leaving the
// group at either end ends the editor.
TEST(FieldGroup, MovesBetweenTheRowsAndEndsPastEitherEnd) {
  struct Case {
    const char* script;
    std::array<const char*, 3> result;
    Key last;
    int field;
  };
  // In the second case two Downs reach field 3, 9 is stored there and 8 in field 2 on the way up,
  // and the last Up leaves from field 1. In the fourth, Esc drops the 7 and the field number stays
  // at 2.
  const Case cases[] = {
      {"1{Enter}2{Down}3{Enter}", {"1", "2", "3"}, keys::kEnter, 3},
      {"{Down}{Down}9{Up}8{Up}{Up}", {"a", "8", "9"}, keys::kUp, 1},
      {"{Up}", {"a", "b", "c"}, keys::kUp, 1},
      {"{Down}7{Esc}", {"a", "b", "c"}, keys::kEsc, 2},
  };
  for (const Case& k : cases) {
    VirtualConsole vc;
    vc.script(k.script);
    std::array<std::string, 4> values = {"", "a", "b", "c"};
    const std::array<int, 4> widths = {0, 3, 3, 3};
    WindowFields f{values, widths, 1, 3, 1, kRow, kCol};
    EXPECT_EQ(editWindowField(vc, f, kCardFieldRules), k.last) << k.script;
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(values[i + 1], k.result[i]) << k.script;
    EXPECT_EQ(f.field, k.field) << k.script;
    // Row and field must move together: field 2 belongs on row 11.
    EXPECT_EQ(f.row, kRow + k.field - 1) << k.script;
  }
}

TEST(FieldGroup, EachFieldShowsItsValueAndUnderscoresWhenItIsReached) {
  VirtualConsole vc;
  vc.script("{Down}{Esc}");
  std::array<std::string, 3> values = {"", "12", "x"};
  const std::array<int, 3> widths = {0, 4, 3};
  WindowFields f{values, widths, 1, 2, 1, kRow, kCol};
  editWindowField(vc, f);
  EXPECT_EQ(vc.text(kRow, kCol, 4), "12__");
  EXPECT_EQ(vc.text(kRow + 1, kCol, 3), "x__");
  EXPECT_EQ(vc.cursorRow(), kRow + 1);
  EXPECT_EQ(vc.cursorCol(), kCol);
}

}  // namespace
}  // namespace est
