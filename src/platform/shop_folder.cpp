/*
 * Stores bytes as a new numbered file in a folder of the shop. writeNewRevision opens the shop
 * directory, then the folder, and works relative to those descriptors, so renaming a directory on
 * the way does not redirect the write. The bytes go to a temporary file that is synced and closed
 * before claimName tries the revision names in turn. System errors pass through fail, which turns
 * errno into a BasicError with a code and a readable cause.
 */
#include "platform/shop_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/error.h"

namespace est {

namespace {

constexpr int kMostRevisions = 9999;
constexpr const char* kWhere = "write ";

// The ranges are spelled out so that the locale has no say in what counts as a letter. ".." is
// refused anywhere, so "a..b" fails too.
bool plainName(const std::string& name) {
  if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
  for (const char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

int errorFor(int e) {
  switch (e) {
    case EACCES:
    case EPERM:
    case EROFS:
      return kErrPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kErrDiskFull;
    case ELOOP:
    case ENOTDIR:
      return kErrPathFileAccess;
    default:
      return kErrDeviceIO;
  }
}

std::string causeOf(int e, const std::string& what) {
  switch (e) {
    case EACCES:
    case EPERM:
    case EROFS:
      return what + " may not be written here";
    case ENOSPC:
    case EDQUOT:
      return "the disk holding " + what + " is full";
    case ELOOP:
      return what + " is a link, which is not followed";
    case ENOTDIR:
      return what + " is not a folder";
    default:
      return what + ": " + std::strerror(e);
  }
}

[[noreturn]] void fail(int e, const std::string& what) { throw BasicError(errorFor(e), kWhere + what, causeOf(e, what)); }

// Owns one descriptor and closes it on every way out, exceptions included. Copying is barred
// because two owners would close the same number twice.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// A name for the file while it is written, unlike any revision name and any other station's.
std::string temporaryName(const std::string& base) {
  // plainName refuses "~", so a name such as ".~Q10245.412.0.tmp" cannot equal a revision name.
  static std::atomic<unsigned> counter{0};
  return ".~" + base + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
}

void writeAllOrFail(int fd, const std::string& bytes, const std::string& what) {
  size_t done = 0;
  // write may take fewer bytes than asked: if 60 of 100 go out, the next call starts at byte 60.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno, what);
    }
    done += static_cast<size_t>(n);
  }
}

// Gives the written file the name without replacing one that exists: false when the name is
// taken. A file system without hard links takes the rename that refuses to replace.
bool claimName(int dir, const std::string& from, const std::string& to, const std::string& what) {
  // linkat fails with EEXIST when the name is taken, so testing and claiming are one step and two
  // stations cannot both win. The file then has two names until the temporary one is removed.
  if (::linkat(dir, from.c_str(), dir, to.c_str(), 0) == 0) {
    ::unlinkat(dir, from.c_str(), 0);
    return true;
  }
  if (errno == EEXIST) return false;
  // These four errors mean a hard link cannot be had here, so the rename is tried. Others are
  // reported at once.
  if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS && errno != EMLINK) fail(errno, what);
#ifdef SYS_renameat2
  constexpr unsigned kNoReplace = 1;  // RENAME_NOREPLACE
  if (::syscall(SYS_renameat2, dir, from.c_str(), dir, to.c_str(), kNoReplace) == 0) return true;
  if (errno == EEXIST) return false;
#endif
  fail(errno, what);
}

}  // namespace

std::string revisionName(const std::string& base, const std::string& ext, int revision) {
  return revision <= 1 ? base + ext : base + "-" + std::to_string(revision) + ext;
}

std::string writeNewRevision(const std::string& shopDir, const std::string& folder, const std::string& base,
                             const std::string& ext, const std::string& bytes) {
  if (!plainName(folder) || !plainName(base) || (!ext.empty() && !plainName(ext))) {
    throw BasicError(kErrBadFileName, kWhere + folder + "/" + base + ext,
                     "a file of the shop is named by letters and digits only");
  }
  const Fd shop(::open(shopDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (shop.get() < 0) fail(errno, "the shop directory");
  // EEXIST is accepted whatever kind of entry it is, because the open below refuses a link or a
  // plain file.
  if (::mkdirat(shop.get(), folder.c_str(), 0777) != 0 && errno != EEXIST) fail(errno, folder + "/");
  const Fd dir(::openat(shop.get(), folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (dir.get() < 0) fail(errno == ENOTDIR ? ENOTDIR : errno, folder + "/");

  const std::string temporary = temporaryName(base);
  Fd file(::openat(dir.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (file.get() < 0) fail(errno, folder + "/");
  try {
    writeAllOrFail(file.get(), bytes, folder + "/" + base + ext);
    // Synced before it gets its name, so that a revision name does not appear ahead of its
    // contents.
    if (::fsync(file.get()) != 0) fail(errno, folder + "/" + base + ext);
    // Closed by hand because the destructor would drop an error from close; release() keeps it
    // from closing the number again.
    if (::close(file.release()) != 0) fail(errno, folder + "/" + base + ext);
    // Takes the lowest free number: with Q1.pdf and Q1-2.pdf present, the third try claims
    // Q1-3.pdf. A removed revision's number is used again.
    for (int r = 1; r <= kMostRevisions; ++r) {
      const std::string name = revisionName(base, ext, r);
      if (claimName(dir.get(), temporary, name, folder + "/" + name)) {
        ::fsync(dir.get());
        return name;
      }
    }
    // Thrown inside the try block, so the temporary file is removed in this case as well.
    throw BasicError(kErrFileAlreadyExists, kWhere + folder + "/" + base + ext,
                     folder + "/ holds " + std::to_string(kMostRevisions) + " revisions of " + base + ext);
  } catch (...) {
    ::unlinkat(dir.get(), temporary.c_str(), 0);
    throw;
  }
}

}  // namespace est
