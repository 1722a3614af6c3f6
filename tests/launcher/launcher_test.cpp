/*
 * Checks what the launcher makes ready from a shop directory: the path table, colours, network
 * setting and first worksheet. prepareLaunch returns an ok flag, the state and notes. A path table
 * that is missing or cannot be read stops the launch, while an unusable colour file leaves a note
 * and the default colours. LauncherShop builds a directory file by file for such cases, and the
 * demo shop serves the complete ones. The census of programs is tested apart, with a runner that
 * is told which program is missing.
 */
#include "launcher/launcher.h"
#include "shared/numbers.h"

#include <gtest/gtest.h>

#include "support/demo_shop.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/error.h"
#include "platform/record_file.h"
#include "platform/session.h"
#include "support/reader.h"
#include "support/temp_dir.h"

// POSIX leaves this declaration to the program. It must stay outside the namespaces, or it would
// name a different variable.
extern char** environ;

#include "platform/virtual_platform.h"

namespace est {
namespace {

TEST(Launcher, FillsThePathTableColoursAndSettingsFromTheDemoShop) {
  const testsupport::DemoShop demo;
  Settings settings = Settings::load(demo.path);
  DosPaths paths(demo.path, settings);
  LaunchPreparation prep = prepareLaunch(paths, settings);
  ASSERT_TRUE(prep.ok);
  const SharedState& s = prep.state;
  EXPECT_EQ(s.pathTable[PathEntry::kWorksheetProgram], "C:\\KORVENTA.EXE");
  EXPECT_EQ(s.pathTable[PathEntry::kCostFile], "C:\\COSTFILE.DAT");
  EXPECT_EQ(s.pathTable[PathEntry::kSalesmanFile], "C:\\SALESMAN.DAT");
  // CURSOR.COL: 14,1,15,3,15,4,0,7,11,1,15,1,14,4,(0 unused),15,0,10,1
  EXPECT_EQ(s.colorTable[1], 14);
  EXPECT_EQ(s.colorTable[11], 15);
  EXPECT_EQ(s.colorTable[12], 1);
  EXPECT_EQ(s.colorTable[14], 4);
  // The file's fifteenth value is skipped, so from here the table runs one behind the file: entry
  // 15 holds its 16th value and entry 18 its 19th.
  EXPECT_EQ(s.colorTable[15], 15);
  EXPECT_EQ(s.colorTable[18], 1);
  EXPECT_EQ(s.networkSetting(), "Single User");
  // The worksheet holds the shop's defaults (cost-file records 21 and 24), as after an erase.
  EXPECT_EQ(s.quantity1(), 1000);
  EXPECT_EQ(s.quantity4(), 10000);
  EXPECT_EQ(s.difficulty(), 5);
  EXPECT_EQ(s.inkColours(), "BLACK");
  EXPECT_EQ(basicVal(s.jobStrings[4]), 30);
  EXPECT_EQ(s.estimateMode, 0);
  EXPECT_TRUE(s.returnCode.empty());
}

class LauncherShop : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the name it chose over the X's, so the template has to be a writable array
    // and not a literal.
    char t[] = "/tmp/est-launch-XXXXXX";
    dir_ = ::mkdtemp(t);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // launcher looks at it.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir_ + "/" + name) << text; }
  std::string dir_;
};

TEST_F(LauncherShop, ADirectoryWithoutAPathTableIsRefusedWithAReason) {
  Settings settings;
  DosPaths paths(dir_, settings);
  LaunchPreparation prep = prepareLaunch(paths, settings);
  EXPECT_FALSE(prep.ok);
  ASSERT_FALSE(prep.notes.empty());
  EXPECT_NE(prep.notes[0].find("drvespec.dat"), std::string::npos);
}

// Files of the shop that are no files: a FIFO is never waited on, a device never read without end,
// a link out of the shop never followed, a runaway file never taken whole. Each is said.
TEST_F(LauncherShop, OutsideFilesAreReadWithinBounds) {
  std::string spec;
  for (int i = 0; i < 39; ++i) spec += "ITEM" + std::to_string(i) + "\r\n";
  write("drvespec.dat", spec);
  // Opening a FIFO for reading normally waits until somebody opens it for writing, and nobody does
  // here.
  ASSERT_EQ(::mkfifo((dir_ + "/CURSOR.COL").c_str(), 0600), 0);
  Settings settings;
  ::alarm(20);  // a read that waits on the FIFO would stop the test here
  LaunchPreparation prep = prepareLaunch(DosPaths(dir_, settings), settings);
  ::alarm(0);
  ASSERT_TRUE(prep.ok);
  EXPECT_EQ(prep.state.colorTable, defaultColourTable());
  ASSERT_FALSE(prep.notes.empty());
  EXPECT_NE(prep.notes[0].find("CURSOR.COL is a FIFO, not a file"), std::string::npos) << prep.notes[0];

  std::filesystem::remove(dir_ + "/drvespec.dat");
  // This link tests both rules at once: its target lies outside the shop, and reading it would
  // never come to an end.
  std::filesystem::create_symlink("/dev/zero", dir_ + "/drvespec.dat");
  prep = prepareLaunch(DosPaths(dir_, settings), settings);
  EXPECT_FALSE(prep.ok);
  ASSERT_FALSE(prep.notes.empty());
  EXPECT_NE(prep.notes[0].find("is a link out of the shop directory"), std::string::npos) << prep.notes[0];
  // Read by its own path, without a link, the device is refused by readWholeFile itself.
  EXPECT_EQ(testsupport::errorOf([] { readWholeFile("/dev/zero"); }), kErrPathFileAccess);

  std::filesystem::remove(dir_ + "/drvespec.dat");
  write("drvespec.dat", spec);
  // The size is 3 GiB, past the range of a 32-bit int, hence the int64_t. It is far over the limit
  // of 1048576 bytes, though the file starts with a good path table.
  std::filesystem::resize_file(dir_ + "/drvespec.dat", int64_t{3} << 30);  // sparse: takes no room
  prep = prepareLaunch(DosPaths(dir_, settings), settings);
  EXPECT_FALSE(prep.ok);
  ASSERT_FALSE(prep.notes.empty());
  EXPECT_NE(prep.notes[0].find("is longer than 1048576 bytes"), std::string::npos) << prep.notes[0];
}

// A shop that this station may only read (another user's, a read-only mount) is started from and
// priced: files that are only read are opened for reading, and nothing is created.
TEST(Launcher, AReadOnlyShopIsStartedFromAndPriced) {
  const testsupport::DemoShop demo;
  const auto before = listFiles(demo.path);
  testsupport::readOnlyTree(demo.dir.path);
  // The result tells which step failed: 1 the preparation, 2 the start of the pricing program, 3
  // its exit status.
  const int rc = testsupport::asReader([&] {
    Settings settings = Settings::load(demo.path);
    if (!prepareLaunch(DosPaths(demo.path, settings), settings).ok) return 1;
    std::string program = std::string(EST_BIN_DIR) + "/estimate-price";
    std::string shop = demo.path;
    std::string job = std::string(EST_SOURCE_DIR) + "/tests/calc/jobs/letterhead.json";
    std::string shopFlag = "--shop";
    // posix_spawn takes pointers to writable characters and a null pointer at the end, so the
    // arguments are kept in named strings that outlive the call.
    char* argv[] = {program.data(), shopFlag.data(), shop.data(), job.data(), nullptr};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &fa, nullptr, argv, environ) != 0) return 2;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 3;
  });
  // Undone before the checks, so the demo shop can be removed afterwards whatever they find.
  testsupport::readOnlyTree(demo.dir.path, false);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(listFiles(demo.path), before);
}

