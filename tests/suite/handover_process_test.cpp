// The hand-over between two real executables: PING replaces itself with PONG by exec, and the
// state crosses in the session's hand-over file.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless_console.h"
#include "shared/handover.h"
#include "suite/program_entry.h"
#include "support/distinct_state.h"

extern char** environ;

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

  ChildResult runPing() {
    std::string program = std::string(EST_BIN_DIR) + "/handover_ping";
    std::string errPath = dir_ + "/stderr.txt";
    std::vector<std::string> env = {"ESTSUITE_STATE=" + statePath_, "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addchdir_np(&fa, dir_.c_str());
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    char* argv[] = {program.data(), nullptr};
    pid_t pid = 0;
    ChildResult r;
    if (posix_spawn(&pid, program.c_str(), &fa, nullptr, argv, envp.data()) != 0) return r;
    posix_spawn_file_actions_destroy(&fa);
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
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

TEST_F(HandoverProcessTest, AMissingHandoverFileGivesAMessageAndAFreshState) {
  ChildResult r = runPing();
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("hand-over"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace est
