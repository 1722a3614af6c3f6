#include "wip/wip_store.h"

#include <memory>
#include <optional>

#include "platform/directory_sync.h"
#include "platform/error.h"
#include "platform/record_file.h"
#include "shared/numbers.h"
#include "shared/record_layout.h"
#include "shared/wip_files.h"

namespace est {

namespace {

constexpr size_t kFiles = kWipFiles.size();
// The entry, job and quote numbers lead the record.
constexpr size_t kIdentityBytes = WipField::kQuoteNumber.offset + WipField::kQuoteNumber.width;

std::string count(int64_t n) { return numberTextTrimmed(static_cast<float>(n)); }

std::string recordsText(int64_t n) { return count(n) + (n == 1 ? " record" : " records"); }

// The problems that keep the files from being rewritten, given each file's bytes (nullopt: the
// file is missing).
std::vector<std::string> setProblems(const std::array<std::optional<std::string>, kFiles>& bytes) {
  std::vector<std::string> problems;
  const int64_t jobs = bytes[0] ? static_cast<int64_t>(bytes[0]->size()) / kWipRecordLength : 0;
  if (jobs == 0) return problems;  // nothing that could be rewritten
  for (size_t i = 0; i < kFiles; ++i) {
    const WipFileName& f = kWipFiles[i];
    if (!bytes[i]) {
      problems.push_back(std::string(f.name) + " is missing.");
      continue;
    }
    const int64_t length = static_cast<int64_t>(bytes[i]->size());
    if (length % f.recordLength != 0) {
      problems.push_back(std::string(f.name) + " ends in part of a record.");
    } else if (i > 0 && length / f.recordLength != jobs) {
      problems.push_back(std::string(f.name) + " holds " + recordsText(length / f.recordLength) + ", " +
                         kWipFiles[0].name + " " + count(jobs) + ".");
    }
  }
  return problems;
}

std::array<std::optional<std::string>, kFiles> readAll(const DosPaths& paths) {
  std::array<std::optional<std::string>, kFiles> bytes;
  for (size_t i = 0; i < kFiles; ++i) {
    const std::string path = paths.resolve(kWipFiles[i].name);
    if (fileExists(path)) bytes[i] = readWholeFile(path);
  }
  return bytes;
}

void step(const RewriteHooks& hooks) {
  if (hooks.beforeWrite) hooks.beforeWrite();
}

struct HostNames {
  std::array<std::string, kFiles> current, backup, fresh;
  std::string journal;
};

HostNames hostNames(const DosPaths& paths) {
  HostNames n;
  for (size_t i = 0; i < kFiles; ++i) {
    n.current[i] = paths.resolve(kWipFiles[i].name);
    n.backup[i] = paths.resolve(kWipFiles[i].backupName);
    n.fresh[i] = paths.resolve(kWipNewNames[i]);
  }
  n.journal = paths.resolve(kWipJournalName);
  return n;
}

// A file opened and locked as a whole for as long as it lives.
struct LockedFile {
  RecordFile file;
  std::unique_ptr<FileLockGuard> lock;
  LockedFile(const std::string& path, int recordLength) : file(path, recordLength) {
    lock = std::make_unique<FileLockGuard>(file);
  }
};

// Old file to backup, new file to the usual name; a step already done is not done again, so that
// the same moves finish a switch that was stopped anywhere.
void switchGeneration(const HostNames& n, const RewriteHooks& hooks) {
  for (size_t i = 0; i < kFiles; ++i) {
    if (!fileExists(n.fresh[i])) continue;  // this one was switched already
    if (fileExists(n.current[i])) {
      if (fileExists(n.backup[i])) {
        step(hooks);
        removeFile(n.backup[i]);
      }
      step(hooks);
      renameFile(n.current[i], n.backup[i]);
    }
    step(hooks);
    renameFile(n.fresh[i], n.current[i]);
  }
  syncDirectoryOf(n.journal);
  step(hooks);
  if (fileExists(n.journal)) removeFile(n.journal);
  syncDirectoryOf(n.journal);
}

std::string journalText() {
  std::string t = "DORNAV is replacing the work-in-process files.\r\n";
  for (size_t i = 0; i < kFiles; ++i) {
    t += std::string(kWipNewNames[i]) + " becomes " + kWipFiles[i].name + "; " + kWipFiles[i].name +
         " becomes " + kWipFiles[i].backupName + ".\r\n";
  }
  return t;
}

}  // namespace

bool sameJob(std::string_view a, std::string_view b) {
  return a.substr(0, kIdentityBytes) == b.substr(0, kIdentityBytes);
}

WipSet readWipSet(const DosPaths& paths) {
  const auto bytes = readAll(paths);
  WipSet set;
  set.found = bytes[0].has_value();
  set.problems = setProblems(bytes);
  if (!bytes[0]) return set;
  const std::string& jobs = *bytes[0];
  const size_t n = jobs.size() / kWipRecordLength;
  set.jobs.reserve(n);
  for (size_t k = 0; k < n; ++k) set.jobs.push_back(jobs.substr(k * kWipRecordLength, kWipRecordLength));
  return set;
}

DueDateOutcome writeDueDate(const DosPaths& paths, int64_t n, std::string& job, std::string_view yymmdd) {
  const std::string path = paths.resolve(kWipFiles[0].name);
  if (!fileExists(path)) return DueDateOutcome::Moved;
  RecordFile file(path, kWipRecordLength);
  if (n < 1 || n > file.recordCount()) return DueDateOutcome::Moved;
  RecordLockGuard lock(file, n);
  std::string record = file.read(n);
  if (!sameJob(record, job)) return DueDateOutcome::Moved;
  writeText(record, WipField::kDueDate, yymmdd);
  file.write(n, record);
  job = record;
  return DueDateOutcome::Written;
}

RewriteResult rewriteWipFiles(const DosPaths& paths, const std::vector<std::string>& jobs,
                              const std::vector<bool>& tagged, const RewriteHooks& hooks) {
  if (finishInterruptedRewrite(paths) == RecoveryOutcome::InUse) {
    throw BasicError(kErrPermissionDenied, "rewrite the WIP files (another station is rewriting them)");
  }
  const HostNames n = hostNames(paths);
  for (size_t i = 0; i < kFiles; ++i) {
    if (!fileExists(n.current[i])) {
      return {RewriteOutcome::NotWhole, 0, std::string(kWipFiles[i].name) + " is missing."};
    }
  }
  // Nobody writes a record of the old files while they are copied.
  std::vector<std::unique_ptr<LockedFile>> old;
  for (size_t i = 0; i < kFiles; ++i) {
    old.push_back(std::make_unique<LockedFile>(n.current[i], kWipFiles[i].recordLength));
  }
  const auto bytes = readAll(paths);
  for (size_t i = 0; i < kFiles; ++i) {
    if (!bytes[i]) return {RewriteOutcome::NotWhole, 0, std::string(kWipFiles[i].name) + " cannot be read."};
  }
  if (const auto problems = setProblems(bytes); !problems.empty()) {
    return {RewriteOutcome::NotWhole, 0, problems.front()};
  }
  const int64_t records = static_cast<int64_t>(bytes[0]->size()) / kWipRecordLength;
  bool same = records >= static_cast<int64_t>(jobs.size());
  for (size_t k = 0; same && k < jobs.size(); ++k) {
    same = sameJob(std::string_view(*bytes[0]).substr(k * kWipRecordLength, kWipRecordLength), jobs[k]);
  }
  if (!same) {
    return {RewriteOutcome::ChangedElsewhere, 0,
            "The WIP files were changed on another station since they were read."};
  }

  std::vector<std::unique_ptr<LockedFile>> fresh;
  int64_t kept = 0;
  bool journalWritten = false;
  try {
    for (size_t i = 0; i < kFiles; ++i) {
      if (fileExists(n.fresh[i])) removeFile(n.fresh[i]);
      fresh.push_back(std::make_unique<LockedFile>(n.fresh[i], kWipFiles[i].recordLength));
    }
    for (int64_t r = 1; r <= records; ++r) {
      if (r <= static_cast<int64_t>(tagged.size()) && tagged[static_cast<size_t>(r - 1)]) continue;
      ++kept;
      if (hooks.copying) hooks.copying(r);
      for (size_t i = 0; i < kFiles; ++i) {
        const size_t length = static_cast<size_t>(kWipFiles[i].recordLength);
        std::string record = bytes[i]->substr(static_cast<size_t>(r - 1) * length, length);
        if (i == 1) record = renumberWip1Record(std::move(record), kept);
        // A record that does not begin with a quoted number has none to change.
        if (i == 2) record = renumberWip2Record(record, kept).value_or(record);
        step(hooks);
        fresh[i]->file.write(kept, record);
      }
    }
    for (auto& f : fresh) {
      step(hooks);
      f->file.flush();
    }
    step(hooks);
    writeFileAtomically(n.journal, journalText());
    journalWritten = true;
    switchGeneration(n, hooks);
  } catch (...) {
    fresh.clear();
    if (!journalWritten) {
      for (const std::string& f : n.fresh) {
        try {
          if (fileExists(f)) removeFile(f);
        } catch (const BasicError&) {
          // Left for the next start to undo.
        }
      }
    }
    throw;
  }
  return {RewriteOutcome::Rewritten, kept, {}};
}

RecoveryOutcome finishInterruptedRewrite(const DosPaths& paths) {
  const HostNames n = hostNames(paths);
  bool anyFresh = false;
  for (const std::string& f : n.fresh) anyFresh = anyFresh || fileExists(f);
  if (!anyFresh && !fileExists(n.journal)) return RecoveryOutcome::NothingToDo;
  // A station that is rewriting holds the old files locked from before it creates the new ones,
  // and the new ones from their creation until it is done.
  std::vector<std::unique_ptr<LockedFile>> held;
  auto hold = [&held](const std::string& path, int recordLength) {
    if (!fileExists(path)) return true;
    try {
      held.push_back(std::make_unique<LockedFile>(path, recordLength));
    } catch (const BasicError& e) {
      if (e.number() == kErrPermissionDenied) return false;
      throw;
    }
    return true;
  };
  for (size_t i = 0; i < kFiles; ++i) {
    if (!hold(n.current[i], kWipFiles[i].recordLength) || !hold(n.fresh[i], kWipFiles[i].recordLength)) {
      return RecoveryOutcome::InUse;
    }
  }
  if (!fileExists(n.journal)) {
    for (const std::string& f : n.fresh) {
      if (fileExists(f)) removeFile(f);
    }
    return RecoveryOutcome::Undone;
  }
  switchGeneration(n, {});
  return RecoveryOutcome::Completed;
}

}  // namespace est
