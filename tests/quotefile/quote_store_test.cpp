#include "quotefile/quote_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/error.h"
#include "quotefile/quote_store_fixture.h"
#include "shared/encoding.h"
#include "shared/numbers.h"

namespace est {
namespace {

using testing::QuoteShop;
using testing::quoteWorksheet;

struct Station {
  std::unique_ptr<QuoteFiles> quotes;
  std::unique_ptr<PurgeList> freeSlots;
  explicit Station(const QuoteShop& shop) : quotes(shop.openQuotes()), freeSlots(shop.openFreeSlots()) {}
};

SaveRequest requestFor(SaveEntry entry) {
  SaveRequest r;
  r.entry = entry;
  return r;
}

SaveOutcome saveNew(Station& st, int tag, SaveEntry entry = SaveEntry::Worksheet) {
  SharedState s = quoteWorksheet(tag);
  return saveQuote(s, *st.quotes, *st.freeSlots, requestFor(entry));
}

std::string bytesOf(const std::string& path) { return readWholeFile(path).value_or(""); }

// The slots' quote numbers, 0 for a free slot.
std::vector<int> quoteNumbersBySlot(const QuoteFiles& f) {
  std::vector<int> out;
  for (int64_t slot = 1; slot <= f.slotCount(); ++slot) {
    out.push_back(f.slotInUse(slot) ? static_cast<int>(basicVal(f.readQuoteRecord(slot, 1).substr(2, 8))) : 0);
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Save

TEST(SaveQuote, PracticeEstimateWritesNothing) {
  struct Case {
    SaveEntry entry;
    float mode;
    bool menuMessage;
  };
  for (const Case& c : {Case{SaveEntry::Menu, 1, true}, Case{SaveEntry::Worksheet, 0, false},
                        Case{SaveEntry::FrontDesk, 1, false}}) {
    QuoteShop shop;
    Station st(shop);
    SharedState s = quoteWorksheet(1);
    s.estimateMode = c.mode;
    std::vector<std::string> said;
    SaveRequest r;
    r.entry = c.entry;
    r.message = [&](std::string_view m) { said.emplace_back(m); };
    const SaveOutcome out = saveQuote(s, *st.quotes, *st.freeSlots, r);
    EXPECT_EQ(out.status, SaveStatus::Practice);
    EXPECT_EQ(st.quotes->slotCount(), 0);
    for (const char* name : {"QUOTE.DAT", "QUOTEDET.DAT", "QUOTEIDX.DAT", "purge.dat"}) {
      EXPECT_EQ(bytesOf(shop.path(name)), "") << name;
    }
    EXPECT_EQ(s.savedSlot, 0);
    const bool refused = !said.empty() && said.back() == "Practice Estimates Cannot Be Saved. Press Any Key";
    EXPECT_EQ(refused, c.menuMessage);
  }
}

TEST(SaveQuote, FromTheMenuASavedQuoteIsOnlyWrittenOverWhenConfirmed) {
  QuoteShop shop;
  Station st(shop);
  ASSERT_EQ(saveNew(st, 1).slot, 1);
  const std::string before = bytesOf(shop.path("QUOTE.DAT"));

  // The quote of slot 1, retrieved and given to another customer.
  SharedState s = quoteWorksheet(2);
  s.quoteNumber() = "5001";
  s.savedSlot = 1;
  SaveRequest r;
  EXPECT_EQ(saveQuote(s, *st.quotes, *st.freeSlots, r).status, SaveStatus::Declined);
  EXPECT_EQ(bytesOf(shop.path("QUOTE.DAT")), before);

  std::vector<std::string> said;
  r.saveOverConfirmed = true;
  r.message = [&](std::string_view m) { said.emplace_back(m); };
  s.pricingMethod() = 3;
  const SaveOutcome out = saveQuote(s, *st.quotes, *st.freeSlots, r);
  EXPECT_EQ(out.status, SaveStatus::Saved);
  EXPECT_EQ(out.slot, 1);
  EXPECT_EQ(s.pricingMethod(), 2);
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.front(), "This is a Saved Quote for Customer 2 - # 5001");
}

TEST(SaveQuote, SavingOverSlotSevenOfTenRewritesItInPlace) {
  QuoteShop shop;
  Station st(shop);
  for (int tag = 1; tag <= 10; ++tag) ASSERT_EQ(saveNew(st, tag).slot, tag);
  const std::string before = bytesOf(shop.path("QUOTE.DAT"));

  // Quote 5007 retrieved from slot 7 and revised.
  SharedState s = quoteWorksheet(77);
  s.quoteNumber() = "5007";
  s.savedSlot = 7;
  const SaveOutcome out = saveQuote(s, *st.quotes, *st.freeSlots, requestFor(SaveEntry::Worksheet));
  EXPECT_EQ(out.slot, 7);
  EXPECT_EQ(out.source, SlotSource::SavedSlot);
  EXPECT_EQ(st.quotes->slotCount(), 10);
  EXPECT_EQ(quoteNumbersBySlot(*st.quotes),
            (std::vector<int>{5001, 5002, 5003, 5004, 5005, 5006, 5007, 5008, 5009, 5010}));
  EXPECT_EQ(readTrimmed(st.quotes->readQuoteRecord(7, 1), QuoteAField::kCustomerName), "Customer 77");
  // Beside slot 7 only the file header in slot 1's record E changes.
  const std::string after = bytesOf(shop.path("QUOTE.DAT"));
  ASSERT_EQ(after.size(), before.size());
  for (int64_t r = 1; r <= 50; ++r) {
    if (r == 5 || (r >= 31 && r <= 35)) continue;
    EXPECT_EQ(after.substr((r - 1) * 128, 128), before.substr((r - 1) * 128, 128)) << "record " << r;
  }
  EXPECT_EQ(readNumber(st.quotes->readQuoteRecord(1, 5), QuoteEField::kSlotNumber), 7);
  EXPECT_EQ(readIndexEntry(st.quotes->readIndex(7)).quoteNumber, "5007");
  EXPECT_EQ(s.savedSlot, 7);
}

TEST(SaveQuote, ASavedSlotBeyondTheFileTakesTheFreeSlotListThenGrowsTheFile) {
  QuoteShop shop;
  Station st(shop);
  for (int tag = 1; tag <= 10; ++tag) saveNew(st, tag);
  ASSERT_EQ(purgeSlot(*st.quotes, *st.freeSlots, "4"), PurgeStatus::Purged);

  SharedState s = quoteWorksheet(12);
  s.savedSlot = 12;
  SaveOutcome out = saveQuote(s, *st.quotes, *st.freeSlots, requestFor(SaveEntry::Worksheet));
  EXPECT_EQ(out.slot, 4);
  EXPECT_EQ(out.source, SlotSource::FreeList);
  EXPECT_EQ(st.freeSlots->count(), 0);
  EXPECT_EQ(s.savedSlot, 4);

  s = quoteWorksheet(13);
  s.savedSlot = 12;
  out = saveQuote(s, *st.quotes, *st.freeSlots, requestFor(SaveEntry::Worksheet));
  EXPECT_EQ(out.slot, 11);
  EXPECT_EQ(out.source, SlotSource::Appended);
  EXPECT_EQ(st.quotes->slotCount(), 11);
  EXPECT_EQ(readNumber(st.quotes->readQuoteRecord(1, 5), QuoteEField::kSlotNumber), 11);
}

// Station A retrieves slot 2; B purges it; C saves a new quote, which takes slot 2 again; then A
// saves "its" quote over slot 2. C's quote must stay, and A's goes in as a new one.
TEST(SaveQuote, ASaveOverASlotThatAnotherStationReusedMeanwhileGoesInAsANewQuote) {
  QuoteShop shop;
  Station a(shop), b(shop), c(shop);
  for (int tag = 1; tag <= 10; ++tag) saveNew(c, tag);

  SharedState mine;
  ASSERT_EQ(retrieveSlot(mine, *a.quotes, "2").status, RetrieveStatus::Loaded);
  ASSERT_EQ(mine.savedSlot, 2);
  ASSERT_EQ(purgeSlot(*b.quotes, *b.freeSlots, "2"), PurgeStatus::Purged);
  ASSERT_EQ(saveNew(c, 42).slot, 2);
  const QuoteRecords theirs = c.quotes->readQuote(2);

  mine.description() = "Revised by station A";
  const SaveOutcome out = saveQuote(mine, *a.quotes, *a.freeSlots, requestFor(SaveEntry::Worksheet));
  EXPECT_EQ(out.status, SaveStatus::Saved);
  EXPECT_EQ(out.staleSlot, 2);
  EXPECT_EQ(out.slot, 11);
  EXPECT_EQ(out.source, SlotSource::Appended);
  EXPECT_EQ(mine.savedSlot, 11);
  EXPECT_EQ(c.quotes->readQuote(2).record, theirs.record) << "station C's quote was written over";
  EXPECT_EQ(staleSlotMessage(out), "Record # 2 Now Holds Another Quote: Saved As Record # 11. Press Any Key");

  SharedState back;
  ASSERT_EQ(retrieveSlot(back, *b.quotes, "11").status, RetrieveStatus::Loaded);
  EXPECT_EQ(back.quoteNumber(), "5002");
  EXPECT_EQ(back.description(), "Revised by station A");

  // A purged slot that nobody reused: the quote goes back into it, from the free-slot list.
  SharedState again;
  ASSERT_EQ(retrieveSlot(again, *a.quotes, "5").status, RetrieveStatus::Loaded);
  ASSERT_EQ(purgeSlot(*b.quotes, *b.freeSlots, "5"), PurgeStatus::Purged);
  const SaveOutcome back5 = saveQuote(again, *a.quotes, *a.freeSlots, requestFor(SaveEntry::Worksheet));
  EXPECT_EQ(back5.staleSlot, 5);
  EXPECT_EQ(back5.slot, 5);
  EXPECT_EQ(back5.source, SlotSource::FreeList);
  EXPECT_TRUE(a.freeSlots->slots().empty());
}

// The quote number and its part are the quote's identity; a job without a quote number is known
// by its job number.
TEST(SaveQuote, ASlotHoldsTheQuoteOfTheSameNumberAndPart) {
  QuoteShop shop;
  Station st(shop);
  SharedState part = quoteWorksheet(1);
  part.quoteNumber() = "5001.2";
  saveQuote(part, *st.quotes, *st.freeSlots, requestFor(SaveEntry::Worksheet));
  SharedState job = quoteWorksheet(2);
  job.estimateMode = 3;
  job.quoteNumber().clear();
  job.jobNumber() = "00008001";
  saveQuote(job, *st.quotes, *st.freeSlots, requestFor(SaveEntry::Worksheet));

  SharedState other = part;
  EXPECT_TRUE(slotHoldsQuoteOf(*st.quotes, 1, part));
  other.quoteNumber() = "5001.3";
  EXPECT_FALSE(slotHoldsQuoteOf(*st.quotes, 1, other));
  other.quoteNumber() = "5001";
  EXPECT_FALSE(slotHoldsQuoteOf(*st.quotes, 1, other));
  EXPECT_TRUE(slotHoldsQuoteOf(*st.quotes, 2, job));
  SharedState otherJob = job;
  otherJob.jobNumber() = "00008002";
  EXPECT_FALSE(slotHoldsQuoteOf(*st.quotes, 2, otherJob));
  EXPECT_FALSE(slotHoldsQuoteOf(*st.quotes, 1, job));
  ASSERT_EQ(purgeSlot(*st.quotes, *st.freeSlots, "1"), PurgeStatus::Purged);
  EXPECT_FALSE(slotHoldsQuoteOf(*st.quotes, 1, part));
}

TEST(SaveQuote, ADamagedFreeSlotListNeverSendsASaveOverAnotherQuote) {
  QuoteShop shop;
  Station st(shop);
  for (int tag = 1; tag <= 5; ++tag) saveNew(st, tag);
  ASSERT_EQ(purgeSlot(*st.quotes, *st.freeSlots, "2"), PurgeStatus::Purged);
  // Popped first: a slot that holds a quote, then one beyond the file.
  st.freeSlots->push(99);
  st.freeSlots->push(3);
  const std::vector<int> before = quoteNumbersBySlot(*st.quotes);

  SaveOutcome out = saveNew(st, 6);
  EXPECT_EQ(out.slot, 2);  // the one true free slot
  EXPECT_EQ(out.source, SlotSource::FreeList);
  std::vector<int> after = quoteNumbersBySlot(*st.quotes);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    if (i == 1) continue;
    EXPECT_EQ(after[i], before[i]) << "slot " << i + 1 << " was written over";
  }

  out = saveNew(st, 7);  // the list is used up: the file grows
  EXPECT_EQ(out.slot, 6);
  EXPECT_EQ(out.source, SlotSource::Appended);
}

TEST(SaveQuote, NetworkStationsAnnounceTheLockExceptForTheFrontDesk) {
  for (SaveEntry entry : {SaveEntry::Worksheet, SaveEntry::FrontDesk}) {
    QuoteShop shop;
    Station st(shop);
    SharedState s = quoteWorksheet(1);
    s.networkSetting() = "Network Sys";
    std::vector<std::string> said;
    SaveRequest r = requestFor(entry);
    r.message = [&](std::string_view m) { said.emplace_back(m); };
    saveQuote(s, *st.quotes, *st.freeSlots, r);
    const std::vector<std::string> expected =
        entry == SaveEntry::FrontDesk ? std::vector<std::string>{}
                                      : std::vector<std::string>{"Locking File...", "Unlocking File..."};
    EXPECT_EQ(said, expected);
  }
}

TEST(SaveQuote, AQuoteFileLockedByAnotherStationRaisesSeventyAndWritesNothing) {
  QuoteShop shop;
  Station mine(shop);
  Station other(shop);
  saveNew(mine, 1);
  const std::string before = bytesOf(shop.path("QUOTE.DAT"));
  other.quotes->lockFile(QuoteFileId::Quote);
  try {
    saveNew(mine, 2);
    ADD_FAILURE() << "the save went through a lock";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.number(), kErrPermissionDenied);
  }
  EXPECT_EQ(bytesOf(shop.path("QUOTE.DAT")), before);
  other.quotes->unlockFile(QuoteFileId::Quote);
  EXPECT_EQ(saveNew(mine, 2).slot, 2);
  // The save gave its own lock back.
  EXPECT_NO_THROW(other.quotes->lockFile(QuoteFileId::Quote));
}

TEST(SaveQuote, APartialSaveWritesRecordAAlone) {
  QuoteShop shop;
  Station st(shop);
  saveNew(st, 1);
  const std::string detail = bytesOf(shop.path("QUOTEDET.DAT"));
  const std::string index = bytesOf(shop.path("QUOTEIDX.DAT"));
  const QuoteRecords before = st.quotes->readQuote(1);

  SharedState s = quoteWorksheet(1);
  s.customerName() = "Renamed Customer";
  s.description() = "changed too";
  s.savedSlot = 1;
  SaveRequest r = requestFor(SaveEntry::Worksheet);
  r.partialSave = true;
  EXPECT_EQ(saveQuote(s, *st.quotes, *st.freeSlots, r).slot, 1);
  const QuoteRecords after = st.quotes->readQuote(1);
  EXPECT_EQ(readTrimmed(after[1], QuoteAField::kCustomerName), "Renamed Customer");
  for (int k = 2; k <= 5; ++k) EXPECT_EQ(after[k], before[k]) << k;
  EXPECT_EQ(bytesOf(shop.path("QUOTEDET.DAT")), detail);
  EXPECT_EQ(bytesOf(shop.path("QUOTEIDX.DAT")), index);
  EXPECT_NO_THROW(Station(shop).quotes->lockFile(QuoteFileId::Quote));
}

// Record A alone never makes a quote of its own: not past the end of the file, not over a slot
// that holds another quote now, not in practice mode's refusal either.
TEST(SaveQuote, APartialSaveWritesOnlyOverTheQuoteItWasReadFrom) {
  QuoteShop shop;
  Station st(shop);
  saveNew(st, 1);
  saveNew(st, 2);
  const std::string quotes = bytesOf(shop.path("QUOTE.DAT"));
  SaveRequest r = requestFor(SaveEntry::Worksheet);
  r.partialSave = true;
  for (float slot : {0.0f, 3.0f, 40000.0f, 2.0f}) {
    SharedState s = quoteWorksheet(1);  // quote 5001 is in slot 1, not in slot 2
    s.customerName() = "Renamed Customer";
    s.savedSlot = slot;
    EXPECT_EQ(saveQuote(s, *st.quotes, *st.freeSlots, r).status, SaveStatus::Declined) << slot;
  }
  EXPECT_EQ(bytesOf(shop.path("QUOTE.DAT")), quotes);
  SharedState practice = quoteWorksheet(1);
  practice.estimateMode = 1;
  practice.savedSlot = 1;
  practice.customerName() = "Renamed Customer";
  EXPECT_EQ(saveQuote(practice, *st.quotes, *st.freeSlots, r).slot, 1);
  EXPECT_EQ(readTrimmed(st.quotes->readQuoteRecord(1, 1), QuoteAField::kCustomerName), "Renamed Customer");
}

// ---------------------------------------------------------------------------------------------
// Save and retrieve

// What a retrieve gives back of a saved worksheet, as name = value lines.
std::vector<std::string> keptFields(const SharedState& s) {
  std::vector<std::string> out;
  auto text = [&](const std::string& name, const std::string& v) { out.push_back(name + "=" + v); };
  auto number = [&](const std::string& name, float v) { out.push_back(name + "=" + numberText(v)); };
  for (int k : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}) text("quoteHeader" + std::to_string(k), s.quoteHeader[k]);
  for (int k = 1; k <= 12; ++k) number("wsColumn1 " + std::to_string(k), s.wsColumn1[k]);
  // The stock cost comes from the stock, not from the quote.
  for (int k = 0; k <= 13; ++k) {
    if (k != 1) number("wsColumn2 " + std::to_string(k), s.wsColumn2[k]);
  }
  for (int k = 1; k <= 12; ++k) {
    if (k != 6) number("wsColumn3 " + std::to_string(k), s.wsColumn3[k]);
  }
  for (int k = 1; k <= 22; ++k) text("option" + std::to_string(k), s.optionEntries[k]);
  for (int k = 1; k <= 8; ++k) text("markup" + std::to_string(k), s.jobStrings[k]);
  text("markupsSet", s.markupsSetMark());
  text("contact", s.contactName());
  for (int k = 1; k <= 96; ++k) text("item" + std::to_string(k), s.productionItems[k]);
  text("pressDescription", s.pressDescription());
  for (int k = 4; k <= 7; ++k) text("pressText" + std::to_string(k), s.pressStrings[k]);
  text("stock", s.stockEntry());
  text("trim", s.trimEntry());
  text("fixedCost", s.fixedCostFlag());
  number("pricing", s.pricingMethod());
  number("camera", s.cameraHours());
  number("type", s.typesettingHours());
  number("art", s.artMinutes());
  number("bookMode", s.bookMode);
  for (int q = 1; q <= 3; ++q) {
    number("total" + std::to_string(q), (q == 1 ? s.resultsQty1 : q == 2 ? s.resultsQty2 : s.resultsQty3)[31]);
  }
  number("total4", s.calcWork[31]);
  number("savedSlot", s.savedSlot);
  number("estimateMode", s.estimateMode);
  return out;
}

