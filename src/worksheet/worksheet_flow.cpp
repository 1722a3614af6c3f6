// The worksheet display as the program enters it: the mode of work chosen first when there is
// none, then the screen with its checks, then the command prompt.
#include "worksheet/korventa_session.h"
#include "worksheet/worksheet_screen.h"

namespace est {

Flow showWorksheetFlow(KorventaSession& k) {
  if (k.s.estimateMode == 0) {
    const Flow chosen = runModeSelection(k);
    if (chosen != Flow::ShowWorksheet) return chosen;
  }

  WorksheetDisplayOptions options;
  options.lastEntry = k.lastEntry;
  options.detachRecord = k.detachRecord;
  if (k.windows.segments) {
    options.segmentsWarning = [&k](SharedState&, Console&) { k.windows.segments(k, "WARN"); };
  }
  const WorksheetDisplayResult shown = showWorksheet(k.s, k.p, k.precalcInputs(), options);
  // The cut from the stored record is made once, at the display that was asked for it.
  k.detachRecord = false;
  if (shown.backToMenu) return Flow::MasterMenu;
  return Flow::CommandPrompt;
}

}  // namespace est
