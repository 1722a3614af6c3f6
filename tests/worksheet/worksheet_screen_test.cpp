/*
 * Checks how the worksheet is drawn on the text screen. The fixture tests build a demo shop in a
 * temporary directory, change a few state fields, have showWorksheet read the shop's records
 * through callbacks, and then compare characters, colours, tones and the state left behind. The
 * plain tests at the end need no shop: they call the cell lookup, cell text, label, status line
 * and marker functions on a fresh state and, where something is drawn, a fresh console. In the
 * fixture tests, state changes and scripted keys must come before the display call, because the
 * display reads them while it runs.
 */
#include "worksheet/worksheet_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "launcher/launcher.h"
#include "platform/cp437.h"
#include "platform/record_file.h"
#include "platform/virtual_platform.h"
#include "shared/cost_file.h"
#include "shared/shop_tool_commands.h"

namespace est {
namespace {

namespace fs = std::filesystem;

// The demo shop built afresh in a temporary directory, its files open as KORVENTA opens them,
// and a worksheet just erased to the shop's defaults in quotation mode.
class DemoWorksheet : public ::testing::Test {
 protected:
  // Order matters here: the shop must exist before the platform opens on it, the launch supplies
  // the state with its path table, and the cost file must be open before the erase, which takes it
  // as an argument. A failed ASSERT ends the set-up; the test body is then skipped, but TearDown
  // still runs.
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // directories.
    dir_ = fs::temp_directory_path() /
           ("worksheet_screen_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run may have left under the same name; a directory that does not
    // exist is no error.
    fs::remove_all(dir_);
    std::ostringstream out, err;
    ASSERT_EQ(
        runShopTool({"init", dir_.string(), "--from", EST_SOURCE_DIR "/shop/demo"}, "", out, err),
        0)
        << err.str();
    machine_ = std::make_unique<VirtualPlatform>(dir_.string());
    LaunchPreparation launch = prepareLaunch(machine_->paths, machine_->settings);
    ASSERT_TRUE(launch.ok);
    state_ = launch.state;
    cost_ =
        std::make_unique<CostFile>(machine_->paths.resolve(state_.pathTable[PathEntry::kCostFile]));
    stock_ = RecordFile(machine_->paths.resolve(state_.pathTable[PathEntry::kStockFile]),
                        static_cast<int>(kStockRecordLength));
    // The speed file is resolved by its own name, while the cost and stock files come from the
    // state's path table.
    speed_ = RecordFile(machine_->paths.resolve("speedmod.dat"), 112);
    state_.estimateMode = 2;
    state_.modeSelection = " 2";
    fullErase(state_, *cost_);
    // A fixed date, so that the expected heading "12/31/26 09:00" does not depend on the day the
    // tests run.
    state_.todayDate = "12/31/26";
  }
  // The files are closed before their directory is removed. Resetting an empty cost_ does nothing,
  // so this also holds after a set-up that stopped early.
  void TearDown() override {
    cost_.reset();
    stock_.close();
    speed_.close();
    fs::remove_all(dir_);
  }

  // The callbacks capture the fixture itself and read a record when asked, so they must not
  // outlive the test. A stock entry changed by a test is therefore looked up at the next display.
  PrecalcInputs inputs() {
    PrecalcInputs in;
    in.costRecord = [this](int64_t n) { return cost_->read(n); };
    in.stockRecord = [this](int64_t n) { return stock_.read(n); };
    in.speedModelRecord = [this](int64_t n) { return speed_.read(n); };
    return in;
  }
  WorksheetDisplayResult show(const WorksheetDisplayOptions& options = {}) {
    return showWorksheet(state_, machine_->console, machine_->clock, inputs(), options);
  }
  VirtualConsole& screen() { return machine_->console; }
  std::string at(int row, int col, int length) { return screen().text(row, col, length); }

