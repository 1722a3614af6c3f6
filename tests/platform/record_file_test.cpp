/*
 * Tests access to data files by record number, locks between several opens of a file, and the
 * helpers that read, replace, rename and remove whole files. Record n of a RecordFile starts at
 * byte (n - 1) times the record length, and reads, writes and locks go by that number. Errors
 * arrive as BasicError, which errorOf turns into a number. The lock tests open the same file more
 * than once, in one process and then in two, where a Channel of pipes fixes the order of steps.
 * Several whole-file tests compare the directory listing too, so that a forgotten temporary file
 * shows.
 */
#include "platform/record_file.h"

#include <gtest/gtest.h>

#include "support/reader.h"
#include "support/temp_dir.h"
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/error.h"

namespace est {
namespace {

using testsupport::TempDir;

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

using testsupport::errorOf;

// Needed because a string literal of NUL bytes would be cut at the first one when made into a
// string.
std::string zeros(std::size_t n) { return std::string(n, '\0'); }

TEST(RecordFileTest, WrittenRecordsAsBytes) {
  TempDir dir;
  const std::string path = dir.path + "/QUOTES.DAT";
  RecordFile f(path, 8);
  EXPECT_EQ(f.length(), 0);
  // Record 3 starts at byte (3 - 1) * 8 = 16, so this first write already makes the file 24 bytes
  // long.
  f.write(3, "AB");           // short: padded with blanks, records 1-2 a hole
  f.write(1, "12345678XYZ");  // long: cut to the record
  f.flush();
  EXPECT_EQ(slurp(path), std::string("12345678") + zeros(8) + "AB      ");
  EXPECT_EQ(f.length(), 24);
  EXPECT_EQ(f.recordCount(), 3);
  EXPECT_EQ(f.read(1), "12345678");
  EXPECT_EQ(f.read(2), zeros(8));
  EXPECT_EQ(f.read(3), "AB      ");
}

TEST(RecordFileTest, ReadsPastTheEndAsZeroBytes) {
  TempDir dir;
  const std::string path = dir.path + "/STOCK.DAT";
  // 11 bytes at 8 to a record are one whole record, and recordCount leaves the partial one out.
  // Reading record 2 still gives its 3 bytes, filled up with zeros to 8.
  put(path, std::string("abcdefgh") + "xyz");  // one record and a partial one
  RecordFile f(path, 8);
  EXPECT_EQ(f.recordCount(), 1);
  EXPECT_EQ(f.read(2), std::string("xyz") + zeros(5));
  EXPECT_EQ(f.read(3), zeros(8));
  EXPECT_EQ(f.read(1000000), zeros(8));
  EXPECT_EQ(f.length(), 11);  // reading does not extend the file
}

TEST(RecordFileTest, BadRecordNumbersRaiseError63) {
  TempDir dir;
  RecordFile f(dir.path + "/F.DAT", 128);
  EXPECT_EQ(errorOf([&] { f.read(0); }), kErrBadRecordNumber);
  EXPECT_EQ(errorOf([&] { f.write(-1, "x"); }), kErrBadRecordNumber);
  // With 128 bytes to a record the offset of this one does not fit in 64 bits, so the number must
  // be refused before the multiplication can overflow.
  EXPECT_EQ(errorOf([&] { f.read(INT64_MAX); }), kErrBadRecordNumber);
  EXPECT_EQ(errorOf([&] { f.lockRecord(0); }), kErrBadRecordNumber);
  // A range whose end lies before its start is a bad record number too.
  EXPECT_EQ(errorOf([&] { f.lockRange(3, 2); }), kErrBadRecordNumber);
  EXPECT_EQ(f.length(), 0);
}

TEST(RecordFileTest, OpenFailures) {
  TempDir dir;
  put(dir.path + "/PLAIN", "x");
  std::filesystem::create_directory(dir.path + "/SUB");
  EXPECT_EQ(errorOf([&] { RecordFile(dir.path + "/NODIR/F.DAT", 16); }), kErrPathNotFound);
  // PLAIN is a file used as a folder, which counts as a missing path just as NODIR does.
  EXPECT_EQ(errorOf([&] { RecordFile(dir.path + "/PLAIN/F.DAT", 16); }), kErrPathNotFound);
  // A directory is said to be one, not taken for a file another station holds.
  EXPECT_EQ(errorOf([&] { RecordFile(dir.path + "/SUB", 16); }), kErrPathFileAccess);
  EXPECT_EQ(errorOf([&] { RecordFile(dir.path + "/F.DAT", 0); }), kErrIllegalFunctionCall);
  EXPECT_FALSE(std::filesystem::exists(dir.path + "/NODIR"));
  EXPECT_EQ(errorOf([&] { RecordFile(dir.path + "/NEW.DAT", 16); }), 0);
  EXPECT_TRUE(std::filesystem::exists(dir.path + "/NEW.DAT"));  // created when missing
}

TEST(RecordFileTest, FileThatMayNotBeOpenedRaises70) {
  TempDir dir;
  const std::string path = dir.path + "/LOCKED.DAT";
  put(path, "x");
  testsupport::readOnlyTree(dir.path);
  ::chmod(path.c_str(), 0);
  // The open runs through asReader because file modes do not hold back the superuser, who could
  // open the file despite mode 0.
  EXPECT_EQ(testsupport::asReader([&] { return errorOf([&] { RecordFile(path, 16); }); }), kErrPermissionDenied);
  testsupport::readOnlyTree(dir.path, false);
}

// Another user's shop, or a read-only mount: what may only be read is opened for reading, and
// only a write says that it cannot be made.
TEST(RecordFileTest, AFileThatMayOnlyBeReadIsOpenedForReading) {
  TempDir dir;
  const std::string path = dir.path + "/COSTFILE.DAT";
  put(path, "abcd");
  testsupport::readOnlyTree(dir.path);
  // The lambda returns the number of the check that failed, 1 to 7, or 0 when they all held, so
  // that a failure can be told from the value of rc.
  const int rc = testsupport::asReader([&] {
    RecordFile f(path, 4);
    if (f.writable() || f.read(1) != "abcd") return 1;
    if (errorOf([&] { f.write(1, "wxyz"); }) != kErrPermissionDenied) return 2;
    // A lock needs the right to write as well, and is refused with the same error as the write.
    if (errorOf([&] { f.lockRecord(1); }) != kErrPermissionDenied) return 3;
    try {
      f.write(1, "wxyz");
    } catch (const BasicError& e) {
      if (e.plain() != path + " may only be read here") return 4;
    }
    // Nothing new can be made there either.
    if (errorOf([&] { RecordFile(dir.path + "/NEW.DAT", 4); }) != kErrPermissionDenied) return 5;
    // Opened read-only, a missing file is reported as not found, because no attempt is made to
    // create it; the read-write open above fails at the creation.
    if (errorOf([&] { RecordFile(dir.path + "/NEW.DAT", 4, Access::ReadOnly); }) != kErrFileNotFound) return 6;
    return RecordFile(path, 4, Access::ReadOnly).writable() ? 7 : 0;
  });
  // The tree is made writable again before the checks, so that the temporary directory can be
  // removed.
  testsupport::readOnlyTree(dir.path, false);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(slurp(path), "abcd");
  EXPECT_FALSE(std::filesystem::exists(dir.path + "/NEW.DAT"));
}

// A plain open of a FIFO for reading waits until some process opens it for writing, so a station
// would hang on it. Both access modes have to refuse it instead, with a message that says what
// stands there.
TEST(RecordFileTest, AFifoInThePlaceOfADataFileIsRefusedAtOnce) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir.path + "/QUOTE.DAT").c_str(), 0600), 0);
  for (Access a : {Access::ReadWrite, Access::ReadOnly}) {
    try {
      RecordFile(dir.path + "/QUOTE.DAT", 128, a);
      ADD_FAILURE() << "a FIFO was opened as a data file";
    } catch (const BasicError& e) {
      EXPECT_EQ(e.number(), kErrPathFileAccess);
      EXPECT_EQ(e.plain(), dir.path + "/QUOTE.DAT is a FIFO, not a file");
    }
  }
}

