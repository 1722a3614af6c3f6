#include "platform/terminal_console.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#undef timeout  // curses' macro would swallow KeyDecoder::timeout
#undef tone     // a terminfo capability's name, and the console's tone()
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/error.h"

namespace est {

namespace {

void ensureUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// The shortest escape delay: the terminal's process writes a key's whole sequence at once, so
// only the time until the next read has to be waited for, not the typing of it.
constexpr int kMinEscDelayMs = 10;
// The longest sequence the decoder knows ("\x1b[24;5~" and the like), in bits on a serial line.
constexpr int kLongestKeySequenceBits = 8 * 10;

int escDelayForLine(int bitsPerSecond) {
  if (bitsPerSecond <= 0) return kMinEscDelayMs;
  // Twice the time the bytes take on the line, rounded up.
  const int lineMs = (2 * kLongestKeySequenceBits * 1000 + bitsPerSecond - 1) / bitsPerSecond;
  return std::clamp(lineMs, kMinEscDelayMs, 1000);
}

double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

TerminalConsole::TerminalConsole(std::string toneMode) : bell_(toneMode == "bell") {
  open(stdout, stdin, nullptr);
}

TerminalConsole::TerminalConsole(std::string toneMode, FILE* out, FILE* in, const char* termType)
    : bell_(toneMode == "bell") {
  open(out, in, termType);
}

void TerminalConsole::open(FILE* out, FILE* in, const char* termType) {
  ensureUtf8Locale();
  out_ = out;
  outFd_ = out ? fileno(out) : -1;
  inFd_ = in ? fileno(in) : -1;
  // Curses loads the terminal's entry, keeps the shell's tty modes and switches to the screen
  // the suite uses; it draws nothing itself.
  screen_ = newterm(termType, out, in);
  if (!screen_) throw BasicError(kErrDeviceIO, "open the terminal");
  set_term(screen_);
  escDelayMs_ = escDelayForLine(baudrate());
  if (const char* d = std::getenv("ESCDELAY")) {
    const int ms = std::atoi(d);
    if (ms > 0 && ms <= 2000) escDelayMs_ = ms;
  }
  raw();
  noecho();
  nonl();
  // The decoder reads the escape sequences itself: the keypad stays in its normal mode.
  keypad(stdscr, FALSE);
  intrflush(stdscr, FALSE);
  painter_ = std::make_unique<TerminalPainter>();
  if (!painter_->canPlaceCursor()) {
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
    throw BasicError(kErrDeviceIO, "open the terminal (it cannot place the cursor)");
  }
  // The Meta key sets the eighth bit, where the terminal can be told so.
  if (const char* metaOn = tigetstr("smm"); metaOn != nullptr && metaOn != reinterpret_cast<char*>(-1)) {
    setUp_ = metaOn;
  }
  getmaxyx(stdscr, termRows_, termCols_);
  painter_->setSize(termRows_, termCols_);
  checkSize();
  invalidate();
}

TerminalConsole::~TerminalConsole() {
  if (!screen_) return;
  set_term(screen_);
  if (state_ != State::Suspended) {
    buffer_.clear();
    painter_->restoreNormal(buffer_);
    send(buffer_);
    endwin();
  }
  delscreen(screen_);
}

void TerminalConsole::checkSize() {
  // Asked of the tty itself, so a resize is seen even where no signal came.
  struct winsize ws {};
  if (outFd_ >= 0 && ::ioctl(outFd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
      (ws.ws_row != LINES || ws.ws_col != COLS)) {
    resizeterm(ws.ws_row, ws.ws_col);  // curses keeps the size for its hand-back to the shell
  }
  int rows = 0, cols = 0;
  getmaxyx(stdscr, rows, cols);
  if (rows != termRows_ || cols != termCols_) {
    termRows_ = rows;
    termCols_ = cols;
    painter_->setSize(rows, cols);
    invalidate();
  }
}

void TerminalConsole::invalidate() {
  smallShown_ = false;
  painter_->forget();
}

void TerminalConsole::send(const std::string& bytes) {
  if (outFd_ < 0 || bytes.empty()) return;
  std::fflush(out_);  // whatever the stream still holds goes first
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(outFd_, p, left);
    if (n > 0) {
      p += n;
      left -= static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd w{outFd_, POLLOUT, 0};
      if (::poll(&w, 1, 1000) > 0) continue;
    }
    return;  // the terminal is gone; the next key read says so
  }
}

void TerminalConsole::drawTooSmall() {
  if (smallShown_) return;
  const std::string msg = "Please make the terminal at least 80 x 25 (now " + std::to_string(termCols_) +
                          "x" + std::to_string(termRows_) + ")";
  buffer_.assign(setUp_);
  setUp_.clear();
  painter_->paintMessage(msg, buffer_);
  send(buffer_);
  smallShown_ = true;
}

void TerminalConsole::present() {
  if (state_ != State::Active) return;
  set_term(screen_);
  if (tooSmall()) {
    drawTooSmall();
    return;
  }
  smallShown_ = false;
  buffer_.assign(setUp_);
  setUp_.clear();
  painter_->paint(*this, buffer_);
  send(buffer_);
}

TerminalConsole::Input TerminalConsole::readInput(int waitMs) {
  pollfd p{inFd_, POLLIN, 0};
  const int rc = ::poll(&p, 1, waitMs);
  if (rc == 0) return Input::None;
  if (rc < 0) {
    if (errno == EINTR) return Input::Interrupted;  // a signal: the window may have changed size
    throw TerminalLost{"the terminal cannot be read"};
  }
  if (p.revents & POLLIN) {
    char bytes[256];
    const ssize_t n = ::read(inFd_, bytes, sizeof bytes);
    if (n > 0) {
      decoder_.feed(std::string_view(bytes, static_cast<size_t>(n)));
      return Input::Some;
    }
    if (n == 0) throw TerminalLost{"end of input"};
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) return Input::Interrupted;
    throw TerminalLost{"the terminal hung up"};
  }
  if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) throw TerminalLost{"the terminal hung up"};
  return Input::Interrupted;
}

