/*
 * Checks how failing steps are handled: a locked file is tried again after a key, a printer fault
 * is retried or skipped by the user, and other errors pass through to the caller. Scripted keys
 * stand for the user, and a counting step shows how often it really ran.
 */
#include "calc/vaskerod_errors.h"

#include <gtest/gtest.h>

#include "platform/virtual_console.h"

namespace est {
namespace {

struct Handler {
  VirtualConsole console;
  ColorTable colors{};
  int waits = 0;
  // Has to stay last: it uses console and colors, and its wait hook counts in this very object, so
  // a copied Handler would count in the original.
  VaskerodErrorHandler errors{console, colors, [this] { ++waits; }};
};

// A step that fails with the error the given number of times, then succeeds.
auto failing(int number, int times, int& calls) {
  // Counts the successful call too, so two failures give calls = 3. The counter is held by
  // reference and must outlive the step.
  return [number, times, &calls] {
    if (calls++ < times) throw BasicError(number, "open MULTISTK.11");
    return 42;
  };
}

TEST(VaskerodErrors, ALockedFileIsTriedAgainAfterAKeyWithTheMessageLineRestored) {
  Handler h;
  // Spans columns 5 to 17 and so overlaps the message, which starts at 13.
  h.console.printAt(22, 5, "PRICE: $90.00");
  h.console.locate(7, 9, false);
  const std::string row22 = h.console.rowText(22);
  h.console.script("ab");
  int calls = 0;
  EXPECT_EQ(h.errors.attempt(failing(kErrPermissionDenied, 2, calls)), 42);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(h.waits, 2);
  EXPECT_EQ(h.console.screensAtReads().back().text(22, 13, 55),
            "File In Use... Please Wait. Press Any Key to Try Again.");
  EXPECT_EQ(h.console.rowText(22), row22);
  EXPECT_EQ(h.console.cursorRow(), 7);
  EXPECT_EQ(h.console.cursorCol(), 9);
}

TEST(VaskerodErrors, APrinterIsFixedOrSkipped) {
  for (int number : {kErrDeviceTimeout, kErrDeviceFault, kErrOutOfPaper}) {
    Handler fixed;
    fixed.console.locate(18, 2);
    fixed.console.script("{Enter}");
    int calls = 0;
    EXPECT_EQ(fixed.errors.attempt(failing(number, 1, calls)), 42);
    EXPECT_EQ(fixed.console.screensAtReads().back().text(18, 2, 30), "PRINTER IS OFF OR OUT OF PAPER");

    Handler skipped;
    skipped.console.script("s{Enter}");
    calls = 0;
    EXPECT_THROW(skipped.errors.attempt(failing(number, 1, calls)), PrintingSkipped);
    EXPECT_EQ(calls, 1);
  }
}

TEST(VaskerodErrors, OtherErrorsPassOn) {
  Handler h;
  int calls = 0;
  EXPECT_THROW(h.errors.attempt(failing(kErrDeviceIO, 1, calls)), BasicError);
  EXPECT_EQ(h.console.keysRead(), 0);
  EXPECT_EQ(stoppedMessage(BasicError(53, "start C:\\WSPRINT.EXE")),
            "Calculation Stopped by Error 53 (start C:\\WSPRINT.EXE). Any Key");
  // The 100-character detail is cut so that the whole message is 78 long.
  EXPECT_EQ(stoppedMessage(BasicError(57, std::string(100, 'x'))).size(), 78u);
}

}  // namespace
}  // namespace est
