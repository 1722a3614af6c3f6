/*
 * Exercises the rewriting of the four WIP files, which share one record order: record n of each
 * companion belongs to job n of WIP.DAT. A test typically writes a set into a temporary shop
 * directory, reads it with readWipSet, passes the jobs read and one tag per job to
 * rewriteWipFiles, and compares the files, backups and leftover work files byte by byte. The jobs
 * read beforehand matter, because the rewrite checks them against the disk before it trusts the
 * tags. Other tests interrupt the rewrite and let finishInterruptedRewrite undo or complete it, or
 * put a due date into a single record.
 */
#include "wip/wip_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/error.h"
#include "support/temp_dir.h"
#include "wip_shop.h"

namespace est {
namespace {

using testsupport::errorOf;
using namespace wiptest;

// Job numbers count from 1 and the vector from 0, so tagsOf(10, {2, 5, 9}) sets elements 1, 4 and
// 8. A number outside 1 to count would index outside the vector.
std::vector<bool> tagsOf(size_t count, std::initializer_list<int> tagged) {
  std::vector<bool> tags(count, false);
  for (int n : tagged) tags[static_cast<size_t>(n - 1)] = true;
  return tags;
}

// The files after removing the tagged jobs: the jobs as they were, the companions renumbered.
WipBytes withoutTagged(const std::vector<Job>& jobs, const std::vector<bool>& tags) {
  // All four entries must start as present, empty strings: an entry without a value stands for a
  // missing file, and the appends below dereference each one.
  WipBytes b{std::string(), std::string(), std::string(), std::string()};
  int p = 0;
  for (size_t k = 0; k < jobs.size(); ++k) {
    if (tags[k]) continue;
    // n is the job's old record number and p its new one. With 2, 5 and 9 removed, job 10 has n =
    // 10 and p = 7.
    const int n = static_cast<int>(k) + 1;
    ++p;
    *b[0] += jobRecord(n, jobs[k]);
    // The number fills the first four bytes of the WIP1 record, padded with blanks: 7 becomes a
    // blank, the digit and two blanks. The rest of the record is still that of the old number n.
    std::string number = " " + std::to_string(p);
    number.resize(4, ' ');
    *b[1] += number + wip1Record(n).substr(4);
    *b[2] += *renumberWip2Record(wip2Record(n), p);
    *b[3] += wip4Record(n);
  }
  return b;
}

class WipStore : public ::testing::Test {
 protected:
  DosPaths paths() { return DosPaths(shop.dir.path, settings); }
  // True when a new file or the journal is still there, so a finished or undone rewrite must make
  // this false.
  bool leftovers() {
    for (const char* name : kWipNewNames) {
      if (fileExists(shop.dir / name)) return true;
    }
    return fileExists(shop.dir / kWipJournalName);
  }

