// Menu item 6 of the quote filing program: one customer's name, address and phone replaced in
// every saved quote of that customer; and the customer box of menu item 4.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "platform/virtual_platform.h"
#include "quotefile/quote_store.h"
#include "quotefile/quote_store_fixture.h"
#include "quotefile/tolvanex.h"
#include "shared/encoding.h"
#include "shared/purge_list.h"
#include "shared/startup_files.h"
#include "support/demo_shop.h"

namespace est {
namespace {

using testing::quoteWorksheet;

class CustomerReplacement : public ::testing::Test {
 protected:
  void SetUp() override {
    pathTable_ = readPathTable(*readWholeFile(shop_.path + "/drvespec.dat")).entries;
    const QuoteFilePaths p = paths();
    for (const std::string& f : {p.quote, p.detail, p.index}) writeFileAtomically(f, "");
    writeFileAtomically(shop_.path + "/purge.dat", " 0        ");
    state_ = worksheet(99);
    state_.customerName() = "Worksheet Customer";
  }

  QuoteFilePaths paths() const {
    return {shop_.path + "/QUOTE.DAT", shop_.path + "/QUOTEDET.DAT", shop_.path + "/QUOTEIDX.DAT", shop_.path + "/purge.dat"};
  }
  SharedState worksheet(int tag) const {
    SharedState s = quoteWorksheet(tag);
    s.pathTable = pathTable_;
    s.todayDate = "12/31/26";
    return s;
  }
  // Saves quotes for the customers named, slot after slot.
  void saveFor(std::initializer_list<const char*> customers) {
    QuoteFiles files(paths());
    PurgeList freeSlots(shop_.path + "/purge.dat");
    SaveRequest r;
    r.entry = SaveEntry::Worksheet;
    int tag = 1;
    for (const char* name : customers) {
      SharedState s = worksheet(tag++);
      s.customerName() = name;
      saveQuote(s, files, freeSlots, r);
    }
  }
  std::string bytesOf(const std::string& path) const { return readWholeFile(path).value_or(""); }

  // The search answers with `chosen`; the customer box puts in the new customer (or leaves with
  // ESC).
  TolvanexOptions options(std::string chosen, bool boxEsc = false) {
    TolvanexOptions o;
    o.quoteSearch = [this, chosen](SharedState&, Platform&) {
      ++searches_;
      return chosen;
    };
    o.customerBox = [this, boxEsc](SharedState& s, Platform&, int row, int column) {
      boxes_.emplace_back(row, column);
      EXPECT_EQ(s.customerName(), "") << "the box opens on an empty customer";
      s.accountNumber() = "NEW01";
      s.customerName() = "New Customer Inc";
      s.addressLine1() = "9 New Road";
      s.addressLine2() = "";
      s.addressLine3() = "Hollis, OH 44320";
      s.phone() = "330 555-0999";
      return boxEsc;
    };
    return o;
  }

  std::optional<ProgramStart> run(std::string_view keys, const TolvanexOptions& o) {
    vp_.console.script(keys);
    Platform platform = vp_.platform();
    try {
      runTolvanex(state_, platform, o);
    } catch (const ProgramReplaced& r) {
      return r.start;
    }
    return std::nullopt;
  }
  bool shown(std::string_view text) const {
    for (const ScreenShot& s : vp_.console.screensAtReads()) {
      for (const std::string& row : s.rows)
        if (row.find(text) != std::string::npos) return true;
    }
    return false;
  }

