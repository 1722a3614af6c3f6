#pragma once
// The three fixed lines of every screen of the suite: the message line (row 22), the prompt line
// (row 18) and the colour pairs by role.
#include <array>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/error.h"
#include "shared/shared_state.h"

namespace est {

using ColorTable = std::array<float, 19>;

// Sets the colours of a role pair (ColorRole::kData, ...) from the colour table.
void useColors(Console& console, const ColorTable& colors, ColorPair pair);
// Sets the foreground to one element of the colour table over a black background (the windows
// drawn "in colour 11 on black").
void useColorOnBlack(Console& console, const ColorTable& colors, int element);

inline constexpr int kMessageRow = 22;
inline constexpr int kPromptRow = 18;
inline constexpr int kStatusRow = 25;

// Blanks row 22 from column 2 for 79 characters and centres the text on column 40 in the data
// colours; the cursor is parked at row 22, column 40 and the foreground set to frame colour 9.
void showMessage(Console& console, const ColorTable& colors, std::string_view cp437);
// The same as a notice (platform/console.h): the text stands until endNotice(), which puts the
// message line back as it was before, even in the next program.
void showNotice(Console& console, const ColorTable& colors, std::string_view cp437);
// A message that waits for one key and then leaves the message line as it found it.
Key showMessageForKey(Console& console, const ColorTable& colors, std::string_view cp437);

// The cells of one row, to be put back once a text written over them for a while has done its
// work (the slot counter of a search over the stock lines, for one).
class KeptRow {
 public:
  KeptRow(const Console& console, int row);
  void restore(Console& console) const;

 private:
  int row_;
  std::array<Cell, Console::kCols> cells_{};
};

// Blanks 54 characters of row 18 from the prompt column and puts a visible block cursor there.
void clearPromptLine(Console& console, const ColorTable& colors, int column = 2);
// Clears the prompt line and writes the prompt text there; the cursor follows the text.
void showPrompt(Console& console, const ColorTable& colors, std::string_view cp437, int column = 2);

// An error's plain statement for the message line ("QUOTE.DAT is a directory, not a file"):
// host paths shortened to their file names, followed by `then` and cut to fit the line. Empty
// when the error has no plain statement.
std::string plainErrorMessage(const BasicError& e, std::string_view then);

}  // namespace est