  fs::path dir_;
  std::unique_ptr<VirtualPlatform> machine_;
  SharedState state_;
  std::unique_ptr<CostFile> cost_;
  RecordFile stock_;
  RecordFile speed_;
};

// In these attribute bytes the high four bits are the background and the low four the foreground:
// 0x4F is background 4, red, with foreground 15, white.
constexpr uint8_t kFrameAttr = 0x1B;      // CURSOR.COL: light cyan on blue
constexpr uint8_t kDataAttr = 0x1F;       // white on blue
constexpr uint8_t kHighlightAttr = 0x1E;  // yellow on blue
constexpr uint8_t kAttentionAttr = 0x4F;  // white on red

// Names and numbers that exercise the cuts of the heading and status line.
void identify(SharedState& s) {
  // 23 characters, of which the heading has room for 19: from column 62 to column 80 it shows
  // "HARBOR DENTAL GROUP".
  s.customerName() = "HARBOR DENTAL GROUP LLC";
  s.quoteNumber() = "1001";
  s.jobNumber() = "J2207";
  s.dueDate() = "01/15/27";
  // Longer than the 31 columns from 50 to 80, so the status line ends in "MATCHIN".
  s.description() = "LETTERHEAD 2 COLOR WITH MATCHING ENVELOPES";
  s.recordNumber() = "7";
}

// A file that cannot be opened gives an empty list, which the caller's check for 25 lines reports
// before any line is indexed.
std::vector<std::string> readLines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Code points of a UTF-8 line, padded with blanks to the screen width.
std::u32string screenLine(const std::string& utf8) {
  // Going through CP437 gives one element per screen column. A frame character takes several bytes
  // in UTF-8, so comparing bytes would shift the columns after it.
  std::u32string out;
  for (unsigned char ch : cp437FromUtf8(utf8)) out.push_back(unicodeFromCp437(ch));
  out.resize(Console::kCols, U' ');
  return out;
}

TEST_F(DemoWorksheet, WholeScreenAfterFullEraseMatchesTheExpectedScreen) {
  identify(state_);
  ASSERT_FALSE(show().backToMenu);
  const auto expected =
      readLines(fs::path(EST_SOURCE_DIR) / "tests/worksheet/expected/worksheet_after_erase.txt");
  ASSERT_EQ(expected.size(), 25u);
  for (int row = 1; row <= Console::kRows; ++row) {
    const std::u32string want = screenLine(expected[static_cast<size_t>(row - 1)]);
    const std::u32string got = screenLine(screen().rowUtf8(row));
    for (int col = 1; col <= Console::kCols; ++col) {
      const size_t i = static_cast<size_t>(col - 1);
      // ASSERT rather than EXPECT: one misplaced text would otherwise report each following cell,
      // with a dump of the screen every time.
      ASSERT_EQ(got[i], want[i]) << "first difference at row " << row << ", column " << col << "\n"
                                 << screen().dump();
    }
  }
}

// A text expected on the screen; row and column count from 1, and the colour is compared at the
// text's first character alone.
struct Placed {
  int row;
  int col;
  std::string text;
  uint8_t attr;
};

TEST_F(DemoWorksheet, EveryLabelAndValueStandsAtItsPlaceInItsColours) {
  identify(state_);
  show();
  // clang-format off
  const std::vector<Placed> cases = {
      {1, 8, "A", kHighlightAttr}, {1, 25, "B", kHighlightAttr}, {1, 42, "C", kHighlightAttr},
      {1, 56, "ACCT: ", kFrameAttr}, {1, 62, "HARBOR DENTAL GROUP", kHighlightAttr},
      {2, 24, "QTE", kHighlightAttr}, {2, 56, "DATE: ", kFrameAttr},
      {2, 62, "12/31/26 09:00", kDataAttr},
      {3, 1, " 1|PRS#=", kFrameAttr}, {3, 9, " AB DICK 3", kDataAttr},
      {3, 20, "|STK$=", kFrameAttr}, {3, 26, " 20# BOND", kDataAttr},
      {3, 37, "|MSTK=", kFrameAttr}, {3, 43, " 0", kDataAttr},
      {4, 4, "FSW =", kFrameAttr}, {4, 9, " 8.5", kDataAttr},
      {4, 38, "FOLD=", kFrameAttr}, {5, 38, "DRIL=", kFrameAttr},
      {6, 21, "SIDE=", kFrameAttr}, {6, 26, " 1", kDataAttr}, {6, 38, "PAD =", kFrameAttr},
      {7, 21, "UpOn=", kFrameAttr}, {7, 26, " 1/0", kDataAttr}, {7, 38, "STIT=", kFrameAttr},
      {8, 38, "TRIM=", kFrameAttr}, {8, 43, " 0", kDataAttr},
      {9, 38, "NUMB=", kFrameAttr}, {11, 38, "40 B=", kFrameAttr},
      {10, 4, "SHTS=", kFrameAttr}, {11, 9, " 1000", kDataAttr}, {14, 1, "12|QTY4=", kFrameAttr},
      {14, 9, " 10000", kDataAttr}, {13, 26, " 20/0", kDataAttr},
      {14, 37, "|CAL =", kFrameAttr}, {14, 43, " .0038", kDataAttr},
      {16, 2, "ST", kDataAttr}, {16, 5, "RATE= 6236", kDataAttr}, {16, 19, "%SP=  3.61", kDataAttr},
      {16, 32, "OUT= 4", kDataAttr}, {16, 43, " NO W&T  ", kDataAttr},
      {3, 56, "PARS: 17x22", kDataAttr}, {4, 56, "$/M- 1 CTN:    $28.50", kDataAttr},
      {6, 56, "$/M-16 CTN:    $24.22", kDataAttr}, {7, 56, "STOCK NO:     1", kHighlightAttr},
      {20, 22, "O=OPT", kAttentionAttr}, {21, 2, "OR=OvRn", kFrameAttr},
      {23, 56, "Record No: 7", kDataAttr},
      {25, 1, "QT: ", kFrameAttr}, {25, 5, "1001", kDataAttr}, {25, 15, "JOB: ", kFrameAttr},
      {25, 20, "J2207", kDataAttr}, {25, 30, "DUE: ", kFrameAttr}, {25, 35, "01/15/27", kDataAttr},
      {25, 44, "DESC: ", kFrameAttr}, {25, 50, "LETTERHEAD 2 COLOR WITH MATCHIN", kDataAttr},
  };
  // clang-format on
  for (const Placed& p : cases) {
    SCOPED_TRACE("row " + std::to_string(p.row) + ", column " + std::to_string(p.col));
    EXPECT_EQ(at(p.row, p.col, static_cast<int>(p.text.size())), p.text);
    EXPECT_EQ(screen().attrAt(p.row, p.col), p.attr);
  }
  EXPECT_EQ(state_.calculatedFlag, 0);
  EXPECT_EQ(state_.rateCopy, state_.pressSpeed());
  EXPECT_EQ(state_.columnCLabels[1], "FOLD");
  // The state keeps the longer label, "DRILL 3H", though the screen shows just "DRIL=".
  EXPECT_EQ(state_.columnCLabels[2], "DRILL 3H");
  EXPECT_EQ(state_.crashNumbering(), 1);  // NUMBER/C on row 7
  // This is the grid row, not the screen row: grid row 7 stands on screen row 9, where "NUMB=" is
  // expected above.
  EXPECT_EQ(state_.crashNumberingRow(), 7);
}

// Book work replaces three texts of the ordinary display: "SHTS=" becomes "SIGS=", "SIDE=" becomes
// "PGS =", and "ST" becomes "BK".
TEST_F(DemoWorksheet, BookWorkShowsSignaturesAndPages) {
  state_.bookMode = 1;
  show();
  EXPECT_EQ(at(10, 4, 5), "SIGS=");
  EXPECT_EQ(at(6, 21, 5), "PGS =");
  EXPECT_EQ(at(16, 2, 2), "BK");
}

TEST_F(DemoWorksheet, AForcedUpCountTheLayoutDoesNotGiveIsMarked) {
  // A negative count is a forced one and keeps its sign on the screen. The layout gives 1, so 3
  // does not agree: the label turns white on red and three tones sound.
  state_.upCount() = -3;  // one letter sheet fits the press sheet
  show();
  EXPECT_EQ(at(7, 21, 4), "UpOn");
  EXPECT_EQ(screen().attrAt(7, 21), kAttentionAttr);
  EXPECT_EQ(at(7, 26, 5), "-3/0 ");
  const std::vector<ToneRecord> alert = {{1000, 1}, {2000, 1}, {1000, 1}};
  const auto& tones = screen().tones();
  EXPECT_NE(std::search(tones.begin(), tones.end(), alert.begin(), alert.end()), tones.end());
}

TEST_F(DemoWorksheet, AnUpCountTheLayoutGivesIsNotMarked) {
  // Forced as well, but 1 is what the layout gives, so the label keeps its frame colour and no
  // tone sounds at all.
  state_.upCount() = -1;
  show();
  EXPECT_EQ(screen().attrAt(7, 21), kFrameAttr);
  EXPECT_TRUE(screen().tones().empty());
}

TEST_F(DemoWorksheet, AWarningLeftWithEscapeGoesBackToTheMenu) {
  state_.pressSheets() = 3;  // more press sheets than plates or runs: warning 68
  // The key is scripted before the display starts, because the warning waits for it in the middle
  // of drawing. Escape ends the display there, so the status line, drawn later, is missing; Enter
  // in the next test lets it go on.
  screen().script("{Esc}");
  EXPECT_TRUE(show().backToMenu);
  EXPECT_EQ(at(18, 2, 39), "WARNING: Check Plates, Runs and Sigs...");
  EXPECT_FALSE(screen().contains("QT: "));  // the rest of the display was not drawn
}

TEST_F(DemoWorksheet, AWarningAnsweredWithAKeyLetsTheDisplayFinish) {
  state_.pressSheets() = 3;
  screen().script("{Enter}");
  EXPECT_FALSE(show().backToMenu);
  EXPECT_EQ(at(25, 1, 4), "QT: ");
}

TEST_F(DemoWorksheet, ASecondBinderySectionTakesItsOwnLabels) {
  // The fraction picks the section: 0.1 takes the second one, whose row 3 is "GATH" where the
  // first has "DRIL".
  state_.multiStock() = 0.1f;
  show();
  EXPECT_EQ(at(4, 38, 5), "FOLD=");
  EXPECT_EQ(at(5, 38, 5), "GATH=");
  EXPECT_EQ(at(6, 38, 5), "PAD =");
  EXPECT_EQ(at(7, 38, 5), "PERF=");
  EXPECT_EQ(at(8, 38, 5), "TRIM=");
  EXPECT_EQ(at(9, 38, 5), "3-KN=");  // a name without "/" gives its first four characters
  EXPECT_EQ(state_.crashNumbering(), 0);
}

TEST_F(DemoWorksheet, OneCellIsRedisplayedAlone) {
  show();
  state_.quantity1() = 750;
  // Changed without being redrawn: cell A1 must still show the old press name, which proves that
  // drawCell touches one cell alone.
  state_.pressNumber() = 2;
  drawCell(state_, screen(), 'A', 9);
  // The trailing blanks matter: they wipe what a longer earlier value, here " 1000", would leave
  // behind.
  EXPECT_EQ(at(11, 4, 16), "QTY1= 750       ");
  EXPECT_EQ(at(11, 20, 1), "|");
  EXPECT_EQ(at(12, 9, 6), " 2500 ");  // the neighbours stay
  EXPECT_EQ(at(3, 9, 10), " AB DICK 3");
}

TEST_F(DemoWorksheet, AfterACalculationColumnCShowsTheQuantityOneCosts) {
  show();
  // Set after show(), since a full display puts the flag back to 0.
  state_.calculatedFlag = 1;
  state_.rowCosts[1][2] = 18.4f;
  state_.rowCosts[1][6] = 12.5f;
  // The second index is the grid row, except that 12 holds the cutter's second pass, which is
  // added to TRIM on row 6: 12.50 + 2.25 = 14.75. CAL, on grid row 12, keeps its own value.
  state_.rowCosts[1][12] = 2.25f;
  state_.rowCosts[1][4] = 9;
  state_.multiStock() = 0;
  // A text put in the results area beforehand; it must survive, as the redraw covers the labels
  // and the grid but not this panel.
  screen().printAt(20, 56, "RESULTS");
  redrawLabelsAndGrid(state_, screen(), inputs().costRecord);
  EXPECT_EQ(at(4, 37, 16), "|FOLD=    $18.40");
  EXPECT_EQ(at(6, 37, 16), "|PAD =     $9.00");
  EXPECT_EQ(at(8, 37, 16), "|TRIM=    $14.75");  // the cutter's two passes
  EXPECT_EQ(at(3, 43, 3), " 0 ");                // MSTK and CAL keep their values
  EXPECT_EQ(at(14, 43, 6), " .0038");
  EXPECT_EQ(at(20, 56, 7), "RESULTS");
}

TEST_F(DemoWorksheet, CarbonlessStockOfThePartsCrashNumbered) {
  state_.stockEntry() = " 0022/";  // NCR 2/P WHT/CAN
  // The tenths of the quantity give the number of parts: .2 asks for 2 parts, which stock 22 has,
  // so no warning appears. The next test asks for 3 parts of a plain bond and gets one.
  state_.quantity1() = 1000.2f;
  state_.padding() = 1;
  state_.wsColumn3[7] = 1;  // set-ups of NUMBER/C
  show();
  EXPECT_EQ(at(15, 16, 19), " 2 PART CARBONLESS ");
  EXPECT_EQ(at(19, 19, 15), "Crash Numbering");
  EXPECT_FALSE(screen().contains("STOCK CHOSEN"));
}

TEST_F(DemoWorksheet, CarbonlessPartsTheStockDoesNotHaveAreWarned) {
  state_.quantity1() = 1000.3f;  // stock 1 is plain bond
  show();
  EXPECT_EQ(at(15, 11, 31), "WARNING: STOCK CHOSEN <> 3 PART");
  EXPECT_FALSE(screen().contains("Crash Numbering"));  // no set-ups of the numbering
}

TEST_F(DemoWorksheet, AForcedOutCountAndCostAreShown) {
  // Stock 1, forced to 2 out at a cost of 30. Without forcing, the same stock comes to "OUT= 4",
  // so the forced count stands in the attention colours with a tone.
  state_.stockEntry() = " 0001/2$30";
  show();
  EXPECT_EQ(at(16, 32, 6), "OUT= 2");
  EXPECT_EQ(screen().attrAt(16, 32), kAttentionAttr);
  EXPECT_NE(std::find(screen().tones().begin(), screen().tones().end(), ToneRecord{147, 1}),
            screen().tones().end());
  EXPECT_EQ(at(8, 56, 24), "STOCK COST USER FORCED!!");
  EXPECT_EQ(screen().attrAt(8, 56), kHighlightAttr);
  EXPECT_FALSE(screen().contains("STOCK WINDOW ADJUSTED"));
}

// The display form the stock pass leaves in the stock entry is the same for a stock typed by its
// number and for one the stock window adjusted; only the window's own flag tells them apart.
TEST_F(DemoWorksheet, OnlyTheStockWindowsOwnChoiceIsReportedAsAdjusted) {
  for (const float adjusted : {0.0f, 1.0f}) {
    state_.stockEntry() = " 0001/";
    state_.stockCardMark().clear();
    state_.stockWindowAdjusted = 0;
    // The first display turns " 0001/" into " 20# BOND". Both rounds then enter the second display
    // with the same entry, and differ in the card's mark and the window's flag alone.
    show();
    ASSERT_EQ(state_.stockEntry(), " 20# BOND");
    EXPECT_FALSE(screen().contains("STOCK WINDOW ADJUSTED")) << screen().dump();
    if (adjusted == 1) {
      state_.stockCardMark() = "STK";
      state_.stockWindowAdjusted = 1;
    }
    show();
    EXPECT_EQ(at(7, 56, 15), "STOCK NO:     1") << adjusted;
    // Comparing two truth values checks both directions: the text must be there when adjusted and
    // absent when not.
    EXPECT_EQ(at(9, 56, 24) == "STOCK WINDOW ADJUSTED!!!", adjusted == 1) << screen().dump();
  }
}

TEST_F(DemoWorksheet, APlainStockCostHasNoPanel) {
  // Without a slash the entry is a cost, not a stock number, so no stock record fills the panel
  // and its rows stay blank.
  state_.stockEntry() = " 45";
  show();
  EXPECT_EQ(at(3, 26, 4), " 45 ");
  EXPECT_EQ(at(3, 56, 25), std::string(25, ' '));
  EXPECT_EQ(at(7, 56, 25), std::string(25, ' '));
}

TEST_F(DemoWorksheet, TheFrontDeskPathCutsTheWorksheetFromItsRecord) {
  identify(state_);
  // The record links are filled in first, so that the test can see the "FD" return code empty
  // them.
  state_.savedSlot = 7;
  state_.retrievedFlag = 1;
  state_.returnCode = "FD";
  show();
  EXPECT_EQ(state_.recordNumber(), "");
  EXPECT_EQ(state_.savedSlot, 0);
  EXPECT_EQ(state_.retrievedFlag, 0);
  EXPECT_EQ(at(23, 56, 24), "Record No:              ");
}

TEST_F(DemoWorksheet, TheLaterPartsOfAJobShowTheEarlierPages) {
  state_.multiStock() = 1;
  show();
  // Each display files the part's own sides under its part number. Part 2 then shows its 1 side
  // over the 4 entered for part 1, as "1/4".
  EXPECT_EQ(state_.partTexts[1], "1");
  state_.multiStock() = 2;
  state_.partTexts[1] = "4";
  show();
  EXPECT_EQ(at(6, 26, 5), " 1/4 ");
  EXPECT_EQ(state_.partTexts[2], "1");
}

TEST_F(DemoWorksheet, AutoPressIsNamedOverItsNumberAfterAQuit) {
  state_.pressNumber() = 50;
  state_.pressDescription() = "AUTOPRES";
  WorksheetDisplayOptions quit;
  // A last entry of "/" shows the press by name; with "7" the same press appears as its number,
  // 50.
  quit.lastEntry = "/";
  show(quit);
  EXPECT_EQ(at(3, 9, 10), " AUTOPRES ");
  EXPECT_EQ(at(16, 19, 10), "%SP= 0    ");
  WorksheetDisplayOptions typed;
  typed.lastEntry = "7";
  show(typed);
  EXPECT_EQ(at(3, 9, 10), " 50       ");
}

TEST_F(DemoWorksheet, TheSegmentsWarningIsAskedForWhileNotCalculated) {
  int calls = 0;
  WorksheetDisplayOptions options;
  options.segmentsWarning = [&calls](SharedState& s, Console&) {
    ++calls;
    // The flag was set to 1 before the display, so finding 0 here proves that the results are
    // invalidated before the warning is asked for.
    EXPECT_EQ(s.calculatedFlag, 0);
  };
  state_.calculatedFlag = 1;  // a full display invalidates the results first
  show(options);
  EXPECT_EQ(calls, 1);
}

TEST(WorksheetScreen, CellsFormTheGrid) {
  const auto& cells = worksheetCells();
  // The table runs column by column with 12 rows each, so B5 is at 12 + 4 = 16. Lookups outside
  // columns A to C or rows 1 to 12 give null.
  ASSERT_EQ(findCell('B', 5), &cells[16]);
  EXPECT_EQ(findCell('B', 5)->format, CellFormat::UpOn);
  EXPECT_EQ(findCell('C', 6)->format, CellFormat::TrimEntry);
  EXPECT_EQ(findCell('C', 4)->format, CellFormat::BinderySetups);  // PAD is costed too
  EXPECT_EQ(findCell('C', 12)->screenRow, 14);
  EXPECT_EQ(findCell('D', 1), nullptr);
  EXPECT_EQ(findCell('A', 13), nullptr);
}

TEST(WorksheetScreen, CellTexts) {
  SharedState s;
  s.pressNumber() = 50;
  EXPECT_EQ(cellText(s, *findCell('A', 1)), " 50");
  s.pressNumber() = 3;
  s.pressDescription() = "HEIDEL SM74-4";
  s.pressNameWidth = 6;
  EXPECT_EQ(cellText(s, *findCell('A', 1)), " HEIDEL");
  // The cell holds a blank and nine characters of the name, so a width of 12 is still cut to
  // "HEIDEL SM".
  s.pressNameWidth = 12;
  EXPECT_EQ(cellText(s, *findCell('A', 1)), " HEIDEL SM");
  // With the camera cost at -2 the cell shows the production camera cost instead.
  s.cameraCost() = -2;
  s.productionCameraCost() = 42.5f;
  EXPECT_EQ(cellText(s, *findCell('B', 8)), " 42.5");
  s.sides() = 8;
  s.multiStock() = 1;
  EXPECT_EQ(cellText(s, *findCell('B', 4)), " 8");
  // From the second part on, the sides of the earlier parts follow the slash; the first part shows
  // its own alone.
  s.multiStock() = 2;
  s.earlierPartsSides() = 12;
  EXPECT_EQ(cellText(s, *findCell('B', 4)), " 8/12");
  s.inkCoverage() = 20;
  s.colorCoverage() = 50;
  EXPECT_EQ(cellText(s, *findCell('B', 11)), " 20/50");
  s.trimEntry() = " 3/2 ";
  EXPECT_EQ(cellText(s, *findCell('C', 6)), " 3/2 ");
  s.wsColumn3[7] = 1.5f;
  EXPECT_EQ(cellText(s, *findCell('C', 7)), " 1.5");
}

TEST(WorksheetScreen, BinderyLabels) {
  EXPECT_EQ(binderyLabel("FOLD/L          "), "FOLD");
  // The text before the slash is kept whole, even beyond four characters; the cut to "40 B="
  // happens where the label is drawn.
  EXPECT_EQ(binderyLabel("40 BOX/#        "), "40 BOX");
  EXPECT_EQ(binderyLabel("3-KNIFE TRIM    "), "3-KN");
  EXPECT_EQ(binderyLabel(""), "");
}

TEST(WorksheetScreen, StatusLineCutsEachField) {
  VirtualConsole console;
  SharedState s;
  s.quoteNumber() = "123456789012";
  s.jobNumber() = "J1";
  s.dueDate() = "02/01/27";
  s.description() = std::string(40, 'D');
  // The dots would show through in any column the status line fails to overwrite, so blanks
  // between the fields are checked too.
  console.printAt(25, 1, std::string(80, '.'));
  drawStatusLine(s, console);
  EXPECT_EQ(console.text(25, 1, 80),
            "QT: 123456789 JOB: J1        DUE: 02/01/27 DESC: " + std::string(31, 'D'));
}

TEST(WorksheetScreen, CommandMarkersFollowTheirSettings) {
  VirtualConsole console;
  SharedState s;
  s.pricingMethod() = 3;
  s.fixedCostFlag() = "F";
  s.markupsSetMark() = "1";
  s.overrunEntry() = "10*";
  s.optionEntries[5] = " blank first";  // counts as empty
  drawCommandMarkers(s, console);
  EXPECT_EQ(console.text(23, 37, 7), "FP=FxPr");
  EXPECT_EQ(console.text(23, 45, 7), "FC=FxCt");
  EXPECT_EQ(console.text(22, 48, 4), "MU=%");
  EXPECT_EQ(console.text(21, 2, 7), "OR=OvRn");
  EXPECT_EQ(console.text(20, 22, 5), "     ");
  s.calculatedFlag = 1;
  // A fresh console, so markers drawn earlier cannot be mistaken for new ones. Once calculated,
  // the fixed price marker is no longer drawn.
  VirtualConsole after;
  drawCommandMarkers(s, after);
  EXPECT_EQ(after.text(23, 37, 7), "       ");
}

TEST(WorksheetScreen, ModeLabels) {
  struct Case {
    float mode;
    std::string selection;
    int col;
    std::string label;
  };
  const Case cases[] = {{1, "1", 24, "EST"},
                        {2, " 2", 24, "QTE"},
                        {3, " 3", 24, "O/E"},
                        {2, " 1", 21, "QTE{EST}"},
                        {3, " 1", 21, "O/E{EST}"}};
  for (const Case& c : cases) {
    VirtualConsole console;
    SharedState s;
    s.estimateMode = c.mode;
    s.modeSelection = c.selection;
    drawModeLabel(s, console);
    EXPECT_EQ(console.text(2, c.col, static_cast<int>(c.label.size())), c.label) << c.label;
  }
}

}  // namespace
}  // namespace est