TEST_F(LauncherShop, MonoDisplayReadsCursorMonAndAMissingColourFileFallsBack) {
  std::string spec;
  for (int i = 0; i < 39; ++i) spec += "ITEM" + std::to_string(i) + "\r\n";
  write("DRVESPEC.DAT", spec);  // found whatever its case
  // The 99 stands in the fifteenth place, which is skipped. It must not turn up in the table:
  // entry 14 is 14 and entry 15 is already 16.
  write("cursor.mon", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,99,16,17,18,19\r\n");
  Settings mono = Settings::parse("display = mono\nnetwork = Network Sys\n");
  DosPaths paths(dir_, mono);
  LaunchPreparation prep = prepareLaunch(paths, mono);
  ASSERT_TRUE(prep.ok);
  // The path table counts from zero, so the fourth line of the file is entry 3.
  EXPECT_EQ(prep.state.pathTable[3], "ITEM3");
  EXPECT_EQ(prep.state.colorTable[14], 14);
  EXPECT_EQ(prep.state.colorTable[15], 16);
  EXPECT_EQ(prep.state.networkSetting(), "Network Sys");

  // Default settings ask for the colour file, and this directory has only the mono one.
  Settings colour;
  LaunchPreparation fallback = prepareLaunch(DosPaths(dir_, colour), colour);
  ASSERT_TRUE(fallback.ok);
  EXPECT_EQ(fallback.state.colorTable, defaultColourTable());
  ASSERT_FALSE(fallback.notes.empty());
  EXPECT_NE(fallback.notes.back().find("CURSOR.COL"), std::string::npos);
}

TEST(LauncherCensus, NamesThePresentAndMissingPrograms) {
  RecordingProgramRunner runner;
  runner.setMissing("KORVENTA");
  SharedState s;
  s.pathTable[PathEntry::kWorksheetProgram] = "C:\\KORVENTA.EXE";
  s.pathTable[PathEntry::kCalculationProgram] = "C:\\VASKEROD.EXE";
  ProgramCensus c = takeCensus(runner, s);
  // A missing program is named without its directory and extension.
  EXPECT_EQ(c.missing, std::vector<std::string>{"KORVENTA"});
  // Four present and one missing make five programs, although just two entries of the path table
  // are filled.
  EXPECT_EQ(c.present.size(), 4u);
}

}  // namespace
}  // namespace est
