#include "shared/setup_cell.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "shared/numbers.h"

namespace est {

SetupCell unpackSetupCell(float value) {
  SetupCell cell;
  if (!std::isfinite(value)) return cell;
  // The digits are those the number's text shows (seven significant digits), as the user sees the
  // cell: scaling the single by powers of ten instead would read 2.1199 as 2.12.
  const std::string text = numberTextTrimmed(value);
  if (text.find('E') != std::string::npos) {
    cell.setups = basicFix(value);
    return cell;
  }
  const size_t point = text.find('.');
  cell.setups = basicVal(std::string_view(text).substr(0, point));
  if (point == std::string::npos) return cell;
  const size_t decimals = std::min<size_t>(text.size() - point - 1, cell.digits.size());
  for (size_t k = 0; k < decimals; ++k)
    cell.digits[k] = static_cast<float>(text[point + 1 + k] - '0');
  cell.decimalsHeld = static_cast<int>(decimals);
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
