#include "standins/standins.h"

#include "platform/dos_paths.h"
#include "platform/error.h"
#include "shared/numbers.h"
#include "standins/worksheet_page.h"
#include "suite/hand_back.h"
#include "suite/program_entry.h"

namespace est {

namespace {

constexpr const char* kCalculationCode = "CALC";
constexpr const char* kWorksheetCode = "440";
constexpr int kLineRow = 12;
constexpr int kTotalPriceElement = 31;  // of each quantity's results

// clang-format off
constexpr StandinProgram kPrograms[] = {
    {"WSPRINT",  PathEntry::kWorksheetPrintProgram,    "Worksheet printing program",       HandBack::WithCode, "P", true},
    {"INVOICE",  PathEntry::kInvoiceProgram,           "Integrated invoice program",       HandBack::AfterWork},
    {"DETAIL",   PathEntry::kDetailedEstimateProgram,  "Detailed estimate program",        HandBack::AfterWork},
    {"REPORTS",  PathEntry::kReportsProgram,           "Reports (time cost summary)",      HandBack::AfterWork},
    {"TIMESUM",  PathEntry::kTimeSummaryProgram,       "Time summary screen",              HandBack::AfterWork},
    {"PREPRESS", -1,                                   "Pre-press production menu",        HandBack::AfterWork},
    {"CAMERA",   PathEntry::kCameraMenuProgram,        "Camera production menu",           HandBack::AfterWork},
    {"FRONTDSK", PathEntry::kFrontDeskProgram,         "Front desk estimator",             HandBack::PriceAtFrontDesk},
    {"KVMAINT",  PathEntry::kFileMaintenanceProgram,   "File-maintenance set-up program",  HandBack::AfterWork},
    {"PG",       -1,                                   "Price list generator",             HandBack::AfterWork},
    {"LAY",      -1,                                   "Sheet layout program",             HandBack::AfterWork},
    {"DELIVERY", -1,                                   "Delivery ticket program",          HandBack::AfterWork},
    {"TALVESK",  -1,                                   "Delivery ticket 2 program",        HandBack::AfterWork},
    {"BRIMSOL",  -1,                                   "Counter estimating program",       HandBack::End},
    {"BRIMAR",   -1,                                   "Counter estimating program 2",     HandBack::End},
    {"MENU",     -1,                                   "Menu program",                     HandBack::End},
};
// clang-format on

constexpr bool descriptionsFit() {
  for (const StandinProgram& p : kPrograms) {
    if (p.description.size() > kStandinDescriptionWidth) return false;
    if ((p.handBack == HandBack::WithCode) == p.code.empty()) return false;
  }
  return true;
}
static_assert(descriptionsFit(), "a stand-in's line must fit the screen, and only WithCode carries a code");

std::string quoted(const std::string& code) { return "\"" + code + "\""; }

void showLine(Console& console, int row, const std::string& text) {
  console.printAt(row, 1, text.substr(0, Console::kCols));
}

// A console without a keyboard (a scripted run) does not hold the hand-back up: 0 comes back.
Key waitForKey(Console& console) {
  console.showCursor(true);
  console.present();
  try {
    return console.readKey();
  } catch (const BasicError& e) {
    if (e.number() != kErrDeviceIO) throw;
    return 0;
  }
}

void printWorksheet(const SharedState& state, Platform& platform) {
  try {
    for (const std::string& line : worksheetPage(state)) platform.printer.printLine(line);
    platform.printer.formFeed();
    showLine(platform.console, kLineRow + 2, "The worksheet was printed as a plain page.");
  } catch (const BasicError& e) {
    showLine(platform.console, kLineRow + 2,
             "The printer is not ready (error" + numberText(static_cast<float>(e.number())) +
                 "): nothing was printed.");
  }
}

Handover frontDesk(SharedState& state, Platform& platform, const std::string& description,
                   const ScreenFound& found) {
  Console& console = platform.console;
  if (state.returnCode == kCalculationCode) {
    showLine(console, kLineRow,
             description + ": the calculation priced quantity 1 at" +
                 numberText(state.resultsQty1[kTotalPriceElement]) + ". Press any key");
    waitForKey(console);
    // The calculation priced the worksheet for the front desk without showing its prices, so
    // there is no calculated screen to go back to: the worksheet is to be drawn anew.
    return backToWorksheet(state, platform, found, kWorksheetCode);
  }
  showLine(console, kLineRow,
           description + ": not installed here. Code " + quoted(state.returnCode) + ". Any key: price it");
  showLine(console, kLineRow + 1, "Esc: back without a price");
  if (waitForKey(console) == keys::kEsc) {
    return backToWorksheet(state, platform, found, afterWorkCode(state));
  }
  state.returnCode = kCalculationCode;
  return Handover::replaceWith(state.pathTable[PathEntry::kCalculationProgram]);
}

}  // namespace

std::span<const StandinProgram> standinPrograms() { return kPrograms; }

const StandinProgram* findStandin(std::string_view baseName, const SharedState& state) {
  if (baseName.empty()) return nullptr;
  for (const StandinProgram& p : kPrograms) {
    if (p.pathEntry >= 0 && programBaseName(state.pathTable[p.pathEntry]) == baseName) return &p;
  }
  for (const StandinProgram& p : kPrograms) {
    if (p.name == baseName) return &p;
  }
  return nullptr;
}

Handover runStandin(const std::string& name, SharedState& state, Platform& platform) {
  const std::string baseName = programBaseName(name);
  const StandinProgram* program = findStandin(baseName, state);
  const StandinProgram unknown{baseName, -1, {}, HandBack::AfterWork};
  if (!program) program = &unknown;
  const std::string description =
      program->description.empty() ? "Program " + baseName : std::string(program->description);

  Console& console = platform.console;
  const ScreenFound found(console);
  console.color(7, 0);
  console.clear();
  if (program->handBack == HandBack::PriceAtFrontDesk) {
    return frontDesk(state, platform, description, found);
  }

  if (program->handBack == HandBack::End) {
    showLine(console, kLineRow, description + ": not installed here. Press any key");
  } else {
    showLine(console, kLineRow,
             description + ": not installed here. Code " + quoted(state.returnCode) + ". Press any key");
  }
  if (program->printsWorksheet) printWorksheet(state, platform);
  waitForKey(console);

  switch (program->handBack) {
    case HandBack::WithCode:
      return backToWorksheet(state, platform, found, std::string(program->code));
    case HandBack::End:
      return Handover::exitToShell(0);
    case HandBack::AfterWork:
    case HandBack::PriceAtFrontDesk:
      break;
  }
  return backToWorksheet(state, platform, found, afterWorkCode(state));
}

namespace {

void registerUnder(ProgramRegistry& registry, const std::string& name) {
  if (name.empty() || registry.find(name)) return;
  registry.add(name, [name](SharedState& s, Platform& platform) { return runStandin(name, s, platform); });
}

}  // namespace

void registerStandins(ProgramRegistry& registry) {
  for (const StandinProgram& p : kPrograms) registerUnder(registry, std::string(p.name));
}

void registerStandins(ProgramRegistry& registry,
                      const std::array<std::string, PathEntry::kCount>& pathTable) {
  registerStandins(registry);
  for (const StandinProgram& p : kPrograms) {
    if (p.pathEntry >= 0) registerUnder(registry, programBaseName(pathTable[p.pathEntry]));
  }
}

}  // namespace est
