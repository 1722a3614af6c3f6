#pragma once
// VASKEROD, the calculation program: started by the worksheet program (or by the front desk
// estimator with "CALC") with the whole shared state, it prices the worksheet's four quantities,
// shows the results, asks what to print, save or load, and hands over to the program that does
// it or back to the program that asked. With press 50 it chooses the press instead (AutoPress).
#include <functional>
#include <optional>

#include "calc/calc_context.h"
#include "calc/vaskerod_errors.h"
#include "suite/handover.h"

namespace est {

inline constexpr const char* kVaskerodName = "VASKEROD";
// The price list generator and front desk pricing, outside the suite.
inline constexpr const char* kPriceListProgram = "PG";

// The multi-part totals of one run, over the machine and the program's error handler.
using MultiPartHookFactory = std::function<std::function<void(CalcContext&)>(Platform&, VaskerodErrorHandler&)>;
std::function<void(CalcContext&)> multiPartTotalsOfTheRun(Platform& p, VaskerodErrorHandler& errors);

// The pieces of the program, each its own by default; a test may put another in its place, and
// an empty one does nothing.
struct VaskerodOptions {
  // AutoPress (press 50): the whole selection, ending with the hand-over it returns.
  std::function<Handover(CalcContext&, Platform&)> autoPress;
  // The questions after an interactive calculation (asked when `workFlags` 5 is 1): the
  // hand-over of the answer that starts another program, or nothing for the usual way back.
  std::function<std::optional<Handover>(CalcContext&, Platform&)> postCalculationQuestions;
  // The multi-part totals of the four quantities (interactive runs only).
  MultiPartHookFactory multiPartAccumulation;
  // Called after each key of the "File In Use" message, before the retry.
  std::function<void()> onFileInUse;
};

// The program's own pieces.
VaskerodOptions vaskerodOwnOptions();

Handover runVaskerod(SharedState& state, Platform& platform);
Handover runVaskerod(SharedState& state, Platform& platform, const VaskerodOptions& options);

// The message line's text for the figures a calculation left at 0 for want of a divisor; empty
// when there are none.
std::string zeroedFiguresMessage(const std::vector<ZeroedCalcFigure>& zeroed);

}  // namespace est
