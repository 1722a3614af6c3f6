#include "modules/options_window.h"

#include <span>

#include "modules/description_editor.h"
#include "modules/line_editor.h"
#include "platform/cp437.h"
#include "shared/numbers.h"

namespace est {

namespace {

constexpr int kLeft = 13;
constexpr int kTop = 4;
constexpr int kStatusRow = 16;
constexpr int kStatusColumn = 14;
constexpr int kStatusWidth = 52;
constexpr int kKeyColumn = 39;
constexpr int kQuantityRow = 10;
constexpr int kFirstItemRow = 12;
constexpr int kValueColumn = 45;
constexpr int kMarkupColumn = 60;
constexpr int kItemColumn = 18;
constexpr int kLastLine = 7;

constexpr std::string_view kCommandMessage = " ESC=Worksheet    E=Erase     1-7=Revise Line";
constexpr std::string_view kRevisionMessage = "ESC=Quit    /=Blank Line    <RET>=Correct";
constexpr std::string_view kNumberMessage = "Enter A Number, / to Blank, or Q to Quit";

// Where each entry is shown and edited.
struct EntryField {
  int row = 0;
  int column = 0;
  int width = 0;
};

// The price of item i (0-2) at quantity q (1-4) is entry 11 + 3 (q - 1) + i.
int priceEntry(int item, int quantity) { return 11 + 3 * (quantity - 1) + item; }
int priceColumn(int quantity) { return 30 + 9 * (quantity - 1); }

EntryField fieldOf(int entry) {
  if (entry == 1) return {5, kValueColumn, 19};
  if (entry <= 4) return {4 + entry, kValueColumn, 10};
  if (entry <= 7) return {1 + entry, kMarkupColumn, 5};
  if (entry <= 10) return {kFirstItemRow + entry - 8, kItemColumn, 10};
  const int item = (entry - 11) % 3;
  const int quantity = (entry - 11) / 3 + 1;
  return {kFirstItemRow + item, priceColumn(quantity), 8};
}

const std::array<std::string, 14>& windowLines() {
  static const std::array<std::string, 14> lines = [] {
    std::array<std::string, 14> l;
    const char* utf8[] = {
        "╓────────────────────────────────────────────────────╖",
        "║ 1. Colors Req'd-BLK/RED/Etc:  ___/___/___/___/___  ║",
        "║ 2. Enter Cost of PMS Mixing: $__________ %MU _____ ║",
        "║ 3.    Enter Add'l $ of Cost: $__________ %MU _____ ║",
        "║ 4.   Enter Cost of Delivery: $__________ %MU _____ ║",
        "║                                                    ║",
        "║    ITEM                                            ║",
        "║                                                    ║",
        "║ 5. __________ $________$________$________$________ ║",
        "║ 6. __________ $________$________$________$________ ║",
        "║ 7. __________ $________$________$________$________ ║",
        "╟────────────────────────────────────────────────────╢",
        "║                                                    ║",
        "╙────────────────────────────────────────────────────╜",
    };
    for (size_t i = 0; i < l.size(); ++i) l[i] = cp437FromUtf8(utf8[i]);
    return l;
  }();
  return lines;
}

bool blankLine(std::string_view t) { return t.find_first_not_of(' ') == std::string_view::npos; }

std::string trimmed(std::string_view t) {
  const size_t a = t.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  return std::string(t.substr(a, t.find_last_not_of(' ') - a + 1));
}

class OptionsWindow {
 public:
  OptionsWindow(Console& console, const ColorTable& colors, const std::array<float, 13>& wsColumn1,
                OptionEntries& entries)
      : c_(console), colors_(colors), ws_(wsColumn1), e_(entries) {}

  void run() {
    draw();
    status(kCommandMessage);
    for (;;) {
      c_.locate(kStatusRow, kKeyColumn, true);
      Key k = c_.readKey();
      if (k >= 'a' && k <= 'z') k = k - 'a' + 'A';
      if (k == keys::kEsc || k == 'W') return;
      if (k == 'E') {
        for (int n = 1; n <= 22; ++n) e_[static_cast<size_t>(n)].clear();
        draw();
        status(kCommandMessage);
      } else if (k >= '1' && k <= '7') {
        revise(k - '0');
        draw();
        status(kCommandMessage);
      }
    }
  }

 private:
  float quantity(int q) const { return ws_[static_cast<size_t>(8 + q)]; }
  std::string& entry(int n) { return e_[static_cast<size_t>(n)]; }

  void draw() {
    useColors(c_, colors_, ColorRole::kHighlight);
    const auto& lines = windowLines();
    for (size_t i = 0; i < lines.size(); ++i) c_.printAt(kTop + static_cast<int>(i), kLeft, lines[i]);
    c_.printAt(kQuantityRow, 29, numberText(basicInt(quantity(1))));
    for (int q = 2; q <= 4; ++q) c_.printAt(kQuantityRow, priceColumn(q) - 1, numberText(quantity(q)));
    for (int n = 1; n <= 22; ++n) showEntry(n);
  }

  // An entry printed over its underscores (what it does not cover still shows them).
  void showEntry(int n) {
    const EntryField f = fieldOf(n);
    c_.printAt(f.row, f.column, entry(n).substr(0, static_cast<size_t>(f.width)));
  }
  // An entry emptied: its underscores again.
  void blankEntry(int n) {
    entry(n).clear();
    const EntryField f = fieldOf(n);
    c_.printAt(f.row, f.column, std::string(static_cast<size_t>(f.width), '_'));
  }

