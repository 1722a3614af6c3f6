#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "platform/error.h"
#include "platform/programs.h"

extern char** environ;

namespace est {

namespace {

constexpr const char* kWhere = "print";

[[noreturn]] void printerError(int number, const std::string& detail) {
  throw BasicError(number, std::string(kWhere) + " " + detail);
}

// What a failed write means to the programs' printer-not-ready handling.
int errorForErrno(int e) {
  switch (e) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kErrOutOfPaper;
    case ETIMEDOUT:
      return kErrDeviceTimeout;
    default:
      return kErrDeviceFault;
  }
}

// A printer file may live in a folder of the shop, but nowhere else.
bool staysInShop(const std::string& name) {
  if (name.empty() || name[0] == '/') return false;
  for (const auto& part : std::filesystem::path(name)) {
    if (part == "..") return false;
  }
  return true;
}

class FilePrinter : public Printer {
 public:
  FilePrinter(std::string shopDir, std::string name) : shopDir_(std::move(shopDir)), name_(std::move(name)) {}
  ~FilePrinter() override { closeQuietly(); }

  void write(const std::string& bytes) override {
    if (bytes.empty()) return;
    if (fd_ < 0) open();
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        printerError(errorForErrno(errno), name_);
      }
      done += static_cast<std::size_t>(n);
    }
  }

  void close() override {
    if (fd_ < 0) return;
    const int fd = fd_;
    fd_ = -1;
    // A network file reports a failed write-back only here.
    if (::close(fd) != 0 && errno != EINTR) printerError(errorForErrno(errno), name_);
  }

 private:
  // Folder by folder from the shop directory, following no link: a link that another user left in
  // the shop in the place of the printer file (or of a folder on the way) would send the pages,
  // appended, into a file of theirs choosing.
  void open() {
    if (!staysInShop(name_)) printerError(kErrDeviceFault, name_ + " (outside the shop directory)");
    int dir = ::open(shopDir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) printerError(errorForErrno(errno), name_);
    const std::filesystem::path relative(name_);
    std::vector<std::string> parts;
    for (const auto& part : relative) {
      if (!part.empty() && part != ".") parts.push_back(part.string());
    }
    if (parts.empty()) {
      ::close(dir);
      printerError(kErrDeviceFault, "(no printer file named)");
    }
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
      const int next = ::openat(dir, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      const int e = errno;
      ::close(dir);
      if (next < 0) printerError(e == ELOOP ? kErrDeviceFault : errorForErrno(e), name_ + " (a folder on the way is a link or missing)");
      dir = next;
    }
    const int fd = ::openat(dir, parts.back().c_str(),
                            O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0666);
    const int e = errno;
    ::close(dir);
    if (fd < 0) printerError(e == ELOOP ? kErrDeviceFault : errorForErrno(e), name_ + (e == ELOOP ? " (a link)" : ""));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      printerError(kErrDeviceFault, name_ + " (not a regular file)");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
  }

  void closeQuietly() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  std::string shopDir_;
  std::string name_;
  int fd_ = -1;
};

// SIGPIPE would end the whole program when the print command has gone; the write then fails with
// EPIPE instead, which is the printer's device fault.
class IgnoreSigpipe {
 public:
  IgnoreSigpipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &saved_);
  }
  ~IgnoreSigpipe() { ::sigaction(SIGPIPE, &saved_, nullptr); }
  IgnoreSigpipe(const IgnoreSigpipe&) = delete;
  IgnoreSigpipe& operator=(const IgnoreSigpipe&) = delete;

 private:
  struct sigaction saved_ {};
};

class CommandPrinter : public Printer {
 public:
  CommandPrinter(std::string commandLine, int timeoutMs, std::string relativeTo)
      : commandLine_(std::move(commandLine)),
        words_(splitCommandWords(commandLine_)),
        timeoutMs_(timeoutMs),
        relativeTo_(std::move(relativeTo)) {}
  ~CommandPrinter() override { finish(); }