TEST(RecordFileTest, DiskFullRaises61) {
  // Writes to /dev/full fail for lack of space, which gives a full disk without filling one. A
  // character device can thus be opened as a record file, unlike a FIFO.
  RecordFile f("/dev/full", 4);
  EXPECT_EQ(errorOf([&] { f.write(1, "abcd"); }), kErrDiskFull);
}

TEST(RecordFileTest, ClosedFileRaises52) {
  TempDir dir;
  RecordFile f(dir.path + "/F.DAT", 4);
  f.close();
  // Closing twice does nothing more. A RecordFile made without a path, as further down, behaves
  // like a closed one.
  f.close();
  EXPECT_FALSE(f.isOpen());
  EXPECT_EQ(errorOf([&] { f.read(1); }), kErrBadFileNameOrNumber);
  EXPECT_EQ(errorOf([&] { f.write(1, "x"); }), kErrBadFileNameOrNumber);
  EXPECT_EQ(errorOf([&] { f.lockFile(); }), kErrBadFileNameOrNumber);
  RecordFile never;
  EXPECT_EQ(errorOf([&] { never.length(); }), kErrBadFileNameOrNumber);
}

class RecordLockTest : public testing::Test {
 protected:
  TempDir dir;
  std::string path = dir.path + "/COUNTER.DAT";
};

