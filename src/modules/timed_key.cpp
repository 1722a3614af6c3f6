/*
 * Polls the keyboard against a deadline; the poll comes before the time check, so a waiting key
 * wins even with a limit of zero.
 */
#include "modules/timed_key.h"

namespace est {

namespace {

constexpr double kSecondsPerDay = 86400;
constexpr double kPollPause = 0.05;

}  // namespace

std::optional<Key> readKeyWithin(Console& console, Clock& clock, double seconds) {
  console.present();
  const double start = clock.secondsSinceMidnight();
  for (;;) {
    if (const Key k = console.pollKey()) return k;
    double waited = clock.secondsSinceMidnight() - start;
    // From 86395 to 5 gives -86390, corrected to 10.
    if (waited < 0) waited += kSecondsPerDay;
    if (waited >= seconds) return std::nullopt;
    clock.pause(kPollPause);
  }
}

}  // namespace est
