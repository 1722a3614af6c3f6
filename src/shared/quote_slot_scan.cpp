#include "shared/quote_slot_scan.h"

#include <algorithm>

#include "shared/quote_slots.h"

namespace est {

QuoteSlotBlocks::QuoteSlotBlocks(const RecordFile& file, int64_t slotCount, bool ascending)
    : file_(file),
      count_(std::max<int64_t>(slotCount, 0)),
      ascending_(ascending),
      remaining_(count_),
      nextSlot_(ascending ? 1 : count_) {}

void QuoteSlotBlocks::readBlock() {
  const int64_t first = ascending_ ? nextSlot_ : std::max<int64_t>(1, nextSlot_ - kSlotsPerBlock + 1);
  const int64_t last = ascending_ ? std::min(count_, nextSlot_ + kSlotsPerBlock - 1) : nextSlot_;
  file_.readRecords(slotRecord(first, 1), (last - first + 1) * kRecordsPerSlot, block_);
  blockFirst_ = first;
  blockLast_ = last;
}

bool QuoteSlotBlocks::next(SlotRecords& out) {
  if (remaining_ == 0) return false;
  if (nextSlot_ < blockFirst_ || nextSlot_ > blockLast_) readBlock();
  out.slot = nextSlot_;
  const std::string_view bytes = block_;
  const size_t at = static_cast<size_t>(nextSlot_ - blockFirst_) * kSlotBytes;
  for (int k = 0; k < kRecordsPerSlot; ++k) {
    const size_t start = at + static_cast<size_t>(k) * kQuoteFileRecordLength;
    out.record[k] = start < bytes.size() ? bytes.substr(start, kQuoteFileRecordLength) : std::string_view{};
  }
  nextSlot_ += ascending_ ? 1 : -1;
  --remaining_;
  return true;
}

}  // namespace est
