#include "modules/press_segments.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "platform/virtual_console.h"

namespace est {
namespace {

// The table's cells are typed in the order runs, signatures, plates of column 1, then runs and
// plates of column 2; each ends with Enter.
struct Worksheet {
  SegmentValues values{};
  std::array<float, 13> ws1{};
  std::array<float, 14> ws2{};
  float runs() const { return ws1[6]; }
  float sheets() const { return ws1[8]; }
  float metal() const { return ws2[2]; }
  float other() const { return ws2[3]; }
};

Worksheet run(SegmentPress press, std::string_view keys, std::string_view mode = "SEG", Worksheet w = {}) {
  VirtualConsole vc;
  vc.script(keys);
  runSegments(vc, w.values, w.ws1, w.ws2, press, mode);
  EXPECT_EQ(vc.keysLeft(), 0u);
  return w;
}

TEST(SegmentConversion, TheEdgeCasesOfTheTable) {
  struct Case {
    const char* name;
    SegmentPress press;
    const char* keys;
    float otherPlatesBefore;
    float runs, sheets, metal, other;
    float workAndTurnRuns;  // value 4 afterwards
  };
  const Case cases[] = {
      // Work-and-turn is raised to 2: 3 + 2 x 0.5 = 4 runs; 4 signatures and the fixed half.
      {"SheetwiseAndWorkAndTurn", SegmentPress::SheetFed, "3{Enter}4{Enter}8{Enter}1{Enter}4{Enter}", 0,
       4, 4.5f, 12, 0, 2},
      // A web press counts every pass whole: 2 full-web and 1 half-web pass are 3.
      {"WebPasses", SegmentPress::Web, "2{Enter}4{Enter}8{Enter}1{Enter}4{Enter}", 0, 3, 4.5f, 12, 0, 1},
      {"PerfectorHalfRun", SegmentPress::Perfector, "2{Enter}3{Enter}6{Enter}1{Enter}2{Enter}", 0, 2.5f,
       3.5f, 8, 0, 1},
      // A worksheet on other plates gets the plates there and no metal plates.
      {"OtherPlates", SegmentPress::SheetFed, "3{Enter}4{Enter}8{Enter}2{Enter}4{Enter}", 1, 4, 4.5f, 0, 12, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Worksheet w;
    w.ws2[2] = 9;
    w.ws2[3] = c.otherPlatesBefore;
    w = run(c.press, c.keys, "SEG", w);
    EXPECT_EQ(w.runs(), c.runs);
    EXPECT_EQ(w.sheets(), c.sheets);
    EXPECT_EQ(w.metal(), c.metal);
    EXPECT_EQ(w.other(), c.other);
    EXPECT_EQ(w.values[4], c.workAndTurnRuns);
    EXPECT_EQ(w.values[5], 1);
  }
}

TEST(SegmentConversion, PlatesAreRoundedOnceForBothColumns) {
  SegmentValues v{0, 2, 3, 3.45f, 2, 1, 1.5f};
  std::array<float, 13> ws1{};
  std::array<float, 14> ws2{};
  ASSERT_TRUE(applySegments(v, ws1, ws2, SegmentPress::SheetFed));
  EXPECT_EQ(ws2[2], 5);  // INT(3.45 + 1.5 + 0.1)
}

TEST(SegmentEntry, TablesThatGiveNoResultsLeaveTheWorksheetAlone) {
  struct Case {
    const char* name;
    SegmentPress press;
    const char* keys;
  };
  const Case cases[] = {
      // A sheet-fed table with a cell of 0 after the last one is erased entirely.
      {"EmptyWorkAndTurnPlates", SegmentPress::SheetFed, "3{Enter}4{Enter}8{Enter}1{Enter}0{Enter}"},
      {"PerfectorWithAnEmptyCell", SegmentPress::Perfector, "2{Enter}{Enter}6{Enter}1{Enter}2{Enter}"},
      // Q at the first cell with no sheetwise runs.
      {"QuitWithoutRuns", SegmentPress::SheetFed, "Q{Enter}"},
      {"EraseOnTheWay", SegmentPress::SheetFed, "3{Enter}4{Enter}e{Enter}"},
      // A web table of zero passes would price a job that is never printed.
      {"WebWithoutPasses", SegmentPress::Web, "0{Enter}4{Enter}8{Enter}0{Enter}4{Enter}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Worksheet w;
    w.ws1[6] = 7;
    w.ws1[8] = 3;
    w.ws2[2] = 9;
    w = run(c.press, c.keys, "SEG", w);
    EXPECT_EQ(w.runs(), 7);
    EXPECT_EQ(w.sheets(), 3);
    EXPECT_EQ(w.metal(), 9);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(w.values[static_cast<size_t>(i)], 0) << "value " << i;
  }
}

TEST(SegmentEntry, EmptyEntriesKeepTheValuesAndNonsenseIsIgnored) {
  Worksheet w;
  w.values = {0, 3, 4, 8, 2, 1, 4};
  // Letters, a number too large for a single and a negative count on a sheet-fed press change
  // nothing; Q then takes the table as it stands.
  w = run(SegmentPress::SheetFed, "abc{Enter}1e99{Enter}-2{Enter}{Enter}Q{Enter}", "SEG", w);
  EXPECT_EQ(w.values, (SegmentValues{0, 3, 4, 8, 2, 1, 4}));
  EXPECT_EQ(w.runs(), 4);
  EXPECT_EQ(w.sheets(), 4.5f);
  EXPECT_EQ(w.metal(), 12);
}

TEST(SegmentEntry, AWebPressTakesZeroAndNegativeCounts) {
  SegmentValues v{0, 2, 4, 8, 1, 1, 4};
  EXPECT_EQ(enterSegmentCell(v, SegmentPress::Web, 4, "0"), SegmentCellStep::Next);
  EXPECT_EQ(v[4], 0);
  EXPECT_EQ(enterSegmentCell(v, SegmentPress::SheetFed, 4, "0"), SegmentCellStep::Next);
  EXPECT_EQ(enterSegmentCell(v, SegmentPress::SheetFed, 1, "q"), SegmentCellStep::Quit);
}

TEST(SegmentScreen, TheTableBesideTheWorksheetAndItsPrompt) {
  VirtualConsole vc;
  Worksheet w;
  w.values = {0, 3, 4, 8, 2, 1, 4};
  vc.script("{Enter}");
  EXPECT_THROW(runSegments(vc, w.values, w.ws1, w.ws2, SegmentPress::SheetFed, "SEG"), ScriptExhausted);
  const ScreenShot& at = vc.screensAtReads().back();
  // The press kind is printed over the frame's middle bar.
  EXPECT_EQ(utf8FromCp437(at.text(9, 56, 24)), "╔════╦════SHEETFED═════╗");
  EXPECT_EQ(utf8FromCp437(at.text(10, 56, 24)), "║Item║ StWise ║  W&T   ║");
  EXPECT_EQ(utf8FromCp437(at.text(11, 56, 24)), "║Runs║   3    ║   2    ║");
  EXPECT_EQ(utf8FromCp437(at.text(12, 56, 24)), "║Sigs║   4    ║   1    ║");
  EXPECT_EQ(utf8FromCp437(at.text(13, 56, 24)), "║Plts║   8    ║   4    ║");
  EXPECT_EQ(utf8FromCp437(at.text(14, 56, 24)), "║# Up║   1    ║   2    ║");
  EXPECT_EQ(at.text(18, 3, 47), "Enter Multi-Segment This Stock: Q=Quit, E=Erase");
  EXPECT_EQ(utf8FromCp437(at.text(18, 56, 23)), "║     * WARNING *     ║");
  // The second cell is read at column 65 of the signatures row.
  EXPECT_EQ(at.cursorRow, 12);
  EXPECT_EQ(at.cursorCol, 65);
}

TEST(SegmentScreen, WebAndPerfectorTitles) {
  for (SegmentPress press : {SegmentPress::Web, SegmentPress::Perfector}) {
    VirtualConsole vc;
    Worksheet w;
    EXPECT_THROW(runSegments(vc, w.values, w.ws1, w.ws2, press, "SEG"), ScriptExhausted);
    if (press == SegmentPress::Web) {
      EXPECT_EQ(vc.text(9, 69, 3), "WEB");
      EXPECT_EQ(utf8FromCp437(vc.text(11, 56, 6)), "║Pass║");
      EXPECT_EQ(utf8FromCp437(vc.text(12, 56, 6)), "║Roll║");
      EXPECT_EQ(utf8FromCp437(vc.text(14, 56, 24)), "║# Up║   1    ║   1    ║");
    } else {
      EXPECT_EQ(vc.text(9, 66, 9), "PERFECTOR");
      EXPECT_EQ(utf8FromCp437(vc.text(10, 56, 24)), "║Item║ FulRun ║  1/2R  ║");
    }
  }
}

TEST(SegmentScreen, TheTableIsErasedAfterwardsAndTheWarningStays) {
  VirtualConsole vc;
  Worksheet w;
  vc.script("Q{Enter}");
  runSegments(vc, w.values, w.ws1, w.ws2, SegmentPress::SheetFed, "SEG");
  for (int row = 8; row <= 15; ++row) EXPECT_EQ(vc.text(row, 56, 24), std::string(24, ' ')) << row;
  EXPECT_EQ(utf8FromCp437(vc.text(19, 56, 23)), "║ Re-Calculate Prices ║");
}

TEST(SegmentUses, WarnDrawsOnlyTheBoxAndAnEstimateWithSegmentsIsNotAsked) {
  VirtualConsole vc;
  Worksheet w;
  runSegments(vc, w.values, w.ws1, w.ws2, SegmentPress::SheetFed, "WARN");
  EXPECT_EQ(utf8FromCp437(vc.text(17, 56, 23)), "╔═════════════════════╗");
  EXPECT_EQ(utf8FromCp437(vc.text(22, 56, 23)), "╚═════════════════════╝");
  EXPECT_EQ(vc.text(9, 56, 24), std::string(24, ' '));

  // The retrieve's use: the values are there, so no key is read and the results follow.
  w.values = {0, 3, 4, 8, 1, 1, 4};
  runSegments(vc, w.values, w.ws1, w.ws2, SegmentPress::SheetFed, "");
  EXPECT_EQ(vc.keysRead(), 0);
  EXPECT_EQ(w.runs(), 4);
  EXPECT_EQ(w.values[4], 2);
}

TEST(SegmentPressKind, FromTheDescriptionAndTheNumber) {
  EXPECT_EQ(segmentPressOf(5, "HARRIS/W"), SegmentPress::Web);
  EXPECT_EQ(segmentPressOf(4, "GTO52/P"), SegmentPress::Perfector);
  EXPECT_EQ(segmentPressOf(2, "SM74"), SegmentPress::SheetFed);
  EXPECT_EQ(segmentPressOf(50, "AUTO/W"), SegmentPress::SheetFed);
}

TEST(SegmentFill, TheWorksheetFillsTheTableForAPageTotal) {
  struct Case {
    const char* press;
    SegmentValues expected;
  };
  const Case cases[] = {
      {"SM74", {0, 6, 3, 12, 2, 1, 1}},
      {"GTO/P", {0, 6, 3, 12, 1, 1, 2}},
      {"WEB/W", {0, 1, 3, 12, 0, 1, 2}},
  };
  for (const Case& c : cases) {
    SharedState s;
    s.pressDescription() = c.press;
    s.pressRuns() = 6;
    s.pressSheets() = 3;
    s.metalPlates() = 8;
    s.otherPlates() = 4;
    fillSegmentsFromWorksheet(s);
    EXPECT_EQ(s.bookValues, c.expected) << c.press;
  }
}

}  // namespace
}  // namespace est