// Locks belong to the open file and not to the process. Traditional POSIX record locks would let b
// take record 2 here, since the same process already holds it.
TEST_F(RecordLockTest, TwoOpensInOneProcessConflict) {
  RecordFile a(path, 18);
  RecordFile b(path, 18);
  a.lockRecord(2);
  EXPECT_EQ(errorOf([&] { b.lockRecord(2); }), kErrPermissionDenied);
  EXPECT_EQ(errorOf([&] { b.lockRecord(1); }), 0);  // the neighbours are free
  EXPECT_EQ(errorOf([&] { b.lockRecord(3); }), 0);
  EXPECT_EQ(errorOf([&] { a.lockRecord(2); }), 0);  // the holder may lock again
  // b has held record 3 since the check above, so now a is the one refused.
  EXPECT_EQ(errorOf([&] { a.lockRecord(3); }), kErrPermissionDenied);
  a.unlockRecord(2);
  EXPECT_EQ(errorOf([&] { b.lockRecord(2); }), 0);
  b.unlockRecord(9);  // never locked: harmless
}

// With traditional POSIX locks, closing one descriptor of a file drops the locks the process holds
// on it through the others. Here the lock of a must outlive other, and go when a itself is closed.
TEST_F(RecordLockTest, ClosingAnotherOpenKeepsTheLocks) {
  RecordFile a(path, 18);
  a.lockRecord(1);
  {
    RecordFile other(path, 18);
    other.close();
  }
  RecordFile b(path, 18);
  EXPECT_EQ(errorOf([&] { b.lockRecord(1); }), kErrPermissionDenied);
  a.close();
  EXPECT_EQ(errorOf([&] { b.lockRecord(1); }), 0);
}

TEST_F(RecordLockTest, WholeFileLockBlocksEveryRecord) {
  RecordFile a(path, 18);
  RecordFile b(path, 18);
  a.lockFile();
  EXPECT_EQ(errorOf([&] { b.lockRecord(1); }), kErrPermissionDenied);
  // The file is empty, so the lock has to cover offsets beyond the end; otherwise a station could
  // lock a record that is about to be added.
  EXPECT_EQ(errorOf([&] { b.lockRecord(100000); }), kErrPermissionDenied);  // past the end too
  a.unlockFile();
  b.lockRecord(5);
  // One record held elsewhere is enough to refuse the whole file, while record 4 next to it stays
  // free for a.
  EXPECT_EQ(errorOf([&] { a.lockFile(); }), kErrPermissionDenied);
  EXPECT_EQ(errorOf([&] { a.lockRecord(4); }), 0);
}

