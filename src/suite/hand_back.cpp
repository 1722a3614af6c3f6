#include "suite/hand_back.h"

#include "suite/program_entry.h"

namespace est {

ScreenFound::ScreenFound(const Console& console) : bytes_(encodeScreen(console)) {}

void ScreenFound::putBack(Console& console) const { decodeScreen(bytes_, console); }

std::string afterWorkCode(const SharedState& state) {
  if (state.returnCode.empty()) return {};
  return state.calculatedFlag == 1 ? "700" : "440";
}

Handover backToWorksheet(SharedState& state, Platform& platform, const ScreenFound& found, std::string code) {
  found.putBack(platform.console);
  state.returnCode = std::move(code);
  return Handover::replaceWith(state.pathTable[PathEntry::kWorksheetProgram]);
}

}  // namespace est
