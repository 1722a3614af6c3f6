// The batch pricing of one job in one process: the job file read and checked, the worksheet
// erased, the entries applied, the pre-calculation and the four quantities with five bindery
// rows priced, and the result document written; over the demo shop.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "bench_support.h"
#include "calc/calculation.h"
#include "calc/price_job.h"
#include "platform/dos_paths.h"
#include "platform/record_file.h"
#include "platform/settings.h"
#include "shared/shop_tool_commands.h"
#include "shared/startup_files.h"
#include "shared/stock_file.h"

namespace {

const char* const kJob = R"({"mode": "quote",
  "entries": [["A1", "2"], ["A2", "8.5"], ["A3", "11"], ["A4", "17"], ["A5", "22"],
              ["A9", "5000"], ["A10", "10000"], ["A11", "25000"], ["A12", "50000"],
              ["B1", "0001/"], ["B3", "1"], ["B11", "20/50"],
              ["C2", "1"], ["C3", "1"], ["C4", "100"], ["C6", "4/2"], ["C8", "1"]],
  "overrun": "5", "options": {"1": "BLACK"}, "description": "Letterhead pads"})";

// The source tree's demo shop, built once into a temporary directory.
const est::bench::DemoPriceShop& demoShop() {
  static const est::bench::DemoPriceShop shop("est-price-bench");
  return shop;
}

void BM_PriceOneJob(benchmark::State& st) {
  const est::bench::DemoPriceShop& shop = demoShop();
  for (auto _ : st) {
    const est::PriceJob job = est::parsePriceJob(kJob);
    const est::PriceOutcome outcome = est::priceJob(job, shop.launched, shop.files);
    std::string json = est::priceOutcomeJson(outcome);
    benchmark::DoNotOptimize(json);
  }
}

// The pricing alone (the job already read, no document written): the erase, the entries, the
// pre-calculation and the four quantities.
void BM_PriceOnly(benchmark::State& st) {
  const est::bench::DemoPriceShop& shop = demoShop();
  const est::PriceJob job = est::parsePriceJob(kJob);
  for (auto _ : st) {
    est::PriceOutcome outcome = est::priceJob(job, shop.launched, shop.files);
    benchmark::DoNotOptimize(outcome);
  }
}

// The calculation of the four quantities alone, on the worksheet the job left (five bindery rows
// and the cutter priced per quantity).
void BM_CalculateFourQuantities(benchmark::State& st) {
  const est::bench::DemoPriceShop& shop = demoShop();
  const est::PriceOutcome priced = est::priceJob(est::parsePriceJob(kJob), shop.launched, shop.files);
  est::SharedState s = priced.state;
  for (auto _ : st) {
    est::CalcContext c = est::makeCalcContext(s, shop.files.sources, est::CalcMode::Batch, nullptr);
    est::CalcOutcome outcome = est::calculateQuantities(c);
    benchmark::DoNotOptimize(outcome);
    benchmark::DoNotOptimize(s.calcWork);
  }
}

void BM_ResultDocument(benchmark::State& st) {
  const est::bench::DemoPriceShop& shop = demoShop();
  const est::PriceOutcome outcome = est::priceJob(est::parsePriceJob(kJob), shop.launched, shop.files);
  for (auto _ : st) {
    std::string json = est::priceOutcomeJson(outcome);
    benchmark::DoNotOptimize(json);
  }
}

BENCHMARK(BM_PriceOneJob)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PriceOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalculateFourQuantities)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResultDocument)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
