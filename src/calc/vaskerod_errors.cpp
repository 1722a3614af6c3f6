/*
 * Decides what happens to a BasicError caught by attempt(): a printer that is not ready leads to a
 * question, a refused permission to a wait for a key, and other numbers are declined so that
 * attempt() throws them on. Both waits block on the keyboard and then return, which makes
 * attempt() run its step again from the start. An S at the printer question throws PrintingSkipped
 * instead, which ends the retry loop.
 */
#include "calc/vaskerod_errors.h"

#include <algorithm>
#include <array>

namespace est {

namespace {

constexpr std::string_view kFileInUse = "File In Use... Please Wait. Press Any Key to Try Again.";
constexpr std::string_view kPrinterNotReady =
    "PRINTER IS OFF OR OUT OF PAPER-PRESS S TO SKIP PRINTING OR RETURN WHEN FIXED";
constexpr size_t kMessageWidth = 78;

}  // namespace

bool isPrinterNotReady(int n) { return n == kErrDeviceTimeout || n == kErrDeviceFault || n == kErrOutOfPaper; }

std::string stoppedMessage(const BasicError& e) {
  const std::string tail = ". Any Key";
  std::string text = "Calculation Stopped by Error " + std::to_string(e.number()) + " (" + e.where() + ")";
  // Only the part before the prompt is cut, so a long e.where() cannot push it off the line: the
  // tail takes 9 characters and the text keeps at most 69.
  if (text.size() + tail.size() > kMessageWidth) text.resize(kMessageWidth - tail.size());
  return text + tail;
}

bool VaskerodErrorHandler::recover(const BasicError& e) {
  if (isPrinterNotReady(e.number())) {
    askAboutPrinter();
    return true;
  }
  if (e.number() == kErrPermissionDenied) {
    waitForFileInUse();
    return true;
  }
  return false;
}

void VaskerodErrorHandler::waitForFileInUse() {
  // The message line and the cursor are put back as they were, so the screen behind the wait
  // is the one the user was working on.
  std::array<Cell, Console::kCols> saved{};
  for (int col = 1; col <= Console::kCols; ++col) saved[static_cast<size_t>(col - 1)] = console_.cell(kMessageRow, col);
  const int row = console_.cursorRow();
  const int col = console_.cursorCol();
  const bool visible = console_.cursorVisible();
  const int fg = console_.foreground();
  const int bg = console_.background();

  showMessage(console_, colors_, kFileInUse);
  console_.showCursor(true);
  console_.readKey();

  for (int c = 1; c <= Console::kCols; ++c) console_.setCell(kMessageRow, c, saved[static_cast<size_t>(c - 1)]);
  console_.color(fg, bg);
  console_.locate(row, col, visible);
  if (onFileInUse_) onFileInUse_();
}

void VaskerodErrorHandler::askAboutPrinter() {
  const int row = console_.cursorRow();
  const int col = std::min(console_.cursorCol(), Console::kCols);
  console_.locate(row, col);
  console_.print(kPrinterNotReady);
  console_.showCursor(true);
  // A line is read; its first character decides.
  char first = 0;
  for (;;) {
    const Key k = console_.readKey();
    if (k == keys::kEnter || k == '\n') break;
    // Blanks and key values of 256 and up are passed over. A blank, then S and Enter skips
    // printing; X, S and Enter, or Enter alone, tries again.
    if (first == 0 && k > 32 && k < 256) first = static_cast<char>(k);
  }
  if (first == 'S' || first == 's') throw PrintingSkipped{};
}

}  // namespace est
