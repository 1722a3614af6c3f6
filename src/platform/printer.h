#pragma once
// The first parallel port. The programs print text lines and form feeds; the destination is a
// setting (a file in the shop directory, or a print command fed on its standard input). A
// destination that cannot take the output raises the printer errors: 24 device timeout,
// 25 device fault, 27 out of paper.
#include <memory>
#include <string>
#include <vector>

#include "platform/settings.h"

namespace est {

class Printer {
 public:
  virtual ~Printer() = default;
  // Sends bytes as the program printed them (CR LF line ends, "\f" for a new page).
  virtual void write(const std::string& bytes) = 0;
  // Ends the print job (closes the file or the command's input). Safe to call twice.
  virtual void close() = 0;
  void printLine(const std::string& line) { write(line + "\r\n"); }
  void formFeed() { write("\f"); }
};

// A printer for the settings' destination; shopDir is where a "file:" destination lives (a file
// of the shop, reached without following links, and never a device or a FIFO).
std::unique_ptr<Printer> makePrinter(const Settings& settings, const std::string& shopDir);

// A "command:" destination with its own limit on how long the command may refuse its input before
// a write raises 24 (makePrinter uses kPrintCommandTimeoutMs). The program is found as a
// configured program is (findExecutable), a relative name inside relativeTo.
constexpr int kPrintCommandTimeoutMs = 60000;
std::unique_ptr<Printer> makeCommandPrinter(const std::string& commandLine, int timeoutMs,
                                            const std::string& relativeTo = {});

// The words of a print command: split at blanks, "..." groups a word (the quotes dropped).
std::vector<std::string> splitCommandWords(const std::string& commandLine);

// Keeps everything printed, split into pages at form feeds (for tests).
class RecordingPrinter : public Printer {
 public:
  void write(const std::string& bytes) override;
  void close() override { closed_ = true; }
  // The pages printed so far; the last one may still be open.
  std::vector<std::string> pages() const;
  const std::string& output() const { return out_; }
  int writes() const { return writes_; }  // how many writes brought it
  bool closed() const { return closed_; }
  // When set, every write raises this printer error (24, 25 or 27).
  void failWith(int error) { fail_ = error; }

 private:
  std::string out_;
  int writes_ = 0;
  bool closed_ = false;
  int fail_ = 0;
};

}  // namespace est
