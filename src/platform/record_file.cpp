/*
 * Reads, writes and locks fixed-length records by turning a record number into a byte range of one
 * descriptor, and reads, replaces, removes or renames whole files by name. A RecordFile owns its
 * descriptor, and its record calls use positioned I/O, so they depend on no current file position.
 * openError and ioError turn errno values into the numbers that BasicError carries. Record writes,
 * truncations, whole-file writes and removals pass writePoint before they change their target, and
 * its process-wide counter lets a test stop at a chosen one.
 */
#include "platform/record_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <random>

#include "platform/error.h"

namespace est {

namespace {

std::string parentOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// lstat does not follow links, so a link whose target is gone still counts as an entry.
bool anyEntry(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Empty means a regular file, which callers use as the sign that nothing is wrong. The symbolic
// link case can come up just for a mode taken with lstat, since stat and fstat report the target.
std::string kindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

[[noreturn]] void notAFile(const std::string& what, const std::string& path, const std::string& kind) {
  throw BasicError(kErrPathFileAccess, what + " " + path, path + " is " + kind + ", not a file");
}

std::atomic<int64_t> gWritePoints{0};
// Zero means disarmed: the counter is raised before it is compared, so the first write point is
// already 1.
std::atomic<int64_t> gFaultAt{0};
std::atomic<int> gFault{static_cast<int>(WriteFault::None)};

// Every change to a file passes here first.
void writePoint(const std::string& where) {
  const int64_t n = ++gWritePoints;
  if (n != gFaultAt.load()) return;
  const auto fault = static_cast<WriteFault>(gFault.load());
  if (fault == WriteFault::Kill) ::raise(SIGKILL);
  if (fault == WriteFault::Fail) throw BasicError(kErrDeviceIO, where + " (injected fault)");
}

// A new or removed name lives in the directory, not in the file, so syncing the file alone does
// not secure it. Failures are passed over in silence.
void syncDirectory(const std::string& dir) {
  if (const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); d >= 0) {
    ::fsync(d);
    ::close(d);
  }
}

// The error a failed open or create stands for, as the old runtime numbered them.
int openError(int e, const std::string& path) {
  switch (e) {
    case ENOENT:
      // ENOENT does not tell a missing file from a missing directory, so the parent is looked at:
      // for /shop/a.dat it is error 53 when /shop is a directory and 76 when it is not.
      return isDirectory(parentOf(path)) ? kErrFileNotFound : kErrPathNotFound;
    case ENOTDIR:
      return kErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return kErrPermissionDenied;
    case EISDIR:
      return kErrPathFileAccess;
    case ENAMETOOLONG:
      return kErrBadFileName;
    case ENOSPC:
    case EDQUOT:
      return kErrDiskFull;
    default:
      return kErrDeviceIO;
  }
}

// For calls on a file already open. A size limit (EFBIG) counts as a full disk, and EBADF, which a
// write to a descriptor opened for reading gives, as permission denied.
int ioError(int e) {
  switch (e) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kErrDiskFull;
    case EBADF:
    case EACCES:
    case EPERM:
      return kErrPermissionDenied;
    default:
      return kErrDeviceIO;
  }
}

// Goes on after a short write from where it stopped, until all bytes are out. Positioned writes
// start at offset and leave the file position alone; the others ignore offset. On false, errno
// still holds the reason, so the caller must read it before making another call.
bool writeAll(int fd, const char* data, std::size_t size, off_t offset, bool positioned) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = positioned ? ::pwrite(fd, data + done, size - done, offset + static_cast<off_t>(done))
                                 : ::write(fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

RecordFile::RecordFile(const std::string& hostPath, int recordLength, Access access)
    : recordLength_(recordLength), path_(hostPath) {
  const std::string where = "open " + hostPath;
  if (recordLength < 1) throw BasicError(kErrIllegalFunctionCall, where + " (record length)");
  if (hostPath.empty()) throw BasicError(kErrBadFileName, "open (no file name)");
  // Never waits: a FIFO in the place of a data file is refused below instead of blocking.
  constexpr int kCommon = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  // The descriptor stays in this local until all checks are done. A constructor that throws runs
  // no destructor, so each refusal below has to close it itself.
  int fd = -1;
  if (access == Access::ReadWrite) {
    fd = ::open(hostPath.c_str(), O_RDWR | O_CREAT | kCommon, 0666);
    const int e = errno;
    // The second try is for a file that is there but may not be written. When the name does not
    // exist, the refusal was about creating it, and the first error stands.
    if (fd < 0 && (e == EACCES || e == EPERM || e == EROFS) && anyEntry(hostPath)) {
      fd = ::open(hostPath.c_str(), O_RDONLY | kCommon);
      readOnly_ = fd >= 0;
    }
    // The lstat and the second open may have changed errno; the error to report is that of the
    // first open.
    if (fd < 0) errno = e;
  } else {
    fd = ::open(hostPath.c_str(), O_RDONLY | kCommon);
    readOnly_ = true;
  }
  if (fd < 0) {
    const int e = errno;
    if (e == EISDIR) notAFile("open", hostPath, "a directory");
    throw BasicError(openError(e, hostPath), where);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    throw BasicError(kErrDeviceIO, where);
  }
  // A device stays allowed (the tests use /dev/full as a full disk); what can never hold records
  // is refused.
  if (S_ISDIR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
    ::close(fd);
    notAFile("open", hostPath, kindOfMode(st.st_mode));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fd_ = fd;
}

RecordFile::~RecordFile() {
  if (fd_ >= 0) ::close(fd_);
}

// The source is left with -1, so that just one object closes the descriptor.
RecordFile::RecordFile(RecordFile&& other) noexcept
    : fd_(other.fd_), recordLength_(other.recordLength_), readOnly_(other.readOnly_), path_(std::move(other.path_)) {
  other.fd_ = -1;
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    recordLength_ = other.recordLength_;
    readOnly_ = other.readOnly_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

void RecordFile::close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  // Cleared before the close, so that the destructor does not close the same number again when the
  // error below is thrown; by then the number could belong to another file.
  fd_ = -1;
  // A file on a network drive may report a failed write-back only now.
  if (::close(fd) != 0 && errno != EINTR) throw BasicError(ioError(errno), "close " + path_);
}

namespace {

void requireOpen(int fd, const std::string& what, const std::string& path) {
  if (fd < 0) throw BasicError(kErrBadFileNameOrNumber, what + " " + path + " (file not open)");
}

// The byte offset of record n, checked so that a wild record number cannot overflow.
off_t recordOffset(int64_t n, int recordLength, const std::string& where) {
  // The bound leaves room for the whole record, not just its first byte: n times recordLength must
  // still fit in off_t. With a length of 128, record 3 starts at byte 256.
  if (n < 1 || n - 1 > std::numeric_limits<off_t>::max() / recordLength - 1) {
    throw BasicError(kErrBadRecordNumber, where);
  }
  return static_cast<off_t>(n - 1) * recordLength;
}

}  // namespace

std::string RecordFile::read(int64_t n) const {
  std::string record;
  readRecords(n, 1, record);
  return record;
}

void RecordFile::readRecords(int64_t first, int64_t count, std::string& into) const {
  const std::string where = "get " + path_ + " record " + std::to_string(first);
  requireOpen(fd_, "get", path_);
  // Keeps one read below 2 GiB, which also bounds the buffer: with records of 128 bytes, count may
  // be at most 16777215.
  if (count < 1 || count > std::numeric_limits<int32_t>::max() / recordLength_) {
    throw BasicError(kErrBadRecordNumber, where);
  }
  const off_t offset = recordOffset(first, recordLength_, where);
  // Called for its check alone: the last record must have a valid offset too.
  recordOffset(first + count - 1, recordLength_, where);
  into.resize(static_cast<std::size_t>(count * recordLength_));
  std::size_t done = 0;
  while (done < into.size()) {
    const ssize_t got =
        ::pread(fd_, into.data() + done, into.size() - done, offset + static_cast<off_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      throw BasicError(ioError(errno), where);
    }
    // Zero bytes mean the end of the file. In a file of 300 bytes with a record length of 128,
    // record 3 starts at 256, yields 44 bytes and gets 84 zero bytes below.
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  // The rest lies past the end of the file: zero bytes.
  std::fill(into.begin() + static_cast<std::ptrdiff_t>(done), into.end(), '\0');
}

void RecordFile::write(int64_t n, const std::string& bytes) {
  const std::string where = "put " + path_ + " record " + std::to_string(n);
  requireOpen(fd_, "put", path_);
  const off_t offset = recordOffset(n, recordLength_, where);
  if (readOnly_) throw BasicError(kErrPermissionDenied, where, path_ + " may only be read here");
  // Makes the write exactly one record long, so that it cannot touch the next one: with a length
  // of 4, "ab" is written with two blanks after it and "abcdef" as "abcd".
  std::string record = bytes.substr(0, static_cast<std::size_t>(recordLength_));
  record.resize(static_cast<std::size_t>(recordLength_), ' ');
  // Comes after the checks, so a refused call is not counted as a write point.
  writePoint(where);
  if (!writeAll(fd_, record.data(), record.size(), offset, true)) throw BasicError(ioError(errno), where);
}

void RecordFile::truncate(int64_t length) {
  const std::string where = "truncate " + path_;
  requireOpen(fd_, "truncate", path_);
  if (length < 0) throw BasicError(kErrBadRecordNumber, where);
  if (readOnly_) throw BasicError(kErrPermissionDenied, where, path_ + " may only be read here");
  writePoint(where);
  int rc = 0;
  while ((rc = ::ftruncate(fd_, static_cast<off_t>(length))) != 0 && errno == EINTR) {
  }
  if (rc != 0) throw BasicError(ioError(errno), where);
}

int64_t RecordFile::length() const {
  requireOpen(fd_, "lof", path_);
  struct stat st {};
  if (::fstat(fd_, &st) != 0) throw BasicError(ioError(errno), "lof " + path_);
  return static_cast<int64_t>(st.st_size);
}

void RecordFile::flush() {
  requireOpen(fd_, "flush", path_);
  // EINVAL and EROFS are let pass: they say that this kind of file has no syncing to offer, as
  // with a device, not that data was lost.
  if (::fdatasync(fd_) != 0 && errno != EINVAL && errno != EROFS)
    throw BasicError(ioError(errno), "flush " + path_);
}

void RecordFile::lockRecord(int64_t n) { lockRange(n, n); }

namespace {

// Tries a lock again after short naps while another open holds it, for up to patienceMs.
template <class Lock>
void patiently(const Lock& lock, int patienceMs) {
  constexpr long kNapNs = 200000;  // 0.2 ms
  // The wait is counted in naps, not measured on a clock: 50 ms make 250 naps. At least one nap is
  // allowed, so even a patience of 0 gives a second try.
  const int64_t naps = std::max<int64_t>(1, int64_t{patienceMs} * 1000000 / kNapNs);
  for (int64_t i = 0;; ++i) {
    try {
      lock();
      return;
    } catch (const BasicError& e) {
      // Waiting helps against a lock held elsewhere, which setLock raises without an explanatory
      // text. The refusal of a read-only file carries one and is passed on at once, as is any
      // error with another number.
      if (e.number() != kErrPermissionDenied || !e.plain().empty() || i >= naps) throw;
    }
    const timespec nap{0, kNapNs};
    ::nanosleep(&nap, nullptr);
  }
}

}  // namespace

void RecordFile::lockRecordPatiently(int64_t n, int patienceMs) {
  patiently([&] { lockRecord(n); }, patienceMs);
}

void RecordFile::lockFilePatiently(int patienceMs) {
  patiently([&] { lockFile(); }, patienceMs);
}
void RecordFile::unlockRecord(int64_t n) { unlockRange(n, n); }

void RecordFile::lockRange(int64_t first, int64_t last) {
  const std::string where =
      "lock " + path_ + " records " + std::to_string(first) + "-" + std::to_string(last);
  if (last < first) throw BasicError(kErrBadRecordNumber, where);
  const off_t from = recordOffset(first, recordLength_, where);
  const off_t to = recordOffset(last, recordLength_, where);
  // The length runs from the start of the first record to the end of the last. Records 2 to 4 of
  // 128 bytes give from 128, to 384 and a length of 384.
  setLock(from, to - from + recordLength_, true);
}

void RecordFile::unlockRange(int64_t first, int64_t last) {
  const std::string where =
      "unlock " + path_ + " records " + std::to_string(first) + "-" + std::to_string(last);
  if (last < first) throw BasicError(kErrBadRecordNumber, where);
  const off_t from = recordOffset(first, recordLength_, where);
  const off_t to = recordOffset(last, recordLength_, where);
  // Must name the same range as the lock it undoes: record locks work on bytes, so a smaller range
  // would leave the rest locked.
  setLock(from, to - from + recordLength_, false);
}

// A length of 0 from offset 0 means up to the end of the file however far it grows, so records
// added later are covered as well. The range includes that of any record lock, so the two kinds
// conflict.
void RecordFile::lockFile() { setLock(0, 0, true); }
void RecordFile::unlockFile() { setLock(0, 0, false); }

void RecordFile::setLock(int64_t offset, int64_t len, bool lock) {
  const std::string where = std::string(lock ? "lock " : "unlock ") + path_;
  requireOpen(fd_, lock ? "lock" : "unlock", path_);
  // A lock for writing is for a write: on a file that may only be read, none can follow, and no
  // amount of waiting changes that.
  if (lock && readOnly_) throw BasicError(kErrPermissionDenied, where, path_ + " may only be read here");
  struct flock fl {};
  fl.l_type = lock ? F_WRLCK : F_UNLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = static_cast<off_t>(len);
  // F_OFD_SETLK demands a zero here and answers EINVAL otherwise, which would be taken below for a
  // kernel without such locks.
  fl.l_pid = 0;
  int rc = -1;
#ifdef F_OFD_SETLK
  // Locks of the open file, not of the process: a second open in this very program conflicts as
  // another workstation would, and closing one open does not drop what another holds.
  while ((rc = ::fcntl(fd_, F_OFD_SETLK, &fl)) != 0 && errno == EINTR) {
  }
  // The fallback takes locks that belong to the process: two opens within this program then no
  // longer conflict, and closing one of them drops the locks of the other.
  if (rc != 0 && errno == EINVAL) {  // a kernel without them
    fl.l_pid = 0;
    while ((rc = ::fcntl(fd_, F_SETLK, &fl)) != 0 && errno == EINTR) {
    }
  }
#else
  while ((rc = ::fcntl(fd_, F_SETLK, &fl)) != 0 && errno == EINTR) {
  }
#endif
  // Both commands return at once instead of waiting for a holder, so a held lock shows up as
  // EAGAIN or EACCES. Waiting is left to patiently.
  if (rc == 0) return;
  switch (errno) {
    case EAGAIN:
    case EACCES:
    case EBADF:  // a lock for writing on a file that may only be read
      throw BasicError(kErrPermissionDenied, where);
    default:  // ENOLCK: the network's lock service is not answering
      throw BasicError(kErrDeviceIO, where);
  }
}

bool fileExists(const std::string& hostPath) {
  struct stat st {};
  return ::stat(hostPath.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string nonRegularKind(const std::string& hostPath, bool followLinks) {
  struct stat st {};
  const int rc = followLinks ? ::stat(hostPath.c_str(), &st) : ::lstat(hostPath.c_str(), &st);
  if (rc != 0) return {};
  return kindOfMode(st.st_mode);
}

std::optional<std::string> readWholeFile(const std::string& hostPath, int64_t maxBytes) {
  // O_NONBLOCK lets the open of a FIFO without a writer return, so that the type check below can
  // refuse it.
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  // A directory holds no bytes, as a missing file does not; what cannot be read to its end is
  // refused.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    notAFile("read", hostPath, kindOfMode(st.st_mode));
  }
  // Closes the descriptor before throwing, since nothing else owns it. It serves both the size
  // known beforehand and the size found while reading.
  const auto tooLong = [&] {
    ::close(fd);
    throw BasicError(kErrPathFileAccess, "read " + hostPath,
                     hostPath + " is longer than " + std::to_string(maxBytes) + " bytes");
  };
  if (st.st_size > maxBytes) tooLong();
  std::string out;
  out.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
    // A file that grows while it is read is held to the same limit.
    if (static_cast<int64_t>(out.size()) > maxBytes) tooLong();
  }
  ::close(fd);
  return out;
}

namespace {

// ".NAME.tmpPID-..." files of writes that never finished: a process that died between writing
// its temporary file and renaming it. They go once their writer is gone, or after an hour (a
// writer on another workstation of a network shop cannot be asked).
void removeStaleTemporaries(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  // The prefix must match the way writeFileAtomically builds its temporary names, or leftovers are
  // never found.
  const std::string prefix = "." + name + ".tmp";
  const time_t now = ::time(nullptr);
  while (const dirent* e = ::readdir(d)) {
    const std::string entry = e->d_name;
    if (entry.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string path = dir + "/" + entry;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // The number ends at the dash: ".LIST.tmp1234-0-77" gives 1234. Text without a number gives 0,
    // which the test below must keep from kill, where 0 stands for the caller's own process group.
    const long pid = std::strtol(entry.c_str() + prefix.size(), nullptr, 10);
    // Signal 0 sends nothing and just asks whether the process exists. ESRCH alone means it is
    // gone; a refusal for lack of rights means it is alive under another user.
    const bool writerGone = pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
    const double age = ::difftime(now, st.st_mtime);
    // A process number missing here may be alive on another workstation, so even then the file
    // must be over a minute old. At 61 seconds it goes if its writer is gone; with a live writer
    // it stays until past 3600.
    if ((writerGone && age > 60) || age > 3600) ::unlink(path.c_str());
  }
  ::closedir(d);
}

}  // namespace

void writeFileAtomically(const std::string& hostPath, const std::string& bytes, Durability durability) {
  const std::string where = "write " + hostPath;
  if (hostPath.empty()) throw BasicError(kErrBadFileName, "write (no file name)");
  const std::string dir = parentOf(hostPath);
  static std::atomic<unsigned> counter{0};
  static std::random_device entropy;
  // Links are not followed here, because the rename would replace the link itself and leave its
  // target as it was.
  if (const std::string kind = nonRegularKind(hostPath, false); !kind.empty()) notAFile("write", hostPath, kind);
  writePoint(where);
  if (durability == Durability::Synced) removeStaleTemporaries(dir, fileNameOf(hostPath));

  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    // The temporary file is in the target's own directory because a rename cannot cross file
    // systems. The counter separates writes within this process, and the random part helps where
    // two machines share a directory and a process number.
    temp = dir + "/." + fileNameOf(hostPath) + ".tmp" + std::to_string(::getpid()) + "-" +
           std::to_string(counter++) + "-" + std::to_string(entropy() % 1000000);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // O_EXCL makes a name in use fail with EEXIST, which leads to another try under a new name.
    // Any other error ends the write at once.
    if (fd < 0 && (errno != EEXIST || attempt > 100)) throw BasicError(openError(errno, hostPath), where);
  }

  // The new file keeps the permissions of the one it replaces (a shared file stays shared).
  struct stat old {};
  // The mode given to open is cut by the umask, so the old permissions are set explicitly. A new
  // target keeps what open gave it.
  if (::stat(hostPath.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);

  int failure = 0;
  const bool durable = durability == Durability::Synced;
  // The sync has to come before the rename; otherwise a power cut could leave the final name on a
  // file whose bytes never arrived.
  if (!writeAll(fd, bytes.data(), bytes.size(), 0, false) || (durable && ::fsync(fd) != 0)) failure = errno;
  if (::close(fd) != 0 && failure == 0 && errno != EINTR) failure = errno;
  // Skipped after any earlier failure, so the old file stays whole. The first error is kept, as
  // the unlink below may change errno.
  if (failure == 0 && ::rename(temp.c_str(), hostPath.c_str()) != 0) failure = errno;
  if (failure != 0) {
    ::unlink(temp.c_str());
    // The target was no directory when checked above; this covers one that took the name since.
    if (failure == EISDIR) notAFile("write", hostPath, "a directory");
    throw BasicError(ioError(failure), where);
  }
  // Make the rename itself survive a power cut; a directory that cannot be synced is no error.
  if (durable) syncDirectory(dir);
}

void writeFileInPlace(const std::string& hostPath, const std::string& bytes, Durability durability) {
  const std::string where = "write " + hostPath;
  // Placed before the open, because the open may already create the file.
  writePoint(where);
  // There is no O_TRUNC, so bytes past the new ones stay: writing 3 bytes over a file of 10 leaves
  // the last 7. O_NOFOLLOW makes a link in the last part of the path fail with ELOOP.
  const int fd = ::open(hostPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0666);
  if (fd < 0) {
    const int e = errno;
    if (e == ELOOP) notAFile("write", hostPath, "a symbolic link");
    if (e == EISDIR) notAFile("write", hostPath, "a directory");
    throw BasicError(openError(e, hostPath), where);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const std::string kind = kindOfMode(st.st_mode);
    ::close(fd);
    notAFile("write", hostPath, kind.empty() ? "not a regular file" : kind);
  }
  int failure = 0;
  // The bytes go out from offset 0. EINVAL from the sync is no failure, as in RecordFile::flush.
  if (!writeAll(fd, bytes.data(), bytes.size(), 0, true) ||
      (durability == Durability::Synced && ::fdatasync(fd) != 0 && errno != EINVAL)) {
    failure = errno;
  }
  ::close(fd);
  if (failure != 0) throw BasicError(ioError(failure), where);
}

void removeFile(const std::string& hostPath, Durability durability) {
  const std::string where = "kill " + hostPath;
  writePoint(where);
  if (::unlink(hostPath.c_str()) == 0) {
    // The removal is a change to the directory, so that is what gets synced.
    if (durability == Durability::Synced) syncDirectory(parentOf(hostPath));
    return;
  }
  const int e = errno;
  if (e == EISDIR) notAFile("kill", hostPath, "a directory");
  throw BasicError(openError(e, hostPath), where);
}

void renameFile(const std::string& from, const std::string& to) {
  const std::string where = "name " + from + " as " + to;
  // With the source known to exist, a later ENOENT points at the target's directory, which is why
  // the errors below are worked out from to.
  if (!anyEntry(from)) throw BasicError(kErrFileNotFound, where);
#ifdef RENAME_NOREPLACE
  // The kernel checks for the target and renames in one step, so no file can appear in between and
  // be overwritten.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
  if (errno == EEXIST) throw BasicError(kErrFileAlreadyExists, where);
  // These three mean that the kernel or the file system does not know the flag; they lead on to
  // the plain rename below.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) throw BasicError(openError(errno, to), where);
#endif
  // A file system that cannot refuse to replace: check first, as the old runtime did.
  if (anyEntry(to)) throw BasicError(kErrFileAlreadyExists, where);
  if (::rename(from.c_str(), to.c_str()) != 0) throw BasicError(openError(errno, to), where);
}

void armWriteFault(int64_t atWritePoint, WriteFault fault) {
  // The kind of fault is stored before its position, so a thread that reaches the new position
  // also finds the fault that goes with it.
  gFault = static_cast<int>(fault);
  // Counts from now on: with 12 write points passed, an atWritePoint of 1 strikes at the 13th.
  // With 0 or less the position is already behind the counter and nothing happens.
  gFaultAt = fault == WriteFault::None ? 0 : gWritePoints.load() + atWritePoint;
}

int64_t writePointsSoFar() { return gWritePoints.load(); }

}  // namespace est