  testsupport::DemoShop shop_;
  VirtualPlatform vp_{shop_.path};
  std::array<std::string, PathEntry::kCount> pathTable_;
  SharedState state_;
  int searches_ = 0;
  std::vector<std::pair<int, int>> boxes_;
};

TEST_F(CustomerReplacement, EveryQuoteOfTheOldCustomerGetsTheNewOneInRecordAAlone) {
  saveFor({"Customer 1", "customer 1", "Customer 12", "Customer 1", "Other"});
  {
    // A quote of the old customer that was purged stays purged and as it was.
    QuoteFiles files(paths());
    PurgeList freeSlots(shop_.path + "/purge.dat");
    ASSERT_EQ(purgeSlot(files, freeSlots, "4"), PurgeStatus::Purged);
  }
  QuoteFiles before(paths());
  std::vector<QuoteRecords> quotes, details;
  std::vector<std::string> indexes;
  for (int64_t slot = 1; slot <= 5; ++slot) {
    quotes.push_back(before.readQuote(slot));
    details.push_back(before.readDetail(slot));
    indexes.push_back(before.readIndex(slot));
  }
  before.close();

  // 6, 1: the search gives slot 1 as the model; the box the new customer; Y; then back out.
  const auto next = run("61Y{Esc}{Esc}", options("1"));
  ASSERT_TRUE(next);
  EXPECT_EQ(state_.returnCode, "60");
  EXPECT_TRUE(shown("*  *  C H A N G E   Q U O T E   C U S T O M E R S  *  *"));
  EXPECT_TRUE(shown("1. Change One Customer in All Quotes"));
  EXPECT_TRUE(shown("ESC=Prev Menu    F2=Tools    1-2=Selections"));
  EXPECT_TRUE(shown("You Are About To Change Your Quote File! Do You Wish To Continue?   ESC=Exit"));
  EXPECT_EQ(boxes_, (std::vector<std::pair<int, int>>{{8, 21}}));

  QuoteFiles after(paths());
  for (int64_t slot = 1; slot <= 5; ++slot) {
    SCOPED_TRACE(slot);
    const QuoteRecords q = after.readQuote(slot);
    const QuoteRecords& old = quotes[static_cast<size_t>(slot - 1)];
    const bool replaced = slot == 1;
    if (replaced) {
      EXPECT_EQ(readTrimmed(q[1], QuoteAField::kCustomerName), "New Customer Inc");
      EXPECT_EQ(readTrimmed(q[1], QuoteAField::kAddressLine1), "9 New Road");
      EXPECT_EQ(readTrimmed(q[1], QuoteAField::kAddressLine3), "Hollis, OH 44320");
      EXPECT_EQ(readTrimmed(q[1], QuoteAField::kPhone), "330 555-0999");
      EXPECT_EQ(readText(q[1], QuoteAField::kQuoteNumber), readText(old[1], QuoteAField::kQuoteNumber));
      EXPECT_EQ(q[1].substr(0, 2), old[1].substr(0, 2));       // the marker
      EXPECT_EQ(q[1].substr(122), old[1].substr(122));         // caliper and column C 11
    } else {
      EXPECT_EQ(q[1], old[1]);
    }
    // Records B to E, the account kept in record C, the detail file and the index stay.
    for (int k = 2; k <= 5; ++k) EXPECT_EQ(q[k], old[k]) << "record " << k;
    EXPECT_EQ(after.readDetail(slot).record, details[static_cast<size_t>(slot - 1)].record);
    EXPECT_EQ(after.readIndex(slot), indexes[static_cast<size_t>(slot - 1)]);
  }
  EXPECT_FALSE(after.slotInUse(4));
  // The worksheet is linked to no stored quote after the pass.
  EXPECT_EQ(state_.savedSlot, 0);
  EXPECT_EQ(state_.retrievedFlag, 0);
}

TEST_F(CustomerReplacement, ANameThatDiffersOnlyInTrailingBlanksMatchesAndOneInCaseDoesNot) {
  saveFor({"Smith & Sons", "Smith & Sons   ", "SMITH & SONS", "Smith & Sons"});
  run("61Y{Esc}{Esc}", options("1"));
  QuoteFiles files(paths());
  EXPECT_EQ(readTrimmed(files.readQuoteRecord(1, 1), QuoteAField::kCustomerName), "New Customer Inc");
  EXPECT_EQ(readTrimmed(files.readQuoteRecord(2, 1), QuoteAField::kCustomerName), "New Customer Inc");
  EXPECT_EQ(readTrimmed(files.readQuoteRecord(3, 1), QuoteAField::kCustomerName), "SMITH & SONS");
  EXPECT_EQ(readTrimmed(files.readQuoteRecord(4, 1), QuoteAField::kCustomerName), "New Customer Inc");
}

TEST_F(CustomerReplacement, NothingIsWrittenUnlessTheUserGoesThroughToY) {
  saveFor({"Customer 1", "Customer 1"});
  const std::string bytes = bytesOf(paths().quote);
  struct Case {
    const char* keys;
    std::string chosen;
    bool boxEsc;
    const char* message;
  } cases[] = {
      {"61{Esc}{Esc}", "", false, nullptr},                                  // the search left
      {"61{Esc}{Esc}", std::string(1, '\x1b'), false, nullptr},               // ESC in the search
      {"61{Esc}{Esc}", "1", true, nullptr},                                  // ESC in the box
      {"61N{Esc}{Esc}", "1", false, "You Are About To Change Your Quote File!"},  // not Y
      {"61 {Esc}{Esc}", "7", false, "Sorry, Number Doesn't Exist. Hit A Key."},   // no such slot
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys + std::string(" ") + c.chosen);
    state_ = worksheet(99);
    const SharedState before = state_;
    run(c.keys, options(c.chosen, c.boxEsc));
    EXPECT_EQ(bytesOf(paths().quote), bytes);
    if (c.message) {
      EXPECT_TRUE(shown(c.message));
    }
    if (c.boxEsc) {
      EXPECT_EQ(state_.customerName(), "Customer 1") << "the model's customer stays in the worksheet";
    }
  }
  // 2 (or any key but 1) goes back to the main menu.
  EXPECT_TRUE(run("62{Esc}", options("1")));
  EXPECT_EQ(bytesOf(paths().quote), bytes);
}

TEST_F(CustomerReplacement, APurgedModelQuoteIsOfferedForRestoreFirst) {
  saveFor({"Customer 1", "Customer 1"});
  {
    QuoteFiles files(paths());
    PurgeList freeSlots(shop_.path + "/purge.dat");
    purgeSlot(files, freeSlots, "1");
  }
  // ESC at the restore offer: back to the change menu, nothing written.
  const std::string bytes = bytesOf(paths().quote);
  run("61{Esc}{Esc}{Esc}", options("1"));
  EXPECT_TRUE(shown("File Empty! Press <R> to restore or ESC to continue: "));
  EXPECT_EQ(bytesOf(paths().quote), bytes);
  // R restores it and the pass goes on.
  run("61RY{Esc}{Esc}", options("1"));
  QuoteFiles files(paths());
  EXPECT_TRUE(files.slotInUse(1));
  EXPECT_EQ(readTrimmed(files.readQuoteRecord(1, 1), QuoteAField::kCustomerName), "New Customer Inc");
  EXPECT_EQ(readTrimmed(files.readQuoteRecord(2, 1), QuoteAField::kCustomerName), "New Customer Inc");
}

TEST_F(CustomerReplacement, AnotherStationSavingHoldsTheFileAndNothingIsWritten) {
  saveFor({"Customer 1", "Customer 1"});
  const std::string bytes = bytesOf(paths().quote);
  QuoteFiles otherStation(paths());
  otherStation.lockFile(QuoteFileId::Quote);
  const auto next = run("61Y {Esc}", options("1"));
  EXPECT_TRUE(shown("File In Use... Press Any Key"));
  EXPECT_TRUE(next);
  EXPECT_EQ(bytesOf(paths().quote), bytes);
}

// Killed at any moment, the pass leaves each quote with the old customer or the new one, whole.
TEST_F(CustomerReplacement, APassKilledHalfWayLeavesEveryQuoteWhole) {
  constexpr int64_t kSlots = 20000;
  SharedState model = worksheet(1);
  std::string file;
  for (int64_t slot = 1; slot <= kSlots; ++slot) {
    const QuoteRecords q = buildQuoteRecords(model, slot, 0);
    for (const std::string& r : q.record) file += r;
  }
  writeFileAtomically(paths().quote, file);
  const SharedState fresh = state_;

  bool sawPartial = false;
  for (int attempt = 0; attempt < 8 && !sawPartial; ++attempt) {
    writeFileAtomically(paths().quote, file);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      state_ = fresh;
      run("61Y{Esc}{Esc}", options("1"));
      ::_exit(0);
    }
    // Kill it once the first quote has its new customer.
    RecordFile watch(paths().quote, kQuoteFileRecordLength);
    for (int i = 0; i < 20000; ++i) {
      if (readTrimmed(watch.read(1), QuoteAField::kCustomerName) == "New Customer Inc") break;
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200 * attempt));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    const std::string now = bytesOf(paths().quote);
    ASSERT_EQ(now.size(), file.size());
    int64_t replaced = 0;
    for (int64_t slot = 1; slot <= kSlots; ++slot) {
      const size_t at = static_cast<size_t>(slot - 1) * kSlotBytes;
      const std::string_view a(now.data() + at, kQuoteFileRecordLength);
      const std::string_view oldA(file.data() + at, kQuoteFileRecordLength);
      if (a != oldA) {
        ++replaced;
        ASSERT_EQ(readTrimmed(a, QuoteAField::kCustomerName), "New Customer Inc") << slot;
        ASSERT_EQ(readTrimmed(a, QuoteAField::kPhone), "330 555-0999") << slot;
        ASSERT_EQ(a.substr(0, 10), oldA.substr(0, 10)) << slot;  // marker and quote number
      }
      ASSERT_EQ(std::string_view(now.data() + at + kQuoteFileRecordLength, kSlotBytes - kQuoteFileRecordLength),
                std::string_view(file.data() + at + kQuoteFileRecordLength, kSlotBytes - kQuoteFileRecordLength))
          << "records B-E of slot " << slot;
    }
    sawPartial = replaced > 0 && replaced < kSlots;
  }
  EXPECT_TRUE(sawPartial) << "no kill landed in the middle of the pass";
}

TEST_F(CustomerReplacement, MenuItemFourOpensTheSuitesCustomerBoxAtRowTenColumnTwentyOne) {
  state_.customerName().clear();
  state_.accountNumber().clear();
  const auto next = run("4SMITHERS{Enter}{End}{Esc}", tolvanexOptions());
  ASSERT_TRUE(next);
  EXPECT_EQ(state_.customerName(), "Smithers Hardware");
  EXPECT_EQ(state_.salesmanName(), "Dana Whitfield");
  bool boxAt = false;
  for (const ScreenShot& s : vp_.console.screensAtReads()) {
    if (s.text(10, 21, 1) == "\xD6" && s.text(11, 22, 11) == " ACCT NMBR:") boxAt = true;
  }
  EXPECT_TRUE(boxAt);
}

}  // namespace
}  // namespace est
