// KORVENTA's main routine: the start-up that every start runs, the dispatch on the return code,
// the cost file (RPT), the record sources the worksheet's modules read through, the error
// handler and the loop that carries the program from one screen to the next.
#include <optional>
#include <string>
#include <string_view>

#include "modules/description_editor.h"
#include "modules/erase.h"
#include "modules/production_calc.h"
#include "modules/screen_lines.h"
#include "platform/cp437.h"
#include "platform/error.h"
#include "shared/cost_file.h"
#include "shared/encoding.h"
#include "shared/number_counter.h"
#include "shared/numbers.h"
#include "shared/rate_files.h"
#include "shared/speed_model.h"
#include "shared/startup_files.h"
#include "shared/stock_file.h"
#include "worksheet/korventa_session.h"
#include "worksheet/korventa_windows.h"
#include "worksheet/program_switch.h"
#include "worksheet/worksheet_screen.h"

namespace est {

namespace {

// The statement numbers the error messages report: the step of the start-up, or the part of the
// program the run loop was in. The program switches number their own (program_switch.cpp).
enum Statement : int {
  kStmtStartUp = 10,
  kStmtCostFile = 13,
  kStmtFunctionKeys = 14,
  kStmtMacroFile = 16,
  kStmtStartErase = 20,
  kStmtRecordNumber = 23,
  kStmtNextPart = 24,
  kStmtDispatch = 25,
  kStmtMasterMenu = 30,
  kStmtWorksheet = 40,
  kStmtLabels = 45,
  kStmtCommandPrompt = 50,
  kStmtPromptAgain = 55,
  kStmtAccountLookup = 61,
  kStmtPartSwitchEnd = 62,
  kStmtCounterUpdate = 63,
};

constexpr const char* kMacroFileName = "KVMACRO.DAT";
constexpr int kRecordNumberColumn = 67;

constexpr std::string_view kFileInUse = "File In Use... Press Any Key";
constexpr std::string_view kDeviceProblem = "Device I/O or Network Problem. Hit Any Key for Menu";

// The file-not-found box, rows 7-12 from column 25; the statement number goes into its bottom
// edge at column 37.
constexpr int kBoxTop = 7;
constexpr int kBoxColumn = 25;
constexpr int kBoxNumberRow = 12;
constexpr int kBoxNumberColumn = 37;
constexpr std::string_view kNotFoundBox[] = {
    "╔════════════════════════════╗",
    "║       FILE NOT FOUND       ║",
    "║ The file or program needed ║",
    "║ here is not available.     ║",
    "║      Press Any Key...      ║",
    "╚════════════════════════════╝",
};

// A handler that keeps failing on its own (a key wait on a terminal that has gone) must not spin
// for ever: after this many errors with neither a step of the program completed nor a key
// answered between them, the program ends.
constexpr int kErrorsInARowLimit = 20;

bool isBlank(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

// A numeric return code compared by its value, as the dispatch compares them.
bool codeIs(const std::string& code, float value) {
  return !isBlank(code) && basicVal(code) == value;
}

// Record n of a file that is opened for the read and closed after it; a file that is not there
// (or not named) reads as zero bytes, as an empty file would, and is not created by the read.
std::string readClosedRecord(const Platform& p, const std::string& dosName, int recordLength,
                             int64_t n) {
  if (isBlank(dosName) || n < 1) return zeroBytes(static_cast<size_t>(recordLength));
  const std::string path = p.paths.resolve(dosName);
  if (!fileExists(path)) return zeroBytes(static_cast<size_t>(recordLength));
  RecordFile file(path, recordLength);
  std::string record = file.read(n);
  file.close();
  return record;
}

void dataColors(KorventaSession& k) { useColors(k.p.console, k.s.colorTable, ColorRole::kData); }

Key waitForKey(KorventaSession& k) {
  k.p.console.showCursor(true);
  return k.p.console.readKey();
}

// The settings file, only read: a missing one reads as no settings, as the empty file that
// opening it for random access once created did, and the shop (which may be another user's, or
// read-only) is not written at every start.
void readSettingsFile(KorventaSession& k) {
  const std::string path = k.p.paths.resolve(kMacroFileName);
  k.s.macroFileRead() = 0;
  const std::optional<std::string> bytes = readWholeFile(path);
  if (!macroFileWasRead(bytes)) return;
  k.s.macroFileRead() = 1;
  const std::vector<std::string> lines = readMacroLines(bytes);
  for (int n = 1; n <= static_cast<int>(kMaxMacroLines); ++n) {
    k.macroLines[static_cast<size_t>(n)] = macroLine(lines, n);
  }
}

bool flagIsY(const std::string& line, size_t position) {
  return line.size() >= position && line[position - 1] == 'Y';
}

// The second calculation that follows the first on its own, as line 3 of KVMACRO.DAT
// asks for quotations (characters 3 or 6) and for jobs (characters 4 or 6).
void setAutoCalcFlags(KorventaSession& k) {
  if (k.s.macroFileRead() != 1) return;
  const std::string& line = k.macroLines[3];
  const bool wanted = (k.s.estimateMode == 2 && (flagIsY(line, 6) || flagIsY(line, 3))) ||
                      (k.s.estimateMode == 3 && (flagIsY(line, 6) || flagIsY(line, 4)));
  if (wanted) {
    k.s.autoCalc() = 1;
  } else {
    k.s.autoCalc() = 0;
    k.s.calcToggle() = 0;
  }
}

// The question whether the next part of a multi-part job is to be added. Returns
// false when it was not asked (path A of the dispatch).
bool askForNextPart(KorventaSession& k) {
  SharedState& s = k.s;
  // Kept as a number: a part number out of a damaged hand-over need not fit an int.
  const float part = basicInt(s.multiStock());
  if (s.retrievedFlag == 1 || part == 0 || part == 5) {
    k.multiPartAnswer.clear();
    return false;
  }
  const float keptFlag4 = s.workFlags[4];
  const float keptFlag5 = s.workFlags[5];
  s.workFlags[3] = 0;
  k.multiPartAnswer = numberText(part + 1);  // " 2", as the box shows it: "Part 2 Now"
  if (s.multiStock() == 1) s.workFlags[4] = 10;
  if (s.calculatedFlag == 1 && basicVal(s.modeSelection) > 1) {
    if (k.windows.vendorCatalogues) k.multiPartAnswer = k.windows.vendorCatalogues(k, k.multiPartAnswer);
  } else if (s.estimateMode == 1) {
    // Multi-part jobs are not kept in practice mode: only the bindery section stays.
    s.multiStock() -= basicInt(s.multiStock());
  }
  s.workFlags[3] = 0;
  s.workFlags[4] = keptFlag4;
  s.workFlags[5] = keptFlag5;
  if (!k.multiPartAnswer.empty() && k.multiPartAnswer[0] == 'Y') {
    for (int i = 1; i <= 6; ++i) s.bookValues[static_cast<size_t>(i)] = 0;
    s.recordNumber().clear();
    s.recordNumberText.clear();
    s.multiStock() += 1;
    s.cameraCost() = 0;
    s.productionCameraCost() = 0;
    editDescription(k.p.console, s);
    drawHeadingRows(s, k.p.console, k.p.clock);
  }
  return true;
}

// Where the start goes on. After the next-part question a calculated worksheet goes back to its
// prompt whatever the code said; otherwise the code decides.
Flow dispatchOnReturnCode(KorventaSession& k, bool nextPartAsked) {
  SharedState& s = k.s;
  const std::string& code = s.returnCode;
  if (nextPartAsked) {
    if (code == "JT" || codeIs(code, 440)) return Flow::ShowWorksheet;
    if (s.calculatedFlag == 1) return Flow::LabelsAndPrompt;
  }
  s.formProgramStarted() = 0;
  if (codeIs(code, 440)) return Flow::ShowWorksheet;
  if (codeIs(code, 700)) return Flow::LabelsAndPrompt;
  if (codeIs(code, 400)) return Flow::ShowWorksheet;
  if (code == "JT") return Flow::ShowWorksheet;
  // Through the master menu's entry step, which reads the codes it knows (P back to the prompt,
  // PG and JT back to the worksheet) and lets go of any other before the menu is shown.
  return Flow::MasterMenuEntry;
}

// The statement an error is reported at: the activity the handler knows by name, else the
// statement last entered.
int statementOf(const KorventaSession& k) {
  switch (k.activity) {
    case Activity::AccountLookup:
      return kStmtAccountLookup;
    case Activity::PartSwitchEnd:
      return kStmtPartSwitchEnd;
    case Activity::CounterUpdate:
      return kStmtCounterUpdate;
    default:
      return k.statement;
  }
}

void showFileNotFoundBox(KorventaSession& k, int statement) {
  Console& c = k.p.console;
  useColors(c, k.s.colorTable, ColorRole::kFrame);
  int row = kBoxTop;
  for (std::string_view line : kNotFoundBox) c.printAt(row++, kBoxColumn, cp437FromUtf8(line));
  dataColors(k);
  c.printAt(kBoxNumberRow, kBoxNumberColumn, numberText(static_cast<float>(statement)));
}

// After the device-problem and the general error message: X ends the program, any other key
// goes to the master menu with the link to a stored quotation and the part switch let go.
Flow keyForMenuOrExit(KorventaSession& k) {
  const Key key = waitForKey(k);
  if (key == 'X' || key == 'x') return Flow::Exit;
  for (float& v : k.s.binderyWork) v = 0;
  k.s.retrievedFlag = 0;
  k.s.partSwitchFlag() = 0;
  k.partSwitchRunning = false;
  return Flow::MasterMenu;
}

// Error 54 while the number counter was rewritten: the file is opened again and the counter
// is set past the number that was just taken.
Flow repeatCounterUpdate(KorventaSession& k) {
  SharedState& s = k.s;
  const bool job = s.estimateMode == 3;
  const std::string taken = trimField(job ? s.jobNumber() : s.quoteNumber());
  if (!taken.empty()) {
    NumberCounter counter(k.p.paths.resolve(s.pathTable[PathEntry::kNumberCounterFile]));
    counter.write(job ? CounterKind::Job : CounterKind::Quote, followingNumber(taken));
    counter.close();
  }
  k.activity = Activity::None;
  return Flow::ShowWorksheet;
}

int statementOfFlow(Flow f) {
  switch (f) {
    case Flow::MasterMenuEntry:
    case Flow::MasterMenu:
      return kStmtMasterMenu;
    case Flow::ShowWorksheet:
      return kStmtWorksheet;
    case Flow::LabelsAndPrompt:
      return kStmtLabels;
    case Flow::CommandPrompt:
      return kStmtCommandPrompt;
    case Flow::PromptAgain:
      return kStmtPromptAgain;
    case Flow::Exit:
      break;
  }
  return kStmtStartUp;
}

Flow runStep(KorventaSession& k, Flow f) {
  k.statement = statementOfFlow(f);
  switch (f) {
    case Flow::MasterMenuEntry:
    case Flow::MasterMenu:
      return masterMenu(k, f);
    case Flow::ShowWorksheet:
      return showWorksheetFlow(k);
    case Flow::LabelsAndPrompt:
      if (!worksheetFrameOnScreen(k.p.console)) return showWorksheetFlow(k);
      redrawLabelsAndGrid(k.s, k.p.console, k.costSource());
      k.statement = kStmtCommandPrompt;
      return commandPrompt(k, Flow::CommandPrompt);
    case Flow::CommandPrompt:
    case Flow::PromptAgain:
      return commandPrompt(k, f);
    case Flow::Exit:
      break;
  }
  return Flow::Exit;
}

void closeAllFiles(KorventaSession& k) {
  try {
    k.costFile.close();
  } catch (const BasicError&) {
    // Leaving for the shell: a late write-back error of a file only read has nothing to lose.
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The record sources

std::string KorventaSession::costRecord(int64_t n) const {
  if (!costFile.isOpen() || n < 1) return zeroBytes(kCostRecordLength);
  return costFile.read(n);
}

CostRecordSource KorventaSession::costSource() const {
  return [this](int64_t n) { return costRecord(n); };
}

PrecalcInputs KorventaSession::precalcInputs(bool commandPending) const {
  PrecalcInputs in;
  in.costRecord = costSource();
  in.stockRecord = [this](int64_t n) {
    return readClosedRecord(p, s.pathTable[PathEntry::kStockFile], kStockFileRecordLength, n);
  };
  in.speedModelRecord = [this](int64_t n) {
    return readClosedRecord(p, speedModelPath(dataDrive), kSpeedModelRecordLength, n);
  };
  in.commandPending = commandPending;
  in.prepressHelper = [this](SharedState& state) { runProductionCalc(state, costSource()); };
  return in;
}

CellEntryInputs KorventaSession::cellEntryInputs() const {
  CellEntryInputs in;
  in.costRecord = costSource();
  in.stockRecord = [this](int64_t n) {
    return readClosedRecord(p, s.pathTable[PathEntry::kStockFile], kStockFileRecordLength, n);
  };
  in.speedModelRecord = [this](int64_t n) {
    return readClosedRecord(p, speedModelPath(dataDrive), kSpeedModelRecordLength, n);
  };
  in.typesettingRateRecord = [this]() {
    return readClosedRecord(p, s.pathTable[PathEntry::kTypesettingRateFile],
                            kTypesettingRateRecordLength, kRateRecord);
  };
  return in;
}

// ---------------------------------------------------------------------------------------------
// RPT

void openCostFile(KorventaSession& k) {
  k.costFile.close();
  const std::string& name = k.s.pathTable[PathEntry::kCostFile];
  if (isBlank(name)) throw BasicError(kErrFileNotFound, "open the cost file (the path table names none)");
  const std::string path = k.p.paths.resolve(name);
  // Opening a random file creates it; the cost file is the shop's and must already be there.
  if (!fileExists(path)) throw BasicError(kErrFileNotFound, "open " + path);
  k.costFile = RecordFile(path, kCostFileRecordLength);
}

// ---------------------------------------------------------------------------------------------
// The start-up sequence

Flow startUp(KorventaSession& k) {
  SharedState& s = k.s;
  k.statement = kStmtStartUp;
  // Whatever this program announced before it handed over ("Saving Data...", "Printing
  // Worksheet...") is done now that it runs again: the message line shows what it showed before.
  k.p.console.endNotice();
  s.fmtMoney = "$$#####.##";
  s.fmtAmount = "######.##";
  s.fmtCount = "#########";
  if (s.todayDate.empty()) {
    const std::string d = k.p.clock.date();  // MM-DD-YYYY
    if (d.size() >= 10) s.todayDate = d.substr(0, 2) + "/" + d.substr(3, 2) + "/" + d.substr(8, 2);
  }

  k.statement = kStmtCostFile;
  openCostFile(k);

  k.statement = kStmtFunctionKeys;
  k.p.console.functionKeys().defineSuiteKeys();
  k.programDrive = drivePrefix(s.pathTable[PathEntry::kWorksheetProgram]);
  k.dataDrive = drivePrefix(s.pathTable[PathEntry::kCostFile]);

  k.statement = kStmtMacroFile;
  readSettingsFile(k);

  if (s.returnCode == "KVHELP") {
    s.returnCode.clear();
    return Flow::ShowWorksheet;
  }
  setAutoCalcFlags(k);

  if (s.estimateMode == 2) {
    s.jobNumber().clear();
  } else if (s.estimateMode < 2) {
    s.jobNumber().clear();
    s.quoteNumber().clear();
    s.modeSelection = "1";
  }

  if (s.returnCode == "E") {
    k.statement = kStmtStartErase;
    const EraseOutcome erased = eraseWorksheet(s, EraseKind::Full, k.costSource(), [&k] {
      showMessage(k.p.console, k.s.colorTable, kErasingMessage);
    });
    if (erased.blankStatusLine) {
      dataColors(k);
      k.p.console.clearSpan(kStatusRow, 1, Console::kCols);
    }
    // The request is carried out; a later start must not erase again.
    s.returnCode.clear();
    s.estimateMode = 0;
    return Flow::MasterMenu;
  }
  // The purge-list builder hands back with 6900 to go on to the quote filing program whatever the
  // mode, the filing program having been reached from the master menu too, with no mode of work.
  if (codeIs(s.returnCode, 6900)) switchTo(k, SwitchTarget::QuoteFiling);
  if (s.estimateMode == 0) return Flow::MasterMenuEntry;

  if (s.estimateMode == 1) s.calcToggle() = 0;
  if (s.estimateMode > 1 && s.autoCalc() == 1 && s.calcToggle() == 1 && s.macroFileRead() == 1) {
    return Flow::ShowWorksheet;
  }

  k.statement = kStmtRecordNumber;
  dataColors(k);
  k.p.console.printAt(kRecordNumberRow, kRecordNumberColumn, s.recordNumber() + "    ");

  k.statement = kStmtNextPart;
  const bool asked = askForNextPart(k);
  k.statement = kStmtDispatch;
  return dispatchOnReturnCode(k, asked);
}

// ---------------------------------------------------------------------------------------------
// The error handler

namespace {

// The handler's table. `waitedForKey` tells the run loop that the user answered in between, so
// that a run of errors is one the user is taking part in rather than a loop on its own.
Flow handle(KorventaSession& k, int errorNumber, bool& waitedForKey) {
  SharedState& s = k.s;
  Console& c = k.p.console;
  const int statement = statementOf(k);
  const Activity activity = k.activity;
  k.activity = Activity::None;
  waitedForKey = false;

  if (errorNumber == kErrDeviceFault && activity == Activity::AccountLookup) {
    k.activity = Activity::AccountLookup;
    if (k.windows.accountLookup) k.windows.accountLookup(k);
    k.activity = Activity::None;
    waitedForKey = true;
    return Flow::LabelsAndPrompt;
  }
  soundAlert(c);
  if (errorNumber == kErrBadFileNameOrNumber) return Flow::MasterMenuEntry;
  if (activity == Activity::FirstCounterProgram) {
    runSecondCounterProgram(k);
    waitedForKey = true;
    return Flow::MasterMenu;
  }
  if (activity == Activity::SecondCounterProgram) return Flow::MasterMenu;
  if (errorNumber == kErrReturnWithoutGosub && activity == Activity::PartSwitchEnd) {
    k.partSwitchRunning = false;
    s.partSwitchFlag() = 0;
    return Flow::CommandPrompt;
  }
  if (errorNumber == kErrDeviceIO) {
    showMessage(c, s.colorTable, kDeviceProblem);
    waitedForKey = true;
    return keyForMenuOrExit(k);
  }
  if (errorNumber == kErrFileNotFound) {
    showFileNotFoundBox(k, statement);
    waitForKey(k);
    waitedForKey = true;
    for (float& v : s.binderyWork) v = 0;
    return Flow::MasterMenu;
  }
  if (errorNumber == kErrBadFileMode && activity == Activity::CounterUpdate) {
    k.activity = Activity::CounterUpdate;
    return repeatCounterUpdate(k);
  }
  if (errorNumber == kErrOutOfPaper || errorNumber == kErrDeviceFault ||
      errorNumber == kErrDeviceTimeout) {
    return Flow::MasterMenuEntry;
  }
  if (errorNumber == kErrPermissionDenied) {
    showPrompt(c, s.colorTable, kFileInUse);
    waitForKey(k);
    waitedForKey = true;
    if (s.returnCode == "SQ") return Flow::CommandPrompt;
    switchTo(k, SwitchTarget::QuoteFiling);
  }
  showMessage(c, s.colorTable,
              "Error #'s:" + numberText(static_cast<float>(errorNumber)) + "-" +
                  numberText(static_cast<float>(statement)) + ". Press Any Key For Menu");
  waitedForKey = true;
  return keyForMenuOrExit(k);
}

}  // namespace

Flow handleError(KorventaSession& k, int errorNumber, std::string_view /*where*/) {
  bool waited = false;
  return handle(k, errorNumber, waited);
}

// ---------------------------------------------------------------------------------------------
// The program

Handover runKorventa(SharedState& state, Platform& platform) {
  return runKorventa(state, platform, korventaWindows());
}

Handover runKorventa(SharedState& state, Platform& platform, const KorventaWindows& windows) {
  KorventaSession k(state, platform, windows);
  std::optional<int> pendingError;
  int errorsInARow = 0;
  bool started = false;
  Flow f = Flow::Exit;
  for (;;) {
    try {
      if (pendingError) {
        const int number = *pendingError;
        pendingError.reset();
        bool waited = false;
        f = handle(k, number, waited);
        if (waited) errorsInARow = 0;
      } else if (!started) {
        started = true;
        f = startUp(k);
        errorsInARow = 0;
      } else {
        f = runStep(k, f);
        errorsInARow = 0;
      }
    } catch (const BasicError& e) {
      if (++errorsInARow > kErrorsInARowLimit) {
        closeAllFiles(k);
        return Handover::exitToShell(1);
      }
      pendingError = e.number();
    }
    if (f == Flow::Exit && !pendingError) break;
  }
  closeAllFiles(k);
  return Handover::exitToShell();
}

}  // namespace est
