#pragma once
// The status line of the stock card and the copier card: the message centred on row 25 between
// blanks, in the highlight colours.
#include <string>
#include <string_view>

#include "modules/screen_lines.h"
#include "platform/console.h"

namespace est {

// The up and down arrows of the status messages, as CP437 characters.
inline constexpr std::string_view kUpDownArrows = "\x18\x19";

// The message padded with one blank on both sides until it is at least 80 characters, cut to 80.
std::string cardStatusText(std::string_view message);
void showCardStatus(Console& console, const ColorTable& colors, std::string_view message);

}  // namespace est
