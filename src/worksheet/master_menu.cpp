#include <optional>
#include <string>
#include <string_view>

#include "modules/description_editor.h"
#include "modules/erase.h"
#include "modules/mask.h"
#include "modules/screen_lines.h"
#include "platform/keys.h"
#include "shared/cost_file.h"
#include "shared/numbers.h"
#include "worksheet/korventa_session.h"
#include "worksheet/mode_box.h"
#include "worksheet/numbering.h"
#include "worksheet/program_switch.h"
#include "worksheet/retrieve.h"
#include "worksheet/worksheet_screen.h"

namespace est {

namespace {

constexpr int kMenuItemColumn = 25;
constexpr int kMaintenanceRequest = 5;
constexpr int kStockManagerRow = 23;
constexpr int kStockManagerColumn = 3;
constexpr int kShellNoticeColumn = 12;
constexpr size_t kCalculatedMark = 28;  // resultsQty1 element that is 0 until a calculation

// What was chosen on the menu: a digit 1-8 or a key (an upper-case letter, ESC).
struct MenuChoice {
  int selection = 0;
  Key key = 0;
};

// Where the loop goes after a choice: its start (step 2), its entry (step 1), or out.
struct Next {
  enum class Kind { LoopStart, Entry, Leave } kind = Kind::LoopStart;
  Flow flow = Flow::MasterMenu;
  static Next loopStart() { return {Kind::LoopStart, Flow::MasterMenu}; }
  static Next entry() { return {Kind::Entry, Flow::MasterMenuEntry}; }
  static Next leave(Flow f) { return {Kind::Leave, f}; }
};

void blankStatusLine(KorventaSession& k) {
  useColors(k.p.console, k.s.colorTable, ColorRole::kData);
  k.p.console.clearSpan(kStatusRow, 1, Console::kCols);
}

// The first cost-file press slot that has no base speed is where the next press would go.
void countPresses(KorventaSession& k) {
  SharedState& s = k.s;
  s.pressCount = CostRecord::kLastPress + 1;
  for (int n = CostRecord::kFirstPress; n <= CostRecord::kLastPress; ++n) {
    bindCostRecord(s, n, k.costRecord(n));
    if (s.pressView.value(11) == 0) {
      s.pressCount = static_cast<float>(n);
      return;
    }
  }
}

MenuChoice showMenu(KorventaSession& k) {
  k.costFile.close();
  MaskCall call;
  call.selection = kMasterMenuSelection;
  call.displayMode = mask_mode::kLetterOrDigit;
  call.itemColumn = kMenuItemColumn;
  runMask(k.p.console, call, k.s.colorTable);
  // F2 types "T" and Enter: the Enter must not answer whatever asks next.
  k.p.console.discardKeys();
  openCostFile(k);
  MenuChoice choice;
  if (call.key == 0) choice.selection = call.selection;
  choice.key = call.key;
  return choice;
}

// After a failed conversion the quote filing program left no menu on the screen to choose from;
// the key is read straight away.
MenuChoice readMenuKey(KorventaSession& k) {
  Console& console = k.p.console;
  console.locate(kMessageRow, 40, true);
  const Key key = console.readKey();
  MenuChoice choice;
  if (key >= '1' && key <= '8') {
    choice.selection = key - '0';
  } else if (key >= 'a' && key <= 'z') {
    choice.key = key - 'a' + 'A';
  } else {
    choice.key = key;
  }
  return choice;
}

void eraseFromMenu(KorventaSession& k) {
  k.s.returnCode = "E";
  const EraseOutcome out = eraseWorksheet(k.s, EraseKind::Full, k.costSource(), [&k] {
    showMessage(k.p.console, k.s.colorTable, kErasingMessage);
  });
  if (out.blankStatusLine) blankStatusLine(k);
  k.s.estimateMode = 0;
  // The erase is done: its code must not send the next choice on the menu anywhere.
  k.s.returnCode.clear();
}

Next runTools(KorventaSession& k) {
  const std::string answer = k.windows.tools ? k.windows.tools(k) : std::string();
  if (answer == "S") {
    const bool granted = k.windows.maintenance && k.windows.maintenance(k, kMaintenanceRequest);
    if (granted && k.windows.stockManager)
      k.windows.stockManager(k, kStockManagerRow, kStockManagerColumn);
  }
  return k.s.returnCode.empty() ? Next::loopStart() : Next::leave(Flow::ShowWorksheet);
}

Next openWorksheet(KorventaSession& k, int selection) {
  std::string answer = "100";
  if (k.s.resultsQty1[kCalculatedMark] == 0) k.s.colorTable[ColorRole::kParameterSlot] = 1;
  runSure(k.p.console, answer, selection, k.s.bookMode, k.s.colorTable);
  k.s.bookMode = selection == 2 ? 1 : 0;
  return Next::leave(Flow::ShowWorksheet);
}

Next act(KorventaSession& k, const MenuChoice& choice) {
  SharedState& s = k.s;
  Console& console = k.p.console;
  if (choice.key == 'S') {
    useColors(console, s.colorTable, ColorRole::kData);
    console.clear();
    useColors(console, s.colorTable, ColorRole::kHighlight);
    console.clearSpan(kStatusRow, 1, Console::kCols);
    console.printAt(kStatusRow, kShellNoticeColumn,
                    "To Return to Program, type  EXIT  at this EST directory!");
    console.locate(1, 1);
    runCommandInterpreter(k);
    useColors(console, s.colorTable, ColorRole::kFrame);
  }
  if (choice.key == 'T' || s.returnCode == "T") return runTools(k);
  switch (choice.key) {
    case 'X':
      k.costFile.close();
      return Next::leave(Flow::Exit);
    case 'E':
      eraseFromMenu(k);
      return Next::loopStart();
    case 'C':
      // "Loading Brimsoll..." and the alert after the second program are the start's own.
      runCounterEstimatingPrograms(k);
      return Next::loopStart();
    case 'D':
      // The start announces itself ("Loading Detailed Estimates...").
      switchTo(k, SwitchTarget::DetailedEstimate);
    case 'M':
      showMessage(console, s.colorTable, "Bye...");
      runPathTableCommand(k, s.pathTable[PathEntry::kShellCommand]);
      return Next::entry();
    default:
      break;
  }
  const int selection = choice.selection;
  if (selection < 1 || selection > 8) return Next::loopStart();
  showMessage(console, s.colorTable, "Loading...");
  switch (selection) {
    case 1:
    case 2:
      return openWorksheet(k, selection);
    case 3:
      switchTo(k, SwitchTarget::Prepress);
    case 4:
      switchTo(k, SwitchTarget::Reports);
    case 5:
      if (!(k.windows.maintenance && k.windows.maintenance(k, kMaintenanceRequest)))
        return Next::entry();
      switchTo(k, SwitchTarget::FileMaintenance);
    case 6:
      switchTo(k, SwitchTarget::QuoteFiling);
    case 7:
      if (s.pathTable[PathEntry::kFrontDeskProgram].find("OPT") != std::string::npos)
        return Next::loopStart();
      switchTo(k, SwitchTarget::FrontDesk);
    default:
      switchTo(k, SwitchTarget::Invoice);
  }
}

// Step 1 of the loop. Empty: go on to the loop start; otherwise where the program goes, or a
// key already read (after a failed conversion).
std::optional<Next> enter(KorventaSession& k, std::optional<MenuChoice>& keyRead) {
  SharedState& s = k.s;
  blankStatusLine(k);
  if (s.bookMode >= 2) {
    showMessage(k.p.console, s.colorTable, "Bad Conversion From Save Quote...");
    s.bookMode = 1;
    keyRead = readMenuKey(k);
    return std::nullopt;
  }
  if (k.archiveDigit != 0) {
    k.archiveDigit = 0;
    return Next::leave(Flow::ShowWorksheet);
  }
  if (s.estimateMode >= 1 && s.estimateMode <= 3) {
    if (s.returnCode == "P") {
      // Back from printing the worksheet, which should have left it on the screen.
      return Next::leave(worksheetFrameOnScreen(k.p.console) ? Flow::CommandPrompt
                                                             : Flow::ShowWorksheet);
    }
    if (s.returnCode == "PG" || s.returnCode == "JT") return Next::leave(Flow::ShowWorksheet);
  }
  s.returnCode.clear();
  useColors(k.p.console, s.colorTable, ColorRole::kData);
  k.p.console.clear();
  if (s.retrievedFlag == 1) return Next::leave(Flow::ShowWorksheet);
  s.workFlags[1] = 0;
  s.workFlags[2] = 0;
  return std::nullopt;
}

std::string todayAsText(const Clock& clock) {
  const std::string d = clock.date();  // MM-DD-YYYY
  if (d.size() < 10) return d;
  return d.substr(0, 2) + "/" + d.substr(3, 2) + "/" + d.substr(8, 2);
}

}  // namespace

Flow masterMenu(KorventaSession& k, Flow from) {
  bool atEntry = from == Flow::MasterMenuEntry;
  // Straight to the loop start means from the worksheet (ESC at the prompt or in a cell, E, a
  // warning left with ESC) or from the error handler: the command that led here is over, and its
  // code must not make Tools open the worksheet or tell a program started from the menu that the
  // worksheet asked for it.
  if (from == Flow::MasterMenu) k.s.returnCode.clear();
  for (;;) {
    std::optional<MenuChoice> keyRead;
    if (atEntry) {
      atEntry = false;
      if (const std::optional<Next> next = enter(k, keyRead)) return next->flow;
    }
    MenuChoice choice;
    if (keyRead) {
      choice = *keyRead;
    } else {
      k.s.calculatedFlag = 0;
      countPresses(k);
      choice = showMenu(k);
    }
    const Next next = act(k, choice);
    if (next.kind == Next::Kind::Leave) return next.flow;
    atEntry = next.kind == Next::Kind::Entry;
  }
}

Flow runModeSelection(KorventaSession& k) {
  SharedState& s = k.s;
  Console& console = k.p.console;
  const int selection = chooseMode(console, s.colorTable);
  if (selection == 7) s.retrievedJobNumber().clear();
  if (selection == kModeEscape) {
    s.estimateMode = 0;
    return Flow::MasterMenu;
  }
  if (s.todayDate.empty()) s.todayDate = todayAsText(k.p.clock);
  s.estimateMode = static_cast<float>(selection);
  s.modeSelection = " " + std::to_string(selection);
  if (selection == 1) {
    soundWarningBeep(console);
    s.multiStock() = s.multiStock() - basicFix(s.multiStock());
  }
  const ModeChoice& mode = modeChoices()[static_cast<size_t>(selection)];
  if (mode.retrievesFirst) {
    RetrieveRequest request;
    request.caller = RetrieveCaller::ModeSelection;
    retrieveQuotation(k, request);
  }

  s.dueDate() = s.defaultDueDate;
  if (selection == 3 || selection == 5 || selection == 7) s.jobNumber().clear();
  if (selection == 2 || selection == 4 || selection == 6) {
    s.quoteNumber().clear();
    s.jobNumber().clear();
  }
  if (selection <= 5) {
    s.recordNumberText.clear();
    s.recordNumber().clear();
    s.savedSlot = 0;
    s.retrievedFlag = 0;
  }
  s.estimateMode = static_cast<float>(mode.estimateMode);

  const bool numbered = s.estimateMode == 2 || s.estimateMode == 3;
  if (numbered) assignNumber(k);
  if (numbered && s.multiStock() < 1) {
    std::string answer;
    int unused = selection;
    if (s.resultsQty1[kCalculatedMark] == 0) s.colorTable[ColorRole::kParameterSlot] = 1;
    runSure(console, answer, unused, s.bookMode, s.colorTable);
    if (answer == "Y") s.multiStock() = 1;
  }
  if (k.windows.accountLookup) k.windows.accountLookup(k);
  editDescription(console, s);
  return Flow::ShowWorksheet;
}

}  // namespace est
