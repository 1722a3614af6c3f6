#pragma once
// What an entry typed into a worksheet cell does to the shared state: forced values, the
// combined entries ("001/4$56", "-6/2", "20/50", "4/2"), quantities with carbonless parts, cost
// and hours entries, the AutoStrip "-2", the page total "32?" of book work. The worksheet shows
// the windows and starts the programs; this code only says which one comes next.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "modules/precalculate.h"
#include "shared/shared_state.h"

namespace est {

enum class CellAction : uint8_t {
  Stored,                 // the entry was taken (or ignored); redraw the cell, move on (Enter = down)
  EditAgain,              // refused: the cell is edited again (after `alert` / `warningBeep`)
  MoveUp,                 // "-" (up arrow)
  MoveDown,               // "" (Enter with no text, down arrow)
  MoveLeft,               // "<"
  MoveRight,              // ">"
  EndEditing,             // "Q": the worksheet is redrawn, last entry "/"
  EndAndCalculate,        // "QQ": last entry "//"
  EndAfterPages,          // a page total in book work ends the editing like Q
  RedrawWorksheet,        // C1 with a bindery section: the labels change
  OpenCounterWindow,      // A1 "99", "C", "X": the counter estimate window, request 2
  OpenPressWindow,        // A1 "*", "H": then A1 again
  OpenStockWindow,        // B1 "*", "H": then B1 again; `stockSearch` holds the search text
  OpenStockCard,          // B1 "S" (F6)
  OpenVendorCatalogues,   // B1 "Z" (F8)
  OpenBinderyWindow,      // column C "H"
  StartDetailedEstimate,  // A1, B1 "?": returnCode "?" and the column in calcScalars
  StartLayoutProgram,     // A4, A5 "?", "H", "*"
  StartHelp,              // "*" (F1) in any other cell: the help program on the cell's page
};

struct CellEntryResult {
  CellAction action = CellAction::Stored;
  bool alert = false;        // 1000-2000-1000 Hz
  bool warningBeep = false;  // 2000 Hz
  bool tone1000 = false;     // the page total asked for press-run segments
  bool requestSegments = false;  // the command prompt runs SEG
  bool autoStripRan = false;     // B8 "-2": " Wait" was due and the production calculation ran
  bool precalculated = false;    // A1 with a maximum sheet: the pre-calculation ran, labels refresh
  std::string stockSearch;       // for OpenStockWindow: "?" or "PSDxPSW"
  PrecalcResult precalc;         // when `precalculated`
};

struct CellEntryInputs {
  std::function<std::string(int64_t)> costRecord;        // 128-byte cost records
  std::function<std::string(int64_t)> stockRecord;       // 256-byte stock records
  std::function<std::string(int64_t)> speedModelRecord;  // 112-byte speedmod.dat records
  std::function<std::string()> typesettingRateRecord;    // record 1 of the typesetting rate file
};

// column 'A'-'C' (either case), row 1-12, the entry as CAPS read it (letters are taken in upper
// case, as CAPS gives them). The window and program actions leave the state as it was: the
// worksheet carries them out. A number beyond the single range raises error 6 as VAL does.
CellEntryResult applyCellEntry(SharedState& state, char column, int row, std::string_view text,
                               const CellEntryInputs& inputs);

// After the counter estimate window: a counter estimate without press sheets or runs falls back
// to press 1; true when it did (the alert is due).
bool settleCounterEstimate(SharedState& state);

// The entry was refused (the cell is edited again after the alert or the warning beep), as
// against the AutoStrip "-2", after which the cursor merely stays on the cell.
bool refusedEntry(const CellEntryResult& result);

}  // namespace est
