#pragma once
// A key wait with a time limit, made of the key poll and the clock: the question boxes that
// answer for the user when nobody is at the keyboard (the multi-job box gives "N" after 8 s).
#include <optional>

#include "platform/clock.h"
#include "platform/console.h"

namespace est {

// The first key typed within `seconds`, or nullopt when the time ran out. The clock is read as
// seconds since midnight, so a wait across midnight still ends on time. Between polls the clock
// is paused briefly, which lets a fixed clock of the tests move on.
std::optional<Key> readKeyWithin(Console& console, Clock& clock, double seconds);

}  // namespace est
