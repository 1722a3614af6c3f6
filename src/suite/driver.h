#pragma once
// The program driver: runs the programs of the suite as functions in one process, switching from
// one to the next as the real executables would, until one ends to the shell. Tests use it to run
// whole-suite flows; the stand-ins for the outside programs are registered the same way.
#include <map>
#include <string>
#include <vector>

#include "suite/handover.h"

namespace est {

class ProgramRegistry {
 public:
  // name is the program's base name as programBaseName gives it ("KORVENTA").
  void add(const std::string& name, ProgramFunction fn);
  const ProgramFunction* find(const std::string& nameOrPath) const;  // by base name
  std::vector<std::string> names() const;

 private:
  std::map<std::string, ProgramFunction> programs_;
};

// A ProgramRunner for the in-process driver: a replace start of a registered program unwinds the
// leaving program (ProgramReplaced) up to the driver; a start of an unknown one raises error 53 in
// the caller, as a missing executable does. Child starts are recorded and report exit status 0.
class DriverProgramRunner : public ProgramRunner {
 public:
  explicit DriverProgramRunner(const ProgramRegistry& registry) : registry_(registry) {}
  std::string locate(const std::string& name) const override;
  [[noreturn]] void replace(const ProgramStart& start) override;
  int runChild(const ProgramStart& start) override;
  const std::vector<ProgramStart>& starts() const { return starts_; }

 private:
  const ProgramRegistry& registry_;
  std::vector<ProgramStart> starts_;
};

struct DriverRun {
  std::vector<std::string> programsRun;  // base names, in order
  int exitStatus = 0;
  bool stepLimitReached = false;
};

class ProgramDriver {
 public:
  explicit ProgramDriver(const ProgramRegistry& registry) : registry_(registry), runner_(registry) {}
  // Runs `first` and every program it hands over to. `base` supplies the console, clock, printer,
  // paths and settings; its program runner is replaced by the driver's own. Stops after maxSteps
  // switches so that a loop between programs cannot hang a test.
  DriverRun run(const std::string& first, SharedState& state, const Platform& base, int maxSteps = 200);
  // Runs a program that needs no hand-over (DORNAV, started on its own) from an empty state, as
  // its executable starts without a session, and every program it hands over to.
  DriverRun runOnItsOwn(const std::string& first, const Platform& base, int maxSteps = 200);
  const DriverProgramRunner& runner() const { return runner_; }

 private:
  const ProgramRegistry& registry_;
  DriverProgramRunner runner_;
};

}  // namespace est
