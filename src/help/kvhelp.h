#pragma once
// KVHELP, the help program the worksheet starts with "KVHELP" (command H at the prompt, F1 in a
// cell). It opens on the page of the cell the user asked from (the cell in the colour table's
// parameter slot, shared/help_topic.h), else on the page of the command prompt when the worksheet
// sent the user, else on the index; Esc hands back to the worksheet program with "KVHELP", the
// worksheet's screen as it was. Nothing else in the state changes.
#include "help/help_book.h"
#include "suite/handover.h"

namespace est {

inline constexpr const char* kHelpName = "KVHELP";
inline constexpr const char* kHelpCode = "KVHELP";

// The page the help opens on for this state: an index into book.pages(), -1 for the index.
int openingHelpPage(const SharedState& state, const HelpBook& book);

Handover runKvhelp(SharedState& state, Platform& platform);

}  // namespace est
