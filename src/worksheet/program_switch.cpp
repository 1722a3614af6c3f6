// Placeholder until this piece is written; replace the whole file.
#include "worksheet/program_switch.h"

#include <stdexcept>

namespace est {

void switchTo(KorventaSession&, SwitchTarget, std::string_view) { throw std::logic_error("not built yet"); }
std::string switchProgramName(const KorventaSession&, SwitchTarget, std::string_view) { throw std::logic_error("not built yet"); }
void runCounterEstimatingPrograms(KorventaSession&) { throw std::logic_error("not built yet"); }
void runShellCommand(KorventaSession&, const std::string&) { throw std::logic_error("not built yet"); }
void runCommandInterpreter(KorventaSession&) { throw std::logic_error("not built yet"); }

}  // namespace est
