// The four-function calculator of the Tools menu: a running total in double precision, operators
// applied strictly from left to right, entries of at most sixteen characters.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "modules/tools_menu.h"
#include "platform/cp437.h"
#include "shared/numbers.h"
#include "shared/picture.h"

namespace est {

namespace {

constexpr int kWindowColour = 11;  // on black
constexpr int kTotalRow = 10;
constexpr int kEntryRow = 11;
constexpr int kResultRow = 13;
constexpr int kNumberColumn = 7;
constexpr int kOperatorColumn = 6;
constexpr size_t kNumberWidth = 17;
constexpr size_t kMaxEntry = 16;
constexpr int kMaxDivisionDecimals = 8;
// Sixteen digits are what the number field and a double hold; a total beyond them is refused.
constexpr double kLimit = 1e16;

constexpr const char* kWindow[] = {
    "╔═════════════════════════╗", "║ ╔═════════════════════╗ ║", "║ ║                     ║ ║",
    "║ ║                     ║ ║", "║ ║  ================== ║ ║", "║ ║                     ║ ║",
    "║ ╚═════════════════════╝ ║", "║ ╓─────────────────────╖ ║", "║ ║                     ║ ║",
    "║ ╙─────────────────────╜ ║", "║ ╓───── * USAGE * ─────╖ ║", "║ ║ ESC=Exit    C=Clear ║ ║",
    "║ ║   Use Operands of   ║ ║", "║ ║    +, -, *, or /    ║ ║", "║ ╙─────────────────────╜ ║",
    "╚═════════════════════════╝",
};
constexpr int kWindowTop = 8;
constexpr std::string_view kUsage[] = {" ESC=Exit    C=Clear ", "   Use Operands of   ", "    +, -, *, or /    "};

// The picture of a number with d decimals.
std::string picture(int decimals, bool entryHasPoint) {
  if (decimals == 0) return entryHasPoint ? "###############.#" : "#################";
  if (decimals > 8) return "##############.##";
  return std::string(static_cast<size_t>(16 - decimals), '#') + "." + std::string(static_cast<size_t>(decimals), '#');
}

// The digits after the point of a quotient written as text (sixteen significant digits).
int quotientDecimals(double q) {
  if (q == 0 || !std::isfinite(q)) return 0;
  const DecimalDigits d = roundSignificant(q, 16);
  const int after = static_cast<int>(d.digits.size()) - d.exponent - 1;
  return std::clamp(after, 0, kMaxDivisionDecimals);
}

bool isOperator(Key k) { return k == '+' || k == '-' || k == '*' || k == '/' || k == ','; }

class Calculator {
 public:
  Calculator(Console& console, const ColorTable& colors) : c_(console), colors_(colors) {}

  void run() {
    drawWindow();
    for (;;) {
      c_.locate(18, 14, true);
      const Key k = c_.readKey();
      if (k == keys::kEsc) return;
      if ((k >= '0' && k <= '9') || k == '.') {
        type(static_cast<char>(k));
      } else if (isOperator(k)) {
        operate(static_cast<char>(k));
      } else if (k == keys::kEnter || k == '\n' || k == '=') {
        equals();
      } else if (k == 'C' || k == 'c') {
        clear();
      }
    }
  }

 private:
  void windowColour() { useColorOnBlack(c_, colors_, kWindowColour); }

  void drawWindow() {
    windowColour();
    for (size_t i = 0; i < std::size(kWindow); ++i)
      c_.printAt(kWindowTop + static_cast<int>(i), 1, cp437FromUtf8(kWindow[i]));
    useColors(c_, colors_, ColorRole::kHighlight);
    for (size_t i = 0; i < std::size(kUsage); ++i) c_.printAt(19 + static_cast<int>(i), 4, kUsage[i]);
  }

  bool entryHasPoint() const { return entry_.find('.') != std::string::npos; }

