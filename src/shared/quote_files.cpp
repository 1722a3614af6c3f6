/*
 * Gives access by slot to the quote, detail and index files, and keeps a save whole by means of a
 * journal. A save builds a SlotChange, which stores the old records and file lengths, then writes
 * through QuoteFiles, then calls commit(), which syncs the data and empties the journal last. When
 * commit() does not finish, the destructor or a later recoverInterruptedSave() puts the old state
 * back from the journal. The last part makes up a shop's quotes: makeQuote fills one shared state
 * from a seeded generator, and synthesizeQuotes turns that state into records.
 */
#include "shared/quote_files.h"

#include <array>

#include "platform/error.h"
#include "shared/encoding.h"
#include "shared/numbers.h"
#include "shared/purge_list.h"

namespace est {

namespace {

// Records are numbered from 1 through the whole file and the layouts repeat with each slot: with
// five records to a slot, record 5 gets layout 5 and record 6 gets layout 1 again. A number below
// 1 has no layout and gives null.
const RecordLayout* quoteLayoutOf(int64_t n) {
  return n < 1 ? nullptr : &quoteRecordLayout(static_cast<int>((n - 1) % kRecordsPerSlot) + 1);
}
const RecordLayout* detailLayoutOf(int64_t n) {
  return n < 1 ? nullptr : &detailRecordLayout(static_cast<int>((n - 1) % kRecordsPerSlot) + 1);
}
const RecordLayout* indexLayoutOf(int64_t n) { return n < 1 ? nullptr : &indexRecordLayout(); }

}  // namespace

QuoteFiles::QuoteFiles(const QuoteFilePaths& paths) : freeListPath_(paths.freeList) {
  if (!paths.quote.empty()) quote_ = RecordFile(paths.quote, kQuoteFileRecordLength);
  if (!paths.detail.empty()) detail_ = RecordFile(paths.detail, kQuoteFileRecordLength);
  if (!paths.index.empty()) index_ = RecordFile(paths.index, kIndexFileRecordLength);
  // Has to come last: the rollback writes to whichever of the three files are open and needs the
  // path of the free-slot list.
  recoverInterruptedSave();
}

bool QuoteFiles::isOpen(QuoteFileId which) const {
  return (which == QuoteFileId::Quote    ? quote_
          : which == QuoteFileId::Detail ? detail_
                                         : index_)
      .isOpen();
}

// Unlike file(), this does not raise an error for a file that is not open, so callers test
// isOpen() themselves before they use it.
RecordFile& QuoteFiles::slotFile(QuoteFileId which) {
  return which == QuoteFileId::Quote ? quote_ : which == QuoteFileId::Detail ? detail_ : index_;
}

bool QuoteFiles::writable() const {
  if (!file(QuoteFileId::Quote).writable()) return false;
  for (QuoteFileId id : {QuoteFileId::Detail, QuoteFileId::Index}) {
    // A detail or index file that was not opened does not count against writing; one that is open
    // but read-only does.
    if (isOpen(id) && !file(id).writable()) return false;
  }
  return true;
}

// A save's journal, read with a bound: a real one is a few kilobytes.
namespace {
constexpr int64_t kJournalLimit = 64 * 1024;
}

namespace {

// The journal's bytes when a save began one and has not ended it; nothing otherwise.
std::optional<std::string> begunJournal(const std::string& path) {
  // A missing file, one that readWholeFile gives nothing for and one without the mark of a begun
  // save all come out the same: there is nothing to roll back.
  if (!fileExists(path)) return std::nullopt;
  std::optional<std::string> bytes = readWholeFile(path, kJournalLimit);
  if (!bytes || !journalBegun(*bytes)) return std::nullopt;
  return bytes;
}

}  // namespace

bool QuoteFiles::saveInterrupted() const { return begunJournal(journalPath()).has_value(); }

void QuoteFiles::recoverInterruptedSave() {
  if (!quote_.isOpen() || freeListPath_.empty() || !writable()) return;
  // A first look without the lock, so that an ordinary open takes none. The rollback reads the
  // journal again under the lock, because the save may have ended in between.
  if (!saveInterrupted()) return;
  try {
    quote_.lockFile();
  } catch (const BasicError& e) {
    if (e.number() == kErrPermissionDenied) return;  // its save is still being written
    throw;
  }
  try {
    rollBackInterruptedSave();
  } catch (...) {
    // An error from unlocking is dropped here so that the caller gets the one that stopped the
    // rollback.
    try {
      quote_.unlockFile();
    } catch (...) {
    }
    throw;
  }
  quote_.unlockFile();
}

// Puts back the old records, cuts the files to their old lengths, syncs them, repairs the
// free-slot list and only then empties the journal. If it dies on the way, the journal is still
// there and the whole run can be repeated: the same bytes are written again, and a file already
// cut is not cut twice.
bool QuoteFiles::rollBackInterruptedSave() {
  if (!quote_.isOpen() || freeListPath_.empty() || !writable()) return false;
  const std::string path = journalPath();
  const std::optional<std::string> bytes = begunJournal(path);
  if (!bytes) return false;
  const std::optional<SaveJournal> journal = decodeSaveJournal(*bytes);
  if (!journal) {
    // Cut short while it was being written: its save had changed nothing yet.
    writeFileInPlace(path, std::string(kEmptyJournalMark));
    return false;
  }
  constexpr QuoteFileId kIds[] = {QuoteFileId::Quote, QuoteFileId::Detail, QuoteFileId::Index};
  for (const JournalEntry& e : journal->entries) {
    // All entries are tested before the first one is written, so a journal that does not fit the
    // open files changes nothing and stays in place.
    const RecordFile& f = slotFile(e.file);
    if (!f.isOpen() || static_cast<int>(e.bytes.size()) != f.recordLength()) return false;
  }
  for (const JournalEntry& e : journal->entries) slotFile(e.file).write(e.record, e.bytes);
  for (size_t i = 0; i < 3; ++i) {
    RecordFile& f = slotFile(kIds[i]);
    // Removes records the save had appended. A file that is not longer than before is left alone,
    // so this never lengthens one.
    if (f.isOpen() && f.length() > journal->lengths[i]) f.truncate(journal->lengths[i]);
  }
  // The restored records must be on disk before the journal is emptied; otherwise a crash in
  // between could lose both the old data and the copy of it.
  for (QuoteFileId id : kIds) {
    if (isOpen(id)) file(id).flush();
  }
  // The save had taken the slot off the free-slot list and died before it was done.
  if (journal->takenFromFreeList && journal->slot <= slotCount() && !slotInUse(journal->slot)) {
    // Reached only for a slot that still exists after the cut and is free again.
    PurgeList freeSlots(freeListPath_);
    // The save may have died before or after the list was changed, so the slot is pushed only when
    // it is missing; otherwise it would stand on the list twice.
    if (!freeSlots.contains(journal->slot)) {
      freeSlots.push(journal->slot);
      freeSlots.flush();
    }
  }
  writeFileInPlace(path, std::string(kEmptyJournalMark));
  return true;
}

// Must be complete before the caller writes its first record, since the journal holds the only
// copy of the old bytes. The constructor itself changes none of the three files. If it throws, no
// destructor runs, and none is needed because no record has been written yet.
SlotChange::SlotChange(QuoteFiles& files, int64_t slot, bool takenFromFreeList, const std::vector<Touch>& records)
    : files_(files), slot_(slot), takenFromFreeList_(takenFromFreeList) {
  SaveJournal j;
  j.slot = slot;
  j.takenFromFreeList = takenFromFreeList;
  constexpr QuoteFileId kIds[] = {QuoteFileId::Quote, QuoteFileId::Detail, QuoteFileId::Index};
  // A file that is not open gets length 0. The lengths stand in the order Quote, Detail, Index,
  // and the loop below finds them by the value of the QuoteFileId, so the enum has to keep that
  // order.
  for (size_t i = 0; i < 3; ++i) j.lengths[i] = files.isOpen(kIds[i]) ? files.file(kIds[i]).length() : 0;
  for (const Touch& t : records) {
    const RecordFile& f = files.file(t.file);
    // With an old length of 10 records, record 10 starts at 9 record lengths, before the old end,
    // and is copied; record 11 starts exactly at the old end and is skipped.
    const int64_t before = j.lengths[static_cast<size_t>(t.file)];
    // A record past the old end needs no copy: the old length cuts it off again.
    if ((t.record - 1) * f.recordLength() >= before) continue;
    // A record named twice in the list is stored once.
    bool seen = false;
    for (const JournalEntry& e : j.entries) seen = seen || (e.file == t.file && e.record == t.record);
    if (!seen) j.entries.push_back({t.file, t.record, f.read(t.record)});
  }
  writeFileInPlace(files.journalPath(), encodeSaveJournal(j));
}

// Calls the rollback that takes no lock, because the caller still holds the whole-file lock.
// Errors stop here: an exception that leaves a destructor ends the program.
SlotChange::~SlotChange() {
  if (!open_) return;
  try {
    files_.rollBackInterruptedSave();
  } catch (...) {
  }
}

// The order carries the guarantee: data first, then the free-slot list, then the journal. A
// failure at any step leaves open_ true, so the destructor rolls the change back.
void SlotChange::commit(PurgeList& freeSlots) {
  for (QuoteFileId id : {QuoteFileId::Quote, QuoteFileId::Detail, QuoteFileId::Index}) {
    if (files_.isOpen(id)) files_.file(id).flush();
  }
  if (takenFromFreeList_) {
    // The whole-file lock keeps every other change of the list away while the save runs, so the
    // slot is still the top entry.
    if (freeSlots.peek() == slot_) freeSlots.pop();
    freeSlots.flush();
  }
  writeFileInPlace(files_.journalPath(), std::string(kEmptyJournalMark));
  // Set only after the journal has been emptied, which is the moment the change becomes final.
  open_ = false;
}

// Shares the open test with the const version. The cast is allowed because this object is not
// const here.
RecordFile& QuoteFiles::file(QuoteFileId which) {
  return const_cast<RecordFile&>(static_cast<const QuoteFiles&>(*this).file(which));
}

const RecordFile& QuoteFiles::file(QuoteFileId which) const {
  const RecordFile& f = which == QuoteFileId::Quote    ? quote_
                        : which == QuoteFileId::Detail ? detail_
                                                       : index_;
  if (!f.isOpen()) {
    // Indexed by the value of the QuoteFileId, so the names must follow the order of the enum.
    static constexpr const char* kNames[] = {"quote file", "quote detail file", "quote index file"};
    throw BasicError(kErrBadFileNameOrNumber, std::string(kNames[static_cast<int>(which)]) + " not open");
  }
  return f;
}

// Worked out from the file length on each call, so appended or cut slots show at once.
int64_t QuoteFiles::slotCount() const { return quoteSlotCount(file(QuoteFileId::Quote).length()); }

std::string QuoteFiles::readQuoteRecord(int64_t slot, int k) const {
  return file(QuoteFileId::Quote).read(slotRecord(slot, k));
}

QuoteRecords QuoteFiles::readQuote(int64_t slot) const {
  QuoteRecords q;
  for (int k = 1; k <= kRecordsPerSlot; ++k) q[k] = readQuoteRecord(slot, k);
  return q;
}

void QuoteFiles::writeQuoteRecord(int64_t slot, int k, const std::string& bytes) {
  file(QuoteFileId::Quote).write(slotRecord(slot, k), bytes);
}

void QuoteFiles::writeQuote(int64_t slot, const QuoteRecords& records) {
  for (int k = 1; k <= kRecordsPerSlot; ++k) writeQuoteRecord(slot, k, records[k]);
}

bool QuoteFiles::slotInUse(int64_t slot) const { return est::slotInUse(readQuoteRecord(slot, 1)); }

// Only the marker changes and the rest of record A is written back as read, so a purged slot keeps
// its quote number and can be restored.
void QuoteFiles::setMarker(int64_t slot, float marker) {
  std::string a = readQuoteRecord(slot, 1);
  writeNumber(a, kSlotMarker, marker);
  writeQuoteRecord(slot, 1, a);
}

// This is record 5 of slot 1, whichever slot was saved. That is why checkQuoteFiles does not
// expect slot 1's record E to name slot 1.
void QuoteFiles::updateFileHeader(int64_t savedSlot, float carriedValue) {
  std::string header = readQuoteRecord(1, 5);
  setFileHeader(header, savedSlot, carriedValue);
  writeQuoteRecord(1, 5, header);
}

std::string QuoteFiles::readDetailRecord(int64_t slot, int k) const {
  return file(QuoteFileId::Detail).read(slotRecord(slot, k));
}

DetailRecords QuoteFiles::readDetail(int64_t slot) const {
  DetailRecords d;
  for (int k = 1; k <= kRecordsPerSlot; ++k) d[k] = readDetailRecord(slot, k);
  return d;
}

void QuoteFiles::writeDetailRecord(int64_t slot, int k, const std::string& bytes) {
  file(QuoteFileId::Detail).write(slotRecord(slot, k), bytes);
}

void QuoteFiles::writeDetail(int64_t slot, const DetailRecords& records) {
  for (int k = 1; k <= kRecordsPerSlot; ++k) writeDetailRecord(slot, k, records[k]);
}

std::string QuoteFiles::readIndex(int64_t slot) const { return file(QuoteFileId::Index).read(slot); }

void QuoteFiles::writeIndex(int64_t slot, const std::string& bytes) {
  file(QuoteFileId::Index).write(slot, bytes);
}

void QuoteFiles::clearIndexSlot(int64_t slot) {
  std::string r = readIndex(slot);
  writeNumber(r, IndexField::kSlotNumber, 0);
  writeIndex(slot, r);
}

void QuoteFiles::blankIndex(int64_t slot) {
  std::string r(kIndexFileRecordLength, ' ');
  // Set after the fill with spaces, because checkQuoteFiles takes an index record with slot number
  // 0 as one that names nothing.
  writeNumber(r, IndexField::kSlotNumber, 0);
  writeIndex(slot, r);
}

void QuoteFiles::close() {
  quote_.close();
  detail_.close();
  index_.close();
}

// Never-written records of these files are zero bytes, which gives a free slot (marker 0).
const FileKind& quoteFileKind() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const FileKind kind{"quote file", "QUOTE.DAT", kQuoteFileRecordLength, '\0', &quoteLayoutOf};
  return kind;
}

