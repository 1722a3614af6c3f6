/*
 * Tests how SystemProgramRunner finds and starts programs. locate turns a DOS-style name into a
 * path, taken from the configured programs in Settings or from the suite's own directory, and
 * gives an empty string when it finds nothing it may run. runChild starts a program or a shell
 * command and returns its exit status, while replace puts a program in the place of the calling
 * process. Since a successful replace does not return, statusAfterReplace forks first and watches
 * from outside. ProgramsTest builds a fresh program directory and settings for each test.
 */
#include "platform/programs.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/error.h"

namespace est {
namespace {

namespace fs = std::filesystem;

using testsupport::TempDir;

// copy_file throws when the target exists, so a path can be installed once per directory. The mode
// becomes 0750 whatever the source had, because permissions replaces the old bits by default.
void install(const std::string& from, const std::string& to) {
  fs::create_directories(fs::path(to).parent_path());
  fs::copy_file(from, to);
  fs::permissions(to, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

void writeText(const std::string& path, const std::string& text, fs::perms perms) {
  // The stream is a temporary that closes at the end of this statement, so the text is on file
  // before the mode changes.
  std::ofstream(path, std::ios::binary) << text;
  fs::permissions(path, perms);
}

using testsupport::errorOf;

ProgramStart child(std::string name, std::vector<std::string> args = {}) {
  return {ProgramStart::Kind::Child, std::move(name), std::move(args)};
}

// The whole command line travels in the place of the program name, and the argument list stays
// empty.
ProgramStart shell(std::string commandLine) {
  return {ProgramStart::Kind::Shell, std::move(commandLine), {}};
}

// Runs replace in a forked child: the exit status of the program that took its place, or the
// error number when replace raised one.
int statusAfterReplace(const SystemProgramRunner& base, const ProgramStart& start) {
  const pid_t pid = ::fork();
  // -1, here and below, marks a failed fork or wait or a child killed by a signal; an exit status
  // cannot have that value.
  if (pid < 0) return -1;
  if (pid == 0) {
    SystemProgramRunner runner = base;
    try {
      // Nothing after this call runs when it succeeds. Status 99 means that replace returned or
      // threw something other than BasicError. _exit keeps the child from running the test
      // program's exit handlers and flushing its copied buffers.
      runner.replace(start);
    } catch (const BasicError& e) {
      ::_exit(e.number());
    } catch (...) {
    }
    ::_exit(99);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

class ProgramsTest : public testing::Test {
 protected:
  void SetUp() override {
    install("/bin/true", bin.path + "/korventa");
    writeText(bin.path + "/vaskerod", "not allowed to run", fs::perms::owner_read | fs::perms::owner_write);
    // Executable by its mode but in no format the system can run, so it is the start itself that
    // has to fail.
    writeText(bin.path + "/garbage", std::string("\x01\x02\x03 no program", 14), fs::perms::owner_all);
    settings.programs["TRUE"] = "/bin/true";
    settings.programs["FALSE"] = "/bin/false";
    settings.programs["CHECK"] = "/usr/bin/test";
    settings.programs["GONE"] = bin.path + "/not-there";
    settings.programs["KORVENTA"] = bin.path + "/vaskerod";  // not executable: the suite's own wins
  }
  TempDir bin;
  Settings settings;
};

TEST_F(ProgramsTest, LocatesConfiguredAndOwnPrograms) {
  const SystemProgramRunner runner(bin.path, settings);
  EXPECT_EQ(runner.locate("true"), "/bin/true");
  // The folder, the extension and the trailing blanks are dropped, so this is looked up as FALSE.
  EXPECT_EQ(runner.locate("C:\\BIN\\FALSE.EXE   "), "/bin/false");
  EXPECT_EQ(runner.locate("C:\\EST\\KORVENTA.EXE"), bin.path + "/korventa");
  EXPECT_EQ(runner.locate("VASKEROD"), "");  // there, but not executable
  EXPECT_EQ(runner.locate("GONE"), "");
  EXPECT_EQ(runner.locate("TOLVANEX"), "");
  EXPECT_EQ(runner.locate(""), "");
}

// The shop directory is the programs' current directory and every workstation's to write in: a
// program found there would be whatever another user put there. Relative paths start in the
// directory of the workstation's own settings, bare names go along PATH's absolute entries.
TEST_F(ProgramsTest, RelativeProgramPathsStartInTheWorkstationsSettingsNeverInTheShop) {
  TempDir shop, config;
  install("/bin/true", config.path + "/tools/ok");
  install("/bin/true", shop.path + "/tools/planted");
  install("/bin/true", shop.path + "/lpr-planted");
  Settings s;
  s.programDir = config.path;
  s.programs["OK"] = "tools/ok";
  s.programs["PLANTED"] = "tools/planted";
  s.programs["ONPATH"] = "true";
  s.programs["DOTPATH"] = "lpr-planted";
  s.programs["KVHELP"] = "/bin/false";
  s.programs["TOLVANEX"] = "/bin/true";  // the suite's own programs are never replaced
  const SystemProgramRunner runner(bin.path, s);
  const fs::path before = fs::current_path();
  // Copied into a string because the pointer from getenv may not survive setenv. The PATH set next
  // starts with "." and an empty entry, both of which usually mean the current directory, so
  // lpr-planted would be found in the shop if they counted.
  const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (".::" + savedPath).c_str(), 1);
  fs::current_path(shop.path);
  // The lookups run while the shop is the current directory. The checks come after the directory
  // and PATH are put back, since both belong to the whole process.
  const std::string relative = runner.locate("OK");
  const std::string planted = runner.locate("PLANTED");
  const std::string onPath = runner.locate("ONPATH");
  const std::string dotPath = runner.locate("DOTPATH");
  fs::current_path(before);
  ::setenv("PATH", savedPath.c_str(), 1);
  EXPECT_EQ(relative, config.path + "/tools/ok");
  EXPECT_EQ(planted, "");
  EXPECT_EQ(dotPath, "");
  // Which directory holds true depends on the machine, so the test checks the file name and that
  // the path is absolute.
  EXPECT_EQ(fs::path(onPath).filename(), "true");
  EXPECT_TRUE(fs::path(onPath).is_absolute()) << onPath;
  EXPECT_EQ(runner.locate("KVHELP"), "/bin/false");
  // The setting for this name is ignored, and bin holds no such file, so the result is empty
  // although /bin/true could run.
  EXPECT_EQ(runner.locate("TOLVANEX"), "");
  EXPECT_EQ(runner.locate("C:\\EST\\KORVENTA.EXE"), bin.path + "/korventa");

  // Without a settings directory a relative path has nowhere to start, and the program counts as
  // not found.
  Settings none = s;
  none.programDir.clear();
  EXPECT_EQ(SystemProgramRunner(bin.path, none).locate("OK"), "");
}

TEST_F(ProgramsTest, ChildExitStatus) {
  SystemProgramRunner runner(bin.path, settings);
  EXPECT_EQ(runner.runChild(child("TRUE")), 0);
  EXPECT_EQ(runner.runChild(child("FALSE")), 1);
  EXPECT_EQ(runner.runChild(child("KORVENTA")), 0);
  EXPECT_EQ(runner.runChild(child("CHECK", {"abc", "=", "abc"})), 0);  // the arguments arrive
  EXPECT_EQ(runner.runChild(child("CHECK", {"abc", "=", "abd"})), 1);
}

TEST_F(ProgramsTest, ChildThatCannotStartRaises53) {
  SystemProgramRunner runner(bin.path, settings);
  EXPECT_EQ(errorOf([&] { runner.runChild(child("GONE")); }), kErrFileNotFound);
  EXPECT_EQ(errorOf([&] { runner.runChild(child("BRIMSOL")); }), kErrFileNotFound);
  // Here the file exists and the system refuses to execute it. That has to reach the caller as an
  // error and not pass for an exit status of the child.
  EXPECT_EQ(errorOf([&] { runner.runChild(child("GARBAGE")); }), kErrFileNotFound);
}

TEST_F(ProgramsTest, ShellRunsACommandLine) {
  SystemProgramRunner runner(bin.path, settings);
  EXPECT_EQ(runner.runChild(shell("exit 3")), 3);
  EXPECT_EQ(runner.runChild(shell("test \"$(echo a b)\" = 'a b'")), 0);
  // Death by a signal is reported the way shells do it, as 128 plus the signal number: 128 + 15 =
  // 143 for SIGTERM.
  EXPECT_EQ(runner.runChild(shell("kill -TERM $$")), 128 + SIGTERM);
}

TEST_F(ProgramsTest, EmptyShellCommandRunsTheUsersShell) {
  SystemProgramRunner runner(bin.path, settings);
  const char* saved = std::getenv("SHELL");
  const std::string old = saved ? saved : "";
  ::setenv("SHELL", "/bin/false", 1);
  // A line of blanks counts as empty. /bin/false stands in for the shell because its status of 1
  // shows that SHELL was really used.
  const int status = runner.runChild(shell("  "));
  if (saved) {
    ::setenv("SHELL", old.c_str(), 1);
  } else {
    ::unsetenv("SHELL");
  }
  EXPECT_EQ(status, 1);
}

TEST_F(ProgramsTest, ReplaceRunsTheProgramInThisProcessesPlace) {
  const SystemProgramRunner runner(bin.path, settings);
  EXPECT_EQ(statusAfterReplace(runner, {ProgramStart::Kind::Replace, "CHECK", {"x", "=", "x"}}), 0);
  EXPECT_EQ(statusAfterReplace(runner, {ProgramStart::Kind::Replace, "C:\\EST\\CHECK.EXE", {"x", "=", "y"}}),
            1);
  // The refused start raises in the child, which is still running the test program and passes the
  // error number on as its exit status.
  EXPECT_EQ(statusAfterReplace(runner, {ProgramStart::Kind::Replace, "GARBAGE", {}}), kErrFileNotFound);
}

TEST_F(ProgramsTest, ReplaceOfAMissingProgramRaises53AndReturns) {
  SystemProgramRunner runner(bin.path, settings);
  // Called without a fork: if replace did not return here, the whole test program would be gone.
  EXPECT_EQ(errorOf([&] {
              runner.replace({ProgramStart::Kind::Replace, "C:\\EST\\NOSUCH.EXE", {}});
            }),
            kErrFileNotFound);
  EXPECT_EQ(errorOf([&] {
              runner.replace({ProgramStart::Kind::Replace, "VASKEROD", {}});
            }),
            kErrFileNotFound);
}

TEST(ExecutableDirTest, IsWhereThisTestProgramLives) {
  // canonical on both sides resolves symbolic links, so two spellings of the same directory
  // compare equal.
  const fs::path expected = fs::canonical(fs::path(EST_BIN_DIR).parent_path() / "tests");
  EXPECT_EQ(fs::canonical(executableDir()), expected);
}

}  // namespace
}  // namespace est
