// The Tools menu of the installed programs on the demo shop: from KORVENTA's master menu into the
// ledger of one of the shop's customers, and from TOLVANEX's menu into the calculator, with the
// programs handing over to each other as the real ones do.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "launcher/launcher.h"
#include "platform/cp437.h"
#include "platform/virtual_platform.h"
#include "quotefile/tolvanex.h"
#include "suite/driver.h"
#include "support/demo_shop.h"
#include "worksheet/korventa_session.h"

namespace est {
namespace {

class ToolsFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    vp_ = std::make_unique<VirtualPlatform>(shop_.path);
    platform_ = std::make_unique<Platform>(vp_->platform());
    LaunchPreparation launch = prepareLaunch(vp_->paths, vp_->settings);
    ASSERT_TRUE(launch.ok);
    state_ = launch.state;
    registry_.add(kKorventaName, [](SharedState& s, Platform& p) { return runKorventa(s, p); });
    registry_.add(kTolvanexName, [](SharedState& s, Platform& p) { return runTolvanex(s, p); });
  }

  DriverRun run(std::string_view script) {
    vp_->console.functionKeys().defineSuiteKeys();
    vp_->console.script(script);
    ProgramDriver driver(registry_);
    DriverRun r = driver.run(state_.pathTable[PathEntry::kWorksheetProgram], state_, *platform_);
    EXPECT_EQ(vp_->console.keysLeft(), 0u);
    return r;
  }
  // The last screen at a key read that shows the text (and not the other).
  const ScreenShot* shotWith(std::string_view cp437, std::string_view without = {}) const {
    const auto& shots = vp_->console.screensAtReads();
    auto shows = [](const ScreenShot& shot, std::string_view text) {
      for (const std::string& row : shot.rows)
        if (row.find(text) != std::string::npos) return true;
      return false;
    };
    for (auto it = shots.rbegin(); it != shots.rend(); ++it) {
      if (shows(*it, cp437) && (without.empty() || !shows(*it, without))) return &*it;
    }
    return nullptr;
  }

  testsupport::DemoShop shop_;
  std::unique_ptr<VirtualPlatform> vp_;
  std::unique_ptr<Platform> platform_;
  SharedState state_;
  ProgramRegistry registry_;
};

TEST_F(ToolsFlow, F2OnTheMasterMenuOpensTheLedgerOfADemoCustomer) {
  // F2, the ledger, the school district's account, its list from the end; then out again.
  const DriverRun r = run("{F2}{Enter}BLUE{Enter}YL{End}{Esc}{Esc}{Enter}{Esc}X");
  EXPECT_EQ(r.programsRun, (std::vector<std::string>{"KORVENTA"}));
  const ScreenShot* list = shotWith("Last Rec Displayed:");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->text(3, 13, 5), "00002") << list->dump();
  EXPECT_EQ(list->text(3, 30, 18), "BLUE RIDGE SCHOOLS");
  EXPECT_EQ(list->text(2, 12, 3), " 40");
  EXPECT_EQ(list->text(2, 39, 3), " 40");
  // Every row of the last page holds an entry with a date and an amount.
  for (int row = 7; row <= 21; ++row) {
    EXPECT_EQ(list->text(row, 14, 1), "/") << list->dump();
    EXPECT_NE(list->text(row, 67, 11).find('$'), std::string::npos) << list->dump();
  }
  // Back on the master menu after the Tools menu's Esc.
  EXPECT_NE(vp_->console.screensAtReads().back().dump().find("F U L L   P R O D U C T I O N"), std::string::npos);
}

TEST_F(ToolsFlow, TOnTheQuoteFilersMenuOpensTheCalculator) {
  // 6: the quote filer; T, the calculator; Esc twice back to its menu, Esc to KORVENTA, X.
  const DriverRun r = run("6T{Down}{Down}{Enter}5+3*2={Esc}{Esc}{Esc}X");
  EXPECT_EQ(r.programsRun, (std::vector<std::string>{"KORVENTA", "TOLVANEX", "KORVENTA"}));
  // The calculator's window at its Esc, before the Tools menu is drawn over it again.
  const auto& shots = vp_->console.screensAtReads();
  ASSERT_GE(shots.size(), 4u);
  const ScreenShot& calculator = shots[shots.size() - 4];
  EXPECT_EQ(calculator.text(18, 1, 27), cp437FromUtf8("║ ╓───── * USAGE * ─────╖ ║")) << calculator.dump();
  EXPECT_EQ(calculator.text(13, 7, 17), std::string(15, ' ') + "16") << calculator.dump();
  EXPECT_EQ(calculator.text(6, 23, 27), cp437FromUtf8("╓─────────────────────────╖"));
}

TEST_F(ToolsFlow, TheWorksheetsTCommandOpensTheToolsMenuAndTheWorksheetIsDrawnAgain) {
  // Sheet work in practice mode, no customer, no description; T at the command prompt; the
  // calendar, then out.
  const DriverRun r = run("E11{Esc}{Esc}T{Enter}{Down}{Enter}{Esc}{Esc}{Esc}X");
  EXPECT_EQ(r.programsRun, (std::vector<std::string>{"KORVENTA"}));
  const ScreenShot* calendar = shotWith(" Sun   Mon   Tue   Wed   Thu   Fri   Sat ");
  ASSERT_NE(calendar, nullptr) << vp_->console.screensAtReads().back().dump();
  EXPECT_EQ(calendar->text(5, 19, 41), "         * * December, 2026 * *          ") << calendar->dump();
}

}  // namespace
}  // namespace est
