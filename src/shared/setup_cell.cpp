#include "shared/setup_cell.h"

#include <cmath>
#include <string>

#include "shared/numbers.h"

namespace est {

namespace {

// From 2^24 on a single has no decimals left (and the scaled digits would overflow).
constexpr float kNoDecimalsFrom = 16777216.0f;

}  // namespace

SetupCell unpackSetupCell(float value) {
  SetupCell cell;
  const float v = value;
  cell.setups = basicInt(v);
  if (!(std::fabs(v) < kNoDecimalsFrom)) return cell;
  cell.digits[SetupCell::kSheetSize] = basicInt((v - basicFix(v)) * 10 + 0.01f);
  cell.digits[SetupCell::kExtraRuns] = basicFix(v * 100 - basicFix(v * 10 + 0.01f) * 10 + 0.01f);
  cell.digits[SetupCell::kShare] = basicFix(v * 1000 - basicFix(v * 100 + 0.01f) * 10 + 0.01f);
  cell.digits[SetupCell::kDifficulty] =
      basicFix(v * 10000 - basicFix(v * 1000 + 0.01f) * 10 + 0.01f);
  for (int k = 3; k >= 0; --k) {
    if (cell.digits[static_cast<size_t>(k)] != 0) {
      cell.decimalsHeld = k + 1;
      break;
    }
  }
  return cell;
}

float packSetupCell(float setups, const std::array<int, 4>& digits) {
  const float n = setups > 0 ? basicInt(setups) : 0.0f;
  const auto digit = [&](int k) {
    const int d = digits[static_cast<size_t>(k)];
    return d >= 0 && d <= 9 ? d : 0;
  };
  if (n == 0 && digit(SetupCell::kExtraRuns) == 0) return 0;
  std::string text = numberTextTrimmed(n) + ".";
  for (int k = 0; k < 4; ++k) text += static_cast<char>('0' + digit(k));
  return basicVal(text);
}

SetupDigits setupDigits(float value) {
  const SetupCell cell = unpackSetupCell(value);
  SetupDigits d;
  d.setups = cell.setups;
  d.sheetSize = cell.digits[SetupCell::kSheetSize];
  d.extraRuns = cell.digits[SetupCell::kExtraRuns];
  const float portion = cell.digits[SetupCell::kShare] / 10;
  d.portion = portion < 0.1f ? 1.0f : portion;
  const float difficulty = cell.digits[SetupCell::kDifficulty];
  d.difficulty = difficulty > 9.1f || difficulty < 0.99f ? 5.0f : difficulty;
  return d;
}

}  // namespace est
