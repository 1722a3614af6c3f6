/*
 * Starts the calculation program: programMain gets its name and runVaskerod with the default
 * options.
 */
#include "calc/vaskerod.h"
#include "suite/program_entry.h"

int main(int argc, char** argv) {
  return est::programMain(
      argc, argv, {est::kVaskerodName},
      [](est::SharedState& state, est::Platform& platform) { return est::runVaskerod(state, platform); });
}
