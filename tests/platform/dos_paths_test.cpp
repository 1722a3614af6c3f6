#include "platform/dos_paths.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/error.h"

namespace est {
namespace {

using testsupport::TempDir;

void touch(const std::string& path) { std::ofstream(path) << "x"; }

int errorOf(const DosPaths& paths, const std::string& name) {
  try {
    paths.resolve(name);
  } catch (const BasicError& e) {
    return e.number();
  }
  return 0;
}

class DosPathsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The shop as an old DOS directory copied over: names in any case.
    std::filesystem::create_directories(shop.path + "/Est/data");
    touch(shop.path + "/Est/costfile.dat");
    touch(shop.path + "/Est/data/Purge.Dat");
    touch(shop.path + "/KVMACRO.DAT");
    std::filesystem::create_directories(drive.path + "/ACCT");
    touch(drive.path + "/ACCT/Client.dat");
    settings.drives['C'] = shop.path;
    settings.drives['F'] = drive.path;
  }
  TempDir shop;
  TempDir drive;
  Settings settings;
};

TEST_F(DosPathsTest, MatchesExistingNamesWithoutRegardToCase) {
  const DosPaths paths(shop.path, settings);
  const struct {
    const char* dos;
    std::string host;
  } cases[] = {
      {"C:\\EST\\COSTFILE.DAT", shop.path + "/Est/costfile.dat"},
      {"c:\\est\\DATA\\purge.dat", shop.path + "/Est/data/Purge.Dat"},
      {"C:/Est/CostFile.Dat", shop.path + "/Est/costfile.dat"},
      {"F:\\acct\\CLIENT.DAT", drive.path + "/ACCT/Client.dat"},
      {"kvmacro.dat", shop.path + "/KVMACRO.DAT"},
      {"EST\\COSTFILE.DAT", shop.path + "/Est/costfile.dat"},
      {"\\EST\\COSTFILE.DAT", shop.path + "/Est/costfile.dat"},
      {"C:EST\\COSTFILE.DAT", shop.path + "/Est/costfile.dat"},
      {"C:\\EST\\\\.\\COSTFILE.DAT", shop.path + "/Est/costfile.dat"},
      {"C:\\EST\\COSTFILE.DAT      ", shop.path + "/Est/costfile.dat"},
  };
  for (const auto& c : cases) EXPECT_EQ(paths.resolve(c.dos), c.host) << c.dos;
}

TEST_F(DosPathsTest, NewNamesKeepTheSpellingGiven) {
  const DosPaths paths(shop.path, settings);
  EXPECT_EQ(paths.resolve("C:\\EST\\NEWQUOTE.DAT"), shop.path + "/Est/NEWQUOTE.DAT");
  EXPECT_EQ(paths.resolve("C:\\NODIR\\Sub\\FILE.DAT"), shop.path + "/NODIR/Sub/FILE.DAT");
}

TEST_F(DosPathsTest, AnExactSpellingWinsOverOtherCases) {
  touch(shop.path + "/dup.dat");
  touch(shop.path + "/DUP.DAT");
  const DosPaths paths(shop.path, settings);
  EXPECT_EQ(paths.resolve("dup.dat"), shop.path + "/dup.dat");
  EXPECT_EQ(paths.resolve("DUP.DAT"), shop.path + "/DUP.DAT");
  EXPECT_EQ(paths.resolve("Dup.dat"), shop.path + "/DUP.DAT");  // the first in byte order
}

TEST_F(DosPathsTest, DriveWithoutSettingIsTheShopDirectory) {
  const DosPaths paths(shop.path, Settings{});
  EXPECT_EQ(paths.resolve("D:\\EST\\COSTFILE.DAT"), shop.path + "/Est/costfile.dat");
  EXPECT_EQ(paths.resolve("F:\\ACCT\\CLIENT.DAT"), shop.path + "/ACCT/CLIENT.DAT");
}

TEST_F(DosPathsTest, RelativeDriveDirectoryIsInsideTheShop) {
  Settings s;
  s.drives['E'] = "Est/";
  const DosPaths paths(shop.path, s);
  EXPECT_EQ(paths.resolve("E:\\COSTFILE.DAT"), shop.path + "/Est/costfile.dat");
}

// The path table is a file of the shared shop directory: what it names stays inside the drives.
TEST_F(DosPathsTest, NamesThatLeaveTheirDriveAreRefused) {
  TempDir outside;
  touch(outside.path + "/x");
  std::filesystem::create_directory_symlink(outside.path, shop.path + "/Est/elsewhere");
  std::filesystem::create_symlink(outside.path + "/x", shop.path + "/Est/LINKED.DAT");
  std::filesystem::create_directory_symlink(shop.path + "/Est/data", shop.path + "/Est/inside");
  const DosPaths paths(shop.path + "/Est", settings);
  const struct {
    const char* dos;
    int error;
  } cases[] = {
      {"..\\kvmacro.dat", kErrBadFileName},
      {"DATA\\..\\COSTFILE.DAT", kErrBadFileName},
      {"C:\\..\\victim\\x", kErrBadFileName},
      {"C:\\EST\\..\\..\\x", kErrBadFileName},
      {"F:\\ACCT\\..\\..\\x", kErrBadFileName},
      {"elsewhere\\x", kErrBadFileName},
      {"ELSEWHERE\\NEW.DAT", kErrBadFileName},
      {"LINKED.DAT", kErrBadFileName},
      {"inside\\purge.dat", 0},  // a link that stays inside the drive is followed
      {"C:\\EST\\COSTFILE.DAT", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(errorOf(paths, c.dos), c.error) << c.dos;
  try {
    paths.resolve("C:\\..\\victim\\x");
  } catch (const BasicError& e) {
    EXPECT_EQ(e.plain(), "\"\\..\\victim\\x\" climbs out of drive C:");
  }
}

TEST_F(DosPathsTest, BadNamesRaiseError64) {
  const DosPaths paths(shop.path, settings);
  EXPECT_EQ(errorOf(paths, ""), kErrBadFileName);
  EXPECT_EQ(errorOf(paths, "     "), kErrBadFileName);
  EXPECT_EQ(errorOf(paths, std::string("COST\0FILE.DAT", 13)), kErrBadFileName);
  EXPECT_EQ(errorOf(paths, std::string("COSTFILE.DAT\0\0\0", 15)), kErrBadFileName);
}

TEST(ProgramBaseNameTest, DropsDriveFoldersAndExtension) {
  const struct {
    const char* dos;
    const char* base;
  } cases[] = {
      {"C:\\EST\\KORVENTA.EXE", "KORVENTA"},
      {"c:\\est\\vaskerod.exe   ", "VASKEROD"},
      {"/usr/local/bin/tolvanex", "TOLVANEX"},
      {"D:HESTRIKO.BAT", "HESTRIKO"},
      {"MENU.EXE", "MENU"},
      {"kvhelp", "KVHELP"},
      {"C:\\EST.DIR\\DORNAV", "DORNAV"},
      {"C:\\", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(programBaseName(c.dos), c.base) << c.dos;
}

}  // namespace
}  // namespace est
