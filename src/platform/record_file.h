#pragma once
// Files as the suite uses them: random-access files of fixed-length records opened shared, with
// byte-range locks of a record or of the whole file, and sequential text files.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace est {

enum class Access : uint8_t {
  // Read and write, creating a missing file. A file that exists but may only be read here (a
  // read-only mount, another user's shop) is opened for reading: it reads as usual, and a write
  // raises error 70 saying so.
  ReadWrite,
  // Read only; a missing file raises 53 instead of being created.
  ReadOnly,
};

class RecordFile {
 public:
  RecordFile() = default;
  // Opens a random-access file with the given record length, shared with other processes.
  // Raises 53/76 when the directory does not exist, 70 when the file may not be opened at all,
  // 75 when the name is a directory, a FIFO or a socket (the message says which).
  RecordFile(const std::string& hostPath, int recordLength, Access access = Access::ReadWrite);
  ~RecordFile();
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  // False when the file could only be opened for reading.
  bool writable() const { return fd_ >= 0 && !readOnly_; }
  void close();
  int recordLength() const { return recordLength_; }
  const std::string& path() const { return path_; }

  // Record n, numbered from 1. A record past the end of the file reads as zero bytes (which the
  // field decoders give back as empty text and 0); a partial last record is padded the same way.
  std::string read(int64_t n) const;
  // Records first .. first + count - 1 side by side in one read, padded the same way; `into` is
  // reused, so that a pass over a large file allocates nothing per block.
  void readRecords(int64_t first, int64_t count, std::string& into) const;
  // Writes record n (bytes shorter than the record length are padded with blanks, longer ones cut).
  // Writing past the end extends the file.
  void write(int64_t n, const std::string& bytes);
  // File length in bytes (the LOF function).
  int64_t length() const;
  int64_t recordCount() const { return length() / recordLength_; }
  // Cuts the file to a length in bytes (a write point, as a record write is).
  void truncate(int64_t length);
  // Makes what was written reach the disk before the call returns.
  void flush();

  // Locks record n (or records first..last) for writing; a lock held by another open of the file,
  // in this process or another, raises error 70. Locks are released by unlock or by close.
  void lockRecord(int64_t n);
  // For a record that other stations hold only for a moment: a refused lock is tried again for
  // up to patienceMs before it raises 70.
  void lockRecordPatiently(int64_t n, int patienceMs);
  void unlockRecord(int64_t n);
  void lockRange(int64_t first, int64_t last);
  void unlockRange(int64_t first, int64_t last);
  void lockFile();
  // The whole file, waiting up to patienceMs for another open's lock to go before raising 70.
  void lockFilePatiently(int patienceMs);
  void unlockFile();

 private:
  void setLock(int64_t offset, int64_t len, bool lock);
  int fd_ = -1;
  int recordLength_ = 128;
  bool readOnly_ = false;
  std::string path_;
};

// A lock held for the life of a scope and given back however the step under it ends; an unlock
// that fails on the way out must not hide the error that is already travelling.
class RecordLockGuard {
 public:
  RecordLockGuard(RecordFile& file, int64_t n) : file_(file), n_(n) { file_.lockRecord(n_); }
  ~RecordLockGuard() {
    try {
      file_.unlockRecord(n_);
    } catch (...) {
    }
  }
  RecordLockGuard(const RecordLockGuard&) = delete;
  RecordLockGuard& operator=(const RecordLockGuard&) = delete;

 private:
  RecordFile& file_;
  int64_t n_;
};

class FileLockGuard {
 public:
  explicit FileLockGuard(RecordFile& file, int patienceMs = 0) : file_(file) {
    if (patienceMs > 0) {
      file_.lockFilePatiently(patienceMs);
    } else {
      file_.lockFile();
    }
  }
  ~FileLockGuard() { release(); }
  // Gives the lock back early (the whole-file lock of a save ends before its last writes).
  void release() {
    if (!held_) return;
    held_ = false;
    try {
      file_.unlockFile();
    } catch (...) {
    }
  }
  FileLockGuard(const FileLockGuard&) = delete;
  FileLockGuard& operator=(const FileLockGuard&) = delete;

 private:
  RecordFile& file_;
  bool held_ = true;
};

// Whole-file helpers for the small text and list files.
bool fileExists(const std::string& hostPath);

// How much a whole-file read takes at most: far above any real shop's files of the kind, so that
// a file that never ends (a device, a runaway file) is refused instead of read until memory runs
// out.
inline constexpr int64_t kTextFileLimit = int64_t{1} << 20;      // settings, path table, colours
inline constexpr int64_t kDefaultReadLimit = int64_t{16} << 20;  // anything else a program reads
inline constexpr int64_t kDataFileLimit = int64_t{1} << 30;      // whole data files (the data tool)

// Reads a whole file; nullopt when it does not exist, is a directory or cannot be read. A name
// that is no regular file (a FIFO, a device, a socket) or a file longer than maxBytes raises 75,
// saying which; nothing waits on a FIFO.
std::optional<std::string> readWholeFile(const std::string& hostPath, int64_t maxBytes = kDefaultReadLimit);

// Writes a file atomically: a temporary file beside it, then a rename. Synced files are on the
// disk before the call returns; a Transient file (the session's hand-over file, which a crash
// makes worthless anyway) skips the syncs, which cost more than a whole program start. A target
// that exists and is no regular file (a device, a FIFO, a link, a directory) is refused with 75
// and left alone. Temporary files that an interrupted write left beside the target long ago are
// removed on the way.
enum class Durability { Synced, Transient };
void writeFileAtomically(const std::string& hostPath, const std::string& bytes,
                         Durability durability = Durability::Synced);
// Writes bytes at the start of a small file, creating it when missing, in place: the file is never
// replaced, so nothing but its bytes changes (no directory entry to sync). A link or anything but
// a regular file there is refused with 75. Synced: on the disk when the call returns.
void writeFileInPlace(const std::string& hostPath, const std::string& bytes,
                      Durability durability = Durability::Synced);
// Raises 53 when missing. A Synced removal has reached the disk when the call returns.
void removeFile(const std::string& hostPath, Durability durability = Durability::Transient);
void renameFile(const std::string& from, const std::string& to);

// What a name is when it is no regular file ("a directory", "a FIFO", "a device", "a socket",
// "a symbolic link" when links are not followed); empty for a regular file or a missing name.
std::string nonRegularKind(const std::string& hostPath, bool followLinks = true);

// ---------------------------------------------------------------------------------------------
// A seam for the crash tests: every change this layer makes to a file (a record write, a
// truncation, a whole-file write, a removal) is one write point of the process, counted from 1.
// A test can arrange that the process dies by SIGKILL just before the Nth write point after the
// call, as a kill or a power cut would stop it there, or that that write fails with error 57.
// WriteFault::None disarms.
enum class WriteFault : uint8_t { None, Kill, Fail };
void armWriteFault(int64_t atWritePoint, WriteFault fault);
int64_t writePointsSoFar();

}  // namespace est
