#include "shared/numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/error.h"

namespace est {

namespace {

// Doubles at or beyond this magnitude round to infinity as singles (FLT_MAX plus half an ulp).
constexpr double kSingleLimit = 0x1.ffffffp+127;

[[noreturn]] void overflow(const char* where) { throw BasicError(kErrOverflow, where); }

float singleOrOverflow(double x, const char* where) {
  if (!(std::fabs(x) < kSingleLimit)) overflow(where);  // NaN fails the test too
  return static_cast<float>(x);
}

double roundHalfEven(double x) {
  const double lower = std::floor(x);
  const double fraction = x - lower;  // exact for every double
  if (fraction > 0.5) return lower + 1;
  if (fraction < 0.5) return lower;
  return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Cursor over VAL's text that steps over the blanks the runtime ignored inside a number.
class ValScanner {
 public:
  explicit ValScanner(std::string_view t) : t_(t) { skipBlanks(); }
  char peek() const { return i_ < t_.size() ? t_[i_] : '\0'; }
  void advance() {
    ++i_;
    skipBlanks();
  }

 private:
  void skipBlanks() {
    while (i_ < t_.size() && isBlank(t_[i_])) ++i_;
  }
  std::string_view t_;
  size_t i_ = 0;
};

int digitValue(char c, int radix) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  return v < radix ? v : -1;
}

// &H and &O constants: an integer, 16-bit two's complement up to FFFF, 32-bit beyond.
double radixValue(ValScanner& s, int radix) {
  uint64_t v = 0;
  for (int d; (d = digitValue(s.peek(), radix)) >= 0; s.advance()) {
    v = v * radix + d;
    if (v > 0xFFFFFFFFu) overflow("VAL");
  }
  if (v <= 0xFFFF) return static_cast<int16_t>(static_cast<uint16_t>(v));
  return static_cast<int32_t>(static_cast<uint32_t>(v));
}

}  // namespace

float toSingle(double x) { return singleOrOverflow(x, "single"); }

float basicInt(double x) { return singleOrOverflow(std::floor(x), "INT"); }

float basicFix(double x) { return singleOrOverflow(std::trunc(x), "FIX"); }

float basicRound(double x) {
  if (!std::isfinite(x)) overflow("ROUND");
  return singleOrOverflow(roundHalfEven(x), "ROUND");
}

namespace {

// The common case, a plain decimal of up to 15 significant digits ("12", " 8.5", "-0.004"):
// the digits as one whole number divided by a power of ten, both exact in a double, so the one
// division rounds correctly, as from_chars does. Anything else (blanks inside the number, an
// exponent, &H, more digits) is left to the full reading.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool plainDecimal(std::string_view t, double& value) {
  size_t i = 0;
  while (i < t.size() && isBlank(t[i])) ++i;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    negative = t[i] == '-';
    ++i;
  }
  uint64_t mantissa = 0;
  int significantDigits = 0;
  int fractionDigits = 0;
  bool point = false;
  bool anyDigit = false;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (c >= '0' && c <= '9') {
      anyDigit = true;
      if (mantissa != 0 || c != '0') {
        if (++significantDigits > 15) return false;
      }
      mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
      if (point && ++fractionDigits > 22) return false;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // Blanks after the number end it only when no digit, point or exponent follows them.
  while (i < t.size() && isBlank(t[i])) ++i;
  if (i < t.size()) {
    const char c = t[i];
    if ((c >= '0' && c <= '9') || c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == '&' ||
        c == '.' || c == '+' || c == '-') {
      return false;
    }
  }
  if (!anyDigit || mantissa == 0) {
    value = 0.0;
    return true;
  }
  const double v = static_cast<double>(mantissa) / kPowersOfTen[fractionDigits];
  value = negative ? -v : v;
  return true;
}

}  // namespace

double basicValDouble(std::string_view text) {
  if (double fast = 0; plainDecimal(text, fast)) return fast;
  ValScanner s(text);
  if (s.peek() == '&') {
    s.advance();
    const char c = s.peek();
    if (c == 'H' || c == 'h') {
      s.advance();
      return radixValue(s, 16);
    }
    if (c == 'O' || c == 'o') s.advance();
    return radixValue(s, 8);
  }

  // The number is copied without its blanks into the plain form from_chars reads.
  std::string clean;
  if (s.peek() == '+' || s.peek() == '-') {
    if (s.peek() == '-') clean.push_back('-');
    s.advance();
  }
  bool anyDigit = false;
  int leadingDigits = 0;       // digits before the point, leading zeros not counted
  int zerosAfterPoint = 0;     // zeros after the point before the first significant digit
  bool significant = false;
  for (; s.peek() >= '0' && s.peek() <= '9'; s.advance()) {
    anyDigit = true;
    if (s.peek() != '0') significant = true;
    if (significant) ++leadingDigits;
    clean.push_back(s.peek());
  }
  if (s.peek() == '.') {
    clean.push_back('.');
    s.advance();
    for (; s.peek() >= '0' && s.peek() <= '9'; s.advance()) {
      anyDigit = true;
      if (s.peek() != '0') significant = true;
      if (!significant) ++zerosAfterPoint;
      clean.push_back(s.peek());
    }
  }
  if (!anyDigit) return 0.0;
  if (clean.back() == '.') clean.pop_back();

  long exponent = 0;
  const char e = s.peek();
  if (e == 'E' || e == 'e' || e == 'D' || e == 'd') {
    s.advance();
    bool negative = false;
    if (s.peek() == '+' || s.peek() == '-') {
      negative = s.peek() == '-';
      s.advance();
    }
    for (; s.peek() >= '0' && s.peek() <= '9'; s.advance())
      if (exponent < 100000) exponent = exponent * 10 + (s.peek() - '0');
    if (negative) exponent = -exponent;
  }
  if (!significant) return 0.0;
  if (exponent != 0) clean += "e" + std::to_string(exponent);

  double value = 0;
  const std::errc ec = std::from_chars(clean.data(), clean.data() + clean.size(), value).ec;
  if (ec == std::errc::result_out_of_range) {
    const long magnitude = (leadingDigits > 0 ? leadingDigits - 1 : -zerosAfterPoint - 1) + exponent;
    if (magnitude > 0) overflow("VAL");
    return 0.0;
  }
  if (ec != std::errc()) return 0.0;
  return value;
}

