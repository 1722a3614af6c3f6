#include "platform/record_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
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

bool anyEntry(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The error a failed open or create stands for, as the old runtime numbered them.
int openError(int e, const std::string& path) {
  switch (e) {
    case ENOENT:
      return isDirectory(parentOf(path)) ? kErrFileNotFound : kErrPathNotFound;
    case ENOTDIR:
      return kErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return kErrPermissionDenied;
    case ENAMETOOLONG:
      return kErrBadFileName;
    case ENOSPC:
    case EDQUOT:
      return kErrDiskFull;
    default:
      return kErrDeviceIO;
  }
}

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

RecordFile::RecordFile(const std::string& hostPath, int recordLength)
    : recordLength_(recordLength), path_(hostPath) {
  if (recordLength < 1) throw BasicError(kErrIllegalFunctionCall, "open " + hostPath + " (record length)");
  if (hostPath.empty()) throw BasicError(kErrBadFileName, "open (no file name)");
  const int fd = ::open(hostPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) throw BasicError(openError(errno, hostPath), "open " + hostPath);
  fd_ = fd;
}

RecordFile::~RecordFile() {
  if (fd_ >= 0) ::close(fd_);
}

RecordFile::RecordFile(RecordFile&& other) noexcept
    : fd_(other.fd_), recordLength_(other.recordLength_), path_(std::move(other.path_)) {
  other.fd_ = -1;
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    recordLength_ = other.recordLength_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

void RecordFile::close() {
  if (fd_ < 0) return;
  const int fd = fd_;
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
  if (count < 1 || count > std::numeric_limits<int32_t>::max() / recordLength_) {
    throw BasicError(kErrBadRecordNumber, where);
  }
  const off_t offset = recordOffset(first, recordLength_, where);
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
  std::string record = bytes.substr(0, static_cast<std::size_t>(recordLength_));
  record.resize(static_cast<std::size_t>(recordLength_), ' ');
  if (!writeAll(fd_, record.data(), record.size(), offset, true)) throw BasicError(ioError(errno), where);
}

int64_t RecordFile::length() const {
  requireOpen(fd_, "lof", path_);
  struct stat st {};
  if (::fstat(fd_, &st) != 0) throw BasicError(ioError(errno), "lof " + path_);
  return static_cast<int64_t>(st.st_size);
}

void RecordFile::flush() {
  requireOpen(fd_, "flush", path_);
  if (::fdatasync(fd_) != 0 && errno != EINVAL && errno != EROFS)
    throw BasicError(ioError(errno), "flush " + path_);
}

void RecordFile::lockRecord(int64_t n) { lockRange(n, n); }
void RecordFile::unlockRecord(int64_t n) { unlockRange(n, n); }

void RecordFile::lockRange(int64_t first, int64_t last) {
  const std::string where =
      "lock " + path_ + " records " + std::to_string(first) + "-" + std::to_string(last);
  if (last < first) throw BasicError(kErrBadRecordNumber, where);
  const off_t from = recordOffset(first, recordLength_, where);
  const off_t to = recordOffset(last, recordLength_, where);
  setLock(from, to - from + recordLength_, true);
}

void RecordFile::unlockRange(int64_t first, int64_t last) {
  const std::string where =
      "unlock " + path_ + " records " + std::to_string(first) + "-" + std::to_string(last);
  if (last < first) throw BasicError(kErrBadRecordNumber, where);
  const off_t from = recordOffset(first, recordLength_, where);
  const off_t to = recordOffset(last, recordLength_, where);
  setLock(from, to - from + recordLength_, false);
}

void RecordFile::lockFile() { setLock(0, 0, true); }
void RecordFile::unlockFile() { setLock(0, 0, false); }

void RecordFile::setLock(int64_t offset, int64_t len, bool lock) {
  const std::string where = std::string(lock ? "lock " : "unlock ") + path_;
  requireOpen(fd_, lock ? "lock" : "unlock", path_);
  struct flock fl {};
  fl.l_type = lock ? F_WRLCK : F_UNLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = static_cast<off_t>(len);
  fl.l_pid = 0;
  int rc = -1;
#ifdef F_OFD_SETLK
  // Locks of the open file, not of the process: a second open in this very program conflicts as
  // another workstation would, and closing one open does not drop what another holds.
  while ((rc = ::fcntl(fd_, F_OFD_SETLK, &fl)) != 0 && errno == EINTR) {
  }
  if (rc != 0 && errno == EINVAL) {  // a kernel without them
    fl.l_pid = 0;
    while ((rc = ::fcntl(fd_, F_SETLK, &fl)) != 0 && errno == EINTR) {
    }
  }
#else
  while ((rc = ::fcntl(fd_, F_SETLK, &fl)) != 0 && errno == EINTR) {
  }
#endif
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

std::optional<std::string> readWholeFile(const std::string& hostPath) {
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string out;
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
  }
  ::close(fd);
  return out;
}

void writeFileAtomically(const std::string& hostPath, const std::string& bytes, Durability durability) {
  const std::string where = "write " + hostPath;
  if (hostPath.empty()) throw BasicError(kErrBadFileName, "write (no file name)");
  const std::string dir = parentOf(hostPath);
  static std::atomic<unsigned> counter{0};
  static std::random_device entropy;

  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temp = dir + "/." + fileNameOf(hostPath) + ".tmp" + std::to_string(::getpid()) + "-" +
           std::to_string(counter++) + "-" + std::to_string(entropy() % 1000000);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || attempt > 100)) throw BasicError(openError(errno, hostPath), where);
  }

  // The new file keeps the permissions of the one it replaces (a shared file stays shared).
  struct stat old {};
  if (::stat(hostPath.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);

  int failure = 0;
  const bool durable = durability == Durability::Synced;
  if (!writeAll(fd, bytes.data(), bytes.size(), 0, false) || (durable && ::fsync(fd) != 0)) failure = errno;
  if (::close(fd) != 0 && failure == 0 && errno != EINTR) failure = errno;
  if (failure == 0 && ::rename(temp.c_str(), hostPath.c_str()) != 0) failure = errno;
  if (failure != 0) {
    ::unlink(temp.c_str());
    throw BasicError(failure == EISDIR ? kErrPermissionDenied : ioError(failure), where);
  }
  // Make the rename itself survive a power cut; a directory that cannot be synced is no error.
  if (!durable) return;
  if (const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); d >= 0) {
    ::fsync(d);
    ::close(d);
  }
}

void removeFile(const std::string& hostPath) {
  if (::unlink(hostPath.c_str()) == 0) return;
  const int e = errno;
  throw BasicError(e == EISDIR ? kErrPermissionDenied : openError(e, hostPath), "kill " + hostPath);
}

void renameFile(const std::string& from, const std::string& to) {
  const std::string where = "name " + from + " as " + to;
  if (!anyEntry(from)) throw BasicError(kErrFileNotFound, where);
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
  if (errno == EEXIST) throw BasicError(kErrFileAlreadyExists, where);
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) throw BasicError(openError(errno, to), where);
#endif
  // A file system that cannot refuse to replace: check first, as the old runtime did.
  if (anyEntry(to)) throw BasicError(kErrFileAlreadyExists, where);
  if (::rename(from.c_str(), to.c_str()) != 0) throw BasicError(openError(errno, to), where);
}

}  // namespace est