const FileKind& quoteDetailFileKind() {
  static const FileKind kind{"quote detail file", "QUOTEDET.DAT", kQuoteFileRecordLength, '\0',
                             &detailLayoutOf};
  return kind;
}

const FileKind& quoteIndexFileKind() {
  static const FileKind kind{"quote index file", "QUOTEIDX.DAT", kIndexFileRecordLength, '\0',
                             &indexLayoutOf};
  return kind;
}

// ---------------------------------------------------------------------------------------------
// A made-up shop's quotes

namespace {

// A small xorshift generator on 32 unsigned bits, so a seed gives the same sequence on any
// platform. Zero would stay zero through every shift, which is why a seed of 0 is replaced. From
// seed 1 the first value is 270369.
class Random {
 public:
  explicit Random(uint32_t seed) : x_(seed ? seed : 0x9E3779B9u) {}
  uint32_t next() {
    x_ ^= x_ << 13;
    x_ ^= x_ >> 17;
    x_ ^= x_ << 5;
    return x_;
  }
  // Gives 0 to n - 1; n must be above 0. chance(35) is thus true for the draws 0 to 34 out of 0 to
  // 99.
  int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
  bool chance(int percent) { return below(100) < percent; }
  template <class T, size_t N>
  const T& pick(const std::array<T, N>& a) {
    return a[below(static_cast<int>(N))];
  }

