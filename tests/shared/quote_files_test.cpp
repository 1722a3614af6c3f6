#include "shared/quote_files.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include <stdlib.h>

#include <filesystem>
#include <functional>

#include "platform/error.h"
#include "shared/number_counter.h"
#include "shared/purge_list.h"

namespace est {
namespace {

using testsupport::TempDir;

std::string fileBytes(const std::string& path) { return readWholeFile(path).value_or(""); }

using testsupport::errorOf;

// ---------------------------------------------------------------------------------------------
// purge.dat

std::string purgeRecords(std::initializer_list<const char*> texts) {
  std::string out;
  for (const char* t : texts) {
    std::string r(t);
    r.resize(10, ' ');
    out += r;
  }
  return out;
}

TEST(PurgeList, PushesAndPopsAsAStackOfNumberText) {
  TempDir dir;
  PurgeList list(dir / "purge.dat");
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.pop(), std::nullopt);

  list.push(12);
  list.push(7);
  EXPECT_EQ(fileBytes(dir / "purge.dat"), purgeRecords({" 3", " 12", " 7"}));
  EXPECT_EQ(list.slots(), (std::vector<int64_t>{12, 7}));
  EXPECT_EQ(list.pop(), 7);
  EXPECT_EQ(list.pop(), 12);
  EXPECT_EQ(list.pop(), std::nullopt);
  // Popping lowers only the count; the entries stay where they were.
  EXPECT_EQ(fileBytes(dir / "purge.dat"), purgeRecords({" 1", " 12", " 7"}));
  list.push(40000);
  EXPECT_EQ(fileBytes(dir / "purge.dat"), purgeRecords({" 2", " 40000", " 7"}));
}

TEST(PurgeList, AGroupPurgeIsReusedFromTheTopDown) {
  TempDir dir;
  PurgeList list(dir / "purge.dat");
  list.pushRange(3, 5);
  EXPECT_EQ(fileBytes(dir / "purge.dat"), purgeRecords({" 4", " 3", " 4", " 5"}));
  EXPECT_EQ(list.pop(), 5);
  EXPECT_EQ(list.pop(), 4);
  EXPECT_EQ(list.pop(), 3);
  EXPECT_EQ(list.pop(), std::nullopt);
}

TEST(PurgeList, ARestoreTakesTheSlotOutWhereverItStands) {
  TempDir dir;
  PurgeList list(dir / "purge.dat");
  list.pushRange(3, 6);
  EXPECT_TRUE(list.remove(4));
  EXPECT_EQ(list.slots(), (std::vector<int64_t>{3, 5, 6}));
  EXPECT_FALSE(list.remove(4));
  EXPECT_TRUE(list.remove(6));
  EXPECT_EQ(list.slots(), (std::vector<int64_t>{3, 5}));
  EXPECT_EQ(list.top(), 3);
}

TEST(PurgeList, ACountOfOneOrLessOrUnreadableTextIsAnEmptyList) {
  for (const char* first : {" 1", " 0", "-4", "abc", ""}) {
    SCOPED_TRACE(first);
    TempDir dir;
    writeFileAtomically(dir / "purge.dat", purgeRecords({first, " 9"}));
    PurgeList list(dir / "purge.dat");
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.pop(), std::nullopt);
    list.push(8);
    EXPECT_EQ(list.slots(), std::vector<int64_t>{8});
  }
  // A top entry that holds no slot gives none, as does a count beyond the file.
  TempDir dir;
  writeFileAtomically(dir / "purge.dat", purgeRecords({" 3", " 9", " 0"}));
  PurgeList list(dir / "purge.dat");
  EXPECT_EQ(list.pop(), std::nullopt);
  EXPECT_EQ(list.top(), 2);
  writeFileAtomically(dir / "purge.dat", purgeRecords({" 9999999", " 9"}));
  PurgeList corrupt(dir / "purge.dat");
  EXPECT_EQ(corrupt.top(), 2);
  EXPECT_EQ(corrupt.pop(), 9);
}

