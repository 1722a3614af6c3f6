#include "worksheet/cell_editing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "launcher/launcher.h"
#include "modules/erase.h"
#include "platform/virtual_platform.h"
#include "shared/startup_files.h"
#include "support/demo_shop.h"
#include "worksheet/q_requests.h"
#include "worksheet/erased_worksheet.h"
#include "worksheet/worksheet_screen.h"

namespace est {
namespace {

// A quotation just erased to the demo shop's defaults (press 1 letter size, stock 1, quantities
// 1000 to 10000), its labels set, the cost file open as the start-up leaves it.
class CellEditing : public ::testing::Test {
 protected:
  void SetUp() override {
    vp_ = std::make_unique<VirtualPlatform>(shop_.path);
    LaunchPreparation launch = prepareLaunch(vp_->paths, vp_->settings);
    ASSERT_TRUE(launch.ok);
    state_ = launch.state;
    platform_ = std::make_unique<Platform>(vp_->platform());
    k_ = std::make_unique<KorventaSession>(state_, *platform_);
    testsupport::openErasedWorksheet(*k_, 2, " 2");
  }

  Flow edit(char column, int row, std::string_view keys) {
    vp_->console.script(keys);
    return editCells(*k_, column, row);
  }
  VirtualConsole& screen() { return vp_->console; }
  std::string at(int row, int col, int length) { return screen().text(row, col, length); }
  bool heard(ToneRecord t) {
    for (const ToneRecord& r : screen().tones()) {
      if (r == t) return true;
    }
    return false;
  }
  bool alertSounded() {
    const auto& t = screen().tones();
    for (size_t i = 0; i + 2 < t.size(); ++i) {
      if (t[i] == ToneRecord{1000, 1} && t[i + 1] == ToneRecord{2000, 1} &&
          t[i + 2] == ToneRecord{1000, 1}) {
        return true;
      }
    }
    return false;
  }