Key TerminalConsole::rawKey(bool block) {
  if (state_ != State::Active) {
    if (block) throw BasicError(kErrDeviceIO, "read a key while the terminal is given away");
    return 0;
  }
  set_term(screen_);
  present();
  // A program that polls in a tight loop gets short naps once it has polled in vain for a while,
  // so that waiting for the clock does not burn a processor. Polls with work between them (a
  // scan that looks at the keyboard every so often) never nap.
  if (!block) {
    const double now = steadySeconds();
    if (now - lastEmptyPoll_ > 0.002) emptyPolls_ = 0;
    lastEmptyPoll_ = now;
  }
  const int pollWait = emptyPolls_ > 200 ? 5 : 0;
  for (;;) {
    if (Key k = decoder_.next()) {
      if (tooSmall()) continue;  // the user cannot see what the key would answer
      emptyPolls_ = 0;
      return k;
    }
    const bool pending = decoder_.pending();
    const Input got = readInput(pending ? escDelayMs_ : (block ? 500 : pollWait));
    if (got == Input::Some) continue;
    const bool wasSmall = tooSmall();
    checkSize();
    if (!painter_->showsTheCells() || wasSmall != tooSmall()) present();
    if (got == Input::Interrupted) continue;
    if (pending) {
      decoder_.timeout();
      continue;
    }
    if (!block) {
      ++emptyPolls_;
      return 0;
    }
  }
}

void TerminalConsole::discardRawKeys() {
  if (state_ != State::Active) return;
  set_term(screen_);
  flushinp();
  decoder_.reset();
}

void TerminalConsole::tone(int hertz, double ticks) {
  (void)hertz;
  if (!bell_ || state_ != State::Active) return;
  set_term(screen_);
  present();
  beep();
  const double seconds = std::min(std::max(ticks, 0.0) / 18.2, 2.0);
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void TerminalConsole::suspend() {
  if (state_ != State::Active) return;
  set_term(screen_);
  buffer_.clear();
  painter_->restoreNormal(buffer_);
  send(buffer_);
  def_prog_mode();
  endwin();
  state_ = State::Suspended;
}

void TerminalConsole::resume() {
  if (state_ == State::Active) return;
  set_term(screen_);
  if (state_ == State::Released) {
    reset_prog_mode();
  } else {
    // Curses takes the terminal back (the program's tty modes, the suite's screen); it clears
    // the screen, and the present below draws all of it again.
    refresh();
  }
  state_ = State::Active;
  checkSize();
  invalidate();
  decoder_.reset();
  present();
}

void TerminalConsole::release() {
  if (state_ != State::Active) return;
  set_term(screen_);
  present();
  def_prog_mode();
  reset_shell_mode();
  std::fflush(out_);
  state_ = State::Released;
}

}  // namespace est
