#pragma once
// The console on a real terminal: ncursesw sets the terminal up (its terminfo entry, the tty modes,
// the alternate screen, the hand-back to the shell), TerminalPainter draws the cell model in the 16
// PC colours with CP437 shown as Unicode, one write per present; keys are read raw and decoded by
// KeyDecoder, the speaker is the terminal bell. A terminal smaller than 80 x 25 shows a request
// to enlarge it instead of the screen. A terminal that goes away (hung up with SIGHUP ignored,
// closed, end of input) ends the program with TerminalLost at its next key read.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/key_decoder.h"
#include "platform/terminal_painter.h"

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
  // Sends the cells that changed since the last present and the cursor, in one write.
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
  enum class Input { Some, None, Interrupted };

  void open(FILE* out, FILE* in, const char* termType);
  void checkSize();
  void invalidate();
  void drawTooSmall();
  // Waits up to waitMs for input and feeds what came to the decoder: None when the time ran out,
  // Interrupted when a signal (a resize) came first. Raises TerminalLost when the input has hung
  // up, been closed or come to its end.
  Input readInput(int waitMs);
  // Sends the bytes to the terminal in one write (more only where the line takes them in parts).
  void send(const std::string& bytes);

  struct screen* screen_ = nullptr;
  FILE* out_ = nullptr;
  int outFd_ = -1;
  int inFd_ = -1;
  State state_ = State::Active;
  bool bell_ = false;
  int termRows_ = 0, termCols_ = 0;
  int escDelayMs_ = 50;
  int emptyPolls_ = 0;         // polls in vain, each soon after the one before
  double lastEmptyPoll_ = 0;   // when the last of them was, in seconds of a steady clock
  bool smallShown_ = false;
  std::string setUp_;  // sent ahead of the first present
  std::string buffer_;
  std::unique_ptr<TerminalPainter> painter_;
  KeyDecoder decoder_;
};

}  // namespace est
