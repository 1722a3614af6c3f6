#pragma once
// WORDA1, the field editor of the calculation program: a column of text fields, one per screen
// row, each shown as its text followed by underscores up to its width. Up and Down move between
// the fields (never above the first), Left, Right and Home within the text, Del and Backspace
// remove a character, Enter goes on to the next field and past the last one ends the editing, End
// and Esc end it at once. PgUp and PgDn only beep.
#include <span>
#include <string>

#include "platform/console.h"

namespace est {

struct FieldColumn {
  int firstRow = 1;
  int column = 1;
  std::span<const int> widths;  // one per field
};

struct FieldColumnResult {
  Key key = 0;    // keys::kEnter (past the last field), keys::kEnd or keys::kEsc
  int field = 0;  // the field the editing ended on
};

// Edits texts[i] (as many as there are widths), starting on field `first`.
FieldColumnResult editFieldColumn(Console& console, std::span<std::string> texts, const FieldColumn& column,
                                  int first = 0);

}  // namespace est
