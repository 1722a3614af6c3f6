#include "modules/multi_job_box.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "platform/virtual_console.h"

namespace est {
namespace {

class MultiJobBox : public ::testing::Test {
 protected:
  std::string ask(std::string_view keys, std::string_view text = " 3") {
    vc_.script(keys);
    const double before = clock_.secondsSinceMidnight();
    const std::string answer = runAsr(vc_, clock_, flags_, colors_, text, {});
    waited_ = clock_.secondsSinceMidnight() - before;
    EXPECT_EQ(vc_.keysLeft(), 0u);
    return answer;
  }
  VirtualConsole vc_;
  FixedClock clock_;
  std::array<float, 8> flags_{};
  ColorTable colors_{};
  double waited_ = 0;
};

TEST_F(MultiJobBox, NobodyAtTheKeyboardAnswersNoAfterEightSecondsEach) {
  EXPECT_EQ(ask(""), "N/N");
  EXPECT_GE(waited_, 16);
  EXPECT_LT(waited_, 16.2);
  // The box at column 12, the part number after "Part", the second question over the first.
  EXPECT_EQ(utf8FromCp437(vc_.text(8, 12, 32)), "╓──────────────────────────────╖");
  EXPECT_EQ(utf8FromCp437(vc_.text(9, 12, 32)), "║   *  M U L T I - J O B  *    ║");
  EXPECT_EQ(utf8FromCp437(vc_.text(11, 12, 32)), "║ Do You Wish To Review Multi- ║");
  EXPECT_EQ(utf8FromCp437(vc_.text(12, 12, 32)), "║ Part Prices (Y/N)?           ║");
  EXPECT_EQ(vc_.cursorRow(), 12);
  EXPECT_EQ(vc_.cursorCol(), 32);
  const std::vector<ToneRecord> tones{{2000, 1}, {131, 5}, {1500, 1}, {131, 5}};
  EXPECT_EQ(vc_.tones(), tones);
}

TEST_F(MultiJobBox, YesToAddingAndToTheReview) {
  EXPECT_EQ(ask("yY"), "Y/Y");
  EXPECT_EQ(waited_, 0);
  EXPECT_EQ(ask("Yn"), "Y/N");
  EXPECT_EQ(ask("x"), "N/N");  // any other key is no, the second question times out
}

TEST_F(MultiJobBox, TheSecondQuestionIsSuppressedAndTheBoxMoves) {
  flags_[4] = kNoPriceReview;
  flags_[3] = 1;
  vc_.script("");
  const std::string answer = runAsr(vc_, clock_, flags_, colors_, " 2", {});
  EXPECT_EQ(answer, "N");
  EXPECT_EQ(flags_[3], 0);
  EXPECT_EQ(utf8FromCp437(vc_.text(12, 25, 32)), "║ Part 2 Now (Y/N)?            ║");
  EXPECT_EQ(vc_.cursorCol(), 45);
  flags_[5] = 1;
  EXPECT_EQ(ask("y", "4"), "Y");
  EXPECT_EQ(vc_.text(9, 26, 30), "   *  M U L T I - J O B  *    ");
}

TEST_F(MultiJobBox, FiveReturnsAtOnce) {
  flags_[3] = 1;
  EXPECT_EQ(ask("", "5"), "5");
  EXPECT_EQ(flags_[3], 0);
  EXPECT_TRUE(vc_.tones().empty());
}

std::string vendorRecords() {
  // Vendor A's catalogue, vendor b's (lower case), and a vendor without a command.
  return std::string("ACATALOGA") + "bcat b   " + "N        ";
}

struct VendorCase {
  const char* name;
  const char* keys;
  std::string file;
  const char* command;
};

class VendorCode : public ::testing::TestWithParam<VendorCase> {};

TEST_P(VendorCode, TheCodeTypedFindsItsCommand) {
  const VendorCase& c = GetParam();
  VirtualConsole vc;
  FixedClock clock;
  std::array<float, 8> flags{};
  flags[3] = 1;
  ColorTable colors{};
  vc.script(c.keys);
  const std::string file = c.file;
  EXPECT_EQ(runAsr(vc, clock, flags, colors, "Z", [&file] { return file; }), c.command);
  EXPECT_EQ(vc.keysLeft(), 0u);
  EXPECT_EQ(flags[3], 1);  // the vendor code leaves the flag alone
  EXPECT_EQ(vc.screensAtReads().front().text(20, 2, 31), "Enter Appropriate Vendor Code: ");
  const std::vector<ToneRecord> alert{{1000, 1}, {2000, 1}, {1000, 1}};
  EXPECT_EQ(vc.tones(), alert);
}

INSTANTIATE_TEST_SUITE_P(
    Files, VendorCode,
    ::testing::Values(VendorCase{"Found", "A", vendorRecords(), "CATALOGA"},
                      VendorCase{"TrailingBlanksGo", "b", vendorRecords(), "cat b"},
                      VendorCase{"LowerCaseDoesNotMatchUpperCase", "a", vendorRecords(), "Z"},
                      VendorCase{"UnknownCode", "Q", vendorRecords(), "Z"},
                      VendorCase{"NoCodeTyped", "{Enter}", vendorRecords(), "Z"},
                      VendorCase{"NoFile", "A", "", "Z"},
                      VendorCase{"ShorterThanARecord", "A", "ACATALOG", "Z"},
                      // A vendor whose record names nothing to run says so and waits for a key.
                      VendorCase{"NoCommand", "N ", vendorRecords(), "Z"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VendorCodeMessage, AVendorWithoutACommandIsTold) {
  VirtualConsole vc;
  FixedClock clock;
  std::array<float, 8> flags{};
  vc.script("N ");
  const std::string file = vendorRecords();
  runAsr(vc, clock, flags, ColorTable{}, "Z", [&file] { return file; });
  EXPECT_EQ(vc.screensAtReads().back().text(21, 2, 46), "That Vendor Has No Catalog Program. Hit A Key.");
}

}  // namespace
}  // namespace est
