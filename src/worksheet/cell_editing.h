#pragma once
// The pieces of the worksheet's cell editing that the editing loop (editCells, declared with the
// session) is built from: the help line of the editing frame, the set-up prompt of the bindery
// rows, and the way from one cell to the next.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "worksheet/korventa_session.h"

namespace est {

struct CellPosition {
  char column = 'A';  // 'A'-'C'
  int row = 1;        // 1-12
  bool operator==(const CellPosition&) const = default;
};

enum class CellMove : uint8_t { Up, Down, Left, Right };

// Where a detailed estimate started from a cell finds that cell's column (1 = A, 2 = B).
inline constexpr size_t kDetailedEstimateColumnSlot = 0;

// The help line written on the prompt line while cells are edited (CP437: the arrows are
// characters 24, 25, 27 and 26).
std::string cellEditingHelpLine();

// Rows 20-22 of the entry box for the bindery rows of column C (C2, C3, C5, C7-C11), which Q
// does not prompt; the label is cut so that the first line stays inside the box.
std::array<std::string, 3> binderySetUpPrompt(std::string_view label);

// The cell after a move: up from row 1 to row 12 of the column before (A stays A), down past row
// 12 to row 1 of the next column, left and right within the row (A and C are the ends). nullopt:
// down from C12, which leaves the grid for the options window.
std::optional<CellPosition> cellAfter(CellPosition at, CellMove move);

}  // namespace est