 private:
  uint32_t x_;
};

struct Customer {
  const char* name;
  const char* street;
  const char* town;
  const char* phone;
  const char* contact;
};

constexpr std::array<Customer, 16> kCustomers = {{
    {"Harbor Lights Realty", "112 Water Street", "Port Ellis, ME 04011", "207-555-0141", "Dana Whitcomb"},
    {"Meadowbrook Dental", "48 Orchard Lane", "Millbury, MA 01527", "508-555-0177", "Dr. P. Okafor"},
    {"Granite State Bank", "1 Monument Square", "Concord, NH 03301", "603-555-0102", "Lisa Trembley"},
    {"Blue Heron Cafe", "9 Depot Road", "Essex, VT 05452", "802-555-0190", "Sam Ruiz"},
    {"Cedar Valley Schools", "300 School House Rd", "Cedar Falls, IA 50613", "319-555-0123",
     "Business Office"},
    {"Northfield Auto Parts", "77 Route 10", "Northfield, MN 55057", "507-555-0166", "Gary Lindqvist"},
    {"St. Anne's Parish", "21 Church Hill", "Fall River, MA 02720", "508-555-0135", "Fr. Duarte"},
    {"Pinecrest Golf Club", "1 Fairway Drive", "Pinehurst, NC 28374", "910-555-0158", "Pro Shop"},
    {"Riverside Hardware", "405 River Road", "Riverside, CT 06878", "203-555-0119", "Ed Marchetti"},
    {"Summit Insurance Agency", "2200 Summit Ave", "St. Paul, MN 55105", "651-555-0184", "Karen Holm"},
    {"Lakeside Veterinary", "16 Shore Drive", "Laconia, NH 03246", "603-555-0172", "Dr. Jen Amos"},
    {"Old Mill Bakery", "3 Mill Pond Way", "Stowe, VT 05672", "802-555-0147", "Rosa Bellini"},
    {"Tri-County Realtors", "890 Main Street", "Keene, NH 03431", "603-555-0111", "Front Desk"},
    {"Westgate Mall Association", "1500 Westgate Blvd", "Albany, NY 12203", "518-555-0163", "Marketing Dept"},
    {"Evergreen Landscaping", "52 Nursery Road", "Bangor, ME 04401", "207-555-0128", "Tom Sayward"},
    {"Ashford Public Library", "10 Library Lane", "Ashford, CT 06278", "860-555-0195", "Head Librarian"},
}};

constexpr std::array<const char*, 14> kDescriptions = {{
    "Letterhead, 1 color, 24# bond",
    "#10 envelopes, 2 colors",
    "Business cards 3.5 x 2, 4/0 on 100# cover",
    "Tri-fold brochure 8.5 x 11, 4/4 on 80# gloss text, scored and folded",
    "NCR invoices 3-part, numbered in red, padded 50 sets",
    "Newsletter 11 x 17 folded to 8.5 x 11, 4 pages, 2 colors throughout, saddle stitched",
    "Raffle tickets, numbered and perfed",
    "Menu 8.5 x 14, 4/4 on 100# cover, laminated",
    "Door hangers, die cut, 4/1",
    "Annual report 8.5 x 11, 24 pages plus cover, perfect bound, cover 4/4 on 100# dull cover, "
    "text 1/1 on 70# opaque, includes proofs and two rounds of author's alterations",
    "Postcards 4 x 6, 4/1, mailing panel",
    "Program booklet 5.5 x 8.5, 16 pages self cover",
    "Notepads 4.25 x 5.5, 50 sheets, chipboard back",
    "Labels 3 x 5, 1 color on gummed stock",
}};

struct Stock {
  const char* number;
  const char* description;
  const char* size;
  const char* colour;
  float weight;
  float perCarton;
  float cost;
  float caliper;
};

constexpr std::array<Stock, 6> kStocks = {{
    {"1042", "24# Bond Wove", "17 x 22", "White", 96, 5, 21.4f, 0.0040f},
    {"1107", "70# Opaque Smooth", "23 x 35", "White", 140, 2, 48.2f, 0.0045f},
    {"2210", "80# Gloss Text", "25 x 38", "White", 160, 2, 61.5f, 0.0036f},
    {"3315", "100# Dull Cover", "26 x 40", "White", 370, 1, 142.0f, 0.0098f},
    {"4020", "60# Vellum Bristol", "22.5 x 28.5", "Ivory", 198, 2, 55.75f, 0.0075f},
    {"5501", "Carbonless 2pt CB/CF", "17 x 22", "Wh/Ca", 84, 5, 38.9f, 0.0032f},
}};

// In rising order, because makeQuote takes neighbouring entries as the larger quantities of a
// quote.
constexpr std::array<float, 8> kQuantities = {250, 500, 1000, 2500, 5000, 10000, 25000, 50000};
constexpr std::array<const char*, 6> kInks = {
    {"BLACK", "PMS 286/BLACK", "REFLEX BLUE", "PMS 185/PMS 286", "PROCESS 4C", "WARM RED/BLACK"}};
constexpr std::array<const char*, 4> kMarkups = {{"25", "30", "20", "35"}};

// Day 0 is January 1, 1995.
std::string dateText(int64_t day) {
  static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int year = 1995;
  for (;;) {
    const int days = (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ? 366 : 365;
    if (day < days) break;
    day -= days;
    ++year;
  }
  int month = 0;
  for (;; ++month) {
    const int days =
        kMonthDays[month] + (month == 1 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0));
    if (day < days) break;
    day -= days;
  }
  auto two = [](int v) {
    return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10);
  };
  return two(month + 1) + "/" + two(static_cast<int>(day) + 1) + "/" + two(year % 100);
}

