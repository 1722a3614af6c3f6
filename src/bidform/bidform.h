#pragma once
// BIDFORM, the bid form program of path-table entry 22 (started by BD at the worksheet and by the
// calculation's "Display Bid" and "Load Acknowledgement"): the quotation letter printed and kept
// as quotes/Qnnnnn.pdf, then back to the worksheet program as the suite expects ("700" after a
// calculation, "440" before one). It changes nothing in the state but the return code.
#include "suite/handover.h"

namespace est {

inline constexpr const char* kBidFormName = "BIDFORM";
inline constexpr const char* kQuotesFolder = "quotes";

Handover runBidForm(SharedState& state, Platform& platform);

}  // namespace est
