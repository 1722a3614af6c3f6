#pragma once
// What follows an entry typed into a worksheet cell: the next cell, the same cell again, a window,
// or the end of the editing, after which the worksheet display recomputes the figures before it
// draws anything (the stock resolution, then the pre-calculation). The worksheet on the screen
// and the programs that price a worksheet without one (the batch pricing) go by this one rule, so
// that the same typing gives the same worksheet.
#include <cstdint>
#include <optional>
#include <string>

#include "modules/cell_entry.h"
#include "modules/precalculate.h"
#include "shared/shared_state.h"

namespace est {

struct CellPosition {
  char column = 'A';  // 'A'-'C'
  int row = 1;        // 1-12
  bool operator==(const CellPosition&) const = default;
};

enum class CellMove : uint8_t { Up, Down, Left, Right };

// The cell after a move: up from row 1 to row 12 of the column before (A stays A), down past row
// 12 to row 1 of the next column, left and right within the row (A and C are the ends). nullopt:
// down from C12, which leaves the grid for the options window.
std::optional<CellPosition> cellAfter(CellPosition at, CellMove move);

enum class AfterEntryStep : uint8_t {
  NextCell,             // the editing goes on at `next`
  SameCell,             // the cell is edited again
  Display,              // the editing ends and the worksheet is drawn again
  DisplayAndCalculate,  // "QQ": the display, then the command prompt calculates at once
  OptionsWindow,        // down from C12: the options window, then the display
  Window,               // the entry opens a window or starts a program; the worksheet's own
};

struct AfterEntry {
  AfterEntryStep step = AfterEntryStep::NextCell;
  CellPosition next;      // for NextCell
  std::string lastEntry;  // for the display: the mark it is drawn with ("/", "//"); empty: the
                          // entry as typed stays the last entry
};

AfterEntry afterEntry(CellPosition at, CellAction action);

// The figures the worksheet display recomputes before it draws: the calculation's results no
// longer hold, the stock entry is resolved and the pre-calculation runs (unless the inventory
// number is not valid, warning 70). Every full display of the worksheet starts with these steps,
// and AutoPress takes them for each press it tries (PrecalcInputs::pressTrial).
PrecalcResult worksheetDisplaySteps(SharedState& state, const PrecalcInputs& inputs);

}  // namespace est
