#include "programs/ping_pong.h"

namespace est::testprograms {

Handover runPing(SharedState& state, Platform& platform) {
  if (state.returnCode != "PING") return Handover::exitToShell(3);
  platform.console.printAt(1, 1, "PING");
  state.returnCode = "PONG";
  return Handover::replaceWith(kPongName);
}

Handover runPong(SharedState& state, Platform& platform) {
  if (state.returnCode != "PONG") return Handover::exitToShell(4);
  // The screen the previous program left is still there, as it was when programs chained.
  if (platform.console.rowText(1).substr(0, 4) != "PING") return Handover::exitToShell(5);
  platform.console.printAt(1, 1, "PONG");
  state.returnCode = "DONE";
  return Handover::exitToShell(0);
}

}  // namespace est::testprograms
