/*
 * Checks the helpers that turn worksheet figures, shop names and cost-file records into the words
 * a form shows. The FormText tests pass literal values to text functions that need no state. The
 * JobFacts tests fill named fields of blank 128-byte records with writeText and see what
 * companyLines and gatherJobFacts make of them. gatherJobFacts takes the shared state and a
 * callback that returns a record by number, so the test supplies its records from memory.
 */
#include "forms/form_text.h"

#include <gtest/gtest.h>

#include "forms/job_facts.h"
#include "shared/cost_file.h"
#include "shared/record_layout.h"

namespace est {
namespace {

TEST(FormText, WordsBreakAfterTheLastBlankThatFitsAndALongWordIsCut) {
  // "Fold (1 set-up);" takes 16 of the 20 columns and " Padding" would make 24, so the line ends
  // there; "Padding (100 sheets" takes 19.
  EXPECT_EQ(wrapWords("Fold (1 set-up); Padding (100 sheets to a pad)", 20),
            (std::vector<std::string>{"Fold (1 set-up);", "Padding (100 sheets", "to a pad)"}));
  EXPECT_EQ(wrapWords(std::string(25, 'W'), 10), (std::vector<std::string>{"WWWWWWWWWW", "WWWWWWWWWW", "WWWWW"}));
  // Tab and control byte become blanks, and the outer blanks go. The literal is split because
  // "\x07c" would be read as one longer hex escape.
  EXPECT_EQ(wrapWords("  a\tb\x07" "c  ", 10), (std::vector<std::string>{"a b c"}));
  EXPECT_TRUE(wrapWords("   ", 10).empty());
  EXPECT_TRUE(wrapWords("text", 0).empty());
}

TEST(FormText, MoneyAndCountsAsAReaderWritesThem) {
  struct Case {
    double value;
    const char* money;
    const char* count;
  };
  // Halves round away from zero: 1234.5 counts as 1,235 and -12.5 as -13. The minus sign stands
  // before the dollar sign.
  for (const Case& c : {Case{0, "$0.00", "0"}, Case{45.685, "$45.69", "46"}, Case{1234.5, "$1,234.50", "1,235"},
                        Case{1234567.25, "$1,234,567.00", "1,234,567"}, Case{-12.5, "-$12.50", "-13"}}) {
    EXPECT_EQ(moneyText(c.value), c.money) << c.value;
    EXPECT_EQ(countText(c.value), c.count) << c.value;
  }
  EXPECT_EQ(figureText(8.5f), "8.5");
  EXPECT_EQ(figureText(0.004f), ".004");
  EXPECT_EQ(counted(1, "run", "runs"), "1 run");
  EXPECT_EQ(counted(2, "run", "runs"), "2 runs");
}

TEST(FormText, TheShopsNamesInPlainWords) {
  EXPECT_EQ(plainWords("FOLD"), "Fold");
  EXPECT_EQ(plainWords("DRILL 3H"), "Drill 3H");
  EXPECT_EQ(plainWords("PERFECT BND"), "Perfect BND");
  // A name that starts with a figure or with NCR keeps its capitals throughout, even in an
  // ordinary word such as BOX or PAD.
  EXPECT_EQ(plainWords("40 BOX"), "40 BOX");
  EXPECT_EQ(plainWords("NCR PAD"), "NCR PAD");
  EXPECT_EQ(plainWords("  SCORE "), "Score");
}

TEST(JobFacts, TheCompanyLinesOfRecord22NeverHoldThePassword) {
  std::string record(128, ' ');
  writeText(record, PasswordField::kPassword, "PRESSMAN");
  writeText(record, PasswordField::kCompanyLine1, "NORTHGATE PRESS");
  writeText(record, PasswordField::kCompanyLine3, "SPRINGFIELD, IL 62701");
  writeText(record, PasswordField::kCompanyLine4, "217-555-0142");
  EXPECT_EQ(companyLines(record), (std::vector<std::string>{"NORTHGATE PRESS", "SPRINGFIELD, IL 62701", "217-555-0142"}));
  EXPECT_TRUE(companyLines(std::string(128, '\0')).empty());
  EXPECT_TRUE(companyLines("").empty());
}

TEST(JobFacts, AFileNameTakesOnlyTheDigitsOfANumber) {
  // A fraction becomes a P suffix, so 10245.2 gives 10245P2, while .0 adds nothing. Slashes and
  // letters are dropped, and a number with no digits left becomes "0", so the name is never empty.
  for (const auto& [number, name] : std::vector<std::pair<const char*, const char*>>{
           {"10245", "10245"}, {" 10245 ", "10245"}, {"10245.2", "10245P2"}, {"10245.0", "10245"},
           {"00000077", "00000077"}, {"", "0"}, {"../../etc/passwd", "0"}, {"12/34", "1234"}}) {
    EXPECT_EQ(numberForFileName(number), name) << number;
  }
}

TEST(JobFacts, ThePlainWordsOfAJob) {
  SharedState s;
  s.finishedWidth() = 8.5f;
  s.finishedDepth() = 11;
  s.pressDescription() = "GTO 52 PERF/P";
  s.pressNumber() = 4;
  s.sides() = -2;
  s.pressRuns() = 1;
  s.inkColours() = "BLACK/ PMS 185 /";
  s.wsColumn3[5] = 2.1f;
  s.wsColumn3[11] = 1;
  std::string fold(128, ' ');
  writeText(fold, BinderyField::kOpCode, "STITCH/SG");
  writeText(fold, BinderyField::kOpRate, "52");
  // Row 5 of column 3 is described by record 14, nine further on. Row 11 gets a blank record and
  // must still appear.
  const JobFacts f = gatherJobFacts(s, [&](int64_t n) { return n == 14 ? fold : std::string(128, ' '); });
  EXPECT_EQ(f.finishedSize, "8.5 x 11");
  EXPECT_EQ(f.press, "GTO 52 PERF");
  EXPECT_EQ(f.pressWork, "printed 2 sides in 1 press run on the GTO 52 PERF");
  EXPECT_EQ(f.ink, "BLACK / PMS 185");
  ASSERT_EQ(f.bindery.size(), 2u);
  EXPECT_EQ(f.bindery[0].plain(), "Stitch (2 set-ups)");
  EXPECT_EQ(f.bindery[0].ratePerHour, 52);
  // A row whose record names nothing still says which row it is.
  EXPECT_EQ(f.bindery[1].plain(), "Bindery operation 11 (1 set-up)");
  // An ink list that is "empty" by the options' rule names no colour.
  s.inkColours() = " BLACK";
  EXPECT_EQ(gatherJobFacts(s, {}).ink, "");
}

}  // namespace
}  // namespace est