float basicVal(std::string_view text) { return singleOrOverflow(basicValDouble(text), "VAL"); }

bool isPlainNumber(std::string_view text) {
  constexpr int kMostDigits = 15;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  int digits = 0;
  int points = 0;
  for (; i < text.size() && text[i] != ' '; ++i) {
    if (text[i] == '.') {
      ++points;
    } else if (text[i] >= '0' && text[i] <= '9') {
      ++digits;
    } else {
      return false;
    }
  }
  while (i < text.size() && text[i] == ' ') ++i;
  return i == text.size() && digits >= 1 && digits <= kMostDigits && points <= 1;
}

DecimalDigits exactDecimal(double x) {
  if (x == 0 || !std::isfinite(x)) return {};
  // 767 significant digits hold any double exactly, 112 any single; most values are singles.
  const double magnitude = std::fabs(x);
  const bool single = magnitude <= std::numeric_limits<float>::max() &&
                      static_cast<double>(static_cast<float>(magnitude)) == magnitude;
  // The exact expansion of m x 2^e (m odd) has as many significant digits as m x 5^-e for e
  // below 0, and as the whole number itself otherwise; asking for only those (and two more) keeps
  // the conversion short, most figures needing twenty digits or fewer.
  int exponent2 = 0;
  const double fraction = std::frexp(magnitude, &exponent2);
  auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
  int e = exponent2 - 53;
  while (mantissa != 0 && (mantissa & 1) == 0) {
    mantissa >>= 1;
    ++e;
  }
  const double mantissaDigits = std::log10(static_cast<double>(mantissa)) + 1;
  const double needed = e < 0 ? mantissaDigits - e * 0.69897000433601886 : std::log10(magnitude) + 1;
  const int limit = single ? 120 : 770;
  const int precision = std::min(limit, static_cast<int>(needed) + 2);
  std::array<char, 800> buf;
  const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude,
                                       std::chars_format::scientific, precision);
  DecimalDigits d;
  if (ec != std::errc()) return d;
  const char* p = buf.data();
  for (; p < end && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
  if (p < end) {
    const char* q = p + 1;
    if (q < end && *q == '+') ++q;  // from_chars takes no plus sign
    std::from_chars(q, end, d.exponent);
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

namespace {

DecimalDigits roundDigits(DecimalDigits d, int place) {
  const long keep = static_cast<long>(d.exponent) - place + 1;  // digits at or above 10^place
  if (keep < 0) return {};
  if (static_cast<size_t>(keep) >= d.digits.size()) return d;  // nothing below the place
  const bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    long i = keep - 1;
    for (; i >= 0 && d.digits[i] == '9'; --i) d.digits[i] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) return {};
  return d;
}

}  // namespace

DecimalDigits roundDecimal(double x, int place) { return roundDigits(exactDecimal(x), place); }

DecimalDigits roundSignificant(double x, int significantDigits) {
  DecimalDigits d = exactDecimal(x);
  if (d.digits.empty()) return d;
  const int place = d.exponent - significantDigits + 1;
  return roundDigits(std::move(d), place);
}

std::string numberText(float value) {
  // Whole numbers of up to seven digits (slot numbers, counts, codes) are most of what the
  // programs write; they print as themselves, without the digit rounding below.
  if (value > -1e7f && value < 1e7f && value == std::trunc(value) && value != 0) {
    const long n = static_cast<long>(value);
    return (n < 0 ? "" : " ") + std::to_string(n);
  }
  std::string out = std::signbit(value) && value != 0 ? "-" : " ";
  if (std::isnan(value)) return out + "NaN";
  if (std::isinf(value)) return out + "Inf";
  const DecimalDigits d = roundSignificant(value, 7);
  if (d.digits.empty()) return out + "0";

  const int n = static_cast<int>(d.digits.size());
  const int e = d.exponent;
  if (e <= 6 && e - n >= -8) {
    if (e >= 0) {
      if (n <= e + 1) {
        out += d.digits;
        out.append(e + 1 - n, '0');
      } else {
        out.append(d.digits, 0, e + 1);
        out += '.';
        out.append(d.digits, e + 1);
      }
    } else {
      out += '.';
      out.append(-e - 1, '0');
      out += d.digits;
    }
    return out;
  }
  out += d.digits[0];
  if (n > 1) {
    out += '.';
    out.append(d.digits, 1);
  }
  out += e < 0 ? "E-" : "E+";
  const int absExp = e < 0 ? -e : e;
  if (absExp < 10) out += '0';
  out += std::to_string(absExp);
  return out;
}

std::string numberTextTrimmed(float value) {
  std::string s = numberText(value);
  if (!s.empty() && s[0] == ' ') s.erase(0, 1);
  return s;
}

}  // namespace est
