#pragma once
// A shop that may only be read: the test's directories closed to writing for the code under test.
// The tests often run as root, who may write anywhere; then the code runs in a child process as
// the user nobody, for whom the directories (made readable to all) are read-only.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace est::testsupport {

// fn's result, or -1 when its process died. What fn finds wrong it says on stderr.
inline int runWhereDirectoriesAreReadOnly(const std::vector<std::string>& dirs, const std::function<int()>& fn) {
  if (::geteuid() != 0) {
    for (const std::string& d : dirs) ::chmod(d.c_str(), 0555);
    const int result = fn();
    for (const std::string& d : dirs) ::chmod(d.c_str(), 0755);
    return result;
  }
  for (const std::string& d : dirs) ::chmod(d.c_str(), 0755);
  const pid_t pid = ::fork();
  if (pid == 0) {
    constexpr uid_t kNobody = 65534;
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(99);
    ::_exit(fn());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace est::testsupport
