/*
 * Edits one or more lines of text on the screen, each in a field padded with underscores.
 * editLines gives every stay on a line its own LineVisit, which holds the old text and the newly
 * typed text apart and handles the editing keys; a key it turns down goes back to editLines, which
 * ends the visit, stores the result and moves on or returns. The text is written back before the
 * ending key is looked at, so a caller that wants to abandon on Esc must check the key.
 * promptedInput runs the same editor on a single line.
 */
#include "modules/line_editor.h"

#include <algorithm>

#include "platform/error.h"
#include "shared/numbers.h"

namespace est {

namespace {

constexpr char kBlankMark = '_';
constexpr size_t kEmptiedLines = 3;

void drawField(Console& console, const EditField& field, std::string_view text) {
  // A text longer than the field is cut on the screen only; the line itself keeps its full length.
  // A negative width counts as 0.
  std::string shown(text.substr(0, static_cast<size_t>(std::max(field.width, 0))));
  shown.resize(static_cast<size_t>(std::max(field.width, 0)), kBlankMark);
  console.printAt(field.row, field.column, shown);
}

// A field may reach past the last column; what would stand there is simply not shown.
void putAt(Console& console, int row, int col, std::string_view text) {
  if (col >= 1 && col <= Console::kCols) console.printAt(row, col, text);
}

// The backquote is left out because it ends the editing as the erase request and must never become
// part of a line.
bool isTypeable(Key k) { return k >= 32 && k <= 255 && k != kBackquote; }

// One visit of the editor to one line.
class LineVisit {
 public:
  // The previous text is the visit's own copy, but the options are kept by reference and must
  // outlive the visit.
  LineVisit(Console& console, const EditField& field, std::string previous,
            const LineEditorOptions& options)
      : console_(console), field_(field), previous_(std::move(previous)), options_(options) {
    drawField(console_, field_, previous_);
    placeCursor();
  }

  // False again once Backspace has removed everything typed; characters taken over with Right or
  // End count as typed.
  bool typedSomething() const { return !typed_.empty(); }
  // The line as it stands when the editing leaves it. Several lines: what was typed overwrites
  // only the beginning of the previous text, so a line is never shortened by accident.
  std::string result(bool multiLine) const {
    // With nothing typed the previous text comes back, shortened by any Del. Otherwise, "BOX"
    // typed over "CARTON" gives "BOXTON" among several lines and "BOX" on a single one.
    if (typed_.empty()) return previous_;
    if (multiLine && typed_.size() < previous_.size())
      return typed_ + previous_.substr(typed_.size());
    return typed_;
  }

  // Handles an editing key; false when the key is not one of the editing keys.
  bool edit(Key k) {
    if (k == keys::kBackspace || k == keys::kLeft) {
      if (!typed_.empty()) {
        // Only the typed text shrinks. The previous text keeps its character at this position, so
        // Right can bring it back although an underscore is shown.
        typed_.pop_back();
        putAt(console_, field_.row, field_.column + static_cast<int>(typed_.size()),
              std::string(1, kBlankMark));
      }
    } else if (k == keys::kRight) {
      if (typed_.size() < previous_.size()) take(previous_[typed_.size()]);
    } else if (k == keys::kEnd) {
      // The width test is needed for the loop to end: take refuses a character in a full field
      // without adding it, so a previous text longer than the field would loop forever.
      while (typed_.size() < previous_.size() && typed_.size() < width())
        take(previous_[typed_.size()]);
    } else if (k == keys::kDel) {
      if (typed_.size() < previous_.size()) {
        // Drops the previous character under the cursor and redraws the rest of the field. With
        // width 6, "ABCD" behind a typed "X" becomes "ACD", and "CD___" is printed from the second
        // position.
        previous_.erase(typed_.size(), 1);
        std::string rest = previous_.substr(typed_.size());
        rest.resize(width() - std::min(width(), typed_.size()), kBlankMark);
        putAt(console_, field_.row, field_.column + static_cast<int>(typed_.size()), rest);
      }
    } else if (k == keys::kIns) {
      // Insert mode does not exist in this editor.
    } else if (isTypeable(k)) {
      take(static_cast<char>(k));
    } else {
      return false;
    }
    placeCursor();
    return true;
  }

 private:
  size_t width() const { return static_cast<size_t>(std::max(field_.width, 0)); }

  void take(char c) {
    // The cell just right of the field is left blank afterwards, so whatever a caller has drawn
    // there is wiped when the field overflows.
    if (typed_.size() >= width()) {
      // The character shows for a moment beyond the field and is taken back.
      int col = field_.column + field_.width;
      putAt(console_, field_.row, col, std::string(1, c));
      putAt(console_, field_.row, col, " ");
      if (options_.beepWhenFull) soundWarningBeep(console_);
      return;
    }
    putAt(console_, field_.row, field_.column + static_cast<int>(typed_.size()), std::string(1, c));
    typed_ += c;
  }