// zeroPadded(8000, 8) gives "00008000"; a number already wider than the width is kept whole.
std::string zeroPadded(int64_t v, size_t width) {
  std::string t = std::to_string(v);
  if (t.size() < width) t.insert(0, width - t.size(), '0');
  return t;
}

// The state is used again for the next quote, so optional fields are set back to empty or 0 here,
// or they would carry over from the quote before. The order and number of draws from r decide
// everything that follows, so an added or removed draw changes the rest of the files for the same
// seed.
void makeQuote(SharedState& s, Random& r, int64_t slot, int64_t& nextJob) {
  const Customer& c = r.pick(kCustomers);
  s.customerName() = c.name;
  s.addressLine1() = c.street;
  s.addressLine2() = c.town;
  s.addressLine3().clear();
  s.phone() = c.phone;
  s.contactName() = c.contact;
  // pick() returns a reference into kCustomers, so the subtraction gives the customer's place in
  // the table. The first gets account 10000, the second 10037 and the last of the sixteen 10555,
  // the same in every quote.
  s.accountNumber() = std::to_string(10000 + static_cast<int>(&c - kCustomers.data()) * 37);
  s.quoteNumber() = std::to_string(1000 + slot);
  const bool job = r.chance(35);
  s.jobNumber() = job ? zeroPadded(nextJob++, 8) : std::string();
  // Dates move on by about one day for every 30 slots: slot 60 falls on day 2, 3 or 4. The due
  // date is 7 to 27 days after that.
  const int64_t day = slot / 30 + r.below(3);
  s.saveDate() = dateText(day);
  s.dueDate() = dateText(day + 7 + r.below(21));
  s.salesmanCode() = zeroPadded(1 + r.below(5), 2);
  s.taxFlag() = r.chance(70) ? "Y" : "N";
  s.description() = r.pick(kDescriptions);

  s.bookMode = r.chance(10) ? 1 : 0;
  s.pressNumber() = static_cast<float>(1 + r.below(r.chance(80) ? 4 : 10));
  s.finishedWidth() = r.chance(50) ? 8.5f : 11.0f;
  s.finishedDepth() = r.chance(50) ? 11.0f : 17.0f;
  s.pressSheetWidth() = 11.5f;
  s.pressSheetDepth() = 17.5f;
  s.pressRuns() = static_cast<float>(1 + r.below(2));
  s.difficulty() = 5;
  s.pressSheets() = 1;
  // q is 0 to 5, which leaves room for q + 2 in a table of eight. With q = 5 the quantities can be
  // 10000, 25000 and 50000. A third quantity is given only when there is a second.
  const int q = r.below(static_cast<int>(kQuantities.size()) - 2);
  s.quantity1() = kQuantities[q];
  s.quantity2() = r.chance(60) ? kQuantities[q + 1] : 0;
  s.quantity3() = s.quantity2() > 0 && r.chance(50) ? kQuantities[q + 2] : 0;
  s.quantity4() = 0;

  const Stock& st = r.pick(kStocks);
  if (r.chance(60)) {
    // The entry is made for 9 characters, while "1042/White" has 10; the full text goes into
    // replacedStockEntry.
    s.stockEntry() = fixedText(std::string(st.number) + "/" + st.colour, 9);
    s.replacedStockEntry() = std::string(st.number) + "/" + st.colour;
  } else {
    s.stockEntry() = numberText(st.cost);
    s.replacedStockEntry().clear();
  }
  s.stockCost() = st.cost;
  s.stockTexts[1] = st.number;
  s.stockTexts[2] = st.description;
  s.stockTexts[3] = st.size;
  s.stockTexts[4] = st.colour;
  s.stockValues[2] = st.weight;
  s.stockValues[8] = st.caliper;
  s.stockValues[9] = st.perCarton;
  s.stockValues[10] = st.cost;
  // 92 percent of the cost, rounded to the cent by adding a half before basicInt: 21.40 gives
  // 1968.8, then 1969, then 19.69. The next line does the same at 85 percent.
  s.stockValues[11] = basicInt(st.cost * 92.0f + 0.5f) / 100.0f;
  s.stockValues[12] = basicInt(st.cost * 85.0f + 0.5f) / 100.0f;
  s.stockValues[16] = 1;
  s.stockValues[17] = 4;
  s.stockValues[18] = 16;
  s.caliper() = st.caliper;

  const int inks = 1 + r.below(4);
  s.metalPlates() = static_cast<float>(inks);
  s.otherPlates() = 0;
  s.sides() = static_cast<float>(1 + r.below(2));
  // A shift by 0 to 3 gives 1, 2, 4 or 8.
  s.upCount() = static_cast<float>(1 << r.below(4));
  s.washUps() = static_cast<float>(inks - 1);
  s.extraMarkupPct() = r.chance(20) ? 10 : 0;
  s.onCount() = 0;
  for (int k = 1; k <= 6; ++k) s.bookValues[k] = 0;
  if (s.bookMode == 1) {
    s.bookValues[1] = 2;
    s.bookValues[2] = 4;
    s.bookValues[3] = 8;
  }
  s.fixedCostFlag() = r.chance(10) ? "F" : "";
  s.makeReadyHours() = 0.25f * static_cast<float>(1 + r.below(4));
  s.cameraCost() = r.chance(30) ? 45 : 0;
  s.typeCost() = r.chance(25) ? 60 : 0;
  s.artCost() = r.chance(15) ? 85 : 0;
  s.inkCoverage() = static_cast<float>(10 + 5 * r.below(8));
  s.colorCoverage() = inks > 1 ? 15 : 0;
  s.multiStock() = 0;
  for (int k = 2; k <= 11; ++k) s.wsColumn3[k] = 0;
  s.wsColumn3[2] = r.chance(40) ? 1 : 0;  // folding
  s.trimEntry() = r.chance(50) ? " 4/2" : " 0";
  s.userWorkAndTurn() = 0;
  s.workAndTurn = 0;
  s.overrunEntry() = r.chance(20) ? " 10" : "";

  float perThousand = 40.0f + static_cast<float>(r.below(60));
  const float setup = 35.0f * static_cast<float>(inks) + s.cameraCost() + s.typeCost() + s.artCost();
  // The price per thousand falls by 15 percent with each quantity. With one ink, no extra costs
  // and a rate of 40, 1000 pieces come to 35 + 40 = 75, and 2500 at a rate of 34 come to 35 + 85 =
  // 120. An unused quantity gets a total of 0.
  for (int qn = 1; qn <= 4; ++qn) {
    const float qty = s.quantity(qn);
    float& total = qn == 1   ? s.resultsQty1[31]
                   : qn == 2 ? s.resultsQty2[31]
                   : qn == 3 ? s.resultsQty3[31]
                             : s.calcWork[31];
    total = qty > 0 ? basicInt(setup + qty * perThousand / 1000.0f + 0.5f) : 0.0f;
    perThousand *= 0.85f;
  }
  s.pricingMethod() = r.chance(5) ? 3 : 2;

  for (auto& o : s.optionEntries) o.clear();
  // One ink is plain black, entry 0, and takes no draw; more than one picks among entries 1 to 5.
  s.inkColours() = kInks[static_cast<size_t>(inks > 1 ? 1 + r.below(5) : 0)];
  if (r.chance(25)) s.optionEntries[8] = "SHRINKWRAP";
  if (r.chance(15)) s.optionEntries[11] = "DELIVER";
  // Goes round the four markups by slot instead of drawing: in slot 1 the first three are 20, 35
  // and 25.
  for (int k = 1; k <= 8; ++k) s.jobStrings[k] = kMarkups[static_cast<size_t>((k + slot) % 4)];
  s.markupsSetMark() = r.chance(20) ? "1" : "0";
  s.cameraHours() = s.cameraCost() > 0 ? 0.5f : 0.0f;
  s.typesettingHours() = s.typeCost() > 0 ? 1.0f : 0.0f;
  s.artMinutes() = s.artCost() > 0 ? 90.0f : 0.0f;

  for (auto& item : s.productionItems) item.clear();
  if (s.cameraCost() > 0) {
    s.productionItems[1] = " 3";
    s.productionItems[2] = " 1";
    s.productionItems[3] = " 2";
    s.productionItems[8] = " 1.5";
  }
}

}  // namespace

