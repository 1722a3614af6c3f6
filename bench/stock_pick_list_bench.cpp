// The stock pick list's search over a stock file of 2,000 items to its first page, beside a plain
// read of the same file: the list reads the file as the worksheet opens it and looks through the
// records for the text, so the search should cost little beside the read. The text is in eleven
// items spread over the whole file, so that the first page is full only at the last record. The
// run ends with the ratio of the two times.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <string>

#include "bench_support.h"
#include "modules/stock_pick_list.h"
#include "platform/record_file.h"
#include "shared/record_layout.h"
#include "shared/stock_file.h"

namespace {

constexpr int kItems = 2000;
constexpr int kHitEvery = 180;  // items 180, 360, ... 1980 hold the text

// The screen model of the list, with the user's keys; nothing is typed while the list scans.
class BenchConsole : public est::Console {
 public:
  void script(std::initializer_list<est::Key> keys) { keys_.assign(keys); }
  void tone(int, double) override {}

 protected:
  est::Key rawKey(bool block) override {
    if (!block || keys_.empty()) return block ? est::keys::kEsc : 0;
    const est::Key k = keys_.front();
    keys_.pop_front();
    return k;
  }
  void discardRawKeys() override {}

 private:
  std::deque<est::Key> keys_;
};

struct StockShop {
  std::string dir;
  std::string stockFile;

  StockShop() {
    char t[] = "/tmp/est-stockbench-XXXXXX";
    dir = ::mkdtemp(t);
    stockFile = dir + "/STOCK.DAT";
    const char* kinds[] = {"BOND WHITE", "OFFSET NATURAL", "GLOSS TEXT", "DULL COVER", "INDEX"};
    std::string bytes;
    for (int n = 1; n <= kItems; ++n) {
      std::string rec(est::kStockRecordLength, '\0');
      est::writeNumber(rec, est::StockField::kStockNo, static_cast<float>(n));
      std::string description = std::to_string(20 + n % 80) + "# " + kinds[n % 5];
      if (n % kHitEvery == 0) description = std::to_string(n % 40) + "# VELLUM BRISTOL";
      est::writeText(rec, est::StockField::kDescription, description);
      est::writeText(rec, est::StockField::kParentSize, n % 2 ? "23x35" : "25x38");
      est::writeText(rec, est::StockField::kStockColor, "WHITE");
      bytes += rec;
    }
    est::writeFileAtomically(stockFile, bytes, est::Durability::Transient);
  }
  ~StockShop() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

StockShop& shop() {
  static StockShop s;
  return s;
}

void BM_PlainReadOfTheStockFile(benchmark::State& st) {
  const std::string& path = shop().stockFile;
  for (auto _ : st) {
    const std::string file = est::readWholeFile(path).value_or(std::string());
    benchmark::DoNotOptimize(file.data());
  }
}
BENCHMARK(BM_PlainReadOfTheStockFile);

void BM_StockSearchToTheFirstPage(benchmark::State& st) {
  const std::string& path = shop().stockFile;
  BenchConsole console;
  int64_t shown = 0;
  for (auto _ : st) {
    // S, the text, Enter; then Esc at the first page.
    console.script({'S', 'V', 'E', 'L', 'L', 'U', 'M', est::keys::kEnter, est::keys::kEsc});
    const std::string file = est::readWholeFile(path).value_or(std::string());
    benchmark::DoNotOptimize(est::runStockPickList(console, est::kAnyStockSize, file));
    shown = console.rowText(14).substr(51, 4) == "1980" ? 1 : 0;
  }
  if (shown != 1) st.SkipWithError("the first page does not end with item 1980");
}
BENCHMARK(BM_StockSearchToTheFirstPage);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  est::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double read = reporter.time("BM_PlainReadOfTheStockFile");
  const double search = reporter.time("BM_StockSearchToTheFirstPage");
  if (read > 0 && search > 0) {
    std::printf(
        "stock search to the first page / plain read of the 2,000-item file: %.2f (target within "
        "3)\n",
        search / read);
  }
  benchmark::Shutdown();
  return 0;
}
