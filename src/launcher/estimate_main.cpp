// estimate [SHOPDIR]: starts the suite on a shop directory; without one, on the demo shop, which
// is built from its sources beside the build's binaries the first time.
// estimate --wip [SHOPDIR]: starts the work-in-process program DORNAV there instead; it needs no
// path table or session and ends by starting the menu program.
#include <cstdio>
#include <iostream>
#include <string>

#include "launcher/launcher.h"
#include "platform/error.h"
#include "platform/programs.h"
#include "platform/record_file.h"
#include "platform/session.h"
#include "shared/handover.h"
#include "shared/shop_tool_commands.h"
#include "suite/handover.h"

namespace {

std::string join(const std::vector<std::string>& v) {
  std::string out;
  for (const auto& s : v) out += (out.empty() ? "" : ", ") + s;
  return out;
}

// The demo shop lives in the build tree (shop/demo beside bin/), never in the sources.
std::string demoShop() {
  const std::string dir = est::absolutePath(est::executableDir() + "/../shop/demo");
  if (!est::fileExists(dir + "/drvespec.dat")) {
    const std::string source = EST_SOURCE_DIR "/shop/demo";
    if (est::runShopTool({"init", dir, "--from", source}, source, std::cout, std::cerr) != 0) {
      throw est::BasicError(est::kErrPathNotFound, "build the demo shop in " + dir);
    }
  }
  return dir;
}

}  // namespace

int main(int argc, char** argv) {
  est::ignoreFileSizeSignal();
  const bool wip = argc > 1 && std::string(argv[1]) == "--wip";
  const int shopArg = wip ? 2 : 1;
  if (argc > shopArg + 1 || (argc == shopArg + 1 && argv[shopArg][0] == '-')) {
    std::fprintf(stderr, "usage: estimate [SHOPDIR]\n       estimate --wip [SHOPDIR]\n");
    return 2;
  }
  try {
    const std::string shop = argc == shopArg + 1 ? est::absolutePath(argv[shopArg]) : demoShop();
    est::changeDirectory(shop);
    const est::Settings settings = est::Settings::load(shop);
    for (const auto& note : settings.notes) std::fprintf(stderr, "estimate: %s\n", note.c_str());
    if (wip) {
      est::SystemProgramRunner runner(est::executableDir(), settings);
      runner.replace({est::ProgramStart::Kind::Replace, "DORNAV", {}});
    }
    est::DosPaths paths(shop, settings);
    est::LaunchPreparation prep = est::prepareLaunch(paths, settings);
    for (const auto& note : prep.notes) std::fprintf(stderr, "estimate: %s\n", note.c_str());
    if (!prep.ok) return 1;

    est::SystemProgramRunner runner(est::executableDir(), settings);
    est::ProgramCensus census = est::takeCensus(runner, prep.state);
    const std::string& worksheet = prep.state.pathTable[est::PathEntry::kWorksheetProgram];
    if (runner.locate(worksheet).empty()) {
      std::printf("The shop %s is ready: path table, colours and settings read.\n", shop.c_str());
      std::printf("Programs of the suite built so far: %s\n", census.present.empty() ? "none" : join(census.present).c_str());
      std::printf("Still missing: %s\n", join(census.missing).c_str());
      std::printf("The worksheet program %s is not built yet, so there is nothing to start.\n",
                  est::programBaseName(worksheet).c_str());
      return 0;
    }
    if (!settings.notes.empty() && est::onTerminal()) {
      // The worksheet program takes the whole screen at once: the user reads why first.
      std::fprintf(stderr, "estimate: press Enter to start the suite.\n");
      std::string line;
      std::getline(std::cin, line);
    }
    const std::string statePath = est::newSessionStatePath();
    est::setEnvironmentVariable(est::kHandoverVariable, statePath);
    est::writeHandoverFile(statePath, prep.state);
    runner.replace({est::ProgramStart::Kind::Replace, worksheet, {}});
  } catch (const est::BasicError& e) {
    std::fprintf(stderr, "estimate: error %d (%s)%s%s\n", e.number(), e.where().c_str(),
                 e.plain().empty() ? "" : ": ", e.plain().c_str());
    return 1;
  }
}
