#include "shared/date_key.h"

#include <gtest/gtest.h>

namespace est {
namespace {

TEST(DateKey, YearsBelowFiftyCountAsTheTwoThousands) {
  EXPECT_EQ(dateKey("12/31/99"), 991231);
  EXPECT_EQ(dateKey("01/02/00"), 1000102);
  EXPECT_EQ(dateKey("06/15/49"), 1490615);
  EXPECT_EQ(dateKey("06/15/50"), 500615);
  // So 12/01/99 lies before both of them.
  EXPECT_LT(dateKey("12/01/99"), dateKey("12/31/99"));
  EXPECT_LT(dateKey("12/31/99"), dateKey("01/02/00"));
  EXPECT_LT(dateKey("12/31/25"), dateKey("01/01/26"));
}

TEST(DateKey, ATextThatHoldsNoDateSortsBeforeEveryDate) {
  for (const char* none : {"", "        ", "00/00/00", "  /  /  ", "ab/cd/ef"}) {
    EXPECT_EQ(dateKey(none), 0) << '"' << none << '"';
  }
  EXPECT_LT(dateKey(""), dateKey("01/01/50"));
}

}  // namespace
}  // namespace est
