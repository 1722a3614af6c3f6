// The hand-over between two real executables: PING replaces itself with PONG by exec, and the
// state crosses in the session's hand-over file.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless_console.h"
#include "platform/record_file.h"
#include "shared/handover.h"
#include "suite/program_entry.h"
#include "support/distinct_state.h"
#include "support/run_program.h"

namespace est {
namespace {

struct ChildResult {
  int status = -1;
  std::string err;
};

class HandoverProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/est-handover-XXXXXX";
    dir_ = ::mkdtemp(tmpl);
    statePath_ = dir_ + "/state.bin";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  ChildResult runPing(const std::vector<std::string>& moreEnv = {}) {
    std::string program = std::string(EST_BIN_DIR) + "/handover_ping";
    std::string errPath = dir_ + "/stderr.txt";
    std::vector<std::string> env = {"ESTSUITE_STATE=" + statePath_, "PATH=/usr/bin:/bin",
                                    "XDG_RUNTIME_DIR=" + dir_ + "/run"};
    env.insert(env.end(), moreEnv.begin(), moreEnv.end());
    std::filesystem::create_directories(dir_ + "/run");
    std::filesystem::permissions(dir_ + "/run", std::filesystem::perms::owner_all);
    ChildResult r;
    r.status = testsupport::runProgram({{program}, env, dir_, {}, errPath});
    std::ifstream in(errPath);
    r.err.assign(std::istreambuf_iterator<char>(in), {});
    return r;
  }

