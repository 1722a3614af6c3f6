// BIDFORM, the quotation letter.
#include "bidform/bidform.h"
#include "suite/program_entry.h"

int main(int argc, char** argv) { return est::programMain(argc, argv, {est::kBidFormName}, est::runBidForm); }
