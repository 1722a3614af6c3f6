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
#include <cwchar>
#include <thread>

#include "platform/cp437.h"
#include "platform/error.h"

namespace est {

namespace {

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) in curses numbers.
constexpr short kPcToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Pair 0 is the terminal's own default and must be grey on black, the PC's normal colour: the
// foreground is numbered with its low bits flipped so that grey (7) lands on 0.
short pairFor(int fg, int bg, int colours) {
  return static_cast<short>(colours == 16 ? bg * 16 + (fg ^ 7) : bg * 8 + ((fg & 7) ^ 7));
}

short cursesColour(int pc) { return static_cast<short>(kPcToCurses[pc & 7] + (pc & 8 ? 8 : 0)); }

void ensureUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// What to draw where the terminal cannot show a character in one cell (no UTF-8 locale, or a
// font that draws the smileys double width): frames as ASCII lines, anything else as '?'.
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

wchar_t fallbackGlyph(char32_t cp) {
  if (cp == 0x2500 || cp == 0x2550) return L'-';
  if (cp == 0x2502 || cp == 0x2551) return L'|';
  if (cp > 0x2500 && cp < 0x2580) return L'+';
  if (cp >= 0x2580 && cp <= 0x2593) return L'#';
  return L'?';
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
  for (int b = 0; b < 256; ++b) {
    const char32_t cp = unicodeFromCp437(static_cast<uint8_t>(b));
    wchar_t g = (b == 0 || b == 0xFF) ? L' ' : static_cast<wchar_t>(cp);
    if (g != L' ' && ::wcwidth(g) != 1) g = fallbackGlyph(cp);
    glyphs_[static_cast<size_t>(b)] = g;
  }

  cells_ = std::make_unique<CellCache>();
  out_ = out;
  inFd_ = in ? fileno(in) : -1;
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
  // The decoder reads the escape sequences itself; curses only hands over the bytes.
  keypad(stdscr, FALSE);
  meta(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  // A present draws the whole change: curses is not to look for typed keys between its lines
  // (a poll of the keyboard per few lines) to break off and draw the rest later.
  typeahead(-1);
  // Nor to work out whether inserting or deleting characters would send fewer bytes: the screens
  // change in place.
  idcok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  setUpColours();
  getmaxyx(stdscr, termRows_, termCols_);
  checkSize();
  invalidate();
}

TerminalConsole::~TerminalConsole() {
  if (!screen_) return;
  set_term(screen_);
  if (state_ != State::Suspended) endwin();
  delscreen(screen_);
}

void TerminalConsole::setUpColours() {
  colours_ = 0;
  if (!has_colors() || start_color() == ERR) return;
  if (COLORS >= 16 && COLOR_PAIRS >= 8 * 16) {
    colours_ = 16;
  } else if (COLORS >= 8 && COLOR_PAIRS >= 8 * 8) {
    colours_ = 8;
  } else {
    return;
  }
  assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  const int fgCount = colours_;
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < fgCount; ++fg) {
      const short pair = pairFor(fg, bg, colours_);
      if (pair != 0) init_pair(pair, cursesColour(fg), kPcToCurses[bg]);
    }
  }
}

