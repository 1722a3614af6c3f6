#pragma once
// Files as the suite uses them: random-access files of fixed-length records opened shared, with
// byte-range locks of a record or of the whole file, and sequential text files.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace est {

class RecordFile {
 public:
  RecordFile() = default;
  // Opens (creating when missing) a random-access file with the given record length, for read
  // and write, shared with other processes. Raises 53/76 when the directory does not exist, 70
  // when the file may not be opened.
  RecordFile(const std::string& hostPath, int recordLength);
  ~RecordFile();
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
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
  void flush();

  // Locks record n (or records first..last) for writing; a lock held by another open of the file,
  // in this process or another, raises error 70. Locks are released by unlock or by close.
  void lockRecord(int64_t n);
  void unlockRecord(int64_t n);
  void lockRange(int64_t first, int64_t last);
  void unlockRange(int64_t first, int64_t last);
  void lockFile();
  void unlockFile();

 private:
  void setLock(int64_t offset, int64_t len, bool lock);
  int fd_ = -1;
  int recordLength_ = 128;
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
  explicit FileLockGuard(RecordFile& file) : file_(file) { file_.lockFile(); }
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
// Reads a whole file; nullopt when it does not exist or cannot be read.
std::optional<std::string> readWholeFile(const std::string& hostPath);
// Writes a file atomically: a temporary file beside it, then a rename. Synced files are on the
// disk before the call returns; a Transient file (the session's hand-over file, which a crash
// makes worthless anyway) skips the syncs, which cost more than a whole program start.
enum class Durability { Synced, Transient };
void writeFileAtomically(const std::string& hostPath, const std::string& bytes,
                         Durability durability = Durability::Synced);
void removeFile(const std::string& hostPath);   // raises 53 when missing
void renameFile(const std::string& from, const std::string& to);

}  // namespace est
