// The slot scan in process over the quote index of a made-up shop of 100,000 quotes, as the
// worksheet's retrieve makes it for a number that is not there (every slot is looked at), beside
// reading the same file through in blocks as cat does; and the same scan over the quote file, as
// the lists and the purge-list builder make it, beside reading that file through.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench_support.h"
#include "modules/slot_scan.h"
#include "platform/clock.h"
#include "platform/record_file.h"
#include "platform/virtual_console.h"
#include "shared/numbers.h"
#include "shared/quote_files.h"
#include "shared/quote_records.h"
#include "shared/quote_slots.h"

namespace {

constexpr int64_t kSlots = 100000;

est::bench::SyntheticQuoteShop& shop() {
  static est::bench::SyntheticQuoteShop s("est-scanbench", kSlots);
  return s;
}

// The file read through from start to end in blocks of 128 KB, as cat reads it.
size_t readThrough(const std::string& path) {
  est::RecordFile f(path, 128 * 1024);
  const int64_t blocks = (f.length() + 128 * 1024 - 1) / (128 * 1024);
  std::string block;
  size_t sum = 0;
  for (int64_t b = 1; b <= blocks; ++b) {
    f.readRecords(b, 1, block);
    sum += static_cast<unsigned char>(block[0]);
  }
  return sum;
}

void BM_ReadIndexWhole(benchmark::State& st) {
  const std::string path = shop().paths.index;
  for (auto _ : st) benchmark::DoNotOptimize(readThrough(path));
}
BENCHMARK(BM_ReadIndexWhole)->Unit(benchmark::kMillisecond);

void BM_ScanIndexForAQuoteNumber(benchmark::State& st) {
  est::RecordFile index(shop().paths.index, est::kIndexFileRecordLength);
  est::VirtualConsole console;
  est::SystemClock clock;
  const float wanted = 99999999;
  int64_t found = 0;
  for (auto _ : st) {
    est::SlotScan scan;
    scan.files.index = &index;
    scan.last = kSlots;
    scan.onSlot = [&](const est::ScannedSlot& slot) {
      const std::string_view r = slot.index;
      const bool hit = (r[0] != 0 || r[1] != 0) && est::basicValOfField(r.substr(2, 9)) == wanted;
      return hit ? est::ScanStep::Stop : est::ScanStep::Next;
    };
    scan.onProgress = [&](int64_t, int64_t to) { found = to; };
    benchmark::DoNotOptimize(est::runSlotScan(scan, console, clock));
  }
  benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_ScanIndexForAQuoteNumber)->Unit(benchmark::kMillisecond);

void BM_ReadQuoteFileWhole(benchmark::State& st) {
  const std::string path = shop().paths.quote;
  for (auto _ : st) benchmark::DoNotOptimize(readThrough(path));
}
BENCHMARK(BM_ReadQuoteFileWhole)->Unit(benchmark::kMillisecond);

void BM_ScanQuoteFileMarkers(benchmark::State& st) {
  est::RecordFile quotes(shop().paths.quote, est::kQuoteFileRecordLength);
  est::VirtualConsole console;
  est::SystemClock clock;
  int64_t inUse = 0;
  for (auto _ : st) {
    est::SlotScan scan;
    scan.files.quote = &quotes;
    scan.last = kSlots;
    scan.onSlot = [&](const est::ScannedSlot& slot) {
      if (est::slotInUse(slot.quoteRecord(1))) ++inUse;
      return est::ScanStep::Next;
    };
    benchmark::DoNotOptimize(est::runSlotScan(scan, console, clock));
  }
  benchmark::DoNotOptimize(inUse);
}
BENCHMARK(BM_ScanQuoteFileMarkers)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