  WipShop shop;
  Settings settings;
  const std::vector<Job> jobs = numberedJobs(10);
};

TEST_F(WipStore, RemovingThreeOfTenJobsRenumbersTheCompanionsAndKeepsAllTenInTheBackups) {
  shop.write(jobs);
  const WipBytes before = shop.files();
  const std::vector<bool> tags = tagsOf(10, {2, 5, 9});
  std::vector<int64_t> copied;
  RewriteHooks hooks;
  // The hook receives the old record number of each job kept, not its new place, hence the gaps at
  // 2, 5 and 9.
  hooks.copying = [&](int64_t n) { copied.push_back(n); };

  const RewriteResult r = rewriteWipFiles(paths(), readWipSet(paths()).jobs, tags, hooks);

  ASSERT_EQ(r.outcome, RewriteOutcome::Rewritten) << r.problem;
  EXPECT_EQ(r.kept, 7);
  EXPECT_EQ(copied, (std::vector<int64_t>{1, 3, 4, 6, 7, 8, 10}));
  const WipBytes after = shop.files();
  EXPECT_EQ(after, withoutTagged(jobs, tags));
  for (int p = 1; p <= 7; ++p) {
    // Records are 256 bytes in WIP1.DAT and 512 in WIP2.DAT, so record p starts at (p - 1) times
    // that length; p = 3 starts at 512 and 1024.
    EXPECT_EQ(readNumber(after[1]->substr(static_cast<size_t>(p - 1) * 256, 256), Wip1Field::kRecordNumber),
              p);
    EXPECT_EQ(after[2]->substr(static_cast<size_t>(p - 1) * 512, 4), "\" " + std::to_string(p) + "\"");
  }
  EXPECT_EQ(shop.backups(), before);
  EXPECT_FALSE(leftovers());
}

TEST_F(WipStore, TheNextRewriteReplacesTheBackupsWithThePreviousGeneration) {
  shop.write(jobs);
  ASSERT_EQ(rewriteWipFiles(paths(), readWipSet(paths()).jobs, tagsOf(10, {1})).outcome,
            RewriteOutcome::Rewritten);
  const WipBytes nine = shop.files();
  // The second rewrite starts from nine jobs, so it needs nine tags. Its backups must be those
  // nine, not the first ten, and 10 - 1 - 1 = 8 records remain.
  ASSERT_EQ(rewriteWipFiles(paths(), readWipSet(paths()).jobs, tagsOf(9, {9})).outcome,
            RewriteOutcome::Rewritten);
  EXPECT_EQ(shop.backups(), nine);
  EXPECT_EQ(static_cast<int>(shop.files()[0]->size()), 8 * 256);
}

// Stopped at any write, rename or delete, the files are whole once DORNAV starts again: the old
// set untouched, or the new set with the old one as its backups.
TEST_F(WipStore, ARewriteKilledAtEveryWriteLeavesACompleteSetOldOrNew) {
  const std::vector<bool> tags = tagsOf(10, {2, 5, 9});
  const WipBytes oldSet = wipBytes(jobs);
  const WipBytes newSet = withoutTagged(jobs, tags);
  // Backups of twelve jobs cannot be mistaken for the ten-job set, so the checks below can tell
  // untouched backups from replaced ones.
  const WipBytes earlierBackups = wipBytes(numberedJobs(12));
  int oldSeen = 0, newSeen = 0;
  int stop = 1;
  // Each round uses a fresh shop and kills the child one step later, until a child gets through
  // all its steps.
  for (;; ++stop) {
    WipShop here;
    here.write(oldSet);
    for (size_t i = 0; i < 4; ++i) writeBytes(here.dir / kWipFiles[i].backupName, *earlierBackups[i]);
    const DosPaths at(here.dir.path, settings);
    const std::vector<std::string> read = readWipSet(at).jobs;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int writes = 0;
      RewriteHooks hooks;
      hooks.beforeWrite = [&] {
        // The hook runs before the step, so stop = k leaves k - 1 steps done. SIGKILL cannot be
        // caught, so no destructor or handler in the child can tidy up first.
        if (++writes == stop) ::kill(::getpid(), SIGKILL);
      };
      // The child must end here by _exit: otherwise it would go on with the parent's test loop,
      // and a normal exit would run the exit handlers and flush the buffers copied from the
      // parent. Status 2 reports an exception and fails the parent's check.
      try {
        rewriteWipFiles(at, read, tags, hooks);
      } catch (...) {
        ::_exit(2);
      }
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "stop " << stop;

    finishInterruptedRewrite(at);  // as DORNAV does when it starts
    const WipBytes files = here.files();
    // Each file set has one matching backup set: old files with the twelve-job backups, new files
    // with the old set. A mixture fails in the else branch.
    if (files == oldSet) {
      ++oldSeen;
      EXPECT_EQ(here.backups(), earlierBackups) << "stop " << stop;
    } else {
      ++newSeen;
      EXPECT_EQ(files, newSet) << "stop " << stop;
      EXPECT_EQ(here.backups(), oldSet) << "stop " << stop;
    }
    for (const char* name : kWipNewNames)
      EXPECT_FALSE(fileExists(here.dir / name)) << name << ", stop " << stop;
    EXPECT_FALSE(fileExists(here.dir / kWipJournalName)) << "stop " << stop;
    // A child that was not killed has done the whole rewrite, so stop is now one more than the
    // number of steps.
    if (!killed) break;
  }
  // 7 records into 4 files, 4 syncs, the journal, 3 moves per file, the journal's removal.
  EXPECT_EQ(stop, 7 * 4 + 4 + 1 + 4 * 3 + 1 + 1);
  // The journal is step 33 (28 + 4 + 1). Kills at stops 1 to 33 come before it is written and give
  // the old set; stops 34 to 46 and the full run give the new one, 14 in all.
  EXPECT_GT(oldSeen, 30);
  EXPECT_GT(newSeen, 10);
}

TEST_F(WipStore, ARewriteStoppedBeforeItsJournalIsUndoneAndOneStoppedAfterItIsFinished) {
  shop.write(jobs);
  const WipBytes oldSet = shop.files();
  const DosPaths at = paths();
  // New files half written, no journal: they are thrown away.
  writeBytes(shop.dir / "WIP.NEW", jobRecord(1, jobs[0]));
  writeBytes(shop.dir / "WIP2.NEW", "");
  EXPECT_EQ(finishInterruptedRewrite(at), RecoveryOutcome::Undone);
  EXPECT_EQ(shop.files(), oldSet);
  EXPECT_FALSE(leftovers());
  // Recovery can be repeated: once it has cleaned up, a second call finds no work.
  EXPECT_EQ(finishInterruptedRewrite(at), RecoveryOutcome::NothingToDo);

  // All new files and the journal, two of them switched already: the other two follow.
  const WipBytes newSet = wipBytes(numberedJobs(3));
  for (size_t i = 0; i < 4; ++i) writeBytes(shop.dir / kWipNewNames[i], *newSet[i]);
  writeBytes(shop.dir / kWipJournalName, "switching\r\n");
  // This imitates a rewrite that stopped halfway through switching: the first two files have their
  // backups and new contents, the last two are still old with their new files waiting.
  for (size_t i = 0; i < 2; ++i) {
    renameFile(shop.dir / kWipFiles[i].name, shop.dir / kWipFiles[i].backupName);
    renameFile(shop.dir / kWipNewNames[i], shop.dir / kWipFiles[i].name);
  }
  EXPECT_EQ(finishInterruptedRewrite(at), RecoveryOutcome::Completed);
  EXPECT_EQ(shop.files(), newSet);
  EXPECT_EQ(shop.backups(), oldSet);
  EXPECT_FALSE(leftovers());
}

TEST_F(WipStore, ARewriteUnderWayOnAnotherStationIsLeftAlone) {
  shop.write(jobs);
  writeBytes(shop.dir / "WIP1.NEW", "");
  // The lock is what tells a running rewrite from an abandoned one. Without it, a new file with no
  // journal would be thrown away, as in the test before. It is held until the test ends.
  RecordFile other(shop.dir / "WIP1.NEW", 256);
  other.lockFile();
  EXPECT_EQ(finishInterruptedRewrite(paths()), RecoveryOutcome::InUse);
  EXPECT_TRUE(fileExists(shop.dir / "WIP1.NEW"));
  EXPECT_EQ(errorOf([&] { rewriteWipFiles(paths(), readWipSet(paths()).jobs, tagsOf(10, {1})); }),
            kErrPermissionDenied);
}

TEST_F(WipStore, FilesLockedOrChangedElsewhereAreNotRewritten) {
  shop.write(jobs);
  const WipBytes before = shop.files();
  const std::vector<std::string> read = readWipSet(paths()).jobs;
  {
    RecordFile other(shop.dir / "WIP2.DAT", 512);
    // One locked record in one companion is enough to stop the whole rewrite, even though the tag
    // is for job 1 and not job 4.
    other.lockRecord(4);
    EXPECT_EQ(errorOf([&] { rewriteWipFiles(paths(), read, tagsOf(10, {1})); }), kErrPermissionDenied);
    EXPECT_EQ(shop.files(), before);
    EXPECT_FALSE(leftovers());
  }
  // Another station removed job 1 meanwhile: job 2 now stands at record 1, and tag 3 would hit job 4.
  ASSERT_EQ(rewriteWipFiles(paths(), read, tagsOf(10, {1})).outcome, RewriteOutcome::Rewritten);
  const WipBytes nine = shop.files();
  // The list read still has ten jobs while the file has nine. The mismatch comes back as an
  // outcome, whereas a lock raises an error.
  const RewriteResult r = rewriteWipFiles(paths(), read, tagsOf(10, {3}));
  EXPECT_EQ(r.outcome, RewriteOutcome::ChangedElsewhere);
  EXPECT_EQ(shop.files(), nine);
}

TEST_F(WipStore, JobsAddedSinceTheStartAreKept) {
  shop.write(jobs);
  const std::vector<std::string> read = readWipSet(paths()).jobs;
  shop.write(numberedJobs(11));
  // The tags cover the ten jobs read, not the eleven on disk. Job 10 goes and job 11, which has no
  // tag, moves to the tenth place, at offset 9 * 256.
  ASSERT_EQ(rewriteWipFiles(paths(), read, tagsOf(10, {10})).outcome, RewriteOutcome::Rewritten);
  const std::string wip = *shop.files()[0];
  ASSERT_EQ(wip.size(), 10u * 256);
  EXPECT_EQ(wip.substr(9 * 256, 256), jobRecord(11, numberedJobs(11)[10]));
}

TEST_F(WipStore, SetsThatDoNotMatchAreReadButNotRewritten) {
  struct Case {
    const char* what;
    void (*spoil)(WipBytes&);
    const char* problem;
  };
  const Case cases[] = {
      {"a short companion", [](WipBytes& b) { b[2]->resize(9 * 512); },
       "WIP2.DAT holds 9 records, WIP.DAT 10."},
      {"a long companion", [](WipBytes& b) { *b[1] += wip1Record(11); },
       "WIP1.DAT holds 11 records, WIP.DAT 10."},
      {"a missing companion", [](WipBytes& b) { b[3].reset(); }, "WIP4.DAT is missing."},
      {"part of a record", [](WipBytes& b) { *b[0] += "xx"; }, "WIP.DAT ends in part of a record."},
  };
  for (const Case& c : cases) {
    WipShop here;
    WipBytes b = wipBytes(jobs);
    c.spoil(b);
    here.write(b);
    const DosPaths at(here.dir.path, settings);
    const WipSet set = readWipSet(at);
    // The jobs stay readable whatever is wrong: two stray bytes after ten full records still give
    // ten jobs.
    EXPECT_EQ(set.jobs.size(), 10u) << c.what;
    ASSERT_EQ(set.problems, std::vector<std::string>{c.problem}) << c.what;
    const RewriteResult r = rewriteWipFiles(at, set.jobs, tagsOf(10, {1}));
    EXPECT_EQ(r.outcome, RewriteOutcome::NotWhole) << c.what;
    EXPECT_EQ(here.files(), b) << c.what;
    // A default WipBytes has no value in any entry, so this checks that no backup file was made at
    // all.
    EXPECT_EQ(here.backups(), WipBytes{}) << c.what;
  }
}

TEST_F(WipStore, AnEmptyOrMissingJobFileIsNoProblemAndIsNotCreated) {
  WipSet set = readWipSet(paths());
  EXPECT_FALSE(set.found);
  EXPECT_TRUE(set.whole());
  EXPECT_FALSE(fileExists(shop.dir / "WIP.DAT"));
  // No companions are written here, yet the set counts as whole; with jobs in WIP.DAT a missing
  // companion is a problem, as in the cases above.
  writeBytes(shop.dir / "WIP.DAT", "");
  set = readWipSet(paths());
  EXPECT_TRUE(set.found);
  EXPECT_TRUE(set.jobs.empty());
  EXPECT_TRUE(set.whole());
}

TEST_F(WipStore, ADueDateIsWrittenUnderTheRecordsLockOnlyIntoTheSameJob) {
  shop.write(jobs);
  std::vector<std::string> read = readWipSet(paths()).jobs;
  std::string job = read[3];
  ASSERT_EQ(writeDueDate(paths(), 4, job, "270215"), DueDateOutcome::Written);
  EXPECT_EQ(readText(job, WipField::kDueDate), "270215");
  std::string expected = *wipBytes(jobs)[0];
  // Record 4 starts at 3 * 256 = 768 and the due date lies 134 bytes in, so only the six bytes
  // from offset 902 may change.
  expected.replace(3 * 256 + 134, 6, "270215");
  EXPECT_EQ(*shop.files()[0], expected);
  {
    RecordFile other(shop.dir / "WIP.DAT", 256);
    other.lockRecord(4);
    EXPECT_EQ(errorOf([&] { writeDueDate(paths(), 4, job, "270301"); }), kErrPermissionDenied);
  }
  // Record 4 holds another job now.
  std::string stranger = jobRecord(4, {"7777"});
  // The record number alone is not enough: the record on disk must still be the job passed in. The
  // comparison after it also shows that the locked attempt wrote nothing.
  EXPECT_EQ(writeDueDate(paths(), 4, stranger, "270301"), DueDateOutcome::Moved);
  EXPECT_EQ(*shop.files()[0], expected);
}

}  // namespace
}  // namespace est
