/*
 * Reads a shop's quote files slot by slot and collects, as plain sentences, whatever does not
 * agree. One pass over the slots tests those in use against the detail and index files, when these
 * are open, and remembers which slots are used and which quote numbers they hold. The later steps
 * lean on what that pass gathered: first repeated numbers, then the free-slot list against the
 * used slots. The findings go through Faults, which writes straight into the result, so its
 * summary has to come last.
 */
#include "shared/quote_check.h"

#include <map>
#include <set>

#include "shared/encoding.h"
#include "shared/numbers.h"
#include "shared/quote_slots.h"

namespace est {

namespace {

std::string slotName(int64_t slot) { return "slot " + std::to_string(slot); }

// Beyond this many, the rest of a kind of fault is counted, not listed.
constexpr size_t kListedPerKind = 20;

// Keeps a reference to the caller's list, so that list must outlive it. With 25 faults of one
// kind, add() writes the first 20 and only counts the rest, and summarize() then appends "5 more"
// with the kind.
class Faults {
 public:
  explicit Faults(std::vector<std::string>& out) : out_(out) {}
  void add(const std::string& kind, const std::string& text) {
    if (++count_[kind] <= kListedPerKind) out_.push_back(text);
  }
  void summarize() {
    for (const auto& [kind, n] : count_) {
      if (n > kListedPerKind) out_.push_back(std::to_string(n - kListedPerKind) + " more: " + kind);
    }
  }

 private:
  std::vector<std::string>& out_;
  std::map<std::string, size_t> count_;
};

}  // namespace

QuoteCheck checkQuoteFiles(const QuoteFiles& files, const std::vector<int64_t>& freeSlots) {
  QuoteCheck c;
  Faults faults(c.faults);
  const RecordFile& quotes = files.file(QuoteFileId::Quote);
  const int64_t length = quotes.length();
  c.slots = quoteSlotCount(length);
  if (length % kSlotBytes != 0) {
    faults.add("cut short", "the quote file ends in a part of a slot (" + std::to_string(length % kSlotBytes) +
                                " bytes after slot " + std::to_string(length / kSlotBytes) + ")");
  }
  const bool detail = files.isOpen(QuoteFileId::Detail);
  const bool index = files.isOpen(QuoteFileId::Index);
  // Whole slots only: the division drops a part at the end, so a slot whose detail records are not
  // all there counts as missing.
  const int64_t detailSlots = detail ? files.file(QuoteFileId::Detail).length() / kSlotBytes : 0;
  const int64_t indexSlots = index ? files.file(QuoteFileId::Index).length() / kIndexFileRecordLength : 0;

  std::map<std::string, std::vector<int64_t>> byNumber;
  // One element more than there are slots, so that slot numbers, which start at 1, index it
  // directly.
  std::vector<bool> used(static_cast<size_t>(c.slots + 1), false);
  for (int64_t slot = 1; slot <= c.slots; ++slot) {
    const std::string a = files.readQuoteRecord(slot, 1);
    if (!slotInUse(a)) continue;
    used[static_cast<size_t>(slot)] = true;
    ++c.inUse;
    const float marker = slotMarkerFor(slot);
    std::vector<std::string> wrong;
    if (readNumber(a, kSlotMarker) != marker) wrong.push_back("its marker names another slot");
    // Record 5 holds the slot saved last, not its own.
    if (slot != 1 && readNumber(files.readQuoteRecord(slot, 5), QuoteEField::kSlotNumber) != marker)
      wrong.push_back("record E names another slot");
    if (detail) {
      if (slot > detailSlots) {
        wrong.push_back("the detail file ends before it");
      } else if (readNumber(files.readDetailRecord(slot, 4), DetailField::kSlotNumber) != static_cast<float>(slot)) {
        wrong.push_back("its detail records belong to another slot");
      }
    }
    const std::string number = readTrimmed(a, QuoteAField::kQuoteNumber);
    // An index record blanked by a purge and not written since (a restore gives back only the
    // marker) names nothing; one that names another slot or quote is wrong.
    if (index && slot <= indexSlots) {
      // A slot past the end of the index file is passed over without a fault, unlike one past the
      // end of the detail file.
      const IndexEntry entry = readIndexEntry(files.readIndex(slot));
      if (entry.slotNumber != 0 && (entry.slotNumber != marker || trimField(entry.quoteNumber) != number))
        wrong.push_back("its index record names another quote");
    }
    if (!wrong.empty()) {
      std::string text = slotName(slot) + " is not whole:";
      for (size_t i = 0; i < wrong.size(); ++i) text += (i ? ", " : " ") + wrong[i];
      faults.add("slots not whole", text);
    }
    // Blank quote numbers are left out, or two quotes without a number would be reported as
    // sharing one.
    if (!number.empty()) byNumber[number].push_back(slot);
  }
  for (const auto& [number, slots] : byNumber) {
    if (slots.size() < 2) continue;
    std::string text = "quote number " + number + " is in";
    for (int64_t s : slots) text += " " + slotName(s);
    faults.add("quote numbers twice", text);
  }

  std::set<int64_t> listed;
  const std::vector<int64_t>& entries = freeSlots;
  c.freeListed = static_cast<int64_t>(entries.size());
  for (int64_t s : entries) {
    // The order of these tests matters: the range test keeps used[] from being indexed out of
    // bounds, and only free slots get as far as listed.
    if (s < 1 || s > c.slots) {
      faults.add("free list outside the file", "the free-slot list names " + slotName(s) + ", which the quote file does not have");
    } else if (used[static_cast<size_t>(s)]) {
      faults.add("free list names slots in use", "the free-slot list names " + slotName(s) + ", which holds a quote");
    } else if (!listed.insert(s).second) {
      faults.add("free list twice", "the free-slot list names " + slotName(s) + " twice");
    }
  }
  for (int64_t slot = 1; slot <= c.slots; ++slot) {
    if (!used[static_cast<size_t>(slot)] && !listed.count(slot)) {
      faults.add("free slots not listed", slotName(slot) + " is free but not on the free-slot list");
    }
  }
  faults.summarize();
  return c;
}

}  // namespace est
