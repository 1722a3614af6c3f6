/*
 * Runs an edit loop over a column of text fields, working directly on the caller's strings. Each
 * field is first cut to its width and drawn; every pass then places the cursor, reads one key and
 * moves, edits or returns. Since edits go straight into the strings, Esc does not bring the old
 * contents back; the caller can only tell from the returned key.
 */
#include "calc/field_column.h"

#include <algorithm>

#include "platform/error.h"

namespace est {

namespace {

constexpr char kBlankMark = '_';

// Always paints the full width, so characters left from a longer text are covered: "AB" in a width
// of 6 shows as AB____.
void drawField(Console& console, int row, int column, int width, const std::string& text) {
  std::string shown = text.substr(0, static_cast<size_t>(width));
  shown.resize(static_cast<size_t>(width), kBlankMark);
  console.printAt(row, column, shown);
}

bool isCharacter(Key k) { return k >= 32 && k <= 255; }

}  // namespace

FieldColumnResult editFieldColumn(Console& console, std::span<std::string> texts, const FieldColumn& fc,
                                  int first) {
  const int count = static_cast<int>(fc.widths.size());
  if (count == 0 || static_cast<int>(texts.size()) < count || first < 0 || first >= count) {
    throw BasicError(kErrIllegalFunctionCall, "field column set-up");
  }
  for (int i = 0; i < count; ++i) {
    // The typing branch below relies on no text being longer than its field.
    if (static_cast<int>(texts[i].size()) > fc.widths[i]) texts[i].resize(static_cast<size_t>(fc.widths[i]));
    drawField(console, fc.firstRow + i, fc.column, fc.widths[i], texts[i]);
  }

  int field = first;
  size_t at = 0;
  for (;;) {
    std::string& text = texts[static_cast<size_t>(field)];
    const int row = fc.firstRow + field;
    const size_t width = static_cast<size_t>(fc.widths[field]);
    // In a full field the position can be one past the last cell, so it is held back: column 10,
    // width 5 and position 5 put the cursor at column 14.
    console.locate(row, std::min(fc.column + static_cast<int>(std::min(at, width - 1)), Console::kCols), true);
    const Key k = console.readKey();
    if (k == keys::kEsc || k == keys::kEnd) return {k, field};
    if (k == keys::kEnter || k == '\n' || k == keys::kDown || k == keys::kUp) {
      if (k == keys::kUp) {
        if (field > 0) --field;
      } else if (field + 1 < count) {
        ++field;
      } else if (k != keys::kDown) {
        // Enter and line feed both end the editing here and are reported as kEnter; Down on the
        // last field only sends the cursor back to the start.
        return {keys::kEnter, field};
      }
      at = 0;
      continue;
    }
    if (k == keys::kLeft) {
      if (at > 0) --at;
    } else if (k == keys::kRight) {
      if (at < text.size()) ++at;
    } else if (k == keys::kHome) {
      at = 0;
    } else if (k == keys::kDel) {
      if (at < text.size()) text.erase(at, 1);
    } else if (k == keys::kBackspace) {
      if (at > 0) text.erase(--at, 1);
    } else if (k == keys::kPgUp || k == keys::kPgDn) {
      console.tone(2000, 1);
    } else if (isCharacter(k)) {
      const char c = static_cast<char>(k);
      if (at < text.size()) {
        // Typing replaces and does not insert: x at position 1 of "ABC" gives "AxC".
        text[at++] = c;
      } else if (text.size() < width) {
        text += c;
        ++at;
      } else {
        text.back() = c;  // a full field takes the character in its last position
      }
    }
    drawField(console, row, fc.column, static_cast<int>(width), text);
  }
}

}  // namespace est