  std::string dir_;
  std::string statePath_;
};

TEST_F(HandoverProcessTest, EveryMemberCrossesTwoRealProgramsUnchanged) {
  SharedState state = testing::distinctState();
  state.returnCode = "PING";
  writeHandoverFile(statePath_, state);

  ChildResult r = runPing();
  ASSERT_EQ(r.status, 0) << r.err;

  HandoverDecode back = readHandoverFile(statePath_);
  ASSERT_TRUE(back.ok) << back.problem;
  SharedState expected = state;
  expected.returnCode = "DONE";  // PING set "PONG", PONG set "DONE"; nothing else may change
  int differing = 0;
  forEachField(expected, [&](const char* name, const auto& member) {
    forEachField(back.state, [&](const char* other, const auto& got) {
      if (std::string(name) != other) return;
      if constexpr (std::is_same_v<std::decay_t<decltype(member)>, std::decay_t<decltype(got)>>) {
        if (!(member == got)) {
          ++differing;
          ADD_FAILURE() << "member " << name << " changed across the hand-over";
        }
      }
    });
  });
  EXPECT_EQ(differing, 0);
  EXPECT_TRUE(back.state == expected);
}

TEST_F(HandoverProcessTest, TheNextProgramFindsTheScreenThePreviousOneLeft) {
  SharedState s;
  s.returnCode = "PING";
  writeHandoverFile(statePath_, s);
  // PONG ends with status 5 when its screen does not show what PING drew.
  ChildResult r = runPing();
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST(ScreenFile, KeepsCellsCursorAndColoursAndRefusesAnythingElse) {
  HeadlessConsole a;
  a.color(14, 1);
  a.printAt(24, 19, "PRICING STRUCTURE");
  a.locate(18, 45, true);
  const std::string bytes = encodeScreen(a);
  HeadlessConsole b;
  ASSERT_TRUE(decodeScreen(bytes, b));
  EXPECT_EQ(b.rowText(24), a.rowText(24));
  EXPECT_EQ(b.cell(24, 19), a.cell(24, 19));
  EXPECT_EQ(b.cursorRow(), 18);
  EXPECT_EQ(b.cursorCol(), 45);
  EXPECT_TRUE(b.cursorVisible());
  EXPECT_EQ(b.foreground(), 14);
  EXPECT_EQ(b.background(), 1);
  HeadlessConsole c;
  EXPECT_FALSE(decodeScreen(bytes.substr(0, bytes.size() - 1), c));
  EXPECT_FALSE(decodeScreen("ESTSCR0" + bytes.substr(7), c));
  EXPECT_EQ(c.rowText(24), std::string(80, ' '));
}

// The row a notice covered goes to the next program with the screen, so that the program which
// takes the screen back can put the row back.
TEST(ScreenFile, CarriesANoticeWithTheRowItCovered) {
  HeadlessConsole a;
  a.printAt(22, 1, "|  $/M:     $95.39|");
  const std::string under = a.rowText(22);
  a.beginNotice(22);
  a.printAt(22, 33, "Saving Data...");
  a.noticeShown();
  const std::string bytes = encodeScreen(a);
  HeadlessConsole b;
  ASSERT_TRUE(decodeScreen(bytes, b));
  ASSERT_TRUE(b.notice().has_value());
  EXPECT_EQ(*b.notice(), *a.notice());
  EXPECT_TRUE(b.endNotice());
  EXPECT_EQ(b.rowText(22), under);
  EXPECT_FALSE(decodeScreen(bytes.substr(0, bytes.size() - 1), b));
  // Without a notice the next program has none either.
  HeadlessConsole c;
  c.beginNotice(22);
  ASSERT_TRUE(decodeScreen(encodeScreen(HeadlessConsole{}), c));
  EXPECT_FALSE(c.notice().has_value());
}

TEST_F(HandoverProcessTest, AGarbageHandoverFileGivesAMessageAndAFreshStateNotACrash) {
  std::ofstream(statePath_, std::ios::binary) << "this is not a hand-over file at all";
  ChildResult r = runPing();
  // A fresh state has no return code, so PING ends at once with its own status.
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("hand-over"), std::string::npos) << r.err;
}

// The hand-over carries path items that are run: in a directory that others may write, it is not
// read, whatever it holds, and the program starts afresh with one of its own.
TEST_F(HandoverProcessTest, AHandoverInADirectoryOthersMayWriteIsRefused) {
  SharedState s;
  s.returnCode = "PING";
  const std::string open = dir_ + "/open";
  std::filesystem::create_directory(open);
  std::filesystem::permissions(open, std::filesystem::perms::all);
  statePath_ = open + "/state.bin";
  writeHandoverFile(statePath_, s);
  const std::string before = readWholeFile(statePath_).value_or("");
  ChildResult r = runPing();
  EXPECT_EQ(r.status, 3) << "the state of the open directory was read";
  EXPECT_NE(r.err.find("hand-over refused"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("may be opened by other users"), std::string::npos) << r.err;
  EXPECT_EQ(readWholeFile(statePath_).value_or(""), before);
}

// A session the suite made its files for leaves nothing behind in the private directory.
TEST_F(HandoverProcessTest, TheEndOfTheSessionRemovesItsHandoverAndScreenFiles) {
  std::filesystem::create_directories(dir_ + "/run/estsuite");
  std::filesystem::permissions(dir_ + "/run", std::filesystem::perms::owner_all);
  std::filesystem::permissions(dir_ + "/run/estsuite", std::filesystem::perms::owner_all);
  statePath_ = dir_ + "/run/estsuite/state-1.bin";
  SharedState s;
  s.returnCode = "PING";
  writeHandoverFile(statePath_, s);
  ChildResult r = runPing();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(std::filesystem::exists(statePath_));
  EXPECT_FALSE(std::filesystem::exists(screenFilePath(statePath_)));
  EXPECT_TRUE(std::filesystem::is_empty(dir_ + "/run/estsuite"));
}

// A real program on a terminal that goes away while it waits for a key, with SIGHUP ignored (as
// under nohup): it ends within moments instead of spinning, and leaves the session's hand-over
// whole for the next start.
TEST_F(HandoverProcessTest, ALostTerminalEndsTheProgramAndKeepsTheHandover) {
  std::filesystem::create_directories(dir_ + "/run/estsuite");
  std::filesystem::permissions(dir_ + "/run", std::filesystem::perms::owner_all);
  std::filesystem::permissions(dir_ + "/run/estsuite", std::filesystem::perms::owner_all);
  statePath_ = dir_ + "/run/estsuite/state-2.bin";
  SharedState s = testing::distinctState();
  writeHandoverFile(statePath_, s);
  const std::string before = readWholeFile(statePath_).value_or("");

  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string slaveName = ::ptsname(master);
  struct winsize ws {};
  ws.ws_col = 80;
  ws.ws_row = 25;
  ::ioctl(master, TIOCSWINSZ, &ws);
  std::string program = std::string(EST_BIN_DIR) + "/console_check";
  std::vector<std::string> env = {"ESTSUITE_STATE=" + statePath_, "PATH=/usr/bin:/bin", "TERM=xterm-256color",
                                  "XDG_RUNTIME_DIR=" + dir_ + "/run"};
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGHUP, SIG_IGN);
    ::setsid();
    const int slave = ::open(slaveName.c_str(), O_RDWR);
    ::dup2(slave, 0);
    ::dup2(slave, 1);
    ::dup2(slave, 2);
    ::close(master);
    ::chdir(dir_.c_str());
    char* argv[] = {program.data(), nullptr};
    ::execve(program.c_str(), argv, envp.data());
    ::_exit(127);
  }
  std::string seen;
  char buf[4096];
  for (int i = 0; i < 300 && seen.find("CONSOLE CHECK") == std::string::npos; ++i) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 10) > 0) {
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n > 0) seen.append(buf, static_cast<size_t>(n));
    }
  }
  EXPECT_NE(seen.find("CONSOLE CHECK"), std::string::npos);
  ::close(master);  // the terminal window is closed
  int status = 0;
  bool ended = false;
  for (int waited = 0; waited < 500 && !ended; ++waited) {
    ended = ::waitpid(pid, &status, WNOHANG) == pid;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  EXPECT_TRUE(ended) << "still running five seconds after its terminal went";
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(readWholeFile(statePath_).value_or(""), before);
  EXPECT_TRUE(readHandoverFile(statePath_).ok);
}

TEST_F(HandoverProcessTest, AMissingHandoverFileGivesAMessageAndAFreshState) {
  ChildResult r = runPing();
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("hand-over"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace est
