#pragma once
// How the worksheet program tells the help program which cell the user asked for help in (F1 in a
// cell types "*"): the cell travels in the one-shot parameter slot of the colour table, element 0,
// as 100 times the column (A 1, B 2, C 3) plus the row; the help program reads it and sets the
// slot back to 0, as a called module does.
#include <optional>

namespace est {

struct HelpCell {
  char column = 'A';
  int row = 1;
  bool operator==(const HelpCell&) const = default;
};

inline constexpr float helpCellParameter(char column, int row) {
  return static_cast<float>(100 * (column - 'A' + 1) + row);
}

inline std::optional<HelpCell> helpCellFromParameter(float parameter) {
  const int n = static_cast<int>(parameter);
  if (static_cast<float>(n) != parameter) return std::nullopt;
  const int column = n / 100;
  const int row = n % 100;
  if (column < 1 || column > 3 || row < 1 || row > 12) return std::nullopt;
  return HelpCell{static_cast<char>('A' + column - 1), row};
}

}  // namespace est
