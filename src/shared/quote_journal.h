#pragma once
// The rollback journal of a save. A save changes up to a dozen records in three files, and a
// station can die (killed, a power cut) between any two of them; a quote that is half the new
// one and half the old one is worse than either. So before its first write a save copies what
// it is about to change into a file beside the quote file, with the lengths the three files had,
// and syncs it; once its last write has reached the disk it removes the file. Whoever finds the
// journal while holding the quote file's whole-file lock knows that its writer is gone (a lock
// dies with its process) and puts the old records back.
//
// The file stays beside the quote file once made and is rewritten in place: a save writes its
// journal over it and, when done, writes the first bytes over with the mark of a journal that
// holds nothing ("ESTJRNL0"). Each of the two is one write and one sync, and neither touches the
// directory.
//
// Layout: "ESTJRNL1", the length (u32) of what follows up to the checksum, the slot (u64), a flag
// (u8: 1 when the slot was taken from the free-slot list), the three lengths (u64 each: quote,
// detail, index file), the entry count (u32), each entry as the file (u8: 0 quote, 1 detail,
// 2 index), the record number (u64), the record length (u16) and the bytes, then an FNV-1a 64
// checksum (u64) of everything before it; integers little endian. Zero bytes pad the file to a
// whole number of kJournalBlock bytes, so that its length stays the same from save to save.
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

inline constexpr size_t kJournalBlock = 4096;
// The first bytes of a journal that holds nothing.
inline constexpr std::string_view kEmptyJournalMark = "ESTJRNL0";

std::string encodeSaveJournal(const SaveJournal& journal);  // padded to whole blocks
// Nothing unless the bytes are one whole, intact journal: a journal cut short was being written
// when its save died, before the save changed anything; an empty one holds nothing.
std::optional<SaveJournal> decodeSaveJournal(std::string_view bytes);
// Whether the bytes start as a journal does that a save began (whole or cut short).
bool journalBegun(std::string_view bytes);

}  // namespace est
