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

#include "quotefile/quote_store.h"
#include "shared/numbers.h"
#include "shared/quote_files.h"

namespace {

constexpr int64_t kSmallFile = 10;
constexpr int64_t kLargeFile = 100000;

struct BenchShop {
  std::string dir;
  est::QuoteFilePaths paths;
  std::string purgeList;

  explicit BenchShop(int64_t slots) {
    char t[] = "/tmp/est-quotebench-XXXXXX";
    dir = ::mkdtemp(t);
    purgeList = dir + "/purge.dat";
    paths = {dir + "/QUOTE.DAT", dir + "/QUOTEDET.DAT", dir + "/QUOTEIDX.DAT", purgeList};
    est::synthesizeQuotes(paths.quote, paths.detail, paths.index, slots, 7);
  }
  ~BenchShop() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

BenchShop& shopOf(int64_t slots) {
  static std::map<int64_t, std::unique_ptr<BenchShop>> shops;
  auto& shop = shops[slots];
  if (!shop) shop = std::make_unique<BenchShop>(slots);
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
  BenchShop& shop = shopOf(slots);
  const int64_t slot = slots / 2 + 1;
  est::SharedState saved = worksheet(slot);
  est::SaveRequest request;
  request.entry = est::SaveEntry::Worksheet;
  const std::string entry = std::to_string(slot);
  for (auto _ : st) {
    {
      est::QuoteFiles files(shop.paths);
      est::PurgeList freeSlots(shop.purgeList);
      benchmark::DoNotOptimize(est::saveQuote(saved, files, freeSlots, request));
    }
    est::SharedState loaded;
    est::QuoteFiles files(shop.paths);
    benchmark::DoNotOptimize(est::retrieveSlot(loaded, files, entry));
  }
}
BENCHMARK(saveAndRetrieve)->Arg(kSmallFile)->Arg(kLargeFile);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  double time(const std::string& name) const {
    const auto it = times_.find(name);
    return it == times_.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double small = reporter.time("saveAndRetrieve/" + std::to_string(kSmallFile));
  const double large = reporter.time("saveAndRetrieve/" + std::to_string(kLargeFile));
  if (small > 0 && large > 0) {
    std::printf("100,000 slots / 10 slots: %.2f (target within 1.5)\n", large / small);
  }
  benchmark::Shutdown();
  return 0;
}
