// The worksheet screen drawn again, as after every command: in process into the cell model, and
// what the terminal console then sends down the line, on a pseudo-terminal opened here. The
// unchanged redraw should send next to nothing (the console sends only the cells that changed);
// a full draw from a blank screen shows what one complete worksheet costs on the line, in bytes
// and in writes. Then how long a key takes from the terminal to the program: a lone Esc (which
// waits out the escape delay) beside a letter.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "modules/screen_lines.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/terminal_console.h"
#include "platform/virtual_console.h"
#include "shared/numbers.h"
#include "worksheet/q_requests.h"
#include "worksheet/worksheet_screen.h"

namespace {
// The terminal's side of the pseudo-terminal: the writes to it are counted.
std::atomic<int> countedFd{-1};
std::atomic<long> countedWrites{0};
}  // namespace

// Every write of this program comes here first (the console writes with write()), so that the
// writes a present makes can be counted.
extern "C" ssize_t write(int fd, const void* buf, size_t n) {
  if (fd == countedFd.load(std::memory_order_relaxed)) countedWrites.fetch_add(1, std::memory_order_relaxed);
  return ::syscall(SYS_write, fd, buf, n);
}

namespace {

// A letterhead quotation with a stock from the inventory and a customer, as an estimator sees it
// in the middle of the work.
est::SharedState letterhead() {
  est::SharedState s;
  s.colorTable = {0, 14, 1, 15, 3, 15, 4, 0, 7, 11, 1, 15, 1, 14, 4, 15, 0, 10, 1};
  s.estimateMode = 2;
  s.modeSelection = " 2";
  s.todayDate = "12/31/26";
  s.customerName() = "HARBOR DENTAL GROUP LLC";
  s.quoteNumber() = "1001";
  s.jobNumber() = "";
  s.dueDate() = "01/15/27";
  s.description() = "LETTERHEAD 2 COLOR WITH MATCHING ENVELOPES";
  s.recordNumber() = "7";
  s.pressNumber() = 2;
  s.pressDescription() = "RYOBI 3302/S   ";
  s.pressNameWidth = 9;
  const float columnA[] = {0, 2, 8.5f, 11, 8.5f, 11, 1, 5, 1, 1000, 2500, 5000, 10000};
  for (size_t r = 1; r <= 12; ++r) s.wsColumn1[r] = columnA[r];
  s.stockEntry() = " 0001/";
  s.otherPlates() = 2;
  s.sides() = 1;
  s.upCount() = 1;
  s.washUps() = 1;
  s.inkCoverage() = 20;
  s.colorCoverage() = 40;
  s.trimEntry() = " 4/2 ";
  s.caliper() = 0.004f;
  s.wsColumn3[2] = 1;
  s.outCount = 4;
  s.pressSpeed() = 5200;
  s.spoilagePercent() = 5.25f;
  s.inventoryStockFlag = 1;
  s.stockTexts[3] = "17x22";
  s.stockValues[1] = 1;
  s.stockValues[10] = 42.5f;
  s.stockValues[11] = 39.75f;
  s.stockValues[12] = 36.1f;
  s.stockValues[16] = 1;
  s.stockValues[17] = 4;
  s.stockValues[18] = 16;
  s.stockRecordNumber = 1;
  s.stockRecordCount = 40;
  s.inkColours() = "BLACK/PMS 287";
  s.overrunEntry() = "5";
  const char* labels[] = {"MSTK", "FOLD", "DRIL", "PAD ", "STIT", "TRIM",
                          "NUMB", "WRAP", "BOX ", "GLUE", "SCOR", "CAL "};
  for (size_t i = 0; i < 12; ++i) s.columnCLabels[i] = labels[i];
  return s;
}

// Every area of the worksheet display, without the pre-calculation in front of it.
void drawWorksheet(est::SharedState& s, est::Console& c, const est::Clock& clock) {
  est::useColors(c, s.colorTable, est::ColorRole::kData);
  c.clear();
  est::drawHeadingRows(s, c, clock);
  est::showRequest(0, s, c);
  est::showRequest(64, s, c);
  est::drawGrid(s, c);
  est::drawPressFigures(s, c, false);
  est::drawStockPanel(s, c, false);
  est::drawRecordNumber(s, c);
  est::drawStatusLine(s, c);
  est::drawCommandMarkers(s, c);
}

void BM_WorksheetRedrawInProcess(benchmark::State& st) {
  est::SharedState s = letterhead();
  est::VirtualConsole console;
  est::FixedClock clock;
  est::showRequest(est::kQFieldLabels, s, console);
  for (auto _ : st) {
    drawWorksheet(s, console, clock);
    benchmark::DoNotOptimize(console.cell(25, 80));
  }
}
BENCHMARK(BM_WorksheetRedrawInProcess)->Unit(benchmark::kMicrosecond);

// A pseudo-terminal whose far end counts the bytes the console sends. A marker written straight
// to the terminal after a present tells the reader where that present's output ends.
class CountingPty {
 public:
  CountingPty() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave_ < 0) return;
    winsize ws{};
    ws.ws_row = est::Console::kRows;
    ws.ws_col = est::Console::kCols;
    ::ioctl(master_, TIOCSWINSZ, &ws);
    out_ = ::fdopen(::dup(slave_), "w");
    countedFd = ::fileno(out_);
    in_ = ::fdopen(::dup(slave_), "r");
    reader_ = std::thread([this] { drain(); });
  }
  ~CountingPty() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    if (out_) std::fclose(out_);
    if (in_) std::fclose(in_);
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  bool ok() const { return out_ && in_; }
  // Bytes typed at the terminal.
  void type(std::string_view bytes) {
    if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  }
  FILE* out() const { return out_; }
  FILE* in() const { return in_; }

  // The bytes sent since the last call, once everything written so far has arrived.
  size_t bytesSinceLast() {
    std::fflush(out_);
    std::unique_lock<std::mutex> lock(mu_);
    markersSeen_ = false;
    lock.unlock();
    if (::write(slave_, kMarker, sizeof kMarker - 1) != static_cast<ssize_t>(sizeof kMarker - 1)) {
      return 0;
    }
    lock.lock();
    cv_.wait(lock, [this] { return markersSeen_; });
    const size_t n = counted_;
    counted_ = 0;
    return n;
  }

 private:
  static constexpr char kMarker[] = "\x01\x02<<end of present>>\x02\x01";

  void drain() {
    const std::string marker(kMarker);
    std::string tail;
    char buf[8192];
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const ssize_t got = ::read(master_, buf, sizeof buf);
      if (got <= 0) continue;
      std::lock_guard<std::mutex> lock(mu_);
      tail.append(buf, static_cast<size_t>(got));
      for (size_t at; (at = tail.find(marker)) != std::string::npos;) {
        counted_ += at;
        tail.erase(0, at + marker.size());
        markersSeen_ = true;
        cv_.notify_all();
      }
      // Keep only what could be the start of a marker split across two reads.
      if (tail.size() >= marker.size()) {
        counted_ += tail.size() - (marker.size() - 1);
        tail.erase(0, tail.size() - (marker.size() - 1));
      }
    }
  }

  int master_ = -1, slave_ = -1;
  FILE* out_ = nullptr;
  FILE* in_ = nullptr;
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::mutex mu_;
  std::condition_variable cv_;
  size_t counted_ = 0;
  bool markersSeen_ = false;
};

