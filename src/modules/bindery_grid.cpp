/*
 * Lets the user edit ten lines of bindery set-ups on the screen and writes them back to the
 * worksheet's column C. Grid unpacks each cell into a GridLine of typed texts, edits those copies
 * cell by cell, and packs them all again when the editing ends, whichever way it ends. The
 * equipment labels and the crash-numbering marks, by contrast, go into the shared state at once,
 * before anything is drawn. Line k belongs to element k + 1 of the column throughout.
 */
#include "modules/bindery_grid.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "modules/screen_lines.h"
#include "modules/window_field.h"
#include "platform/cp437.h"
#include "shared/cost_file.h"
#include "shared/numbers.h"
#include "shared/setup_cell.h"

namespace est {

namespace {

constexpr int kLeftColumn = 3;
constexpr int kFirstRow = 5;
constexpr int kFirstLineRow = 9;  // line k stands on row 8 + k
constexpr int kStatusRow = 20;
// The frame is 72 columns plus two borders, starting at column 3, so it ends at 76 and the shadow
// takes 77 and 78.
constexpr int kShadowColumn = 77;
constexpr int kFootShadowRow = 22;
constexpr int kFootShadowColumn = 5;
constexpr int kFootShadowWidth = 74;
constexpr int kStatusColumn = 5;
constexpr int kStatusWidth = 70;
constexpr int kNameColumn = 5;
constexpr size_t kNameWidth = 15;
constexpr int kPaddingLine = 3;
constexpr int kTrimLine = 5;
constexpr int kTrimCell = kTrimLine + 1;
constexpr int kInnerWidth = 72;

// The cells of a line, left to right.
enum GridColumn : int {
  kSetups = 1,
  kFss,
  kPss,
  kPars,
  kRuns,
  kShare,
  kDifficulty,
  kColumnCount = kDifficulty
};
// Entry 0 is a filler, so that a GridColumn value indexes these tables directly. The columns must
// match the underscores in kLineTemplate.
constexpr std::array<int, kColumnCount + 1> kCellColumn = {0, 20, 32, 38, 44, 53, 62, 72};
constexpr std::array<int, kColumnCount + 1> kCellWidth = {0, 4, 1, 1, 1, 1, 1, 1};
constexpr std::string_view kStatus[kColumnCount + 1] = {
    "",
    "ESC=Exit   Enter Set-Ups for Bindery",
    "ESC=Exit    Use x To Mark Sheet Size",
    "ESC=Exit    Use x To Mark Sheet Size",
    "ESC=Exit    Use x To Mark Sheet Size",
    "ESC=Exit   Enter Number of Additional Runs Through Equipment",
    "ESC=Exit   Enter % Run Quantity in 10% Increments (0=100%)",
    "ESC=Exit   Enter Difficulty. 0 or 5=Average. 1=Slowest. 9=Fastest.",
};

std::string rule(std::string_view left, std::string_view right) {
  std::string line(left);
  for (int i = 0; i < kInnerWidth; ++i) line += "─";
  return line + std::string(right);
}

const std::string kHeading1 =
    "║                #  Of      +--Sheet Size--+     Addl     % of     Diff  ║";
const std::string kHeading2 =
    "║ Equipment     Set-Ups     FSS   PSS   PARS     Runs     Qty      (1-9) ║";
// The 0 after the share's underscore is fixed text: a typed 5 reads as 50 percent.
const std::string kLineTemplate =
    "║                ____        _     _     _        _        _0        _   ║";
const std::string kBlankLine = "║" + std::string(kInnerWidth, ' ') + "║";

int colourNumber(const ColorTable& colors, int element) {
  const int v = static_cast<int>(colors[static_cast<size_t>(element)]);
  return std::clamp(v, 0, 31);
}

// One line of the grid as it is being edited: the set-ups as typed, the sheet size code (-1 for
// none yet), and the runs, share and difficulty digits as typed ("" for a blank digit).
struct GridLine {
  std::string setups;
  int size = -1;
  std::array<std::string, 3> digits;  // runs, share, difficulty
};

// Splits a packed cell into what the grid shows. With the N.SRPD layout, 2.1057 means 2 set-ups,
// size code 1 (PSS), no additional runs, 50 percent and difficulty 7.
GridLine lineFrom(float value) {
  const SetupCell cell = unpackSetupCell(value);
  GridLine line;
  line.setups = numberTextTrimmed(cell.setups);
  const auto digitText = [&](int k) {
    const float d = cell.digits[static_cast<size_t>(k)];
    // A digit the cell does not hold, or one outside 0-9, becomes blank rather than 0, so the grid
    // shows an underscore for it.
    if (k >= cell.decimalsHeld || d < 0 || d > 9) return std::string();
    return std::string(1, static_cast<char>('0' + static_cast<int>(d)));
  };
  // Size code 0 means FSS, so a line without set-ups and additional runs needs -1 to show no mark.
  // On a line in use a blank size digit counts as FSS.
  const bool unused = cell.setups == 0 && cell.digits[SetupCell::kExtraRuns] == 0;
  if (!unused) {
    const std::string s = digitText(SetupCell::kSheetSize);
    line.size = s.empty() ? 0 : s[0] - '0';
  }
  line.digits = {digitText(SetupCell::kExtraRuns), digitText(SetupCell::kShare),
                 digitText(SetupCell::kDifficulty)};
  return line;
}

int digitOf(const std::string& text) {
  return text.size() == 1 && text[0] >= '0' && text[0] <= '9' ? text[0] - '0' : 0;
}

// The digits go in the order size, runs, share, difficulty. Blank digits and a size of -1 are
// packed as 0, so a line given set-ups but no size mark is stored as FSS.
float packed(const GridLine& line) {
  return packSetupCell(basicVal(line.setups), {std::max(line.size, 0), digitOf(line.digits[0]),
                                               digitOf(line.digits[1]), digitOf(line.digits[2])});
}

class Grid {
 public:
  Grid(Console& c, SharedState& s, const std::function<std::string(int64_t)>& costRecord)
      : c_(c), s_(s), costRecord_(costRecord) {}

