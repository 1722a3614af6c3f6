// The worksheet's cell editing: the editing frame below the grid, the help prompt of the cell in
// hand, the entry read by CAPS, and what follows the entry: the cell shown again, the next cell,
// a window, or the end of the editing.
#include "worksheet/cell_editing.h"

#include <string>
#include <string_view>

#include "modules/screen_lines.h"
#include "shared/help_topic.h"
#include "shared/numbers.h"
#include "shared/stock_file.h"
#include "worksheet/caps.h"
#include "worksheet/program_switch.h"
#include "worksheet/q_requests.h"
#include "worksheet/worksheet_screen.h"

namespace est {

namespace {

constexpr int kFrameFirstRow = 19;
constexpr int kFrameLastRow = 24;
constexpr int kEntryBoxRequest = 50;
constexpr int kPanelFootRow = 17;
constexpr int kPanelColumn = 56;
constexpr int kPanelWidth = 24;
constexpr int kPromptTopRow = 20;
constexpr int kPromptColumn = 2;
constexpr int kPromptWidth = 56;  // inside the entry box
constexpr int kOptionsWithTicketNotes = 10;
constexpr int kCounterEstimateRequest = 2;
constexpr int kStockCardRequest = 1;
constexpr float kAutoStrip = -2;
constexpr int kSegmentsToneHertz = 1000;
constexpr double kSegmentsToneTicks = 1;
constexpr size_t kStockEntryWidth = 9;

Console& screenOf(KorventaSession& k) { return k.p.console; }

void dataColours(KorventaSession& k) { useColors(screenOf(k), k.s.colorTable, ColorRole::kData); }

// The help line stands on the prompt line, so a warning shown while editing takes it away and it
// is written again afterwards.
void drawHelpLine(KorventaSession& k) {
  showPrompt(screenOf(k), k.s.colorTable, cellEditingHelpLine());
}

void drawEditingFrame(KorventaSession& k) {
  Console& c = screenOf(k);
  drawHelpLine(k);
  dataColours(k);
  // The front-desk price keeps its note at the foot of the stock panel.
  if (!k.fromFrontDesk) c.clearSpan(kPanelFootRow, kPanelColumn, kPanelWidth);
  for (int row = kFrameFirstRow; row <= kFrameLastRow; ++row) c.clearSpan(row, 1, Console::kCols);
  showRequest(kEntryBoxRequest, k.s, c);
}

bool webPress(const SharedState& s) { return s.pressDescription().find("/W") != std::string::npos; }

// The prompt ends where the entry is typed, so the cursor is left after its last line.
void showCellPrompt(KorventaSession& k, CellPosition at) {
  Console& c = screenOf(k);
  const int request = cellPromptRequest(at.column, at.row, k.s.bookMode == 1, webPress(k.s));
  if (request != 0) {
    showRequest(request, k.s, c);
    return;
  }
  const std::string label = k.s.columnCLabels[static_cast<size_t>(at.row - 1)];
  const auto lines = binderySetUpPrompt(label);
  dataColours(k);
  for (int i = 0; i < 3; ++i) c.clearSpan(kPromptTopRow + i, kPromptColumn, kPromptWidth);
  for (int i = 0; i < 3; ++i)
    c.printAt(kPromptTopRow + i, kPromptColumn, lines[static_cast<size_t>(i)]);
  c.showCursor(true);
}

// CAPS ends an entry at its first letter, so the second Q of "QQ" is still unread when the first
// comes back as the entry "Q". The rule: an entry "Q" with a Q or q already waiting behind it is
// the entry "QQ", and that waiting key belongs to it; any other key waiting there is put back
// for whatever reads next.
std::string completeQuitEntry(Console& c, std::string text) {
  if (text != "Q") return text;
  const Key next = c.pollKey();
  if (next == 'Q' || next == 'q') return "QQ";
  if (next != 0) c.unreadKey(next);
  return text;
}

// The undefined-press stop of the pre-calculation: the message, a key, then the master menu.
void showCheckPress(KorventaSession& k, const PrecalcResult& pre) {
  Console& c = screenOf(k);
  dataColours(k);
  c.clear();
  c.printAt(10, 31, checkPressMessage(static_cast<float>(pre.checkPressNumber)));
  c.showCursor(true);
  c.readKey();
}

// After a press entry that took the press's maximum sheet: the warnings of the pre-calculation,
// then the labels, the grid and the press figures again. False: back to the master menu.
bool showPrecalcOutcome(KorventaSession& k, const PrecalcResult& pre) {
  Console& c = screenOf(k);
  if (pre.carbonlessAlert) soundAlert(c);
  for (int warning : pre.warnings) {
    if (showRequest(warning, k.s, c).backToMenu()) return false;
  }
  if (pre.checkPress) {
    showCheckPress(k, pre);
    return false;
  }
  if (pre.onCountBeep) soundWarningBeep(c);
  redrawLabelsAndGrid(k.s, c, k.costSource());
  drawPressFigures(k.s, c, pre.forcedOut);
  k.s.rateCopy = k.s.pressSpeed();
  k.s.spoilageCopy = k.s.spoilagePercent();
  if (!pre.warnings.empty()) drawHelpLine(k);
  return true;
}

void sound(Console& c, const CellEntryResult& r) {
  if (r.alert) soundAlert(c);
  if (r.warningBeep) soundWarningBeep(c);
  if (r.tone1000) c.tone(kSegmentsToneHertz, kSegmentsToneTicks);
}

// The copier card of a counter estimate; a counter estimate without originals or sides is no
// counter estimate and goes back to the first press.
void runCounterWindow(KorventaSession& k) {
  Console& c = screenOf(k);
  if (k.windows.counterWindow) k.windows.counterWindow(k, kCounterEstimateRequest);
  drawGrid(k.s, c);
  drawStatusLine(k.s, c);
  if (settleCounterEstimate(k.s)) {
    soundAlert(c);
    drawCell(k.s, c, 'A', 1);
  }
}

bool blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// The non-inventory stock card. A card without a usable parent size, or one left without a
// description, gives no stock of its own: stock 0 clears the stock, another number takes that
// inventory record, and the card's mark goes. The stock entry then shows the card's description
// in the display form of a chosen stock, which the stock resolution recognises when the
// worksheet is drawn.
void runStockCard(KorventaSession& k) {
  SharedState& s = k.s;
  s.stockCardMark() = "STK";
  s.stockWindowAdjusted = 0;
  if (k.windows.counterWindow) k.windows.counterWindow(k, kStockCardRequest);
  const SheetSize parent = parseSheetSize(s.stockTexts[3]);
  const bool noParentSize = parent.width <= 0 || parent.depth <= 0;
  if (noParentSize || blank(s.stockTexts[2])) {
    // The card gave no stock of its own, so it must not go on standing for the stock: with its
    // mark left in place the stock resolution would take every later entry in B1 as the card's.
    s.stockCardMark().clear();
    if (s.stockNumber() == 0) {
      s.stockCost() = 0;
      s.stockEntry().clear();
      s.stockEntryBeforeWindow().clear();
      s.replacedStockEntry().clear();
      return;
    }
    const CellEntryInputs inputs = k.cellEntryInputs();
    const int64_t number = static_cast<int64_t>(basicFix(s.stockNumber()));
    loadStockIntoState(s, inputs.stockRecord ? inputs.stockRecord(number) : std::string());
  }
  std::string shown = s.stockTexts[2].substr(0, 8) + " ";
  if (shown.size() < kStockEntryWidth) shown.insert(0, kStockEntryWidth - shown.size(), ' ');
  s.stockEntry() = shown;
  if (s.stockNumber() == 0) {
    s.replacedStockEntry() = " 000/";
    s.stockValues[1] = 0;
  }
}

// The full worksheet display in the middle of the editing; false when it ended at the master
// menu.
bool redrawWorksheet(KorventaSession& k) {
  WorksheetDisplayOptions options;
  options.lastEntry = k.lastEntry;
  if (k.windows.segments) {
    options.segmentsWarning = [&k](SharedState&, Console&) { k.windows.segments(k, "WARN"); };
  }
  if (showWorksheet(k.s, k.p, k.precalcInputs(), options).backToMenu) return false;
  drawEditingFrame(k);
  return true;
}

// The vendor catalogues from B1: a command other than "Z" is a catalogue program to run in a
// shell. The command prompt edits B1 again once the worksheet is drawn.
Flow runVendorCatalogues(KorventaSession& k) {
  std::string command = "Z";
  if (k.windows.vendorCatalogues) command = k.windows.vendorCatalogues(k, "Z");
  if (command != "Z" && !blank(command)) runShellCommand(k, command);
  k.vendorCataloguesFromB1 = true;
  return Flow::ShowWorksheet;
}

// Leaving CAL downward is the way into the options window, with the job ticket notes after it.
Flow runOptionsWindow(KorventaSession& k) {
  if (k.windows.options) {
    k.s.colorParameter() = kOptionsWithTicketNotes;
    k.windows.options(k);
    k.s.colorParameter() = 0;
  }
  return Flow::ShowWorksheet;
}

[[noreturn]] void startDetailedEstimate(KorventaSession& k, char column) {
  k.s.returnCode = "?";
  k.s.calcScalars.values[kDetailedEstimateColumnSlot] = column == 'A' ? 1.0f : 2.0f;
  switchTo(k, SwitchTarget::DetailedEstimate);
}

// F1 in a cell: the help program opens on the cell's page. The cell goes in the one-shot
// parameter slot, which the help program empties; a start that fails empties it here.
[[noreturn]] void startHelpOnCell(KorventaSession& k, CellPosition at) {
  k.s.colorParameter() = helpCellParameter(at.column, at.row);
  try {
    switchTo(k, SwitchTarget::Help);
  } catch (const BasicError&) {
    k.s.colorParameter() = 0;
    throw;
  }
}

}  // namespace

std::string cellEditingHelpLine() {
  return std::string(" ESC=Menu  ") + '\x18' + "=Up  " + '\x19' + "=Down  " + '\x1b' + "=Left  " +
         '\x1a' + "=Right  Q=Quit      ";
}

std::array<std::string, 3> binderySetUpPrompt(std::string_view label) {
  constexpr std::string_view head = "Enter # of Set-Ups for ";
  constexpr std::string_view tail = ": Use the N.SRPD";
  const size_t room = static_cast<size_t>(kPromptWidth) - head.size() - tail.size();
  return {std::string(head) + std::string(label.substr(0, room)) + std::string(tail),
          "Format, I.E., (S=Sheet Size, R=Add'l Runs, P=Percentage,",
          "D=Difficulty). See Doc. H=Help: "};
}

Flow editCells(KorventaSession& k, char column, int row) {
  if (column >= 'a' && column <= 'c') column = static_cast<char>(column - 'a' + 'A');
  if (column < 'A' || column > 'C' || row < 1 || row > 12) return Flow::CommandPrompt;
  Console& c = screenOf(k);
  drawEditingFrame(k);
  CellPosition at{column, row};
  for (;;) {
    showCellPrompt(k, at);
    const CellEntry entry = readCellEntry(c);
    if (entry.escaped) {
      k.lastEntry = "EX";
      return Flow::MasterMenu;
    }
    const std::string text = completeQuitEntry(c, entry.text);
    k.lastEntry = text;

    const bool autoStripAsked = at == CellPosition{'B', 8} && basicVal(text) == kAutoStrip;
    if (autoStripAsked) {
      c.print(" Wait");
      c.present();
    }
    const CellEntryResult r = applyCellEntry(k.s, at.column, at.row, text, k.cellEntryInputs());
    sound(c, r);
    if (r.requestSegments) k.segmentsRequested = true;
    if (r.precalculated && !showPrecalcOutcome(k, r.precalc)) return Flow::MasterMenu;

    // What follows the entry is the rule the batch pricing follows too; the windows are the
    // worksheet's own.
    const AfterEntry after = afterEntry(at, r.action);
    switch (after.step) {
      case AfterEntryStep::NextCell:
        if (r.action == CellAction::Stored) drawCell(k.s, c, at.column, at.row);
        at = after.next;
        continue;
      case AfterEntryStep::SameCell:
        // A refused entry (its sound has gone), or AutoStrip, which keeps the camera cell in
        // hand so that the -1 of the production menu can follow.
        drawCell(k.s, c, at.column, at.row);
        continue;
      case AfterEntryStep::Display:
      case AfterEntryStep::DisplayAndCalculate:
        if (!after.lastEntry.empty()) k.lastEntry = after.lastEntry;
        return Flow::ShowWorksheet;
      case AfterEntryStep::OptionsWindow:
        if (r.action == CellAction::Stored) drawCell(k.s, c, at.column, at.row);
        return runOptionsWindow(k);
      case AfterEntryStep::Window:
        break;
    }
    switch (r.action) {
      case CellAction::OpenCounterWindow: {
        runCounterWindow(k);
        const std::optional<CellPosition> next = cellAfter(at, CellMove::Down);
        if (!next) return runOptionsWindow(k);
        at = *next;
        break;
      }
      case CellAction::OpenPressWindow:
        if (k.windows.pressWindow) k.windows.pressWindow(k);
        break;
      case CellAction::OpenStockWindow:
        if (k.windows.stockWindow) k.windows.stockWindow(k, r.stockSearch);
        break;
      case CellAction::OpenStockCard:
        runStockCard(k);
        if (!redrawWorksheet(k)) return Flow::MasterMenu;
        break;
      case CellAction::OpenVendorCatalogues:
        return runVendorCatalogues(k);
      case CellAction::OpenBinderyWindow:
        if (k.windows.binderyWindow) k.windows.binderyWindow(k);
        return Flow::ShowWorksheet;
      case CellAction::StartDetailedEstimate:
        startDetailedEstimate(k, at.column);
      case CellAction::StartLayoutProgram:
        switchTo(k, SwitchTarget::Layout);
      case CellAction::StartHelp:
        startHelpOnCell(k, at);
      default:
        break;
    }
  }
}

}  // namespace est
