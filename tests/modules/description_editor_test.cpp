#include "modules/description_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "platform/virtual_console.h"

namespace est {
namespace {

struct SplitCase {
  const char* name;
  std::string text;
  std::string first, second, third;
};

class SplitDescription : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitDescription, BreaksAfterTheLastBlankThatFits) {
  const SplitCase& c = GetParam();
  DescriptionLines lines = splitDescription(c.text);
  EXPECT_EQ(lines[0], c.first);
  EXPECT_EQ(lines[1], c.second);
  EXPECT_EQ(lines[2], c.third);
}

const std::string a70(70, 'a');
const std::string b75(75, 'b');

INSTANTIATE_TEST_SUITE_P(
    Texts, SplitDescription,
    ::testing::Values(SplitCase{"Short", "4 color brochure", "4 color brochure", "", ""},
                      SplitCase{"ExactlyOneLine", b75, b75, "", ""},
                      SplitCase{"AtTheLastBlank", a70 + " 12 4567 tail", a70 + " 12 ", "4567 tail",
                                ""},
                      SplitCase{"ABlankJustPastTheLineDoesNotCount", b75 + " x", b75, " x", ""},
                      SplitCase{"ALongWordIsCut", std::string(80, 'w') + " end",
                                std::string(75, 'w'), "wwwww end", ""},
                      SplitCase{"WhatIsLeftOverIsDropped", std::string(230, 'z'),
                                std::string(75, 'z'), std::string(75, 'z'), std::string(75, 'z')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CleanDescription, ControlAndHighCharactersBecomeBlanksAndTrailingBlanksGo) {
  EXPECT_EQ(cleanDescription("ab\x01"
                             "cd\x7f"
                             "e\xe9\t  "),
            "ab cd e");
  EXPECT_EQ(cleanDescription("  ~`  "), "  ~`");
  EXPECT_EQ(cleanDescription("\r\n"), "");
}

TEST(SplitDescription, TheTicketNotesCutTheirThirdLineAtItsWidth) {
  const std::string text = std::string(150, 'a') + std::string(70, 'b') + " " + std::string(10, 'c');
  EXPECT_EQ(splitDescription(text)[2], std::string(70, 'b') + " ");
  EXPECT_EQ(splitDescription(text, true)[2], std::string(70, 'b') + " cccc");
}

class Desc : public ::testing::Test {
 protected:
  Desc() {
    state.colorTable[9] = 11;
    state.colorTable[10] = 1;
    state.colorTable[11] = 15;
    state.colorTable[12] = 1;
  }
  void run(const char* script) {
    vc.script(script);
    editDescription(vc, state);
    EXPECT_EQ(vc.keysLeft(), 0u);
  }
  VirtualConsole vc;
  SharedState state;
};

TEST_F(Desc, DrawsTheBoxAndTheLinesWithUnderscores) {
  state.description() = a70 + " bbbbbb";
  run("{Esc}");
  const ScreenShot& s = vc.screensAtReads().front();
  EXPECT_EQ(
      utf8FromCp437(s.rows[17 - 1]), "╔" + [] {
        std::string t;
        for (int i = 0; i < 77; ++i) t += "═";
        return t;
      }() + "╗ ");
  EXPECT_EQ(utf8FromCp437(s.rows[18 - 1]),
            "║      Description of Job. Press ESC to Exit. Hit F4 to Erase Description.    ║ ");
  EXPECT_EQ(s.text(20, 1, 2), cp437FromUtf8("║ "));
  EXPECT_EQ(s.text(20, 3, 75), a70 + " ____");
  EXPECT_EQ(s.text(21, 3, 75), "bbbbbb" + std::string(69, '_'));
  EXPECT_EQ(s.text(22, 3, 75), std::string(75, '_'));
  EXPECT_EQ(s.text(22, 78, 3), cp437FromUtf8(" ║ "));
  EXPECT_EQ(s.text(23, 1, 1), cp437FromUtf8("╚"));
  EXPECT_EQ(s.cursorRow, 20);
  EXPECT_EQ(s.cursorCol, 3);
  EXPECT_EQ(state.description(), a70 + " bbbbbb");
}

TEST_F(Desc, CutsTheDescriptionToThreeLinesOf75) {
  state.description() = std::string(230, 'x');
  run("{Esc}");
  EXPECT_EQ(state.description(), std::string(225, 'x'));
}

TEST_F(Desc, CleansBeforeAndAfterEditing) {
  state.description() =
      "ab\x01"
      "cd\xe9   ";
  run("{End}\xe9\x02{Esc}");
  EXPECT_EQ(state.description(), "ab cd");
}

TEST_F(Desc, EnterMovesToTheNextLineAndTheLinesAreJoinedDirectly) {
  run("one {Enter}two{Enter}three{Esc}");
  EXPECT_EQ(state.description(), "one twothree");
}

TEST_F(Desc, TypingOverwritesTheBeginningOfALine) {
  state.description() = "4 color brochure";
  run("2{Esc}");
  EXPECT_EQ(state.description(), "2 color brochure");
}

TEST_F(Desc, AfterTheLastLineTheEditingStartsOverAtTheFirst) {
  state.description() = "abc";
  run("{Enter}{Enter}{Enter}Z{Esc}");
  EXPECT_EQ(state.description(), "Zbc");
}

TEST_F(Desc, TypingBeyondColumn75Beeps) {
  run((std::string(76, 'y') + "{Esc}").c_str());
  EXPECT_EQ(state.description(), std::string(75, 'y'));
  ASSERT_EQ(vc.tones().size(), 1u);
  EXPECT_EQ(vc.tones()[0], (ToneRecord{2000, 1}));
}

TEST_F(Desc, F4ErasesAndTheEditingStartsOver) {
  state.description() = "old text " + std::string(80, 'o');
  run("{Down}{F4}new{Esc}");
  EXPECT_EQ(state.description(), "new");
  const ScreenShot& afterErase = vc.screensAtReads()[2];
  EXPECT_EQ(afterErase.text(20, 3, 75), std::string(75, '_'));
  EXPECT_EQ(afterErase.text(21, 3, 75), std::string(75, '_'));
  EXPECT_EQ(afterErase.cursorRow, 20);
}

TEST_F(Desc, F4IsRestoredAfterwards) {
  vc.functionKeys().define(4, "X");
  run("{Esc}");
  EXPECT_EQ(vc.functionKeys().text(4), "X");
  vc.functionKeys().clear();
  run("{Esc}");
  EXPECT_EQ(vc.functionKeys().text(4), "");
}

TEST_F(Desc, TheRowOffsetMovesTheBoxAndIsReset) {
  state.colorTable[0] = -10;
  vc.printAt(5, 1, std::string(80, '#'));
  vc.printAt(6, 1, std::string(80, '#'));
  vc.printAt(14, 1, std::string(80, '#'));
  state.description() = "moved";
  run("{Esc}");
  EXPECT_EQ(state.colorTable[0], 0);
  const ScreenShot& s = vc.screensAtReads().front();
  EXPECT_EQ(s.text(8, 8, 11), "Description");
  EXPECT_EQ(s.text(10, 3, 6), "moved_");
  EXPECT_EQ(s.cursorRow, 10);
  // The box area is blanked on the way out, and only the box area.
  for (int row = 7; row <= 13; ++row) EXPECT_EQ(vc.rowText(row), std::string(80, ' ')) << row;
  EXPECT_EQ(vc.rowText(6), std::string(80, '#'));
  EXPECT_EQ(vc.rowText(14), std::string(80, '#'));
}

TEST_F(Desc, WithoutAnOffsetTheBoxStandsAtRows17To23) {
  vc.printAt(16, 1, std::string(80, '#'));
  vc.printAt(24, 1, std::string(80, '#'));
  run("{Esc}");
  for (int row = 17; row <= 23; ++row) EXPECT_EQ(vc.rowText(row), std::string(80, ' ')) << row;
  EXPECT_EQ(vc.rowText(16), std::string(80, '#'));
  EXPECT_EQ(vc.rowText(24), std::string(80, '#'));
}

}  // namespace
}  // namespace est
