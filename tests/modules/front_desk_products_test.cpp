#include "modules/front_desk_products.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/cp437.h"
#include "platform/virtual_console.h"

namespace est {
namespace {

std::string categoryRecord(char key, const std::string& name) {
  std::string r(33, ' ');
  r[0] = key;
  r.replace(1, name.size(), name);
  return r;
}

std::string productRecord(const std::string& name, const std::string& slot) {
  std::string r(29, ' ');
  r.replace(1, name.size(), name);
  r.replace(25, slot.size(), slot);
  return r;
}

// Category A has five products, B an empty first product, C is missing its file; the second
// half holds category 15, O, with one product.
class FrontDesk : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string categories = categoryRecord('A', "LETTERHEAD & ENVELOPES") + categoryRecord('B', "LABELS") +
                             categoryRecord('C', "SIGNS");
    for (int n = 4; n <= 14; ++n) categories += categoryRecord(' ', "");
    categories += categoryRecord('O', "OFFICE FORMS");
    files_["category.dat"] = categories;
    std::string a;
    const char* names[] = {"LETTERHEAD 1 COLOR", "LETTERHEAD 2 COLOR", "#10 ENVELOPES", "BUSINESS CARDS",
                           "NOTE PADS"};
    for (int i = 0; i < 5; ++i) a += productRecord(names[i], "   " + std::to_string(i + 1));
    files_["productA.dat"] = a;
    files_["productB.dat"] = productRecord("", "") + productRecord("SHIPPING LABELS", "  12");
    files_["productO.dat"] = productRecord("NCR 2 PART", "  40");
  }
  std::string pick(std::string_view keys) {
    vc_.script(keys);
    const std::string r = pickFrontDeskProduct(vc_, colors_, [this](const std::string& name) {
      const auto it = files_.find(name);
      return it == files_.end() ? std::string() : it->second;
    });
    EXPECT_EQ(vc_.keysLeft(), 0u) << vc_.dump();
    return r;
  }
  // The row of the entry with the pointer while the list waited for its n-th key (from 0).
  int pointerRowAt(size_t read, int column) const {
    const ScreenShot& s = vc_.screensAtReads()[read];
    for (int row = 1; row <= 25; ++row) {
      if (s.text(row, column, 1) == "\x10") return row;
    }
    return 0;
  }
  VirtualConsole vc_;
  ColorTable colors_{};
  std::map<std::string, std::string> files_;
};

TEST_F(FrontDesk, TheCategoryListAndItsWindow) {
  EXPECT_EQ(pick("{Esc}"), "\x1b");
  const ScreenShot& s = vc_.screensAtReads().front();
  EXPECT_EQ(utf8FromCp437(s.text(4, 23, 35)), "╓─────────────────────────────────╖");
  EXPECT_EQ(s.text(5, 24, 33), "      Front Desk Categories      ");
  EXPECT_EQ(s.text(7, 24, 33), "\x10LETTERHEAD & ENVELOPES          ");
  EXPECT_EQ(s.text(8, 24, 33), "LABELS                           ");
  EXPECT_EQ(s.text(22, 24, 33), "   TAB=Next  \x12=Select  ESC=Exit  ");
  EXPECT_EQ(utf8FromCp437(s.text(23, 23, 35)), "╙─────────────────────────────────╜");
  // The rising chirp after drawing, the falling one when the list ends.
  ASSERT_EQ(vc_.tones().size(), 12u + 11u);
  EXPECT_EQ(vc_.tones().front().hertz, 700);
  EXPECT_DOUBLE_EQ(vc_.tones().front().ticks, 0.1);
  EXPECT_EQ(vc_.tones()[11].hertz, 1580);
  EXPECT_EQ(vc_.tones()[12].hertz, 1600);
  EXPECT_EQ(vc_.tones().back().hertz, 800);
}

TEST_F(FrontDesk, AProductChosenGivesItsSlot) {
  EXPECT_EQ(pick("{Enter}{Down}{Down}{Enter}"), "   3");
  const ScreenShot& products = vc_.screensAtReads()[1];
  EXPECT_EQ(products.text(7, 31, 33), "       Front Desk Products       ");
  EXPECT_EQ(products.text(9, 31, 33), "\x10LETTERHEAD 1 COLOR              ");
  EXPECT_EQ(products.text(10, 31, 32), "LETTERHEAD 2 COLOR              ");
  EXPECT_EQ(products.text(24, 31, 33), "        \x12=Select  ESC=Exit       ");
  EXPECT_EQ(utf8FromCp437(products.text(25, 30, 35)), "╙─────────────────────────────────╜");
}

TEST_F(FrontDesk, UpAndDownWrapOverTheFilledProducts) {
  // Down from product 5 lands on the empty sixth and goes back to product 1; Up from product 1
  // goes past the empty products to product 5. The keys 2 and 8 move as the arrows do.
  pick("{Enter}2222{Down}{Up}8{Esc}{Esc}");
  EXPECT_EQ(pointerRowAt(5, 31), 13);  // product 5 after four downs
  EXPECT_EQ(pointerRowAt(6, 31), 9);   // back to product 1
  EXPECT_EQ(pointerRowAt(7, 31), 13);  // Up from product 1: product 5
  EXPECT_EQ(pointerRowAt(8, 31), 12);
}

TEST_F(FrontDesk, ACategoryWithoutAFirstProductBringsTheCategoriesBack) {
  // B has an empty first product, C no file at all; both come back to the list on themselves.
  EXPECT_EQ(pick("{Down}{Enter}{Down}{Enter}{Esc}"), "\x1b");
  EXPECT_EQ(pointerRowAt(2, 24), 8);  // still on B after its Enter
  EXPECT_EQ(pointerRowAt(3, 24), 9);
  EXPECT_FALSE(vc_.contains("Front Desk Products"));
}

TEST_F(FrontDesk, TheCategoryIsRememberedAfterEscInTheProducts) {
  // Tab to the second half, choose O, leave its products: the list comes back on O.
  EXPECT_EQ(pick("{Tab}{Enter}{Esc}{Enter}{Enter}"), "  40");
  EXPECT_EQ(vc_.screensAtReads()[1].text(7, 24, 13), "\x10OFFICE FORMS");
  EXPECT_EQ(vc_.screensAtReads()[3].text(7, 24, 13), "\x10OFFICE FORMS");
}

TEST_F(FrontDesk, EmptyCategoriesCanBeHighlightedAndOtherKeysBeep) {
  pick("{Up}x{Esc}");
  EXPECT_EQ(pointerRowAt(1, 24), 20);  // from the first row to the last (empty) one
  bool beeped = false;
  for (const ToneRecord& t : vc_.tones()) beeped = beeped || t == ToneRecord{135, 5};
  EXPECT_TRUE(beeped);
}

TEST_F(FrontDesk, NoCatalogueAtAll) {
  files_.clear();
  EXPECT_EQ(pick("{Enter}{Esc}"), "\x1b");
}

}  // namespace
}  // namespace est
