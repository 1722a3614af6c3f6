#pragma once
// The work-in-process files as DORNAV reads and changes them: the jobs of WIP.DAT read once at
// the start, a new due date written into one record under its lock, and the rewrite that removes
// the tagged jobs from all four files.
//
// The rewrite never leaves a mix of old and new files behind. The new files are written whole
// beside the old ones (WIP.NEW, WIP1.NEW, WIP2.NEW, WIP4.NEW) and synced; only then a journal file
// WIPSWAP.NEW says that the switch has begun, and each old file becomes its backup and the new
// one takes its name. A rewrite that stops before the journal exists is undone at the next start
// (the new files are deleted, the old ones were never touched); one that stops after it is
// finished at the next start. Either way a complete set of files stands under the usual names.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_paths.h"

namespace est {

inline constexpr const char* kWipJournalName = "WIPSWAP.NEW";
inline constexpr std::array<const char*, 4> kWipNewNames{"WIP.NEW", "WIP1.NEW", "WIP2.NEW", "WIP4.NEW"};

struct WipSet {
  bool found = false;             // WIP.DAT exists
  std::vector<std::string> jobs;  // its records, 256 bytes each
  // Why the four files are not a whole set (a companion missing, of another record count, or
  // ending in part of a record). Jobs can then be shown, printed and re-dated, but none removed.
  std::vector<std::string> problems;
  bool whole() const { return problems.empty(); }
};
// Reads the four files; nothing is created or changed.
WipSet readWipSet(const DosPaths& paths);

// Two copies of a record hold the same job when their entry, job and quote numbers agree.
bool sameJob(std::string_view a, std::string_view b);

enum class DueDateOutcome { Written, Moved };
// Stores a YYMMDD due date in record n of WIP.DAT: the file is opened by its name, the record
// locked, read again and written with the new date, only when it still holds the job of `job`
// (another station may have rewritten the files since); `job` then holds the record as written.
// Moved: the record holds another job now, nothing was written. A refused lock raises error 70.
DueDateOutcome writeDueDate(const DosPaths& paths, int64_t n, std::string& job, std::string_view yymmdd);

struct RewriteHooks {
  std::function<void()> beforeWrite;     // before every write, rename and delete
  std::function<void(int64_t)> copying;  // the old record number being copied
};
enum class RewriteOutcome { Rewritten, NotWhole, ChangedElsewhere };
struct RewriteResult {
  RewriteOutcome outcome = RewriteOutcome::Rewritten;
  int64_t kept = 0;     // records in the new files
  std::string problem;  // why nothing was written
};
// Writes the four files again without the records tagged (tagged[n - 1] for record n; records
// beyond the tags, added meanwhile by the job ticket program, are kept). The old files become
// the backups WIPDATE.DAT, WIP1DATE.DAT, WIP2DATE.DAT and WIP4DATE.DAT. `jobs` are the records as
// read at the start: when WIP.DAT no longer holds them at the same numbers, nothing is written.
// The four files are locked as a whole while this runs; a refused lock raises error 70.
RewriteResult rewriteWipFiles(const DosPaths& paths, const std::vector<std::string>& jobs,
                              const std::vector<bool>& tagged, const RewriteHooks& hooks = {});

enum class RecoveryOutcome { NothingToDo, Completed, Undone, InUse };
// Finishes or undoes a rewrite that was stopped (see above). InUse: another station is rewriting
// right now; nothing was touched.
RecoveryOutcome finishInterruptedRewrite(const DosPaths& paths);

}  // namespace est
