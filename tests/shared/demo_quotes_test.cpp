// The demo shop's saved quotes, as `shoptool init` builds them from their sources.
#include <gtest/gtest.h>

#include <set>

#include "platform/record_file.h"
#include "shared/customer_files.h"
#include "shared/date_key.h"
#include "shared/numbers.h"
#include "shared/purge_list.h"
#include "shared/quote_files.h"
#include "support/demo_shop.h"

namespace est {
namespace {

// Slots 1-5 hold the front desk catalogue's quotations; the customers' quotes follow.
constexpr int64_t kFrontDeskSlots = 5;

TEST(DemoQuotes, FortyQuotesOfTheDemoCustomersOverTwoYearsOnSeveralPressesAndPapers) {
  const testsupport::DemoShop shop;
  QuoteFiles files({shop.path + "/QUOTE.DAT", shop.path + "/QUOTEDET.DAT", shop.path + "/QUOTEIDX.DAT", ""});
  const OwnCustomerFiles customers(*readWholeFile(shop.path + "/KORVENTA.IDX"), *readWholeFile(shop.path + "/KORVENTA.CLI"));
  ASSERT_EQ(files.slotCount(), kFrontDeskSlots + 40);
  std::set<float> presses;
  std::set<std::string> stocks;
  std::set<std::string> years;
  int inUse = 0;
  int jobs = 0;
  for (int64_t slot = kFrontDeskSlots + 1; slot <= files.slotCount(); ++slot) {
    const QuoteRecords q = files.readQuote(slot);
    const IndexEntry index = readIndexEntry(files.readIndex(slot));
    if (!files.slotInUse(slot)) {
      EXPECT_EQ(index.slotNumber, 0) << slot;
      continue;
    }
    ++inUse;
    // The index names the slot with the quote's own numbers and due date.
    EXPECT_EQ(index.slotNumber, static_cast<float>(slot));
    EXPECT_EQ(index.quoteNumber, readTrimmed(q[1], QuoteAField::kQuoteNumber));
    EXPECT_EQ(index.jobNumber, readTrimmed(q[3], QuoteCField::kJobNumber));
    EXPECT_EQ(index.dueDate, readTrimmed(q[3], QuoteCField::kDueDate));
    if (!index.jobNumber.empty()) ++jobs;
    // The customer is one of the shop's, under its account.
    const CustomerHit hit = customers.findAccount(readTrimmed(q[3], QuoteCField::kAccountNumber));
    ASSERT_GT(hit.record, 0) << slot;
    EXPECT_EQ(customers.client(hit.record).name, readTrimmed(q[1], QuoteAField::kCustomerName));
    const std::string saved = readTrimmed(q[3], QuoteCField::kSaveDate);
    EXPECT_GT(dateKey(saved), 0) << slot;
    EXPECT_GE(dateKey(readTrimmed(q[3], QuoteCField::kDueDate)), dateKey(saved)) << slot;
    years.insert(saved.substr(6));
    presses.insert(readNumber(q[2], QuoteBField::kPressNumber));
    stocks.insert(readTrimmed(q[2], QuoteBField::kStock));
    EXPECT_GT(readNumber(q[3], QuoteCField::price(1)), 0) << slot;
  }
  EXPECT_EQ(inUse, 38);
  EXPECT_GE(jobs, 10);
  EXPECT_EQ(years, (std::set<std::string>{"25", "26"}));
  EXPECT_GE(presses.size(), 5u);
  EXPECT_GE(stocks.size(), 15u);
  // The two purged slots wait on the free-slot list for the next new quotes.
  EXPECT_EQ(PurgeList(shop.path + "/purge.dat").slots(), (std::vector<int64_t>{14, 21}));
  for (int64_t slot = 1; slot <= kFrontDeskSlots; ++slot) EXPECT_TRUE(files.slotInUse(slot)) << slot;
}

}  // namespace
}  // namespace est
