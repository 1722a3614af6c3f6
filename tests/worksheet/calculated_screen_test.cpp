// The worksheet of a two-colour letterhead on the demo shop, before and after its calculation, compared cell
// by cell with the screens kept in tests/worksheet/expected. The calculation runs in VASKEROD and
// the worksheet program takes the screen back with the prices still on it.
//
// The kept screens were checked by hand against the layout: the grid and labels at rows 3-14,
// row 16's press figures, the MNEMONIC COMMANDS box and the recalculation warning (rows 17-22
// from column 56) before the calculation and the PRICING STRUCTURE box after it (QUAN at 20,2;
// PRICE at 21,2; $/M at 22,2), the quantity-1 costs of
// column C in money format, %MU and %GM at column 56, the status line at row 25. After a change
// that moves something on purpose, EST_WRITE_EXPECTED=1 writes the screens anew for checking.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calc/vaskerod.h"
#include "launcher/launcher.h"
#include "platform/cp437.h"
#include "platform/virtual_platform.h"
#include "suite/driver.h"
#include "support/demo_shop.h"
#include "worksheet/korventa_session.h"

namespace est {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPrompt = "ESC=Menu    Enter Command or Letter/Number:";

std::vector<std::string> readLines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::u32string screenLine(const std::string& cp437) {
  std::u32string out;
  for (unsigned char ch : cp437) out.push_back(unicodeFromCp437(ch));
  out.resize(Console::kCols, U' ');
  return out;
}

void compareWithExpected(const ScreenShot& shot, const std::string& name) {
  const fs::path path = fs::path(EST_SOURCE_DIR) / "tests/worksheet/expected" / name;
  if (const char* write = std::getenv("EST_WRITE_EXPECTED"); write && std::string(write) == "1") {
    std::ofstream out(path);
    for (const std::string& row : shot.rows) {
      std::string line = utf8FromCp437(row);
      line.erase(line.find_last_not_of(' ') + 1);
      out << line << '\n';
    }
  }
  const std::vector<std::string> expected = readLines(path);
  ASSERT_EQ(expected.size(), 25u) << path;
  for (int row = 1; row <= Console::kRows; ++row) {
    const std::u32string want = screenLine(cp437FromUtf8(expected[static_cast<size_t>(row - 1)]));
    const std::u32string got = screenLine(shot.rows[static_cast<size_t>(row - 1)]);
    for (int col = 1; col <= Console::kCols; ++col) {
      const size_t i = static_cast<size_t>(col - 1);
      ASSERT_EQ(got[i], want[i]) << name << ": first difference at row " << row << ", column " << col
                                 << "\n" << shot.dump();
    }
  }
}

TEST(CalculatedWorksheet, BeforeAndAfterTheCalculationMatchTheExpectedScreens) {
  testsupport::DemoShop shop;
  VirtualPlatform vp(shop.path);
  Platform platform = vp.platform();
  LaunchPreparation launch = prepareLaunch(vp.paths, vp.settings);
  ASSERT_TRUE(launch.ok);
  SharedState state = launch.state;
  state.todayDate = "12/31/26";

  ProgramRegistry registry;
  registry.add(kKorventaName, [](SharedState& s, Platform& p) { return runKorventa(s, p); });
  registry.add(kVaskerodName, [](SharedState& s, Platform& p) { return runVaskerod(s, p); });
  // Sheet work, a new quotation, no customer (Esc at the customer box), the description, then a
  // two-colour letterhead cell by cell:
  // press 2, 8.5 x 11 two up on 11 x 17, two runs, stock 1, 5,000 and 10,000, padded in 100s.
  vp.console.script(
      "14{Esc}LETTERHEAD{Esc}"
      "A1{Enter}2{Enter}8.5{Enter}11{Enter}11{Enter}17{Enter}2{Enter}5{Enter}1{Enter}"
      "5000{Enter}10000{Enter}0{Enter}0{Enter}0001/{Enter}Q"
      "B11{Enter}20/30{Enter}Q"
      "C4{Enter}100{Enter}Q"
      "{Enter}Q{Enter}E{Enter}X");
  ProgramDriver driver(registry);
  const DriverRun run = driver.run(state.pathTable[PathEntry::kWorksheetProgram], state, platform);
  ASSERT_EQ(run.programsRun, (std::vector<std::string>{"KORVENTA", "VASKEROD", "KORVENTA"}));

  // The empty command prompt before the calculation and the one after it.
  const ScreenShot* before = nullptr;
  const ScreenShot* after = nullptr;
  for (const ScreenShot& shot : vp.console.screensAtReads()) {
    if (shot.text(18, 2, 43) != kPrompt || shot.text(18, 45, 3) != "___") continue;
    const bool priced = shot.dump().find("PRICING STRUCTURE") != std::string::npos;
    if (!priced && after == nullptr) before = &shot;
    if (priced && after == nullptr) after = &shot;
  }
  ASSERT_NE(before, nullptr);
  ASSERT_NE(after, nullptr);
  compareWithExpected(*before, "letterhead_before_calculation.txt");
  compareWithExpected(*after, "letterhead_after_calculation.txt");
}

}  // namespace
}  // namespace est
