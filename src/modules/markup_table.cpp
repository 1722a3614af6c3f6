#include "modules/markup_table.h"

#include "modules/window_field.h"
#include "platform/cp437.h"
#include "platform/error.h"
#include "shared/numbers.h"

namespace est {

namespace {

constexpr int kLines = 8;
constexpr int kValueOffset = 30;
constexpr int kKeyOffset = 18;
constexpr int kMarkupWidth = 3;
constexpr int kShownWidth = 4;  // what stands between the bar and the frame
constexpr int kPromptRow = 18;
constexpr int kPromptWidth = 54;
constexpr std::string_view kNotANumber = "Mark-Ups Must Be Numbers. Correct The Line or ESC.";

// The editor of the table: Right takes nothing, Up stays on the first line, End keeps what was
// typed only into an empty line.
constexpr WindowFieldRules kMarkupRules{.rightTakesValue = false,
                                        .endKeepsIntoEmpty = true,
                                        .upStaysOnFirst = true};

constexpr const char* kTable[] = {
    "╓─Department──────────────────%MU─╖", "╟───────────────────────────┬─────╢",
    "║ Camera/Stripping......... │     ║", "║ Typesetting.............. │     ║",
    "║ Paste-Up/Artwork......... │     ║", "║ Press.................... │     ║",
    "║ Bindery.................. │     ║", "║ Outside Bindery.......... │     ║",
    "║ Maximum Stock............ │     ║", "║ Minimum Stock............ │     ║",
    "╟───────────────────────────┴─────╢", "╙─ESC=Exit!  D=Defaults  R=Revise─╜"};

std::string withoutLeadingBlanks(const std::string& t) {
  const size_t a = t.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : t.substr(a);
}

// The value of a text as the calculation will read it; nothing when it is beyond the single range.
std::optional<float> valueOf(const std::string& t) {
  try {
    return basicVal(t);
  } catch (const BasicError&) {
    return std::nullopt;
  }
}

class MarkupTable {
 public:
  MarkupTable(Console& c, int column, int row, std::array<std::string, 12>& partTexts,
              std::array<std::string, 21>& jobStrings)
      : c_(c), col_(column), row_(row), flag_(partTexts[0]), e_(jobStrings) {}

  void run() {
    draw();
    for (;;) {
      c_.locate(row_ + 12, col_ + kKeyOffset, true);
      const Key k = c_.readKey();
      if (k == keys::kEsc) return;
      if (k == 'D' || k == 'd') {
        flag_ = "0";
        e_[1] = "D";
        return;
      }
      if (k == 'R' || k == 'r') revise();
    }
  }

 private:
  void draw() {
    for (int i = 0; i < 12; ++i) c_.printAt(row_ + 1 + i, col_, cp437FromUtf8(kTable[i]));
    for (int line = 1; line <= kLines; ++line) showLine(line, withoutLeadingBlanks(e_[static_cast<size_t>(line)]));
  }
  void showLine(int line, const std::string& text) {
    c_.clearSpan(row_ + 2 + line, col_ + kValueOffset, kShownWidth);
    c_.printAt(row_ + 2 + line, col_ + kValueOffset, text.substr(0, kShownWidth));
  }

  void revise() {
    std::array<std::string, kLines + 1> copies{};
    std::array<int, kLines + 1> widths{};
    for (int line = 1; line <= kLines; ++line) {
      copies[static_cast<size_t>(line)] =
          withoutLeadingBlanks(e_[static_cast<size_t>(line)]).substr(0, kMarkupWidth);
      widths[static_cast<size_t>(line)] = kMarkupWidth;
    }
    const std::array<std::string, kLines + 1> before = copies;
    int from = 1;
    for (;;) {
      WindowFields fields{copies, widths, 1, kLines, from, row_ + 2 + from, col_ + kValueOffset};
      if (editWindowField(c_, fields, kMarkupRules) == keys::kEsc) {
        for (int line = 1; line <= kLines; ++line) showLine(line, withoutLeadingBlanks(e_[static_cast<size_t>(line)]));
        return;
      }
      const int bad = firstRefused(copies);
      if (bad == 0) break;
      soundAlert(c_);
      c_.clearSpan(kPromptRow, 2, kPromptWidth);
      c_.printAt(kPromptRow, 2, kNotANumber);
      from = bad;
    }
    c_.clearSpan(kPromptRow, 2, kPromptWidth);
    for (int line = 1; line <= kLines; ++line) {
      const std::string& copy = copies[static_cast<size_t>(line)];
      std::string& entry = e_[static_cast<size_t>(line)];
      // A line counts as revised when something else was typed there and it reads as another
      // value (a value longer than the field, cut for the editing, is not changed by the cut).
      if (copy == before[static_cast<size_t>(line)]) continue;
      if (valueOf(copy) == valueOf(entry)) continue;
      entry = copy;
      flag_ = "1";
    }
    for (int line = 1; line <= kLines; ++line) showLine(line, withoutLeadingBlanks(e_[static_cast<size_t>(line)]));
  }

  int firstRefused(const std::array<std::string, kLines + 1>& copies) const {
    for (int line = 1; line <= kLines; ++line) {
      const std::string& copy = copies[static_cast<size_t>(line)];
      if (copy.find_first_not_of(' ') != std::string::npos && !isPlainNumber(copy)) return line;
    }
    return 0;
  }

  Console& c_;
  int col_;
  int row_;
  std::string& flag_;
  std::array<std::string, 21>& e_;
};

}  // namespace

void editMarkupTable(Console& console, int column, int row, std::array<std::string, 12>& partTexts,
                     std::array<std::string, 21>& jobStrings) {
  MarkupTable(console, column, row, partTexts, jobStrings).run();
}

}  // namespace est
