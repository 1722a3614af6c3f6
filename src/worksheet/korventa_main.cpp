/*
 * Starts KORVENTA through programMain and returns its result as the exit status.
 */
#include "suite/program_entry.h"
#include "worksheet/korventa_session.h"

int main(int argc, char** argv) {
  // The lambda picks the overload of runKorventa that supplies korventaWindows().
  return est::programMain(
      argc, argv, {est::kKorventaName},
      [](est::SharedState& state, est::Platform& platform) { return est::runKorventa(state, platform); });
}
