#pragma once
// The worksheet as the command prompt and the cell editing meet it in tests: KORVENTA's session
// over the demo shop with the drives worked out and the cost file open as the start-up leaves
// them, the worksheet erased to the shop's defaults in a mode of work, its labels set and its grid
// drawn.
#include <string>

#include "modules/erase.h"
#include "shared/shared_state.h"
#include "shared/startup_files.h"
#include "worksheet/korventa_session.h"
#include "worksheet/worksheet_screen.h"

namespace est::testsupport {

inline void openErasedWorksheet(KorventaSession& k, float estimateMode, const std::string& modeSelection) {
  SharedState& s = k.s;
  k.dataDrive = drivePrefix(s.pathTable[PathEntry::kCostFile]);
  k.programDrive = drivePrefix(s.pathTable[PathEntry::kWorksheetProgram]);
  openCostFile(k);
  s.estimateMode = estimateMode;
  s.modeSelection = modeSelection;
  eraseWorksheet(s, EraseKind::Full, k.costSource());
  s.todayDate = "12/31/26";
  s.pressCount = 7;  // the demo shop sets up presses 1-6
  setWorksheetLabels(s, k.p.console, k.costSource());
  drawGrid(s, k.p.console);
}

}  // namespace est::testsupport
