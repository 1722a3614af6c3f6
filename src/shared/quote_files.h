#pragma once
// The quote file, the quote detail file and the quote index file opened together: a slot's five
// records of each, the index record of a slot, the file header in slot 1 and the slot markers.
// Writes here do not lock: the save holds a whole-file lock of the quote file and the other steps
// lock the record they write, and that discipline belongs to the program; the lock calls are
// passed through for it.
//
// A save that died half way is rolled back here, for every program alike: opening the files
// does it first (see quote_journal.h), and the steps that change the files call
// recoverInterruptedSave() again before they take their locks, since the files may have stood
// open for a long while.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/record_file.h"
#include "shared/file_kind.h"
#include "shared/quote_journal.h"
#include "shared/quote_records.h"

namespace est {

class PurgeList;

struct QuoteFilePaths {
  std::string quote;   // pathTable 14
  std::string detail;  // pathTable 34
  std::string index;   // pathTable 37
  // purge.dat, the free-slot list. Only a program that names it rolls back an interrupted save
  // (a slot taken from the list may have to go back on it); without it the journal is left for
  // the next program that does.
  std::string freeList;
};

class QuoteFiles {
 public:
  // Opens (creating when missing) the files whose host path is not empty; using a file that was
  // not opened raises error 52. Then rolls back an interrupted save (recoverInterruptedSave).
  explicit QuoteFiles(const QuoteFilePaths& paths);

  // "Last Rec #" of the quote file.
  int64_t slotCount() const;

  // Record k (1 = A .. 5 = E) of a slot.
  std::string readQuoteRecord(int64_t slot, int k) const;
  QuoteRecords readQuote(int64_t slot) const;
  void writeQuoteRecord(int64_t slot, int k, const std::string& bytes);
  // A, B, C, D, E in that order.
  void writeQuote(int64_t slot, const QuoteRecords& records);
  bool slotInUse(int64_t slot) const;
  // Record A's marker only: 0 purges the slot, slotMarkerFor(slot) restores it.
  void setMarker(int64_t slot, float marker);
  // Record 5 read back with the slot saved last and its carried value, and written again.
  void updateFileHeader(int64_t savedSlot, float carriedValue);

  std::string readDetailRecord(int64_t slot, int k) const;
  DetailRecords readDetail(int64_t slot) const;
  void writeDetailRecord(int64_t slot, int k, const std::string& bytes);
  void writeDetail(int64_t slot, const DetailRecords& records);

  std::string readIndex(int64_t slot) const;
  void writeIndex(int64_t slot, const std::string& bytes);
  // The group purge keeps the numbers and only clears the slot field; the single purge blanks the
  // whole record.
  void clearIndexSlot(int64_t slot);
  void blankIndex(int64_t slot);

  // False when the quote files may only be read here (a read-only shop): no save can be made.
  // Raises 52 when the quote file itself was not opened.
  bool writable() const;

  // The journal of an interrupted save, when one is there and this station can roll it back:
  // the whole-file lock of the quote file is taken for it and given back. A lock that is refused
  // means the save is still going on at another station, and the journal is left to it.
  void recoverInterruptedSave();
  // The same with the whole-file lock already held by the caller (through any open of the quote
  // file). True when a save was rolled back.
  bool rollBackInterruptedSave();
  std::string journalPath() const { return saveJournalPath(quote_.path()); }
  // A save began its journal and did not end it: it is being written, or its station died.
  bool saveInterrupted() const;

  RecordFile& file(QuoteFileId which);
  const RecordFile& file(QuoteFileId which) const;
  bool isOpen(QuoteFileId which) const;
  void lockRecord(QuoteFileId which, int64_t record) { file(which).lockRecord(record); }
  void unlockRecord(QuoteFileId which, int64_t record) { file(which).unlockRecord(record); }
  void lockFile(QuoteFileId which) { file(which).lockFile(); }
  void unlockFile(QuoteFileId which) { file(which).unlockFile(); }
  void close();

 private:
  RecordFile& slotFile(QuoteFileId which);
  RecordFile quote_;
  RecordFile detail_;
  RecordFile index_;
  std::string freeListPath_;
};

// One save's change to a slot, reaching the disk whole or not at all. It is made under the quote
// file's whole-file lock, which the caller holds until commit() has returned or the change has
// been dropped.
class SlotChange {
 public:
  struct Touch {
    QuoteFileId file;
    int64_t record;
  };
  // Copies the records about to be written, as they stand, and the lengths of the three files
  // into the journal and syncs it. takenFromFreeList: the slot is the top entry of the free-slot
  // list, to be taken off it by commit().
  SlotChange(QuoteFiles& files, int64_t slot, bool takenFromFreeList, const std::vector<Touch>& records);
  // Dropped without commit (a write failed), the change is rolled back at once; when even that
  // fails, the journal stays for the next open.
  ~SlotChange();
  SlotChange(const SlotChange&) = delete;
  SlotChange& operator=(const SlotChange&) = delete;

  // Syncs what was written, takes the slot off the free-slot list when it came from there, and
  // removes the journal: from here on the change stands.
  void commit(PurgeList& freeSlots);

 private:
  QuoteFiles& files_;
  int64_t slot_;
  bool takenFromFreeList_;
  bool open_ = true;
};

const FileKind& quoteFileKind();
const FileKind& quoteDetailFileKind();
const FileKind& quoteIndexFileKind();

// Fills the three files (replacing what they held) with n quotes of a made-up shop: customers,
// descriptions (some longer than record B keeps), quantities, presses, stock, prices, quotes and
// jobs, and some purged slots. The same seed gives the same files.
void synthesizeQuotes(const std::string& quotePath, const std::string& detailPath,
                      const std::string& indexPath, int64_t n, uint32_t seed);

}  // namespace est
