#pragma once
// Dates as the quote files keep them (MM/DD/YY text) compared by date: the number YYMMDD, with
// the digit 1 in front for years below 50, so that 2000-2049 sort after 1950-1999
// (12/31/99 is 991231, 01/02/00 is 1000102).
#include <string_view>

namespace est {

// 0 for a text that holds no date (empty, or month or day 0), which sorts before every date.
long dateKey(std::string_view mmddyy);

}  // namespace est
