/*
 * Edits text fields in place on the screen, one key at a time. Typed characters gather in a buffer
 * separate from the caller's values; accepting a field copies a non-empty buffer over the value
 * and redraws the field, while the caller's `field` and `row` are moved along directly. Each entry
 * to a field starts with an empty buffer and the cursor on the first column, and from then on the
 * buffer's length gives the cursor position.
 */
#include "modules/window_field.h"

#include <algorithm>

namespace est {

namespace {

constexpr char kBlankMark = '_';

bool printable(Key k) { return k >= 32 && k <= 255 && k != 127; }

Key raised(Key k) { return k >= 'a' && k <= 'z' ? k - 'a' + 'A' : k; }

// A column past the screen's last one shows nothing (a field may end at column 80).
void putAt(Console& console, int row, int col, std::string_view text) {
  if (row >= 1 && row <= Console::kRows && col >= 1 && col <= Console::kCols)
    console.printAt(row, col, text);
}

class FieldEditor {
 public:
  FieldEditor(Console& console, WindowFields& f, const WindowFieldRules& rules)
      : console_(console), f_(f), rules_(rules) {}

  Key run() {
    const bool single = f_.last <= f_.first;
    enter();
    for (;;) {
      Key k = console_.readKey();
      if (rules_.capitals) k = raised(k);
      // Tab is turned into Enter before the tests below, so a caller whose field ends on Tab gets
      // Enter back.
      if (rules_.tabKeys && k == keys::kTab) k = keys::kEnter;
      const bool enterKey = k == keys::kEnter || k == '\n';
      if (enterKey || k == keys::kUp || k == keys::kDown) {
        // Up also steps forward here: field 3 on row 7 becomes field 4 on row 8, and the returned
        // key tells the caller which was pressed.
        if (single) {
          keepBuffer();
          show();
          ++f_.field;
          ++f_.row;
          return k == '\n' ? keys::kEnter : k;
        }
        if (rules_.upStaysOnFirst && k == keys::kUp && f_.field == f_.first) {
          placeCursor();
          continue;
        }
        const int step = k == keys::kUp ? -1 : 1;
        // Both calls work on the current `field` and `row`, so they must run before these change.
        keepBuffer();
        show();
        const int next = f_.field + step;
        // On leaving the group, `field` and `row` stay on the last field edited.
        if (next < f_.first || next > f_.last) return k == '\n' ? keys::kEnter : k;
        f_.field = next;
        f_.row += step;
        enter();
      } else if (k == keys::kEsc) {
        if (rules_.escKeeps) keepBuffer();
        return k;
      } else if (k == keys::kEnd) {
        if (rules_.endKeepsIntoEmpty && value().empty()) keepBuffer();
        return k;
      } else if (rules_.tabKeys && k == keys::kShiftTab) {
        keepBuffer();
        show();
        return k;
      } else if (k == keys::kBackspace || k == keys::kLeft) {
        if (!buffer_.empty()) {
          buffer_.pop_back();
          putAt(console_, f_.row, f_.column + static_cast<int>(buffer_.size()),
                std::string(1, kBlankMark));
        }
      } else if (k == keys::kRight) {
        // The buffer's length is the index of the next character: with value "22x17" and "23"
        // typed, Right takes "x".
        if (rules_.rightTakesValue && buffer_.size() < value().size())
          take(value()[buffer_.size()]);
      } else if (printable(k)) {
        take(static_cast<char>(k));
      }
      placeCursor();
    }
  }

 private:
  std::string& value() { return f_.values[static_cast<size_t>(f_.field)]; }
  size_t width() const {
    const int w = f_.widths[static_cast<size_t>(f_.field)];
    return static_cast<size_t>(std::max(w, 0));
  }

  void enter() {
    buffer_.clear();
    // A value longer than the field is cut in the caller's table itself, and stays cut even if Esc
    // follows.
    if (value().size() > width()) value().resize(width());
    show();
    placeCursor();
  }
  void show() { showWindowField(console_, f_.row, f_.column, value(), static_cast<int>(width())); }
  void placeCursor() {
    // A full field ending at column 80 would put the cursor on 81, so it is held at 80.
    const int col = std::min(f_.column + static_cast<int>(buffer_.size()), Console::kCols);
    if (f_.row >= 1 && f_.row <= Console::kRows && col >= 1) console_.locate(f_.row, col, true);
  }
  void keepBuffer() {
    if (!buffer_.empty()) value() = buffer_;
    buffer_.clear();
  }
  // A character past the width shows for an instant just after the field and is gone again.
  void take(char c) {
    const int col = f_.column + static_cast<int>(buffer_.size());
    if (buffer_.size() >= width()) {
      putAt(console_, f_.row, col, std::string(1, c));
      putAt(console_, f_.row, col, " ");
      return;
    }
    buffer_.push_back(c);
    putAt(console_, f_.row, col, std::string(1, c));
  }

  Console& console_;
  WindowFields& f_;
  const WindowFieldRules& rules_;
  std::string buffer_;
};

}  // namespace

void showWindowField(Console& console, int row, int column, const std::string& value, int width) {
  // A negative width counts as 0; with width 5, "abc" shows as "abc__" and "abcdefg" as "abcde".
  const size_t w = static_cast<size_t>(std::max(width, 0));
  std::string shown = value.substr(0, w);
  shown.resize(w, kBlankMark);
  putAt(console, row, column, shown);
}

Key editWindowField(Console& console, WindowFields& fields, const WindowFieldRules& rules) {
  // Fields outside the tables are a caller's mistake: nothing is edited, as after Esc.
  const size_t size = std::min(fields.values.size(), fields.widths.size());
  const auto inside = [size](int k) { return k >= 0 && static_cast<size_t>(k) < size; };
  if (!inside(fields.field) || !inside(fields.first) || !inside(fields.last)) return keys::kEsc;
  FieldEditor editor(console, fields, rules);
  return editor.run();
}

}  // namespace est
