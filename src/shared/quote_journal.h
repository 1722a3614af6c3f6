#pragma once
// The rollback journal of a save. A save changes up to a dozen records in three files, and a
// station can die (killed, a power cut) between any two of them; a quote that is half the new
// one and half the old one is worse than either. So before its first write a save copies what
// it is about to change into a file beside the quote file, with the lengths the three files had,
// and syncs it; once its last write has reached the disk it removes the file. Whoever finds the
// journal while holding the quote file's whole-file lock knows that its writer is gone (a lock
// dies with its process) and puts the old records back.
//
// Layout: "ESTJRNL1", the slot (u64), a flag (u8: 1 when the slot was taken from the free-slot
// list), the three lengths (u64 each: quote, detail, index file), the entry count (u32), each
// entry as the file (u8: 0 quote, 1 detail, 2 index), the record number (u64), the record length
// (u16) and the bytes, then an FNV-1a 64 checksum (u64) of everything before it; integers little
// endian.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace est {

enum class QuoteFileId : uint8_t { Quote, Detail, Index };

struct JournalEntry {
  QuoteFileId file = QuoteFileId::Quote;
  int64_t record = 0;
  std::string bytes;  // the record as it stood before the save
};

struct SaveJournal {
  int64_t slot = 0;
  bool takenFromFreeList = false;
  std::array<int64_t, 3> lengths{};  // quote, detail, index file, in bytes
  std::vector<JournalEntry> entries;
};

// The journal of the quote file at quoteFilePath.
std::string saveJournalPath(const std::string& quoteFilePath);

std::string encodeSaveJournal(const SaveJournal& journal);
// Nothing unless the bytes are one whole, intact journal: a journal cut short was being written
// when its save died, before the save changed anything.
std::optional<SaveJournal> decodeSaveJournal(std::string_view bytes);

}  // namespace est
