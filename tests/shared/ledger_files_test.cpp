#include "shared/ledger_files.h"

#include <gtest/gtest.h>

#include <string>

namespace est {
namespace {

TEST(LedgerFiles, DatesAreShownMonthFirstWhicheverWayTheyAreStored) {
  struct Case {
    std::string stored;
    const char* invoice;  // shown as the invoice date
    const char* due;      // shown as the due date (always month-first)
  };
  const Case cases[] = {
      {"910315", "03/15/91", "910315  "},  // year-first; month 91 is no due date
      {"031591", "03/15/91", "03/15/91"},  // below "80": month-first
      {"791231", "791231  ", "791231  "},  // below "80" is month-first, and 79 is no month
      {"801201", "12/01/80", "801201  "},
      {"      ", "  /  /  ", "  /  /  "},
      {std::string(6, '\0'), "  /  /  ", "  /  /  "},  // never written
      {"ABCDEF", "ABCDEF  ", "ABCDEF  "},  // neither order: the stored text as it stands
      {"911315", "911315  ", "911315  "},  // month 13
      {"033291", "033291  ", "033291  "},  // day 32
      {"0315", "0315    ", "0315    "},    // a field cut short
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shownInvoiceDate(c.stored), c.invoice) << c.stored;
    EXPECT_EQ(shownDueDate(c.stored), c.due) << c.stored;
  }
}

TEST(LedgerFiles, TheIndexGivesLinesNamesAndFileNames) {
  const auto lines = ledgerIndexLines("00001ACME PRINTING  \r\n00002BAKER\n\r\n00004LAST\x1A" "00005GONE");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "00001ACME PRINTING  ");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "00004LAST");
  EXPECT_EQ(ledgerCustomerName(lines[0]), "ACME PRINTING");
  EXPECT_EQ(ledgerCustomerName("0001"), "");
  EXPECT_EQ(ledgerNumberText(12), "00012");
  EXPECT_EQ(ledgerFileName(12), "LED00012.DAT");
  EXPECT_TRUE(ledgerIndexLines("").empty());
}

TEST(LedgerFiles, ThePrefixIsTheFirstLineOfAtLeastTwoBytes) {
  EXPECT_EQ(ledgerPrefix("C:\\ACCT\\\r\nrest"), "C:\\ACCT\\");
  EXPECT_EQ(ledgerPrefix("D:\\LED\\  \x1A"), "D:\\LED\\");
  EXPECT_EQ(ledgerPrefix("X"), "");
  EXPECT_EQ(ledgerPrefix(""), "");
  EXPECT_EQ(ledgerPrefix("\r\n"), "");
}

}  // namespace
}  // namespace est
