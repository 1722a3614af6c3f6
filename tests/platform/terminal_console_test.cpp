#include "platform/terminal_console.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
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
