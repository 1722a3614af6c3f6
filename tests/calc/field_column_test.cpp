/*
 * Scripts keystrokes into a virtual console, runs the column editor on a few short fields and
 * checks the texts, the key that ended it, the field it ended in and what the screen shows.
 */
#include "calc/field_column.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/virtual_console.h"

namespace est {
namespace {

// The index in field counts from 0, so 2 is the last of the three fields.
struct Case {
  const char* keys;
  std::array<std::string, 3> before;
  std::array<std::string, 3> after;
  Key ended;
  int field;
};

// Enter moves to the next field and ends the editor only in the last one; End ends it from
// whichever field the cursor is in.
TEST(FieldColumn, TheKeysOfTheColumnEditor) {
  const Case cases[] = {
      {"4{Enter}2{Enter}y{Enter}", {}, {"4", "2", "y"}, keys::kEnter, 2},
      {"{Up}{Up}x{End}", {}, {"x", "", ""}, keys::kEnd, 0},           // never above the first
      {"{Down}{Down}{Down}z{Esc}", {}, {"", "", "z"}, keys::kEsc, 2},  // nor below the last
      {"{Down}{Down}12345{Enter}", {}, {"", "", "125"}, keys::kEnter, 2},  // full: the last goes
      // Backspace takes the character before the cursor; typing then writes over the next.
      {"{Down}{Down}{Right}{Right}{Backspace}9{End}", {"", "", "abc"}, {"", "", "a9"}, keys::kEnd, 2},
      {"{Down}{Down}{Right}{Home}{Del}{End}", {"", "", "abc"}, {"", "", "bc"}, keys::kEnd, 2},
      {"{Down}{Down}{Right}{Right}{Right}{Right}d{Left}{Left}q{End}", {"", "", "ab"}, {"", "", "aqd"}, keys::kEnd, 2},
      {"Y{Enter}{End}", {"N", "", ""}, {"Y", "", ""}, keys::kEnd, 1},
  };
  // Typing 12345 into the width of 3 leaves 125, as each further digit replaces the last.
  const std::array<int, 3> widths = {1, 1, 3};
  for (const Case& c : cases) {
    VirtualConsole console;
    console.script(c.keys);
    std::array<std::string, 3> texts = c.before;
    const FieldColumnResult r = editFieldColumn(console, texts, {8, 50, widths});
    EXPECT_EQ(texts, c.after) << c.keys;
    EXPECT_EQ(r.key, c.ended) << c.keys;
    EXPECT_EQ(r.field, c.field) << c.keys;
    EXPECT_EQ(console.keysLeft(), 0u) << c.keys;
    // The third field is on row 8 + 2 = 10, with underscores for unused positions: "a9" shows as
    // "a9_".
    EXPECT_EQ(console.text(10, 50, 3), (c.after[2] + "___").substr(0, 3)) << c.keys;
  }
}

TEST(FieldColumn, PageKeysOnlyBeep) {
  VirtualConsole console;
  console.script("{PgUp}{PgDn}{End}");
  std::array<std::string, 1> text{"a"};
  const std::array<int, 1> width = {2};
  editFieldColumn(console, text, {18, 49, width});
  EXPECT_EQ(text[0], "a");
  EXPECT_EQ(console.tones(), (std::vector<ToneRecord>{{2000, 1}, {2000, 1}}));
  EXPECT_EQ(console.text(18, 49, 2), "a_");
}

}  // namespace
}  // namespace est
