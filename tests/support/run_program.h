#pragma once
// A program started by the tests as the suite starts one: posix_spawn with an argument list and
// an environment of the test's own, in a directory of its choice, its standard input from
// /dev/null and its output to files or to /dev/null; then waited for.
#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace est::testsupport {

struct ProgramStart {
  std::vector<std::string> argv;  // argv[0] is the program's path
  std::vector<std::string> env;   // empty: the test's own environment
  std::string dir;                // empty: the test's working directory
  std::string stdoutPath;         // empty: /dev/null
  std::string stderrPath;         // empty: /dev/null
};

// The exit code; 128 + the signal that ended it; -1 when it could not be started.
inline int runProgram(const ProgramStart& start) {
  std::vector<std::string> argvText = start.argv;
  std::vector<std::string> envText = start.env;
  std::vector<char*> argv;
  for (std::string& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  if (argv.size() < 2) return -1;

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (!start.dir.empty()) posix_spawn_file_actions_addchdir_np(&fa, start.dir.c_str());
  const auto output = [&](int fd, const std::string& path) {
    if (path.empty()) {
      posix_spawn_file_actions_addopen(&fa, fd, "/dev/null", O_WRONLY, 0);
    } else {
      posix_spawn_file_actions_addopen(&fa, fd, path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
  };
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  output(1, start.stdoutPath);
  output(2, start.stderrPath);
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), start.env.empty() ? environ : envp.data());
  posix_spawn_file_actions_destroy(&fa);
  if (spawned != 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace est::testsupport
