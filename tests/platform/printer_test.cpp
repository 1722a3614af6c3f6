/*
 * Tests the printers made by makePrinter and makeCommandPrinter, the in-memory RecordingPrinter
 * and the splitter for command lines. destination puts a destination string into Settings,
 * makePrinter roots the printer in a temporary shop directory, and the tests write, close and read
 * back with slurp what arrived. Failures surface as BasicError from write, which errorOf turns
 * into a number to compare. close ends a job, so file and command output is read after it, and a
 * later write on the same printer begins another job.
 */
#include "platform/printer.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/error.h"

namespace est {
namespace {

using testsupport::TempDir;

// Reads in binary, so that the CR LF pairs and form feeds under test come back byte for byte. A
// file that cannot be opened gives an empty string, just as an empty file does.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

Settings destination(const std::string& printer) {
  Settings s;
  s.printer = printer;
  return s;
}

// 0 stands for a write that raised nothing. An exception other than BasicError passes through and
// fails the test.
int errorOf(Printer& p, const std::string& bytes) {
  try {
    p.write(bytes);
  } catch (const BasicError& e) {
    return e.number();
  }
  return 0;
}

// A form feed ends a page, and text after the last one makes a page if there is some. So
// "one\f\ftwo\f" gives three pages with an empty one in the middle, "\f" gives one empty page and
// "" gives none.
TEST(PrinterTest, RecordingPrinterSplitsPagesAtFormFeeds) {
  const struct {
    const char* printed;
    std::vector<std::string> pages;
  } cases[] = {
      {"", {}},
      {"one\r\n", {"one\r\n"}},
      {"one\r\n\f", {"one\r\n"}},
      {"one\ftwo", {"one", "two"}},
      {"one\f\ftwo\f", {"one", "", "two"}},
      {"\f", {""}},
  };
  for (const auto& c : cases) {
    RecordingPrinter p;
    p.write(c.printed);
    EXPECT_EQ(p.pages(), c.pages) << testing::PrintToString(std::string(c.printed));
  }
}

TEST(PrinterTest, RecordingPrinterLinesAndFailures) {
  RecordingPrinter p;
  p.printLine("QUOTE LIST");
  p.formFeed();
  p.close();
  EXPECT_EQ(p.output(), "QUOTE LIST\r\n\f");
  EXPECT_TRUE(p.closed());
  // The refused write must leave no trace, which is why the output is compared with its earlier
  // value again.
  p.failWith(kErrOutOfPaper);
  EXPECT_EQ(errorOf(p, "more"), kErrOutOfPaper);
  EXPECT_EQ(p.output(), "QUOTE LIST\r\n\f");
}

TEST(PrinterTest, FileDestinationAppendsJobs) {
  TempDir shop;
  auto printer = makePrinter(destination("file:LIST.PRN"), shop.path);
  printer->printLine("page 1");
  printer->formFeed();
  printer->printLine("page 2");
  printer->close();
  printer->close();  // twice is harmless
  // Writing after close opens the file again at its end; truncating it here would lose the first
  // job.
  printer->printLine("second job");
  printer->close();
  EXPECT_EQ(slurp(shop.path + "/LIST.PRN"), "page 1\r\n\fpage 2\r\nsecond job\r\n");
}

TEST(PrinterTest, FileDestinationCreatesNothingUntilPrinted) {
  TempDir shop;
  {
    auto printer = makePrinter(destination("file:LIST.PRN"), shop.path);
    printer->close();
  }
  EXPECT_FALSE(std::filesystem::exists(shop.path + "/LIST.PRN"));
}

TEST(PrinterTest, FileDestinationInAFolderOfTheShop) {
  TempDir shop;
  std::filesystem::create_directory(shop.path + "/spool");
  auto printer = makePrinter(destination("file:spool/out.prn"), shop.path);
  printer->write("x");
  printer->close();
  EXPECT_EQ(slurp(shop.path + "/spool/out.prn"), "x");
}

// The printer is rooted in inner, one level below the temporary directory, so that a path climbing
// out with .. would land where the test can look for it. makePrinter is called outside errorOf: a
// bad destination has to fail at the write, not when the printer is made.
TEST(PrinterTest, FileDestinationsThatCannotTakeOutput) {
  TempDir shop;
  std::filesystem::create_directory(shop.path + "/inner");
  std::filesystem::create_directory(shop.path + "/inner/ADIR");
  // Writing through this link would meet a full disk, yet the case expects a device fault, as for
  // the other links, and not out of paper.
  std::filesystem::create_symlink("/dev/full", shop.path + "/inner/FULL.PRN");
  // Links that another user of the shop left: to a file of someone else's, and as a folder.
  const std::string victim = shop.path + "/victim.txt";
  std::ofstream(victim) << "mine\n";
  std::filesystem::create_symlink(victim, shop.path + "/inner/LINKED.PRN");
  std::filesystem::create_symlink(shop.path, shop.path + "/inner/UP");
  // Nothing reads this FIFO, so an ordinary blocking open for writing would hang the test instead
  // of failing.
  ASSERT_EQ(::mkfifo((shop.path + "/inner/PIPE.PRN").c_str(), 0600), 0);
  const struct {
    const char* printer;
    int error;
  } cases[] = {
      {"file:../ESCAPED.PRN", kErrDeviceFault},   {"file:inner/../../ESCAPED.PRN", kErrDeviceFault},
      {"file:/tmp/ESCAPED.PRN", kErrDeviceFault}, {"file:", kErrDeviceFault},
      {"file:NODIR/LIST.PRN", kErrDeviceFault},   {"file:ADIR", kErrDeviceFault},
      {"file:FULL.PRN", kErrDeviceFault},         {"LPT1", kErrDeviceFault},
      {"file:LINKED.PRN", kErrDeviceFault},       {"file:UP/victim.txt", kErrDeviceFault},
      {"file:PIPE.PRN", kErrDeviceFault},
  };
  for (const auto& c : cases) {
    auto printer = makePrinter(destination(c.printer), shop.path + "/inner");
    EXPECT_EQ(errorOf(*printer, "line\r\n"), c.error) << c.printer;
  }
  EXPECT_FALSE(std::filesystem::exists(shop.path + "/ESCAPED.PRN"));
  EXPECT_FALSE(std::filesystem::exists("/tmp/ESCAPED.PRN"));
  EXPECT_EQ(slurp(victim), "mine\n");
}

// A printer file that can take no more (the disk, or the file size the system allows) is out of
// paper. In a child process: the file size limit holds for the whole process.
TEST(PrinterTest, AFileThatCannotGrowIsOutOfPaper) {
  TempDir shop;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // With a limit of 4 bytes the text of 20 cannot fit. SIGXFSZ is ignored first because its
    // default action would kill the child before write could report the error.
    const rlimit limit{4, 4};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    auto printer = makePrinter(destination("file:LIST.PRN"), shop.path);
    ::_exit(errorOf(*printer, "more than four bytes"));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kErrOutOfPaper);
}

// A failed open is not remembered: the next write tries again. The text of the failed write is
// dropped, so the file holds "b" and not "ab".
TEST(PrinterTest, FileDestinationWorksOnceTheFaultIsFixed) {
  TempDir shop;
  auto printer = makePrinter(destination("file:OUT/LIST.PRN"), shop.path);
  EXPECT_EQ(errorOf(*printer, "a"), kErrDeviceFault);
  std::filesystem::create_directory(shop.path + "/OUT");
  EXPECT_EQ(errorOf(*printer, "b"), 0);
  printer->close();
  EXPECT_EQ(slurp(shop.path + "/OUT/LIST.PRN"), "b");
}

// Quotes keep blanks inside a word without ending it, so a"b c"d is the single word ab cd, and ""
// makes an empty word. Wildcards and variables stay as typed.
TEST(PrinterTest, CommandWordsSplitAtBlanksWithQuotes) {
  const struct {
    const char* line;
    std::vector<std::string> words;
  } cases[] = {
      {"lpr", {"lpr"}},
      {"  lpr  -P   front ", {"lpr", "-P", "front"}},
      {"tee \"/tmp/my list.prn\"", {"tee", "/tmp/my list.prn"}},
      {"a\"b c\"d e", {"ab cd", "e"}},
      {"cmd \"\" x", {"cmd", "", "x"}},
      {"cmd\t*.prn $HOME", {"cmd", "*.prn", "$HOME"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(splitCommandWords(c.line), c.words) << c.line;
}

TEST(PrinterTest, CommandDestinationGetsThePagesOnItsInput) {
  TempDir shop;
  const std::string out = shop.path + "/print job.out";
  // The file name contains a blank, so without the quotes tee would get two names.
  auto printer = makePrinter(destination("command:tee \"" + out + "\""), shop.path);
  EXPECT_FALSE(std::filesystem::exists(out));  // started at the first write
  printer->printLine("page 1");
  printer->formFeed();
  const std::string big(200000, 'x');  // more than a pipe holds
  printer->write(big);
  // close has to wait until tee has finished, or the file read next could still be short.
  printer->close();
  EXPECT_EQ(slurp(out), "page 1\r\n\f" + big);
}

TEST(PrinterTest, CommandDestinationStartsANewCommandPerJob) {
  TempDir shop;
  const std::string out = shop.path + "/job.out";
  auto printer = makePrinter(destination("command:dd of=" + out + " status=none"), shop.path);
  printer->write("first");
  printer->close();
  EXPECT_EQ(slurp(out), "first");
  printer->write("second");
  printer->close();
  EXPECT_EQ(slurp(out), "second");  // dd truncates: the second job ran a fresh command
}

TEST(PrinterTest, CommandThatCannotStartIsADeviceFault) {
  TempDir shop;
  for (const char* dest : {"command:/nonexistent/printer-program", "command:", "command:   "}) {
    auto printer = makePrinter(destination(dest), shop.path);
    EXPECT_EQ(errorOf(*printer, "line\r\n"), kErrDeviceFault) << dest;
  }
}

TEST(PrinterTest, CommandThatDiesIsADeviceFault) {
  TempDir shop;
  auto printer = makePrinter(destination("command:true"), shop.path);
  // The command true exits without reading, and a mebibyte is more than the pipe takes by default,
  // so the write meets a broken pipe. That must come back as an error and not end the test program
  // through SIGPIPE.
  EXPECT_EQ(errorOf(*printer, std::string(1 << 20, 'x')), kErrDeviceFault);
  printer->close();
}

TEST(PrinterTest, CommandThatStopsReadingTimesOut) {
  TempDir shop;
  // sleep does not read its input, so the pipe fills and write has to give up by itself once the
  // limit passed here, 100, is reached.
  auto printer = makeCommandPrinter("sleep 30", 100);
  EXPECT_EQ(errorOf(*printer, std::string(1 << 20, 'x')), kErrDeviceTimeout);
  printer->close();  // ends the stuck command instead of waiting for it
}

}  // namespace
}  // namespace est