  void write(const std::string& bytes) override {
    if (bytes.empty()) return;
    if (pipe_ < 0) start();
    IgnoreSigpipe guard;
    std::size_t done = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs_);
    while (done < bytes.size()) {
      const ssize_t n = ::write(pipe_, bytes.data() + done, bytes.size() - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
        stalled_ = false;
        deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs_);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
        const int e = errno;
        finish();
        printerError(e == EPIPE ? kErrDeviceFault : errorForErrno(e), commandLine_);
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        stalled_ = true;
        printerError(kErrDeviceTimeout, commandLine_);
      }
      pollfd p{pipe_, POLLOUT, 0};
      ::poll(&p, 1, static_cast<int>(left.count()));
    }
  }

  void close() override { finish(); }

 private:
  void start() {
    if (words_.empty()) printerError(kErrDeviceFault, "(no print command)");
    // Found as a configured program is: never in the shop directory.
    const std::string program = findExecutable(words_[0], relativeTo_);
    if (program.empty()) printerError(kErrDeviceFault, commandLine_ + " (cannot start)");
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) printerError(kErrDeviceFault, commandLine_);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    // The command has no screen: what it says on standard output would land in the middle of ours.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    for (auto& w : words_) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(fds[0]);
    if (rc != 0) {
      ::close(fds[1]);
      printerError(kErrDeviceFault, commandLine_ + " (cannot start)");
    }
    // Non-blocking, so that a command that stops reading shows as a time-out instead of a hang.
    ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    pipe_ = fds[1];
    pid_ = pid;
  }

  void finish() {
    if (pipe_ >= 0) ::close(pipe_);
    pipe_ = -1;
    if (pid_ > 0) {
      // A command that stopped reading would keep the program waiting here for ever.
      if (stalled_) ::kill(pid_, SIGTERM);
      int status = 0;
      while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
    }
    pid_ = -1;
    stalled_ = false;
  }

  std::string commandLine_;
  std::vector<std::string> words_;
  int timeoutMs_;
  std::string relativeTo_;
  int pipe_ = -1;
  pid_t pid_ = -1;
  bool stalled_ = false;
};

// A destination the settings do not describe: every job fails as a printer that is not there.
class MissingPrinter : public Printer {
 public:
  explicit MissingPrinter(std::string destination) : destination_(std::move(destination)) {}
  void write(const std::string& bytes) override {
    if (!bytes.empty()) printerError(kErrDeviceFault, destination_ + " (unknown printer destination)");
  }
  void close() override {}

 private:
  std::string destination_;
};

}  // namespace

std::vector<std::string> splitCommandWords(const std::string& commandLine) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (const char c : commandLine) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

std::unique_ptr<Printer> makeCommandPrinter(const std::string& commandLine, int timeoutMs,
                                            const std::string& relativeTo) {
  return std::make_unique<CommandPrinter>(commandLine, timeoutMs, relativeTo);
}

std::unique_ptr<Printer> makePrinter(const Settings& settings, const std::string& shopDir) {
  const std::string& dest = settings.printer;
  if (dest.rfind("file:", 0) == 0) {
    std::string name = dest.substr(5);
    name.erase(0, name.find_first_not_of(" \t"));
    return std::make_unique<FilePrinter>(shopDir, name);
  }
  if (dest.rfind("command:", 0) == 0)
    return makeCommandPrinter(dest.substr(8), kPrintCommandTimeoutMs, settings.programDir);
  return std::make_unique<MissingPrinter>(dest);
}

void RecordingPrinter::write(const std::string& bytes) {
  if (fail_ != 0) throw BasicError(fail_, kWhere);
  out_ += bytes;
  ++writes_;
}

std::vector<std::string> RecordingPrinter::pages() const {
  std::vector<std::string> pages;
  std::size_t start = 0;
  for (std::size_t ff = out_.find('\f'); ff != std::string::npos; ff = out_.find('\f', start)) {
    pages.push_back(out_.substr(start, ff - start));
    start = ff + 1;
  }
  if (start < out_.size()) pages.push_back(out_.substr(start));
  return pages;
}

}  // namespace est
