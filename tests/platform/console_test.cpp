#include "platform/console.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

#include <functional>

#include "platform/cp437.h"
#include "platform/error.h"
#include "platform/virtual_console.h"

namespace est {
namespace {

using testsupport::errorOf;

TEST(ConsoleModel, StartsAsABlankGreyOnBlackScreen) {
  VirtualConsole con;
  EXPECT_EQ(con.rowText(1), std::string(80, ' '));
  EXPECT_EQ(con.attrAt(25, 80), 0x07);
  EXPECT_EQ(con.cursorRow(), 1);
  EXPECT_EQ(con.cursorCol(), 1);
}

TEST(ConsoleModel, PrintIsCutAtColumn80) {
  VirtualConsole con;
  con.printAt(3, 78, "ABCDE");
  EXPECT_EQ(con.text(3, 76, 5), "  ABC");
  EXPECT_EQ(con.rowText(4), std::string(80, ' '));
  EXPECT_EQ(con.cursorCol(), 81);
  con.print("Z");  // the cursor stands past the edge: nothing more is drawn
  EXPECT_EQ(con.text(3, 80, 1), "C");
  EXPECT_EQ(con.rowText(4), std::string(80, ' '));
}

TEST(ConsoleModel, PrintMovesTheCursorAndDrawsControlBytesAsCharacters) {
  VirtualConsole con;
  con.locate(10, 5);
  con.print("ab");
  con.print("\r\x07");
  EXPECT_EQ(con.cursorRow(), 10);
  EXPECT_EQ(con.cursorCol(), 9);
  EXPECT_EQ(con.text(10, 5, 4), "ab\r\x07");
  EXPECT_EQ(con.rowUtf8(10).substr(4, 2 + 3 + 3), "ab♪•");
}

TEST(ConsoleModel, ColourAttributes) {
  struct Case {
    int fg, bg;
    uint8_t attr;
  };
  const Case cases[] = {
      {7, 0, 0x07},  {15, 1, 0x1F},      {0, 7, 0x70},         {4, 0, 0x04},
      {20, 7, 0xF4},  // 16 + red: blinking red on grey
      {31, 15, 0xFF}, {16, 0, 0x80},     {14, 9, 0x1E},        // background 9 shows as blue
  };
  for (const auto& c : cases) {
    VirtualConsole con;
    con.color(c.fg, c.bg);
    EXPECT_EQ(con.currentAttr(), c.attr) << "COLOR " << c.fg << "," << c.bg;
    con.printAt(2, 2, "x");
    EXPECT_EQ(con.attrAt(2, 2), c.attr) << "COLOR " << c.fg << "," << c.bg;
    EXPECT_EQ(con.attrAt(2, 3), 0x07);
  }
}

TEST(ConsoleModel, ForegroundOnlyKeepsTheBackground) {
  VirtualConsole con;
  con.color(14, 1);
  con.color(18);
  EXPECT_EQ(con.foreground(), 18);
  EXPECT_EQ(con.background(), 1);
  EXPECT_EQ(con.currentAttr(), 0x80 | 0x10 | 0x02);
}

TEST(ConsoleModel, IllegalColoursAndPositionsRaiseError5) {
  VirtualConsole con;
  EXPECT_EQ(errorOf([&] { con.color(32, 0); }), kErrIllegalFunctionCall);
  EXPECT_EQ(errorOf([&] { con.color(-1, 0); }), kErrIllegalFunctionCall);
  EXPECT_EQ(errorOf([&] { con.color(7, 16); }), kErrIllegalFunctionCall);
  EXPECT_EQ(errorOf([&] { con.locate(0, 1); }), kErrIllegalFunctionCall);
  EXPECT_EQ(errorOf([&] { con.locate(26, 1); }), kErrIllegalFunctionCall);
  EXPECT_EQ(errorOf([&] { con.locate(1, 0); }), kErrIllegalFunctionCall);
  EXPECT_EQ(errorOf([&] { con.printAt(1, 81, "x"); }), kErrIllegalFunctionCall);
  EXPECT_EQ(errorOf([&] { con.clearSpan(25, 81, 1); }), kErrIllegalFunctionCall);
  EXPECT_EQ(con.currentAttr(), 0x07);
  EXPECT_EQ(errorOf([&] { con.locate(25, 80); }), 0);
}

TEST(ConsoleModel, ClearSpanBlanksInTheCurrentColoursAndLeavesTheCursor) {
  VirtualConsole con;
  con.printAt(5, 1, std::string(80, 'x'));
  con.locate(1, 1);
  con.color(0, 7);
  con.clearSpan(5, 10, 3);
  EXPECT_EQ(con.text(5, 8, 7), "xx   xx");
  EXPECT_EQ(con.attrAt(5, 9), 0x07);
  EXPECT_EQ(con.attrAt(5, 10), 0x70);
  EXPECT_EQ(con.attrAt(5, 12), 0x70);
  EXPECT_EQ(con.attrAt(5, 13), 0x07);
  EXPECT_EQ(con.cursorRow(), 1);
  EXPECT_EQ(con.cursorCol(), 1);

  con.clearSpan(5, 78, 10);  // cut at the edge
  EXPECT_EQ(con.text(5, 76, 5), "xx   ");
  EXPECT_EQ(con.rowText(6), std::string(80, ' '));
  con.clearSpan(5, 1, 0);
  EXPECT_EQ(con.text(5, 1, 1), "x");
}

TEST(ConsoleModel, ClearFillsWithTheCurrentColoursAndHomesTheCursor) {
  VirtualConsole con;
  con.printAt(12, 40, "text");
  con.color(15, 1);
  con.clear();
  EXPECT_EQ(con.rowText(12), std::string(80, ' '));
  EXPECT_EQ(con.attrAt(1, 1), 0x1F);
  EXPECT_EQ(con.attrAt(25, 80), 0x1F);
  EXPECT_EQ(con.cursorRow(), 1);
  EXPECT_EQ(con.cursorCol(), 1);
}

TEST(ConsoleModel, CursorVisibility) {
  VirtualConsole con;
  EXPECT_FALSE(con.cursorVisible());
  con.locate(18, 2, true);
  EXPECT_TRUE(con.cursorVisible());
  con.locate(22, 40);
  EXPECT_TRUE(con.cursorVisible());
  con.showCursor(false);
  EXPECT_FALSE(con.cursorVisible());
}

TEST(ConsoleModel, FramesShowAsUnicodeAndTheDumpNumbersTheRows) {
  VirtualConsole con;
  con.printAt(7, 25, cp437FromUtf8("╔═╗"));
  con.printAt(8, 25, cp437FromUtf8("║é║"));
  EXPECT_EQ(con.text(7, 25, 3), "\xC9\xCD\xBB");
  EXPECT_EQ(con.rowUtf8(7).substr(24, 9), "╔═╗");
  const std::string dump = con.dump();
  EXPECT_NE(dump.find("\n07|" + std::string(24, ' ') + "╔═╗\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\n08|" + std::string(24, ' ') + "║é║\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\n25|\n"), std::string::npos) << dump;
}

TEST(ConsoleModel, SetCellAndCell) {
  VirtualConsole con;
  con.setCell(25, 80, Cell{0xDB, 0x8E});
  EXPECT_EQ(con.cell(25, 80), (Cell{0xDB, 0x8E}));
  EXPECT_EQ(errorOf([&] { con.cell(26, 1); }), kErrIllegalFunctionCall);
}

// A notice stands over its row until the work it announced is done; the row then shows what it
// showed before, unless something else has been drawn there since.
TEST(ConsoleNotice, PutsBackTheRowItCoveredUnlessItWasDrawnOver) {
  struct Case {
    const char* name;
    std::function<void(Console&)> between;
    bool putBack;
  };
  const Case cases[] = {
      {"nothing in between", [](Console&) {}, true},
      {"a second notice over the first",
       [](Console& c) {
         c.beginNotice(22);
         c.printAt(22, 30, "Locking File...   ");
         c.noticeShown();
       },
       true},
      {"the row drawn over", [](Console& c) { c.printAt(22, 2, "  $/M:     $95.39"); }, false},
      {"a new screen", [](Console& c) { c.clear(); }, false},
  };
  for (const Case& k : cases) {
    VirtualConsole c;
    c.printAt(22, 1, "|TC=TmC,JT=JbT,SEG|");
    const std::string before = c.rowText(22);
    c.beginNotice(22);
    c.clearSpan(22, 2, 79);
    c.printAt(22, 33, "Saving Data...");
    c.noticeShown();
    k.between(c);
    const std::string drawn = c.rowText(22);
    EXPECT_EQ(c.endNotice(), k.putBack) << k.name;
    EXPECT_EQ(c.rowText(22), k.putBack ? before : drawn) << k.name;
    EXPECT_FALSE(c.notice().has_value()) << k.name;
    EXPECT_FALSE(c.endNotice()) << k.name << ": a notice is put back once";
  }
}

TEST(ConsoleKeys, F1TypesAStarAndEnter) {
  VirtualConsole con;
  con.functionKeys().defineSuiteKeys();
  con.pressKeys({keys::kF1, keys::kF8, keys::kF3, 'q'});
  EXPECT_EQ(con.readKey(), '*');
  EXPECT_EQ(con.readKey(), keys::kEnter);
  EXPECT_EQ(con.readKey(), 'Z');
  EXPECT_EQ(con.readKey(), keys::kF3);  // no text: the key itself
  EXPECT_EQ(con.readKey(), 'q');
  EXPECT_EQ(con.keysRead(), 4);
}

TEST(ConsoleKeys, PollDeliversTheRestOfAnExpansion) {
  VirtualConsole con;
  con.functionKeys().defineSuiteKeys();
  con.press(keys::kF2);
  EXPECT_EQ(con.pollKey(), 'T');
  EXPECT_EQ(con.pollKey(), keys::kEnter);
  EXPECT_EQ(con.pollKey(), 0);
}

TEST(ConsoleKeys, DiscardDropsAnUnfinishedExpansion) {
  VirtualConsole con;
  con.functionKeys().defineSuiteKeys();
  con.press(keys::kF6);
  con.type("x");
  EXPECT_EQ(con.readKey(), 'S');
  con.discardKeys();
  EXPECT_EQ(con.readKey(), 'x');
  EXPECT_EQ(con.discards(), 1);
}

TEST(ConsoleKeys, ARedefinedKeyTypesItsNewText) {
  VirtualConsole con;
  con.functionKeys().defineSuiteKeys();
  con.functionKeys().define(4, "`");
  con.functionKeys().define(1, "");
  con.pressKeys({keys::kF4, keys::kF1});
  EXPECT_EQ(con.readKey(), '`');
  EXPECT_EQ(con.readKey(), keys::kF1);
}

TEST(ConsoleSignals, AlertAndWarningBeep) {
  VirtualConsole con;
  soundAlert(con);
  EXPECT_EQ(con.tones(), (std::vector<ToneRecord>{{1000, 1}, {2000, 1}, {1000, 1}}));
  con.clearTones();
  soundWarningBeep(con);
  EXPECT_EQ(con.tones(), (std::vector<ToneRecord>{{2000, 1}}));
}

}  // namespace
}  // namespace est
