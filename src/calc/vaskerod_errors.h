#pragma once
// The error handler of the calculation program. A printer that is not ready is fixed or skipped,
// a file locked by another workstation is waited for; the statement that failed is then tried
// again. Every other error passes on: the program then ends with a message and hands the worksheet
// back as it came.
#include <functional>
#include <string>
#include <type_traits>

#include "modules/screen_lines.h"
#include "platform/console.h"
#include "platform/error.h"

namespace est {

// The user chose S at the printer question: the run goes on with the questions after the
// calculation and the exit.
struct PrintingSkipped {};

class VaskerodErrorHandler {
 public:
  // onFileInUse runs after each key of the "File In Use" message, before the retry.
  VaskerodErrorHandler(Console& console, const ColorTable& colors, std::function<void()> onFileInUse = {})
      : console_(console), colors_(colors), onFileInUse_(std::move(onFileInUse)) {}

  // Runs the step until it succeeds, retrying after a locked file or a fixed printer. A skipped
  // printer throws PrintingSkipped; other errors are thrown on.
  template <class Step>
  auto attempt(Step&& step) -> std::invoke_result_t<Step&> {
    for (;;) {
      try {
        return step();
      } catch (const BasicError& e) {
        if (!recover(e)) throw;
      }
    }
  }

  // True when the step is to be tried again.
  bool recover(const BasicError& e);

 private:
  void waitForFileInUse();
  void askAboutPrinter();

  Console& console_;
  const ColorTable& colors_;
  std::function<void()> onFileInUse_;
};

bool isPrinterNotReady(int errorNumber);

// "Calculation Stopped by Error 53 (open X)... Any Key", cut to the message line.
std::string stoppedMessage(const BasicError& e);

}  // namespace est
