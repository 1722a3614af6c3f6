#pragma once
// The pieces of the worksheet's cell editing that the editing loop (editCells, declared with the
// session) is built from: the help line of the editing frame and the set-up prompt of the bindery
// rows. The way from one cell to the next is the modules' (after_entry.h).
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "modules/after_entry.h"
#include "worksheet/korventa_session.h"

namespace est {

// Where a detailed estimate started from a cell finds that cell's column (1 = A, 2 = B).
inline constexpr size_t kDetailedEstimateColumnSlot = 0;

// The help line written on the prompt line while cells are edited (CP437: the arrows are
// characters 24, 25, 27 and 26).
std::string cellEditingHelpLine();

// Rows 20-22 of the entry box for the bindery rows of column C (C2, C3, C5, C7-C11), which Q
// does not prompt; the label is cut so that the first line stays inside the box.
std::array<std::string, 3> binderySetUpPrompt(std::string_view label);

}  // namespace est
