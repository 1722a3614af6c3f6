// Saving one quote over its slot and retrieving it again, in a quote file of 100,000 slots beside
// one of 10: a shop's quote file only grows, so neither step may get slower with its length. The
// run ends with the ratio of the two times.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench_support.h"
#include "quotefile/quote_store.h"
#include "shared/numbers.h"
#include "shared/quote_files.h"

namespace {

constexpr int64_t kSmallFile = 10;
constexpr int64_t kLargeFile = 100000;

est::bench::SyntheticQuoteShop& shopOf(int64_t slots) {
  static std::map<int64_t, std::unique_ptr<est::bench::SyntheticQuoteShop>> shops;
  auto& shop = shops[slots];
  if (!shop) shop = std::make_unique<est::bench::SyntheticQuoteShop>("est-quotebench", slots);
  return *shop;
}

est::SharedState worksheet(int64_t slot) {
  est::SharedState s;
  s.estimateMode = 2;
  s.savedSlot = static_cast<float>(slot);
  s.customerName() = "Monadnock Printing Co";
  s.quoteNumber() = "5120";
  s.description() = std::string(120, 'D');
  s.quantity1() = 1000;
  s.pressNumber() = 2;
  for (int k = 1; k <= 96; ++k) s.productionItems[k] = est::numberText(static_cast<float>(k));
  return s;
}

// As the filing program does it: the files are opened for the step and closed after it.
void saveAndRetrieve(benchmark::State& st) {
  const int64_t slots = st.range(0);
  est::bench::SyntheticQuoteShop& shop = shopOf(slots);
  const int64_t slot = slots / 2 + 1;
  est::SharedState saved = worksheet(slot);
  est::SaveRequest request;
  request.entry = est::SaveEntry::Worksheet;
  const std::string entry = std::to_string(slot);
  for (auto _ : st) {
    {
      est::QuoteFiles files(shop.paths);
      est::PurgeList freeSlots(shop.paths.freeList);
      benchmark::DoNotOptimize(est::saveQuote(saved, files, freeSlots, request));
    }
    est::SharedState loaded;
    est::QuoteFiles files(shop.paths);
    benchmark::DoNotOptimize(est::retrieveSlot(loaded, files, entry));
  }
}
BENCHMARK(saveAndRetrieve)->Arg(kSmallFile)->Arg(kLargeFile);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  est::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double small = reporter.time("saveAndRetrieve/" + std::to_string(kSmallFile));
  const double large = reporter.time("saveAndRetrieve/" + std::to_string(kLargeFile));
  if (small > 0 && large > 0) {
    std::printf("100,000 slots / 10 slots: %.2f (target within 1.5)\n", large / small);
  }
  benchmark::Shutdown();
  return 0;
}
