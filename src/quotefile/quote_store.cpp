#include "quotefile/quote_store.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "shared/encoding.h"
#include "shared/numbers.h"
#include "shared/quote_slots.h"

namespace est {

namespace {

std::string trimBlanks(std::string_view t) {
  const size_t first = t.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = t.find_last_not_of(' ');
  return std::string(t.substr(first, last - first + 1));
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool onNetwork(const SharedState& s) { return trimField(s.networkSetting()) == "Network Sys"; }

SaveEntry saveEntryFor(std::string_view returnCode) {
  if (returnCode == "SQ") return SaveEntry::Worksheet;
  if (returnCode == "CALC") return SaveEntry::FrontDesk;
  return SaveEntry::Menu;
}

// ---------------------------------------------------------------------------------------------
// Save

bool slotHoldsQuoteOf(const QuoteFiles& files, int64_t slot, const SharedState& s) {
  if (!files.slotInUse(slot)) return false;
  const std::string a = files.readQuoteRecord(slot, 1);
  const std::string quote = trimField(fixedText(s.quoteNumber(), QuoteAField::kQuoteNumber.width));
  if (!quote.empty()) return readTrimmed(a, QuoteAField::kQuoteNumber) == quote;
  if (!readTrimmed(a, QuoteAField::kQuoteNumber).empty()) return false;
  const std::string c = files.readQuoteRecord(slot, 3);
  return readTrimmed(c, QuoteCField::kJobNumber) ==
         trimField(fixedText(s.jobNumber(), QuoteCField::kJobNumber.width));
}

std::string staleSlotMessage(const SaveOutcome& out) {
  return "Record #" + numberText(static_cast<float>(out.staleSlot)) +
         " Now Holds Another Quote: Saved As Record #" + numberText(static_cast<float>(out.slot)) +
         ". Press Any Key";
}

SaveOutcome saveQuote(SharedState& s, QuoteFiles& files, PurgeList& freeSlots, const SaveRequest& request) {
  auto say = [&](std::string_view text) {
    if (request.message) request.message(text);
  };
  const bool fromMenu = request.entry == SaveEntry::Menu;
  if (fromMenu) {
    if (s.savedSlot > 0 && !request.saveOverConfirmed) return {};
    say("This is a Saved Quote for " + s.customerName().substr(0, 25) + " - # " + s.quoteNumber());
    s.pricingMethod() = 2;
  }
  // The customer replacement writes back quotes that are saved already, whatever the worksheet's mode.
  if (s.estimateMode <= 1 && !request.partialSave) {
    if (fromMenu) say("Practice Estimates Cannot Be Saved. Press Any Key");
    return {SaveStatus::Practice, 0, SlotSource::None};
  }
  if (!files.writable() || !freeSlots.file().writable()) return {SaveStatus::NotWritable, 0, SlotSource::None};
  const bool announce = onNetwork(s) && request.entry != SaveEntry::FrontDesk;

  SaveOutcome out{SaveStatus::Saved, 0, SlotSource::None};
  // Held from before the slot is chosen, so that two stations never pick the same new slot, and
  // until the last write is on the disk, so that no station takes the journal of a save still
  // being written for one that died.
  FileLockGuard whole(files.file(QuoteFileId::Quote), request.lockPatienceMs);
  files.rollBackInterruptedSave();
  const int64_t lastSlot = files.slotCount();
  const float saved = basicInt(s.savedSlot);
  if (saved >= 1 && saved <= static_cast<float>(lastSlot)) {
    const auto slot = static_cast<int64_t>(saved);
    // Since the quote was retrieved, another station may have purged its slot, and a third one
    // put a new quote there: writing over it would lose that quote without a word.
    if (slotHoldsQuoteOf(files, slot, s)) {
      out.slot = slot;
      out.source = SlotSource::SavedSlot;
    } else if (!request.partialSave) {
      out.staleSlot = slot;
    }
  }
  // Record A alone is only ever written back over the quote it was read from.
  if (request.partialSave && out.source == SlotSource::None) return {};
  if (out.source == SlotSource::None) {
    // The free-slot list is only a hint: an entry that is no slot of the file, or a slot that
    // holds a quote again (restored since the list was built), is passed over, so a save never
    // writes over another quote. A usable slot stays on the list until the quote is whole in it.
    while (const std::optional<int64_t> free = freeSlots.peek()) {
      if (*free >= 1 && *free <= lastSlot && !files.slotInUse(*free)) {
        out.slot = *free;
        out.source = SlotSource::FreeList;
        break;
      }
      freeSlots.pop();
    }
    if (out.source == SlotSource::None) {
      out.slot = lastSlot + 1;
      out.source = SlotSource::Appended;
    }
  }
  if (announce) say("Locking File...");

  const QuoteRecords records = buildQuoteRecords(s, out.slot, request.carriedValue);
  std::vector<SlotChange::Touch> touched{{QuoteFileId::Quote, slotRecord(out.slot, 1)}};
  if (!request.partialSave) {
    for (int k = 2; k <= kRecordsPerSlot; ++k) touched.push_back({QuoteFileId::Quote, slotRecord(out.slot, k)});
    for (int k = 1; k <= kRecordsPerSlot; ++k) touched.push_back({QuoteFileId::Detail, slotRecord(out.slot, k)});
    touched.push_back({QuoteFileId::Index, out.slot});
    touched.push_back({QuoteFileId::Quote, slotRecord(1, kRecordsPerSlot)});
  }
  SlotChange change(files, out.slot, out.source == SlotSource::FreeList, touched);
  if (!request.partialSave) {
    // Record A, with the slot's marker, comes last: a program that reads the files without
    // looking at the journal sees the slot taken only once the quote is whole in it.
    for (int k = 2; k <= kRecordsPerSlot; ++k) files.writeQuoteRecord(out.slot, k, records[k]);
    const DetailRecords detail = buildDetailRecords(s, out.slot);
    RecordFile& detailFile = files.file(QuoteFileId::Detail);
    for (int k = 1; k <= kRecordsPerSlot; ++k) {
      RecordLockGuard lock(detailFile, slotRecord(out.slot, k));
      files.writeDetailRecord(out.slot, k, detail[k]);
    }
    {
      RecordLockGuard lock(files.file(QuoteFileId::Index), out.slot);
      files.writeIndex(out.slot, buildIndexRecord(s, out.slot));
    }
    // The header is read back after record E: for slot 1 it is that very record.
    files.updateFileHeader(out.slot, request.carriedValue);
  }
  files.writeQuoteRecord(out.slot, 1, records[1]);
  change.commit(freeSlots);
  whole.release();
  if (request.partialSave) return out;
  if (announce) say("Unlocking File...");
  s.savedSlot = static_cast<float>(out.slot);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Retrieve

int64_t slotEntryValue(std::string_view entry) {
  const double v = std::floor(basicValDouble(entry));
  // Far beyond any file, and safe to convert.
  constexpr double kBeyond = 1e15;
  if (!std::isfinite(v)) return 0;
  return static_cast<int64_t>(std::clamp(v, -kBeyond, kBeyond));
}

RetrieveOutcome retrieveSlot(SharedState& s, const QuoteFiles& files, std::string_view entry,
                             const RetrieveRequest& request) {
  const int64_t slot = slotEntryValue(entry);
  if (slot == 0) return {};
  if (slot < 1 || slot > files.slotCount()) return {RetrieveStatus::OutOfRange, slot, 0};
  if (!files.slotInUse(slot)) return {RetrieveStatus::EmptySlot, slot, 0};

  RetrieveOutcome out{RetrieveStatus::Loaded, slot, 0};
  const FilingLoad load = loadQuoteSlot(s, files.readQuote(slot), slot, request.partialSave);
  if (request.partialSave) return out;
  out.carriedValue = load.carriedValue;
  if (load.recomputeSections && request.costFile) recomputeBookSections(s, *request.costFile);

  const std::string index = files.readIndex(slot);
  s.lookupBuffers.replace(kLookupIndexOffset, kIndexRecordLength, index, 0, kIndexRecordLength);
  loadQuoteDetail(s, files.readDetail(slot));
  return out;
}

void recomputeBookSections(SharedState& s, const CostFile& costFile) {
  int64_t press = static_cast<int64_t>(s.pressNumber());
  if (press < CostRecord::kFirstPress || press > CostRecord::kLastPress) press = CostRecord::kFirstPress;
  costFile.readInto(s, press);
  const bool workAndTurn = s.pressView.element(2).find("/W") != std::string::npos;
  const auto& b = s.bookValues;
  if (b[1] == 0) return;
  // A work-and-turn press prints both sides of a segment in one run.
  s.pressRuns() = workAndTurn ? b[1] + b[4] : b[1] + b[4] / 2;
  s.pressSheets() = b[2] + b[5] / 2;
  const float plates = b[3] + b[6];
  if (s.otherPlates() == 0) {
    s.metalPlates() = plates;
  } else {
    s.otherPlates() = plates;
    s.metalPlates() = 0;
  }
}

std::string finishWorksheetRetrieve(SharedState& s) {
  const float quote = basicVal(s.quoteNumber());
  const float job = basicVal(s.jobNumber());
  if (s.estimateMode < 2) {
    if (job == 0 && quote > 0) s.estimateMode = 2;
    if (job > 0) s.estimateMode = 3;
  }
  std::string code;
  if (s.estimateMode == 3 && (startsWithIgnoringCase(s.customerName(), "est") ||
                              startsWithIgnoringCase(s.customerName(), "pro") || (quote == 0 && job == 0))) {
    // A job for a placeholder customer is not a job to carry on with.
    s.quoteNumber().clear();
    s.jobNumber().clear();
    s.retrievedFlag = 0;
    s.savedSlot = 0;
    code = "700";
  } else if (s.estimateMode == 3 && job == 0) {
    code = "700";
  } else if (s.savedSlot > 0 && s.estimateMode > 1) {
    code = "700";
  } else {
    if (s.estimateMode == 0) {
      s.retrievedFlag = 0;
      s.savedSlot = 0;
    }
    code = "60";
  }
  s.returnCode = code;
  return code;
}

// ---------------------------------------------------------------------------------------------
// Purge and restore

PurgeStatus purgeSlot(QuoteFiles& files, PurgeList& freeSlots, std::string_view entry) {
  const int64_t slot = slotEntryValue(entry);
  if (slot == 0) return PurgeStatus::Nothing;
  files.recoverInterruptedSave();
  if (slot < 1 || slot > files.slotCount()) return PurgeStatus::OutOfRange;
  RecordLockGuard lock(files.file(QuoteFileId::Quote), slotRecord(slot, 1));
  files.setMarker(slot, 0);
  {
    RecordLockGuard index(files.file(QuoteFileId::Index), slot);
    files.blankIndex(slot);
  }
  freeSlots.push(slot);
  return PurgeStatus::Purged;
}

PurgeStatus purgeGroup(int64_t first, int64_t last, QuoteFiles& files, PurgeList& freeSlots) {
  files.recoverInterruptedSave();
  const int64_t lastSlot = files.slotCount();
  if (first < 1 || first > lastSlot || last < first || last > lastSlot) return PurgeStatus::OutOfRange;
  RecordFile& quotes = files.file(QuoteFileId::Quote);
  const int64_t from = slotRecord(first, 1), to = slotRecord(last, kRecordsPerSlot);
  quotes.lockRange(from, to);
  try {
    for (int64_t slot = first; slot <= last; ++slot) {
      files.setMarker(slot, 0);
      RecordLockGuard lock(files.file(QuoteFileId::Index), slot);
      files.clearIndexSlot(slot);
    }
    freeSlots.pushRange(first, last);
  } catch (...) {
    try {
      quotes.unlockRange(from, to);
    } catch (...) {
    }
    throw;
  }
  quotes.unlockRange(from, to);
  return PurgeStatus::Purged;
}

void restoreSlot(int64_t slot, QuoteFiles& files, PurgeList& freeSlots, bool network) {
  files.recoverInterruptedSave();
  RecordFile& quotes = files.file(QuoteFileId::Quote);
  if (network) {
    FileLockGuard whole(quotes);
    freeSlots.remove(slot);
    files.setMarker(slot, slotMarkerFor(slot));
  } else {
    RecordLockGuard lock(quotes, slotRecord(slot, 1));
    freeSlots.remove(slot);
    files.setMarker(slot, slotMarkerFor(slot));
  }
}

// ---------------------------------------------------------------------------------------------
// Quote and job numbers

NumberAssignment assignNumber(SharedState& s, NumberCounter& counter) {
  const bool needsQuote = s.estimateMode == 2 && !(basicVal(s.quoteNumber()) > 0);
  const bool needsJob = s.estimateMode == 3 && !(basicVal(s.jobNumber()) > 0);
  NumberAssignment out;
  if (needsQuote) {
    out.kind = AssignedKind::Quote;
    out.number = counter.assign(CounterKind::Quote);
    s.quoteNumber() = out.number;
    s.jobNumber().clear();
  } else if (needsJob) {
    out.kind = AssignedKind::Job;
    out.number = trimBlanks(counter.assign(CounterKind::Job));
    if (out.number.size() < 8) out.number.insert(0, 8 - out.number.size(), '0');
    s.jobNumber() = out.number;
    out.prompt = "Assigned Job # " + out.number + ". Enter Revision:";
  }
  return out;
}

void applyJobRevision(SharedState& s, const NumberAssignment& assigned, std::string_view entry) {
  if (assigned.kind != AssignedKind::Job) return;
  s.jobNumber() = basicVal(entry) == 0 ? assigned.number : trimField(entry);
}

}  // namespace est
