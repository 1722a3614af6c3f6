#pragma once
// Starting programs: a replace start ends the running program and starts the next one in its
// place (the shared state goes across in the hand-over file); a child start runs a program and
// waits for it. Programs are started with an argument list, never through a shell, except the
// shell itself when the user asks for one.
#include <string>
#include <vector>

#include "platform/settings.h"

namespace est {

struct ProgramStart {
  enum class Kind { Replace, Child, Shell };
  Kind kind = Kind::Replace;
  std::string name;               // path-table text or fixed name as the program gave it
  std::vector<std::string> args;  // further arguments (rarely used)
};

// Thrown by runners that do not really replace the process (the in-process program driver and the
// test runners) to unwind the leaving program up to the driver, which then starts the next one.
// It is deliberately not a BasicError: no program's error handler may catch it.
struct ProgramReplaced {
  ProgramStart start;
};

class ProgramRunner {
 public:
  virtual ~ProgramRunner() = default;
  // Finds the executable for a program name: the suite's own programs beside the running binary
  // (never replaced by a setting), outside programs through the workstation's settings, then
  // beside the running binary. Returns empty when there is none.
  virtual std::string locate(const std::string& name) const = 0;
  // Replaces the running program. Returns only when the start failed: it raises error 53.
  [[noreturn]] virtual void replace(const ProgramStart& start) = 0;
  // Runs a child program (or, for Kind::Shell, the command interpreter with name as its command
  // line, an empty name meaning an interactive shell) and waits. Returns its exit status; raises
  // error 53 when it cannot be started.
  virtual int runChild(const ProgramStart& start) = 0;
};

// The real runner. binDir is the directory of the suite's executables.
class SystemProgramRunner : public ProgramRunner {
 public:
  SystemProgramRunner(std::string binDir, Settings settings);
  std::string locate(const std::string& name) const override;
  [[noreturn]] void replace(const ProgramStart& start) override;
  int runChild(const ProgramStart& start) override;

 private:
  std::string binDir_;
  Settings settings_;
};

// The directory holding the running executable.
std::string executableDir();

// The executable a configured program name stands for: an absolute path as it is, a relative
// one inside relativeTo (nothing when that is empty), a bare name along PATH's absolute
// directories (never the current directory, which is the shop). Empty when there is none.
std::string findExecutable(const std::string& name, const std::string& relativeTo);

}  // namespace est