  // A number in its field with the decimals in force; a value with more integer digits than the
  // decimals leave room for is shown with fewer decimals rather than past the window's edge.
  std::string shown(double value) const {
    for (int d = decimals_ > 8 ? 2 : decimals_; d >= 0; --d) {
      const std::string text = formatUsingDouble(picture(d, entryHasPoint()), value);
      if (fits(text)) return text;
    }
    const std::string whole = formatUsingDouble(picture(0, false), value);
    return fits(whole) ? whole : rightAligned("Overflow");
  }

  static bool fits(const std::string& text) { return text.size() == kNumberWidth && text[0] != '%'; }

  static std::string rightAligned(std::string_view text) {
    return std::string(kNumberWidth - text.size(), ' ') + std::string(text);
  }

  void showAt(int row, double value) {
    windowColour();
    c_.printAt(row, kNumberColumn, shown(value));
  }

  void clearRow(int row) {
    windowColour();
    c_.clearSpan(row, kNumberColumn, static_cast<int>(kNumberWidth));
  }

  // The pending operator blinks beside the entry.
  void showOperator(char op) {
    useColorOnBlack(c_, colors_, kWindowColour);
    c_.color((c_.foreground() & 15) + 16, 0);
    c_.printAt(kEntryRow, kOperatorColumn, std::string(1, op == 0 ? ' ' : op));
    windowColour();
  }

  void reset() {
    total_ = 0;
    entry_.clear();
    value_ = 0;
    operator_ = 0;
    decimals_ = 0;
  }

  void clear() {
    reset();
    clearRow(kTotalRow);
    clearRow(kEntryRow);
    c_.printAt(kEntryRow, kOperatorColumn, " ");
    clearRow(kResultRow);
  }

  void type(char ch) {
    if (entry_.empty() && operator_ == 0) {
      reset();
      drawWindow();
    }
    if (entry_.size() >= kMaxEntry) {
      for (int hz : {100, 135, 100}) c_.tone(hz, 5);
      return;
    }
    entry_ += ch;
    const size_t point = entry_.find('.');
    if (point != std::string::npos)
      decimals_ = std::max(decimals_, static_cast<int>(entry_.size() - point - 1));
    value_ = basicValDouble(entry_);
    showAt(kEntryRow, value_);
  }

  // A refusal that leaves the pending operator waiting for a new entry.
  void refuse(std::string_view why) {
    c_.tone(130, 5);
    entry_.clear();
    clearRow(kEntryRow);
    showOperator(operator_);
    if (!why.empty()) {
      windowColour();
      c_.printAt(kResultRow, kNumberColumn, rightAligned(why));
    }
  }

  // Completes the entry under the pending operator and makes op the pending one. False when the
  // entry was refused (a division by zero, a total beyond sixteen digits).
  bool operate(char op) {
    if (!entry_.empty()) {
      double total = total_;
      if (operator_ == 0) {
        total = value_;
      } else if (operator_ == '/' && value_ == 0) {
        refuse({});
        return false;
      } else if (operator_ == '+') {
        total = total_ + value_;
      } else if (operator_ == '-') {
        total = total_ - value_;
      } else if (operator_ == '*') {
        total = total_ * value_;
      } else if (operator_ == '/') {
        total = total_ / value_;
      }
      if (!std::isfinite(total) || std::fabs(total) >= kLimit) {
        refuse("Overflow");
        return false;
      }
      if (operator_ == '/') decimals_ = quotientDecimals(total);
      total_ = total;
    }
    // With nothing typed since the last operator the new one takes its place.
    entry_.clear();
    operator_ = op;
    showOperator(op);
    showAt(kTotalRow, total_);
    clearRow(kEntryRow);
    clearRow(kResultRow);
    return true;
  }

  void equals() {
    if (!operate('=')) return;
    showAt(kResultRow, total_);
    c_.tone(135, 5);
    operator_ = 0;
  }

  Console& c_;
  const ColorTable& colors_;
  double total_ = 0;
  std::string entry_;
  double value_ = 0;
  char operator_ = 0;  // '+', '-', '*', '/', ',' (applies nothing), '=' or 0
  int decimals_ = 0;
};

}  // namespace

void runCalculator(Console& console, const ColorTable& colors) { Calculator(console, colors).run(); }

}  // namespace est