void TerminalConsole::checkSize() {
  // Asked of the tty itself, so a resize is seen even where curses missed the signal.
  struct winsize ws {};
  if (out_ && ::ioctl(fileno(out_), TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
      (ws.ws_row != LINES || ws.ws_col != COLS)) {
    resizeterm(ws.ws_row, ws.ws_col);
  }
  int rows = 0, cols = 0;
  getmaxyx(stdscr, rows, cols);
  if (rows != termRows_ || cols != termCols_) {
    termRows_ = rows;
    termCols_ = cols;
    invalidate();
  }
}

void TerminalConsole::invalidate() {
  shownValid_ = false;
  smallShown_ = false;
  shownCursor_ = -1;
  clearok(curscr, TRUE);
}

void TerminalConsole::drawTooSmall() {
  if (smallShown_) return;
  erase();
  const std::string msg = "Please make the terminal at least 80 x 25 (now " + std::to_string(termCols_) +
                          "x" + std::to_string(termRows_) + ")";
  mvaddnstr(0, 0, msg.c_str(), termCols_);
  showCursorShape(false);
  refresh();
  smallShown_ = true;
  shownValid_ = false;
}

// Building a curses cell (setcchar) costs more than drawing it; a screen uses a handful of
// colours, so the cells of a colour are made when it is first drawn and kept.
struct TerminalConsole::CellCache {
  std::array<std::unique_ptr<std::array<cchar_t, 256>>, 256> byAttr;
  std::array<cchar_t, Console::kCols> run;
};

void TerminalConsole::drawRun(int row, int from, int to) {
  auto& cache = *cells_;
  for (int col = from; col < to; ++col) {
    const Cell& c = cell(row, col);
    auto& cells = cache.byAttr[c.attr];
    if (!cells) {
      cells = std::make_unique<std::array<cchar_t, 256>>();
      const int fg = c.attr & 15;
      const int bg = (c.attr >> 4) & 7;
      attr_t attrs = (c.attr & 0x80) ? A_BLINK : A_NORMAL;
      short pair = 0;
      if (colours_ == 16) {
        pair = pairFor(fg, bg, 16);
      } else if (colours_ == 8) {
        pair = pairFor(fg, bg, 8);
        if (fg & 8) attrs |= A_BOLD;
      } else {
        if (fg & 8) attrs |= A_BOLD;
        if (bg != 0) attrs |= A_REVERSE;
      }
      for (size_t ch = 0; ch < 256; ++ch) {
        const wchar_t text[2] = {glyphs_[ch], L'\0'};
        setcchar(&(*cells)[ch], text, attrs, pair, nullptr);
      }
    }
    cache.run[static_cast<size_t>(col - from)] = (*cells)[c.ch];
  }
  // The add_wchstr family does not move or wrap the cursor, so the bottom-right cell is safe.
  mvadd_wchnstr(row - 1, from - 1, cache.run.data(), to - from);
}

void TerminalConsole::showCursorShape(bool visible) {
  const int want = visible ? 2 : 0;
  if (shownCursor_ == want) return;
  // A terminal without a "very visible" cursor gets its normal one.
  if (curs_set(want) == ERR && visible) curs_set(1);
  shownCursor_ = want;
}

// Until curses has been through one endwin, its cursor movement writes out its buffer at every
// move (its mvcur flushes while the screen is in its initial state, for programs that use only
// the low-level calls), so a full repaint went out in some fifty writes instead of one or two.
// An endwin followed by this present's refresh brings curses to its running state. So that the
// user sees nothing of it, the capabilities that endwin and the return from it send are muted
// meanwhile (emptied in place, where curses reads them): the switches from and back to the
// alternate screen. The refresh redraws the whole screen, as a first present does anyway.
class MutedCapabilities {
 public:
  MutedCapabilities() {
    for (const char* name : {"smcup", "rmcup"}) {
      char* text = tigetstr(name);
      if (text == nullptr || text == reinterpret_cast<char*>(-1) || *text == '\0') continue;
      muted_[count_++] = {text, *text};
      *text = '\0';
    }
  }
  ~MutedCapabilities() {
    for (int i = 0; i < count_; ++i) *muted_[i].text = muted_[i].first;
  }
  MutedCapabilities(const MutedCapabilities&) = delete;
  MutedCapabilities& operator=(const MutedCapabilities&) = delete;

 private:
  struct Muted {
    char* text;
    char first;
  };
  std::array<Muted, 2> muted_{};
  int count_ = 0;
};

void TerminalConsole::leaveFirstState() {
  firstState_ = false;
  MutedCapabilities muted;
  endwin();
  invalidate();
  if (tooSmall()) {
    smallShown_ = false;
    drawTooSmall();
  } else {
    present();
  }
}

void TerminalConsole::present() {
  if (state_ != State::Active) return;
  set_term(screen_);
  if (firstState_) {
    leaveFirstState();
    return;
  }
  if (tooSmall()) {
    drawTooSmall();
    return;
  }
  bool changed = !shownValid_;
  if (!shownValid_) erase();
  for (int r = 1; r <= kRows; ++r) {
    // The changed cells of the row go to curses a run at a time.
    int runStart = 0;
    for (int c = 1; c <= kCols + 1; ++c) {
      bool differs = false;
      if (c <= kCols) {
        const Cell& now = cell(r, c);
        Cell& was = shown_[static_cast<size_t>((r - 1) * kCols + (c - 1))];
        differs = !shownValid_ || !(now == was);
        was = now;
      }
      if (differs && runStart == 0) runStart = c;
      if (!differs && runStart != 0) {
        drawRun(r, runStart, c);
        runStart = 0;
        changed = true;
      }
    }
  }
  shownValid_ = true;
  smallShown_ = false;
  const int row = cursorRow(), col = std::min(cursorCol(), static_cast<int>(kCols));
  if (row != shownRow_ || col != shownCol_) {
    shownRow_ = row;
    shownCol_ = col;
    changed = true;
  }
  move(row - 1, col - 1);
  const int cursorBefore = shownCursor_;
  showCursorShape(cursorVisible());
  if (changed || cursorBefore != shownCursor_) refresh();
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
    wtimeout(stdscr, pending ? escDelayMs_ : (block ? 500 : pollWait));
    const int c = wgetch(stdscr);
    if (c == ERR) checkInputStillThere();
    if (c == KEY_RESIZE || c == ERR) {
      const bool wasSmall = tooSmall();
      checkSize();
      if (c == KEY_RESIZE || !shownValid_ || wasSmall != tooSmall()) present();
      if (c == ERR && pending) {
        decoder_.timeout();
        continue;
      }
      if (c == ERR && !block) {
        ++emptyPolls_;
        return 0;
      }
      continue;
    }
    if (c >= 0 && c <= 255) decoder_.feed(static_cast<uint8_t>(c));
  }
}

void TerminalConsole::checkInputStillThere() {
  if (inFd_ < 0) return;
  pollfd p{inFd_, POLLIN, 0};
  int rc = 0;
  while ((rc = ::poll(&p, 1, 0)) < 0 && errno == EINTR) {
  }
  if (rc < 0) throw TerminalLost{"the terminal cannot be read"};
  if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) throw TerminalLost{"the terminal hung up"};
  if (!(p.revents & POLLIN)) return;
  // Readable, yet the read that just returned brought nothing: either a key came in between, or
  // the input is at its end or failing.
  wtimeout(stdscr, 0);
  const int c = wgetch(stdscr);
  if (c == ERR) throw TerminalLost{"end of input"};
  if (c >= 0 && c <= 255) decoder_.feed(static_cast<uint8_t>(c));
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
  firstState_ = false;  // the endwin below ends it, and the resume's refresh starts running
  def_prog_mode();
  endwin();
  state_ = State::Suspended;
}

void TerminalConsole::resume() {
  if (state_ == State::Active) return;
  set_term(screen_);
  if (state_ == State::Released) reset_prog_mode();
  state_ = State::Active;
  // Whatever ran in between may have drawn over the screen: redraw all of it.
  refresh();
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
