// The installed KORVENTA's file maintenance on the demo shop: the password box before the file-
// maintenance program, before inventory modifications (ST) and before the Stock Manager; what
// the Stock Manager changes is what the next calculation counts on hand.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calc/vaskerod.h"
#include "launcher/launcher.h"
#include "platform/cp437.h"
#include "platform/record_file.h"
#include "platform/virtual_platform.h"
#include "shared/stock_file.h"
#include "suite/driver.h"
#include "support/demo_shop.h"
#include "worksheet/erased_worksheet.h"
#include "worksheet/korventa_session.h"
#include "worksheet/korventa_windows.h"

namespace est {
namespace {

// The demo shop's paper 28: 24# bond ivory, 2000 sheets a carton, 4 cartons, $39.80 a thousand.
constexpr int kIvory = 28;

class FileMaintenance : public ::testing::Test {
 protected:
  void SetUp() override {
    vp_ = std::make_unique<VirtualPlatform>(shop_.path);
    LaunchPreparation launch = prepareLaunch(vp_->paths, vp_->settings);
    ASSERT_TRUE(launch.ok);
    state_ = launch.state;
    state_.todayDate = "12/31/26";
    platform_ = std::make_unique<Platform>(vp_->platform());
    k_ = std::make_unique<KorventaSession>(state_, *platform_, korventaWindows());
    openCostFile(*k_);
    stockBefore_ = stockFile();
  }
  std::string stockFile() const {
    return readWholeFile(vp_->paths.resolve(state_.pathTable[PathEntry::kStockFile])).value_or("");
  }
  StockItem ivory() const {
    RecordFile file(vp_->paths.resolve(state_.pathTable[PathEntry::kStockFile]),
                    kStockFileRecordLength);
    return readStockItem(file.read(kIvory));
  }
  std::optional<ProgramStart> fromMenu(std::string_view keys) {
    vp_->console.script(keys);
    try {
      masterMenu(*k_, Flow::MasterMenuEntry);
    } catch (const ProgramReplaced& r) {
      return r.start;
    }
    return std::nullopt;
  }
  std::string at(const ScreenShot& shot, int row, int col, int length) const {
    return utf8FromCp437(shot.text(row, col, length));
  }
  const ScreenShot* shotWith(std::string_view utf8) const {
    const std::string text = cp437FromUtf8(utf8);
    for (const ScreenShot& shot : vp_->console.screensAtReads()) {
      for (const std::string& row : shot.rows)
        if (row.find(text) != std::string::npos) return &shot;
    }
    return nullptr;
  }

  testsupport::DemoShop shop_;
  std::unique_ptr<VirtualPlatform> vp_;
  std::unique_ptr<Platform> platform_;
  SharedState state_;
  std::unique_ptr<KorventaSession> k_;
  std::string stockBefore_;
};

TEST_F(FileMaintenance, MasterMenuItem5StartsTheFileMaintenanceProgramOnlyWithThePassword) {
  EXPECT_FALSE(fromMenu("5PRES{Enter}X").has_value());
  EXPECT_EQ(vp_->console.tones().back(), (ToneRecord{130, 5}));
  const ScreenShot* box = shotWith("║ ║ Enter Password Below  ║ ║");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(at(*box, 5, 25, 1), "╓");  // the usual place
  const std::optional<ProgramStart> start = fromMenu("5PRESSMAN{Enter}");
  ASSERT_TRUE(start.has_value());
  EXPECT_EQ(start->name, state_.pathTable[PathEntry::kFileMaintenanceProgram]);
}

TEST_F(FileMaintenance, STOpensInventoryModificationsBehindThePassword) {
  testsupport::openErasedWorksheet(*k_, 1, "1");
  vp_->console.script("ST{Enter}PRESS{Enter}R28{Enter}{Down}{Down}{Down}{Down}45{Enter}P{Esc}");
  EXPECT_EQ(commandPrompt(*k_, Flow::CommandPrompt), Flow::ShowWorksheet);
  EXPECT_EQ(vp_->console.keysLeft(), 0u);
  EXPECT_EQ(ivory().costPerM(1), 45);
  EXPECT_EQ(ivory().costPerM(3), 45);
  // The box at column 20, row 5, the window at column 8, row 3.
  const ScreenShot* box = shotWith("║ ║ Enter Password Below  ║ ║");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(at(*box, 3, 14, 1), "╓");
  const ScreenShot* window = shotWith("Inventory Modifications");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(at(*window, 5, 8, 21), "  ║       Inventory M");

  // Without the password: the master menu, and the stock file as it was.
  SetUp();
  testsupport::openErasedWorksheet(*k_, 1, "1");
  vp_->console.script("ST{Enter}PRESSMEN{Enter}");
  EXPECT_EQ(commandPrompt(*k_, Flow::CommandPrompt), Flow::MasterMenu);
  EXPECT_EQ(stockFile(), stockBefore_);
}

// The whole way in one process: the Tools menu's "Stock Manager" (up from the first item), the
// password, a depletion of 2500 sheets of the ivory bond; then a worksheet on that paper (no
// customer: ESC at the customer box), calculated, shows what is left on hand.
TEST_F(FileMaintenance, ADepletionIsWhatTheNextCalculationHasOnHand) {
  ProgramRegistry registry;
  registry.add(kKorventaName, [](SharedState& s, Platform& p) { return runKorventa(s, p); });
  registry.add(kVaskerodName, [](SharedState& s, Platform& p) { return runVaskerod(s, p); });
  vp_->console.script(
      "T8{Enter}PRESSMAN{Enter}R28{Enter}-2500{Enter}{Enter}{Esc}"
      "11{Esc}{Esc}B1{Enter}0028/{Enter}Q"
      "Q{Enter}E{Enter}X");
  ProgramDriver driver(registry);
  const DriverRun run =
      driver.run(state_.pathTable[PathEntry::kWorksheetProgram], state_, *platform_);
  EXPECT_EQ(run.programsRun, (std::vector<std::string>{"KORVENTA", "VASKEROD", "KORVENTA"}));
  EXPECT_EQ(vp_->console.keysLeft(), 0u);

  const StockItem after = ivory();
  EXPECT_EQ(after.currentCartons(), 2.75f);
  EXPECT_EQ(after.values[13], 2.75f);
  const StockItem before = readStockItem(stockBefore_.substr((kIvory - 1) * kStockRecordLength));
  EXPECT_EQ(after.monthlyUsage[12], before.monthlyUsage[12] + 1.25f);  // December, today
  const ScreenShot* calculated = shotWith("PRICING STRUCTURE");
  ASSERT_NE(calculated, nullptr);
  EXPECT_EQ(at(*calculated, 22, 56, 18), "PARS ON HAND: 5500");
}

}  // namespace
}  // namespace est
