/*
 * Wraps POSIX and std::filesystem calls for the environment, paths, directory listings and
 * signals, and settles where a session's hand-over file goes. For that, newSessionStatePath asks
 * privateHandoverDirectory for a directory, and that function tests its candidates with
 * whyNotPrivate. Failing to enter or make a directory throws BasicError, while the path and
 * listing functions fall back to a plain result. The environment, current directory and signal
 * setting belong to the whole process, so a change reaches every thread.
 */
#include "platform/session.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/error.h"

namespace est {

std::optional<std::string> environmentVariable(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

void setEnvironmentVariable(const std::string& name, const std::string& value) {
  ::setenv(name.c_str(), value.c_str(), 1);
}

std::string currentDirectory() {
  std::error_code ec;
  auto p = std::filesystem::current_path(ec);
  return ec ? std::string(".") : p.string();
}

void changeDirectory(const std::string& dir) {
  if (::chdir(dir.c_str()) != 0) throw BasicError(kErrPathNotFound, "enter directory " + dir);
}

std::string absolutePath(const std::string& path) {
  std::error_code ec;
  auto p = std::filesystem::absolute(path, ec);
  return ec ? path : p.lexically_normal().string();
}

std::string whyNotPrivate(const std::string& dir) {
  struct stat st {};
  // lstat looks at the entry itself. With stat a link would be followed, and the S_ISLNK test
  // below could not see it.
  if (::lstat(dir.c_str(), &st) != 0) return dir + " cannot be found";
  if (S_ISLNK(st.st_mode)) return dir + " is a link";
  if (!S_ISDIR(st.st_mode)) return dir + " is not a directory";
  if (st.st_uid != ::getuid()) return dir + " belongs to another user";
  // 077 covers the group and other bits: 0750 leaves 050 and is refused, 0700 leaves 0 and passes.
  if ((st.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return dir + " may be opened by other users (mode " + mode + ")";
  }
  return {};
}

std::string privateHandoverDirectory() {
  std::string dir;
  // The runtime directory counts only when it is the user's own, as it should be.
  if (auto run = environmentVariable("XDG_RUNTIME_DIR");
      run && !run->empty() && (*run)[0] == '/' && whyNotPrivate(*run).empty()) {
    dir = *run + "/estsuite";
  } else {
    const auto tmp = environmentVariable("TMPDIR");
    const std::string base = tmp && !tmp->empty() && (*tmp)[0] == '/' ? *tmp : "/tmp";
    dir = base + "/estsuite-" + std::to_string(::getuid());
  }
  // EEXIST is no failure here, since an earlier session usually made the directory. Whatever
  // stands under the name is inspected next.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    throw BasicError(kErrPermissionDenied, "create " + dir, "the hand-over directory " + dir + " cannot be made");
  }
  if (const std::string why = whyNotPrivate(dir); !why.empty()) {
    throw BasicError(kErrPermissionDenied, "use " + dir,
                     "the hand-over directory is not private: " + why + "; remove it or make it mode 0700");
  }
  return dir;
}

std::string newSessionStatePath() {
  const std::string dir = privateHandoverDirectory();
  // The process id tells running processes apart, the time a reused id, and the counter two calls
  // within one second, as in state-412-1700000000-0.bin and then -1.bin.
  static std::atomic<unsigned> counter{0};
  return dir + "/state-" + std::to_string(::getpid()) + "-" + std::to_string(std::time(nullptr)) +
         "-" + std::to_string(counter++) + ".bin";
}

std::vector<std::string> listFiles(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  // A directory that cannot be opened sets ec and yields the end iterator, so the loop body does
  // not run and the list stays empty.
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    if (e.is_regular_file(ec)) out.push_back(e.path().filename().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> listDirectories(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    if (e.is_directory(ec) && !name.starts_with('.')) out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

void makeDirectories(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) throw BasicError(kErrPathNotFound, "create directory " + dir);
}

bool onTerminal() { return ::isatty(0) && ::isatty(1); }

int processId() { return static_cast<int>(::getpid()); }

// With the signal ignored, such a write returns EFBIG, which errorFor in shop_folder.cpp turns
// into kErrDiskFull.
void ignoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

}  // namespace est
