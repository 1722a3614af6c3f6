// KVHELP, the help program.
#include "help/kvhelp.h"
#include "suite/program_entry.h"

int main(int argc, char** argv) { return est::programMain(argc, argv, {est::kHelpName}, est::runKvhelp); }
