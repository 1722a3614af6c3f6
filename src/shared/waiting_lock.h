#pragma once
// A record lock asked for again while another station holds it. Stations hold a record lock only
// for the moment of their own read-change-write, so a refusal is tried again for a few seconds
// before it counts as "File In Use" (error 70, for the caller's error handler).
#include <cstdint>

#include "platform/clock.h"
#include "platform/record_file.h"

namespace est {

inline constexpr int kLockAttempts = 250;
inline constexpr double kLockRetryPause = 0.02;

void lockRecordWaiting(RecordFile& file, int64_t n, Clock& clock);

}  // namespace est