  void placeCursor() {
    // Stops the cursor at the last column when a field reaches past it.
    int col = std::min(field_.column + static_cast<int>(typed_.size()), Console::kCols);
    console_.locate(field_.row, col, true);
  }

  Console& console_;
  EditField field_;
  std::string previous_;
  std::string typed_;
  const LineEditorOptions& options_;
};

}  // namespace

LineEditResult editLines(Console& console, std::span<std::string> lines,
                         std::span<const EditField> fields, const LineEditorOptions& options) {
  // Checked before anything is drawn or changed, as the code below indexes both spans with the
  // same number.
  if (lines.empty() || lines.size() != fields.size() || options.firstLine < 0 ||
      static_cast<size_t>(options.firstLine) >= lines.size()) {
    throw BasicError(kErrIllegalFunctionCall, "line editor set-up");
  }
  const bool multiLine = lines.size() > 1;
  for (size_t i = 0; i < lines.size(); ++i) drawField(console, fields[i], lines[i]);
  size_t line = static_cast<size_t>(options.firstLine);
  for (;;) {
    LineVisit visit(console, fields[line], lines[line], options);
    Key k = 0;
    for (;;) {
      k = console.readKey();
      if (!visit.edit(k)) {
        if (k == keys::kEnter || k == '\n' || k == keys::kEsc || k == kBackquote ||
            k == keys::kUp || k == keys::kDown) {
          break;
        }
      }
    }
    LineEditResult out;
    out.pressed = k;
    out.line = static_cast<int>(line);
    out.typed = visit.typedSomething();

    if (k == kBackquote) {
      // Empties the first three lines, or as many as there are, whichever line was being edited.
      // This comes before the result is stored, so text typed in this visit is lost too.
      for (size_t i = 0; i < std::min(kEmptiedLines, lines.size()); ++i) {
        lines[i].clear();
        drawField(console, fields[i], lines[i]);
      }
      out.code = kBackquote;
      return out;
    }

    lines[line] = visit.result(multiLine);
    drawField(console, fields[line], lines[line]);
    if (k == keys::kEsc) {
      out.code = keys::kEsc;
      return out;
    }
    if (k == keys::kUp) {
      out.code = keys::kUp;
      if (!multiLine) return out;
      // On the first editable line Up starts a new visit to the same line, and what was just typed
      // becomes its previous text.
      if (line > static_cast<size_t>(options.firstLine)) --line;
      continue;
    }
    if (k == keys::kDown) {
      out.code = keys::kDown;
    } else {
      out.code = out.typed ? keys::kPgDn : keys::kDown;
    }
    // With a single line this returns for Enter and Down alike.
    if (line + 1 >= lines.size()) return out;
    ++line;
  }
}

namespace {
constexpr int kEraseKey = 4;  // F4
}  // namespace

// The saved text is read through keys_, which works because keys_ is declared, and so initialised,
// before saved_. The key table must outlive this object.
BackquoteOnF4::BackquoteOnF4(Console& console)
    : keys_(console.functionKeys()), saved_(keys_.text(kEraseKey)) {
  keys_.define(kEraseKey, std::string(1, static_cast<char>(kBackquote)));
}

BackquoteOnF4::~BackquoteOnF4() { keys_.define(kEraseKey, saved_); }

std::string keyCodeText(Key k) {
  // The braces make a string of two characters; with parentheses the blank would be taken as a
  // count.
  if (keys::isExtended(k)) return std::string{' ', static_cast<char>(k - keys::kExtended)};
  return std::string(1, static_cast<char>(k));
}

PromptedAnswer promptedInput(Console& console, const ColorTable& colors, std::string_view prompt,
                             int column, int width, std::string_view defaultText) {
  showPrompt(console, colors, prompt);
  std::string line(defaultText);
  const EditField field{kPromptRow, column, width};
  LineEditResult r =
      editLines(console, std::span<std::string>(&line, 1), std::span<const EditField>(&field, 1));
  PromptedAnswer answer;
  answer.text = line;
  // A line feed is reported as Enter, so callers have one key to test. After Esc the text still
  // holds what was typed.
  answer.key = r.pressed == '\n' ? keys::kEnter : r.pressed;
  answer.keyText = keyCodeText(answer.key);
  answer.typed = r.typed;
  return answer;
}

PromptedAnswer promptedInput(Console& console, const ColorTable& colors, std::string_view prompt,
                             std::string_view column, std::string_view width,
                             std::string_view defaultText) {
  // The cast drops any fraction of the value read.
  return promptedInput(console, colors, prompt, static_cast<int>(basicVal(column)),
                       static_cast<int>(basicVal(width)), defaultText);
}

}  // namespace est
