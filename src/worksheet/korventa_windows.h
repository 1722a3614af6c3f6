#pragma once
// The windows of the installed KORVENTA: every hook of KorventaWindows that a window of the suite
// fills, wired to the module that draws it, with the files each one reads. A window that is not
// built yet leaves its hook empty (the caller then goes on as if the window was closed at once).
#include "worksheet/korventa_session.h"

namespace est {

// Where the worksheet's customer box stands: rows 4-14, columns 13-52, over the grid, clear of
// the stock panel (columns 56-80) and of the prompt line. Nothing is being edited while it is
// open, and the screen under it comes back when it closes.
inline constexpr int kWorksheetAccountBoxRow = 4;
inline constexpr int kWorksheetAccountBoxColumn = 12;

KorventaWindows korventaWindows();

}  // namespace est
