#pragma once
// The 80 x 25 text screen as a model of cells, plus the keyboard and speaker that go with it.
// Programs draw into the model; a concrete console (terminal or virtual) shows it and supplies
// keys. Rows and columns count from 1, as on the PC screen.
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/keys.h"

namespace est {

struct Cell {
  uint8_t ch = ' ';    // CP437 code
  uint8_t attr = 0x07; // bits 0-3 foreground, 4-6 background, 7 blink
  bool operator==(const Cell&) const = default;
};

class Console {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  Console();
  virtual ~Console() = default;
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // --- the cell model ---
  // Colour as the COLOR statement takes it: foreground 0-15 (+16 = blink), background 0-7 (8-15
  // show as 0-7). Other values raise error 5 (illegal function call), as the statement did.
  void color(int fg, int bg);
  void color(int fg);  // foreground only
  int foreground() const { return fg_; }
  int background() const { return bg_; }
  uint8_t currentAttr() const;
  // Moves the cursor to row, column (1-based) and optionally shows or hides the block cursor.
  // A position off the screen raises error 5 (illegal function call).
  void locate(int row, int col);
  void locate(int row, int col, bool visible);
  void showCursor(bool visible) { cursorVisible_ = visible; }
  int cursorRow() const { return row_; }
  int cursorCol() const { return col_; }
  bool cursorVisible() const { return cursorVisible_; }
  // Writes CP437 text at the cursor in the current colours; the cursor moves past it. Text that
  // runs past column 80 is cut (the programs never rely on wrapping), and the cursor then stands
  // at column 81 until it is moved. Every byte is drawn as its character, control codes included.
  void print(std::string_view cp437);
  void printAt(int row, int col, std::string_view cp437);
  void clear();                               // blanks in the current colours, cursor home
  // count blanks in the current colours from row, col (cut at column 80); the cursor stays.
  void clearSpan(int row, int col, int count);
  const Cell& cell(int row, int col) const;
  // Every cell, row by row: what a console that shows the screen reads.
  const std::array<Cell, kRows * kCols>& cells() const { return cells_; }
  void setCell(int row, int col, Cell c);
  // The text of row r (80 CP437 bytes) and as UTF-8 with trailing blanks kept.
  std::string rowText(int row) const;
  std::string rowUtf8(int row) const;
  // The whole screen as 25 UTF-8 lines ("07|text", trailing blanks dropped), for test failure
  // messages.
  std::string dump() const;

  // --- a notice over one row ---
  // A notice is a text that stands over a row only while the work it announces is under way
  // ("Saving Data...", "Printing Worksheet..."), even when that work is done by the next program.
  // The cells the first notice covered are kept with the screen (the screen file carries them
  // from one program to the next), and endNotice() puts them back once the work is done, unless
  // something else has been drawn over the notice since. A later notice over the same row keeps
  // the cells from before the first.
  struct Notice {
    int row = 0;
    std::array<Cell, kCols> under{};  // the row before the first notice
    std::array<Cell, kCols> shown{};  // the row as the last notice left it
    bool operator==(const Notice&) const = default;
  };
  // Call before drawing the notice's text, then noticeShown() once it is drawn.
  void beginNotice(int row);
  void noticeShown();
  // True when the row was put back as it was before the notice.
  bool endNotice();
  const std::optional<Notice>& notice() const { return notice_; }
  void setNotice(std::optional<Notice> notice) { notice_ = std::move(notice); }

  // --- keyboard ---
  // Waits for one key, without echo. A function key with a text types that text.
  Key readKey();
  // A key if one is waiting, else 0 (the INKEY$ poll). Never blocks.
  Key pollKey();
  // Puts a key back in front of the ones waiting: the next read or poll returns it first.
  void unreadKey(Key k) { typed_.push_front(k); }
  // Throws away every pending key (and any unfinished function-key text).
  void discardKeys();
  FunctionKeyTable& functionKeys() { return fkeys_; }

  // --- speaker ---
  // A tone of the given frequency for ticks clock ticks (1/18.2 s each).
  virtual void tone(int hertz, double ticks) = 0;

  // Makes what was drawn visible (the terminal refreshes; the virtual console does nothing).
  virtual void present() {}
  // Gives the terminal back to the operating system before a child program or a shell runs,
  // and takes it again afterwards (redrawing the model).
  virtual void suspend() {}
  virtual void resume() {}
  // Lets go of the terminal just before this process is replaced by the next program of the
  // suite: the screen stays as it is (no flash of the shell screen between two programs).
  virtual void release() {}

 protected:
  // The raw key source: waits for a key (block) or returns 0 when none is pending (!block).
  virtual Key rawKey(bool block) = 0;
  virtual void discardRawKeys() = 0;
  // Called at every readKey, also one served from keys already waiting (a function key's text, a
  // key put back with unreadKey).
  virtual void waitingForKey() {}

 private:
  Key expand(Key k);

  std::array<Cell, kCols> rowCells(int row) const;

  std::array<Cell, kRows * kCols> cells_{};
  std::optional<Notice> notice_;
  int row_ = 1, col_ = 1;
  bool cursorVisible_ = false;
  int fg_ = 7, bg_ = 0;
  FunctionKeyTable fkeys_;
  std::deque<Key> typed_;  // rest of a function-key text still to be delivered
};

// The suite's signals.
void soundAlert(Console& c);        // 1000, 2000, 1000 Hz, one tick each
void soundWarningBeep(Console& c);  // 2000 Hz, one tick

}  // namespace est
