#pragma once
// JOBTICK, the job ticket program of path-table entry 10 (started by JT at the worksheet and by
// the calculation's "Print Job Ticket"): the ticket of the chosen quantity printed and kept as
// tickets/Jnnnnnnnn.pdf, then back to the worksheet program with "JT". It changes nothing in the
// state but the return code.
#include "suite/handover.h"

namespace est {

inline constexpr const char* kJobTicketName = "JOBTICK";
inline constexpr const char* kTicketsFolder = "tickets";
inline constexpr const char* kJobTicketCode = "JT";

Handover runJobTicket(SharedState& state, Platform& platform);

}  // namespace est