// "1E+30" is ten characters of number text too: no slot, and no integer.
TEST(PurgeList, NumbersBeyondAnySlotAreNoSlots) {
  TempDir dir;
  writeFileAtomically(dir / "purge.dat", purgeRecords({"1E+30", " 9"}));
  EXPECT_EQ(PurgeList(dir / "purge.dat").count(), 0);
  writeFileAtomically(dir / "purge.dat", purgeRecords({" 3", " 9", "-1E+30"}));
  PurgeList list(dir / "purge.dat");
  EXPECT_EQ(list.entry(3), 0);
  EXPECT_EQ(list.pop(), std::nullopt);
  EXPECT_EQ(list.pop(), 9);
  // Ten characters hold seven significant digits: a larger slot number is refused, not cut.
  EXPECT_EQ(errorOf([&] { list.push(10000000); }), kErrOverflow);
  list.push(9999999);
  EXPECT_EQ(list.slots(), std::vector<int64_t>{9999999});
}

TEST(PurgeList, AWriteRefusedByAnotherStationsLockRaises70) {
  TempDir dir;
  PurgeList mine(dir / "purge.dat");
  mine.push(5);
  RecordFile other(dir / "purge.dat", 10);
  other.lockRecord(1);
  EXPECT_EQ(errorOf([&] { mine.push(6); }), kErrPermissionDenied);
  other.unlockRecord(1);
  mine.push(6);
  EXPECT_EQ(mine.slots(), (std::vector<int64_t>{5, 6}));
}

TEST(PurgeList, TheRebuildWritesEntriesAndThenTheTop) {
  TempDir dir;
  PurgeList list(dir / "purge.dat");
  list.writeEntry(2, 2);
  list.writeEntry(3, 7);
  list.writeTop(3);
  EXPECT_EQ(fileBytes(dir / "purge.dat"), purgeRecords({" 3", " 2", " 7"}));
  list.writeTop(0);
  EXPECT_EQ(list.count(), 0);
}

// ---------------------------------------------------------------------------------------------
// The number counter

TEST(NumberCounter, AssigningTakesTheStoredNumberAndStoresTheNextOne) {
  TempDir dir;
  writeFileAtomically(dir / "QUOTENUM.DAT", "10245    00008120 ");
  NumberCounter counter(dir / "QUOTENUM.DAT");
  EXPECT_EQ(counter.read().quote, "10245");
  EXPECT_EQ(counter.read().job, "00008120");

  EXPECT_EQ(counter.assign(CounterKind::Quote), "10245");
  EXPECT_EQ(fileBytes(dir / "QUOTENUM.DAT"), "10246    00008120 ");
  EXPECT_EQ(counter.assign(CounterKind::Job), "00008120");
  EXPECT_EQ(fileBytes(dir / "QUOTENUM.DAT"), "10246    8121     ");

  counter.write(CounterKind::Quote, "500");
  EXPECT_EQ(fileBytes(dir / "QUOTENUM.DAT"), "500      8121     ");
  EXPECT_EQ(followingNumber("99999"), "100000");
  EXPECT_EQ(followingNumber(""), "1");
}

TEST(NumberCounter, TheRecordIsLockedWhileItIsRewritten) {
  TempDir dir;
  NumberCounter counter(dir / "QUOTENUM.DAT");
  counter.write(CounterKind::Job, "7");
  RecordFile other(dir / "QUOTENUM.DAT", 18);
  other.lockRecord(1);
  EXPECT_EQ(errorOf([&] { counter.assign(CounterKind::Job); }), kErrPermissionDenied);
  other.unlockRecord(1);
  EXPECT_EQ(counter.assign(CounterKind::Job), "7");
  EXPECT_EQ(counter.read().job, "8");
}

// ---------------------------------------------------------------------------------------------
// The three quote files together

QuoteFilePaths pathsIn(const TempDir& dir) {
  return {dir / "QUOTE.DAT", dir / "QUOTEDET.DAT", dir / "QUOTEIDX.DAT", dir / "purge.dat"};
}

SharedState someQuote() {
  SharedState s;
  s.quoteNumber() = "10245";
  s.customerName() = "Old Mill Bakery";
  s.jobNumber() = "00008120";
  s.dueDate() = "05/01/24";
  s.description() = "Menu 8.5 x 14";
  s.quantity1() = 500;
  s.contactName() = "Rosa Bellini";
  return s;
}

