#include "worksheet/retrieve.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "modules/description_editor.h"
#include "modules/erase.h"
#include "modules/line_editor.h"
#include "modules/precalculate.h"
#include "modules/screen_lines.h"
#include "modules/slot_scan.h"
#include "platform/error.h"
#include "platform/keys.h"
#include "platform/record_file.h"
#include "shared/numbers.h"
#include "shared/quote_files.h"
#include "shared/quote_records.h"
#include "shared/quote_slots.h"
#include "shared/record_layout.h"
#include "shared/stock_file.h"
#include "worksheet/q_requests.h"

namespace est {

namespace {

constexpr int kPromptColumnCommand = 2;
constexpr int kPromptColumnMode = 18;
constexpr int kQuoteInputOffset = 14;   // after "Enter Quote #:"
constexpr int kJobInputOffset = 31;     // after "Enter Quote #:           Job #:"
constexpr int kRecordInputOffset = 32;  // after "Enter Record Number to Retrieve:"
constexpr int kNumberWidth = 8;
constexpr int kRecordWidth = 9;
constexpr int kJobQuestionColumn = 34;
constexpr int kSlotShownColumn = 60;
constexpr int kSlotShownWidth = 8;
constexpr int kJumpSlots = 100;
constexpr int kEmptySlotWarning = 88;
constexpr size_t kJobNumberWidth = 8;

constexpr std::string_view kNumbersPrompt = "Enter Quote #:           Job #:";
constexpr std::string_view kJobQuestion = "Does Quote Have A Job # (Y/N)?: _";
constexpr std::string_view kRecordPrompt = "Enter Record Number to Retrieve:";
constexpr std::string_view kNoSuchNumber = "Sorry, Number Doesn't Exist. Hit A Key.";
constexpr std::string_view kNothingFound = "Sorry, Nothing Found. Hit A Key.";

std::string trimmed(std::string_view t) {
  size_t a = 0;
  size_t b = t.size();
  while (a < b && (t[a] == ' ' || t[a] == '\0')) ++a;
  while (b > a && (t[b - 1] == ' ' || t[b - 1] == '\0')) --b;
  return std::string(t.substr(a, b - a));
}

bool allDigits(std::string_view t) {
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

float valueOf(std::string_view t) {
  try {
    return basicVal(t);
  } catch (const BasicError&) {
    // A number beyond the single range names nothing that is filed.
    return -1;
  }
}

// valueOf for the fields of every record of a scan.
float fieldValue(std::string_view t) {
  try {
    return basicValOfField(t);
  } catch (const BasicError&) {
    return -1;
  }
}

// A slot number as typed: its leading whole number; anything that is no slot gives 0.
int64_t slotEntry(std::string_view text) {
  double v = 0;
  try {
    v = basicValDouble(text);
  } catch (const BasicError&) {
    return 0;
  }
  if (!(v >= 1) || v > 1e12) return 0;
  return static_cast<int64_t>(std::floor(v));
}

// The digit after the "." of a quote number: its part in a multi-part job, 0 when it has none.
int partDigitOf(std::string_view quote) {
  const size_t dot = quote.find('.');
  if (dot == std::string_view::npos || dot + 1 >= quote.size()) return 0;
  const char c = quote[dot + 1];
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

std::string beforeDot(std::string_view quote) {
  const size_t dot = quote.find('.');
  return std::string(quote.substr(0, dot));
}

// What the search is looking for.
struct Wanted {
  enum class Kind { Quote, Job, Part } kind = Kind::Quote;
  std::string quote;     // the quote number (for a part: base number, ".", the part digit)
  std::string job;       // the job number
  bool withJob = false;  // a quote that carries a job number
  int part = 0;
  bool partOfJob = false;  // the part is looked for under the job number (no quote number)
};

struct Found {
  int64_t slot = 0;
};

class Retriever {
 public:
  Retriever(KorventaSession& k, const RetrieveRequest& request)
      : k_(k),
        s_(k.s),
        console_(k.p.console),
        request_(request),
        archive_(request.archiveDigit >= 1 && request.archiveDigit <= 9 ? request.archiveDigit : 0),
        promptColumn_(request.caller == RetrieveCaller::ModeSelection ? kPromptColumnMode
                                                                      : kPromptColumnCommand) {}

  RetrieveResult run() {
    switch (request_.caller) {
      case RetrieveCaller::FrontDesk:
        return retrieveRecord(request_.recordNumber);
      case RetrieveCaller::PartSwitch: {
        const std::optional<Wanted> wanted = partWanted();
        if (!wanted) return RetrieveResult::NotFound;
        return searchAndLoad(*wanted);
      }
      case RetrieveCaller::Command:
      case RetrieveCaller::ModeSelection:
        break;
    }
    for (;;) {
      std::optional<RetrieveResult> result;
      if (askAndRetrieve(result)) return *result;
    }
  }

 private:
  // ----- asking -----

  // One round of questions. Returns false to ask again (a record number that does not exist
  // from a MODE selection).
  bool askAndRetrieve(std::optional<RetrieveResult>& result) {
    const ColorTable& colors = s_.colorTable;
    showPrompt(console_, colors, kNumbersPrompt, promptColumn_);
    std::string quote;
    if (!editField(quote, promptColumn_ + kQuoteInputOffset, kNumberWidth)) {
      result = RetrieveResult::Cancelled;
      return true;
    }
    quote = trimmed(quote);
    if (!quote.empty()) {
      showPrompt(console_, colors, kJobQuestion, kPromptColumnCommand);
      console_.locate(kPromptRow, kJobQuestionColumn, true);
      const Key answer = console_.readKey();
      Wanted w;
      w.kind = Wanted::Kind::Quote;
      w.quote = quote;
      w.withJob = answer == 'Y' || answer == 'y';
      result = searchAndLoad(w);
      return true;
    }
    std::string job;
    if (!editField(job, promptColumn_ + kJobInputOffset, kNumberWidth)) {
      result = RetrieveResult::Cancelled;
      return true;
    }
    job = trimmed(job);
    if (!job.empty()) {
      Wanted w;
      w.kind = Wanted::Kind::Job;
      w.job = job;
      result = searchAndLoad(w);
      return true;
    }
    showPrompt(console_, colors, kRecordPrompt, promptColumn_);
    std::string record;
    if (!editField(record, promptColumn_ + kRecordInputOffset, kRecordWidth)) {
      result = RetrieveResult::Cancelled;
      return true;
    }
    int64_t slot = 0;
    if (trimmed(record).empty()) {
      slot = k_.windows.quoteSearch ? k_.windows.quoteSearch(k_, archive_) : 0;
      if (slot <= 0) {
        result = RetrieveResult::NotFound;
        return true;
      }
    } else {
      slot = slotEntry(record);
    }
    std::optional<QuoteFiles> files = openFiles(false);
    if (!files) {
      result = RetrieveResult::NotFound;
      return true;
    }
    if (slot < 1 || slot > files->slotCount()) {
      files->close();
      tell(kNoSuchNumber);
      if (request_.caller == RetrieveCaller::ModeSelection) return false;
      result = RetrieveResult::NotFound;
      return true;
    }
    result = load(*files, slot);
    return true;
  }

  // One line at the prompt row; false when ESC ended it.
  bool editField(std::string& text, int column, int width) {
    const EditField field{kPromptRow, column, width};
    const LineEditResult r = editLines(console_, std::span<std::string>(&text, 1),
                                       std::span<const EditField>(&field, 1));
    return r.pressed != keys::kEsc;
  }

  // The numbers of the part the part switch wants: the quote number's base followed by "." and
  // the part, or in order-entry mode without a quote number the job number and the part.
  std::optional<Wanted> partWanted() const {
    Wanted w;
    w.kind = Wanted::Kind::Part;
    const float multi = s_.multiStock();
    w.part = multi >= 1 && multi < 6 ? static_cast<int>(multi) : 0;
    if (w.part == 0) return std::nullopt;
    const std::string digit(1, static_cast<char>('0' + w.part));
    w.job = trimmed(s_.jobNumber());
    const std::string base = beforeDot(trimmed(s_.quoteNumber()));
    if (valueOf(base) > 0) {
      w.quote = base + "." + digit;
      return w;
    }
    if (s_.estimateMode == 3 && valueOf(w.job) > 0) {
      w.partOfJob = true;
      w.quote = w.job + "." + digit;
      return w;
    }
    return std::nullopt;
  }

  // ----- files -----

  std::string hostPath(int entry) const {
    std::string dosName = s_.pathTable[static_cast<size_t>(entry)];
    if (dosName.empty()) return {};
    if (archive_ != 0) dosName = archivePath(dosName, archive_);
    return k_.p.paths.resolve(dosName);
  }

  // The quote file (and, for a search, the index) must exist: a retrieve never creates files.
  std::optional<QuoteFiles> openFiles(bool needIndex) {
    QuoteFilePaths paths{hostPath(PathEntry::kQuoteFile), hostPath(PathEntry::kQuoteDetailFile),
                         hostPath(PathEntry::kQuoteIndexFile), k_.p.paths.resolve(kPurgeListFileName)};
    const auto present = [](const std::string& p) { return !p.empty() && fileExists(p); };
    if (!present(paths.quote) || (needIndex && !present(paths.index))) {
      tell(archive_ != 0 ? "Archive Quote Files Not Found. Hit A Key."
                         : "Quote Files Not Found. Hit A Key.");
      return std::nullopt;
    }
    if (!present(paths.detail)) paths.detail.clear();
    if (!present(paths.index)) paths.index.clear();
    hasDetail_ = !paths.detail.empty();
    hasIndex_ = !paths.index.empty();
    return std::optional<QuoteFiles>(std::in_place, paths);
  }

  // ----- the search -----

  RetrieveResult searchAndLoad(const Wanted& wanted) {
    std::optional<QuoteFiles> files = openFiles(true);
    if (!files) return RetrieveResult::NotFound;
    // The slot counter stands on the prompt row over whatever is beside the prompt (the stock
    // lines of a calculated worksheet), and "Searching..." over the message line: both go again
    // when the search comes back empty.
    const KeptRow promptRow(console_, kPromptRow);
    showNotice(console_, s_.colorTable, "Searching...");
    const std::optional<Found> found = scan(*files, wanted);
    if (!found) {
      promptRow.restore(console_);
      console_.endNotice();
      // ESC ended the search on purpose; otherwise the user is told that it found nothing.
      if (!scanEscaped_ && request_.caller != RetrieveCaller::PartSwitch) tell(kNothingFound);
      return RetrieveResult::NotFound;
    }
    if (!agreesWithQuoteFile(*files, found->slot)) {
      promptRow.restore(console_);
      return RetrieveResult::NotFound;
    }
    wanted_ = wanted;
    return load(*files, found->slot);
  }

  std::optional<Found> scan(const QuoteFiles& files, const Wanted& wanted) {
    const RecordFile& index = files.file(QuoteFileId::Index);
    SlotScan scan;
    scan.files.index = &index;
    // A short last record still names a slot; it reads padded.
    scan.last = (index.length() + kIndexFileRecordLength - 1) / kIndexFileRecordLength;
    // Every rule below asks one number field for one value; the records are tested for that first,
    // straight from their bytes, and only a record that passes is read whole.
    const bool byJob = wanted.kind == Wanted::Kind::Job ||
                       (wanted.kind == Wanted::Kind::Part && (!jobMode() || wanted.partOfJob));
    const FieldTest test(byJob ? IndexField::kJobNumber : IndexField::kQuoteNumber,
                         valueOf(byJob ? wanted.job : wanted.quote));
    scan.onSlot = [&](const ScannedSlot& slot) {
      return test.passes(slot.index) && matchesRecord(slot.index, wanted) ? ScanStep::Stop
                                                                          : ScanStep::Next;
    };
    scan.onKey = [](Key key, int64_t slot) {
      ScanKeyOutcome outcome;
      if (key == keys::kEsc) outcome.stop = true;
      if (key >= '1' && key <= '5') outcome.jumpTo = std::max<int64_t>(1, slot - kJumpSlots * (key - '0'));
      return outcome;
    };
    scan.onProgress = [this](int64_t, int64_t slot) { showSlot(slot); };
    const ScanResult result = runSlotScan(scan, console_, k_.p.clock);
    if (result.reason == ScanStop::ByKey) scanEscaped_ = true;
    if (result.reason != ScanStop::BySlot) return std::nullopt;
    return Found{result.slot};
  }

  void showSlot(int64_t n) {
    useColors(console_, s_.colorTable, ColorRole::kData);
    std::string text = numberText(static_cast<float>(n));
    text.resize(kSlotShownWidth, ' ');
    console_.printAt(kPromptRow, kSlotShownColumn, text);
  }

  // A slot in use whose number field has the value, as valueOf reads it.
  class FieldTest {
   public:
    FieldTest(const Field& field, float value)
        : offset_(field.offset),
          width_(field.width),
          value_(value),
          whole_(value >= 0 && value < kWholeSingles && value == std::floor(value)),
          wholeValue_(whole_ ? static_cast<uint64_t>(value) : 0) {}
    bool passes(std::string_view record) const {
      if (record[0] == 0 && record[1] == 0) return false;
      const std::string_view text = record.substr(offset_, width_);
      uint64_t n = 0;
      if (!plainWholeField(text, n)) return fieldValue(text) == value_;
      // Below 2^24 every whole number is its own single: the digits decide.
      return whole_ ? n == wholeValue_ : static_cast<float>(static_cast<double>(n)) == value_;
    }

   private:
    static constexpr float kWholeSingles = 16777216.0f;
    size_t offset_, width_;
    float value_;
    bool whole_;
    uint64_t wholeValue_;
  };

  [[gnu::noinline]] bool matchesRecord(std::string_view record, const Wanted& w) const {
    return matches(readIndexEntry(record), w);
  }

  bool jobMode() const {
    const float mode = valueOf(s_.modeSelection);
    return mode == 3 || mode == 5 || mode == 7;
  }

  bool matches(const IndexEntry& slot, const Wanted& w) const {
    const float slotJob = valueOf(slot.jobNumber);
    switch (w.kind) {
      case Wanted::Kind::Quote:
        return valueOf(slot.quoteNumber) == valueOf(w.quote) &&
               (w.withJob ? slotJob != 0 : slotJob == 0);
      case Wanted::Kind::Job:
        return slotJob == valueOf(w.job);
      case Wanted::Kind::Part: {
        if (jobMode() && !w.partOfJob) {
          return valueOf(slot.quoteNumber) == valueOf(w.quote) &&
                 (slotJob == 0 || slotJob == valueOf(s_.retrievedJobNumber()));
        }
        // The part digit alone would take the same part of any other job; the base number of
        // the quote must be this one's too.
        if (partDigitOf(slot.quoteNumber) != w.part || slotJob != valueOf(w.job)) return false;
        return w.partOfJob || valueOf(beforeDot(slot.quoteNumber)) == valueOf(beforeDot(w.quote));
      }
    }
    return false;
  }

  // The index is only a finding aid: what it names must be in the quote file, in use, and filed
  // under the same numbers, or the worksheet would take another quotation than the one asked for.
  bool agreesWithQuoteFile(const QuoteFiles& files, int64_t slot) {
    const int64_t slots = files.slotCount();
    if (slot > slots) {
      tell("Quote Index Names Record" + numberText(static_cast<float>(slot)) +
           ", Past The End Of The Quote File. Hit A Key.");
      return false;
    }
    const IndexEntry entry = readIndexEntry(files.readIndex(slot));
    const std::string a = files.readQuoteRecord(slot, 1);
    const std::string c = files.readQuoteRecord(slot, 3);
    const bool sameSlot = entry.slotNumber == slotMarkerFor(slot);
    const bool sameQuote =
        valueOf(readTrimmed(a, QuoteAField::kQuoteNumber)) == valueOf(entry.quoteNumber);
    const bool sameJob =
        valueOf(readTrimmed(c, QuoteCField::kJobNumber)) == valueOf(entry.jobNumber);
    if (!sameSlot || !slotInUse(a) || !sameQuote || !sameJob) {
      tell("Quote Index Does Not Match Record" + numberText(static_cast<float>(slot)) +
           " Of The Quote File. Hit A Key.");
      return false;
    }
    return true;
  }

  // ----- loading -----

  RetrieveResult retrieveRecord(int64_t slot) {
    std::optional<QuoteFiles> files = openFiles(false);
    if (!files) return RetrieveResult::NotFound;
    if (slot < 1 || slot > files->slotCount()) {
      files->close();
      tell(kNoSuchNumber);
      return RetrieveResult::NotFound;
    }
    return load(*files, slot);
  }

  RetrieveResult load(QuoteFiles& files, int64_t slot) {
    const bool rq = request_.caller != RetrieveCaller::ModeSelection;
    const bool partSwitch = request_.caller == RetrieveCaller::PartSwitch;
    const int64_t slotCount = files.slotCount();
    const QuoteRecords q = files.readQuote(slot);
    if (rq && !slotInUse(q[1])) {
      files.close();
      showRequest(kEmptySlotWarning, s_, console_);
      return RetrieveResult::EmptySlot;
    }
    DetailRecords d;
    for (std::string& r : d.record) r = zeroBytes(kQuoteFileRecordLength);
    if (hasDetail_) d = files.readDetail(slot);
    std::string index = zeroBytes(kIndexFileRecordLength);
    if (hasIndex_) index = files.readIndex(slot);
    files.close();

    // From here on the worksheet is replaced.
    if (s_.returnCode.empty()) s_.returnCode = "S1";
    const EraseOutcome erased = eraseWorksheet(s_, EraseKind::Retrieve, k_.costSource(), [this] {
      showMessage(console_, s_.colorTable, kErasingMessage);
    });
    if (erased.blankStatusLine) {
      useColors(console_, s_.colorTable, ColorRole::kData);
      console_.clearSpan(kStatusRow, 1, Console::kCols);
    }
    s_.searchQuoteNo = wanted_ ? wanted_->quote : std::string();
    s_.searchJobNo = wanted_ ? wanted_->job : std::string();
    showMessage(console_, s_.colorTable, "Retrieving Quotation...");

    const float mode = valueOf(s_.modeSelection);
    if (!s_.description().empty() && mode > 1 && !partSwitch) editDescription(console_, s_);
    if (mode == 1) {
      s_.quoteNumber().clear();
      s_.jobNumber().clear();
    }
    const bool sameRecordMode = mode == 1 || mode == 6 || mode == 7;
    s_.recordNumberText =
        sameRecordMode && archive_ == 0 ? numberText(static_cast<float>(slot)) : "";
    if (readText(q[2], QuoteBField::kFixedCostFlag) == "F") s_.fixedCostFlag() = "F";

    WorksheetLoad how;
    how.slot = slot;
    how.archive = archive_ != 0;
    how.partSwitch = partSwitch;
    how.macroLine6 = k_.macroLines[6];
    const WorksheetLoadResult loaded = loadQuoteIntoWorksheet(s_, q, how);
    if (loaded.jobMismatch) {
      s_.recordNumber().clear();
      s_.recordNumberText.clear();
      s_.savedSlot = 0;
      s_.retrievedFlag = 0;
    } else {
      s_.retrievedFlag = archive_ == 0 ? 1 : 0;
      // Where the worksheet stays linked to the record (modes 1, 6 and 7), the record number is
      // shown, so that a save in place of that record is no surprise.
      if (sameRecordMode) s_.recordNumber() = s_.recordNumberText;
    }
    const float firstSegment = s_.segmentRuns();
    if (s_.bookMode == 1 && firstSegment >= 1 && firstSegment < 1000) {
      if (k_.windows.segments) k_.windows.segments(k_, "");
    } else {
      for (int i = 1; i <= 6; ++i) s_.bookValues[static_cast<size_t>(i)] = 0;
    }

    s_.lookupBuffers.replace(kLookupIndexOffset, kIndexRecordLength, index, 0, kIndexRecordLength);
    loadQuoteDetail(s_, d);
    takeStoredStock(d);
    s_.quoteSlotCount = static_cast<float>(slotCount);
    s_.workSlot = static_cast<float>(slot);

    if (rq) {
      s_.returnCode = "PG";
      const bool storedQuote = valueOf(readTrimmed(q[1], QuoteAField::kQuoteNumber)) > 0;
      const bool storedJob = valueOf(readTrimmed(q[3], QuoteCField::kJobNumber)) > 0;
      if (sameRecordMode) {
        if (storedQuote) s_.estimateMode = 2;
        if (storedJob) s_.estimateMode = 3;
      }
      if (mode <= 3 && !storedQuote && !storedJob) {
        s_.savedSlot = 0;
        s_.retrievedFlag = 0;
        s_.recordNumber().clear();
        s_.recordNumberText.clear();
      }
    }
    return RetrieveResult::Loaded;
  }

  // The stock the quotation was priced with stays with it when the stock record has changed
  // since; the worksheet then keeps it as a stock of its own instead of reading the record.
  void takeStoredStock(const DetailRecords& d) {
    if (!isInventoryStock(s_)) return;
    SharedState stored;
    loadDetailStock(stored, d);
    SharedState current;
    const int64_t n = slotEntry(s_.stockEntry());
    const std::string& dosName = s_.pathTable[PathEntry::kStockFile];
    if (n >= 1 && !dosName.empty()) {
      const std::string host = k_.p.paths.resolve(dosName);
      if (fileExists(host)) {
        RecordFile stock(host, kStockFileRecordLength);
        loadStockIntoState(current, stock.read(n));
      }
    }
    static constexpr int kStoredValues[] = {2, 8, 9, 10, 11, 12, 16, 17, 18};
    bool differs = false;
    for (int v : kStoredValues) {
      const size_t i = static_cast<size_t>(v);
      if (stored.stockValues[i] != current.stockValues[i]) differs = true;
    }
    for (size_t t = 1; t <= 4; ++t) {
      if (trimmed(stored.stockTexts[t]) != trimmed(current.stockTexts[t])) differs = true;
    }
    if (!differs) return;
    loadDetailStock(s_, d);
    // The quote's own stock stands in for the record's, as the stock card's would.
    s_.stockCardMark() = "STK";
    s_.stockWindowAdjusted = 1;
  }

  // A message and its key; the message line is then as it was before.
  void tell(std::string_view text) { showMessageForKey(console_, s_.colorTable, text); }

  KorventaSession& k_;
  SharedState& s_;
  Console& console_;
  const RetrieveRequest& request_;
  const int archive_;
  const int promptColumn_;
  bool hasDetail_ = false;
  bool hasIndex_ = false;
  bool scanEscaped_ = false;
  std::optional<Wanted> wanted_;
};

std::string normalisedJobNumber(std::string_view job) {
  std::string t = trimmed(job);
  if (allDigits(t) && t.size() < kJobNumberWidth) t.insert(0, kJobNumberWidth - t.size(), '0');
  return t;
}

}  // namespace

RetrieveResult retrieveQuotation(KorventaSession& k, const RetrieveRequest& request) {
  return Retriever(k, request).run();
}

Flow switchPart(KorventaSession& k, int wantedPart) {
  constexpr int kLastPart = 5;
  if (wantedPart < 1 || wantedPart > kLastPart) return Flow::PromptAgain;
  SharedState& s = k.s;
  // Nothing is erased before the wanted part is found, so a part that is not there leaves the
  // worksheet exactly as it stood, unsaved entries included.
  const SharedState before = s;
  const float fromBefore = k.partSwitchFrom;
  k.partSwitchFrom = s.multiStock();
  k.partSwitchRunning = true;
  s.partSwitchFlag() = 1;
  s.quoteNumber() = trimmed(s.quoteNumber());
  s.jobNumber() = normalisedJobNumber(s.jobNumber());
  s.multiStock() = static_cast<float>(wantedPart);
  s.returnCode = "RQ";
  RetrieveRequest request;
  request.caller = RetrieveCaller::PartSwitch;
  if (retrieveQuotation(k, request) == RetrieveResult::Loaded) return Flow::ShowWorksheet;

  s = before;
  k.partSwitchFrom = fromBefore;
  k.partSwitchRunning = false;
  showMessage(k.p.console, s.colorTable, "Not Found... Reversing Selection...");
  return Flow::PromptAgain;
}

}  // namespace est
