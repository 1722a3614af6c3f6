#pragma once
// MISC, the department mark-up table of the estimate: the eight mark-up percentages (camera and
// stripping, typesetting, paste-up and artwork, press, bindery, outside bindery, maximum and
// minimum stock), revised as a group, with a way back to the shop's defaults.
#include <array>
#include <string>

#include "platform/console.h"

namespace est {

// `jobStrings` 1-8 hold the mark-ups; `partTexts` 0 is the revision flag ("1" once the user has
// revised the table, "0" for the defaults). On return with "D" in `jobStrings` 1 the caller reloads
// the defaults (the flag is already "0"). Drawn from `column`, rows `row` + 1 to `row` + 12, in the
// colours in force. A revised line that is not a plain number (letters, an exponent) is refused:
// the alert sounds, the prompt line says so and the lines are edited again; Esc drops the
// revision.
void editMarkupTable(Console& console, int column, int row, std::array<std::string, 12>& partTexts,
                     std::array<std::string, 21>& jobStrings);

}  // namespace est