TEST_F(RecordLockTest, RangeLockCoversItsRecordsOnly) {
  RecordFile a(path, 10);
  RecordFile b(path, 10);
  // At 10 bytes to a record this covers bytes 10 to 39. Unlocking records 2 to 3 later frees bytes
  // 10 to 29 and leaves record 4 locked, so part of a range can be given back.
  a.lockRange(2, 4);
  EXPECT_EQ(errorOf([&] { b.lockRecord(1); }), 0);
  EXPECT_EQ(errorOf([&] { b.lockRecord(4); }), kErrPermissionDenied);
  EXPECT_EQ(errorOf([&] { b.lockRecord(5); }), 0);
  a.unlockRange(2, 3);
  EXPECT_EQ(errorOf([&] { b.lockRecord(3); }), 0);
  EXPECT_EQ(errorOf([&] { b.lockRecord(4); }), kErrPermissionDenied);
}

TEST_F(RecordLockTest, MovedFileKeepsItsLocks) {
  RecordFile a(path, 18);
  a.write(1, "NEXT");
  a.lockRecord(1);
  // The lock moves along with the open file, and the source is left closed, so its destructor
  // cannot release what moved now holds.
  RecordFile moved(std::move(a));
  EXPECT_FALSE(a.isOpen());
  RecordFile b(path, 18);
  EXPECT_EQ(errorOf([&] { b.lockRecord(1); }), kErrPermissionDenied);
  EXPECT_EQ(moved.read(1).substr(0, 4), "NEXT");

  RecordFile assigned;
  assigned = std::move(moved);
  EXPECT_EQ(errorOf([&] { b.lockRecord(1); }), kErrPermissionDenied);
  assigned = RecordFile(dir.path + "/OTHER.DAT", 4);  // the old open is closed, its lock gone
  EXPECT_EQ(errorOf([&] { b.lockRecord(1); }), 0);
  EXPECT_EQ(assigned.recordLength(), 4);
}

// One end of a pipe pair per direction, closed on every way out so that a failing test cannot
// leave the other process waiting.
struct Channel {
  int toChild[2] = {-1, -1};
  int toParent[2] = {-1, -1};
  Channel() {
    if (::pipe(toChild) != 0 || ::pipe(toParent) != 0) throw std::runtime_error("pipe");
  }
  ~Channel() {
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) {
      if (fd >= 0) ::close(fd);
    }
  }
  // The two ends to keep are recognised by their address, so the caller must pass elements of this
  // Channel and not copies. Both processes must close the ends they don't use: a reader sees the
  // end of the pipe when the last write end is gone. Closed ends become -1, so the destructor does
  // not close them again.
  void keepOnly(int& readEnd, int& writeEnd) {
    for (int* fd : {&toChild[0], &toChild[1], &toParent[0], &toParent[1]}) {
      if (fd != &readEnd && fd != &writeEnd && *fd >= 0) {
        ::close(*fd);
        *fd = -1;
      }
    }
  }
  // The odd cast quiets the warning about an unused result. A failed send needs no handling here,
  // as the other side then receives '\0' or its own check fails.
  static void send(int fd, char c) { (void)!::write(fd, &c, 1); }
  // Waits for one byte. '\0' means that the other side closed its end or the read failed, so '\0'
  // must not be sent as a message.
  static char receive(int fd) {
    char c = 0;
    return ::read(fd, &c, 1) == 1 ? c : '\0';
  }
};