  testsupport::DemoShop shop_;
  std::unique_ptr<VirtualPlatform> vp_;
  std::unique_ptr<Platform> platform_;
  SharedState state_;
  std::unique_ptr<KorventaSession> k_;
};

// The first prompt line of the cell being edited identifies it.
std::string firstPromptLine(char column, int row, const SharedState& s) {
  const int request = cellPromptRequest(column, row, s.bookMode == 1, false);
  if (request == 0) return binderySetUpPrompt(s.columnCLabels[static_cast<size_t>(row - 1)])[0];
  return std::string(findQRequest(request)->lines[0]);
}

TEST_F(CellEditing, ALetterheadTypedCellByCellEndsWithQQForTheCalculation) {
  const std::string keys =
      "2{Enter}8.5{Enter}11{Enter}12{Enter}18{Enter}2{Enter}{Down}{Enter}"  // A1-A8
      "500{Enter}1000{Enter}0{Enter}0{Enter}"                               // A9-A12, then B1
      "0002/{Enter}0{Enter}2{Enter}{Down}2{Enter}1{Enter}{Down}"            // B1-B7
      "25{Enter}{Down}{Down}30/40{Enter}10{Enter}"                          // B8-B12, then C1
      "{Right}{Down}1{Enter}{Left}{Right}{Down}{Down}{Down}4/2{Enter}"      // C1, C2, C3, C6
      "QQ";
  EXPECT_EQ(edit('A', 1, keys), Flow::ShowWorksheet);
  EXPECT_EQ(screen().keysLeft(), 0u);
  EXPECT_EQ(k_->lastEntry, "//");

  const SharedState& s = state_;
  EXPECT_EQ(s.pressNumber(), 2);
  EXPECT_EQ(s.pressDescription().substr(0, 15), "RYOBI 3302 2C/S");
  EXPECT_EQ(s.finishedWidth(), 8.5f);
  EXPECT_EQ(s.finishedDepth(), 11);
  EXPECT_EQ(s.pressSheetWidth(), 12);
  EXPECT_EQ(s.pressSheetDepth(), 18);
  EXPECT_EQ(s.pressRuns(), 2);
  EXPECT_EQ(s.difficulty(), 5);   // passed over with the arrow: the default stays
  EXPECT_EQ(s.pressSheets(), 1);  // Enter alone: the default stays
  EXPECT_EQ(s.quantity1(), 500);
  EXPECT_EQ(s.quantity2(), 1000);
  EXPECT_EQ(s.quantity3(), 0);
  EXPECT_EQ(s.quantity4(), 0);
  EXPECT_EQ(s.stockEntry(), "0002/ ");
  EXPECT_EQ(s.metalPlates(), 0);
  EXPECT_EQ(s.otherPlates(), 2);
  EXPECT_EQ(s.upCount(), 2);
  EXPECT_EQ(s.washUps(), 1);
  EXPECT_EQ(s.cameraCost(), 25);
  EXPECT_EQ(s.inkCoverage(), 30);
  EXPECT_EQ(s.colorCoverage(), 40);
  EXPECT_EQ(s.extraMarkupPct(), 10);
  EXPECT_EQ(s.wsColumn3[2], 1);  // one set-up of the folder
  EXPECT_EQ(s.trimEntry(), "4/2 ");
  EXPECT_EQ(s.trimCuts(), 4);
  EXPECT_EQ(s.cutCount, 2);

  // Each cell was shown again as it was left: A1 with the press name (9 characters), B11 with
  // the colour coverage, C6 with the TRIM entry.
  EXPECT_EQ(at(3, 9, 10), " RYOBI 330");
  EXPECT_EQ(at(13, 26, 6), " 30/40");
  EXPECT_EQ(at(8, 43, 4), "4/2 ");
}

struct EndCase {
  const char* cell;
  const char* keys;
  Flow flow;
  const char* lastEntry;
};

TEST_F(CellEditing, EntriesThatEndTheEditingLeaveTheirMarkForTheWorksheet) {
  // clang-format off
  const EndCase cases[] = {
      {"B6", "3{Enter}Q", Flow::ShowWorksheet, "/"},       // Q with nothing behind it
      {"A9", "q", Flow::ShowWorksheet, "/"},               // CAPS upper-cases it
      {"B2", "QQ", Flow::ShowWorksheet, "//"},             // the calculation follows at the prompt
      {"C1", "1.2{Enter}", Flow::ShowWorksheet, "1.2"},    // a bindery section: new labels
      {"C1", "2{Enter}{Esc}", Flow::MasterMenu, "EX"},     // a part without a section goes on
  };
  // clang-format on
  for (const EndCase& c : cases) {
    SCOPED_TRACE(std::string(c.cell) + " " + c.keys);
    EXPECT_EQ(edit(c.cell[0], std::stoi(c.cell + 1), c.keys), c.flow);
    EXPECT_EQ(screen().keysLeft(), 0u);
    EXPECT_EQ(k_->lastEntry, c.lastEntry);
  }
  EXPECT_EQ(state_.washUps(), 3);
  EXPECT_EQ(state_.multiStock(), 2);
}

TEST_F(CellEditing, AKeyTypedAheadOfAQuitIsKeptForWhatReadsNext) {
  EXPECT_EQ(edit('B', 2, "QX"), Flow::ShowWorksheet);
  EXPECT_EQ(k_->lastEntry, "/");
  EXPECT_EQ(screen().readKey(), 'X');
}

struct MoveCase {
  const char* from;
  const char* keys;
  const char* to;
};

// Where the editing goes next, read from the prompt of the cell it arrived at.
TEST_F(CellEditing, ArrowsEnterAndEntriesMoveAsTheGridWraps) {
  // clang-format off
  const MoveCase cases[] = {
      {"A1", "{Up}", "A12"},          // column A has no column before it
      {"A5", "{Up}", "A4"},
      {"B1", "{Up}", "A12"},
      {"C1", "{Up}", "B12"},
      {"A12", "{Down}", "B1"},
      {"A12", "{Enter}", "B1"},       // Enter with nothing typed is Down
      {"B12", "{Down}", "C1"},
      {"A2", "7{Enter}", "A3"},       // a value taken moves down
      {"A3", "{Right}", "B3"},
      {"B3", "{Right}", "C3"},
      {"C3", "{Right}", "C3"},
      {"C3", "{Left}", "B3"},
      {"B3", "{Left}", "A3"},
      {"A3", "{Left}", "A3"},
      {"C1", "6{Enter}", "C1"},       // a multi-stock value above 5 is refused
      {"B12", "-150{Enter}", "B12"},  // a discount beyond 100% is refused
      {"B8", "-2{Enter}", "B8"},      // AutoStrip keeps the camera cell
  };
  // clang-format on
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " " + c.keys);
    const char column = c.from[0];
    const int row = std::stoi(c.from + 1);
    EXPECT_EQ(edit(column, row, std::string(c.keys) + "{Esc}"), Flow::MasterMenu);
    EXPECT_EQ(screen().keysLeft(), 0u);
    const char toColumn = c.to[0];
    const int toRow = std::stoi(c.to + 1);
    const std::string line = firstPromptLine(toColumn, toRow, state_);
    EXPECT_EQ(at(20, 2, static_cast<int>(line.size())), line);
  }
}

