#pragma once
// The help program's screen: the index of every page, a page with its lines, and the search by
// word, until Esc leaves.
//
//   row 1      the title bar: where the user is ("Index", "Page 12 of 140", the search)
//   row 2, 23  frame lines
//   rows 3-22  the index, the search results or the page (its title, then its lines)
//   row 24     the keys of the view
//   row 25     the search prompt and the messages
//
// Keys: Up/Down move (the index's choice, or the page a line), PgUp/PgDn a screen, Home/End to
// the first and last; Enter opens the chosen page; I (or Backspace, Left) goes back to the list
// the page was opened from; F (or /) asks for a word and lists the pages holding it; N opens the
// next page of that list; Esc leaves the help program.
#include "help/help_book.h"
#include "modules/screen_lines.h"

namespace est {

inline constexpr int kHelpTopRow = 3;
inline constexpr int kHelpBottomRow = 22;
inline constexpr int kHelpKeyRow = 24;
inline constexpr int kHelpMessageRow = 25;

// startPage: the page to open on (an index into book.pages()), or -1 for the index.
void runHelpViewer(Console& console, const ColorTable& colors, const HelpBook& book, int startPage);

}  // namespace est
