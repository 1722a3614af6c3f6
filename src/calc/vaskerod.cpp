#include "calc/vaskerod.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calc/autopress.h"
#include "calc/calc_files.h"
#include "calc/calculation.h"
#include "calc/multipart_totals.h"
#include "calc/post_calculation.h"
#include "modules/screen_lines.h"
#include "platform/error.h"
#include "platform/record_file.h"
#include "shared/numbers.h"
#include "shared/startup_files.h"

namespace est {

namespace {

constexpr const char* kMacroFileName = "KVMACRO.DAT";
constexpr const char* kFrontDeskRequest = "CALC";
constexpr const char* kCalculated = "700";
constexpr const char* kAutoPressDone = "440";
constexpr const char* kReloading = "Re-Loading...";
constexpr float kAutoPressNumber = 50;
// The width the message line of the calculation clears.
constexpr size_t kMessageWidth = 54;

bool isPriceListRequest(const std::string& code) { return code == "PG" || code == "pg" || code == "FD"; }

// Settings lines 1-9 of KVMACRO.DAT in the current directory; a missing file or one of a few
// stray bytes gives none.
void readMacroFile(CalcContext& c, const DosPaths& paths) {
  std::optional<std::string> bytes;
  try {
    bytes = readWholeFile(paths.resolve(kMacroFileName));
  } catch (const BasicError&) {
    bytes.reset();
  }
  const std::vector<std::string> lines = readMacroLines(bytes);
  for (size_t n = 1; n <= kMaxMacroLines; ++n) c.macroLines[n] = macroLine(lines, static_cast<int>(n));
}

void reportZeroedFigures(CalcContext& c, const std::vector<ZeroedCalcFigure>& zeroed) {
  if (zeroed.empty() || c.console == nullptr || c.mode != CalcMode::Interactive) return;
  c.announce(zeroedFiguresMessage(zeroed));
  c.tone(2000, 1);
  c.console->readKey();
}

}  // namespace

std::string zeroedFiguresMessage(const std::vector<ZeroedCalcFigure>& zeroed) {
  if (zeroed.empty()) return {};
  const ZeroedCalcFigure& first = zeroed.front();
  std::string text = "Divisor 0: " + first.what + " Qty" + numberText(static_cast<float>(first.quantity)) + " Set To 0";
  if (zeroed.size() > 1) text += " +" + std::to_string(zeroed.size() - 1);
  const std::string keyNote = " Any Key";
  if (text.size() + keyNote.size() > kMessageWidth) text.resize(kMessageWidth - keyNote.size());
  return text + keyNote;
}

std::function<void(CalcContext&)> multiPartTotalsOfTheRun(Platform& p, VaskerodErrorHandler& errors) {
  return multiPartHook(std::make_shared<MultiPartTotals>(p, errors));
}

VaskerodOptions vaskerodOwnOptions() {
  VaskerodOptions options;
  options.autoPress = runAutoPress;
  options.postCalculationQuestions = askPostCalculationQuestions;
  options.multiPartAccumulation = multiPartTotalsOfTheRun;
  return options;
}

Handover runVaskerod(SharedState& state, Platform& platform) {
  return runVaskerod(state, platform, vaskerodOwnOptions());
}

namespace {

// The program after its start-up checks: AutoPress, or the calculation, its display, the
// questions and the way out.
Handover calculateAndHandOver(SharedState& s, Platform& p, const VaskerodOptions& options,
                              VaskerodErrorHandler& errors) {
  const bool frontDesk = s.returnCode == kFrontDeskRequest;
  const std::string dataDrive = drivePrefix(s.pathTable[PathEntry::kCostFile]);
  const CalcSources sources = calcSourcesFromFiles(calcFilePaths(s, p.paths, dataDrive));
  CalcContext c =
      makeCalcContext(s, sources, frontDesk ? CalcMode::FrontDesk : CalcMode::Interactive, &p.console);
  c.overrunStockOnly = s.overrunEntry().find('*') != std::string::npos;
  c.programDrive = drivePrefix(s.pathTable[PathEntry::kWorksheetProgram]);
  c.dataDrive = dataDrive;
  errors.attempt([&] { readMacroFile(c, p.paths); });
  s.fmtCount = "#########";
  s.fmtAmount = "######.##";
  s.fmtMoney = "$$#####.##";

  if (s.pressNumber() == kAutoPressNumber) {
    if (options.autoPress) return options.autoPress(c, p);
    s.returnCode = kAutoPressDone;
    return Handover::replaceWith(s.pathTable[PathEntry::kWorksheetProgram]);
  }

  CalcHooks hooks;
  if (options.multiPartAccumulation) hooks.accumulateParts = options.multiPartAccumulation(p, errors);
  try {
    // A step that fails half-way is tried again on the worksheet as it came.
    const SharedState before = s;
    bool again = false;
    const CalcOutcome outcome = errors.attempt([&] {
      if (again) {
        s = before;
        c.zeroed.clear();
      }
      again = true;
      return calculateQuantities(c, hooks);
    });
    reportZeroedFigures(c, outcome.zeroed);
  } catch (const PrintingSkipped&) {
    // Straight on to the questions and the way out.
  }

  if (!frontDesk && s.calcToggle() == 1 && options.postCalculationQuestions) {
    if (std::optional<Handover> next = options.postCalculationQuestions(c, p)) {
      if (next->kind == Handover::Kind::Replace) p.programs.replace(next->next);
      return *next;
    }
  }

  c.announce(kReloading);
  if (frontDesk) return Handover::replaceWith(s.pathTable[PathEntry::kFrontDeskProgram]);
  s.returnCode = kCalculated;
  return Handover::replaceWith(s.pathTable[PathEntry::kWorksheetProgram]);
}

}  // namespace

Handover runVaskerod(SharedState& s, Platform& p, const VaskerodOptions& options) {
  // The price list generator takes the worksheet exactly as it came.
  if (isPriceListRequest(s.returnCode)) return Handover::replaceWith(kPriceListProgram);

  const SharedState entry = s;
  const bool frontDesk = s.returnCode == kFrontDeskRequest;
  VaskerodErrorHandler errors(p.console, s.colorTable, options.onFileInUse);
  try {
    return calculateAndHandOver(s, p, options, errors);
  } catch (const BasicError& e) {
    // Any other error ends the program: the user reads what stopped it, and the worksheet goes
    // back as it came, so nothing typed is lost.
    s = entry;
    showMessage(p.console, s.colorTable, stoppedMessage(e));
    p.console.showCursor(true);
    p.console.readKey();
    if (frontDesk) return Handover::replaceWith(s.pathTable[PathEntry::kFrontDeskProgram]);
    s.returnCode = kAutoPressDone;
    return Handover::replaceWith(s.pathTable[PathEntry::kWorksheetProgram]);
  }
}

}  // namespace est
