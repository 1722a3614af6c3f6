// AutoPress in one process over the demo shop's six presses, beside the yardstick of the same job
// priced once on each of those presses by the batch pricer's function (the press set up as
// AutoPress sets it up). bench/run.sh prints the ratio of the two, measured in the same run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "calc/price_job.h"
#include "platform/dos_paths.h"
#include "platform/record_file.h"
#include "platform/settings.h"
#include "shared/shop_tool_commands.h"
#include "shared/startup_files.h"
#include "shared/stock_file.h"

namespace {

const std::string kEntries =
    R"(["A2","8.5"], ["A3","11"], ["A9","1000"], ["A10","5000"], ["A11","10000"], ["A12","25000"],)"
    R"( ["B1","0007/"], ["C2","1"], ["C6","4/2"])";
const std::string kAutoPressJob =
    R"({"mode": "quote", "entries": [)" + kEntries + R"(, ["A1","A"]], "autopress": {"colours": [4, 0], "multiUp": true}})";
// The demo presses' largest sheets; every press of the demo shop prints one colour a pass.
constexpr std::array<std::array<int, 2>, 6> kSheets = {{{11, 17}, {13, 18}, {20, 29}, {14, 20}, {17, 22}, {12, 18}}};

std::string jobOnPress(int p) {
  const auto& sheet = kSheets[static_cast<size_t>(p - 1)];
  return R"({"mode": "quote", "entries": [["A1",")" + std::to_string(p) + R"("], )" + kEntries + R"(, ["A4",")" +
         std::to_string(sheet[0]) + R"("], ["A5",")" + std::to_string(sheet[1]) +
         R"("], ["A6","4"], ["B2","0"], ["B3","4"], ["B4","-1"], ["B5","1"]]})";
}

est::bench::DemoPriceShop& shop() {
  static est::bench::DemoPriceShop s("est-autopress-bench");
  return s;
}

// The AutoPress job: every press tried and calculated, then the chosen press calculated.
void BM_AutoPressAllPresses(benchmark::State& st) {
  const est::PriceJob job = est::parsePriceJob(kAutoPressJob);
  for (auto _ : st) {
    est::PriceOutcome outcome = est::priceJob(job, shop().launched, shop().files);
    if (!outcome.autoPress || outcome.autoPress->prices.rows.size() != kSheets.size()) {
      st.SkipWithError("AutoPress did not price every press");
      break;
    }
    benchmark::DoNotOptimize(outcome);
  }
}

// The yardstick: the same job priced once on each press by the batch pricer.
void BM_BatchOnEachPress(benchmark::State& st) {
  std::vector<est::PriceJob> jobs;
  for (int p = 1; p <= static_cast<int>(kSheets.size()); ++p) jobs.push_back(est::parsePriceJob(jobOnPress(p)));
  for (auto _ : st) {
    for (const est::PriceJob& job : jobs) {
      est::PriceOutcome outcome = est::priceJob(job, shop().launched, shop().files);
      benchmark::DoNotOptimize(outcome);
    }
  }
}

BENCHMARK(BM_AutoPressAllPresses)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BatchOnEachPress)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
