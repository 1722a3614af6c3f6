#include "shared/startup_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace est {
namespace {

using Lines = std::vector<std::string>;

TEST(MacroFile, MissingOrThreeBytesOrLessIsNotRead) {
  for (const std::optional<std::string>& bytes :
       {std::optional<std::string>{}, std::optional<std::string>{""},
        std::optional<std::string>{"1\r\n"}, std::optional<std::string>{"YYY"}}) {
    EXPECT_FALSE(macroFileWasRead(bytes));
    EXPECT_TRUE(readMacroLines(bytes).empty());
  }
}

TEST(MacroFile, FourBytesAreRead) {
  const std::optional<std::string> bytes = "1\r\n2";
  EXPECT_TRUE(macroFileWasRead(bytes));
  EXPECT_EQ(readMacroLines(bytes), (Lines{"1", "2"}));
}

TEST(MacroFile, TwelveLinesGiveTheFirstNine) {
  std::string text;
  for (int i = 1; i <= 12; ++i) text += "L" + std::to_string(i) + "\r\n";
  const Lines lines = readMacroLines(text);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines.front(), "L1");
  EXPECT_EQ(lines.back(), "L9");
  EXPECT_EQ(macroLine(lines, 9), "L9");
  EXPECT_EQ(macroLine(lines, 10), "");
  EXPECT_EQ(macroLine(lines, 0), "");
}

TEST(MacroFile, LinesAreItemsOfTheSequentialRule) {
  // A quoted line keeps its comma; an unquoted comma ends the item, so the rest of that line
  // becomes the next setting.
  EXPECT_EQ(readMacroLines("\"A,B\"\r\n  NNYNNY\r\n"), (Lines{"A,B", "NNYNNY"}));
  EXPECT_EQ(readMacroLines("1,2\r\n3\r\n"), (Lines{"1", "2", "3"}));
}

TEST(PathTable, ThirtyNineItemsFillEntries0To38) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "C:\\EST\\FILE" + std::to_string(i) + ".DAT\r\n";
  const PathTableFile table = readPathTable(text);
  EXPECT_EQ(table.itemsRead, 39u);
  EXPECT_TRUE(table.complete());
  EXPECT_EQ(table.entries[0], "C:\\EST\\FILE0.DAT");
  EXPECT_EQ(table.entries[13], "C:\\EST\\FILE13.DAT");
  EXPECT_EQ(table.entries[38], "C:\\EST\\FILE38.DAT");
}

TEST(PathTable, FewerItemsLeaveTheRestEmpty) {
  const PathTableFile table = readPathTable("\"3,12\"\r\nA:\\HELP\r\nC:\\EST\\KORVENTA\r\n");
  EXPECT_FALSE(table.complete());
  ASSERT_EQ(table.itemsRead, 3u);
  EXPECT_EQ(table.entries[0], "3,12");
  EXPECT_EQ(table.entries[1], "A:\\HELP");
  EXPECT_EQ(table.entries[2], "C:\\EST\\KORVENTA");
  for (size_t i = 3; i < table.entries.size(); ++i) EXPECT_EQ(table.entries[i], "") << i;
  EXPECT_EQ(readPathTable("").itemsRead, 0u);
}

TEST(ColourFile, NineteenNumbersWithTheFifteenthDropped) {
  std::string text;
  for (int i = 1; i <= 19; ++i) text += std::to_string(100 + i) + (i % 5 == 0 ? "\r\n" : ",");
  std::array<float, 19> colours{};
  colours[0] = 7;  // the parameter slot is not the file's
  EXPECT_EQ(readColourFile(text, colours), 19u);
  EXPECT_EQ(colours[0], 7);
  for (int k = 1; k <= 14; ++k) EXPECT_EQ(colours[k], 100 + k) << k;
  for (int k = 15; k <= 18; ++k) EXPECT_EQ(colours[k], 101 + k) << k;
}

// Every reader turns the colour numbers into integers: a number that no integer holds would make
// that undefined.
TEST(ColourFile, NumbersBeyondAnyIntegerAreHeldToOne) {
  std::array<float, 19> colours{};
  EXPECT_EQ(readColourFile("1E+30,-1E+30,1E+38,3\r\n", colours), 4u);
  EXPECT_EQ(colours[1], 32767);
  EXPECT_EQ(colours[2], -32768);
  EXPECT_EQ(colours[3], 32767);
  EXPECT_EQ(colours[4], 3);
}

TEST(ColourFile, ShortFileFillsWhatItHas) {
  std::array<float, 19> colours{};
  colours.fill(-1);
  EXPECT_EQ(readColourFile(" 15, 1\r\n 14", colours), 3u);
  EXPECT_EQ(colours[1], 15);
  EXPECT_EQ(colours[2], 1);
  EXPECT_EQ(colours[3], 14);
  EXPECT_EQ(colours[4], -1);
  EXPECT_EQ(colours[18], -1);
}

TEST(DrivePrefix, FirstTwoCharactersWhenTheEntryHoldsAColon) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C:\\EST\\KORVENTA", "C:"}, {"D:COSTFILE.DAT", "D:"},    {"KORVENTA", ""}, {"", ""},
      {"EST\\A:B", "ES"},          {"\\EST\\COSTFILE.DAT", ""},
  };
  for (const auto& [entry, drive] : cases) EXPECT_EQ(drivePrefix(entry), drive) << entry;
}

}  // namespace
}  // namespace est
