/*
 * Retries a refused record lock with a pause between attempts; other errors, and the last refusal,
 * go to the caller.
 */
#include "shared/waiting_lock.h"

#include "platform/error.h"

namespace est {

void lockRecordWaiting(RecordFile& file, int64_t n, Clock& clock) {
  for (int attempt = 1;; ++attempt) {
    try {
      file.lockRecord(n);
      return;
    } catch (const BasicError& e) {
      if (e.number() != kErrPermissionDenied || attempt >= kLockAttempts) throw;
      clock.pause(kLockRetryPause);
    }
  }
}

}  // namespace est