TEST(QuoteFiles, ASaveGoesToItsSlotsRecordsAndTheHeaderNamesTheLastSaved) {
  TempDir dir;
  QuoteFiles files(pathsIn(dir));
  EXPECT_EQ(files.slotCount(), 0);
  SharedState s = someQuote();
  for (int64_t slot : {1, 3}) {
    files.writeQuote(slot, buildQuoteRecords(s, slot, 0));
    files.updateFileHeader(slot, 2.5f);
    files.writeDetail(slot, buildDetailRecords(s, slot));
    files.writeIndex(slot, buildIndexRecord(s, slot));
  }
  EXPECT_EQ(files.slotCount(), 3);
  EXPECT_EQ(files.file(QuoteFileId::Quote).length(), 3 * 640);
  EXPECT_EQ(files.file(QuoteFileId::Index).length(), 3 * 28);
  EXPECT_TRUE(files.slotInUse(1));
  EXPECT_FALSE(files.slotInUse(2));  // the gap reads as zero bytes: a free slot
  EXPECT_TRUE(files.slotInUse(3));

  // Slot 1's record E carries the header: the slot saved last and its carried value.
  const std::string header = files.readQuoteRecord(1, 5);
  EXPECT_EQ(readNumber(header, QuoteEField::kSlotNumber), 3);
  EXPECT_EQ(readNumber(header, QuoteEField::kCarriedValue), 2.5f);

  SharedState back;
  loadQuoteSlot(back, files.readQuote(3), 3);
  loadQuoteDetail(back, files.readDetail(3));
  EXPECT_EQ(back.customerName(), "Old Mill Bakery");
  EXPECT_EQ(back.contactName(), "Rosa Bellini");
  const IndexEntry entry = readIndexEntry(files.readIndex(3));
  EXPECT_EQ(entry.slotNumber, 3);
  EXPECT_EQ(entry.quoteNumber, "10245");
  EXPECT_EQ(entry.jobNumber, "00008120");
  EXPECT_EQ(entry.dueDate, "05/01/24");
}

TEST(QuoteFiles, PurgeAndRestoreTouchOnlyTheMarkerAndTheIndex) {
  TempDir dir;
  QuoteFiles files(pathsIn(dir));
  SharedState s = someQuote();
  files.writeQuote(1, buildQuoteRecords(s, 1, 0));
  files.writeIndex(1, buildIndexRecord(s, 1));
  const std::string before = files.readQuoteRecord(1, 1);

  files.setMarker(1, 0);
  EXPECT_FALSE(files.slotInUse(1));
  EXPECT_EQ(files.readQuoteRecord(1, 1).substr(2), before.substr(2));
  files.clearIndexSlot(1);
  EXPECT_EQ(readIndexEntry(files.readIndex(1)).slotNumber, 0);
  EXPECT_EQ(readIndexEntry(files.readIndex(1)).quoteNumber, "10245");
  files.blankIndex(1);
  EXPECT_EQ(files.readIndex(1), std::string(2, '\0') + std::string(26, ' '));

  files.setMarker(1, slotMarkerFor(1));
  EXPECT_EQ(files.readQuoteRecord(1, 1), before);
}

TEST(QuoteFiles, LocksArePassedThroughAndAFileNotOpenedRaises52) {
  TempDir dir;
  QuoteFiles files({dir / "QUOTE.DAT", "", "", ""});
  QuoteFiles other({dir / "QUOTE.DAT", "", "", ""});
  files.lockFile(QuoteFileId::Quote);
  EXPECT_EQ(errorOf([&] { other.lockRecord(QuoteFileId::Quote, 1); }), kErrPermissionDenied);
  files.unlockFile(QuoteFileId::Quote);
  other.lockRecord(QuoteFileId::Quote, 1);
  other.unlockRecord(QuoteFileId::Quote, 1);
  EXPECT_EQ(errorOf([&] { files.readIndex(1); }), kErrBadFileNameOrNumber);
  EXPECT_EQ(errorOf([&] { files.readDetail(1); }), kErrBadFileNameOrNumber);
}