  // The names must be read before the lines are drawn, because drawLine prints them, and the frame
  // must come first because its template rows would wipe the values.
  void run() {
    readNames();
    for (int k = 1; k <= kBinderyGridLines; ++k)
      lines_[static_cast<size_t>(k)] = lineFrom(s_.wsColumn3[static_cast<size_t>(k + 1)]);
    drawFrame();
    for (int k = 1; k <= kBinderyGridLines; ++k) drawLine(k);
    edit();
    store();
  }

 private:
  GridLine& line(int k) { return lines_[static_cast<size_t>(k)]; }
  void frameColours() { useColors(c_, s_.colorTable, ColorRole::kHighlight); }

  // The equipment names of the section in hand; the padding and cutter slots are fixed.
  void readNames() {
    const int section = binderySectionOf(s_);
    for (int k = 1; k <= kBinderyGridLines; ++k) {
      std::string& label = s_.columnCLabels[static_cast<size_t>(k)];
      if (k == kPaddingLine) {
        label = "PAD ";
        continue;
      }
      if (k == kTrimLine) {
        label = "TRIM";
        continue;
      }
      RecordView view{kBinderyViewLayout};
      // Without a record source the view stays as constructed and the label is made from that.
      if (costRecord_) view.load(costRecord_(binderyRecordNumber(k, section)));
      const std::string name = view.element(2);
      label = binderyLabel(name);
      // The row noted is the worksheet row, one more than the grid line. If several names contain
      // "/C", the last one's row stands.
      if (name.find("/C") != std::string::npos) {
        s_.crashNumbering() = 1;
        s_.crashNumberingRow() = static_cast<float>(k + 1);
      }
    }
    // Labels are indexed by worksheet row less one: these two belong to rows 1 and 12, which the
    // grid does not edit.
    s_.columnCLabels[0] = "MSTK";
    s_.columnCLabels[11] = "CAL ";
  }

  // Rows run on from 5: four heading rows, the ten lines on 9-18, a rule on 19, the status row on
  // 20 and the bottom edge on 21. Adding a row means moving kFirstLineRow, kStatusRow and
  // kFootShadowRow to match.
  void drawFrame() {
    const std::string rows[] = {rule("╓", "╖"), kHeading1, kHeading2, rule("╟", "╢")};
    int row = kFirstRow;
    for (const std::string& r : rows) frameRow(row++, r);
    for (int k = 1; k <= kBinderyGridLines; ++k) frameRow(row++, kLineTemplate);
    frameRow(row++, rule("╟", "╢"));
    frameRow(row++, kBlankLine);
    frameRow(row, rule("╙", "╜"));
    c_.color(colourNumber(s_.colorTable, 11), 0);
    c_.printAt(kFootShadowRow, kFootShadowColumn, std::string(kFootShadowWidth, ' '));
  }
  void frameRow(int row, const std::string& utf8) {
    frameColours();
    c_.printAt(row, kLeftColumn, cp437FromUtf8(utf8));
    c_.color(colourNumber(s_.colorTable, 11), 0);
    c_.printAt(row, kShadowColumn, "  ");
  }

  void showStatus(std::string_view message) {
    frameColours();
    // Blanked first, since a shorter message would leave the ends of a longer one. A 36-character
    // message then starts at column 5 + 17 = 22.
    c_.printAt(kStatusRow, kStatusColumn, std::string(kStatusWidth, ' '));
    const int start =
        kStatusColumn + std::max(0, (kStatusWidth - static_cast<int>(message.size())) / 2);
    c_.printAt(kStatusRow, start, message);
  }

