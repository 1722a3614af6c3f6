/*
 * Tests where newSessionStatePath places the hand-over file and which directories it refuses.
 * SessionDirectories points the two environment variables at temporary directories, so the calls
 * need no arguments, and puts the old values back at the end. The tests then prepare a directory
 * with a wrong mode, owner or kind and check the error number, the message or the path that
 * results.
 */
#include "platform/session.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>
#include <optional>

#include "platform/error.h"
#include "support/temp_dir.h"

namespace est {
namespace {

using testsupport::TempDir;

// Points XDG_RUNTIME_DIR and TMPDIR at directories of the test for as long as it lives.
class SessionDirectories {
 public:
  // The old values are kept before the new ones are set. An unset variable is stored as no value,
  // so the destructor can unset it again instead of leaving it empty.
  SessionDirectories(const std::string& runtime, const std::string& tmp) {
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
      const char* v = std::getenv(name);
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("TMPDIR", tmp.c_str(), 1);
  }
  ~SessionDirectories() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Without an error the result is an empty string, in which the searched message is not found, so a
// missing refusal fails the test.
std::string plainOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const BasicError& e) {
    return e.plain();
  }
  return {};
}

// The mask drops the file type and keeps the permission bits. The structure starts zeroed, so a
// missing path gives mode 0.
mode_t modeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(HandoverDirectory, IsMadeForTheUserAloneInTheRuntimeDirectory) {
  TempDir runtime, tmp;
  // Declared after the directories and so destroyed before them: the environment is restored
  // before they go.
  SessionDirectories dirs(runtime.path, tmp.path);
  const std::string path = newSessionStatePath();
  // Searching backwards from position 0 can match at the start alone, so this tests for a prefix.
  EXPECT_EQ(path.rfind(runtime.path + "/estsuite/state-", 0), 0u) << path;
  EXPECT_EQ(modeOf(runtime.path + "/estsuite"), 0700u);
  EXPECT_NE(newSessionStatePath(), path);
}

// The hand-over carries path items that are run: a directory others may write is refused, and
// the shop directory is never taken instead.
TEST(HandoverDirectory, OneThatOthersMayOpenIsRefusedWithAMessage) {
  TempDir runtime, tmp;
  SessionDirectories dirs(runtime.path, tmp.path);
  const std::string dir = runtime.path + "/estsuite";
  ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
  // A separate chmod is needed because the umask cuts the mode given to mkdir: 0777 under a umask
  // of 022 would become 0755.
  ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
  EXPECT_EQ(testsupport::errorOf([] { newSessionStatePath(); }), kErrPermissionDenied);
  EXPECT_NE(plainOf([] { newSessionStatePath(); }).find("may be opened by other users (mode 0777)"),
            std::string::npos);
  EXPECT_EQ(modeOf(dir), 0777u) << "a directory of the user's is left as it is";

  ASSERT_EQ(::rmdir(dir.c_str()), 0);
  // The link leads to a directory of the same user, and is refused all the same.
  std::filesystem::create_directory_symlink(tmp.path, dir);
  EXPECT_NE(plainOf([] { newSessionStatePath(); }).find("is a link"), std::string::npos);
}

TEST(HandoverDirectory, OneThatAnotherUserMadeIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a directory of another user needs the superuser";
  TempDir runtime, tmp;
  SessionDirectories dirs(runtime.path, tmp.path);
  const std::string dir = runtime.path + "/estsuite";
  ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
  ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
  EXPECT_NE(plainOf([] { newSessionStatePath(); }).find("belongs to another user"), std::string::npos);
}

TEST(HandoverDirectory, ARuntimeDirectoryThatIsNotTheUsersOwnGivesWayToTheTemporaryFolder) {
  TempDir runtime, tmp;
  ASSERT_EQ(::chmod(runtime.path.c_str(), 0777), 0);
  SessionDirectories dirs(runtime.path, tmp.path);
  const std::string path = newSessionStatePath();
  // The temporary folder may be shared by several users, so the directory name carries the user id
  // there.
  const std::string expected = tmp.path + "/estsuite-" + std::to_string(::getuid()) + "/";
  EXPECT_EQ(path.rfind(expected, 0), 0u) << path;
  EXPECT_FALSE(std::filesystem::exists(runtime.path + "/estsuite"));
}

}  // namespace
}  // namespace est
