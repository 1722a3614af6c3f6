/*
 * Starts the quote filing program through the suite's common entry point, with the boxes from
 * tolvanexOptions() filled in.
 */
#include "quotefile/tolvanex.h"
#include "suite/program_entry.h"

int main(int argc, char** argv) {
  return est::programMain(argc, argv, {est::kTolvanexName},
                          [](est::SharedState& state, est::Platform& platform) {
                            return est::runTolvanex(state, platform, est::tolvanexOptions());
                          });
}