void expectSameFields(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]);
}

std::string descriptionOf(size_t n) {
  std::string d;
  for (size_t i = 0; i < n; ++i) d += static_cast<char>('A' + i % 26);
  return d;
}

TEST(SaveAndRetrieve, KeepEveryField) {
  struct Case {
    const char* name;
    std::function<void(SharedState&)> change;
  };
  const std::vector<Case> cases = {
      {"plain quotation", [](SharedState&) {}},
      {"225-character description",
       [](SharedState& s) { s.description() = descriptionOf(kDescriptionInDetail); }},
      {"44-character description", [](SharedState& s) { s.description() = descriptionOf(44); }},
      {"production items",
       [](SharedState& s) {
         for (int k = 1; k <= 96; ++k) s.productionItems[k] = numberText(static_cast<float>(k % 8 == 0 ? k + 0.5f : k));
       }},
      {"job on a custom press with stock from the catalogue",
       [](SharedState& s) {
         s.estimateMode = 3;
         s.jobNumber() = "00012345";
         s.pressNumber() = 12;
         s.pressDescription() = "RYOBI 3302";
         for (int k = 4; k <= 7; ++k) s.pressStrings[k] = "P" + std::to_string(k);
         s.stockEntry() = "1042/Whit";
         s.replacedStockEntry() = "1042/White";
         s.fixedCostFlag() = "F";
         s.resultsQty1[31] = 0;
         s.calcWork[31] = 999.5f;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuoteShop shop;
    Station st(shop);
    saveNew(st, 1);
    SharedState saved = quoteWorksheet(2);
    c.change(saved);
    const SaveOutcome out = saveQuote(saved, *st.quotes, *st.freeSlots, requestFor(SaveEntry::Worksheet));
    ASSERT_EQ(out.slot, 2);
    saveNew(st, 3);

    SharedState loaded;
    const RetrieveOutcome got = retrieveSlot(loaded, *st.quotes, "2");
    ASSERT_EQ(got.status, RetrieveStatus::Loaded);
    EXPECT_EQ(loaded.retrievedFlag, 1);
    // The catalogue stock comes back as the entry the stock window last replaced.
    if (!saved.replacedStockEntry().empty() && saved.replacedStockEntry().find('/') != std::string::npos) {
      saved.stockEntry() = saved.replacedStockEntry();
    }
    expectSameFields(keptFields(loaded), keptFields(saved));
    EXPECT_EQ(loaded.lookupBuffers.substr(kLookupIndexOffset), st.quotes->readIndex(2));
  }
}

TEST(SaveAndRetrieve, ALongDescriptionWhoseDetailBelongsToAnotherQuoteKeepsTheShortForm) {
  QuoteShop shop;
  Station st(shop);
  SharedState s = quoteWorksheet(1);
  s.description() = descriptionOf(100);
  saveQuote(s, *st.quotes, *st.freeSlots, requestFor(SaveEntry::Worksheet));
  std::string c = st.quotes->readDetailRecord(1, 3);
  c[44] = '*';
  st.quotes->writeDetailRecord(1, 3, c);

  SharedState loaded;
  retrieveSlot(loaded, *st.quotes, "1");
  EXPECT_EQ(loaded.description(), descriptionOf(48));
}

TEST(Retrieve, NoNumberReturnsWithoutChangeAndABadOneAsksAgain) {
  QuoteShop shop;
  Station st(shop);
  for (int tag = 1; tag <= 3; ++tag) saveNew(st, tag);
  struct Case {
    const char* entry;
    RetrieveStatus status;
  };
  for (const Case& c : {Case{"", RetrieveStatus::Nothing}, Case{"0", RetrieveStatus::Nothing},
                        Case{"none", RetrieveStatus::Nothing}, Case{"4", RetrieveStatus::OutOfRange},
                        Case{"-2", RetrieveStatus::OutOfRange}}) {
    SharedState s = quoteWorksheet(9);
    s.retrievedFlag = 1;
    const SharedState before = s;
    EXPECT_EQ(retrieveSlot(s, *st.quotes, c.entry).status, c.status) << c.entry;
    EXPECT_TRUE(s == before) << c.entry;
  }
}

// Retrieved over a new job's worksheet, a quotation filed without a job number does not take that
// job's number: it comes back in quotation mode with none, and one filed as a job keeps its own.
TEST(Retrieve, AQuotationFiledWithoutAJobNumberTakesNoneFromTheWorksheetBefore) {
  QuoteShop shop;
  Station st(shop);
  saveNew(st, 1);
  SharedState job = quoteWorksheet(2);
  job.estimateMode = 3;
  job.jobNumber() = "00000777";
  saveQuote(job, *st.quotes, *st.freeSlots, requestFor(SaveEntry::Worksheet));
  struct Case {
    const char* slot;
    const char* job;
    float mode;
  };
  for (const Case& c : {Case{"1", "", 2}, Case{"2", "00000777", 3}}) {
    SharedState s;
    s.estimateMode = 3;
    s.jobNumber() = "00008122";
    ASSERT_EQ(retrieveSlot(s, *st.quotes, c.slot).status, RetrieveStatus::Loaded);
    EXPECT_EQ(s.jobNumber(), c.job) << c.slot;
    EXPECT_EQ(s.estimateMode, c.mode) << c.slot;
  }
}

TEST(Retrieve, CarriesRecordEValueIntoTheNextSave) {
  QuoteShop shop;
  Station st(shop);
  SharedState s = quoteWorksheet(1);
  SaveRequest r = requestFor(SaveEntry::Worksheet);
  r.carriedValue = 42.5f;
  saveQuote(s, *st.quotes, *st.freeSlots, r);
  SharedState loaded;
  EXPECT_EQ(retrieveSlot(loaded, *st.quotes, "1").carriedValue, 42.5f);
  EXPECT_EQ(readNumber(st.quotes->readQuoteRecord(1, 5), QuoteEField::kCarriedValue), 42.5f);
}

TEST(Retrieve, BookQuotesTakeTheirSectionsFromThePressKind) {
  struct Case {
    const char* press;
    float otherPlates;
    float runs, sheets, metal, other;
  };
  // Segments: 2 runs, 4 sheets, 6 plates, then 3 runs, 5 sheets and 1 plate more.
  const Case cases[] = {
      {"GTO 52/W", 0, 5, 6.5f, 7, 0},
      {"HEIDEL 40/P", 0, 3.5f, 6.5f, 7, 0},
      {"AB DICK", 2, 3.5f, 6.5f, 0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press);
    QuoteShop shop;
    {
      RecordFile cost(shop.path("COSTFILE.DAT"), kCostFileRecordLength);
      for (int64_t n = 1; n <= 3; ++n) cost.write(n, fixedText(n == 3 ? c.press : "SPARE", 15));
    }
    const CostFile costFile(shop.path("COSTFILE.DAT"));
    Station st(shop);
    SharedState s = quoteWorksheet(1);
    s.bookMode = 1;
    s.otherPlates() = c.otherPlates;
    const float segments[] = {0, 2, 4, 6, 3, 5, 1};
    for (int k = 1; k <= 6; ++k) s.bookValues[k] = segments[k];
    saveQuote(s, *st.quotes, *st.freeSlots, requestFor(SaveEntry::Worksheet));

    SharedState loaded;
    RetrieveRequest how;
    how.costFile = &costFile;
    retrieveSlot(loaded, *st.quotes, "1", how);
    EXPECT_EQ(trimField(loaded.pressView.element(2)), c.press);
    EXPECT_EQ(loaded.pressRuns(), c.runs);
    EXPECT_EQ(loaded.pressSheets(), c.sheets);
    EXPECT_EQ(loaded.metalPlates(), c.metal);
    EXPECT_EQ(loaded.otherPlates(), c.other);
    EXPECT_EQ(loaded.bookValues[4], 3);
  }
}

TEST(Retrieve, OtherQuotesDropTheirSegments) {
  QuoteShop shop;
  Station st(shop);
  SharedState s = quoteWorksheet(1);
  s.bookMode = 0;
  for (int k = 1; k <= 6; ++k) s.bookValues[k] = static_cast<float>(k);
  saveQuote(s, *st.quotes, *st.freeSlots, requestFor(SaveEntry::Worksheet));
  SharedState loaded;
  retrieveSlot(loaded, *st.quotes, "1");
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(loaded.bookValues[k], 0) << k;
  EXPECT_EQ(loaded.pressRuns(), s.pressRuns());
}

// ---------------------------------------------------------------------------------------------
// Purge and restore

TEST(Purge, AGroupPurgeIsRefilledFromItsLastSlot) {
  QuoteShop shop;
  Station st(shop);
  for (int tag = 1; tag <= 10; ++tag) saveNew(st, tag);
  EXPECT_EQ(purgeGroup(3, 5, *st.quotes, *st.freeSlots), PurgeStatus::Purged);
  for (int64_t slot = 3; slot <= 5; ++slot) {
    EXPECT_FALSE(st.quotes->slotInUse(slot));
    const IndexEntry e = readIndexEntry(st.quotes->readIndex(slot));
    EXPECT_EQ(e.slotNumber, 0);
    EXPECT_EQ(e.quoteNumber, std::to_string(5000 + slot));  // the group purge keeps the numbers
  }
  EXPECT_EQ(st.freeSlots->slots(), (std::vector<int64_t>{3, 4, 5}));

  std::vector<int64_t> filled;
  for (int tag = 21; tag <= 24; ++tag) filled.push_back(saveNew(st, tag).slot);
  EXPECT_EQ(filled, (std::vector<int64_t>{5, 4, 3, 11}));
}

TEST(Purge, ARangeOutsideTheFilePurgesNothing) {
  QuoteShop shop;
  Station st(shop);
  for (int tag = 1; tag <= 5; ++tag) saveNew(st, tag);
  const std::string before = bytesOf(shop.path("QUOTE.DAT"));
  for (auto [first, last] : {std::pair{0, 2}, std::pair{6, 6}, std::pair{3, 2}, std::pair{2, 6}}) {
    EXPECT_EQ(purgeGroup(first, last, *st.quotes, *st.freeSlots), PurgeStatus::OutOfRange);
  }
  EXPECT_EQ(bytesOf(shop.path("QUOTE.DAT")), before);
  EXPECT_EQ(st.freeSlots->count(), 0);
}

TEST(Purge, APurgedSlotOffersRestoreAndComesBackWhole) {
  QuoteShop shop;
  Station st(shop);
  for (int tag = 1; tag <= 3; ++tag) saveNew(st, tag);
  SharedState first;
  retrieveSlot(first, *st.quotes, "2");
  const QuoteRecords records = st.quotes->readQuote(2);

  EXPECT_EQ(purgeSlot(*st.quotes, *st.freeSlots, "0"), PurgeStatus::Nothing);
  EXPECT_EQ(purgeSlot(*st.quotes, *st.freeSlots, "4"), PurgeStatus::OutOfRange);
  EXPECT_EQ(purgeSlot(*st.quotes, *st.freeSlots, "2"), PurgeStatus::Purged);
  EXPECT_EQ(st.freeSlots->slots(), (std::vector<int64_t>{2}));
  const IndexEntry blank = readIndexEntry(st.quotes->readIndex(2));
  EXPECT_EQ(blank.slotNumber, 0);
  EXPECT_EQ(blank.quoteNumber, "");

  SharedState s = quoteWorksheet(9);
  const SharedState before = s;
  EXPECT_EQ(retrieveSlot(s, *st.quotes, "2").status, RetrieveStatus::EmptySlot);
  EXPECT_TRUE(s == before);

  restoreSlot(2, *st.quotes, *st.freeSlots, false);
  EXPECT_EQ(st.freeSlots->count(), 0);
  EXPECT_EQ(st.quotes->readQuote(2).record, records.record);
  SharedState again;
  EXPECT_EQ(retrieveSlot(again, *st.quotes, "2").status, RetrieveStatus::Loaded);
  expectSameFields(keptFields(again), keptFields(first));
}

TEST(Purge, RestoreTakesTheSlotFromTheMiddleOfTheList) {
  QuoteShop shop;
  Station st(shop);
  for (int tag = 1; tag <= 6; ++tag) saveNew(st, tag);
  for (const char* slot : {"1", "4", "6"}) purgeSlot(*st.quotes, *st.freeSlots, slot);
  restoreSlot(4, *st.quotes, *st.freeSlots, true);
  EXPECT_EQ(st.freeSlots->slots(), (std::vector<int64_t>{1, 6}));
  EXPECT_TRUE(st.quotes->slotInUse(4));
  EXPECT_NO_THROW(Station(shop).quotes->lockFile(QuoteFileId::Quote));
}

// ---------------------------------------------------------------------------------------------
// Finishing a retrieve and numbering

TEST(FinishWorksheetRetrieve, ChoosesTheWayBack) {
  struct Case {
    float mode;
    const char* customer;
    const char* quote;
    const char* job;
    float savedSlot;
    const char* code;
    float modeAfter;
    bool numbersKept;
  };
  const Case cases[] = {
      {2, "Harbor Lights", "5001", "", 4, "700", 2, true},
      {1, "Harbor Lights", "5001", "", 4, "700", 2, true},
      {1, "Harbor Lights", "5001", "00012", 4, "700", 3, true},
      {3, "Estimate Walk-in", "5001", "00012", 4, "700", 3, false},
      {3, "prospect", "5001", "00012", 4, "700", 3, false},
      {3, "Harbor Lights", "5001", "", 4, "700", 3, true},
      {0, "Harbor Lights", "", "", 4, "60", 0, true},
      {2, "Harbor Lights", "5001", "", 0, "60", 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.customer) + " mode " + numberText(c.mode));
    SharedState s;
    s.estimateMode = c.mode;
    s.customerName() = c.customer;
    s.quoteNumber() = c.quote;
    s.jobNumber() = c.job;
    s.savedSlot = c.savedSlot;
    s.retrievedFlag = 1;
    EXPECT_EQ(finishWorksheetRetrieve(s), c.code);
    EXPECT_EQ(s.returnCode, c.code);
    EXPECT_EQ(s.estimateMode, c.modeAfter);
    EXPECT_EQ(s.quoteNumber() == c.quote, c.numbersKept);
    const bool cleared = !c.numbersKept || c.mode == 0;
    EXPECT_EQ(s.savedSlot, cleared ? 0 : c.savedSlot);
    EXPECT_EQ(s.retrievedFlag, cleared ? 0 : 1);
  }
}

TEST(AssignNumber, TakesTheNextQuoteOrJobNumberOnce) {
  QuoteShop shop;
  NumberCounter counter(shop.path("QUOTENUM.DAT"));
  counter.write(CounterKind::Quote, "7001");
  counter.write(CounterKind::Job, "315");

  SharedState s;
  s.estimateMode = 2;
  s.jobNumber() = "stale";
  NumberAssignment a = assignNumber(s, counter);
  EXPECT_EQ(a.kind, AssignedKind::Quote);
  EXPECT_EQ(s.quoteNumber(), "7001");
  EXPECT_EQ(s.jobNumber(), "");
  EXPECT_EQ(assignNumber(s, counter).kind, AssignedKind::None);  // it has its number now

  s.estimateMode = 3;
  a = assignNumber(s, counter);
  EXPECT_EQ(a.kind, AssignedKind::Job);
  EXPECT_EQ(s.jobNumber(), "00000315");
  EXPECT_EQ(a.prompt, "Assigned Job # 00000315. Enter Revision:");
  EXPECT_EQ(counter.read().quote, "7002");
  EXPECT_EQ(counter.read().job, "316");

  applyJobRevision(s, a, "0");
  EXPECT_EQ(s.jobNumber(), "00000315");
  applyJobRevision(s, a, "00000315-1");
  EXPECT_EQ(s.jobNumber(), "00000315-1");
}

TEST(AssignNumber, LeavesPracticeEstimatesAndNumberedQuotesAlone) {
  QuoteShop shop;
  NumberCounter counter(shop.path("QUOTENUM.DAT"));
  counter.write(CounterKind::Quote, "7001");
  for (float mode : {0.0f, 1.0f}) {
    SharedState s;
    s.estimateMode = mode;
    EXPECT_EQ(assignNumber(s, counter).kind, AssignedKind::None);
  }
  SharedState s;
  s.estimateMode = 3;
  s.jobNumber() = "00000100";
  EXPECT_EQ(assignNumber(s, counter).kind, AssignedKind::None);
  EXPECT_EQ(counter.read().quote, "7001");
}

}  // namespace
}  // namespace est
