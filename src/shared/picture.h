#pragma once
// PRINT USING numeric pictures: "#" a digit position, "." the point (rounded to the places after
// it, halves away from zero), "," among the digits of the integer part groups thousands and is a
// position itself, a leading "$$" a floating dollar sign (two positions, one for the $), "**"
// leading asterisks (two positions), "**$" both (three positions), a leading "+" or a trailing
// "-" or "+" for the sign; without a sign form a negative number's "-" takes one of the integer
// positions. An integer part of zero shows as "0" before the point, dropped only when that is the
// one way to fit. A number too wide for its picture is printed whole with a leading "%"
// ("%-1234.50", "%$1234567.00"). "_" makes the next character literal; every other character is
// literal text printed around the number, up to the next numeric field (where, with no second
// value, the runtime stopped).
//
// The value is a single: like the runtime, at most 7 significant digits are shown and the
// positions past them print as zeros; a value of 1E+16 or more comes out as "%" and its STR$.
// A picture without a numeric field, or with more than 24 positions, raises error 5.
#include <string>
#include <string_view>

namespace est {

std::string formatUsing(std::string_view picture, double value);
// The same for a double-precision value: up to 16 significant digits are shown.
std::string formatUsingDouble(std::string_view picture, double value);

}  // namespace est
