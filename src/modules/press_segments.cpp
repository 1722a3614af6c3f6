/*
 * Keeps six figures for the press runs of a job, lets the user type over them, and folds them into
 * the worksheet's runs, sheets and plates. runSegments draws the table, takes an entry when one is
 * asked for or the first value is 0, and applies the figures unless the entry was erased or
 * incomplete. The entry rules do not touch the screen: typed text comes in and notices go out
 * through two callbacks. The first value doubles as the sign that the table is filled, so a zeroed
 * table is asked for again next time.
 */
#include "modules/press_segments.h"

#include <algorithm>
#include <string>

#include "platform/cp437.h"
#include "platform/error.h"
#include "shared/numbers.h"

namespace est {

namespace {

constexpr int kTableColumn = 56;
constexpr int kTableTop = 9;
constexpr int kFirstValueRow = 11;
// The frame starts at column 56, which puts its bars at 56, 61, 70 and 79 and the cell insides at
// 62-69 and 71-78. Input starts one column right of the value column, at 65 or 74, leaving five
// columns before the next bar.
constexpr int kColumn1Value = 64;
constexpr int kColumn2Value = 73;
constexpr int kColumn1Inside = 62;
constexpr int kColumn2Inside = 71;
constexpr int kCellInside = 8;   // the blanks between two frame bars
// The table fills rows 9-15 and columns 56-79. The warning box starts at row 17, so erasing these
// rows leaves it standing.
constexpr int kEraseFirstRow = 8;
constexpr int kEraseLastRow = 15;
constexpr int kEraseWidth = 24;
constexpr int kPromptRow = 18;
constexpr int kPromptClearWidth = 55;
constexpr int kWarningTop = 17;
constexpr float kFixedSignatureFlag = 1;
constexpr float kLeastWorkAndTurn = 2;

void printUtf8(Console& c, int row, int col, const char* utf8) { c.printAt(row, col, cp437FromUtf8(utf8)); }

struct TableWords {
  const char* title;
  int titleColumn;
  const char* heading;
  const char* rows[3];
  const char* upRow;
};

const TableWords& wordsFor(SegmentPress press) {
  static const TableWords web{"WEB", 69, "║Item║ FulWeb ║  1/2W  ║",
                              {"║Pass║        ║        ║", "║Roll║        ║        ║", "║Plts║        ║        ║"},
                              "║# Up║   1    ║   1    ║"};
  static const TableWords perfector{"PERFECTOR", 66, "║Item║ FulRun ║  1/2R  ║",
                                    {"║Runs║        ║        ║", "║Sigs║        ║        ║", "║Plts║        ║        ║"},
                                    "║# Up║   1    ║   1    ║"};
  static const TableWords sheetFed{"SHEETFED", 66, "║Item║ StWise ║  W&T   ║",
                                   {"║Runs║        ║        ║", "║Sigs║        ║        ║", "║Plts║        ║        ║"},
                                   "║# Up║   1    ║   2    ║"};
  switch (press) {
    case SegmentPress::Web:
      return web;
    case SegmentPress::Perfector:
      return perfector;
    case SegmentPress::SheetFed:
      break;
  }
  return sheetFed;
}

// Value v (1-6) stands in column 1 (values 1-3) or 2 (4-6), on rows 11-13.
int rowOf(int value) { return kFirstValueRow + (value - 1) % 3; }
int valueColumnOf(int value) { return value <= 3 ? kColumn1Value : kColumn2Value; }
// The blanks between the bars of the value's cell.
int insideColumnOf(int value) { return value <= 3 ? kColumn1Inside : kColumn2Inside; }

void drawTable(Console& c, SegmentPress press) {
  const TableWords& w = wordsFor(press);
  printUtf8(c, kTableTop, kTableColumn, "╔════╦════════╦════════╗");
  c.printAt(kTableTop, w.titleColumn, w.title);
  printUtf8(c, kTableTop + 1, kTableColumn, w.heading);
  for (int i = 0; i < 3; ++i) printUtf8(c, kFirstValueRow + i, kTableColumn, w.rows[i]);
  printUtf8(c, kTableTop + 5, kTableColumn, w.upRow);
  printUtf8(c, kTableTop + 6, kTableColumn, "╚════╩════════╩════════╝");
}

void showValue(Console& c, const SegmentValues& v, int value) {
  const int row = rowOf(value);
  // The whole cell is blanked first, because a shorter number would otherwise leave characters of
  // the old value or of the typed text beside it.
  c.clearSpan(row, insideColumnOf(value), kCellInside);
  c.printAt(row, valueColumnOf(value), numberText(v[static_cast<size_t>(value)]));
}

// A plain line of input at the cursor: the characters typed are echoed, Backspace takes the last
// back, Esc empties the line and Enter ends it. What cannot fit inside the cell is not taken.
std::string readCellLine(Console& c, int row, int col) {
  std::string typed;
  c.locate(row, col, true);
  for (;;) {
    const Key k = c.readKey();
    if (k == keys::kEnter || k == '\n') return typed;
    if (k == keys::kBackspace) {
      if (!typed.empty()) {
        // The typed length is also the screen offset. After the pop it points at the character to
        // blank; further down, a new character is printed before it is appended for the same
        // reason.
        typed.pop_back();
        c.printAt(row, col + static_cast<int>(typed.size()), " ");
      }
    } else if (k == keys::kEsc) {
      // The span is cleared before the text, since its width comes from the text's length.
      c.clearSpan(row, col, static_cast<int>(typed.size()));
      typed.clear();
    } else if (k >= ' ' && k <= '~' && typed.size() < kSegmentCellTyped) {
      c.printAt(row, col + static_cast<int>(typed.size()), std::string(1, static_cast<char>(k)));
      typed += static_cast<char>(k);
    }
    c.locate(row, col + static_cast<int>(typed.size()), true);
  }
}

// Looks only at the first character that is not a blank. Without this test a word typed at a web
// press cell would be read as 0 and stored, as that press accepts 0.
bool startsWithNumber(std::string_view text) {
  const size_t at = text.find_first_not_of(' ');
  if (at == std::string_view::npos) return false;
  const char c = text[at];
  return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+';
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

SegmentPress segmentPressOf(float pressNumber, std::string_view pressDescription) {
  if (pressNumber > 49) return SegmentPress::SheetFed;
  // "/W" is tested first, so a description holding both marks counts as a web press.
  if (contains(pressDescription, "/W")) return SegmentPress::Web;
  if (contains(pressDescription, "/P")) return SegmentPress::Perfector;
  return SegmentPress::SheetFed;
}

void fillSegmentsFromWorksheet(SharedState& s) {
  auto& b = s.bookValues;
  b[1] = s.pressRuns();
  b[2] = s.pressSheets();
  b[3] = s.metalPlates() + s.otherPlates();
  b[4] = 2;
  b[5] = 1;
  b[6] = 1;
  const std::string& press = s.pressDescription();
  if (contains(press, "/P")) {
    b[4] = 1;
    b[6] = 2;
  }
  // This comes after the "/P" block so that its figures win when both marks are present, in
  // agreement with segmentPressOf.
  if (contains(press, "/W")) {
    b[4] = 0;
    b[1] = 1;
    b[6] = 2;
  }
}

SegmentCellStep enterSegmentCell(SegmentValues& v, SegmentPress press, int value, std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  const std::string_view t = first == std::string_view::npos ? std::string_view{} : text.substr(first);
  if (t.empty()) return SegmentCellStep::Next;
  // Only the first letter counts, so "quit" works like "Q". The letters are tested before the
  // value number, so they act at whichever cell they are typed.
  if (t[0] == 'Q' || t[0] == 'q') return SegmentCellStep::Quit;
  if (t[0] == 'E' || t[0] == 'e') {
    for (size_t i = 1; i <= 6; ++i) v[i] = 0;
    return SegmentCellStep::Erase;
  }
  if (value < 1 || value > 6 || !startsWithNumber(t)) return SegmentCellStep::Next;
  float number = 0;
  try {
    number = basicVal(t);
  } catch (const BasicError&) {
    return SegmentCellStep::Next;  // beyond the single range: not a count of runs
  }
  // On a sheet-fed press or a perfector a typed 0 or negative number is ignored and the cell keeps
  // what it had: 0 typed over a 2 leaves the 2. A web press stores it, since a job may have no
  // half-web passes.
  if (number > 0 || press == SegmentPress::Web) v[static_cast<size_t>(value)] = number;
  return SegmentCellStep::Next;
}

bool segmentTableComplete(SegmentValues& v, SegmentPress press) {
  if (press == SegmentPress::Web) return true;
  // Element 0 is not part of the table, so the test starts at element 1.
  if (std::all_of(v.begin() + 1, v.end(), [](float x) { return x > 0; })) return true;
  for (size_t i = 1; i <= 6; ++i) v[i] = 0;
  return false;
}

bool enterSegments(SegmentValues& v, SegmentPress press, const std::function<std::string(int)>& typed,
                   const std::function<void(int)>& entered) {
  for (int value : kSegmentCellsAsked) {
    // Value 5 gets its 1 only when the entry reaches value 6. A Q before that leaves it as it was,
    // 0 in a new table, and applySegments then adds no half sheet for it.
    if (value == 6) v[5] = kFixedSignatureFlag;
    const SegmentCellStep step = enterSegmentCell(v, press, value, typed(value));
    // Q skips the completeness test, so applySegments must cope with cells that are still 0.
    // Neither Q nor E is reported through `entered`.
    if (step == SegmentCellStep::Quit) return true;
    if (step == SegmentCellStep::Erase) return false;
    if (entered) entered(value);
  }
  return segmentTableComplete(v, press);
}

bool applySegments(SegmentValues& v, std::array<float, 13>& wsColumn1, std::array<float, 14>& wsColumn2,
                   SegmentPress press) {
  if (press == SegmentPress::SheetFed && v[1] == 0) return false;
  // The raised figure is written back to the table as well, so the table shows 2 the next time
  // even if the entry ended before value 4 was given.
  if (press == SegmentPress::SheetFed) v[4] = std::max(v[4], kLeastWorkAndTurn);
  // A web press adds its second column whole, the other presses add half of it. On a sheet-fed
  // press 3 and 2 runs make 3 + 1 = 4, and 3 and 1 signatures make 3.5 sheets.
  const float runs = press == SegmentPress::Web ? v[1] + v[4] : v[1] + v[4] * 0.5f;
  const float sheets = v[2] + v[5] * 0.5f;
  // A web table may hold 0 or less in any cell; one that leaves the job without a pass or a roll
  // would price nothing, so it is dropped as an incomplete sheet-fed table is.
  if (!(runs > 0) || !(sheets > 0)) {
    for (size_t i = 1; i <= 6; ++i) v[i] = 0;
    return false;
  }
  // The 0.1 absorbs small rounding errors before the fraction is cut: 5.95 becomes 6, while 5.5
  // becomes 5.
  const float plates = basicInt(static_cast<double>(v[3] + v[6]) + 0.1);
  wsColumn1[6] = runs;
  wsColumn1[8] = sheets;
  // Value 3 may have been filled with both kinds of plates added together, so the total goes into
  // one cell and the other ends at 0. Keeping both would count plates twice.
  if (wsColumn2[3] == 0) {
    wsColumn2[2] = plates;
  } else {
    wsColumn2[3] = plates;
    wsColumn2[2] = 0;
  }
  return true;
}

void drawRecalculationWarning(Console& c) {
  static constexpr const char* kBox[] = {"╔═════════════════════╗", "║     * WARNING *     ║",
                                         "║ Re-Calculate Prices ║", "║   Before Printing   ║",
                                         "║       Reports       ║", "╚═════════════════════╝"};
  for (int i = 0; i < 6; ++i) printUtf8(c, kWarningTop + i, kTableColumn, kBox[i]);
}

void runSegments(Console& c, SegmentValues& v, std::array<float, 13>& wsColumn1,
                 std::array<float, 14>& wsColumn2, SegmentPress press, std::string_view mode) {
  if (mode == "WARN") {
    drawRecalculationWarning(c);
    return;
  }
  drawTable(c, press);
  drawRecalculationWarning(c);
  if (v[1] != 0) {
    for (int value = 1; value <= 6; ++value) showValue(c, v, value);
  }

  // Stays true when nothing is asked, so a table filled earlier is applied to the worksheet again
  // on such a call.
  bool results = true;
  if (mode == "SEG" || v[1] == 0) {
    c.clearSpan(kPromptRow, 1, kPromptClearWidth);
    c.printAt(kPromptRow, 3, "Enter Multi-Segment This Stock: Q=Quit, E=Erase");
    results = enterSegments(
        v, press,
        [&](int value) {
          if (value == 6) {
            // Signatures of the second column are not asked: one, always.
            c.clearSpan(rowOf(5), insideColumnOf(5), kCellInside);
            c.printAt(rowOf(5), kColumn2Value + 1, "1");
          }
          return readCellLine(c, rowOf(value), valueColumnOf(value) + 1);
        },
        [&](int value) { showValue(c, v, value); });
  }
  if (results) applySegments(v, wsColumn1, wsColumn2, press);
  for (int row = kEraseFirstRow; row <= kEraseLastRow; ++row) c.clearSpan(row, kTableColumn, kEraseWidth);
}

}  // namespace est
