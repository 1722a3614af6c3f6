#include "suite/driver.h"

#include "platform/dos_paths.h"
#include "platform/error.h"

namespace est {

void ProgramRegistry::add(const std::string& name, ProgramFunction fn) {
  programs_[programBaseName(name)] = std::move(fn);
}

const ProgramFunction* ProgramRegistry::find(const std::string& nameOrPath) const {
  auto it = programs_.find(programBaseName(nameOrPath));
  return it == programs_.end() ? nullptr : &it->second;
}

std::vector<std::string> ProgramRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& [name, fn] : programs_) out.push_back(name);
  return out;
}

std::string DriverProgramRunner::locate(const std::string& name) const {
  return registry_.find(name) ? programBaseName(name) : std::string();
}

void DriverProgramRunner::replace(const ProgramStart& start) {
  starts_.push_back(start);
  if (!registry_.find(start.name)) throw BasicError(kErrFileNotFound, "start " + start.name);
  throw ProgramReplaced{start};
}

int DriverProgramRunner::runChild(const ProgramStart& start) {
  starts_.push_back(start);
  if (start.kind == ProgramStart::Kind::Child && !registry_.find(start.name)) {
    throw BasicError(kErrFileNotFound, "start " + start.name);
  }
  return 0;
}

DriverRun ProgramDriver::run(const std::string& first, SharedState& state, const Platform& base,
                             int maxSteps) {
  Platform platform{base.console, base.clock, base.printer, base.paths, runner_, base.settings};
  DriverRun result;
  std::string next = first;
  for (int step = 0;; ++step) {
    if (step >= maxSteps) {
      result.stepLimitReached = true;
      return result;
    }
    const ProgramFunction* fn = registry_.find(next);
    if (!fn) throw BasicError(kErrFileNotFound, "start " + next);
    result.programsRun.push_back(programBaseName(next));
    try {
      Handover h = (*fn)(state, platform);
      if (h.kind == Handover::Kind::Exit) {
        result.exitStatus = h.exitStatus;
        return result;
      }
      next = h.next.name;
    } catch (const ProgramReplaced& replaced) {
      next = replaced.start.name;
    }
  }
}

DriverRun ProgramDriver::runOnItsOwn(const std::string& first, const Platform& base, int maxSteps) {
  SharedState state;
  return run(first, state, base, maxSteps);
}

}  // namespace est
