#include "worksheet/program_switch.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "modules/production_calc.h"
#include "modules/screen_lines.h"
#include "platform/error.h"
#include "shared/cost_file.h"
#include "shared/encoding.h"

namespace est {

namespace {

// The statements the error messages report for a switch: 100 + the target, then the child
// starts.
constexpr int kStmtSwitchBase = 100;
constexpr int kStmtFirstCounterProgram = 120;
constexpr int kStmtSecondCounterProgram = 121;
constexpr int kStmtShellCommand = 125;
constexpr int kStmtCommandInterpreter = 126;

constexpr const char* kFirstCounterProgram = "BRIMSOL";
constexpr const char* kSecondCounterProgram = "BRIMAR";
constexpr std::string_view kLoadingCounterPrograms = "Loading Brimsoll...";

struct SwitchRow {
  SwitchTarget target;
  int pathEntry;               // the path-table entry that names the program, -1 a fixed name
  std::string_view fixedName;  // for pathEntry -1
  bool withProgramDrive;       // the fixed name gets the program drive in front
  std::string_view message;    // on the message line before the start
  std::string_view code;       // the returnCode the program is started with, empty: unchanged
  bool formProgram;            // workFlags 3 = 1: a form or ticket program prints the worksheet
};

// clang-format off
constexpr std::array<SwitchRow, 18> kSwitches = {{
    {SwitchTarget::Calculation,        PathEntry::kCalculationProgram,      {}, false, "LOADING CALCULATION MODULE...",  {},       false},
    {SwitchTarget::PriceListGenerator, PathEntry::kCalculationProgram,      {}, false, "Loading Price List Generator...", "PG",     false},
    {SwitchTarget::Prepress,           -1,                          "PREPRESS", false, {},                               {},       false},
    {SwitchTarget::CameraMenu,         PathEntry::kCameraMenuProgram,       {}, false, {},                               {},       false},
    {SwitchTarget::Reports,            PathEntry::kReportsProgram,          {}, false, "Printing TimeCost Summary...",   "TC",     false},
    {SwitchTarget::WorksheetPrint,     PathEntry::kWorksheetPrintProgram,   {}, false, "Printing Worksheet...",          "P",      false},
    {SwitchTarget::JobTicket,          PathEntry::kJobTicketProgram,        {}, false, {},                               "JT",     true},
    {SwitchTarget::Delivery,           -1,                          "DELIVERY", false, {},                               "DV",     true},
    {SwitchTarget::Talvesk,            -1,                           "TALVESK", false, {},                               "DV",     true},
    {SwitchTarget::BidForm,            PathEntry::kBidFormProgram,          {}, false, "Loading Bid Form...",            {},       true},
    {SwitchTarget::Invoice,            PathEntry::kInvoiceProgram,          {}, false, "Loading Integrated Invoice...",  {},       false},
    {SwitchTarget::TimeSummary,        PathEntry::kTimeSummaryProgram,      {}, false, "Loading Time Summary Screen...", "TM",     false},
    {SwitchTarget::DetailedEstimate,   PathEntry::kDetailedEstimateProgram, {}, false, {},                               {},       false},
    {SwitchTarget::Help,               -1,                            "KVHELP", true,  {},                               "KVHELP", false},
    {SwitchTarget::QuoteFiling,        -1,                          "TOLVANEX", true,  {},                               {},       false},
    {SwitchTarget::Layout,             -1,                               "LAY", false, {},                               {},       false},
    {SwitchTarget::FileMaintenance,    PathEntry::kFileMaintenanceProgram,  {}, false, {},                               {},       false},
    {SwitchTarget::FrontDesk,          PathEntry::kFrontDeskProgram,        {}, false, {},                               {},       false},
}};
// clang-format on

constexpr bool rowsInTargetOrder() {
  for (size_t i = 0; i < kSwitches.size(); ++i) {
    if (static_cast<size_t>(kSwitches[i].target) != i) return false;
  }
  return true;
}
static_assert(rowsInTargetOrder(), "one row per target, in the order of SwitchTarget");

const SwitchRow& rowOf(SwitchTarget target) { return kSwitches[static_cast<size_t>(target)]; }

constexpr std::string_view kJobTicketNotice = "Job Ticket will begin printing shortly...";
constexpr std::string_view kDetailedFormMessage = "Loading Detailed Form";
constexpr std::string_view kDetailedEstimatesMessage = "Loading Detailed Estimates...";

// The x of BDx names a variant of the bid form program. It becomes part of a program name, so
// only a letter or a digit is taken.
bool isVariantLetter(std::string_view variant) {
  return variant.size() == 1 && std::isalnum(static_cast<unsigned char>(variant[0])) != 0;
}

bool endsInOpt(const std::string& entry) {
  const std::string name = trimField(entry);
  return name.size() >= 3 && name.compare(name.size() - 3, 3, "OPT") == 0;
}

int childStatus(KorventaSession& k, const ProgramStart& start) {
  Console& c = k.p.console;
  c.suspend();
  int status = 0;
  try {
    status = k.p.programs.runChild(start);
  } catch (...) {
    c.resume();
    throw;
  }
  c.resume();
  return status;
}

}  // namespace

std::string switchProgramName(const KorventaSession& k, SwitchTarget target, std::string_view variant) {
  const SwitchRow& row = rowOf(target);
  if (row.pathEntry < 0) {
    return (row.withProgramDrive ? k.programDrive : std::string()) + std::string(row.fixedName);
  }
  std::string name = k.s.pathTable[static_cast<size_t>(row.pathEntry)];
  if (target == SwitchTarget::BidForm && !variant.empty()) {
    if (!isVariantLetter(variant)) return {};
    // The variants stand beside the bid form program: its name without the ".EXE", then x.
    name = trimField(name);
    name = name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
    if (name.empty()) return {};
    name += variant;
  }
  return name;
}

void switchTo(KorventaSession& k, SwitchTarget target, std::string_view variant) {
  SharedState& s = k.s;
  const SwitchRow& row = rowOf(target);
  k.statement = kStmtSwitchBase + static_cast<int>(target);
  const std::string name = switchProgramName(k, target, variant);
  if (trimField(name).empty()) {
    throw BasicError(kErrFileNotFound, "start the program of " + std::string(row.fixedName.empty()
                                                                               ? "the path table"
                                                                               : row.fixedName));
  }

  std::string_view message = row.message;
  std::string_view code = row.code;
  switch (target) {
    case SwitchTarget::Reports:
      // The worksheet's TC asks for the time cost summary; master-menu item 4 opens the reports
      // program as it is.
      if (s.returnCode != "TC") message = code = {};
      break;
    case SwitchTarget::DetailedEstimate:
      // A cell's "?" comes with its own code and column; DF and the master menu's D announce
      // themselves.
      if (s.returnCode == "?") {
        message = {};
      } else {
        message = s.returnCode == "DF" ? kDetailedFormMessage : kDetailedEstimatesMessage;
      }
      break;
    case SwitchTarget::JobTicket:
      showPrompt(k.p.console, s.colorTable, kJobTicketNotice);
      break;
    case SwitchTarget::Calculation:
      if (s.macroFileRead() == 1) s.calcToggle() = s.calcToggle() == 0 ? 1.0f : 0.0f;
      break;
    default:
      break;
  }
  // A notice: the program that comes back here puts the message line back as it was.
  if (!message.empty()) showNotice(k.p.console, s.colorTable, message);
  if (!code.empty()) s.returnCode = std::string(code);
  if (row.formProgram) s.formProgramStarted() = 1;

  // The files are closed before the switch; a start that fails comes back to a program that
  // still has its cost file.
  k.costFile.close();
  try {
    k.p.programs.replace({ProgramStart::Kind::Replace, name, {}});
  } catch (const BasicError&) {
    try {
      openCostFile(k);
    } catch (const BasicError&) {
      // The start's own error is the one to report.
    }
    throw;
  }
  // A runner comes back from a replace only by raising the error of the failed start.
  std::abort();
}

void startCalculation(KorventaSession& k) {
  SharedState& s = k.s;
  const auto& paths = s.pathTable;
  if (s.typeCost() == -1 && !endsInOpt(paths[PathEntry::kTypesettingMenuProgram])) {
    switchTo(k, SwitchTarget::Prepress);
  }
  if (s.artCost() == -1 && !endsInOpt(paths[PathEntry::kArtMenuProgram])) {
    switchTo(k, SwitchTarget::Prepress);
  }
  if (s.cameraCost() == -1 && !endsInOpt(paths[PathEntry::kCameraMenuProgram])) {
    switchTo(k, SwitchTarget::CameraMenu);
  }
  runProductionCalc(s, k.costSource());
  switchTo(k, SwitchTarget::Calculation);
}

void runCounterEstimatingPrograms(KorventaSession& k) {
  showMessage(k.p.console, k.s.colorTable, kLoadingCounterPrograms);
  k.activity = Activity::FirstCounterProgram;
  k.statement = kStmtFirstCounterProgram;
  try {
    childStatus(k, {ProgramStart::Kind::Child, kFirstCounterProgram, {}});
  } catch (const BasicError&) {
    // As the error handler does for the first of the two: the alert, then the second.
    soundAlert(k.p.console);
  }
  runSecondCounterProgram(k);
}

void runSecondCounterProgram(KorventaSession& k) {
  k.activity = Activity::SecondCounterProgram;
  k.statement = kStmtSecondCounterProgram;
  childStatus(k, {ProgramStart::Kind::Child, kSecondCounterProgram, {}});
  k.activity = Activity::None;
  soundAlert(k.p.console);
}

void runShellCommand(KorventaSession& k, const std::string& command) {
  // An empty command would open an interactive shell instead of running one.
  if (trimField(command).empty()) return;
  k.statement = kStmtShellCommand;
  childStatus(k, {ProgramStart::Kind::Shell, trimField(command), {}});
}

void runPathTableCommand(KorventaSession& k, const std::string& item) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : item + " ") {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  // An empty item names no program; there is nothing to start.
  if (words.empty()) return;
  k.statement = kStmtShellCommand;
  ProgramStart start{ProgramStart::Kind::Child, words.front(), {}};
  start.args.assign(words.begin() + 1, words.end());
  childStatus(k, start);
}

void runCommandInterpreter(KorventaSession& k) {
  k.statement = kStmtCommandInterpreter;
  childStatus(k, {ProgramStart::Kind::Shell, {}, {}});
}

}  // namespace est
