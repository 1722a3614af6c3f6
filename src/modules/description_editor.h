#pragma once
// DESC, the job description editor: the description (`quoteHeader` 9) in a box of three lines
// of 75 characters, edited with the line editor.
#include <array>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "shared/shared_state.h"

namespace est {

inline constexpr size_t kDescriptionLength = 225;
inline constexpr size_t kDescriptionLineWidth = 75;
inline constexpr int kDescriptionBoxTop = 17;  // rows 17-23 unless the caller gives an offset

using DescriptionLines = std::array<std::string, 3>;

// Every character outside 32-126 becomes a blank and trailing blanks go.
std::string cleanDescription(std::string_view text);
// Three lines of up to 75 characters, each broken after the last blank that still fits (a word
// longer than a line is cut); the blank stays at the end of its line so that joining the lines
// directly gives the text back. What does not fit the three lines is dropped; with
// `cutLastLine` the third line is simply cut at 75 characters instead of at its last blank (the
// job ticket notes).
DescriptionLines splitDescription(std::string_view text, bool cutLastLine = false);

// Opens the box (at the row offset stored in `colorTable` 0, which is then reset), lets the
// user edit until ESC and stores the result in the description. F4 erases the description while
// the box is open; its previous meaning comes back afterwards.
void editDescription(Console& console, SharedState& state);

}  // namespace est
