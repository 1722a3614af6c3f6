#pragma once
// WORD1, the line editor of the suite, and the prompted input of the worksheet built on it.
//
// Each line is shown as its text followed by underscores up to its width. What the user types
// builds a new text from the first position; the line's previous text stays behind it and can
// be taken over character by character (Right), all at once (End) or dropped (Del).
#include <span>
#include <string>
#include <string_view>

#include "modules/screen_lines.h"
#include "platform/console.h"

namespace est {

inline constexpr Key kBackquote = '`';

// F4 types the backquote, the editor's erase request, while an editing box is open; its previous
// meaning comes back when the box closes, whatever way it is left.
class BackquoteOnF4 {
 public:
  explicit BackquoteOnF4(Console& console);
  ~BackquoteOnF4();
  BackquoteOnF4(const BackquoteOnF4&) = delete;
  BackquoteOnF4& operator=(const BackquoteOnF4&) = delete;

 private:
  FunctionKeyTable& keys_;
  std::string saved_;
};

// Where one line of the text array is edited.
struct EditField {
  int row = 1;
  int column = 1;
  int width = 1;
};

struct LineEditorOptions {
  // The line editing starts on; it is also the first editable line, which Up cannot leave.
  int firstLine = 0;
  // A character refused because the line is full sounds the warning beep (the description box).
  bool beepWhenFull = false;
};

struct LineEditResult {
  // The code the editor reports: keys::kDown for Enter with nothing typed (and for the Down
  // arrow), keys::kPgDn for Enter after typing, keys::kUp, keys::kEsc or kBackquote.
  Key code = 0;
  // The key that ended the editing as it was pressed (keys::kEnter, keys::kEsc, an arrow...).
  Key pressed = 0;
  int line = 0;        // the line the editing ended on
  bool typed = false;  // whether anything was typed on that line
};

// Edits lines[i] at fields[i] (both of the same size, at least one line). With a single line,
// Enter, Up and Down end the editing; with several, they keep the line and move to the previous
// or next one, and the editing ends when it moves past the last line. ESC keeps the current
// line as Enter would. The backquote ends the editing and empties lines 1-3.
LineEditResult editLines(Console& console, std::span<std::string> lines,
                         std::span<const EditField> fields, const LineEditorOptions& options = {});

// The text form of a key as the callers compare it: a plain key is its character, an extended
// key a blank followed by the letter of its code (Up " H", Down " P", PgDn " Q").
std::string keyCodeText(Key k);

struct PromptedAnswer {
  std::string text;
  Key key = 0;          // the key that ended the input: keys::kEnter, keys::kEsc, an arrow...
  std::string keyText;  // keyCodeText(key)
  bool typed = false;   // whether anything was typed (false: the default came back unchanged)
};

// The prompt line is cleared, the prompt printed at row 18, column 2, and one line is edited at
// row 18 of the given column and width, starting from the default text.
PromptedAnswer promptedInput(Console& console, const ColorTable& colors, std::string_view prompt,
                             int column, int width, std::string_view defaultText = {});
// The same with column and width given as text ("45", an `inputWidths` element), read by VAL.
PromptedAnswer promptedInput(Console& console, const ColorTable& colors, std::string_view prompt,
                             std::string_view column, std::string_view width,
                             std::string_view defaultText = {});

}  // namespace est
