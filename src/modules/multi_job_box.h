#pragma once
// ASR: two unrelated prompts of the worksheet behind one door. With "Z" the vendor catalogue
// code (B1's F8): the code typed is looked up in KVVENDOR.DAT and the command of that vendor's
// catalogue comes back for the worksheet to run in the command shell. Otherwise the multi-job
// box: whether to add a new part now and, unless `workFlags` 4 is 10, whether to review the
// multi-part prices; each question answers "N" by itself after 8 seconds.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "modules/screen_lines.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace est {

inline constexpr double kMultiJobWaitSeconds = 8;
inline constexpr float kNoPriceReview = 10;  // `workFlags` 4: the second question is not asked

// The vendor code prompt at row 20. Returns the command of the first record whose code is the key
// typed (case-sensitive), or "Z" when no key was typed or no vendor has it. A vendor whose record
// names no command is told as such (and gives "Z").
std::string askVendorCatalogue(Console& console, const ColorTable& colorTable,
                               const std::function<std::string()>& readVendorFile);

// The multi-job box: "Y" or "N", then "/Y" or "/N" when the second question was asked.
// `workFlags` 3 or 5 at 1 moves the box to column 25; `workFlags` 3 is 0 on return.
std::string askMultiJob(Console& console, Clock& clock, std::array<float, 8>& workFlags,
                        const ColorTable& colorTable, std::string_view partText);

// ASR itself: "Z" the vendor code, "5" nothing at all, anything else (the next part number) the
// multi-job box. `workFlags` 3 is 0 on return except after the vendor code.
std::string runAsr(Console& console, Clock& clock, std::array<float, 8>& workFlags,
                   const ColorTable& colorTable, std::string_view text,
                   const std::function<std::string()>& readVendorFile);

}  // namespace est
