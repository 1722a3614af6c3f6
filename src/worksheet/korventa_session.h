#pragma once
// KORVENTA, the worksheet and master-menu program, as one session over the shared state: where
// the program goes next (a Flow), what it remembers between its screens within one run, and the
// windows that other parts of the suite supply (each left empty returns at once without a change,
// as a window the user closed at once would).
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "modules/cell_entry.h"
#include "modules/erase.h"
#include "modules/precalculate.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/record_file.h"
#include "shared/shared_state.h"
#include "suite/handover.h"

namespace est {

inline constexpr const char* kKorventaName = "KORVENTA";

// Where KORVENTA goes next. Program switches do not appear here: a replace start never comes
// back (and a failed one raises error 53 into the error handler).
enum class Flow : uint8_t {
  MasterMenuEntry,  // the master-menu loop from its entry step
  MasterMenu,       // the master-menu loop from its loop start
  ShowWorksheet,    // the full worksheet display, then the command prompt
  LabelsAndPrompt,  // labels set, grid drawn, then the command prompt (after a calculation)
  CommandPrompt,    // the command prompt from its first step
  PromptAgain,      // the command prompt from the part-switch step (after an empty command)
  Exit,             // back to the shell, all files closed
};

struct KorventaSession;

// The windows of later parts of the suite, called through these.
struct KorventaWindows {
  std::function<void(KorventaSession&)> options;            // O: OPT
  std::function<void(KorventaSession&)> markups;            // MU: MISC
  std::function<void(KorventaSession&, std::string_view use)> segments;  // SEG, "WARN": SEGS
  std::function<std::string(KorventaSession&)> tools;       // T: TLS, answers "S" for the Stock Manager
  std::function<bool(KorventaSession&, int request)> maintenance;  // FF: true = access granted
  std::function<void(KorventaSession&, int row, int column)> stockManager;  // STM
  std::function<void(KorventaSession&)> accountLookup;      // AN and after MODE: ACT
  std::function<void(KorventaSession&, std::string_view multiStock)> pricingGrid;  // M: MPC
  std::function<int(KorventaSession&)> frontDeskProducts;   // FD: FR1, a record number or 0
  // ASR: the add-a-part use (the answer text in, "Y..." to add) and the catalogue use from B1
  // ("Z" in; a command other than "Z" comes back to be run as a shell command).
  std::function<std::string(KorventaSession&, std::string_view answer)> vendorCatalogues;
  std::function<void(KorventaSession&)> pressWindow;        // A1 "*"/"H": PRS
  // B1 "*"/"H": STK, a look-up aid that chooses nothing (the stock number is then typed).
  std::function<void(KorventaSession&, std::string_view search)> stockWindow;
  std::function<void(KorventaSession&, int request)> counterWindow;  // CS: 2 counter estimate, or the stock card
  std::function<void(KorventaSession&)> binderyWindow;      // column C "H": BIND
  std::function<int(KorventaSession&, int archiveDigit)> quoteSearch;  // DSQ: a record number or 0
};

// What is running when an error comes, for the error handler's cases.
enum class Activity : uint8_t {
  None,
  AccountLookup,         // error 25 repeats it
  FirstCounterProgram,   // a failed start continues with the second
  SecondCounterProgram,  // a failure goes to the master menu
  PartSwitchEnd,         // error 3 clears the part switch and resumes at the prompt
  CounterUpdate,         // error 54 reopens the counter file and repeats the update
};

struct KorventaSession {
  KorventaSession(SharedState& state, Platform& platform, KorventaWindows windows = {})
      : s(state), p(platform), windows(std::move(windows)) {}

  SharedState& s;
  Platform& p;
  KorventaWindows windows;

  // KVMACRO.DAT lines 1-9 (element 0 unused) and the drive prefixes of the start-up.
  std::array<std::string, 10> macroLines;
  std::string programDrive;
  std::string dataDrive;

  // File 1: the cost file, open for the whole run (RPT opens it again at each master menu).
  RecordFile costFile;
  // The cost file's record n (zero bytes when the file is not open or the record is missing).
  std::string costRecord(int64_t n) const;
  CostRecordSource costSource() const;
  // The record sources of the pre-calculation and of the cell entries: stock file, speedmod.dat
  // on the data drive, the typesetting rate file; each opened for the read and closed after it.
  PrecalcInputs precalcInputs(bool commandPending = false) const;
  CellEntryInputs cellEntryInputs() const;

  // Within one run of the program.
  std::string multiPartAnswer;   // the answer text of the next-part question
  std::string lastEntry;         // the last cell entry mark: "/", "//" or ""
  std::string commandText;       // the command as typed
  Key commandKey = 0;            // the key that ended it
  bool partSwitchRunning = false;
  float partSwitchFrom = 0;      // the multiStock before the part switch
  int archiveDigit = 0;          // RQn pending: n (1-9), 0 none
  bool segmentsRequested = false;   // a page total asked for the press-run segments
  bool vendorCataloguesFromB1 = false;  // edit B1 again at the prompt
  bool detachRecord = false;     // cut the worksheet from its stored record at the next display
  bool fromFrontDesk = false;    // the worksheet was entered for the front-desk price
  Activity activity = Activity::None;
  int statement = 0;             // the statement number the generic error message reports
};

// The program function: the installed program with the windows of korventaWindows(), or with the
// windows given (an empty hook returns at once).
Handover runKorventa(SharedState& state, Platform& platform);
Handover runKorventa(SharedState& state, Platform& platform, const KorventaWindows& windows);

// --- the pieces, each in its own file ---
// korventa.cpp: the start-up sequence and its dispatch; RPT; the error handler.
Flow startUp(KorventaSession& k);
void openCostFile(KorventaSession& k);
Flow handleError(KorventaSession& k, int errorNumber, std::string_view where);
// worksheet_flow.cpp: the worksheet display with its checks (MODE first when no mode is chosen).
Flow showWorksheetFlow(KorventaSession& k);
// worksheet_commands.cpp: the command prompt and every command.
Flow commandPrompt(KorventaSession& k, Flow from);
// cell_editing.cpp: the editing frame, the entry of one cell after another and the navigation.
Flow editCells(KorventaSession& k, char column, int row);
// master_menu.cpp: the master-menu loop, and the MODE selection with the steps after it.
Flow masterMenu(KorventaSession& k, Flow from);
Flow runModeSelection(KorventaSession& k);

}  // namespace est
