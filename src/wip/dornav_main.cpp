// DORNAV, the work-in-process program, run in the shop directory. It needs no hand-over: started
// on its own it reads what it needs from the shop, and a state it is handed goes on to the menu
// program as it came.
#include "suite/program_entry.h"
#include "wip/dornav.h"

int main(int argc, char** argv) {
  return est::programMain(
      argc, argv, {est::kDornavName, est::HandoverUse::PassedOn},
      [](est::SharedState& state, est::Platform& platform) { return est::runDornav(state, platform); });
}
