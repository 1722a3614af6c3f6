#include "suite/program_entry.h"

#include <array>
#include <cstdio>
#include <memory>
#include <optional>

#include "platform/clock.h"
#include "platform/error.h"
#include "platform/headless_console.h"
#include "platform/record_file.h"
#include "platform/session.h"
#include "platform/terminal_console.h"
#include "shared/handover.h"

namespace est {

std::string screenFilePath(const std::string& handoverPath) { return handoverPath + ".screen"; }

// The screen as the next program finds it: on the machines the suite was made for, the video
// memory outlived each program, so the calculation's prices stayed on screen while the worksheet
// program took over and drew only its grid around them. The file holds the 2000 cells (character,
// attribute), then the cursor and the colours, then the row number of a notice on the screen (0:
// none) and, for a notice, the cells it covered and the cells it showed: the program that takes
// over puts the row back once the work the notice announced is done.
namespace {
constexpr std::string_view kScreenMagic = "ESTSCR2";
constexpr size_t kScreenCells = static_cast<size_t>(Console::kRows) * Console::kCols;
constexpr size_t kScreenFileLength = kScreenMagic.size() + 2 * kScreenCells + 5 + 1;
constexpr size_t kNoticeLength = 2 * 2 * static_cast<size_t>(Console::kCols);

void putCells(std::string& bytes, const std::array<Cell, Console::kCols>& cells) {
  for (const Cell& cell : cells) {
    bytes.push_back(static_cast<char>(cell.ch));
    bytes.push_back(static_cast<char>(cell.attr));
  }
}

std::array<Cell, Console::kCols> getCells(std::string_view bytes, size_t& at) {
  std::array<Cell, Console::kCols> cells{};
  for (Cell& cell : cells) {
    cell = Cell{static_cast<uint8_t>(bytes[at]), static_cast<uint8_t>(bytes[at + 1])};
    at += 2;
  }
  return cells;
}
}  // namespace

std::string encodeScreen(const Console& console) {
  std::string bytes(kScreenMagic);
  bytes.reserve(kScreenFileLength + kNoticeLength);
  for (int r = 1; r <= Console::kRows; ++r) {
    for (int c = 1; c <= Console::kCols; ++c) {
      const Cell& cell = console.cell(r, c);
      bytes.push_back(static_cast<char>(cell.ch));
      bytes.push_back(static_cast<char>(cell.attr));
    }
  }
  bytes.push_back(static_cast<char>(console.cursorRow()));
  bytes.push_back(static_cast<char>(console.cursorCol()));
  bytes.push_back(static_cast<char>(console.foreground()));
  bytes.push_back(static_cast<char>(console.background()));
  bytes.push_back(console.cursorVisible() ? 1 : 0);
  const std::optional<Console::Notice>& notice = console.notice();
  bytes.push_back(static_cast<char>(notice ? notice->row : 0));
  if (notice) {
    putCells(bytes, notice->under);
    putCells(bytes, notice->shown);
  }
  return bytes;
}

bool decodeScreen(std::string_view bytes, Console& console) {
  if (bytes.size() < kScreenFileLength || bytes.substr(0, kScreenMagic.size()) != kScreenMagic) {
    return false;
  }
  const int noticeRow = static_cast<uint8_t>(bytes[kScreenFileLength - 1]);
  const bool withNotice = noticeRow >= 1 && noticeRow <= Console::kRows;
  if (noticeRow != 0 && !withNotice) return false;
  if (bytes.size() != kScreenFileLength + (withNotice ? kNoticeLength : 0)) return false;
  size_t at = kScreenMagic.size();
  for (int r = 1; r <= Console::kRows; ++r) {
    for (int c = 1; c <= Console::kCols; ++c) {
      const auto ch = static_cast<uint8_t>(bytes[at]);
      const auto attr = static_cast<uint8_t>(bytes[at + 1]);
      console.setCell(r, c, Cell{ch, attr});
      at += 2;
    }
  }
  const int row = static_cast<uint8_t>(bytes[at]);
  const int col = static_cast<uint8_t>(bytes[at + 1]);
  const int fg = static_cast<uint8_t>(bytes[at + 2]);
  const int bg = static_cast<uint8_t>(bytes[at + 3]);
  const bool visible = bytes[at + 4] != 0;
  at += 6;
  if (row >= 1 && row <= Console::kRows && col >= 1 && col <= Console::kCols) {
    console.locate(row, col, visible);
  }
  if (fg >= 0 && fg <= 31 && bg >= 0 && bg <= 15) console.color(fg, bg);
  std::optional<Console::Notice> notice;
  if (withNotice) {
    notice = Console::Notice{noticeRow, {}, {}};
    notice->under = getCells(bytes, at);
    notice->shown = getCells(bytes, at);
  }
  console.setNotice(std::move(notice));
  return true;
}

void ExecProgramRunner::replace(const ProgramStart& start) {
  if (system_.locate(start.name).empty()) throw BasicError(kErrFileNotFound, "start " + start.name);
  writeHandoverFile(handoverPath_, state_);
  try {
    writeFileAtomically(screenFilePath(handoverPath_), encodeScreen(console_), Durability::Transient);
  } catch (const BasicError&) {
    // Without the file the next program starts on a blank screen; the work itself goes on.
  }
  console_.release();
  try {
    system_.replace(start);
  } catch (...) {
    console_.resume();
    throw;
  }
  // The system runner either execs or raises; it never comes back here.
  throw BasicError(kErrFileNotFound, "start " + start.name);
}

int ExecProgramRunner::runChild(const ProgramStart& start) {
  console_.suspend();
  try {
    int status = system_.runChild(start);
    console_.resume();
    return status;
  } catch (...) {
    console_.resume();
    throw;
  }
}

namespace {

void warn(const std::string& program, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", program.c_str(), text.c_str());
}

std::string directoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return currentDirectory();
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The session's files were made by the suite in the user's private hand-over directory; a file
// named from outside (a test, a script) belongs to whoever named it.
bool madeForTheSession(const std::string& handoverPath) {
  try {
    return directoryOf(handoverPath) == privateHandoverDirectory();
  } catch (const BasicError&) {
    return false;
  }
}

void removeSessionFiles(const std::string& handoverPath) {
  for (const std::string& f : {handoverPath, screenFilePath(handoverPath)}) {
    try {
      if (fileExists(f)) removeFile(f);
    } catch (const BasicError&) {
    }
  }
}

}  // namespace

int programMain(int argc, char** argv, const ProgramMainOptions& options, const ProgramFunction& fn) {
  (void)argc;
  (void)argv;
  std::string problem;
  int status = 1;
  std::string handoverPath;
  ignoreFileSizeSignal();
  try {
    const std::string shopDir = currentDirectory();
    const Settings settings = Settings::load(shopDir);

    SharedState state;
    const std::optional<std::string> named = environmentVariable(kHandoverVariable);
    // Whoever else may write where the hand-over lies could change the path items that are run.
    const std::string notPrivate = named && !named->empty() ? whyNotPrivate(directoryOf(*named)) : "";
    if (!notPrivate.empty()) {
      handoverPath = newSessionStatePath();
      setEnvironmentVariable(kHandoverVariable, handoverPath);
      problem = "hand-over refused: " + notPrivate + "; starting with an empty worksheet";
    } else if (named && !named->empty()) {
      handoverPath = *named;
      HandoverDecode loaded = readHandoverFile(handoverPath);
      if (loaded.ok) {
        state = std::move(loaded.state);
      } else if (options.handover == HandoverUse::Needed) {
        problem = loaded.problem + " (" + handoverPath + "); starting with an empty worksheet";
      }
    } else {
      handoverPath = newSessionStatePath();
      setEnvironmentVariable(kHandoverVariable, handoverPath);
      if (options.handover == HandoverUse::Needed) {
        problem = "started without the launcher; starting with an empty worksheet";
      }
    }

    std::unique_ptr<Console> console;
    if (onTerminal()) {
      console = std::make_unique<TerminalConsole>(settings.tones);
    } else {
      console = std::make_unique<HeadlessConsole>();
    }
    SystemClock clock;
    auto printer = makePrinter(settings, shopDir);
    DosPaths paths(shopDir, settings);
    SystemProgramRunner system(executableDir(), settings);
    ExecProgramRunner runner(system, state, *console, handoverPath);
    Platform platform{*console, clock, *printer, paths, runner, settings};

    if (!handoverPath.empty()) {
      if (auto screen = readWholeFile(screenFilePath(handoverPath))) {
        decodeScreen(*screen, *console);
        console->present();
      }
    }
    if (!problem.empty()) {
      // Shown where every program shows its messages, so the user sees why the worksheet is empty.
      console->printAt(22, 2, problem.substr(0, 78));
      console->present();
    }

    Handover h = fn(state, platform);
    printer->close();
    if (h.kind == Handover::Kind::Replace) {
      runner.replace(h.next);  // does not return
    }
    if (!madeForTheSession(handoverPath)) writeHandoverFile(handoverPath, state);
    status = h.exitStatus;
    console.reset();
  } catch (const TerminalLost& lost) {
    // Nobody is there to answer: the program ends, and the hand-over stays as the last program
    // start left it, whole, for the next start of the session.
    warn(options.name, "the terminal is gone (" + lost.why + "); ending");
    return 1;
  } catch (const BasicError& e) {
    warn(options.name, std::string("stopped by error ") + std::to_string(e.number()) + " (" + e.where() + ")" +
                           (e.plain().empty() ? "" : ": " + e.plain()));
    status = 1;
  } catch (const std::exception& e) {
    warn(options.name, std::string("stopped: ") + e.what());
    status = 1;
  }
  // The session is over: what it kept in the private directory goes with it.
  if (!handoverPath.empty() && madeForTheSession(handoverPath)) removeSessionFiles(handoverPath);
  if (!problem.empty() && status != 0) warn(options.name, problem);
  return status;
}

}  // namespace est
