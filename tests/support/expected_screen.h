#pragma once
// A screen compared with an expected text screen: a file of 25 UTF-8 lines, trailing blanks left
// off, as Console::dump shows a screen without its row numbers.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/virtual_console.h"

namespace est::testsupport {

inline std::vector<std::string> expectedScreenLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Empty when the screen is the expected one, else where it first differs and both screens.
inline std::string screenDifference(const ScreenShot& screen, const std::string& expectedFile) {
  const std::vector<std::string> expected = expectedScreenLines(expectedFile);
  if (expected.size() != static_cast<size_t>(Console::kRows)) {
    return expectedFile + " holds " + std::to_string(expected.size()) + " lines, not 25";
  }
  for (int row = 1; row <= Console::kRows; ++row) {
    std::string want = cp437FromUtf8(expected[static_cast<size_t>(row - 1)]);
    want.resize(static_cast<size_t>(Console::kCols), ' ');
    const std::string got = screen.text(row, 1, Console::kCols);
    for (int col = 1; col <= Console::kCols; ++col) {
      if (got[static_cast<size_t>(col - 1)] == want[static_cast<size_t>(col - 1)]) continue;
      std::string wanted;
      for (const std::string& line : expected) wanted += line + "\n";
      return "first difference at row " + std::to_string(row) + ", column " + std::to_string(col) +
             "\n--- the screen ---\n" + screen.dump() + "--- " + expectedFile + " ---\n" + wanted;
    }
  }
  return {};
}

// For EXPECT_TRUE: the difference and both screens when they differ.
inline ::testing::AssertionResult matchesScreen(const ScreenShot& screen,
                                                const std::string& expectedFile) {
  const std::string difference = screenDifference(screen, expectedFile);
  if (difference.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << difference;
}

}  // namespace est::testsupport
