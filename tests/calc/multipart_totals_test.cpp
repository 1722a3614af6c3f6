// The totals of a job in several parts, kept in the multi-part cost file of the job.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "calc/price_section.h"
#include "calc/vaskerod_fixture.h"
#include "shared/multipart_files.h"
#include "shared/picture.h"
#include "shared/record_layout.h"

namespace est {
namespace {

using testsupport::DemoSession;
using testsupport::VaskerodSuite;

// Part `part` of job 12311 of the demo shop's letterhead, calculated without questions.
struct PartOfAJob : DemoSession {
  // The part number goes into the multiStock cell. Job 12311 keeps its parts in multistk.11, the
  // file the helpers below read.
  explicit PartOfAJob(float part) {
    s.estimateMode = 3;
    s.modeSelection = " 5";
    s.jobNumber() = "12311";
    s.quoteNumber() = "900";
    s.description() = "LETTERHEAD";
    s.multiStock() = part;
    s.returnCode = "C";
  }
  DriverRun run(VaskerodOptions options = vaskerodOwnOptions()) {
    VaskerodSuite suite(std::move(options));
    return suite.run(s, vp);
  }
  // A file that does not exist reads as empty text, for which field() gives 0.
  std::string multistk() const { return readWholeFile(shopFile("multistk.11")).value_or(""); }
  // Records and parts both count from 1: record 3, part 2 starts 2 record lengths into the file
  // and is read from the second part field. A record past the end gives 0, so an absent figure
  // looks the same as a stored 0.
  float field(int record, int part) const {
    const std::string bytes = multistk();
    const size_t at = static_cast<size_t>(record - 1) * kMultiStockRecordLength;
    if (at >= bytes.size()) return 0;
    return readNumber(bytes.substr(at, kMultiStockRecordLength), MultiStockField::kPart[part - 1]);
  }
  // The prices of quantities 1 to 4, the last one from calcWork. After a run they include the
  // earlier parts.
  std::array<float, 4> totals() const {
    return {s.resultsQty1[31], s.resultsQty2[31], s.resultsQty3[31], s.calcWork[31]};
  }
};

TEST(MultiPartTotals, PartTwoOfJobElevenAddsPartOneAndTheTotalLineShowsBoth) {
  PartOfAJob first(1);
  first.run();
  // Part 1 has no earlier part to add, so its totals are its own prices. Part 2 is the same
  // worksheet, so they also serve as the expected prices of part 2.
  const std::array<float, 4> own = first.totals();
  ASSERT_GT(own[0], 0);
  EXPECT_EQ(first.field(multiStockRecord(MultiStockFigure::Price, 1), 1), own[0]);
  EXPECT_EQ(first.s.partValues[0], 1);
  EXPECT_EQ(first.s.partValues[1], own[0]);

  // The same worksheet as part 2 of the job, in the same shop.
  PartOfAJob second(2);
  // Each session has its own shop directory, so the file has to be carried over before part 2
  // runs.
  std::filesystem::copy_file(first.shopFile("multistk.11"), second.shopFile("multistk.11"));
  second.run();
  for (int q = 1; q <= 4; ++q) {
    // The file keeps the separate price of each part; only the shared state receives the sum.
    EXPECT_EQ(second.field(multiStockRecord(MultiStockFigure::Price, q), 2), own[q - 1]) << q;
    EXPECT_EQ(second.field(multiStockRecord(MultiStockFigure::Price, q), 1), own[q - 1]) << q;
    EXPECT_FLOAT_EQ(second.totals()[q - 1], 2 * own[q - 1]) << q;
    // Element 0 is the part count and each part has four prices after it: part 1 in elements 1 to
    // 4, part 2 in 5 to 8 (quantity 1: 4 x 2 + 1 - 4 = 5).
    EXPECT_EQ(second.s.partValues[4 * 2 + q - 4], own[q - 1]) << q;
  }
  EXPECT_EQ(second.s.partValues[0], 2);
  EXPECT_FLOAT_EQ(second.s.resultsQty1[28], 2 * first.s.resultsQty1[28]);
  const std::string total = second.vp.console.text(23, 2, 6);
  EXPECT_EQ(total, "TOTAL:");
  EXPECT_NE(second.vp.console.rowText(23).find(formatUsing(kMoneyPicture, 2 * own[0])), std::string::npos)
      << second.vp.console.dump();
  EXPECT_EQ(second.s.partTexts[7].substr(0, 11), "LETTERHEAD|");

  // The part summary for the forms: the count and part 2's line.
  const std::string summary = readWholeFile(second.shopFile("12311.12")).value_or("");
  // Record 1 holds the count and record n + 1 the line of part n, so the line of part 2 starts at
  // byte 2 x 72 = 144.
  ASSERT_EQ(summary.size(), 3u * kPartSummaryRecordLength);
  EXPECT_EQ(readNumber(summary.substr(0, 72), PartSummaryField::kCount), 2);
  const std::string line = summary.substr(144, 72);
  EXPECT_EQ(readNumber(line, PartSummaryField::kCount), 1000);
  EXPECT_EQ(readTrimmed(line, PartSummaryField::kDescription), "LETTERHEAD");
  // Written before the earlier parts are added: the part's own price.
  EXPECT_EQ(readNumber(line, PartSummaryField::kPrice), own[0]);
  EXPECT_EQ(line.substr(70), "\r\n");
}

// Retaining prices takes the totals through a further step after the question answered with "y".
// Adding part 1 again there would give three times its cost instead of two.
TEST(MultiPartTotals, RetainedPricesAccumulateOnceNotTwice) {
  PartOfAJob first(1);
  first.run();

  PartOfAJob second(2);
  std::filesystem::copy_file(first.shopFile("multistk.11"), second.shopFile("multistk.11"));
  second.s.pricingMethod() = 2;
  second.s.fixedPriceValues[1] = 0;  // no earlier price, so the retained prices change nothing
  second.vp.console.script("y");
  second.run();
  // The stored cost must still be that of part 2 alone, which equals part 1's because the
  // worksheets are the same.
  EXPECT_EQ(second.field(multiStockRecord(MultiStockFigure::Cost, 1), 2), first.s.resultsQty1[28]);
  EXPECT_FLOAT_EQ(second.s.resultsQty1[28], 2 * first.s.resultsQty1[28]);
  EXPECT_FLOAT_EQ(second.s.resultsQty2[29], 2 * first.s.resultsQty2[29]);
}

TEST(MultiPartTotals, ALockedFileIsWaitedForUntilItIsFree) {
  PartOfAJob second(2);
  RecordFile other(second.shopFile("multistk.11"), kMultiStockRecordLength);
  other.lockFile();
  // The test is held inside run() while the file is locked, so only the callback can release it.
  // The second call does, which makes two waits and uses up both scripted keys.
  int waits = 0;
  VaskerodOptions options = vaskerodOwnOptions();
  options.onFileInUse = [&] {
    if (++waits == 2) other.unlockFile();
  };
  second.vp.console.script("ab");
  second.run(options);
  EXPECT_EQ(waits, 2);
  EXPECT_EQ(second.vp.console.keysRead(), 2);
  const ScreenShot& shot = second.vp.console.screensAtReads().front();
  EXPECT_EQ(shot.text(22, 13, 55), "File In Use... Please Wait. Press Any Key to Try Again.");
  EXPECT_GT(second.field(multiStockRecord(MultiStockFigure::Price, 1), 2), 0);
}

// Both files are present but give no usable earlier part. The 10 bytes count as 0 and pass
// silently; the 0xFF bytes bring a message that waits for a key. Either way the totals must equal
// those of a part 2 run without a file.
TEST(MultiPartTotals, AShortOrDamagedFileLeavesThePartsOwnFigures) {
  PartOfAJob plain(2);
  plain.run();
  const std::array<float, 4> own = plain.totals();

  struct Case {
    std::string bytes;
    bool told;
  };
  const Case cases[] = {
      {std::string(10, '\x01'), false},                 // part 1 reads as 0
      {std::string(16 * 64, '\xff'), true},             // figures no job has
  };
  for (const Case& c : cases) {
    PartOfAJob second(2);
    second.writeShopFile("multistk.11", c.bytes);
    // Only the message takes a key, so finding none left over afterwards shows that it was asked
    // for.
    second.vp.console.script(c.told ? "x" : "");
    second.run();
    EXPECT_EQ(second.totals(), own) << c.bytes.size();
    EXPECT_EQ(second.vp.console.keysLeft(), 0u);
    if (c.told) {
      EXPECT_EQ(second.vp.console.screensAtReads().back().text(18, 2, 41),
                "multistk.11 Holds Bad Figures: Parts Not ");
    }
  }
}

TEST(MultiPartTotals, APartSummaryThatCannotBeWrittenIsReportedAndTheTotalsStillCome) {
  PartOfAJob second(2);
  // A directory under the name of the summary makes the file impossible to write. The message
  // takes one key, and the run must still store the part's price in multistk.11.
  std::filesystem::create_directory(second.shopFile("12311.12"));
  second.vp.console.script("x");
  second.run();
  EXPECT_EQ(second.vp.console.keysRead(), 1);
  EXPECT_EQ(second.vp.console.screensAtReads().back().text(18, 2, 38), "Part File 12311.12 Not Written: Error ");
  EXPECT_GT(second.field(multiStockRecord(MultiStockFigure::Price, 1), 2), 0);
  EXPECT_EQ(second.s.returnCode, "700");
}

TEST(MultiPartTotals, PracticeModeKeepsNoParts) {
  PartOfAJob practice(2);
  // Mode 1 is practice: the run shows a message and must not create the parts file.
  practice.s.estimateMode = 1;
  practice.vp.console.script("x");
  practice.run();
  EXPECT_EQ(practice.vp.console.screensAtReads().back().text(18, 2, 47),
            "Multistk Not Functional In EST (Practice) Mode:");
  EXPECT_FALSE(readWholeFile(practice.shopFile("multistk.11")).has_value());
}

}  // namespace
}  // namespace est
