#include "modules/slot_scan.h"

#include <algorithm>

#include "shared/quote_slots.h"

namespace est {

namespace {

// The clock is looked at every so many slots, a number that follows the pace of the slots so
// that the readings come between one and a few milliseconds apart: often enough for the polls
// and the progress, rarely enough to cost nothing beside slots that take nanoseconds each.
constexpr int kFirstSlotsPerReading = 16;
constexpr int kMostSlotsPerReading = 4096;
constexpr double kReadingsAtLeast = 0.001;
constexpr double kReadingsAtMost = 0.004;

// Due when the interval has passed since `since`, or when the clock went back (midnight).
bool due(double now, double since, double interval) { return now - since >= interval || now < since; }

// The block of slots in memory: the bytes of each file for slots from..from + count - 1.
class SlotBlocks {
 public:
  explicit SlotBlocks(const SlotScan& scan) : scan_(scan) {
    int64_t bytesPerSlot = 0;
    if (scan.files.quote) bytesPerSlot += kSlotBytes;
    if (scan.files.detail) bytesPerSlot += kSlotBytes;
    if (scan.files.index) {
      indexLength_ = static_cast<size_t>(scan.files.index->recordLength());
      bytesPerSlot += scan.files.index->recordLength();
    }
    slotsPerBlock_ = bytesPerSlot > 0 ? std::max<int64_t>(1, kScanBlockBytes / bytesPerSlot) : kScanBlockBytes;
  }

  // Makes slot n and up to `wanted` slots after it in the order of the scan ready; returns how
  // many are (at least 1).
  int64_t prepare(int64_t n, int64_t wanted) {
    if (n < from_ || n >= from_ + count_) load(n);
    const int64_t inBlock = scan_.descending ? n - from_ + 1 : from_ + count_ - n;
    return std::min(wanted, inBlock);
  }
  const char* quoteAt(int64_t n) const {
    return scan_.files.quote ? quote_.data() + static_cast<size_t>(n - from_) * kSlotBytes : nullptr;
  }
  const char* detailAt(int64_t n) const {
    return scan_.files.detail ? detail_.data() + static_cast<size_t>(n - from_) * kSlotBytes : nullptr;
  }
  const char* indexAt(int64_t n) const {
    return scan_.files.index ? index_.data() + static_cast<size_t>(n - from_) * indexLength_ : nullptr;
  }
  size_t indexLength() const { return indexLength_; }

  // The next slot is read from the files again (after a jump, which may go back over slots that
  // another station has written since).
  void forget() { count_ = 0; }

 private:
  // The block that holds n and as many slots after it (before it, going down) as fit.
  void load(int64_t n) {
    if (scan_.descending) {
      from_ = std::max(scan_.first, n - slotsPerBlock_ + 1);
      count_ = n - from_ + 1;
    } else {
      from_ = n;
      count_ = std::min(slotsPerBlock_, scan_.last - n + 1);
    }
    if (scan_.files.quote) {
      scan_.files.quote->readRecords(slotRecord(from_, 1), count_ * kRecordsPerSlot, quote_);
    }
    if (scan_.files.index) scan_.files.index->readRecords(from_, count_, index_);
    if (scan_.files.detail) {
      scan_.files.detail->readRecords(slotRecord(from_, 1), count_ * kRecordsPerSlot, detail_);
    }
  }

