#include "platform/terminal_console.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>
#include <thread>

#include "platform/cp437.h"
#include "platform/error.h"

namespace est {
namespace {

// A pseudo-terminal whose far end the test reads and writes, as a terminal emulator would.
class Pty {
 public:
  Pty(int cols, int rows) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave_ < 0) return;
    resize(cols, rows);
    out_ = ::fdopen(::dup(slave_), "w");
    in_ = ::fdopen(::dup(slave_), "r");
    reader_ = std::thread([this] { drain(); });
  }
  ~Pty() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    if (out_) std::fclose(out_);
    if (in_) std::fclose(in_);
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  bool ok() const { return out_ && in_; }
  FILE* out() const { return out_; }
  FILE* in() const { return in_; }

  void resize(int cols, int rows) {
    struct winsize ws {};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ::ioctl(master_, TIOCSWINSZ, &ws);
  }
  void type(std::string_view bytes) { ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  // Waits (a generous while) until the terminal has been sent the text; false when it never came.
  bool sawOutput(const std::string& text) {
    for (int i = 0; i < 500; ++i) {
      {
        std::lock_guard<std::mutex> lock(mu_);
        if (output_.find(text) != std::string::npos) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  std::string takeOutput() {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::lock_guard<std::mutex> lock(mu_);
    return std::exchange(output_, {});
  }
  struct termios ttyModes() const {
    struct termios t {};
    ::tcgetattr(slave_, &t);
    return t;
  }

 private:
  void drain() {
    char buf[4096];
    while (!stop_) {
      struct pollfd p {master_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) continue;
      std::lock_guard<std::mutex> lock(mu_);
      output_.append(buf, static_cast<size_t>(n));
    }
  }

  int master_ = -1, slave_ = -1;
  FILE* out_ = nullptr;
  FILE* in_ = nullptr;
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::mutex mu_;
  std::string output_;
};

// The screen a terminal makes of the bytes it is sent, for the sequences of the terminal types
// the tests use (xterm, tmux, vt100): cursor addressing and moves, erasing (in the background
// colour where the type erases in it), the colour and mode attributes, UTF-8, the wrap after the
// last column. Sequences it does not know are kept, so that a test sees them.
class TerminalModel {
 public:
  struct Shown {
    std::string glyph = " ";
    int fg = -1, bg = -1;  // ANSI numbers, -1 the terminal's normal colour
    bool bold = false, blink = false, reverse = false;
  };

  TerminalModel(int rows, int cols, bool erasesInBackground)
      : rows_(rows), cols_(cols), bce_(erasesInBackground), cells_(static_cast<size_t>(rows * cols)) {}

  void feed(std::string_view bytes) {
    pending_ += bytes;
    size_t i = 0;
    while (i < pending_.size()) {
      const size_t used = step(std::string_view(pending_).substr(i));
      if (used == 0) break;  // the rest of a sequence is still to come
      i += used;
    }
    pending_.erase(0, i);
  }

  const Shown& at(int row, int col) const { return cells_[static_cast<size_t>((row - 1) * cols_ + col - 1)]; }
  int row() const { return r_ + 1; }
  int col() const { return c_ + 1; }
  bool cursorVisible() const { return cursorVisible_; }
  int scrolled() const { return scrolled_; }
  const std::vector<std::string>& unknown() const { return unknown_; }

 private:
  size_t step(std::string_view s) {
    const auto b = static_cast<unsigned char>(s[0]);
    if (b == 0x1b) return escape(s);
    if (b == '\r') {
      c_ = 0;
      wrapNext_ = false;
    } else if (b == '\n') {
      r_ = std::min(r_ + 1, rows_ - 1);
    } else if (b == '\b') {
      c_ = std::max(c_ - 1, 0);
      wrapNext_ = false;
    } else if (b >= 0x20) {
      const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      if (s.size() < n) return 0;
      put(std::string(s.substr(0, n)));
      return n;
    }
    return 1;  // other controls (the vt100's shift in and out) change nothing here
  }

  size_t escape(std::string_view s) {
    if (s.size() < 2) return 0;
    if (s[1] == '[') {
      size_t i = 2;
      while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == ';' || s[i] == '?')) ++i;
      if (i >= s.size()) return 0;
      csi(std::string(s.substr(2, i - 2)), s[i]);
      return i + 1;
    }
    if (s[1] == '(' || s[1] == ')') return s.size() < 3 ? 0 : 3;
    if (s[1] == '=' || s[1] == '>' || s[1] == '7' || s[1] == '8') return 2;
    unknown_.push_back(std::string(s.substr(0, 2)));
    return 2;
  }

  void put(std::string glyph) {
    if (wrapNext_) {
      wrapNext_ = false;
      c_ = 0;
      if (r_ == rows_ - 1) {
        ++scrolled_;
      } else {
        ++r_;
      }
    }
    Shown& cell = cells_[static_cast<size_t>(r_ * cols_ + c_)];
    cell = pen_;
    cell.glyph = std::move(glyph);
    if (c_ == cols_ - 1) {
      wrapNext_ = true;
    } else {
      ++c_;
    }
  }

  void erase(int row, int from, int to) {
    Shown blank;
    if (bce_) blank.bg = pen_.bg;
    for (int c = from; c < to; ++c) cells_[static_cast<size_t>(row * cols_ + c)] = blank;
  }

  void csi(const std::string& params, char final) {
    const bool priv = !params.empty() && params[0] == '?';
    std::vector<int> n;
    std::stringstream in(priv ? params.substr(1) : params);
    for (std::string part; std::getline(in, part, ';');) n.push_back(part.empty() ? 0 : std::stoi(part));
    const int n1 = n.empty() || n[0] == 0 ? 1 : n[0];
    if (final == 'm' && !priv) return sgr(n);
    if (std::strchr("HfGdABCDKJ", final) != nullptr) wrapNext_ = false;
    switch (final) {
      case 'H':
      case 'f':
        r_ = n1 - 1;
        c_ = (n.size() > 1 && n[1] > 0 ? n[1] : 1) - 1;
        break;
      case 'G': c_ = n1 - 1; break;
      case 'd': r_ = n1 - 1; break;
      case 'A': r_ -= n1; break;
      case 'B': r_ += n1; break;
      case 'C': c_ += n1; break;
      case 'D': c_ -= n1; break;
      case 'K':
        if (n.empty() || n[0] == 0) erase(r_, c_, cols_);
        else unknown_.push_back("CSI " + params + "K");
        break;
      case 'J':
        if (n.empty() || n[0] == 0) {
          erase(r_, c_, cols_);
          for (int y = r_ + 1; y < rows_; ++y) erase(y, 0, cols_);
        } else {
          for (int y = 0; y < rows_; ++y) erase(y, 0, cols_);
        }
        break;
      case 'h':
      case 'l':
        if (priv && std::find(n.begin(), n.end(), 25) != n.end()) cursorVisible_ = final == 'h';
        break;
      case 'r':
      case 't':
        break;  // the scroll region (all of it) and the window title stack
      default:
        unknown_.push_back("CSI " + params + final);
    }
    r_ = std::clamp(r_, 0, rows_ - 1);
    c_ = std::clamp(c_, 0, cols_ - 1);
  }

  void sgr(const std::vector<int>& n) {
    if (n.empty()) pen_ = Shown{};
    for (size_t i = 0; i < n.size(); ++i) {
      const int p = n[i];
      if (p == 0) pen_ = Shown{};
      else if (p == 1) pen_.bold = true;
      else if (p == 5) pen_.blink = true;
      else if (p == 7) pen_.reverse = true;
      else if (p >= 30 && p <= 37) pen_.fg = p - 30;
      else if (p >= 90 && p <= 97) pen_.fg = p - 90 + 8;
      else if (p == 39) pen_.fg = -1;
      else if (p >= 40 && p <= 47) pen_.bg = p - 40;
      else if (p >= 100 && p <= 107) pen_.bg = p - 100 + 8;
      else if (p == 49) pen_.bg = -1;
      else unknown_.push_back("SGR " + std::to_string(p));
    }
  }

  int rows_, cols_;
  bool bce_;
  std::vector<Shown> cells_;
  Shown pen_;
  int r_ = 0, c_ = 0;
  bool wrapNext_ = false;
  bool cursorVisible_ = true;
  int scrolled_ = 0;
  std::string pending_;
  std::vector<std::string> unknown_;
};

// How a terminal type shows the PC's attributes.
struct TerminalType {
  const char* name;
  int colours;  // 16, 8 (bright as bold) or 0 (bright bold, a background reversed)
  bool bce;
  bool hidesCursor;
};

constexpr TerminalType kTypes[] = {
    {"xterm-256color", 16, true, true},
    {"xterm", 8, true, true},
    {"tmux-256color", 16, false, true},  // clears in its normal colours only
    {"vt100", 0, false, false},
};

// Where the terminal's screen differs from the console's cells, as text for a failure message.
std::string differences(const TerminalModel& term, const Console& con, const TerminalType& type) {
  constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  std::string out;
  int count = 0;
  for (int r = 1; r <= Console::kRows; ++r) {
    for (int c = 1; c <= Console::kCols; ++c) {
      const Cell cell = con.cell(r, c);
      const auto& shown = term.at(r, c);
      const int fg = cell.attr & 15, bg = (cell.attr >> 4) & 7;
      const bool blank = cell.ch == ' ' || cell.ch == 0 || cell.ch == 0xFF;
      const std::string glyph = blank ? " " : utf8FromCp437(std::string(1, static_cast<char>(cell.ch)));
      // A blank shows its background only; the normal background is black.
      const int shownBg = shown.bg < 0 ? 0 : shown.bg;
      bool same = shown.glyph == glyph;
      if (type.colours == 0) {
        same = same && shown.reverse == (bg != 0) && shown.bg < 0;
        if (!blank) same = same && shown.bold == ((fg & 8) != 0) && shown.blink == ((cell.attr & 0x80) != 0);
      } else {
        same = same && shownBg == kPcToAnsi[bg] && !shown.reverse;
        if (!blank) {
          const int wantFg = kPcToAnsi[fg & 7] + (type.colours == 16 ? (fg & 8) : 0);
          same = same && shown.fg == wantFg && shown.blink == ((cell.attr & 0x80) != 0) &&
                 shown.bold == (type.colours == 8 && (fg & 8) != 0);
        }
      }
      if (!same && ++count <= 5) {
        out += "row " + std::to_string(r) + " col " + std::to_string(c) + ": wanted '" + glyph + "' attr " +
               std::to_string(cell.attr) + ", shown '" + shown.glyph + "' fg " + std::to_string(shown.fg) +
               " bg " + std::to_string(shown.bg) + (shown.bold ? " bold" : "") + (shown.blink ? " blink" : "") +
               (shown.reverse ? " reverse" : "") + "\n";
      }
    }
  }
  if (count > 5) out += std::to_string(count - 5) + " more\n";
  if (term.row() != con.cursorRow() || term.col() != std::min(con.cursorCol(), Console::kCols)) {
    out += "cursor at " + std::to_string(term.row()) + "," + std::to_string(term.col()) + "\n";
  }
  if (type.hidesCursor && term.cursorVisible() != con.cursorVisible()) out += "cursor shape\n";
  if (term.scrolled() != 0) out += "the screen scrolled\n";
  for (const auto& u : term.unknown()) out += "unknown sequence " + ::testing::PrintToString(u) + "\n";
  return out;
}

// Every character in every attribute somewhere, a frame, and the bottom-right cell in use.
void drawPattern(Console& con) {
  for (int r = 1; r <= Console::kRows; ++r) {
    for (int c = 1; c <= Console::kCols; ++c) {
      const int i = (r - 1) * Console::kCols + (c - 1);
      con.setCell(r, c, Cell{static_cast<uint8_t>(i & 255), static_cast<uint8_t>((i / 3 * 37) & 255)});
    }
  }
  con.color(14 + 16, 1);
  con.printAt(12, 20, cp437FromUtf8("╔══ BLINKING ON BLUE ══╗"));
  con.color(15, 4);
  con.clearSpan(13, 1, 80);
  con.printAt(13, 3, "a row in one colour");
  con.setCell(7, 38, Cell{'q', 0x4E});
  con.color(0, 7);
  con.printAt(25, 80, "Z");
  con.locate(5, 17, true);
}

constexpr const char* kTerm = "xterm-256color";
constexpr const char* kLeaveAlternateScreen = "\x1b[?1049l";

TEST(TerminalConsole, DrawsTheModelInUnicode) {
  Pty pty(80, 25);
  ASSERT_TRUE(pty.ok());
  TerminalConsole con("silent", pty.out(), pty.in(), kTerm);
  con.printAt(3, 10, "Hello " + cp437FromUtf8("╔═╗"));
  con.present();
  EXPECT_TRUE(pty.sawOutput("Hello"));
  EXPECT_TRUE(pty.sawOutput("╔═╗"));
}

// Bright yellow (14) blinking on blue (1): PC colour numbers are not the terminal's.
TEST(TerminalConsole, PcColoursOnSixteenAndEightColourTerminals) {
  struct Case {
    const char* term;
    std::vector<std::string> sequences;
  };
  const Case cases[] = {
      {"xterm-256color", {"\x1b[93m", "\x1b[44m", ";5m"}},
      {"xterm", {"\x1b[33m", "\x1b[44m", ";1;5m"}},  // eight colours: bright is bold
  };
  for (const auto& c : cases) {
    Pty pty(80, 25);
    ASSERT_TRUE(pty.ok());
    TerminalConsole con("silent", pty.out(), pty.in(), c.term);
    con.present();
    pty.takeOutput();
    con.color(14 + 16, 1);
    con.printAt(2, 2, "Q");
    con.present();
    ASSERT_TRUE(pty.sawOutput("Q")) << c.term;
    std::string out = pty.takeOutput();
    out.erase(out.find('Q'));
    for (const auto& seq : c.sequences) {
      EXPECT_NE(out.find(seq), std::string::npos) << c.term << ": " << ::testing::PrintToString(out);
    }
  }
}

TEST(TerminalConsole, DecodesKeysAndExpandsFunctionKeys) {
  Pty pty(80, 25);
  ASSERT_TRUE(pty.ok());
  TerminalConsole con("silent", pty.out(), pty.in(), kTerm);
  con.functionKeys().defineSuiteKeys();
  pty.type("\x1b[Ax\x1bOP\x1b[6~é\r");
  EXPECT_EQ(con.readKey(), keys::kUp);
  EXPECT_EQ(con.readKey(), 'x');
  EXPECT_EQ(con.readKey(), '*');
  EXPECT_EQ(con.readKey(), keys::kEnter);
  EXPECT_EQ(con.readKey(), keys::kPgDn);
  EXPECT_EQ(con.readKey(), 0x82);
  EXPECT_EQ(con.readKey(), keys::kEnter);
  pty.type("\x1b");
  EXPECT_EQ(con.readKey(), keys::kEsc);  // after the escape delay
}

TEST(TerminalConsole, ATooSmallTerminalShowsAMessageUntilEnlarged) {
  Pty pty(60, 20);
  ASSERT_TRUE(pty.ok());
  TerminalConsole con("silent", pty.out(), pty.in(), kTerm);
  con.printAt(1, 1, "Worksheet");
  con.present();
  EXPECT_TRUE(pty.sawOutput("Please make the terminal at least 80 x 25 (now 60x20)"));
  EXPECT_TRUE(con.tooSmall());
  EXPECT_EQ(pty.takeOutput().find("Worksheet"), std::string::npos);

  pty.resize(100, 30);
  EXPECT_EQ(con.pollKey(), 0);
  EXPECT_FALSE(con.tooSmall());
  EXPECT_EQ(con.terminalCols(), 100);
  EXPECT_TRUE(pty.sawOutput("Worksheet"));
}

TEST(TerminalConsole, ReleaseKeepsTheScreenAndGivesBackTheTtyModes) {
  Pty pty(80, 25);
  ASSERT_TRUE(pty.ok());
  auto con = std::make_unique<TerminalConsole>("silent", pty.out(), pty.in(), kTerm);
  con->printAt(1, 1, "before exec");
  con->present();
  ASSERT_TRUE(pty.sawOutput("before exec"));
  EXPECT_EQ(pty.ttyModes().c_lflag & ICANON, 0u);

  con->release();
  EXPECT_NE(pty.ttyModes().c_lflag & ICANON, 0u);
  EXPECT_NE(pty.ttyModes().c_lflag & ECHO, 0u);
  EXPECT_EQ(pty.takeOutput().find(kLeaveAlternateScreen), std::string::npos);

  // The exec failed: the program takes the terminal back and shows its message.
  con->resume();
  EXPECT_EQ(pty.ttyModes().c_lflag & ICANON, 0u);
  con->printAt(22, 2, "not found");
  con->present();
  EXPECT_TRUE(pty.sawOutput("not found"));

  con.reset();  // the normal end of the program does leave the suite's screen
  EXPECT_TRUE(pty.sawOutput(kLeaveAlternateScreen));
  EXPECT_NE(pty.ttyModes().c_lflag & ICANON, 0u);
}

TEST(TerminalConsole, SuspendAndResumeRedrawTheWholeScreen) {
  Pty pty(80, 25);
  ASSERT_TRUE(pty.ok());
  TerminalConsole con("silent", pty.out(), pty.in(), kTerm);
  con.printAt(5, 5, "ledger");
  con.present();
  ASSERT_TRUE(pty.sawOutput("ledger"));
  con.suspend();
  EXPECT_NE(pty.ttyModes().c_lflag & ICANON, 0u);
  pty.takeOutput();
  con.resume();
  EXPECT_EQ(pty.ttyModes().c_lflag & ICANON, 0u);
  EXPECT_TRUE(pty.sawOutput("ledger"));
}

// The bytes of each present, read by a model of the terminal, make the console's screen: the
// first present, a partial update (text in new colours on both sides of a cell in another colour,
// a row cut short, a colour changed in place, the last column written and the cursor placed back
// from it), a present with nothing changed (no bytes at all) and one that only moves the cursor
// and shows it.
TEST(TerminalConsole, WhatIsSentDrawsTheCellsOnEachTerminalType) {
  for (const TerminalType& type : kTypes) {
    SCOPED_TRACE(type.name);
    Pty pty(80, 25);
    ASSERT_TRUE(pty.ok());
    TerminalModel term(25, 80, type.bce);
    TerminalConsole con("silent", pty.out(), pty.in(), type.name);
    drawPattern(con);
    con.present();
    term.feed(pty.takeOutput());
    EXPECT_EQ(differences(term, con, type), "");

    con.color(10, 2);
    con.printAt(7, 30, "new text");
    con.printAt(7, 39, "!!");  // one cell of another colour between
    con.color(7, 0);
    con.clearSpan(9, 12, 69);  // the rest of the row goes
    Cell c = con.cell(15, 40);
    c.attr ^= 0x21;
    con.setCell(15, 40, c);
    con.color(15, 5);
    con.printAt(20, 79, "yz");
    con.locate(20, 77, false);  // back from the last column
    con.present();
    const std::string update = pty.takeOutput();
    term.feed(update);
    EXPECT_EQ(differences(term, con, type), "");
    EXPECT_LT(update.size(), 300u) << "a partial update sends only what changed";

    con.color(10, 2);
    con.printAt(7, 30, "new text");  // the same again
    con.locate(20, 77, false);
    con.present();
    EXPECT_EQ(pty.takeOutput(), "");

    con.locate(1, 1, true);
    con.present();
    const std::string move = pty.takeOutput();
    term.feed(move);
    EXPECT_EQ(differences(term, con, type), "");
    EXPECT_LT(move.size(), 32u);
  }
}

TEST(TerminalConsole, ALargerTerminalShowsTheCellsTopLeftOnBlack) {
  Pty pty(100, 30);
  ASSERT_TRUE(pty.ok());
  TerminalModel term(30, 100, true);
  TerminalConsole con("silent", pty.out(), pty.in(), kTerm);
  drawPattern(con);
  con.present();
  term.feed(pty.takeOutput());
  EXPECT_EQ(differences(term, con, kTypes[0]), "");
  for (int r = 1; r <= 30; ++r) {
    for (int c = r <= 25 ? 81 : 1; c <= 100; ++c) {
      EXPECT_EQ(term.at(r, c).glyph, " ") << r << "," << c;
      EXPECT_LE(term.at(r, c).bg, 0) << r << "," << c;
    }
  }
}

// A child program writes over the screen; after it the console draws all of it again, and the
// terminal holds exactly the cells. The same after an exec that failed.
TEST(TerminalConsole, AfterAChildProgramOrAFailedExecTheScreenIsWhole) {
  for (const bool exec : {false, true}) {
    SCOPED_TRACE(exec ? "exec" : "child");
    Pty pty(80, 25);
    ASSERT_TRUE(pty.ok());
    TerminalModel term(25, 80, true);
    TerminalConsole con("silent", pty.out(), pty.in(), kTerm);
    drawPattern(con);
    con.present();
    if (exec) {
      con.release();
    } else {
      con.suspend();
    }
    std::fputs("\x1b[2J\x1b[Hthe child's own output\r\n", pty.out());
    std::fflush(pty.out());
    con.resume();
    term.feed(pty.takeOutput());
    EXPECT_EQ(differences(term, con, kTypes[0]), "");
  }
}

}  // namespace
}  // namespace est

