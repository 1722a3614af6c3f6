#pragma once
// How a program outside the suite's five hands back to the worksheet program: with the screen it
// was started on put back (the worksheet program relies on its own screen still being there: "700"
// and "P" redraw only the grid) and a return code the worksheet program's start-up understands.
#include <string>

#include "suite/handover.h"

namespace est {

// The screen a program was started on, kept to be put back before it hands back.
class ScreenFound {
 public:
  explicit ScreenFound(const Console& console);
  void putBack(Console& console) const;

 private:
  std::string bytes_;
};

// The code after a program started by the worksheet or the calculation has done its work: "700"
// after a calculation, "440" before one, and none at all for a start from a menu without a code
// (which leads to the master menu).
std::string afterWorkCode(const SharedState& state);

// The screen put back, returnCode set, and the worksheet program (path-table entry 3) next.
Handover backToWorksheet(SharedState& state, Platform& platform, const ScreenFound& found, std::string code);

}  // namespace est
