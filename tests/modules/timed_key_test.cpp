/*
 * Checks a timed key read against clocks the tests control. The reader gets both the console and
 * the clock, so a test can queue a key or none and then tell from the clock how long the wait
 * lasted.
 */
#include "modules/timed_key.h"

#include <gtest/gtest.h>

#include "platform/virtual_console.h"

namespace est {
namespace {

TEST(TimedKey, NoKeyWithinTheTimeAnswersNothing) {
  VirtualConsole vc;
  FixedClock clock("12-31-2026", 9 * 3600.0);
  EXPECT_EQ(readKeyWithin(vc, clock, 8), std::nullopt);
  EXPECT_GE(clock.secondsSinceMidnight(), 9 * 3600.0 + 8);
  EXPECT_LT(clock.secondsSinceMidnight(), 9 * 3600.0 + 8.1);
}

TEST(TimedKey, AKeyTypedIsTakenAtOnce) {
  VirtualConsole vc;
  FixedClock clock;
  const double start = clock.secondsSinceMidnight();
  vc.type("y");
  EXPECT_EQ(readKeyWithin(vc, clock, 8), 'y');
  EXPECT_EQ(clock.secondsSinceMidnight(), start);
}

TEST(TimedKey, AWaitAcrossMidnightEndsOnTime) {
  VirtualConsole vc;
  // The clock passes midnight (it is only ever read as seconds since then) after two seconds.
  class WrappingClock : public Clock {
   public:
    std::string date() const override { return "12-31-2026"; }
    // At midnight the reading drops to 0, so a plain difference from the start at 86398 would turn
    // negative and the wait would run on.
    double secondsSinceMidnight() const override { return seconds_ >= 86400 ? seconds_ - 86400 : seconds_; }
    void pause(double s) override { seconds_ += s; }
    double seconds_ = 86398.0;
  } wrapping;
  EXPECT_EQ(readKeyWithin(vc, wrapping, 8), std::nullopt);
  // seconds_ itself does not wrap, so it gives the whole wait.
  EXPECT_GE(wrapping.seconds_, 86398.0 + 8);
  EXPECT_LT(wrapping.seconds_, 86398.0 + 8.1);
}

}  // namespace
}  // namespace est
