/*
 * Turns a program name into an executable path and then either becomes that program or runs it as
 * a child. Both ways go through locate, which for outside programs tries the configured path
 * before the directory of the suite's binaries; an empty result raises error 53 before anything
 * starts. A replace ends in execv and does not come back to its caller, while a child goes through
 * spawnAndWait, which sets the interrupt keys aside, spawns, waits and folds the wait status into
 * one number. Shell starts skip locate and go to a command interpreter.
 */
#include "platform/programs.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/dos_paths.h"
#include "platform/error.h"
#include "platform/session.h"

extern char** environ;

namespace est {

namespace {

// The regular-file test is needed beside access, because a directory one may search also passes
// X_OK.
bool isExecutableFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

std::string lowerCase(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The programs of the suite itself: always the ones beside the running binary, whatever the
// settings say.
bool isSuiteProgram(const std::string& base) {
  static constexpr const char* kOwn[] = {"KORVENTA", "VASKEROD", "TOLVANEX", "HESTRIKO", "DORNAV"};
  for (const char* own : kOwn) {
    if (base == own) return true;
  }
  return false;
}

// The pointers lead into the strings of words, so words must outlive the result and stay unchanged
// until the exec or spawn has used it. The closing null is what ends an argument list for those
// calls.
std::vector<char*> argvOf(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return argv;
}

// Runs argv[0] (looked up on PATH when search is set) and waits for it as the old shell call did:
// while it runs, the keyboard's interrupt keys belong to the child, not to the waiting program.
int spawnAndWait(std::vector<std::string> words, bool search, const std::string& where) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction savedInt {
  }, savedQuit{};
  ::sigaction(SIGINT, &ignore, &savedInt);
  ::sigaction(SIGQUIT, &ignore, &savedQuit);

  // An ignored signal stays ignored across an exec, so without this attribute the child would
  // inherit the SIG_IGN set above and be deaf to the interrupt keys.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> argv = argvOf(words);
  // Buffered output goes out first, so that it appears ahead of what the child prints.
  std::fflush(nullptr);
  pid_t pid = -1;
  const int rc = search ? ::posix_spawnp(&pid, argv[0], nullptr, &attr, argv.data(), environ)
                        : ::posix_spawn(&pid, argv[0], nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);

  int status = 0;
  pid_t waited = -1;
  if (rc == 0) {
    while ((waited = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
  }
  ::sigaction(SIGINT, &savedInt, nullptr);
  ::sigaction(SIGQUIT, &savedQuit, nullptr);

  // The errors are raised after the signal handlers are back in place; a throw any earlier would
  // leave this program ignoring its interrupt keys.
  if (rc != 0) throw BasicError(kErrFileNotFound, where);
  if (waited < 0) throw BasicError(kErrDeviceIO, where);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child ended by a signal is reported as a shell would do it: SIGINT, number 2, gives 130.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return status;
}

}  // namespace

SystemProgramRunner::SystemProgramRunner(std::string binDir, Settings settings)
    : binDir_(std::move(binDir)), settings_(std::move(settings)) {}

std::string findExecutable(const std::string& name, const std::string& relativeTo) {
  if (name.empty()) return {};
  if (name[0] == '/') return isExecutableFile(name) ? name : std::string();
  if (name.find('/') != std::string::npos) {
    if (relativeTo.empty() || relativeTo[0] != '/') return {};
    const std::string path = relativeTo + "/" + name;
    return isExecutableFile(path) ? path : std::string();
  }
  // A bare name goes along PATH; a PATH entry that is not absolute (".", an empty one) would be
  // the shop directory, which is the program's current directory, and is passed over.
  const char* path = std::getenv("PATH");
  if (!path) return {};
  const std::string dirs = path;
  std::size_t start = 0;
  // With PATH "/usr/bin::bin" this tries /usr/bin and passes over the empty entry and "bin". The
  // last entry sets start to size + 1, which ends the loop.
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = dirs.substr(start, end - start);
    start = end + 1;
    if (dir.empty() || dir[0] != '/') continue;
    const std::string candidate = dir + "/" + name;
    if (isExecutableFile(candidate)) return candidate;
  }
  return {};
}

std::string SystemProgramRunner::locate(const std::string& name) const {
  const std::string base = programBaseName(name);
  if (base.empty()) return {};
  // A setting that is empty or leads to no executable is not an error: the search goes on beside
  // the running binary.
  if (const auto it = settings_.programs.find(base);
      it != settings_.programs.end() && !it->second.empty() && !isSuiteProgram(base)) {
    if (std::string found = findExecutable(it->second, settings_.programDir); !found.empty()) return found;
  }
  // The suite's files are looked for in lower case: the base name KORVENTA becomes
  // binDir_/korventa.
  const std::string own = binDir_ + "/" + lowerCase(base);
  if (isExecutableFile(own)) return own;
  return {};
}

void SystemProgramRunner::replace(const ProgramStart& start) {
  const std::string where = "start " + start.name;
  const std::string path = locate(start.name);
  if (path.empty()) throw BasicError(kErrFileNotFound, where);
  std::vector<std::string> words{path};
  words.insert(words.end(), start.args.begin(), start.args.end());
  std::vector<char*> argv = argvOf(words);
  // A successful exec discards this process's stdio buffers, so unwritten output would be lost
  // without the flush.
  std::fflush(nullptr);
  ::execv(path.c_str(), argv.data());
  // Whatever the reason (gone since it was found, not a program, not allowed), the program is
  // as good as missing.
  throw BasicError(kErrFileNotFound, where);
}

int SystemProgramRunner::runChild(const ProgramStart& start) {
  const std::string where = "run " + start.name;
  if (start.kind == ProgramStart::Kind::Shell) {
    std::string command = start.name;
    // For a name of blanks alone the search gives npos, and the erase then empties the copy. The
    // copy just decides whether there is a command; the shell gets start.name untouched.
    command.erase(0, command.find_first_not_of(" \t"));
    if (command.empty()) {
      const char* shell = std::getenv("SHELL");
      // PATH is searched here because SHELL may hold a bare name.
      return spawnAndWait({shell && *shell ? shell : "/bin/sh"}, true, where);
    }
    return spawnAndWait({"/bin/sh", "-c", start.name}, false, where);
  }
  const std::string path = locate(start.name);
  if (path.empty()) throw BasicError(kErrFileNotFound, where);
  std::vector<std::string> words{path};
  words.insert(words.end(), start.args.begin(), start.args.end());
  return spawnAndWait(std::move(words), false, where);
}

std::string executableDir() {
  char buf[4096];
  // readlink adds no terminating zero, so the string below is built from the returned length.
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return currentDirectory();
  const std::string exe(buf, static_cast<std::size_t>(n));
  const auto slash = exe.find_last_of('/');
  if (slash == std::string::npos) return currentDirectory();
  return slash == 0 ? "/" : exe.substr(0, slash);
}

}  // namespace est
