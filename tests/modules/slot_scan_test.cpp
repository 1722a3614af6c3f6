#include "modules/slot_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/record_file.h"
#include "platform/virtual_console.h"
#include "shared/quote_slots.h"
#include "support/temp_dir.h"

namespace est {
namespace {

// A quote file and an index of `slots` slots whose bytes name their slot: record k of slot n
// begins with "n/k", index record n with "n".
class SlotScanFiles : public ::testing::Test {
 protected:
  void write(int64_t slots) {
    RecordFile q(dir_ / "QUOTE.DAT", kQuoteFileRecordLength);
    RecordFile ix(dir_ / "QUOTEIDX.DAT", 28);
    std::string quotes;
    std::string index;
    for (int64_t n = 1; n <= slots; ++n) {
      for (int k = 1; k <= kRecordsPerSlot; ++k) {
        std::string r = std::to_string(n) + "/" + std::to_string(k);
        r.resize(kQuoteFileRecordLength, ' ');
        quotes += r;
      }
      std::string r = std::to_string(n);
      r.resize(28, ' ');
      index += r;
    }
    RecordFile(dir_ / "QUOTE.DAT", static_cast<int>(quotes.size())).write(1, quotes);
    RecordFile(dir_ / "QUOTEIDX.DAT", static_cast<int>(index.size())).write(1, index);
    quote_ = RecordFile(dir_ / "QUOTE.DAT", kQuoteFileRecordLength);
    index_ = RecordFile(dir_ / "QUOTEIDX.DAT", 28);
  }

  SlotScan scanOf(int64_t first, int64_t last) {
    SlotScan scan;
    scan.files = {&quote_, &index_};
    scan.first = first;
    scan.last = last;
    return scan;
  }

  static std::string leading(std::string_view bytes) { return std::string(bytes.substr(0, bytes.find(' '))); }

  testsupport::TempDir dir_;
  RecordFile quote_;
  RecordFile index_;
  VirtualConsole console_;
  FixedClock clock_;
};

TEST_F(SlotScanFiles, HandsOverEverySlotWithItsRecordsInEitherOrderAcrossBlocks) {
  // More slots than one block of both files holds.
  const int64_t slots = kScanBlockBytes / (kSlotBytes + 28) * 2 + 7;
  write(slots);
  for (const bool descending : {false, true}) {
    std::vector<int64_t> seen;
    SlotScan scan = scanOf(3, slots);
    scan.descending = descending;
    scan.onSlot = [&](const ScannedSlot& s) {
      EXPECT_EQ(leading(s.index), std::to_string(s.slot));
      EXPECT_EQ(leading(s.quoteRecord(1)), std::to_string(s.slot) + "/1");
      EXPECT_EQ(leading(s.quoteRecord(5)), std::to_string(s.slot) + "/5");
      seen.push_back(s.slot);
      return ScanStep::Next;
    };
    const ScanResult r = runSlotScan(scan, console_, clock_);
    ASSERT_EQ(seen.size(), static_cast<size_t>(slots - 2)) << descending;
    EXPECT_EQ(seen.front(), descending ? slots : 3);
    EXPECT_EQ(seen.back(), descending ? 3 : slots);
    for (size_t i = 1; i < seen.size(); ++i) ASSERT_EQ(seen[i], seen[i - 1] + (descending ? -1 : 1));
    EXPECT_EQ(r.reason, ScanStop::End);
    EXPECT_EQ(r.slot, descending ? 3 : slots);
  }
  // A range past the end of the files reads as zero bytes (free slots), an empty one as nothing.
  SlotScan past = scanOf(slots + 1, slots + 2);
  int zeros = 0;
  past.onSlot = [&](const ScannedSlot& s) {
    zeros += s.index[0] == 0 && s.quoteRecord(1)[0] == 0;
    return ScanStep::Next;
  };
  runSlotScan(past, console_, clock_);
  EXPECT_EQ(zeros, 2);
  EXPECT_EQ(runSlotScan(scanOf(5, 4), console_, clock_).slot, 0);
}

TEST_F(SlotScanFiles, HandsOverTheDetailFilesRecordsBesideTheQuoteFilesAcrossBlocks) {
  const int64_t slots = kScanBlockBytes / (2 * kSlotBytes) * 2 + 3;
  write(slots);
  // A detail file whose records read "Dn/k", one slot shorter than the quote file.
  std::string details;
  for (int64_t n = 1; n < slots; ++n) {
    for (int k = 1; k <= kRecordsPerSlot; ++k) {
      std::string r = "D" + std::to_string(n) + "/" + std::to_string(k);
      r.resize(kQuoteFileRecordLength, ' ');
      details += r;
    }
  }
  RecordFile(dir_ / "QUOTEDET.DAT", static_cast<int>(details.size())).write(1, details);
  const RecordFile detail(dir_ / "QUOTEDET.DAT", kQuoteFileRecordLength);
  SlotScan scan;
  scan.files = {&quote_, nullptr, &detail};
  scan.first = 1;
  scan.last = slots;
  int64_t seen = 0;
  scan.onSlot = [&](const ScannedSlot& s) {
    ++seen;
    EXPECT_TRUE(s.index.empty());
    EXPECT_EQ(leading(s.quoteRecord(2)), std::to_string(s.slot) + "/2");
    if (s.slot < slots) {
      EXPECT_EQ(leading(s.detailRecord(1)), "D" + std::to_string(s.slot) + "/1");
      EXPECT_EQ(leading(s.detailRecord(5)), "D" + std::to_string(s.slot) + "/5");
    } else {
      // Past the end of the detail file: zero bytes.
      EXPECT_EQ(s.detail, std::string(kSlotBytes, '\0'));
    }
    return ScanStep::Next;
  };
  runSlotScan(scan, console_, clock_);
  EXPECT_EQ(seen, slots);
}

TEST_F(SlotScanFiles, ShowsTheFirstSlotThenOnTheClockAndTheSlotWhereItStopped) {
  write(20000);
  clock_.setStepPerReading(0.002);
  std::vector<std::pair<int64_t, int64_t>> shown;
  int polls = 0;
  console_.whilePolling([&](VirtualConsole&) { ++polls; });
  SlotScan scan = scanOf(1, 20000);
  scan.onSlot = [](const ScannedSlot& s) { return s.slot == 15000 ? ScanStep::Stop : ScanStep::Next; };
  scan.onKey = [](Key, int64_t) { return ScanKeyOutcome{}; };
  scan.onProgress = [&](int64_t from, int64_t to) { shown.emplace_back(from, to); };
  const double start = clock_.secondsSinceMidnight();
  const ScanResult r = runSlotScan(scan, console_, clock_);
  const double took = clock_.secondsSinceMidnight() - start;
  EXPECT_EQ(r.reason, ScanStop::BySlot);
  EXPECT_EQ(r.slot, 15000);
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown.front(), std::make_pair(int64_t{1}, int64_t{1}));
  EXPECT_EQ(shown.back().second, 15000);
  // Every slot is in exactly one update, in order.
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i].first, shown[i - 1].second + 1);
  // No more than the clock allows: a few dozen a second (on its own clock and at every poll), and
  // a poll about every 50 ms.
  EXPECT_LE(static_cast<double>(shown.size()), took / kScanShowSeconds + took / kScanPollSeconds + 3);
  EXPECT_LE(static_cast<double>(polls), took / kScanPollSeconds + 2);
  EXPECT_GE(static_cast<double>(polls), took / kScanPollSeconds - 2);
}

