#pragma once
// KORVENTA's worksheet screen: the heading rows, the grid of 36 cells with their labels, the
// press figures of row 16, the stock panel, the markers of the checks, the record number, the
// status line and the command markers. The full display runs the stock resolution and the
// pre-calculation first and shows their warnings; the command prompt is the caller's.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "modules/erase.h"
#include "modules/precalculate.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/platform.h"
#include "shared/cost_file.h"
#include "shared/shared_state.h"

namespace est {

// Worksheet row r (1-12) stands on screen row r + 2.
inline constexpr int kGridFirstScreenRow = 3;
inline constexpr int kGridRows = 12;
inline constexpr int kPressFiguresRow = 16;
inline constexpr int kRecordNumberRow = 23;

enum class CellFormat {
  Number,         // the value as PRINT shows it
  PressName,      // A1: a blank and the press description, or the number past the real presses
  StockEntry,     // B1
  Sides,          // B4: from part 2 on, "/" and the sides of the earlier parts follow
  UpOn,           // B5: up count "/" on count
  Camera,         // B8: the production-menu camera cost while AutoStrip (-2) is asked for
  Coverage,       // B11: ink coverage "/" colour coverage
  TrimEntry,      // C6: the TRIM entry, or the cost of both cutter passes once calculated
  BinderySetups,  // C2-C5, C7-C11: set-ups, or the quantity-1 cost once calculated
};

struct CellSpec {
  char column = 'A';
  int row = 1;
  int screenRow = 3;
  int barColumn = 3;  // the "|" before the label
  int valueColumn = 9;
  int width = 11;  // value characters up to the next column's "|"
  CellFormat format = CellFormat::Number;
};

// The 36 cells, column A rows 1-12, then B, then C.
const std::array<CellSpec, 36>& worksheetCells();
// The cell of column 'A'-'C' and row 1-12, or nullptr.
const CellSpec* findCell(char column, int row);

// The text a cell shows (CP437), cut to its width.
std::string cellText(const SharedState& state, const CellSpec& cell);

// Characters of the press description shown in A1: `pressNameWidth` held to 5-9, 9 when unset.
int pressNameCharacters(const SharedState& state);
// The part number of a multi-part job (the whole part of `multiStock`).
// The bindery section and the column C labels come from the cost file's rules (binderySectionOf,
// binderyLabel).
int partNumber(const SharedState& state);

// The label set-up made before the worksheet is drawn: request 147 fills the labels of columns
// A and B, column C gets the operation names of the bindery section in hand (and its fixed
// labels), and the crash-numbering operation is noted in `workFlags` 1 and 2.
void setWorksheetLabels(SharedState& state, Console& console, const CostRecordSource& costRecord);

// --- the areas, each drawn on its own ---
void drawHeadingRows(SharedState& state, Console& console, const Clock& clock);  // rows 1-2
void drawModeLabel(const SharedState& state, Console& console);
void drawGridRow(const SharedState& state, Console& console, int row);  // labels and values
void drawGrid(const SharedState& state, Console& console);
// Redisplay of one cell after an entry: its width blanked, then its value.
void drawCell(const SharedState& state, Console& console, char column, int row);
// Row 16: BK/ST, RATE=, %SP=, OUT= and the work-and-turn note. A forced out count is shown in
// the attention colours with its low tone.
void drawPressFigures(const SharedState& state, Console& console, bool forcedOut);
// `fromStockWindow`: the stock came in through the stock window's display form.
void drawStockPanel(const SharedState& state, Console& console, bool fromStockWindow);
void drawRecordNumber(const SharedState& state, Console& console);
void drawStatusLine(const SharedState& state, Console& console);  // row 25
void drawCommandMarkers(const SharedState& state, Console& console);

// The frame the worksheet draws around its grid is on the screen: the heading rule of row 2, the
// box of rows 15-17 and the box of rows 19-24 (the commands, or the calculation's prices). A
// program that hands back "700" or "P" relies on it being there; one that left a screen of its
// own instead makes the worksheet draw itself whole.
bool worksheetFrameOnScreen(const Console& console);

// After a calculation, or with WT: the labels set up again and the grid redrawn, leaving the
// rest of the screen (the calculation's results) as it is.
void redrawLabelsAndGrid(SharedState& state, Console& console, const CostRecordSource& costRecord);

struct WorksheetDisplayOptions {
  // The last cell entry: "/", "//" or "" (none) show the press description again on row 3.
  std::string lastEntry;
  // The front-desk path, or a retrieve in a mode that assigns a new number, asked that the
  // worksheet be cut from its stored record.
  bool detachRecord = false;
  // SEGS in its WARN use, called while the worksheet is not calculated.
  std::function<void(SharedState&, Console&)> segmentsWarning;
};

struct WorksheetDisplayResult {
  // ESC at a warning's key wait, or the stop for an undefined press: the master menu follows.
  bool backToMenu = false;
  PrecalcResult precalc;
};

// The worksheet display. The caller has already run the MODE selection when no mode was chosen.
WorksheetDisplayResult showWorksheet(SharedState& state, Platform& platform,
                                     const PrecalcInputs& inputs,
                                     const WorksheetDisplayOptions& options = {});
// The same with the console and clock given apart.
WorksheetDisplayResult showWorksheet(SharedState& state, Console& console, const Clock& clock,
                                     const PrecalcInputs& inputs,
                                     const WorksheetDisplayOptions& options = {});

}  // namespace est
