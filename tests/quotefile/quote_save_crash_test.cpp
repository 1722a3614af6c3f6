// A save stopped at each of its write points, as a station that is killed or loses its power
// stops: whatever the moment, the next open of the files finds the old quote or the new one
// whole, the free-slot list as it was or with the slot gone, and no lock left held.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>

#include "platform/error.h"
#include "platform/record_file.h"
#include "quotefile/quote_store.h"
#include "quotefile/quote_store_fixture.h"

namespace est {
namespace {

using testing::QuoteShop;
using testing::quoteWorksheet;

constexpr const char* kShopFiles[] = {"QUOTE.DAT", "QUOTEDET.DAT", "QUOTEIDX.DAT", "purge.dat"};

// A worksheet whose description reaches into the detail records.
SharedState worksheetFor(int tag) {
  SharedState s = quoteWorksheet(tag);
  std::string d = "Quote " + std::to_string(tag) + " ";
  while (d.size() < 200) d += static_cast<char>('a' + d.size() % 26);
  s.description() = d;
  return s;
}

// What a save may change, as the next program to open the files finds it.
struct ShopState {
  std::string quote, detail, index;
  std::vector<int64_t> freeSlots;
  bool operator==(const ShopState&) const = default;
};

ShopState stateOf(const QuoteShop& shop) {
  auto quotes = shop.openQuotes();  // the next open: it rolls back what a dead save left
  auto freeSlots = shop.openFreeSlots();
  return {readWholeFile(shop.path("QUOTE.DAT"), kDataFileLimit).value_or(""),
          readWholeFile(shop.path("QUOTEDET.DAT"), kDataFileLimit).value_or(""),
          readWholeFile(shop.path("QUOTEIDX.DAT"), kDataFileLimit).value_or(""), freeSlots->slots()};
}

void copyShop(const QuoteShop& from, const QuoteShop& to) {
  for (const char* name : kShopFiles) {
    std::filesystem::copy_file(from.path(name), to.path(name), std::filesystem::copy_options::overwrite_existing);
  }
}

bool lockIsFree(const QuoteShop& shop) {
  auto quotes = shop.openQuotes();
  try {
    quotes->lockFile(QuoteFileId::Quote);
  } catch (const BasicError&) {
    return false;
  }
  quotes->unlockFile(QuoteFileId::Quote);
  return true;
}

void save(const QuoteShop& shop, SharedState s) {
  auto quotes = shop.openQuotes();
  auto freeSlots = shop.openFreeSlots();
  SaveRequest r;
  r.entry = SaveEntry::Worksheet;
  saveQuote(s, *quotes, *freeSlots, r);
}

// A shop of ten quotes, made ready for one kind of save, and the worksheet that save files.
struct Case {
  const char* name;
  std::function<SharedState(const QuoteShop&)> prepare;
};

const Case kCases[] = {
    {"an append",
     [](const QuoteShop&) { return worksheetFor(11); }},
    {"a reuse of a purged slot",
     [](const QuoteShop& shop) {
       auto quotes = shop.openQuotes();
       auto freeSlots = shop.openFreeSlots();
       EXPECT_EQ(purgeSlot(*quotes, *freeSlots, "4"), PurgeStatus::Purged);
       return worksheetFor(11);
     }},
    {"a save over its own slot",
     [](const QuoteShop& shop) {
       auto quotes = shop.openQuotes();
       SharedState s;
       EXPECT_EQ(retrieveSlot(s, *quotes, "7").status, RetrieveStatus::Loaded);
       s.description() = "Revised: " + s.description();
       s.customerName() = "Revised Customer";
       s.resultsQty1[31] = 999;
       s.contactName() = "Someone Else";
       return s;
     }},
};

struct Tally {
  int points = 0;
  std::vector<int> mixed;
};

// Kills a station at write point 1, 2, ... of the save until one gets through the whole save.
Tally killAtEveryWritePoint(const Case& c) {
  QuoteShop base;
  for (int tag = 1; tag <= 10; ++tag) save(base, worksheetFor(tag));
  const SharedState worksheet = c.prepare(base);
  const ShopState before = stateOf(base);
  QuoteShop done;
  copyShop(base, done);
  save(done, worksheet);
  const ShopState after = stateOf(done);
  EXPECT_NE(after, before);

  Tally t;
  for (int point = 1; point < 100; ++point) {
    QuoteShop work;
    copyShop(base, work);
    const pid_t pid = fork();
    if (pid == 0) {
      alarm(60);
      int rc = 0;
      try {
        auto quotes = work.openQuotes();
        auto freeSlots = work.openFreeSlots();
        SharedState s = worksheet;
        SaveRequest r;
        r.entry = SaveEntry::Worksheet;
        armWriteFault(point, WriteFault::Kill);
        saveQuote(s, *quotes, *freeSlots, r);
      } catch (...) {
        rc = 2;
      }
      _exit(rc);
    }
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0) << c.name << ": the save failed instead of running to its end";
      t.points = point - 1;
      break;
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << c.name << " at " << point;
    const ShopState found = stateOf(work);
    if (found != before && found != after) t.mixed.push_back(point);
    EXPECT_TRUE(lockIsFree(work)) << c.name << ": lock left held after a kill at write point " << point;
    EXPECT_FALSE(work.openQuotes()->saveInterrupted()) << c.name << " at " << point;
  }
  return t;
}

TEST(CrashDuringSave, KilledAtAnyWritePointTheFilesHoldTheOldQuoteOrTheNewOneWhole) {
  std::ostringstream report;
  for (const Case& c : kCases) {
    const Tally t = killAtEveryWritePoint(c);
    EXPECT_GT(t.points, 10) << c.name;
    std::string points;
    for (int p : t.mixed) points += " " + std::to_string(p);
    EXPECT_TRUE(t.mixed.empty()) << c.name << ": a mixed or broken quote after a kill at write point" << points;
    report << c.name << ": " << t.mixed.size() << " of " << t.points << " kill points mixed; ";
  }
  std::cout << "[ tally    ] " << report.str() << "\n";
  RecordProperty("killPoints", report.str());
}

// A write that fails (a full disk, a network that went away) in the middle of a save: the save
// puts back what it had written before it reports the error, so the station that goes on after
// "File In Use" or the error message finds the old quote.
TEST(CrashDuringSave, AFailedWriteAtAnyPointLeavesTheOldQuote) {
  for (const Case& c : kCases) {
    QuoteShop base;
    for (int tag = 1; tag <= 10; ++tag) save(base, worksheetFor(tag));
    const SharedState worksheet = c.prepare(base);
    const ShopState before = stateOf(base);
    bool completed = false;
    for (int point = 1; point < 100 && !completed; ++point) {
      QuoteShop work;
      copyShop(base, work);
      auto quotes = work.openQuotes();
      auto freeSlots = work.openFreeSlots();
      SharedState s = worksheet;
      SaveRequest r;
      r.entry = SaveEntry::Worksheet;
      armWriteFault(point, WriteFault::Fail);
      try {
        saveQuote(s, *quotes, *freeSlots, r);
        completed = true;
      } catch (const BasicError& e) {
        EXPECT_EQ(e.number(), kErrDeviceIO);
      }
      armWriteFault(0, WriteFault::None);
      if (completed) break;
      EXPECT_EQ(readWholeFile(work.path("QUOTE.DAT"), kDataFileLimit), before.quote) << c.name << " at " << point;
      EXPECT_EQ(stateOf(work), before) << c.name << ": write point " << point;
      EXPECT_TRUE(lockIsFree(work)) << c.name << " at " << point;
    }
    EXPECT_TRUE(completed) << c.name;
  }
}

}  // namespace
}  // namespace est
