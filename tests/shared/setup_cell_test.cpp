#include "shared/setup_cell.h"

#include <gtest/gtest.h>

#include <array>

namespace est {
namespace {

TEST(SetupCell, UnpacksTheDigitsAndHowManyTheValueHolds) {
  struct Case {
    float value;
    SetupCell cell;
  };
  const Case cases[] = {
      {2.1157f, {2, {1, 1, 5, 7}, 4}},
      {3.0f, {3, {0, 0, 0, 0}, 0}},
      // Trailing zero decimals are not kept by the number: 3.1 holds S only.
      {3.1f, {3, {1, 0, 0, 0}, 1}},
      {0.02f, {0, {0, 2, 0, 0}, 2}},
      {999.2999f, {999, {2, 9, 9, 9}, 4}},
      // Nines after a digit stay nines: the single below 2.1199 is not read as 2.12.
      {2.1199f, {2, {1, 1, 9, 9}, 4}},
      {0.0199f, {0, {0, 1, 9, 9}, 4}},
      // Past three digits of set-ups the text keeps seven digits: the last decimals are lost.
      {1234.1567f, {1234, {1, 5, 7, 0}, 3}},
      {0.0f, {0, {0, 0, 0, 0}, 0}},
      // Beyond a single's decimals only the set-ups remain.
      {1e9f, {1e9f, {0, 0, 0, 0}, 0}},
  };
  for (const Case& k : cases) EXPECT_EQ(unpackSetupCell(k.value), k.cell) << k.value;
}

TEST(SetupCell, PacksALineAndAnUnusedLineIsZero) {
  EXPECT_EQ(packSetupCell(2, {1, 1, 5, 7}), 2.1157f);
  EXPECT_EQ(packSetupCell(3, {0, 0, 0, 0}), 3.0f);
  EXPECT_EQ(packSetupCell(0, {2, 0, 5, 7}), 0.0f);   // set-ups and runs 0: unused
  EXPECT_EQ(packSetupCell(0, {0, 2, 0, 0}), 0.02f);  // runs alone make a used line
  EXPECT_EQ(packSetupCell(-4, {1, 0, 0, 0}), 0.0f);
  EXPECT_EQ(packSetupCell(2, {12, -1, 5, 7}), 2.0057f);  // digits outside 0-9 count as 0
}

// What the grid writes, the grid and the price read back digit for digit: every line of up to
// 999 set-ups.
TEST(SetupCell, EveryLineOfUpTo999SetUpsReadsBackTheDigitsWritten) {
  for (int n : {0, 1, 7, 42, 100, 512, 998, 999}) {
    for (int d = 0; d < 10000; ++d) {
      const std::array<int, 4> digits = {d / 1000, d / 100 % 10, d / 10 % 10, d % 10};
      if (n == 0 && digits[1] == 0) continue;  // unused
      const SetupCell cell = unpackSetupCell(packSetupCell(static_cast<float>(n), digits));
      ASSERT_EQ(cell.setups, n) << n << "." << d;
      for (int k = 0; k < 4; ++k)
        ASSERT_EQ(cell.digits[static_cast<size_t>(k)], digits[static_cast<size_t>(k)])
            << n << "." << d;
    }
  }
}

TEST(SetupCell, ThePriceTakesAShareOf0AsAllAndADifficultyOf0AsAverage) {
  EXPECT_EQ(setupDigits(2.1157f), (SetupDigits{2, 1, 1, 0.5f, 7}));
  EXPECT_EQ(setupDigits(3.0f), (SetupDigits{3, 0, 0, 1, 5}));
  EXPECT_EQ(setupDigits(1.2305f), (SetupDigits{1, 2, 3, 1, 5}));
}

}  // namespace
}  // namespace est
