#pragma once
// The number rules of the suite, as the classic BASIC runtime applied them to single-precision
// values: INT, FIX, ROUND, VAL and the number-to-text form of STR$ and PRINT.
#include <cstdint>
#include <string>
#include <string_view>

namespace est {

// The three return a single; a result beyond the single range raises error 6 (overflow).
float basicInt(double x);     // INT: largest integer not above x
float basicFix(double x);     // FIX: the fraction dropped toward zero
float basicRound(double x);   // CINT-style: nearest integer, halves to even
// A double stored into a single: nearest single, error 6 when it is beyond the single range
// (NaN included).
float toSingle(double x);

// VAL: blanks (spaces, tabs, line feeds) are skipped wherever they stand, before and inside the
// number, so " 1 2" reads 12 (the runtime did the same); reading stops at the first other
// character that cannot belong to the number; empty or non-numeric text is 0. Accepts a sign,
// digits, one point, an exponent (E or D, with sign; an exponent without digits is ignored) and
// the &H / &O / & prefixes, whose values are 16-bit (or, past FFFF, 32-bit) two's complement.
// A value too large for a double (or, for &H/&O, for 32 bits) raises error 6; one too small
// reads 0.
double basicValDouble(std::string_view text);
// VAL assigned to a single: the nearest single; beyond the single range raises error 6.
float basicVal(std::string_view text);
// A fixed-width number field of a record that holds a plain whole number: blanks, at most 15
// digits, then only blanks or NULs (nearly every quote and job number). Its VAL is that number;
// a scan over every record of a large file reads it on the spot.
inline bool plainWholeField(std::string_view text, uint64_t& whole) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  const size_t firstDigit = i;
  whole = 0;
  for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) whole = whole * 10 + static_cast<uint64_t>(text[i] - '0');
  if (i - firstDigit > 15) return false;
  // Only blanks and NULs after the digits: the two bytes that are 0 without bit 5.
  unsigned others = 0;
  for (; i < n; ++i) others |= static_cast<unsigned char>(text[i]) & 0xDFu;
  return others == 0;
}
// The same value as basicVal, by plainWholeField where it can (exact as a double below 10^15,
// so one rounding to a single, as basicVal makes it).
inline float basicValOfField(std::string_view text) {
  uint64_t whole = 0;
  return plainWholeField(text, whole) ? static_cast<float>(static_cast<double>(whole)) : basicVal(text);
}

// Whether a text is a plain decimal number as a user types one into a money or percent field:
// blanks around it, an optional sign, digits with at most one point, one to 15 digits; no
// exponent, no letters. Such a text reads the same under VAL and never overflows a single.
bool isPlainNumber(std::string_view text);

// STR$ of a single: a leading blank for values that are not negative ("-" otherwise), at most 7
// significant digits (rounded half away from zero), no trailing zeros, no leading zero before the
// point. Fixed form while the value is below 1E+07 and its digits reach no further than the 7th
// place after the point; exponent form otherwise ("1.234568E+07", "1E-08", at least two exponent
// digits).
std::string numberText(float value);
// The same without the leading blank of non-negative values (the LTRIM$(STR$(x)) idiom).
std::string numberTextTrimmed(float value);

// Decimal digits of a finite double's magnitude: digits has no leading or trailing zeros ("" for
// zero), and exponent is the power of ten of the first digit, so 1234.5 is {"12345", 3}.
struct DecimalDigits {
  std::string digits;
  int exponent = 0;
};
// Every digit of |x|, exactly.
DecimalDigits exactDecimal(double x);
// |x| rounded half away from zero at the digit of weight 10^place.
DecimalDigits roundDecimal(double x, int place);
// |x| rounded half away from zero to a number of significant digits.
DecimalDigits roundSignificant(double x, int significantDigits);

}  // namespace est
