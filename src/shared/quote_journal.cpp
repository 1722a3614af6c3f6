/*
 * Turns a SaveJournal into the bytes of a journal file and back. The encoder appends the fields in
 * order to one string, goes back to fill in the length, then adds the checksum and the padding.
 * The decoder checks the mark, the length and the checksum before it reads a single field of the
 * journal through Reader, and then holds the fields to their ranges, so a caller gets either a
 * complete journal or nothing.
 */
#include "shared/quote_journal.h"

#include "shared/handover.h"

namespace est {

namespace {

constexpr std::string_view kMagic = "ESTJRNL1";
// A save touches five records of each slot file, the index record and the file header; more
// entries, or longer records, are no journal of this suite.
constexpr uint32_t kMaxEntries = 64;
constexpr uint16_t kMaxRecordLength = 1024;

// Appends the low width bytes of v, lowest first: 0x0102 with width 2 becomes the bytes 02 01.
// Higher bits are dropped.
void put(std::string& out, uint64_t v, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool take(int width, uint64_t& v) {
    // pos_ never passes the end, so this subtraction cannot wrap; a read that does not fit leaves
    // pos_ where it was.
    if (bytes_.size() - pos_ < static_cast<size_t>(width)) return false;
    v = 0;
    // Without the cast to unsigned char a byte of 0x80 or more could sign-extend and set all the
    // higher bits.
    for (int i = 0; i < width; ++i) v |= uint64_t{static_cast<unsigned char>(bytes_[pos_ + i])} << (8 * i);
    pos_ += static_cast<size_t>(width);
    return true;
  }
  bool take(size_t n, std::string& out) {
    if (bytes_.size() - pos_ < n) return false;
    out.assign(bytes_.substr(pos_, n));
    pos_ += n;
    return true;
  }
  bool atEnd() const { return pos_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

}  // namespace

std::string saveJournalPath(const std::string& quoteFilePath) { return quoteFilePath + "-journal"; }

bool journalBegun(std::string_view bytes) { return bytes.substr(0, kMagic.size()) == kMagic; }

std::string encodeSaveJournal(const SaveJournal& j) {
  std::string out(kMagic);
  put(out, 0, 4);  // the length, filled in below
  put(out, static_cast<uint64_t>(j.slot), 8);
  put(out, j.takenFromFreeList ? 1 : 0, 1);
  for (int64_t length : j.lengths) put(out, static_cast<uint64_t>(length), 8);
  put(out, j.entries.size(), 4);
  for (const JournalEntry& e : j.entries) {
    put(out, static_cast<uint64_t>(e.file), 1);
    put(out, static_cast<uint64_t>(e.record), 8);
    put(out, e.bytes.size(), 2);
    out += e.bytes;
  }
  // Counts neither the mark, nor the length's own four bytes, nor the checksum: a journal without
  // entries gives 8 + 1 + 24 + 4 = 37.
  const uint64_t length = out.size() - kMagic.size() - 4;
  for (int i = 0; i < 4; ++i) out[kMagic.size() + static_cast<size_t>(i)] = static_cast<char>((length >> (8 * i)) & 0xFF);
  put(out, fnv1a64(out), 8);
  // Rounds up: 12 + 37 + 8 = 57 bytes become 4096, and an exact multiple stays as it is.
  out.resize((out.size() + kJournalBlock - 1) / kJournalBlock * kJournalBlock, '\0');
  return out;
}

std::optional<SaveJournal> decodeSaveJournal(std::string_view bytes) {
  constexpr size_t kChecksum = 8;
  if (!journalBegun(bytes)) return std::nullopt;
  Reader head(bytes.substr(kMagic.size()));
  uint64_t length = 0;
  if (!head.take(4, length)) return std::nullopt;
  const size_t bodyEnd = kMagic.size() + 4 + static_cast<size_t>(length);
  if (length > bytes.size() || bodyEnd + kChecksum > bytes.size()) return std::nullopt;
  const std::string_view body = bytes.substr(0, bodyEnd);
  Reader sum(bytes.substr(bodyEnd, kChecksum));
  uint64_t stored = 0;
  if (!sum.take(8, stored) || stored != fnv1a64(body)) return std::nullopt;

  Reader r(body.substr(kMagic.size() + 4));
  SaveJournal j;
  uint64_t v = 0;
  if (!r.take(8, v) || v < 1 || v > (uint64_t{1} << 40)) return std::nullopt;
  j.slot = static_cast<int64_t>(v);
  if (!r.take(1, v) || v > 1) return std::nullopt;
  j.takenFromFreeList = v == 1;
  for (int64_t& length : j.lengths) {
    if (!r.take(8, v) || v > (uint64_t{1} << 50)) return std::nullopt;
    length = static_cast<int64_t>(v);
  }
  uint64_t count = 0;
  if (!r.take(4, count) || count > kMaxEntries) return std::nullopt;
  for (uint64_t i = 0; i < count; ++i) {
    JournalEntry e;
    uint64_t file = 0, record = 0, length = 0;
    if (!r.take(1, file) || file > 2 || !r.take(8, record) || record < 1 || record > (uint64_t{1} << 44) ||
        !r.take(2, length) || length < 1 || length > kMaxRecordLength || !r.take(static_cast<size_t>(length), e.bytes)) {
      return std::nullopt;
    }
    e.file = static_cast<QuoteFileId>(file);
    e.record = static_cast<int64_t>(record);
    j.entries.push_back(std::move(e));
  }
  // Bytes left over mean that the length and the entries disagree.
  if (!r.atEnd()) return std::nullopt;
  return j;
}

}  // namespace est
