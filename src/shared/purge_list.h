#pragma once
// purge.dat, the free-slot list of the quote file: a stack of slot numbers kept as number text
// in 10-byte records. Record 1 holds the index of the top record (1 or less, or unreadable text,
// means the list is empty); records 2 .. top hold the free slots, the newest on top. Every write
// is bracketed by a lock of the record written, so stations sharing the file cannot interleave
// inside a record; and each change of the list as a whole (a push, a pop, a removal) holds the
// lock of record 1, the top, from its first read to its last write, so that two stations
// purging at once cannot both push onto the same top.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/record_file.h"
#include "shared/file_kind.h"

namespace est {

class PurgeList {
 public:
  // Opens (creating when missing, unless only read) the list at a host path, record length 10,
  // shared.
  explicit PurgeList(const std::string& hostPath, Access access = Access::ReadWrite);

  // The top index as stored in record 1 (its VAL, whole); 1 or less means empty.
  int64_t top() const;
  // How many free slots the list holds.
  int64_t count() const;
  // Record k's value (k >= 2), as a whole number; 0 when unreadable.
  int64_t entry(int64_t k) const;
  // Every free slot from the bottom of the stack to the top.
  std::vector<int64_t> slots() const;

  // A purge of one slot.
  void push(int64_t slot);
  // A group purge: first, first+1 .. last go on top in that order, so the last is reused first.
  void pushRange(int64_t first, int64_t last);
  // A save of a new quote: the top slot, or nothing when the list is empty or the top entry
  // holds no slot (below 1).
  std::optional<int64_t> pop();
  // The top slot without taking it off (nothing as for pop).
  std::optional<int64_t> peek() const;
  bool contains(int64_t slot) const;
  // A restore: takes the slot out wherever it stands; false when it is not on the list.
  bool remove(int64_t slot);

  // The rebuild writes its records one by one: record k (>= 2) = slot, and at the end the top.
  void writeEntry(int64_t k, int64_t slot);
  // Record 1 = top; a rebuild that found nothing writes 0.
  void writeTop(int64_t top);

  void close() { file_.close(); }
  void flush() { file_.flush(); }
  RecordFile& file() { return file_; }

 private:
  class ListLock;
  // Record k = value; record 1 only under the list lock, the others each under a lock of its own.
  void writeRecord(int64_t k, int64_t value);
  RecordFile file_;
};

// The text of a slot number in a list record; a number that ten characters cannot hold whole (a
// file above 9,999,999 slots) raises 6 (overflow) rather than being written as a value that reads
// back as another one.
std::string purgeListRecord(int64_t value);

const FileKind& purgeListFileKind();

}  // namespace est
