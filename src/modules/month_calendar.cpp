// The month-at-a-glance calendar of the Tools menu: one month at a time from January 1899 to
// December 2099, starting with the current month, today's day marked.
#include <array>
#include <string>
#include <string_view>

#include "modules/tools_menu.h"
#include "platform/cp437.h"
#include "shared/numbers.h"

namespace est {

namespace {

constexpr int kGridColumn = 18;
constexpr int kFirstDayRow = 8;
constexpr int kFirstDayColumn = 19;
constexpr int kLastDayColumn = 56;  // a day printed past it ends the week
constexpr int kGridColour = 11;     // on black
constexpr int kFirstYear = 1899;
constexpr int kLastYear = 2099;
constexpr std::string_view kFallbackDate = "01-01-1990";

constexpr std::array<std::string_view, 12> kMonthNames = {"January", "February", "March",     "April",
                                                          "May",     "June",     "July",      "August",
                                                          "September", "October", "November", "December"};
constexpr std::array<int, 12> kMonthDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

struct MonthShown {
  int month = 1;  // 1-12
  int day = 1;
  int year = 1990;
};

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The date text MM-DD-YYYY read as month, day and year; the fields are read as VAL reads them,
// so a damaged text gives numbers that the range check below refuses.
MonthShown readDate(std::string_view date) {
  auto part = [&](size_t at, size_t len) {
    return at < date.size() ? static_cast<int>(basicVal(date.substr(at, len))) : 0;
  };
  return {part(0, 2), part(3, 2), part(6, 4)};
}

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string dateText(int month, int day, int year) {
  std::string y = std::to_string(year);
  if (y.size() < 4) y.insert(0, 4 - y.size(), '0');
  return twoDigits(month) + "-" + twoDigits(day) + "-" + y;
}

const std::array<std::string, 18>& grid() {
  static const std::array<std::string, 18> rows = [] {
    const std::string top = cp437FromUtf8("╔═════════════════════════════════════════╗");
    const std::string open = cp437FromUtf8("║                                         ║");
    const std::string head = cp437FromUtf8("╠═════╦═════╦═════╦═════╦═════╦═════╦═════╣");
    const std::string days = cp437FromUtf8("║     ║     ║     ║     ║     ║     ║     ║");
    const std::string between = cp437FromUtf8("╠═════╬═════╬═════╬═════╬═════╬═════╬═════╣");
    const std::string foot = cp437FromUtf8("╠═════╩═════╩═════╩═════╩═════╩═════╩═════╣");
    const std::string bottom = cp437FromUtf8("╚═════════════════════════════════════════╝");
    return std::array<std::string, 18>{top,  open,    open, head,    days, between, days,    between, days,
                                       between, days, between, days,    between, days, foot,    open,    bottom};
  }();
  return rows;
}

class MonthCalendar {
 public:
  MonthCalendar(Console& console, const Clock& clock, const ColorTable& colors)
      : c_(console), colors_(colors), systemDate_(clock.date()), today_(readDate(systemDate_)), shown_(systemDate_) {}

  void run() {
    for (;;) {
      draw();
      c_.locate(20, 40, true);
      for (;;) {
        const Key k = c_.readKey();
        if (k == keys::kEsc) return;
        if (k == keys::kUp) {
          step(-1);
        } else if (k == keys::kDown) {
          step(1);
        } else if (k == keys::kHome) {
          shown_ = systemDate_;
        } else {
          continue;
        }
        break;
      }
    }
  }

 private:
  // The next or the previous month, on the day of the system date.
  void step(int by) {
    const MonthShown m = readDate(shown_);
    int month = m.month + by;
    int year = m.year;
    if (month > 12) {
      month = 1;
      ++year;
    } else if (month < 1) {
      month = 12;
      --year;
    }
    shown_ = dateText(month, today_.day, year);
  }

  void draw() {
    MonthShown m = readDate(shown_);
    if (m.year < kFirstYear || m.year > kLastYear || m.month < 1 || m.month > 12) {
      c_.tone(135, 5);
      shown_ = kFallbackDate;
      m = readDate(shown_);
    }
    int offset = 0;
    for (int y = kFirstYear; y < m.year; ++y) offset += isLeap(y) ? 2 : 1;
    for (int i = 0; i < m.month - 1; ++i) offset += kMonthDays[static_cast<size_t>(i)];
    if (isLeap(m.year) && m.month > 2) offset += 1;
    const int days = m.month == 2 && isLeap(m.year) ? 29 : kMonthDays[static_cast<size_t>(m.month - 1)];

    useColorOnBlack(c_, colors_, kGridColour);
    const auto& rows = grid();
    for (size_t i = 0; i < rows.size(); ++i) c_.printAt(4 + static_cast<int>(i), kGridColumn, rows[i]);
    useColors(c_, colors_, ColorRole::kHighlight);
    c_.printAt(20, 19, "ESC=Exit   \x18\x19=Months   Home=Current Month");

    std::string title = "* * " + std::string(kMonthNames[static_cast<size_t>(m.month - 1)]) + ", " +
                        std::to_string(m.year) + " * *";
    for (bool after = true; title.size() < 41; after = !after) {
      if (after) {
        title += ' ';
      } else {
        title.insert(0, 1, ' ');
      }
    }
    c_.printAt(5, 19, title);
    c_.printAt(6, 19, " Sun   Mon   Tue   Wed   Thu   Fri   Sat ");

    const bool thisMonth = m.month == today_.month && m.year == today_.year;
    int row = kFirstDayRow;
    int column = kFirstDayColumn + 6 * (offset % 7);
    for (int day = 1; day <= days; ++day) {
      if (thisMonth && day == today_.day) {
        useColors(c_, colors_, ColorRole::kHighlight);
      } else {
        useColorOnBlack(c_, colors_, kGridColour);
      }
      c_.printAt(row, column, numberText(static_cast<float>(day)) + " ");
      column += 6;
      if (column > kLastDayColumn) {
        row += 2;
        column = kFirstDayColumn;
      }
    }
  }

  Console& c_;
  const ColorTable& colors_;
  std::string systemDate_;
  MonthShown today_;
  std::string shown_;
};

}  // namespace

void runMonthCalendar(Console& console, const Clock& clock, const ColorTable& colors) {
  MonthCalendar(console, clock, colors).run();
}

}  // namespace est