TEST_F(RecordLockTest, SecondProcessIsRefusedUntilTheFirstUnlocks) {
  Channel ch;
  // The fork comes before either side opens the file. An open shared across the fork could share
  // its locks as well, and the two processes would not conflict.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ch.keepOnly(ch.toChild[0], ch.toParent[1]);
    int status = 0;
    try {
      RecordFile mine(path, 18);
      mine.lockRecord(1);
      Channel::send(ch.toParent[1], 'L');
      // The child holds its lock until the parent has made its checks and sent 'g'. What the byte
      // is does not matter, only that it came or that the pipe closed.
      Channel::receive(ch.toChild[0]);
      mine.unlockRecord(1);
      Channel::send(ch.toParent[1], 'U');
      // The child stays alive with the file open while the parent tries again, so it is the unlock
      // that frees the record and not the close at exit.
      Channel::receive(ch.toChild[0]);
    } catch (...) {
      status = 1;
    }
    ::_exit(status);
  }
  ch.keepOnly(ch.toParent[0], ch.toChild[1]);
  ASSERT_EQ(Channel::receive(ch.toParent[0]), 'L');
  RecordFile theirs(path, 18);
  EXPECT_EQ(errorOf([&] { theirs.lockRecord(1); }), kErrPermissionDenied);
  EXPECT_EQ(errorOf([&] { theirs.lockFile(); }), kErrPermissionDenied);
  EXPECT_EQ(errorOf([&] { theirs.lockRecord(2); }), 0);  // another record is free
  theirs.unlockRecord(2);
  // Tried again because neither the refused attempts nor the unlocking of record 2 may disturb the
  // child's lock.
  EXPECT_EQ(errorOf([&] { theirs.lockRecord(1); }), kErrPermissionDenied);  // still held
  Channel::send(ch.toChild[1], 'g');
  ASSERT_EQ(Channel::receive(ch.toParent[0]), 'U');
  EXPECT_EQ(errorOf([&] { theirs.lockRecord(1); }), 0);
  Channel::send(ch.toChild[1], 'd');
  int status = -1;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(WholeFileTest, ExistsAndReads) {
  TempDir dir;
  // The length is given because the text holds a NUL byte. With CR LF and 0x1A, which DOS took for
  // the end of a text, it shows that the bytes are read without translation.
  const std::string bytes("A\0B\r\n\x1a", 6);
  put(dir.path + "/CURSOR.COL", bytes);
  EXPECT_TRUE(fileExists(dir.path + "/CURSOR.COL"));
  EXPECT_FALSE(fileExists(dir.path + "/CURSOR.MON"));
  EXPECT_FALSE(fileExists(dir.path));  // a directory is not a file
  EXPECT_EQ(readWholeFile(dir.path + "/CURSOR.COL"), bytes);
  // A missing file or a directory gives no value instead of raising, so a caller can tell both
  // from an empty file.
  EXPECT_EQ(readWholeFile(dir.path + "/CURSOR.MON"), std::nullopt);
  EXPECT_EQ(readWholeFile(dir.path), std::nullopt);
}

TEST(WholeFileTest, AtomicWriteReplacesAndLeavesNothingBehind) {
  TempDir dir;
  const std::string path = dir.path + "/drvespec.dat";
  writeFileAtomically(path, "first");
  EXPECT_EQ(slurp(path), "first");
  ::chmod(path.c_str(), 0640);
  // The replacement must take over the mode 0640 set just before, although the bytes come from a
  // newly written file. The final NUL shows that the length counts and not a terminator.
  writeFileAtomically(path, std::string("second\0", 7));
  EXPECT_EQ(slurp(path), std::string("second\0", 7));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // Empty content leaves an empty file and does not remove it.
  writeFileAtomically(path, "");
  EXPECT_EQ(slurp(path), "");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"drvespec.dat"});
}