TEST(QuoteFiles, FileKindsGiveEachRecordItsLayout) {
  const FileKind& quote = quoteFileKind();
  EXPECT_EQ(quote.recordLength, 128);
  EXPECT_EQ(quote.fill, '\0');  // a never-written slot is a free one
  for (int64_t n : {1, 6, 40000 * 5 - 4}) EXPECT_EQ(quote.layoutFor(n), &quoteRecordLayout(1)) << n;
  EXPECT_EQ(quote.layoutFor(5), &quoteRecordLayout(5));
  EXPECT_EQ(quote.layoutFor(9), &quoteRecordLayout(4));
  EXPECT_EQ(quote.layoutFor(0), nullptr);
  EXPECT_EQ(quoteDetailFileKind().layoutFor(7), &detailRecordLayout(2));
  EXPECT_EQ(quoteIndexFileKind().recordLength, 28);
  EXPECT_EQ(quoteIndexFileKind().layoutFor(3), &indexRecordLayout());
  EXPECT_EQ(numberCounterFileKind().recordLength, 18);
  EXPECT_EQ(numberCounterFileKind().layoutFor(1)->find("nextJobNumber")->offset, 9);
  EXPECT_EQ(numberCounterFileKind().layoutFor(2), nullptr);
  EXPECT_EQ(purgeListFileKind().recordLength, 10);
  EXPECT_EQ(purgeListFileKind().usualFileName, "purge.dat");
  EXPECT_NE(purgeListFileKind().layoutFor(12), nullptr);
}

// ---------------------------------------------------------------------------------------------
// A made-up shop

TEST(QuoteFiles, SynthesizedQuotesReadBackThroughTheRetrieve) {
  TempDir dir;
  const QuoteFilePaths p = pathsIn(dir);
  synthesizeQuotes(p.quote, p.detail, p.index, 300, 42);
  QuoteFiles files(p);
  ASSERT_EQ(files.slotCount(), 300);
  EXPECT_EQ(files.file(QuoteFileId::Detail).length(), 300 * 640);
  EXPECT_EQ(files.file(QuoteFileId::Index).length(), 300 * 28);
  EXPECT_EQ(readNumber(files.readQuoteRecord(1, 5), QuoteEField::kSlotNumber), 300);

  int purged = 0;
  int jobs = 0;
  int longDescriptions = 0;
  for (int64_t slot = 1; slot <= 300; ++slot) {
    const IndexEntry entry = readIndexEntry(files.readIndex(slot));
    if (!files.slotInUse(slot)) {
      ++purged;
      EXPECT_EQ(entry.slotNumber, 0);
      continue;
    }
    EXPECT_EQ(entry.slotNumber, slot);
    SharedState s;
    loadQuoteSlot(s, files.readQuote(slot), slot);
    loadQuoteDetail(s, files.readDetail(slot));
    EXPECT_FALSE(s.customerName().empty());
    EXPECT_GT(s.quantity1(), 0);
    EXPECT_GT(s.resultsQty1[31], 0);
    EXPECT_EQ(s.quoteNumber(), entry.quoteNumber);
    EXPECT_EQ(s.dueDate().size(), 8u);
    if (!s.jobNumber().empty()) ++jobs;
    if (s.description().size() > 48) ++longDescriptions;
  }
  EXPECT_GT(purged, 0);
  EXPECT_LT(purged, 60);
  EXPECT_GT(jobs, 30);
  EXPECT_GT(longDescriptions, 0);

  // The same seed makes the same files; another seed other ones.
  const std::string first = fileBytes(p.quote);
  synthesizeQuotes(p.quote, p.detail, p.index, 300, 42);
  EXPECT_EQ(fileBytes(p.quote), first);
  synthesizeQuotes(p.quote, p.detail, p.index, 10, 43);
  EXPECT_EQ(fileBytes(p.quote).size(), 6400u);
  EXPECT_NE(fileBytes(p.quote), first.substr(0, 6400));
}

}  // namespace
}  // namespace est
