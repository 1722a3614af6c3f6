#pragma once
// OPT, the options window: the ink colours required, three priced extras (PMS mixing, an
// additional cost, delivery) each with its own mark-up, and three free items with a price at each
// quantity; followed, when the caller asks for it, by the job ticket notes (three lines of free
// text printed on the job ticket).
#include <array>
#include <string>
#include <string_view>

#include "modules/screen_lines.h"
#include "platform/console.h"

namespace est {

// `colorTable` 0 = this value before the call: the job ticket notes follow the options.
inline constexpr float kOptionsWithTicketNotes = 10;
inline constexpr size_t kTicketNotesLength = 225;

using OptionEntries = std::array<std::string, 23>;  // entries 1-22 used

// Entries 2-7 and 11-22 hold money or percent and take only a plain number (or nothing).
bool optionEntryIsNumber(int entry);

// The window over the worksheet, in the highlight colours, until W or Esc; then the notes when
// `colorTable` 0 was 10 (the slot is reset either way). `wsColumn1` gives the four quantities
// (elements 9-12): an item's price is asked only for a quantity in use.
void editOptions(Console& console, ColorTable& colorTable, const std::array<float, 13>& wsColumn1,
                 OptionEntries& optionEntries, std::string& ticketNotes);

// The job ticket notes box at rows 19-25: the notes cleaned and split into three lines of 75,
// edited as a group; F4 empties them and the editing starts again. Ends with the data colours set
// and the cursor at row 1, column 1.
void editTicketNotes(Console& console, const ColorTable& colorTable, std::string& ticketNotes);

}  // namespace est
