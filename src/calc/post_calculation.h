#pragma once
// The questions after an interactive calculation: what to print, whether to save, which form to
// load. The answers go into `binderyWork` 0-5 (2 = yes) and travel with the worksheet; the first
// one that another program serves is handed over to. The settings file's line 3 may answer every
// question instead of the keyboard.
#include <optional>

#include "calc/calc_context.h"
#include "suite/handover.h"

namespace est {

// The hand-over to the program that serves the first answer, or nothing for the usual way back
// to the worksheet ("700").
std::optional<Handover> askPostCalculationQuestions(CalcContext& c, Platform& p);

}  // namespace est
