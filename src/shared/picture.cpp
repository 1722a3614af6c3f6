#include "shared/picture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/error.h"
#include "shared/numbers.h"

namespace est {

namespace {

struct Field {
  size_t end = 0;          // index just past the field in the picture
  int left = 0;            // positions before the point: digits, commas, $$, **, a leading +
  int places = 0;          // digits after the point
  bool point = false;
  bool commas = false;
  bool dollar = false;
  bool asterisks = false;
  bool leadingPlus = false;
  char trailingSign = 0;   // '-' or '+' when the sign follows the number
};

bool at(std::string_view p, size_t i, char c) { return i < p.size() && p[i] == c; }

// The numeric field that starts at picture[i], if one does.
std::optional<Field> fieldAt(std::string_view p, size_t i) {
  Field f;
  if (at(p, i, '+')) {
    if (at(p, i + 1, '+')) return std::nullopt;  // only the last of several pluses can lead
    std::optional<Field> rest = fieldAt(p, i + 1);
    if (!rest) return std::nullopt;
    rest->leadingPlus = true;
    ++rest->left;
    if (rest->trailingSign) {  // a leading plus already says where the sign goes
      rest->trailingSign = 0;
      --rest->end;
    }
    return rest;
  }

  if (at(p, i, '$') && at(p, i + 1, '$')) {
    f.dollar = true;
    f.left = 2;
    i += 2;
  } else if (at(p, i, '*') && at(p, i + 1, '*')) {
    f.asterisks = true;
    f.left = 2;
    i += 2;
    if (at(p, i, '$')) {
      f.dollar = true;
      f.left = 3;
      ++i;
    }
  } else if (!at(p, i, '#') && !(at(p, i, '.') && at(p, i + 1, '#'))) {
    return std::nullopt;
  }

  for (; i < p.size(); ++i) {
    if (p[i] == '#') {
      ++f.left;
    } else if (p[i] == ',') {
      f.commas = true;
      ++f.left;
    } else {
      break;
    }
  }
  if (at(p, i, '.')) {
    f.point = true;
    for (++i; at(p, i, '#'); ++i) ++f.places;
  }
  if (at(p, i, '-') || at(p, i, '+')) f.trailingSign = p[i++];
  f.end = i;
  return f;
}

// Literal text from picture[i] up to the next numeric field (or the end).
size_t copyLiterals(std::string_view p, size_t i, std::string& out) {
  while (i < p.size() && !fieldAt(p, i)) {
    if (p[i] == '_' && i + 1 < p.size()) ++i;
    out += p[i++];
  }
  return i;
}

std::string withCommas(const std::string& digits) {
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string formatField(const Field& f, double value, int significantDigits) {
  const bool negative = value < 0;
  const double magnitude = std::fabs(value);

  if (!std::isfinite(value) || magnitude >= 1e16) {
    // Beyond the picture routine's reach the runtime printed the free form behind the "%".
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float single =
        magnitude < std::numeric_limits<float>::max() ? static_cast<float>(value) : (negative ? -kInf : kInf);
    return "%" + numberText(std::isnan(value) ? std::numeric_limits<float>::quiet_NaN() : single);
  }

  // A single has 7 significant digits (a double 16): round at the last of them or at the last
  // place shown, whichever comes first, once.
  const DecimalDigits exact = exactDecimal(magnitude);
  const int place = std::max(-f.places, exact.exponent - (significantDigits - 1));
  const DecimalDigits d = roundDecimal(magnitude, place);

  std::string integer;
  std::string fraction;
  if (!d.digits.empty()) {
    const int n = static_cast<int>(d.digits.size());
    if (d.exponent >= 0) {
      const int intLen = d.exponent + 1;
      integer = d.digits.substr(0, std::min(n, intLen));
      integer.append(std::max(0, intLen - n), '0');
      if (n > intLen) fraction = d.digits.substr(intLen);
    } else {
      fraction.assign(-d.exponent - 1, '0');
      fraction += d.digits;
    }
  }
  fraction.resize(f.places, '0');

  const bool zeroInteger = integer.empty();
  std::string intText = zeroInteger ? "0" : (f.commas ? withCommas(integer) : integer);

  std::string sign;
  if (!f.trailingSign) {
    if (negative) sign = "-";
    else if (f.leadingPlus) sign = "+";
  }
  const std::string dollar = f.dollar ? "$" : "";
  std::string tail;
  if (f.point) tail = "." + fraction;
  if (f.trailingSign == '-') tail += negative ? '-' : ' ';
  if (f.trailingSign == '+') tail += negative ? '-' : '+';

  std::string lead = sign + dollar + intText;
  if (static_cast<int>(lead.size()) > f.left && zeroInteger && f.places > 0) lead = sign + dollar;
  if (static_cast<int>(lead.size()) > f.left) return "%" + lead + tail;
  const char fill = f.asterisks ? '*' : ' ';
  return std::string(f.left - lead.size(), fill) + lead + tail;
}

std::string formatWith(std::string_view picture, double value, int significantDigits) {
  std::string out;
  const size_t start = copyLiterals(picture, 0, out);
  const std::optional<Field> field = fieldAt(picture, start);
  if (!field) throw BasicError(kErrIllegalFunctionCall, "PRINT USING without a number field");
  if (field->left + (field->point ? 1 + field->places : 0) > 24)
    throw BasicError(kErrIllegalFunctionCall, "PRINT USING field too long");
  out += formatField(*field, value, significantDigits);
  copyLiterals(picture, field->end, out);
  return out;
}

}  // namespace

std::string formatUsing(std::string_view picture, double value) { return formatWith(picture, value, 7); }

std::string formatUsingDouble(std::string_view picture, double value) { return formatWith(picture, value, 16); }

}  // namespace est
