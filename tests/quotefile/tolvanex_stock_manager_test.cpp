// The quote filing program's way into the Stock Manager with its installed boxes: the Tools
// menu's "Stock Manager" (up from its first item), the password box of its own copy, the Stock
// Manager, and the menu again.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "launcher/launcher.h"
#include "platform/record_file.h"
#include "platform/virtual_platform.h"
#include "quotefile/tolvanex.h"
#include "shared/stock_file.h"
#include "support/demo_shop.h"

namespace est {
namespace {

class TolvanexStockManager : public ::testing::Test {
 protected:
  void SetUp() override {
    LaunchPreparation launch = prepareLaunch(vp_.paths, vp_.settings);
    ASSERT_TRUE(launch.ok);
    state_ = launch.state;
    options_ = tolvanexOptions();
  }
  std::optional<ProgramStart> run(std::string_view keys) {
    vp_.console.script(keys);
    Platform p = vp_.platform();
    try {
      runTolvanex(state_, p, options_);
    } catch (const ProgramReplaced& r) {
      return r.start;
    }
    return std::nullopt;
  }
  StockItem ivory() const {
    RecordFile file(vp_.paths.resolve(state_.pathTable[PathEntry::kStockFile]),
                    kStockFileRecordLength);
    return readStockItem(file.read(28));
  }

  testsupport::DemoShop shop_;
  VirtualPlatform vp_{shop_.path};
  SharedState state_;
  TolvanexOptions options_;
};

TEST_F(TolvanexStockManager, ThePasswordOpensTheStockManagerAndTheMenuComesBack) {
  // 2000 sheets of 2000 a carton; Esc in the Stock Manager, then at the menu.
  const std::optional<ProgramStart> next =
      run("T8{Enter}PRESSMAN{Enter}R28{Enter}2000{Enter}{Enter}{Esc}{Esc}");
  ASSERT_TRUE(next.has_value());
  EXPECT_EQ(state_.returnCode, "60");  // Esc at the menu
  EXPECT_EQ(vp_.console.keysLeft(), 0u);
  EXPECT_EQ(ivory().currentCartons(), 5);
}

TEST_F(TolvanexStockManager, AShortEntryIsRefusedWithItsOwnToneAndTheWorksheetTakesOver) {
  const std::optional<ProgramStart> next = run("T8{Enter}PRES{Enter}");
  ASSERT_TRUE(next.has_value());
  EXPECT_EQ(next->name, state_.pathTable[PathEntry::kWorksheetProgram]);
  EXPECT_EQ(state_.returnCode, "60");
  bool heard = false;
  for (const ToneRecord& t : vp_.console.tones()) heard = heard || t == ToneRecord{131, 5};
  EXPECT_TRUE(heard);
  EXPECT_EQ(ivory().currentCartons(), 4);
}

}  // namespace
}  // namespace est
