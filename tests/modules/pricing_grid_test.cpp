/*
 * Checks the grid that showPricingGrid draws, row by row, on a virtual console. The fixture fills
 * one SharedState with part names, prices by part and quantity, and totals. A test may change a
 * few cells and then calls run, which draws the grid and keeps the screen on which its key was
 * read. Row checks must follow run, because they look at that kept screen.
 */
#include "modules/pricing_grid.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "platform/virtual_console.h"
#include "shared/shared_state.h"

namespace est {
namespace {

class PricingGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s_.quantity1() = 1000;
    s_.quantity2() = 2000;
    s_.quantity3() = 5000;
    s_.quantity4() = 0;
    const char* names[] = {"COVER", "TEXT PAGES", "INSERT CARD", "BRC"};
    for (int part = 1; part <= 4; ++part) {
      s_.partTexts[static_cast<size_t>(part + 5)] = names[part - 1];
      for (int q = 1; q <= 4; ++q) {
        // Prices run four to a part: part 3 at quantity 1 is cell 4 * 2 + 1 = 9 and holds 310.
        s_.partValues[static_cast<size_t>(4 * (part - 1) + q)] = static_cast<float>(100 * part + 10 * q);
      }
    }
    // The totals do not match the part prices, so a totals row that added up the parts (110 + 210
    // + 310 = 630) would fail against 2000.
    s_.resultsQty1[31] = 2000;
    s_.resultsQty2[31] = 3000;
    s_.resultsQty3[31] = 4000;
    s_.calcWork[31] = 0;
  }
  Key run(std::string_view parts) {
    vc_.script("x");
    const PricingGridInputs in{s_.partTexts,   s_.wsColumn1, s_.resultsQty1, s_.resultsQty2,
                               s_.resultsQty3, s_.calcWork,  s_.partValues};
    const Key k = showPricingGrid(vc_, s_.colorTable, in, parts);
    shot_ = vc_.screensAtReads().back();
    return k;
  }
  // A box character is one byte on the screen but three in UTF-8, hence substr(0, 3) in the border
  // checks.
  std::string row(int r) const { return utf8FromCp437(shot_.text(r, 1, 65)); }

  SharedState s_;
  VirtualConsole vc_;
  ScreenShot shot_;
};

// The 3 before the point limits the list, so BRC stays off the grid although it has prices.
TEST_F(PricingGridTest, ThreePartsOfBinderySetOne) {
  EXPECT_EQ(run(" 3.1"), 'x');
  EXPECT_EQ(row(6).substr(0, 3), "╓");
  EXPECT_EQ(row(7), "║         *  M U L T I P L E   P R I C I N G   G R I D  *       ║");
  EXPECT_EQ(row(9), "║ P/N Description      1000   2000        5000        0         ║");
  EXPECT_EQ(row(11), "║  1  COVER         $110.00   120         130         140       ║");
  EXPECT_EQ(row(12), "║  2  TEXT PAGES    $210.00   220         230         240       ║");
  EXPECT_EQ(row(13), "║  3  INSERT CAR    $310.00   320         330         340       ║");
  EXPECT_EQ(row(14), "║                 =========   =========   =========   ========= ║");
  EXPECT_EQ(row(15), "║  Totals......    $2000.00   3000        4000        0         ║");
  EXPECT_EQ(row(16).substr(0, 3), "╙");
  EXPECT_EQ(shot_.cursorRow, 16);
  EXPECT_EQ(shot_.cursorCol, 34);
}

TEST_F(PricingGridTest, APartWithoutAFirstPriceIsNotListed) {
  s_.partValues[9] = 0;  // part 3 at quantity 1
  run("3.1");
  EXPECT_EQ(row(12), "║  2  TEXT PAGES    $210.00   220         230         240       ║");
  EXPECT_EQ(row(13), "║                 =========   =========   =========   ========= ║");
}

TEST_F(PricingGridTest, SixPartsShowTheFourthOnwardTakenTogether) {
  s_.partTexts[11] = "";  // part 6 has no description of its own here
  run("6");
  EXPECT_EQ(row(14), "║  4  BRC           $410.00   420         430         440       ║");
  EXPECT_EQ(row(15), "║                                                               ║");
  // 2000 - (110 + 210 + 310 + 410), 3000 - (120 + 220 + 320 + 420) and so on.
  EXPECT_EQ(row(16), "║  6                $960.00   1920        2880       -1160      ║");
  EXPECT_EQ(row(17), "║                 =========   =========   =========   ========= ║");
  EXPECT_EQ(row(18), "║  Totals......    $2000.00   3000        4000        0         ║");
}

TEST_F(PricingGridTest, APartsCountThatIsNoNumberShowsNoParts) {
  // With no part listed, the line of equals signs moves up to row 11, where part 1 would stand.
  run("1e99");
  EXPECT_EQ(row(11), "║                 =========   =========   =========   ========= ║");
}

}  // namespace
}  // namespace est
