#include "wip/wip_dates.h"

#include <gtest/gtest.h>

namespace est {
namespace {

struct PastDueCase {
  const char* today;  // MM-DD-YYYY
  const char* due;    // YYMMDD as the record holds it
  bool pastDue;
};

// One century window on both sides of the comparison: 00-49 are 2000-2049, 50-99 1950-1999.
TEST(WipDates, AJobIsPastDueWhenTodayIsLaterThanItsDueDateAcrossEveryCentury) {
  const PastDueCase cases[] = {
      {"01-04-2010", "091231", true},   // the decade turns: 2009 is before 2010
      {"01-04-2010", "100104", false},  // due today
      {"01-04-2010", "100105", false},
      {"12-31-2009", "100101", false},
      {"01-01-2000", "991231", true},   // the century turns: 1999 is before 2000
      {"12-31-1999", "000101", false},
      {"12-31-1999", "991230", true},
      {"12-31-2026", "261230", true},   // today
      {"12-31-2026", "261231", false},
      {"12-31-2026", "270101", false},
      {"12-31-2026", "091231", true},   // years of the 2000s, far back
      {"12-31-2026", "491231", false},  // the last year of the window
      {"12-31-2026", "500101", true},   // 1950
      {"12-31-2026", "1231  ", false},  // not six digits: tells nothing
      {"12-31-2026", "      ", false},
      {"12-31-2026", "26-12-", false},
  };
  for (const PastDueCase& c : cases) {
    FixedClock clock(c.today);
    EXPECT_EQ(isPastDue(c.due, todayKey(clock)), c.pastDue) << "due " << c.due << " on " << c.today;
  }
}

TEST(WipDates, KeysReadTheYearThroughTheWindow) {
  EXPECT_EQ(wipDateKey("091231"), 20091231);
  EXPECT_EQ(wipDateKey("491231"), 20491231);
  EXPECT_EQ(wipDateKey("500101"), 19500101);
  EXPECT_EQ(wipDateKey("991231"), 19991231);
  EXPECT_EQ(wipDateKey("09123"), std::nullopt);
  EXPECT_EQ(wipDateKey("0912 1"), std::nullopt);
  EXPECT_EQ(todayKey(FixedClock("01-04-2010")), 20100104);
}

TEST(WipDates, DatesAreShownAsMonthDayYearAndStoredAsYearMonthDay) {
  EXPECT_EQ(shownWipDate("261218"), "12/18/26");
  EXPECT_EQ(shownWipDate("091231"), "12/31/09");
  // What is not a date is shown as the record holds it, so that the user sees what is wrong.
  EXPECT_EQ(shownWipDate("1231  "), "1231");
  EXPECT_EQ(shownWipDate("      "), "");
  EXPECT_EQ(shownWipDate(std::string("12\0\0\0\0", 6)), "12");
  EXPECT_EQ(storedWipDate("02/15/27"), "270215");
  EXPECT_EQ(todayShown(FixedClock("01-04-2010")), "01/04/10");
}

}  // namespace
}  // namespace est