  void status(std::string_view message) {
    useColors(c_, colors_, ColorRole::kHighlight);
    c_.clearSpan(kStatusRow, kStatusColumn, kStatusWidth);
    const int start = 12 + static_cast<int>(basicInt((55.0 - static_cast<double>(message.size())) / 2));
    c_.printAt(kStatusRow, start, message);
  }

  enum class Field { Kept, Blank, Stop };

  // One field edited with the line editor. Q (or q) as the whole content, or Esc, stops the
  // revision and leaves the field as it was; "/" asks for its line to be blanked; F4 empties it.
  Field edit(int n) {
    const EntryField f = fieldOf(n);
    const EditField where{f.row, f.column, f.width};
    for (;;) {
      std::string line = entry(n);
      const LineEditResult r = editLines(c_, std::span<std::string>(&line, 1),
                                         std::span<const EditField>(&where, 1));
      if (r.code == kBackquote) {
        blankEntry(n);
        return Field::Kept;
      }
      const std::string t = trimmed(line);
      if (r.code == keys::kEsc || t == "Q" || t == "q") {
        restore(n);
        return Field::Stop;
      }
      if (t == "/") return Field::Blank;
      if (optionEntryIsNumber(n) && !t.empty() && !isPlainNumber(t)) {
        // Letters or an exponent in a money or percent field: the field is asked again.
        soundAlert(c_);
        status(kNumberMessage);
        restore(n);
        continue;
      }
      entry(n) = line;
      status(kRevisionMessage);
      return Field::Kept;
    }
  }

  void restore(int n) {
    const EntryField f = fieldOf(n);
    c_.printAt(f.row, f.column, std::string(static_cast<size_t>(f.width), '_'));
    showEntry(n);
  }

  // False: the revision stops.
  bool reviseLine(int line) {
    if (line == 1) {
      const Field r = edit(1);
      if (r == Field::Blank) blankEntry(1);
      return r != Field::Stop;
    }
    if (line <= 4) {
      const int cost = line;
      const int markup = line + 3;
      Field r = edit(cost);
      if (r == Field::Kept && !blankLine(entry(cost))) r = edit(markup);
      if (r == Field::Blank) {
        blankEntry(cost);
        blankEntry(markup);
      }
      return r != Field::Stop;
    }
    const int item = line - 5;
    const int description = 8 + item;
    Field r = edit(description);
    if (r == Field::Kept && !blankLine(entry(description))) {
      for (int q = 1; q <= 4 && r == Field::Kept; ++q) {
        if (q >= 2 && quantity(q) == 0) continue;
        r = edit(priceEntry(item, q));
      }
    }
    if (r == Field::Blank) {
      blankEntry(description);
      for (int q = 1; q <= 4; ++q) blankEntry(priceEntry(item, q));
    }
    return r != Field::Stop;
  }

  void revise(int from) {
    status(kRevisionMessage);
    for (int line = from; line <= kLastLine; ++line) {
      useColors(c_, colors_, ColorRole::kHighlight);
      if (!reviseLine(line)) return;
    }
  }

  Console& c_;
  const ColorTable& colors_;
  const std::array<float, 13>& ws_;
  OptionEntries& e_;
};

std::string frame(const char* left, const char* fill, const char* right) {
  std::string line = left;
  for (int i = 0; i < 77; ++i) line += fill;
  return cp437FromUtf8(line + right);
}

void drawNotesBox(Console& c, const ColorTable& colors) {
  useColors(c, colors, ColorRole::kHighlight);
  c.printAt(19, 1, frame("╓", "─", "╖"));
  c.printAt(20, 1,
            cp437FromUtf8("║      Job Ticket Notes. Press ESC to Exit. Hit F4 to Erase Description.      ║"));
  c.printAt(21, 1, frame("╟", "─", "╢"));
  const std::string side = cp437FromUtf8("║") + std::string(77, ' ') + cp437FromUtf8("║");
  for (int row = 22; row <= 24; ++row) c.printAt(row, 1, side);
  c.printAt(25, 1, frame("╙", "─", "╜"));
}

}  // namespace

bool optionEntryIsNumber(int entry) { return (entry >= 2 && entry <= 7) || (entry >= 11 && entry <= 22); }

void editTicketNotes(Console& console, const ColorTable& colors, std::string& notes) {
  BackquoteOnF4 eraseKey(console);
  drawNotesBox(console, colors);
  std::array<EditField, 3> fields{};
  for (int i = 0; i < 3; ++i) {
    fields[static_cast<size_t>(i)] = EditField{22 + i, 3, static_cast<int>(kDescriptionLineWidth)};
  }
  DescriptionLines lines = splitDescription(cleanDescription(notes), true);
  for (;;) {
    useColors(console, colors, ColorRole::kHighlight);
    const LineEditResult r = editLines(console, lines, fields);
    if (r.code != kBackquote) break;
    lines = DescriptionLines{};  // F4: the notes start again from empty lines
  }
  std::string joined = lines[0] + lines[1] + lines[2];
  if (joined.size() > kTicketNotesLength) joined.resize(kTicketNotesLength);
  notes = cleanDescription(joined);
  useColors(console, colors, ColorRole::kData);
  console.locate(1, 1);
}

void editOptions(Console& console, ColorTable& colors, const std::array<float, 13>& wsColumn1,
                 OptionEntries& entries, std::string& ticketNotes) {
  const bool withNotes = colors[ColorRole::kParameterSlot] == kOptionsWithTicketNotes;
  colors[ColorRole::kParameterSlot] = 0;
  {
    BackquoteOnF4 eraseKey(console);
    OptionsWindow(console, colors, wsColumn1, entries).run();
  }
  if (withNotes) {
    editTicketNotes(console, colors, ticketNotes);
    return;
  }
  useColors(console, colors, ColorRole::kData);
}

}  // namespace est
