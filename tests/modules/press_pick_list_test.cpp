#include "modules/press_pick_list.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/virtual_console.h"
#include "shared/cost_file.h"

namespace est {
namespace {

// Presses 1 and 2 set up; slot 3 holds a description but no "/" in its plate field; the rest of
// the slots were never used.
std::string costRecord(int64_t n) {
  std::string rec(kCostRecordLength, '\0');
  if (n == 1 || n == 2 || n == 3) {
    writeText(rec, PressField::kDescription,
              n == 1   ? "AB DICK 360"
              : n == 2 ? "HEIDEL SM74-4"
                       : "OLD PRESS");
    writeText(rec, PressField::kMetalPlateSpec, n == 3 ? "12" : "12/50");
  }
  return rec;
}

TEST(PressPickList, StandsOnRows1To16AndColumns52To80) {
  VirtualConsole vc;
  showPressPickList(vc, "", costRecord);
  EXPECT_EQ(vc.textUtf8(1, 52, 29), "╓───────────────────────────╖");
  EXPECT_EQ(vc.textUtf8(2, 52, 29), "║ #    Press Description    ║");
  EXPECT_EQ(vc.textUtf8(4, 52, 29), "║ 1  │ AB DICK 360          ║");
  EXPECT_EQ(vc.textUtf8(5, 52, 29), "║ 2  │ HEIDEL SM74-4        ║");
  // Without "/" in the plate field only the number shows, whatever the description says.
  EXPECT_EQ(vc.textUtf8(6, 52, 29), "║ 3  │                      ║");
  EXPECT_EQ(vc.textUtf8(13, 52, 29), "║ 10 │                      ║");
  EXPECT_EQ(vc.textUtf8(15, 52, 29), "║     Active Press Files    ║");
  EXPECT_EQ(vc.textUtf8(16, 52, 29), "╙───────────────────────────╜");
  EXPECT_EQ(vc.text(17, 52, 29), std::string(29, ' '));
  EXPECT_EQ(vc.text(1, 1, 51), std::string(51, ' '));
}

TEST(PressPickList, ThePathTablesEntry0MovesIt) {
  VirtualConsole vc;
  showPressPickList(vc, "2,-3", costRecord);
  EXPECT_EQ(vc.textUtf8(3, 49, 29), "╓───────────────────────────╖");
  EXPECT_EQ(vc.textUtf8(6, 49, 29), "║ 1  │ AB DICK 360          ║");
  EXPECT_EQ(vc.textUtf8(18, 49, 29), "╙───────────────────────────╜");
  EXPECT_EQ(pickListPlace("x"), (PickListPlace{0, 0}));
  EXPECT_EQ(pickListPlace(" 5"), (PickListPlace{5, 0}));
}

TEST(PressPickList, APlaceOffTheScreenDrawsWhatFitsAndNoMore) {
  VirtualConsole vc;
  showPressPickList(vc, "20,20", costRecord);
  EXPECT_EQ(vc.textUtf8(21, 72, 9), "╓────────");
  EXPECT_EQ(vc.textUtf8(24, 73, 4), " 1  ");
  showPressPickList(vc, "-5,-60", costRecord);
  // Its first rows and columns lie off the screen: press 3's row is row 1, its right edge
  // column 20.
  EXPECT_EQ(vc.textUtf8(1, 1, 20), "                   ║");
}

}  // namespace
}  // namespace est
