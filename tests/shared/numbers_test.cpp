#include "shared/numbers.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

#include <charconv>
#include <cstring>
#include <random>
#include <cfloat>
#include <cmath>
#include <string>

#include "platform/error.h"

namespace est {
namespace {

using testsupport::errorOf;

TEST(BasicIntFixRound, FollowTheirRoundingDirections) {
  struct Case {
    double x;
    float intValue, fixValue, roundValue;
  };
  const Case cases[] = {
      {2.5, 2, 2, 2},     {3.5, 3, 3, 4},     {-2.5, -3, -2, -2}, {-3.5, -4, -3, -4},
      {-0.5, -1, 0, 0},   {0.5, 0, 0, 0},     {1.5, 1, 1, 2},     {1.999, 1, 1, 2},
      {-1.2, -2, -1, -1}, {-1.7, -2, -1, -2}, {7, 7, 7, 7},       {2.5000001, 2, 2, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(basicInt(c.x), c.intValue) << c.x;
    EXPECT_EQ(basicFix(c.x), c.fixValue) << c.x;
    EXPECT_EQ(basicRound(c.x), c.roundValue) << c.x;
  }
}

TEST(BasicIntFixRound, ResultsBeyondTheSingleRangeOverflow) {
  EXPECT_EQ(errorOf([] { basicInt(1e39); }), kErrOverflow);
  EXPECT_EQ(errorOf([] { basicFix(-1e39); }), kErrOverflow);
  EXPECT_EQ(errorOf([] { basicRound(NAN); }), kErrOverflow);
  EXPECT_EQ(errorOf([] { toSingle(3.5e38); }), kErrOverflow);
  EXPECT_EQ(toSingle(3.4028235e38), FLT_MAX);  // just above FLT_MAX still rounds to it
}

TEST(BasicVal, ReadsTheLeadingNumberOfAText) {
  struct Case {
    const char* text;
    float value;
  };
  const Case cases[] = {
      {" 12abc", 12},        {"-.5e2x", -50},     {"", 0},          {"abc", 0},
      {"&H1F", 31},          {"&h1f", 31},        {"1e", 1},        {"1e+", 1},
      {"+3", 3},             {"&HFFFF", -1},      {"&H8000", -32768}, {"&H10000", 65536},
      {"&O17", 15},          {"&17", 15},         {"&H", 0},        {"1D2", 100},
      {"1.5E-3", 0.0015f},   {".", 0},            {"-", 0},         {"+-3", 0},
      {"3!", 3},             {"12,5", 12},        {"1.2.3", 1.2f},  {"\t\n 7", 7},
      {" 1 2", 12},          {"12  3.4  5.6", 123.45f}, {"- 5", -5}, {"2 e 3", 2000},
      {"0.000e99999", 0},    {"1e-99999", 0},     {"007", 7},       {"  -0012.50  ", -12.5f},
      {"99999999999", 1e11f},
  };
  for (const Case& c : cases) EXPECT_EQ(basicVal(c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(basicVal(std::string_view("12\0" "3", 4)), 12);  // NUL padding of a record field
}

// The fields a scan reads from every record give what VAL gives, plain whole numbers or not.
TEST(BasicVal, OfAFieldIsVal) {
  const std::string texts[] = {std::string("1001     "), std::string("  101000 "), std::string("0101000  "),
                               std::string("101000\0\0\0", 9), std::string(9, '\0'), std::string(9, ' '),
                               "12 3     ", "1.5      ", "1E3      ", "-5       ", "99999.999", "16777217 ",
                               "&H10     ", "abc      ", "12abc    ", "123456789012345", "1234567890123456"};
  for (const std::string& t : texts) {
    EXPECT_EQ(basicValOfField(t), basicVal(t)) << ::testing::PrintToString(t);
    uint64_t whole = 0;
    const bool plain = plainWholeField(t, whole);
    if (plain) {
      EXPECT_EQ(static_cast<float>(whole), basicVal(t)) << ::testing::PrintToString(t);
    }
  }
  uint64_t whole = 0;
  EXPECT_TRUE(plainWholeField("  101000 ", whole));
  EXPECT_EQ(whole, 101000u);
  for (const char* notPlain : {"12 3     ", "1.5      ", "-5       ", "12abc    ", "1234567890123456"}) {
    EXPECT_FALSE(plainWholeField(notPlain, whole)) << notPlain;
  }
}

TEST(BasicVal, TooLargeValuesOverflow) {
  EXPECT_EQ(basicValDouble("1E39"), 1e39);
  EXPECT_EQ(errorOf([] { basicVal("1E39"); }), kErrOverflow);
  EXPECT_EQ(errorOf([] { basicValDouble("1e400"); }), kErrOverflow);
  EXPECT_EQ(errorOf([] { basicValDouble("&H123456789"); }), kErrOverflow);
  EXPECT_EQ(basicVal("3.4028235E+38"), FLT_MAX);
  EXPECT_EQ(basicValDouble("&HFFFFFFFF"), -1);
}

TEST(NumberText, HasTheStrForm) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {12.5f, " 12.5"},
      {-3, "-3"},
      {0.5f, " .5"},
      {-0.25f, "-.25"},
      {0, " 0"},
      {-0.0f, " 0"},
      {100, " 100"},
      {0.1f, " .1"},
      {1.0f / 3, " .3333333"},
      {2.0f / 3, " .6666667"},
      {123456.7f, " 123456.7"},
      {1234567, " 1234567"},
      {-1234.5678f, "-1234.568"},
      // Fixed form ends where the value reaches 1E+07 after its rounding to 7 digits.
      {9999999, " 9999999"},
      {10000000, " 1E+07"},
      {12345678, " 1.234568E+07"},
      {-12345678, "-1.234568E+07"},
      {99999992, " 9.999999E+07"},
      {1e38f, " 1E+38"},
      {FLT_MAX, " 3.402823E+38"},
      // ... and where a digit would fall past the 7th place after the point.
      {0.0001f, " .0001"},
      {0.0001234f, " .0001234"},
      {0.00012345f, " 1.2345E-04"},
      {0.0000012f, " .0000012"},
      {0.00000123f, " 1.23E-06"},
      {1e-7f, " .0000001"},
      {1.5e-7f, " 1.5E-07"},
      {1e-8f, " 1E-08"},
      {-1e-10f, "-1E-10"},
      {1e-5f, " .00001"},
      {1.401298e-45f, " 1.401298E-45"},
      // Halves of the 7th digit go away from zero.
      {1234567.5f, " 1234568"},
      {1234568.5f, " 1234569"},
      {-1234568.5f, "-1234569"},
      {0.01f, " .01"},  // the single is .0099999998: the rounding carries
      {99999997952.0f, " 1E+11"},
  };
  for (const Case& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

TEST(NumberText, TrimmedFormDropsOnlyTheBlank) {
  EXPECT_EQ(numberTextTrimmed(12.5f), "12.5");
  EXPECT_EQ(numberTextTrimmed(-3), "-3");
  EXPECT_EQ(numberTextTrimmed(0), "0");
}

TEST(RoundDecimal, CarriesAndVanishes) {
  DecimalDigits d = roundDecimal(9.96, -1);
  EXPECT_EQ(d.digits, "1");
  EXPECT_EQ(d.exponent, 1);
  d = roundDecimal(0.04, -1);
  EXPECT_EQ(d.digits, "");
  d = roundDecimal(0.5, 0);
  EXPECT_EQ(d.digits, "1");
  EXPECT_EQ(d.exponent, 0);
  d = roundDecimal(1234.5, 2);
  EXPECT_EQ(d.digits, "12");
  EXPECT_EQ(d.exponent, 3);
  d = exactDecimal(0.1f);  // every digit of the single nearest 0.1
  EXPECT_EQ(d.digits, "100000001490116119384765625");
  EXPECT_EQ(d.exponent, -1);
}


// Plain decimals of every length, with blanks around them and text after them, read as the
// correctly rounded double of their digits (as from_chars reads the cleaned text).
TEST(BasicVal, PlainDecimalsReadAsTheirCorrectlyRoundedValue) {
  std::mt19937 rng(7);
  const char* tails[] = {"", "   ", "\0\0", "/15", "  x", "$56"};
  for (int i = 0; i < 20000; ++i) {
    std::string digits;
    const int whole = static_cast<int>(rng() % 12);
    const int fraction = static_cast<int>(rng() % 14);
    for (int d = 0; d < whole; ++d) digits += static_cast<char>('0' + rng() % 10);
    std::string number = digits;
    if (fraction > 0 || rng() % 4 == 0) {
      number += '.';
      for (int d = 0; d < fraction; ++d) number += static_cast<char>('0' + rng() % 10);
    }
    const bool negative = rng() % 3 == 0;
    const size_t tail = rng() % 6;
    // The NUL padding of a record field has two bytes that strlen would not count.
    const size_t tailLength = tail == 2 ? 2 : std::strlen(tails[tail]);
    std::string text = std::string(rng() % 3, ' ') + (negative ? "-" : "") + number +
                       std::string(tails[tail], tailLength);
    double expected = 0;
    if (number.find_first_of("123456789") != std::string::npos) {
      std::string clean = number;
      if (clean.back() == '.') clean.pop_back();
      std::from_chars(clean.data(), clean.data() + clean.size(), expected);
      if (negative) expected = -expected;
    }
    ASSERT_EQ(basicValDouble(text), expected) << '"' << text << '"';
  }
  // Blanks inside a number join its digits; an exponent after a blank still counts.
  EXPECT_EQ(basicValDouble(" 1 2 . 5"), 12.5);
  EXPECT_EQ(basicValDouble("12  E2"), 1200);
  EXPECT_EQ(basicValDouble("12 -3"), 12);
  EXPECT_EQ(basicValDouble("1234567890123456789"), 1234567890123456789.0);
}

}  // namespace
}  // namespace est
