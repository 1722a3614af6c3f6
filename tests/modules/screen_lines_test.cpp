#include "modules/screen_lines.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/virtual_console.h"

namespace est {
namespace {

ColorTable demoColors() {
  ColorTable t{};
  // highlight 14/1, attention 15/4, frame 11/1, data 15/1
  t[1] = 14; t[2] = 1; t[5] = 15; t[6] = 4; t[9] = 11; t[10] = 1; t[11] = 15; t[12] = 1;
  return t;
}

TEST(MessageLine, CentresOnColumnFortyInDataColoursAndParksTheCursor) {
  VirtualConsole vc;
  vc.color(7, 0);
  vc.printAt(22, 1, std::string(80, 'x'));
  showMessage(vc, demoColors(), "Erasing Data Values...");  // 22 characters
  const std::string row = vc.rowText(22);
  EXPECT_EQ(row.substr(0, 1), "x");  // column 1 is not part of the message line
  EXPECT_EQ(row.substr(1, 27), std::string(27, ' '));
  EXPECT_EQ(row.substr(28, 22), "Erasing Data Values...");  // column 40 - 22 div 2 = 29
  EXPECT_EQ(row.substr(50), std::string(30, ' '));
  EXPECT_EQ(vc.cell(22, 29).attr, 0x1F);  // white on blue
  EXPECT_EQ(vc.cell(22, 80).attr, 0x1F);
  EXPECT_EQ(vc.cursorRow(), 22);
  EXPECT_EQ(vc.cursorCol(), 40);
  EXPECT_EQ(vc.foreground(), 11);  // frame colour 9
}

// A colour table can carry any number (a damaged colour file, a hand-over from another build):
// the colours are held to 0-31 before they become integers.
TEST(MessageLine, ColoursBeyondTheRangeAreHeldToIt) {
  ColorTable t = demoColors();
  t[11] = 1e30f;
  t[12] = -1e30f;
  t[9] = std::numeric_limits<float>::quiet_NaN();
  VirtualConsole vc;
  showMessage(vc, t, "Hello");
  EXPECT_EQ(vc.cell(22, 38).attr, 0x8F);  // 31 is bright white blinking, on black
  EXPECT_EQ(vc.foreground(), 0);
}

TEST(MessageLine, OddLengthsRoundTheHalfDown) {
  VirtualConsole vc;
  showMessage(vc, demoColors(), "Bye...");  // 6 -> column 37
  EXPECT_EQ(vc.rowText(22).substr(36, 6), "Bye...");
  showMessage(vc, demoColors(), "Searching..");  // 11 -> column 35; the old text is gone
  EXPECT_EQ(vc.rowText(22).substr(34, 11), "Searching..");
  EXPECT_EQ(vc.rowText(22).find("Bye"), std::string::npos);
}

TEST(PromptLine, BlanksFiftyFourColumnsAndShowsTheBlockCursor) {
  VirtualConsole vc;
  vc.printAt(18, 1, std::string(80, '#'));
  vc.showCursor(false);
  clearPromptLine(vc, demoColors());
  const std::string row = vc.rowText(18);
  EXPECT_EQ(row.substr(0, 1), "#");
  EXPECT_EQ(row.substr(1, 54), std::string(54, ' '));
  EXPECT_EQ(row.substr(55), std::string(25, '#'));
  EXPECT_EQ(vc.cursorRow(), 18);
  EXPECT_EQ(vc.cursorCol(), 2);
  EXPECT_TRUE(vc.cursorVisible());
}

TEST(PromptLine, AGivenColumnMovesTheBlankSpanAndTheCursor) {
  VirtualConsole vc;
  vc.printAt(18, 1, std::string(80, '#'));
  showPrompt(vc, demoColors(), "Enter Quote #:", 16);
  const std::string row = vc.rowText(18);
  EXPECT_EQ(row.substr(0, 15), std::string(15, '#'));
  EXPECT_EQ(row.substr(15, 14), "Enter Quote #:");
  EXPECT_EQ(row.substr(29, 40), std::string(40, ' '));
  EXPECT_EQ(row.substr(69), std::string(11, '#'));
  EXPECT_EQ(vc.cursorCol(), 30);
  EXPECT_TRUE(vc.cursorVisible());
}

}  // namespace
}  // namespace est