namespace est {
namespace {

// A program that reads keys from a terminal that goes away: run in a child process, it must end
// by TerminalLost at its next key read instead of spinning on reads that bring nothing. The
// parent gives it a few seconds and stops it otherwise.
enum class Loss { HangUp, EndOfInput };

int childAfterLoss(Loss loss) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return -1;
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  if (slave < 0) return -1;
  struct winsize ws {};
  ws.ws_col = 80;
  ws.ws_row = 25;
  ::ioctl(master, TIOCSWINSZ, &ws);
  int input[2] = {-1, -1};
  if (loss == Loss::EndOfInput && ::pipe(input) != 0) return -1;

  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGHUP, SIG_IGN);  // as a program started under nohup, or whose parent shell ignores it
    ::close(master);
    if (input[1] >= 0) ::close(input[1]);
    FILE* out = ::fdopen(::dup(slave), "w");
    FILE* in = ::fdopen(loss == Loss::EndOfInput ? input[0] : ::dup(slave), "r");
    int status = 3;
    try {
      TerminalConsole con("silent", out, in, kTerm);
      con.printAt(1, 1, "WAITING");
      for (int i = 0; i < 1000000; ++i) con.readKey();
      status = 4;  // keys out of nowhere
    } catch (const TerminalLost&) {
      status = 0;
    } catch (...) {
      status = 5;
    }
    ::_exit(status);
  }
  ::close(slave);
  if (input[0] >= 0) ::close(input[0]);
  // The screen as a terminal emulator would take it, then the terminal goes.
  std::string seen;
  char buf[4096];
  for (int i = 0; i < 200 && seen.find("WAITING") == std::string::npos; ++i) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 10) > 0) {
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n > 0) seen.append(buf, static_cast<size_t>(n));
    }
  }
  if (loss == Loss::EndOfInput) ::close(input[1]);
  ::close(master);

  int status = 0;
  for (int waited = 0; waited < 500; ++waited) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return -3;  // still reading after five seconds
}

TEST(TerminalConsole, ATerminalThatHangsUpEndsTheKeyLoop) { EXPECT_EQ(childAfterLoss(Loss::HangUp), 0); }

TEST(TerminalConsole, TheEndOfInputEndsTheKeyLoop) { EXPECT_EQ(childAfterLoss(Loss::EndOfInput), 0); }

}  // namespace
}  // namespace est