  const SlotScan& scan_;
  int64_t slotsPerBlock_ = 1;
  size_t indexLength_ = 0;
  int64_t from_ = 0;
  int64_t count_ = 0;
  std::string quote_;
  std::string index_;
  std::string detail_;
};

}  // namespace

std::string_view ScannedSlot::quoteRecord(int k) const {
  if (quote.empty() || k < 1 || k > kRecordsPerSlot) return {};
  return quote.substr(static_cast<size_t>((k - 1) * kQuoteFileRecordLength), kQuoteFileRecordLength);
}

std::string_view ScannedSlot::detailRecord(int k) const {
  if (detail.empty() || k < 1 || k > kRecordsPerSlot) return {};
  return detail.substr(static_cast<size_t>((k - 1) * kQuoteFileRecordLength), kQuoteFileRecordLength);
}

ScanResult runSlotScan(const SlotScan& scan, Console& console, const Clock& clock) {
  if (scan.last < scan.first || scan.first < 1) return {};
  SlotBlocks blocks(scan);
  const int64_t step = scan.descending ? -1 : 1;
  int64_t n = scan.descending ? scan.last : scan.first;
  int64_t unshown = n;  // the first slot examined since the progress was last shown
  double lastShown = clock.secondsSinceMidnight();
  double lastPolled = lastShown;
  // The first slot is shown and followed by a poll, and so is the first one after a jump.
  bool showNext = true;
  int sinceClock = 0;
  int slotsPerReading = kFirstSlotsPerReading;
  double lastReading = lastShown;

  auto show = [&](int64_t upTo) {
    if (scan.onProgress) {
      scan.onProgress(unshown, upTo);
      console.present();
    }
    unshown = upTo + step;
  };

  const bool withQuote = scan.files.quote != nullptr;
  const bool withIndex = scan.files.index != nullptr;
  const bool withDetail = scan.files.detail != nullptr;
  const auto quoteStep = static_cast<std::ptrdiff_t>(withQuote ? step * kSlotBytes : 0);
  const auto detailStep = static_cast<std::ptrdiff_t>(withDetail ? step * kSlotBytes : 0);
  const auto indexStep = static_cast<std::ptrdiff_t>(withIndex ? step * static_cast<int64_t>(blocks.indexLength()) : 0);
  while (n >= scan.first && n <= scan.last) {
    // The slots up to the next look at the clock, as far as the block in memory goes, in a row.
    const int64_t left = scan.descending ? n - scan.first + 1 : scan.last - n + 1;
    const int64_t untilReading = showNext ? 1 : std::max<int64_t>(1, slotsPerReading - sinceClock);
    const int64_t count = blocks.prepare(n, std::min(left, untilReading));
    if (scan.onSlot) {
      const char* q = blocks.quoteAt(n);
      const char* ix = blocks.indexAt(n);
      const char* d = blocks.detailAt(n);
      ScannedSlot slot;
      for (int64_t i = 0; i < count; ++i) {
        slot.slot = n + i * step;
        if (withQuote) slot.quote = std::string_view(q, kSlotBytes);
        if (withIndex) slot.index = std::string_view(ix, blocks.indexLength());
        if (withDetail) slot.detail = std::string_view(d, kSlotBytes);
        if (scan.onSlot(slot) == ScanStep::Stop) {
          show(slot.slot);
          return {ScanStop::BySlot, slot.slot, 0};
        }
        q += quoteStep;
        ix += indexStep;
        d += detailStep;
      }
    }
    n += count * step;
    const int64_t examined = n - step;
    sinceClock += static_cast<int>(count);
    if (sinceClock < slotsPerReading && !showNext) continue;
    sinceClock = 0;
    const double now = clock.secondsSinceMidnight();
    if (now - lastReading < kReadingsAtLeast && now >= lastReading) {
      slotsPerReading = std::min(slotsPerReading * 2, kMostSlotsPerReading);
    } else if (now - lastReading > kReadingsAtMost) {
      slotsPerReading = std::max(slotsPerReading / 2, 1);
    }
    lastReading = now;
    const bool pollDue = scan.onKey && (showNext || due(now, lastPolled, kScanPollSeconds));
    // A poll shows the progress too: the key answers what the user saw.
    if (showNext || pollDue || due(now, lastShown, kScanShowSeconds)) {
      show(examined);
      lastShown = now;
    }
    showNext = false;
    if (!pollDue) continue;
    lastPolled = now;
    const Key key = console.pollKey();
    if (key == 0) continue;
    const ScanKeyOutcome outcome = scan.onKey(key, examined);
    if (outcome.stop) return {ScanStop::ByKey, examined, key};
    if (outcome.jumpTo > 0) {
      n = std::clamp(outcome.jumpTo, scan.first, scan.last);
      unshown = n;
      blocks.forget();
      showNext = true;
    }
  }
  const int64_t lastExamined = n - step;
  if (unshown != n) show(lastExamined);
  return {ScanStop::End, lastExamined, 0};
}

}  // namespace est