TEST(WholeFileTest, AtomicWriteFailuresRemoveTheTemporaryFile) {
  TempDir dir;
  std::filesystem::create_directory(dir.path + "/TARGET");
  EXPECT_EQ(errorOf([&] { writeFileAtomically(dir.path + "/NODIR/F", "x"); }), kErrPathNotFound);
  // TARGET is a directory, which cannot be replaced by a file; the listing below shows that the
  // attempt left nothing beside it.
  EXPECT_EQ(errorOf([&] { writeFileAtomically(dir.path + "/TARGET", "x"); }), kErrPathFileAccess);
  EXPECT_EQ(dir.names(), std::vector<std::string>{"TARGET"});
}

// A device, a FIFO or a link in the place of a file to be written (the hand-over file, an export)
// is left as it is: the write is refused, never turned into a regular file there.
TEST(WholeFileTest, AtomicWriteRefusesTargetsThatAreNoRegularFiles) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir.path + "/state.bin").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/null", dir.path + "/linked.bin");
  for (const char* name : {"state.bin", "linked.bin"}) {
    EXPECT_EQ(errorOf([&] { writeFileAtomically(dir.path + "/" + name, "x"); }), kErrPathFileAccess) << name;
  }
  EXPECT_EQ(nonRegularKind(dir.path + "/state.bin"), "a FIFO");
  // With false as the second argument the link itself is described, and not the device it points
  // to.
  EXPECT_EQ(nonRegularKind(dir.path + "/linked.bin", false), "a symbolic link");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"linked.bin", "state.bin"}));
}

// What an interrupted import or export left beside its target goes at the next write of it, once
// its writer is gone; a fresh one may still be another station's write in progress.
TEST(WholeFileTest, TemporaryFilesOfInterruptedWritesAreCleanedUp) {
  TempDir dir;
  // The names follow the pattern of a dot, the target's name, .tmp and numbers. Here stale and
  // fresh are told apart by age: stale is set back two hours, while fresh was written a moment
  // ago.
  const std::string stale = dir.path + "/.QUOTE.DAT.tmp999999999-0-1";
  const std::string fresh = dir.path + "/.QUOTE.DAT.tmp999999998-0-1";
  // As old as stale but made for another target, so a write of QUOTE.DAT must leave it alone.
  const std::string other = dir.path + "/.STOCK.DAT.tmp999999999-0-1";
  for (const std::string* p : {&stale, &fresh, &other}) put(*p, "half");
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
  std::filesystem::last_write_time(stale, old);
  std::filesystem::last_write_time(other, old);
  writeFileAtomically(dir.path + "/QUOTE.DAT", "whole");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{".QUOTE.DAT.tmp999999998-0-1", ".STOCK.DAT.tmp999999999-0-1",
                                                   "QUOTE.DAT"}));
}

TEST(WholeFileTest, RemoveFile) {
  TempDir dir;
  put(dir.path + "/WIP.BAK", "x");
  removeFile(dir.path + "/WIP.BAK");
  EXPECT_FALSE(std::filesystem::exists(dir.path + "/WIP.BAK"));
  EXPECT_EQ(errorOf([&] { removeFile(dir.path + "/WIP.BAK"); }), kErrFileNotFound);
}

TEST(WholeFileTest, RenameFile) {
  TempDir dir;
  put(dir.path + "/WIP.DAT", "new");
  put(dir.path + "/WIP1.DAT", "old");
  // A plain POSIX rename would silently replace WIP1.DAT. Here both files have to survive the
  // refusal, as the content check and the later listing show.
  EXPECT_EQ(errorOf([&] { renameFile(dir.path + "/WIP.DAT", dir.path + "/WIP1.DAT"); }),
            kErrFileAlreadyExists);
  EXPECT_EQ(slurp(dir.path + "/WIP1.DAT"), "old");
  EXPECT_EQ(errorOf([&] { renameFile(dir.path + "/NONE.DAT", dir.path + "/X.DAT"); }), kErrFileNotFound);
  renameFile(dir.path + "/WIP.DAT", dir.path + "/WIP.BAK");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"WIP.BAK", "WIP1.DAT"}));
  EXPECT_EQ(slurp(dir.path + "/WIP.BAK"), "new");
}

}  // namespace
}  // namespace est