TEST_F(CellEditing, LeavingCalDownwardOpensTheOptionsWindowWithTheTicketNotes) {
  int calls = 0;
  float parameter = -1;
  k_->windows.options = [&](KorventaSession& k) {
    ++calls;
    parameter = k.s.colorParameter();
  };
  EXPECT_EQ(edit('C', 12, "{Down}"), Flow::ShowWorksheet);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(parameter, 10);
  EXPECT_EQ(state_.colorParameter(), 0);

  // A caliper typed there leaves the cell downward too.
  EXPECT_EQ(edit('C', 12, ".006{Enter}"), Flow::ShowWorksheet);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(state_.caliper(), 0.006f);
}

TEST_F(CellEditing, AMultiStockAboveFiveSoundsTheAlertAndAsksForC1Again) {
  EXPECT_EQ(edit('C', 1, "6{Enter}2{Enter}{Esc}"), Flow::MasterMenu);
  EXPECT_TRUE(alertSounded());
  EXPECT_EQ(state_.multiStock(), 2);  // the second entry, in the same cell
  EXPECT_EQ(firstPromptLine('C', 2, state_), at(20, 2, 43));
}

TEST_F(CellEditing, EscLeavesForTheMasterMenuWithNothingChanged) {
  const SharedState before = state_;
  EXPECT_EQ(edit('B', 3, "4{Esc}"), Flow::MasterMenu);
  EXPECT_EQ(state_.otherPlates(), before.otherPlates());
  EXPECT_EQ(state_.wsColumn2, before.wsColumn2);
}

TEST_F(CellEditing, TheFrameHasTheHelpLineTheEntryBoxAndTheStockPanelFootBlanked) {
  screen().printAt(17, 56, "PANEL FOOT TEXT");
  screen().printAt(21, 60, "RESULT LINE");
  EXPECT_EQ(edit('A', 2, "{Esc}"), Flow::MasterMenu);
  EXPECT_EQ(at(18, 2, 48), std::string(" ESC=Menu  ") + '\x18' + "=Up  " + '\x19' + "=Down  " +
                               '\x1b' + "=Left  " + '\x1a' + "=Right  Q=Quit");
  EXPECT_EQ(screen().textUtf8(19, 1, 2), "╓─");
  EXPECT_EQ(screen().textUtf8(23, 58, 1), "╜");
  EXPECT_EQ(at(17, 56, 24), std::string(24, ' '));
  EXPECT_EQ(at(21, 59, 22), std::string(22, ' '));

  // Entered for the front-desk price, the panel's foot stays.
  screen().printAt(17, 56, "PANEL FOOT TEXT");
  k_->fromFrontDesk = true;
  EXPECT_EQ(edit('A', 2, "{Esc}"), Flow::MasterMenu);
  EXPECT_EQ(at(17, 56, 15), "PANEL FOOT TEXT");
}

struct PromptCase {
  const char* cell;
  bool bookMode;
  const char* lines[3];
};

TEST_F(CellEditing, EachCellShowsItsHelpPromptOnRows20To22) {
  // clang-format off
  const PromptCase cases[] = {
      {"A1", false, {"Enter Press #1 thru #10. Help (Hit H or ?). For Max",
                     "Press Sheet, Append Press with letter S. For AutoPress",
                     "Enter Letter A, Brimsoll, Use X: "}},
      {"A8", false, {"Enter Total # of Press Sheets for order. A single",
                     "job requires 1 Press Sheet (signature): ",
                     ""}},
      {"A8", true,  {"Enter Total # of Signatures of order: ", "", ""}},
      {"B4", true,  {"Pages are Computer Generated! Quit to Compare. ",
                     "Use (-) sign To Force. ? or H=Layouts: ",
                     ""}},
      {"B9", false, {"Type Cost/Hours. To Load Menu, use -1: ", "", ""}},
      {"C12", false, {"Stock Caliper. Used for Lift Adjustments in",
                      "Areas Such As Cutting, Packaging, Drilling and",
                      "and Electronic Speed Modifications: "}},
  };
  // clang-format on
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.cell);
    state_.bookMode = c.bookMode ? 1 : 0;
    // The previous cell's longer lines must not show through.
    EXPECT_EQ(edit('A', 3, "{Esc}"), Flow::MasterMenu);
    EXPECT_EQ(edit(c.cell[0], std::stoi(c.cell + 1), "{Esc}"), Flow::MasterMenu);
    for (int i = 0; i < 3; ++i) {
      std::string want = c.lines[i];
      want.resize(56, ' ');
      EXPECT_EQ(at(20 + i, 2, 56), want) << "row " << 20 + i;
    }
  }
}

