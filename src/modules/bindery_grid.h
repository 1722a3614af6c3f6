#pragma once
// BIND, the bindery set-ups grid: one line per bindery equipment slot of the cost file, where the
// set-ups, the sheet size through the machine, additional runs, the share of the run quantity and
// a difficulty are entered. Each line goes back into its column C cell packed as N.SRPD. The grid
// has no cancel: Esc keeps what was entered.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/console.h"
#include "shared/shared_state.h"

namespace est {

inline constexpr int kBinderyGridLines = 10;

// The grid reads the equipment names of the bindery section in hand through `costRecord` (into
// `columnCLabels`, noting a crash-numbering machine in `workFlags` 1 and 2), edits the lines and
// stores them in `wsColumn3` 2-11, and sets `trimEntry` from the TRIM line.
void runBinderyGrid(Console& console, SharedState& state,
                    const std::function<std::string(int64_t)>& costRecord);

}  // namespace est
