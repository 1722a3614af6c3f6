#pragma once
// A station that may only read a shop: another user's shop, or one on a read-only mount.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace est::testsupport {

// Every file and folder under dir (and dir itself) readable by everyone and writable by no one,
// or writable again by its owner.
inline void readOnlyTree(const std::string& dir, bool readOnly = true) {
  namespace fs = std::filesystem;
  const auto set = [readOnly](const fs::path& p, bool folder) {
    fs::perms keep = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    if (folder) keep |= fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    if (!readOnly) keep |= fs::perms::owner_write;
    fs::permissions(p, keep, fs::perm_options::replace);
  };
  if (!readOnly) set(dir, true);
  for (const auto& e : fs::recursive_directory_iterator(dir)) set(e.path(), e.is_directory());
  if (readOnly) set(dir, true);
}

// Runs f in a child process that cannot write what readOnlyTree made read-only: as the
// unprivileged user "nobody" when the tests run as the superuser (who may write anything), else
// as the test's own user. The result of f, or -1 when the child did not end by itself.
inline int asReader(const std::function<int()>& f) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(120);
    int rc = 121;
    try {
      rc = f();
    } catch (...) {
    }
    ::_exit(rc);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace est::testsupport
