#include "shared/wip_files.h"

#include "shared/numbers.h"

namespace est {

namespace {

constexpr Field kWipFields[] = {
    WipField::kEntryNumber,   WipField::kJobNumber,      WipField::kQuoteNumber, WipField::kStartDate,
    WipField::kAccountNumber, WipField::kCustomerName,   WipField::kDescription, WipField::kQuantity,
    WipField::kEstimatedCost, WipField::kEstimatedPrice, WipField::kProofDate,   WipField::kDueDate,
};
static_assert(layoutIsSound(kWipFields, kWipRecordLength));
const RecordLayout kWipLayout{"work-in-process job", kWipRecordLength, kWipFields};

constexpr Field kWip1Fields[] = {Wip1Field::kRecordNumber};
static_assert(layoutIsSound(kWip1Fields, kWip1RecordLength));
const RecordLayout kWip1Layout{"work-in-process record 1", kWip1RecordLength, kWip1Fields};

const RecordLayout* wipLayout(int64_t) { return &kWipLayout; }
const RecordLayout* wip1Layout(int64_t) { return &kWip1Layout; }
// The rest of the companion records is the job ticket program's own.
const RecordLayout* opaque(int64_t) { return nullptr; }

}  // namespace

std::string renumberWip1Record(std::string record, int64_t p) {
  std::string text = numberText(static_cast<float>(p));
  // From 1000 on the number fills the field only without its sign blank; cut, it would name
  // another record.
  if (text.size() > Wip1Field::kRecordNumber.width && text.front() == ' ') text.erase(0, 1);
  writeText(record, Wip1Field::kRecordNumber, text);
  return record;
}

std::optional<std::string> renumberWip2Record(std::string_view record, int64_t p) {
  if (record.empty() || record.front() != '"') return std::nullopt;
  const size_t close = record.find('"', 1);
  if (close == std::string_view::npos) return std::nullopt;
  std::string out = "\"" + numberText(static_cast<float>(p)) + "\"";
  out.append(record.substr(close + 1));
  out.resize(record.size(), ' ');
  return out;
}

// A backup is named after its file ("WIP1DATE.DAT" beside "WIP1.DAT"), so one pattern finds both.
const FileKind& wipFileKind() {
  static const FileKind kind{"work-in-process file", "WIP*.DAT", kWipRecordLength, ' ', &wipLayout};
  return kind;
}

const FileKind& wip1FileKind() {
  static const FileKind kind{"work-in-process file 1", "WIP1*.DAT", kWip1RecordLength, ' ', &wip1Layout};
  return kind;
}

const FileKind& wip2FileKind() {
  static const FileKind kind{"work-in-process file 2", "WIP2*.DAT", kWip2RecordLength, ' ', &opaque};
  return kind;
}

const FileKind& wip4FileKind() {
  static const FileKind kind{"work-in-process file 4", "WIP4*.DAT", kWip4RecordLength, ' ', &opaque};
  return kind;
}

}  // namespace est
