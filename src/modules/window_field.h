#pragma once
// editWindowField, the field editor of the entry windows (the stock and copier cards, the bindery
// grid, the Stock Manager, inventory modifications): one field, or a group of fields on
// consecutive screen rows, each shown as its value followed by underscores up to its width.
//
// What is typed builds a buffer from the field's first column, over what the field showed. The
// buffer replaces the field's value only when something was typed, so a value can be replaced
// but never emptied.
#include <span>
#include <string>

#include "platform/console.h"

namespace est {

// The rules in which the windows' editors differ from the plain one.
struct WindowFieldRules {
  // Right arrow takes the value's next character as if typed (otherwise it is ignored).
  bool rightTakesValue = true;
  // End keeps a typed buffer when the field was empty (otherwise End discards the buffer).
  bool endKeepsIntoEmpty = false;
  // Esc keeps a typed buffer before the editor ends (otherwise Esc discards it).
  bool escKeeps = false;
  // Letters are raised to capitals as they are typed.
  bool capitals = false;
  // Tab acts as Enter, and Shift+Tab keeps the buffer and ends the editor (otherwise both are
  // ignored).
  bool tabKeys = false;
  // Up on the first field of a group is ignored (otherwise it leaves the group, ending the
  // editor).
  bool upStaysOnFirst = false;
};

// The plain editor; the cards' (stock card, copier card); a cell of the bindery grid.
inline constexpr WindowFieldRules kPlainFieldRules{};
inline constexpr WindowFieldRules kCardFieldRules{.rightTakesValue = false,
                                                  .endKeepsIntoEmpty = true};
inline constexpr WindowFieldRules kGridCellRules{.rightTakesValue = false,
                                                 .endKeepsIntoEmpty = true,
                                                 .escKeeps = true,
                                                 .capitals = true,
                                                 .tabKeys = true};

// Fields are numbered by their index in `values` and `widths`. A group is fields first..last on
// consecutive rows; with first == last the editor works on the single field (single-field mode).
struct WindowFields {
  std::span<std::string> values;
  std::span<const int> widths;
  int first = 1;
  int last = 1;
  int field = 1;  // the field edited first; on return the field the editor ended on
  int row = 1;    // the screen row and column of `field`
  int column = 1;
};

// Edits the fields and returns the key that ended the editor: Enter, Up or Down (a group left
// past its first or last field, or a single field accepted), Esc, End, Tab or Shift+Tab. In
// single-field mode an accepted field moves `field` and `row` on by one, as the windows step to
// their next field.
Key editWindowField(Console& console, WindowFields& fields,
                    const WindowFieldRules& rules = kPlainFieldRules);

// A field shown as its value followed by underscores up to its width.
void showWindowField(Console& console, int row, int column, const std::string& value, int width);

}  // namespace est
