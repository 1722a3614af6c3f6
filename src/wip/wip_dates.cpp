#include "wip/wip_dates.h"

#include <algorithm>
#include <cctype>

namespace est {

namespace {

constexpr int kWindowPivot = 50;  // two-digit years below it are of the 2000s

bool allDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

int twoDigits(std::string_view s) { return (s[0] - '0') * 10 + (s[1] - '0'); }

}  // namespace

std::optional<int32_t> wipDateKey(std::string_view yymmdd) {
  if (yymmdd.size() != 6 || !allDigits(yymmdd)) return std::nullopt;
  const int yy = twoDigits(yymmdd.substr(0, 2));
  const int year = yy < kWindowPivot ? 2000 + yy : 1900 + yy;
  return year * 10000 + twoDigits(yymmdd.substr(2, 2)) * 100 + twoDigits(yymmdd.substr(4, 2));
}

int32_t todayKey(const Clock& clock) {
  const std::string d = clock.date();  // MM-DD-YYYY
  if (d.size() != 10 || !allDigits(d.substr(0, 2)) || !allDigits(d.substr(3, 2)) ||
      !allDigits(d.substr(6, 4))) {
    return 0;
  }
  const int year = std::stoi(d.substr(6, 4));
  return year * 10000 + twoDigits(d.substr(0, 2)) * 100 + twoDigits(d.substr(3, 2));
}

bool isPastDue(std::string_view dueYymmdd, int32_t today) {
  const auto due = wipDateKey(dueYymmdd);
  return due && today > *due;
}

std::string shownWipDate(std::string_view yymmdd) {
  if (yymmdd.size() == 6 && allDigits(yymmdd)) {
    return std::string(yymmdd.substr(2, 2)) + "/" + std::string(yymmdd.substr(4, 2)) + "/" +
           std::string(yymmdd.substr(0, 2));
  }
  std::string raw(yymmdd.substr(0, 8));
  while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\0')) raw.pop_back();
  for (char& c : raw) {
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  }
  return raw;
}

std::string storedWipDate(std::string_view mmddyy) {
  if (mmddyy.size() < 8) return std::string(mmddyy);
  return std::string(mmddyy.substr(6, 2)) + std::string(mmddyy.substr(0, 2)) +
         std::string(mmddyy.substr(3, 2));
}

std::string todayShown(const Clock& clock) {
  const std::string d = clock.date();
  if (d.size() != 10) return d;
  return d.substr(0, 2) + "/" + d.substr(3, 2) + "/" + d.substr(8, 2);
}

}  // namespace est
