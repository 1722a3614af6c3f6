#pragma once
// The quote search and the customer box as the worksheet program opens them: DSQ for RQ without
// numbers (with the archive digit of RQn), ACT for AN, after a MODE selection and again after
// error 25.
#include "worksheet/korventa_session.h"

namespace est {

// Where the worksheet's customer box stands: rows 4-14, columns 13-52, over the grid, clear of
// the stock panel (columns 56-80) and of the prompt line. Nothing is being edited while it is
// open, and the screen under it comes back when it closes.
inline constexpr int kWorksheetAccountBoxRow = 4;
inline constexpr int kWorksheetAccountBoxColumn = 12;

void addSearchWindows(KorventaWindows& windows);

}  // namespace est