struct TerminalBench {
  CountingPty pty;
  std::unique_ptr<est::TerminalConsole> console;
  est::SharedState state = letterhead();
  est::FixedClock clock;

  TerminalBench() {
    if (!pty.ok()) return;
    console =
        std::make_unique<est::TerminalConsole>("silent", pty.out(), pty.in(), "xterm-256color");
    est::showRequest(est::kQFieldLabels, state, *console);
    pty.bytesSinceLast();  // the terminal's set-up
  }
};

void BM_TerminalUnchangedRedraw(benchmark::State& st) {
  TerminalBench b;
  if (!b.console) {
    st.SkipWithError("no pseudo-terminal");
    return;
  }
  drawWorksheet(b.state, *b.console, b.clock);
  b.console->present();
  b.pty.bytesSinceLast();
  size_t bytes = 0;
  for (auto _ : st) {
    drawWorksheet(b.state, *b.console, b.clock);
    b.console->present();
    st.PauseTiming();
    bytes += b.pty.bytesSinceLast();
    st.ResumeTiming();
  }
  st.counters["bytes_per_redraw"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TerminalUnchangedRedraw)->Unit(benchmark::kMicrosecond);

void BM_TerminalFullDraw(benchmark::State& st) {
  TerminalBench b;
  if (!b.console) {
    st.SkipWithError("no pseudo-terminal");
    return;
  }
  size_t bytes = 0;
  long writes = 0;
  for (auto _ : st) {
    st.PauseTiming();
    est::useColors(*b.console, b.state.colorTable, est::ColorRole::kData);
    b.console->clear();
    b.console->present();
    b.pty.bytesSinceLast();
    const long writesBefore = countedWrites;
    st.ResumeTiming();
    drawWorksheet(b.state, *b.console, b.clock);
    b.console->present();
    st.PauseTiming();
    writes += countedWrites - writesBefore;
    bytes += b.pty.bytesSinceLast();
    st.ResumeTiming();
  }
  st.counters["bytes_per_draw"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
  st.counters["writes_per_draw"] =
      benchmark::Counter(static_cast<double>(writes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TerminalFullDraw)->Unit(benchmark::kMicrosecond);

// From a key typed at the terminal to the program holding it.
void keyLatency(benchmark::State& st, std::string_view typed, est::Key expected) {
  TerminalBench b;
  if (!b.console) {
    st.SkipWithError("no pseudo-terminal");
    return;
  }
  for (auto _ : st) {
    b.pty.type(typed);
    if (b.console->readKey() != expected) st.SkipWithError("another key came");
  }
  st.counters["escape_delay_ms"] = b.console->escDelayMs();
}
void BM_TerminalLoneEscape(benchmark::State& st) { keyLatency(st, "\x1b", est::keys::kEsc); }
void BM_TerminalLetter(benchmark::State& st) { keyLatency(st, "a", 'a'); }
void BM_TerminalArrowSequence(benchmark::State& st) { keyLatency(st, "\x1b[A", est::keys::kUp); }
BENCHMARK(BM_TerminalLoneEscape)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_TerminalLetter)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_TerminalArrowSequence)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();
