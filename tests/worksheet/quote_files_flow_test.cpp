// Whole-suite flows over the quote files, with the real programs handing over to each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/launcher.h"
#include "platform/record_file.h"
#include "platform/virtual_platform.h"
#include "purge/hestriko.h"
#include "quotefile/tolvanex.h"
#include "suite/driver.h"
#include "support/demo_shop.h"
#include "worksheet/korventa_session.h"

namespace est {
namespace {

TEST(QuoteFilesFlow, ThePurgeListBuilderStartedFromTheMasterMenuGoesBackToTheFilingMenu) {
  testsupport::DemoShop shop;
  VirtualPlatform vp(shop.path);
  LaunchPreparation launch = prepareLaunch(vp.paths, vp.settings);
  ASSERT_TRUE(launch.ok);
  SharedState state = launch.state;
  ProgramRegistry registry;
  registry.add(kKorventaName, [](SharedState& s, Platform& p) { return runKorventa(s, p); });
  registry.add(kTolvanexName, [](SharedState& s, Platform& p) { return runTolvanex(s, p); });
  registry.add(kHestrikoName, [](SharedState& s, Platform& p) { return runHestriko(s, p); });
  // Master menu 6, filing menu 5; back at the filing menu ESC, then X at the master menu.
  vp.console.script("65{Esc}X");
  ProgramDriver driver(registry);
  const DriverRun run = driver.run(state.pathTable[PathEntry::kWorksheetProgram], state, vp.platform());
  EXPECT_EQ(run.programsRun, (std::vector<std::string>{"KORVENTA", "TOLVANEX", "HESTRIKO", "KORVENTA",
                                                       "TOLVANEX", "KORVENTA"}));
  EXPECT_EQ(vp.console.keysLeft(), 0u);
  EXPECT_TRUE(fileExists(vp.paths.resolve("purge.dat")));
  // The ESC was read at the filing menu the builder led back to.
  const auto& shots = vp.console.screensAtReads();
  ASSERT_GE(shots.size(), 2u);
  EXPECT_NE(shots[shots.size() - 2].dump().find("F I L E   Q U O T E S"), std::string::npos)
      << shots[shots.size() - 2].dump();
}

}  // namespace
}  // namespace est
