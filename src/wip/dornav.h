#pragma once
// DORNAV, the work-in-process program: reviews the jobs that have been ticketed and not yet
// invoiced, one at a time or fifteen to a page, with the dates of the jobs past due flashing;
// prints a report of those jobs; changes due dates and tags jobs for removal; and on leaving
// writes the work-in-process files again without the tagged jobs (the old ones kept as backups)
// before it starts the menu program.
//
// It shares nothing with the worksheet programs beyond the colour file: the shared state it is
// given goes on to the menu program as it came.
#include "suite/handover.h"

namespace est {

inline constexpr const char* kDornavName = "DORNAV";
inline constexpr const char* kMenuProgram = "MENU.EXE";
// Beyond this many jobs the files grow past what the job ticket program was made for.
inline constexpr int64_t kWipWarningRecords = 500;

Handover runDornav(SharedState& state, Platform& platform);

}  // namespace est