TEST_F(CellEditing, BinderyRowsAskForTheirSetUpsByTheOperationLabel) {
  EXPECT_EQ(edit('C', 3, "{Esc}"), Flow::MasterMenu);
  // Record 12 is "DRILL 3H/T": the label is the name before its "/".
  std::string first = "Enter # of Set-Ups for DRILL 3H: Use the N.SRPD";
  first.resize(56, ' ');
  EXPECT_EQ(at(20, 2, 56), first);
  EXPECT_EQ(at(21, 2, 56), "Format, I.E., (S=Sheet Size, R=Add'l Runs, P=Percentage,");
  EXPECT_EQ(at(22, 2, 32), "D=Difficulty). See Doc. H=Help: ");
  // The entry follows the prompt.
  EXPECT_EQ(screen().cursorRow(), 22);
  EXPECT_EQ(screen().cursorCol(), 34);

  EXPECT_EQ(edit('C', 2, "2.1{Enter}{Esc}"), Flow::MasterMenu);
  EXPECT_EQ(state_.wsColumn3[2], 2.1f);
  EXPECT_EQ(at(20, 2, 33), "Enter # of Set-Ups for DRILL 3H: ");  // C3 follows C2
}

TEST_F(CellEditing, APressWithItsMaximumSheetRedrawsTheSheetSizesAndTheLabels) {
  // Press 1's largest sheet is 11x17.
  EXPECT_EQ(edit('A', 1, "1S{Enter}{Esc}"), Flow::MasterMenu);
  EXPECT_EQ(state_.pressSheetWidth(), 11);
  EXPECT_EQ(state_.pressSheetDepth(), 17);
  EXPECT_EQ(at(6, 9, 3), " 11");
  EXPECT_EQ(at(7, 9, 3), " 17");
  EXPECT_EQ(at(16, 2, 7), "ST RATE");
  EXPECT_EQ(at(4, 37, 6), "|FOLD=");
}

TEST_F(CellEditing, APageTotalInBookWorkEndsTheEditingAndAsksForSegments) {
  state_.bookMode = 1;
  state_.sides() = 8;  // pages per signature
  state_.pressSheets() = 1;
  // 36 pages of 8 to the signature: 4 whole signatures and 4 pages over.
  EXPECT_EQ(edit('B', 4, "36?{Enter}"), Flow::ShowWorksheet);
  EXPECT_EQ(k_->lastEntry, "/");
  EXPECT_TRUE(k_->segmentsRequested);
  EXPECT_TRUE(heard({1000, 1}));
  EXPECT_EQ(state_.pressSheets(), 4);
}

TEST_F(CellEditing, TheCounterEstimateWindowWithoutOriginalsFallsBackToPressOne) {
  std::vector<int> requests;
  k_->windows.counterWindow = [&](KorventaSession& k, int request) {
    requests.push_back(request);
    k.s.pressNumber() = 99;
    k.s.pressSheets() = 0;
  };
  EXPECT_EQ(edit('A', 1, "C{Esc}"), Flow::MasterMenu);
  EXPECT_EQ(requests, std::vector<int>{2});
  EXPECT_EQ(state_.pressNumber(), 1);
  EXPECT_TRUE(alertSounded());
  EXPECT_EQ(firstPromptLine('A', 2, state_), at(20, 2, 52));  // on to A2
}

TEST_F(CellEditing, ThePressAndStockWindowsComeBackToTheirCell) {
  int press = 0;
  std::vector<std::string> searches;
  k_->windows.pressWindow = [&](KorventaSession&) { ++press; };
  k_->windows.stockWindow = [&](KorventaSession&, std::string_view search) {
    searches.emplace_back(search);
  };
  EXPECT_EQ(edit('A', 1, "H{Esc}"), Flow::MasterMenu);
  EXPECT_EQ(press, 1);
  EXPECT_EQ(at(20, 2, 20), "Enter Press #1 thru ");
  // The press sheet of the defaults is 8.5 x 11: the search is depth x width.
  EXPECT_EQ(edit('B', 1, "*{Enter}H{Esc}"), Flow::MasterMenu);
  EXPECT_EQ(searches, (std::vector<std::string>{"?", "11x8.5"}));
  EXPECT_EQ(at(20, 2, 20), "Use Cost/M Press She");
}

