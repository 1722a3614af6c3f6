#pragma once
// A bindery set-up cell of worksheet column C in the N.SRPD form: N the number of set-ups, then
// four decimals S (sheet size through the machine), R (additional runs), P (share of the run
// quantity in tenths) and D (difficulty). The bindery grid writes and shows these digits and the
// calculation prices them; both read them here, so what the grid shows is what is priced.
#include <array>

namespace est {

// The digits as the cell stores them.
struct SetupCell {
  static constexpr int kSheetSize = 0;  // 0 finished sheet, 1 press sheet, 2 parent sheet
  static constexpr int kExtraRuns = 1;
  static constexpr int kShare = 2;       // tenths of the run quantity, 0 = all of it
  static constexpr int kDifficulty = 3;  // 1 slowest, 9 fastest, 0 or 5 average

  float setups = 0;               // N
  std::array<float, 4> digits{};  // S, R, P, D, each 0-9
  // How many of the four decimals the text shows: trailing zero decimals are not written, so
  // 3.1 shows one (S) and 3 none.
  int decimalsHeld = 0;
  bool operator==(const SetupCell&) const = default;
};

// The digits of a stored cell as its number's text shows them: N before the point, S, R, P, D
// the first four decimals (a decimal the text does not show is 0). A number of exponent form
// (10^7 and more) keeps only N. Up to 999 set-ups every digit written comes back.
SetupCell unpackSetupCell(float value);

// The cell of a set-up line: set-ups and additional runs both 0 is an unused line, stored as 0;
// otherwise the number written as set-ups, ".", S, R, P, D (digits outside 0-9 count as 0, set-ups
// below 0 as 0).
float packSetupCell(float setups, const std::array<int, 4>& digits);

// The digits as the calculation prices them.
struct SetupDigits {
  float setups = 0;      // N
  float sheetSize = 0;   // S: 0 finished, 1 press sheet, 2 parent sheet
  float extraRuns = 0;   // R
  float portion = 1;     // P: share of the quantity, 1 = all of it
  float difficulty = 5;  // D: 1-9, 5 average
  bool operator==(const SetupDigits&) const = default;
};
SetupDigits setupDigits(float value);

}  // namespace est