  // The line as the grid shows it: an unused line has no size mark, a blank digit shows "_".
  void drawLine(int k) {
    const int row = kFirstLineRow + k - 1;
    frameColours();
    c_.printAt(row, kLeftColumn, cp437FromUtf8(kLineTemplate));
    // Fifteen characters from column 5 end at 19, just short of the set-ups field at 20.
    c_.printAt(row, kNameColumn, s_.columnCLabels[static_cast<size_t>(k)].substr(0, kNameWidth));
    const GridLine& l = line(k);
    showWindowField(c_, row, kCellColumn[kSetups], l.setups, kCellWidth[kSetups]);
    // The size code is the offset from kFss: 0 FSS, 1 PSS, 2 PARS. One code per line means at most
    // one x.
    for (int c = kFss; c <= kPars; ++c) {
      c_.printAt(row, kCellColumn[static_cast<size_t>(c)], l.size == c - kFss ? "x" : "_");
    }
    for (int c = kRuns; c <= kDifficulty; ++c) {
      showWindowField(c_, row, kCellColumn[static_cast<size_t>(c)],
                      l.digits[static_cast<size_t>(c - kRuns)], 1);
    }
  }

  // Edits one cell; returns the key that ended it and whether an x was typed into a size cell.
  Key editCell(int k, int column, bool& markedSize) {
    GridLine& l = line(k);
    std::array<std::string, kColumnCount + 1> values;
    values[kSetups] = l.setups;
    for (int c = kFss; c <= kPars; ++c)
      values[static_cast<size_t>(c)] = l.size == c - kFss ? "x" : "";
    for (int c = kRuns; c <= kDifficulty; ++c)
      values[static_cast<size_t>(c)] = l.digits[static_cast<size_t>(c - kRuns)];
    showStatus(kStatus[column]);
    frameColours();
    WindowFields f{values,
                   kCellWidth,
                   column,
                   column,
                   column,
                   kFirstLineRow + k - 1,
                   kCellColumn[static_cast<size_t>(column)]};
    const Key key = editWindowField(c_, f, kGridCellRules);
    const std::string& v = values[static_cast<size_t>(column)];
    markedSize = false;
    if (column == kSetups) {
      l.setups = v;
    } else if (column <= kPars) {
      // An existing mark is preset as a small x, so passing over it does not count as marking.
      // Blanking the cell leaves the size as it was; the mark moves only when another size cell is
      // marked, and the redraw below shows the result.
      if (v == "X") {
        l.size = column - kFss;
        markedSize = true;
      }
    } else {
      l.digits[static_cast<size_t>(column - kRuns)] = v;
    }
    drawLine(k);
    return key;
  }

  // editCell has already put the cell's text into its line when the key is examined, so Esc keeps
  // that last cell too.
  void edit() {
    int k = 1;
    int column = kSetups;
    for (;;) {
      bool markedSize = false;
      const Key key = editCell(k, column, markedSize);
      if (key == keys::kEsc) return;
      if (key == keys::kShiftTab) {
        if (column > kSetups) {
          --column;
        } else {
          column = kDifficulty;
          if (k > 1) --k;
        }
        continue;
      }
      if (key == keys::kUp && k > 1) {
        --k;
        continue;
      }
      if (key == keys::kDown && k < kBinderyGridLines) {
        ++k;
        continue;
      }
      // A line has one size, so a fresh mark skips the remaining size cells and goes to the runs.
      if (markedSize && key != keys::kUp && key != keys::kDown) {
        column = kRuns;
        continue;
      }
      if (++column > kColumnCount) {
        column = kSetups;
        if (++k > kBinderyGridLines) return;
      }
    }
  }

  // All ten cells are rewritten, visited or not. The TRIM text is taken afterwards, so that it
  // agrees with the cell just packed.
  void store() {
    for (int k = 1; k <= kBinderyGridLines; ++k)
      s_.wsColumn3[static_cast<size_t>(k + 1)] = packed(line(k));
    s_.trimEntry() = numberText(s_.wsColumn3[kTrimCell]);
  }

  Console& c_;
  SharedState& s_;
  // A reference, so the caller's function must outlive the grid; runBinderyGrid keeps the grid
  // only for its own call.
  const std::function<std::string(int64_t)>& costRecord_;
  std::array<GridLine, kBinderyGridLines + 1> lines_;
};

}  // namespace

void runBinderyGrid(Console& console, SharedState& state,
                    const std::function<std::string(int64_t)>& costRecord) {
  Grid grid(console, state, costRecord);
  grid.run();
}

}  // namespace est