TEST_F(SlotScanFiles, AKeyTypedAheadIsTakenAfterTheFirstSlotAndAJumpReadsTheFilesAgain) {
  write(3000);
  clock_.setStepPerReading(0.002);
  // Typed ahead: the poll after slot 1 takes it.
  console_.type("x");
  std::vector<std::pair<Key, int64_t>> keys;
  std::vector<std::string> seen;
  bool jumped = false;
  int64_t current = 0;
  console_.whilePolling([&](VirtualConsole& c) {
    if (jumped || current < 2000) return;
    // Another station writes slot 1500 while the scan is past it; the jump goes back over it.
    std::string r = "changed";
    r.resize(28, ' ');
    index_.write(1500, r);
    c.type("j");
    jumped = true;
  });
  SlotScan scan = scanOf(1, 3000);
  scan.files.quote = nullptr;
  scan.onSlot = [&](const ScannedSlot& s) {
    current = s.slot;
    if (s.slot == 1500) seen.push_back(leading(s.index));
    return ScanStep::Next;
  };
  scan.onKey = [&](Key k, int64_t slot) {
    keys.emplace_back(k, slot);
    ScanKeyOutcome out;
    if (k == 'j') out.jumpTo = 1400;
    if (k == 'q') out.stop = true;
    return out;
  };
  const ScanResult r = runSlotScan(scan, console_, clock_);
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.front(), std::make_pair(Key{'x'}, int64_t{1}));
  ASSERT_TRUE(jumped);
  EXPECT_EQ(seen, (std::vector<std::string>{"1500", "changed"}));
  EXPECT_EQ(r.reason, ScanStop::End);
  EXPECT_EQ(r.slot, 3000);

  // A key that stops the scan stops it where it was polled.
  console_.whilePolling({});
  console_.type("q");
  scan.first = 1;
  const ScanResult stopped = runSlotScan(scan, console_, clock_);
  EXPECT_EQ(stopped.reason, ScanStop::ByKey);
  EXPECT_EQ(stopped.key, 'q');
  EXPECT_EQ(stopped.slot, 1);
}

}  // namespace
}  // namespace est
