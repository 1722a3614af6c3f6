#pragma once
// STK, the stock pick list: the live items of the stock file, eleven to a page beside the
// worksheet, optionally only those whose parent sheet takes a given sheet size and only those
// whose record holds a search text. It is a look-up aid: it selects nothing, the user reads the
// stock number and types it into the worksheet. The stock file is only read.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace est {

// The required size "?" (every item) or a sheet size "width x depth" ("22x17", numbers may have
// leading blanks).
inline constexpr std::string_view kAnyStockSize = "?";

// The fit test: the item's parent sheet takes the required size as it is or turned.
bool stockItemFits(std::string_view record, std::string_view requiredSize);

// The pick list over the stock file's bytes as read when it opens (a partial last record is no
// slot), drawn from column 51 in the colours in force and left on the screen when the user ends
// it with Esc. Returns the number of record slots of the stock file.
int64_t runStockPickList(Console& console, std::string_view requiredSize,
                         std::string_view stockFile);

}  // namespace est
