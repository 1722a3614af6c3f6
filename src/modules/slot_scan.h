#pragma once
// One pass over the slots of the quote files, as the worksheet's retrieve, the filing program's
// lists, the quote search, the purge-list builder and the data tool's quote export make it. The
// files are read a block of slots at a time; the keyboard is polled on the clock (about every
// 50 ms) and what the user sees of the progress (a slot counter, scrolling numbers) is brought up
// to date at most a few dozen times a second, however fast the slots go by. The first slot is
// always shown and followed by a poll, so a key typed ahead of the scan is taken there, and the
// slot where the scan stops is shown once more before it returns.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/record_file.h"

namespace est {

inline constexpr double kScanPollSeconds = 0.05;
inline constexpr double kScanShowSeconds = 1.0 / 30;
// Bytes read at a time over the files of the scan together.
inline constexpr int64_t kScanBlockBytes = 256 * 1024;

// The files a scan reads, open with their own record lengths (128 for the quote file); a file
// left out is not read and its bytes are empty.
struct ScanFiles {
  const RecordFile* quote = nullptr;   // the quote file: records A to E of each slot
  const RecordFile* index = nullptr;   // the quote index file: one record per slot
  const RecordFile* detail = nullptr;  // the quote detail file: records A to E of each slot
};

// One slot as the scan hands it over. The views stay valid until the callback returns.
struct ScannedSlot {
  int64_t slot = 0;
  std::string_view quote;  // records A to E side by side (640 bytes), past the end zero bytes
  std::string_view index;   // the index record (28 bytes)
  std::string_view detail;  // records A to E of the detail file (640 bytes), past the end zero bytes
  // Record k (1 = A .. 5 = E) of the slot in the quote file, and in the detail file.
  std::string_view quoteRecord(int k) const;
  std::string_view detailRecord(int k) const;
};

enum class ScanStep : uint8_t { Next, Stop };

enum class ScanStop : uint8_t {
  End,      // every slot of the range was passed
  BySlot,   // the slot callback stopped it (a match)
  ByKey,    // the key handler stopped it (ESC)
};

// A scan stopped by its slot callback (a page of a list full, a selection to be asked for) goes
// on with a new scan from the slot after `slot`.
struct ScanResult {
  ScanStop reason = ScanStop::End;
  int64_t slot = 0;  // the slot it stopped at; for End the last slot examined (0: none)
  Key key = 0;       // the key that stopped it
};

// What a key polled during the scan does.
struct ScanKeyOutcome {
  bool stop = false;
  int64_t jumpTo = 0;  // above 0: the scan goes on from this slot (the first slot of a range
                       // below it, the last one above it)
};

struct SlotScan {
  ScanFiles files;
  int64_t first = 1;  // the range, first <= last; empty when last < first
  int64_t last = 0;
  bool descending = false;

  // Called for every slot, in order.
  std::function<ScanStep(const ScannedSlot&)> onSlot;
  // Called with each key polled; without it the keyboard is not polled.
  std::function<ScanKeyOutcome(Key key, int64_t slot)> onKey;
  // Brings the progress up to date: the slots examined since the last call, from..to in the
  // order of the scan (from == to for one slot). The scan presents the console after it.
  std::function<void(int64_t from, int64_t to)> onProgress;
};

ScanResult runSlotScan(const SlotScan& scan, Console& console, const Clock& clock);

}  // namespace est
