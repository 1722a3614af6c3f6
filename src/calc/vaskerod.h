#pragma once
// VASKEROD, the calculation program: started by the worksheet program (or by the front desk
// estimator with "CALC") with the whole shared state, it prices the worksheet's four quantities,
// shows the results and hands back to the program that asked.
#include <functional>
#include <optional>

#include "calc/calc_context.h"
#include "suite/handover.h"

namespace est {

inline constexpr const char* kVaskerodName = "VASKEROD";
// The price list generator and front desk pricing, outside the suite.
inline constexpr const char* kPriceListProgram = "PG";

// What the later pieces of the program supply. Each one left empty does nothing.
struct VaskerodOptions {
  // AutoPress (press 50): the whole selection, ending with the hand-over it returns. Without it
  // the program says so and hands back to the worksheet with "440".
  std::function<Handover(CalcContext&, Platform&)> autoPress;
  // The questions after an interactive calculation (asked when `workFlags` 5 is 1): the
  // hand-over of the answer that starts another program, or nothing for the usual way back.
  std::function<std::optional<Handover>(CalcContext&, Platform&)> postCalculationQuestions;
  // The multi-part totals of the four quantities (interactive runs only).
  std::function<void(CalcContext&)> multiPartAccumulation;
};

Handover runVaskerod(SharedState& state, Platform& platform);
Handover runVaskerod(SharedState& state, Platform& platform, const VaskerodOptions& options);

// The message line's text for the figures a calculation left at 0 for want of a divisor; empty
// when there are none.
std::string zeroedFiguresMessage(const std::vector<ZeroedCalcFigure>& zeroed);

}  // namespace est
