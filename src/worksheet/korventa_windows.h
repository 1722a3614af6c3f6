#pragma once
// The windows of the installed KORVENTA: every hook of KorventaWindows that a window of the suite
// fills, wired to the module that draws it, with the files each one reads. A window that is not
// built yet leaves its hook empty (the caller then goes on as if the window was closed at once).
#include "worksheet/korventa_session.h"

namespace est {

KorventaWindows korventaWindows();

}  // namespace est