TEST_F(CellEditing, TheStockCardGivesTheStockEntryItsDescriptionAndEditsB1Again) {
  std::vector<std::string> marks;
  k_->windows.counterWindow = [&](KorventaSession& k, int) {
    marks.push_back(k.s.stockCardMark());
    k.s.stockValues[1] = 0;
    k.s.stockTexts[2] = "GLOSS COVER 100#";
    k.s.stockTexts[3] = "19x25";
  };
  EXPECT_EQ(edit('B', 1, "S{Enter}{Esc}"), Flow::MasterMenu);
  EXPECT_EQ(marks, std::vector<std::string>{"STK"});
  // The card's own stock, without a number: the replaced entry says so for the stock pass of the
  // worksheet display that follows, whose stock panel shows the card's parent size.
  EXPECT_EQ(state_.replacedStockEntry(), " 000/");
  EXPECT_EQ(state_.stockValues[1], 0);
  EXPECT_EQ(at(3, 56, 11), "PARS: 19x25");
  EXPECT_FALSE(screen().contains("MNEMONIC"));  // the editing frame again, not the command box
  EXPECT_EQ(at(20, 2, 20), "Use Cost/M Press She");
}

TEST_F(CellEditing, TheVendorCataloguesRunTheirCommandAndLeaveB1ForThePrompt) {
  k_->windows.vendorCatalogues = [](KorventaSession&, std::string_view answer) {
    return std::string(answer) == "Z" ? std::string("PAPERCAT") : std::string(answer);
  };
  EXPECT_EQ(edit('B', 1, "Z"), Flow::ShowWorksheet);
  EXPECT_TRUE(k_->vendorCataloguesFromB1);
  ASSERT_EQ(vp_->programs.starts().size(), 1u);
  EXPECT_NE(vp_->programs.starts()[0].kind, ProgramStart::Kind::Replace);
}

TEST_F(CellEditing, AQuestionMarkInA1StartsTheDetailedEstimateWithTheColumn) {
  vp_->console.script("?{Enter}");
  EXPECT_THROW(editCells(*k_, 'A', 1), ProgramReplaced);
  EXPECT_EQ(state_.returnCode, "?");
  EXPECT_EQ(state_.calcScalars.values[kDetailedEstimateColumnSlot], 1);
  ASSERT_EQ(vp_->programs.starts().size(), 1u);
  EXPECT_EQ(vp_->programs.starts()[0].name, state_.pathTable[PathEntry::kDetailedEstimateProgram]);

  vp_->console.script("?{Enter}");
  EXPECT_THROW(editCells(*k_, 'B', 1), ProgramReplaced);
  EXPECT_EQ(state_.calcScalars.values[kDetailedEstimateColumnSlot], 2);
}

TEST_F(CellEditing, LayoutHelpInThePressSheetCellsStartsTheLayoutProgram) {
  vp_->console.script("H");
  EXPECT_THROW(editCells(*k_, 'A', 5), ProgramReplaced);
  ASSERT_EQ(vp_->programs.starts().size(), 1u);
  EXPECT_NE(vp_->programs.starts()[0].name.find("LAY"), std::string::npos);
}

TEST_F(CellEditing, TheBinderyWindowIsOpenedFromColumnCAndTheWorksheetFollows) {
  int calls = 0;
  k_->windows.binderyWindow = [&](KorventaSession&) { ++calls; };
  EXPECT_EQ(edit('C', 7, "H"), Flow::ShowWorksheet);
  EXPECT_EQ(calls, 1);
}

TEST(CellAfter, GridEndsAndWraps) {
  struct Case {
    CellPosition from;
    CellMove move;
    std::optional<CellPosition> to;
  };
  // clang-format off
  const Case cases[] = {
      {{'A', 1}, CellMove::Up, CellPosition{'A', 12}},
      {{'B', 1}, CellMove::Up, CellPosition{'A', 12}},
      {{'C', 1}, CellMove::Up, CellPosition{'B', 12}},
      {{'A', 12}, CellMove::Down, CellPosition{'B', 1}},
      {{'B', 12}, CellMove::Down, CellPosition{'C', 1}},
      {{'C', 12}, CellMove::Down, std::nullopt},
      {{'C', 11}, CellMove::Down, CellPosition{'C', 12}},
      {{'A', 7}, CellMove::Left, CellPosition{'A', 7}},
      {{'C', 7}, CellMove::Right, CellPosition{'C', 7}},
      {{'B', 7}, CellMove::Right, CellPosition{'C', 7}},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(cellAfter(c.from, c.move), c.to) << c.from.column << c.from.row;
  }
}

}  // namespace
}  // namespace est
