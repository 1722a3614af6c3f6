#include "shared/purge_list.h"

#include <cmath>

#include "platform/error.h"

#include "shared/numbers.h"
#include "shared/quote_slots.h"

namespace est {

namespace {

int64_t wholeValue(std::string_view record) {
  const float v = readNumber(record, kPurgeEntry);
  // "1E+30" fits in ten characters too: anything beyond any file is no slot.
  constexpr float kBeyond = 1e15f;
  if (!std::isfinite(v) || v > kBeyond || v < -kBeyond) return 0;
  return static_cast<int64_t>(std::floor(v));
}

// Other stations hold the top of the list only for the few writes of one change.
constexpr int kListLockPatienceMs = 2000;

constexpr Field kPurgeFields[] = {kPurgeEntry};
static_assert(layoutIsSound(kPurgeFields, kPurgeListRecordLength));
const RecordLayout kPurgeLayout{"free-slot list record", kPurgeListRecordLength, kPurgeFields};

const RecordLayout* purgeLayout(int64_t) { return &kPurgeLayout; }

}  // namespace

PurgeList::PurgeList(const std::string& hostPath, Access access) : file_(hostPath, kPurgeListRecordLength, access) {}

int64_t PurgeList::top() const {
  // A top past the end of the file cannot have been written by a push or a rebuild (both write
  // the entries before the top); taking it as the end keeps a corrupt count from sending a push
  // far beyond the file.
  const int64_t stored = wholeValue(file_.read(1));
  const int64_t records = file_.recordCount();
  return stored > records ? records : stored;
}

int64_t PurgeList::count() const {
  const int64_t t = top();
  return t > 1 ? t - 1 : 0;
}

int64_t PurgeList::entry(int64_t k) const { return wholeValue(file_.read(k)); }

std::vector<int64_t> PurgeList::slots() const {
  std::vector<int64_t> out;
  const int64_t t = top();
  for (int64_t k = 2; k <= t; ++k) out.push_back(entry(k));
  return out;
}

std::string purgeListRecord(int64_t value) {
  // Seven significant digits is all the number text keeps.
  constexpr int64_t kWhole = 9999999;
  if (value > kWhole || value < -kWhole) {
    throw BasicError(kErrOverflow, "free-slot list entry " + std::to_string(value),
                     "the free-slot list cannot hold numbers above 9,999,999");
  }
  std::string record(kPurgeListRecordLength, ' ');
  writeNumber(record, kPurgeEntry, static_cast<float>(value));
  return record;
}

class PurgeList::ListLock {
 public:
  explicit ListLock(RecordFile& file) : file_(file) { file_.lockRecordPatiently(1, kListLockPatienceMs); }
  ~ListLock() {
    try {
      file_.unlockRecord(1);
    } catch (...) {
    }
  }
  ListLock(const ListLock&) = delete;
  ListLock& operator=(const ListLock&) = delete;

 private:
  RecordFile& file_;
};

void PurgeList::writeRecord(int64_t k, int64_t value) {
  const std::string record = purgeListRecord(value);
  if (k == 1) {
    file_.write(1, record);
    return;
  }
  RecordLockGuard lock(file_, k);
  file_.write(k, record);
}

void PurgeList::push(int64_t slot) {
  purgeListRecord(slot);  // a slot the list cannot hold is refused before anything is written
  ListLock list(file_);
  int64_t t = top();
  t = t <= 1 ? 2 : t + 1;
  writeRecord(1, t);
  writeRecord(t, slot);
}

void PurgeList::pushRange(int64_t first, int64_t last) {
  ListLock list(file_);
  int64_t t = top();
  if (t <= 1) t = 1;
  purgeListRecord(last);
  purgeListRecord(t + last - first + 1);
  for (int64_t s = first; s <= last; ++s) writeRecord(++t, s);
  writeRecord(1, t);
}

std::optional<int64_t> PurgeList::pop() {
  ListLock list(file_);
  const int64_t t = top();
  if (t <= 1) return std::nullopt;
  writeRecord(1, t - 1);
  const int64_t slot = entry(t);
  if (slot < 1) return std::nullopt;
  return slot;
}

std::optional<int64_t> PurgeList::peek() const {
  const int64_t t = top();
  if (t <= 1) return std::nullopt;
  const int64_t slot = entry(t);
  if (slot < 1) return std::nullopt;
  return slot;
}

bool PurgeList::contains(int64_t slot) const {
  const int64_t t = top();
  for (int64_t k = 2; k <= t; ++k) {
    if (entry(k) == slot) return true;
  }
  return false;
}

bool PurgeList::remove(int64_t slot) {
  ListLock list(file_);
  const int64_t t = top();
  for (int64_t k = 2; k <= t; ++k) {
    if (entry(k) != slot) continue;
    for (int64_t j = k + 1; j <= t; ++j) writeRecord(j - 1, entry(j));
    writeRecord(1, t - 1);
    return true;
  }
  return false;
}

void PurgeList::writeEntry(int64_t k, int64_t slot) {
  const std::string record = purgeListRecord(slot);
  RecordLockGuard lock(file_, k);
  file_.write(k, record);
}

void PurgeList::writeTop(int64_t t) {
  const std::string record = purgeListRecord(t);
  RecordLockGuard lock(file_, 1);
  file_.write(1, record);
}

const FileKind& purgeListFileKind() {
  static const FileKind kind{"free-slot list", kPurgeListFileName, kPurgeListRecordLength, ' ', &purgeLayout};
  return kind;
}

}  // namespace est