void synthesizeQuotes(const std::string& quotePath, const std::string& detailPath,
                      const std::string& indexPath, int64_t n, uint32_t seed) {
  // Old files are removed first; otherwise slots beyond n from a longer file would stay behind the
  // new ones.
  for (const std::string* p : {&quotePath, &detailPath, &indexPath}) {
    if (fileExists(*p)) removeFile(*p);
  }
  // One write per slot: the five records of a slot lie side by side.
  RecordFile quotes(quotePath, kSlotBytes);
  // Opened with a whole slot as the record length, so here the record number is the slot number.
  // The bytes are the same as when the five records are written one by one.
  RecordFile details(detailPath, kSlotBytes);
  RecordFile index(indexPath, kIndexFileRecordLength);
  Random r(seed);
  SharedState s;
  int64_t nextJob = 8000;
  std::string slotBytes;
  for (int64_t slot = 1; slot <= n; ++slot) {
    makeQuote(s, r, slot, nextJob);
    QuoteRecords q = buildQuoteRecords(s, slot, 0);
    const bool purged = r.chance(4);
    // About 4 percent of the slots are purged, as setMarker does it: the marker becomes 0 and the
    // other contents stay. The index record gets slot number 0 below, while the detail records are
    // written as usual.
    if (purged) writeNumber(q[1], kSlotMarker, 0);
    // Slot 1 is written first, so its header already names n, the slot that will be saved last.
    if (slot == 1 && n > 1) setFileHeader(q[5], n, 0);
    slotBytes.clear();
    for (const std::string& rec : q.record) slotBytes += rec;
    quotes.write(slot, slotBytes);

    const DetailRecords d = buildDetailRecords(s, slot);
    slotBytes.clear();
    for (const std::string& rec : d.record) slotBytes += rec;
    details.write(slot, slotBytes);

    std::string ix = buildIndexRecord(s, slot);
    if (purged) writeNumber(ix, IndexField::kSlotNumber, 0);
    index.write(slot, ix);
  }
}

}  // namespace est
