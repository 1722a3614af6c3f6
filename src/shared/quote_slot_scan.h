#pragma once
// The slots of a quote file read a block of slots at a time, from slot 1 up or from the last slot
// down, for the scans that look at every slot: one read brings in hundreds of slots, so a scan of
// the whole file costs about what reading the file costs.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/record_file.h"

namespace est {

struct SlotRecords {
  int64_t slot = 0;
  // Records A to E of the slot, 128 bytes each; shorter (or empty) where the file ends early,
  // which the field readers take as zero bytes.
  std::string_view record[5];
  std::string_view a() const { return record[0]; }
  std::string_view b() const { return record[1]; }
  std::string_view c() const { return record[2]; }
};

class QuoteSlotBlocks {
 public:
  static constexpr int64_t kSlotsPerBlock = 512;

  // file: the quote file opened with 128-byte records; slotCount: the slots to visit.
  QuoteSlotBlocks(const RecordFile& file, int64_t slotCount, bool ascending);

  // The next slot in the scan's order; false once every slot has been seen.
  bool next(SlotRecords& out);
  bool finished() const { return remaining_ == 0; }
  int64_t slotCount() const { return count_; }

 private:
  void readBlock();
  const RecordFile& file_;
  int64_t count_;
  bool ascending_;
  int64_t remaining_;
  int64_t nextSlot_;
  std::string block_;
  int64_t blockFirst_ = 0;  // the first slot in block_
  int64_t blockLast_ = -1;  // the last slot in block_
};

}  // namespace est
