#include "modules/maintenance_password.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/file_maintenance.h"
#include "platform/cp437.h"
#include "platform/record_file.h"
#include "platform/virtual_platform.h"
#include "shared/cost_file.h"
#include "support/demo_shop.h"
#include "support/expected_screen.h"
#include "support/temp_dir.h"

namespace est {
namespace {

const ColorTable kColors{0, 15, 1, 0, 0, 14, 4, 0, 0, 11, 1, 7, 1};
const std::string kStored = "PRESSMAN" + std::string(17, ' ');

struct Box {
  VirtualConsole console;
  bool opened = false;
  bool run(std::string_view keys, PasswordBoxCopy copy = PasswordBoxCopy::Worksheet,
           std::string_view stored = kStored, int column = 0, int row = 0) {
    console.script(keys);
    opened = askMaintenancePassword(console, kColors, column, row, stored, copy);
    EXPECT_EQ(console.keysLeft(), 0u);
    return opened;
  }
};

TEST(MaintenancePassword, WhatOpensTheMaintenanceAreaAndTheToneOfEachAnswer) {
  using C = PasswordBoxCopy;
  struct Case {
    const char* keys;
    C copy;
    bool opens;
    std::vector<ToneRecord> tones;
  };
  const std::vector<ToneRecord> opened{{150, 5}}, refused{{130, 5}};
  const Case cases[] = {
      {"PRESS{Enter}", C::Worksheet, true, opened},    // five letters of eight
      {"PRESSMAN{Enter}", C::Worksheet, true, opened},
      {"PRESS{#10}", C::QuoteFiling, true, opened},    // a line feed ends it too
      {"PRES{Enter}", C::Worksheet, false, refused},   // four letters
      {"PRES{Enter}", C::QuoteFiling, false, {{131, 5}}},
      {"press{Enter}", C::Worksheet, false, refused},  // the wrong case
      {"pressman{Enter}", C::QuoteFiling, false, refused},
      {"PRESX{Enter}", C::Worksheet, false, refused},
      {"PRES{Up}{Enter}", C::Worksheet, false, refused},  // an extended key matches nothing
      {"PRESSMANX", C::Worksheet, false, {{135, 5}}},     // the ninth character ends the box
      {"PRE{Esc}", C::QuoteFiling, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Box box;
    EXPECT_EQ(box.run(c.keys, c.copy), c.opens);
    EXPECT_EQ(box.console.tones(), c.tones);
  }
}

TEST(MaintenancePassword, ABlankStoredPasswordOpensNothing) {
  for (const std::string& stored : {std::string(25, ' '), std::string(25, '\0'), std::string()}) {
    Box box;
    EXPECT_FALSE(box.run("     {Enter}", PasswordBoxCopy::Worksheet, stored));
  }
}

TEST(MaintenancePassword, TheEntryShowsAsXOnlyAndTheBoxStandsWhereAsked) {
  Box box;
  box.run("PRESSMAN{Enter}");
  const auto& shots = box.console.screensAtReads();
  EXPECT_TRUE(testsupport::matchesScreen(
      shots.back(), std::string(EST_SOURCE_DIR) + "/tests/modules/expected/password_box.txt"));
  EXPECT_EQ(shots.back().text(15, 40, 11), "xxxxxxxx___");
  EXPECT_EQ(shots.back().cursorRow, 15);
  EXPECT_EQ(shots.back().cursorCol, 48);
  EXPECT_TRUE(shots.back().cursorVisible);
  for (const ScreenShot& shot : shots) {
    for (const std::string& row : shot.rows) EXPECT_EQ(row.find("PRES"), std::string::npos);
  }
  // The command ST puts it at column 20, row 5.
  Box st;
  st.run("{Esc}", PasswordBoxCopy::Worksheet, kStored, 20, 5);
  EXPECT_EQ(utf8FromCp437(st.console.text(3, 14, 1)), "╓");
  EXPECT_EQ(utf8FromCp437(st.console.text(6, 20, 1)), "╔");
  EXPECT_EQ(st.console.text(13, 29, 11), "___________");
}

TEST(MaintenancePassword, TheStoredPasswordIsTheCostFilesRecord22) {
  testsupport::DemoShop demo;
  VirtualPlatform vp(demo.path);
  EXPECT_EQ(readMaintenancePassword(vp.paths), kStored);

  testsupport::TempDir empty;
  VirtualPlatform none(empty.path);
  EXPECT_EQ(readMaintenancePassword(none.paths), "");
  EXPECT_FALSE(fileExists(empty / "COSTFILE.DAT"));  // not created by asking
  writeFileAtomically(empty / "COSTFILE.DAT", std::string(21 * 128, ' '));
  EXPECT_EQ(readMaintenancePassword(none.paths), "");
}

TEST(MaintenancePassword, FileMaintenanceRequest5SetsTwoOnlyWhenTheBoxOpens) {
  testsupport::DemoShop demo;
  VirtualPlatform vp(demo.path);
  Platform p = vp.platform();
  PathTable paths;
  int mode = maintenance_request::kPasswordBox;
  vp.console.script("PRESS{Enter}");
  runFileMaintenance(p, mode, 0, 0, kColors, paths);
  EXPECT_EQ(mode, maintenance_request::kAccessGranted);
  mode = maintenance_request::kPasswordBox;
  vp.console.script("PRESX{Enter}");
  runFileMaintenance(p, mode, 0, 0, kColors, paths);
  EXPECT_EQ(mode, maintenance_request::kPasswordBox);
  // The quote filing program's copy has no inventory modifications.
  mode = maintenance_request::kInventoryModifications;
  runFileMaintenance(p, mode, 0, 0, kColors, paths, PasswordBoxCopy::QuoteFiling);
  EXPECT_EQ(vp.console.keysLeft(), 0u);
}

}  // namespace
}  // namespace est
