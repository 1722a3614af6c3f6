#include "platform/session.h"

#include <sys/stat.h>
#include <unistd.h>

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

std::string newSessionStatePath() {
  std::string dir;
  if (auto run = environmentVariable("XDG_RUNTIME_DIR"); run && !run->empty() && ::access(run->c_str(), W_OK) == 0) {
    dir = *run + "/estsuite";
  } else {
    dir = "/tmp/estsuite-" + std::to_string(::getuid());
  }
  ::mkdir(dir.c_str(), 0700);
  struct stat st {};
  // A directory that someone else owns could be a trap: fall back to the current directory.
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
    dir = currentDirectory();
  }
  static std::atomic<unsigned> counter{0};
  return dir + "/state-" + std::to_string(::getpid()) + "-" + std::to_string(std::time(nullptr)) +
         "-" + std::to_string(counter++) + ".bin";
}

std::vector<std::string> listFiles(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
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

}  // namespace est
