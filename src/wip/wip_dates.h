#pragma once
// The dates of the work-in-process files: six characters YYMMDD in the records, MM/DD/YY on the
// screen and the report. Two dates are compared by their keys, which read a two-digit year
// through one fixed century window: 00-49 are 2000-2049, 50-99 are 1950-1999. The same key is
// used on the screen and in the report, so a job due 12/31/09 is past due on 01/04/10.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace est {

// YYYYMMDD of a record's YYMMDD date; nullopt when the date is not six digits.
std::optional<int32_t> wipDateKey(std::string_view yymmdd);
// YYYYMMDD of the system date (MM-DD-YYYY).
int32_t todayKey(const Clock& clock);
// A job is past due when today's key is greater than its due date's; a due date that is not six
// digits tells nothing, so it is never past due.
bool isPastDue(std::string_view dueYymmdd, int32_t today);

// MM/DD/YY of a YYMMDD date; a date that is not six digits is shown as it stands (up to 8
// characters, trailing blanks dropped), so that the user sees what the record holds.
std::string shownWipDate(std::string_view yymmdd);
// YYMMDD of an MM/DD/YY entry.
std::string storedWipDate(std::string_view mmddyy);
// The system date as MM/DD/YY.
std::string todayShown(const Clock& clock);

}  // namespace est
