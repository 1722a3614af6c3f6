#pragma once
// The console on a real terminal, through ncursesw: the cell model drawn in the 16 PC colours with
// CP437 shown as Unicode, keys read raw and decoded by KeyDecoder, the speaker as the terminal
// bell. A terminal smaller than 80 x 25 shows a request to enlarge it instead of the screen. A
// terminal that goes away (hung up with SIGHUP ignored, closed, end of input) ends the program
// with TerminalLost at its next key read.
#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/key_decoder.h"

struct screen;  // ncurses' SCREEN

namespace est {

class TerminalConsole : public Console {
 public:
  // toneMode "bell" rings the terminal bell for a tone (and takes the tone's time); anything else,
  // "silent" above all, makes tones do nothing.
  explicit TerminalConsole(std::string toneMode = "silent");
  // The terminal behind the given streams, of the given terminfo type (nullptr: $TERM).
  TerminalConsole(std::string toneMode, FILE* out, FILE* in, const char* termType);
  ~TerminalConsole() override;

  void tone(int hertz, double ticks) override;
  // Sends the cells that changed since the last present and the cursor, in one refresh.
  void present() override;
  void suspend() override;
  void resume() override;
  // Gives the tty its shell modes back but leaves the screen as it is, for an exec.
  void release() override;

  int terminalRows() const { return termRows_; }
  // How long a lone Esc waits for the rest of an escape sequence: what the line's speed needs
  // for the longest key sequence, but no less than a floor that covers the scheduling of the
  // terminal's process; ESCDELAY (milliseconds) overrides it.
  int escDelayMs() const { return escDelayMs_; }
  int terminalCols() const { return termCols_; }
  bool tooSmall() const { return termRows_ < kRows || termCols_ < kCols; }

 protected:
  Key rawKey(bool block) override;
  void discardRawKeys() override;

 private:
  enum class State { Active, Suspended, Released };

  void open(FILE* out, FILE* in, const char* termType);
  void setUpColours();
  void checkSize();
  void invalidate();
  void drawTooSmall();
  // Draws cells from..to - 1 of the model's row (1-based) in one call.
  void drawRun(int row, int from, int to);
  void showCursorShape(bool visible);
  // After a read that brought nothing: raises TerminalLost when the input has hung up, been
  // closed or come to its end (a read there gives nothing at once, for ever); otherwise feeds
  // what may have arrived meanwhile to the decoder.
  void checkInputStillThere();
  void leaveFirstState();

  struct screen* screen_ = nullptr;
  FILE* out_ = nullptr;
  int inFd_ = -1;
  State state_ = State::Active;
  bool bell_ = false;
  int colours_ = 0;  // 16, 8 (bright shown bold) or 0 (monochrome)
  int termRows_ = 0, termCols_ = 0;
  int escDelayMs_ = 50;
  int emptyPolls_ = 0;         // polls in vain, each soon after the one before
  double lastEmptyPoll_ = 0;   // when the last of them was, in seconds of a steady clock
  bool firstState_ = true;     // curses has not been through an endwin yet
  bool shownValid_ = false;
  bool smallShown_ = false;
  int shownCursor_ = -1;  // curs_set state last sent, -1 unknown
  std::array<Cell, kRows * kCols> shown_{};
  int shownRow_ = 0, shownCol_ = 0;
  std::array<wchar_t, 256> glyphs_{};
  struct CellCache;  // the curses cell of each character in each colour used, made once
  std::unique_ptr<CellCache> cells_;
  KeyDecoder decoder_;
};

}  // namespace est
