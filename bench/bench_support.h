// What several benchmarks set up alike: the demo shop built into a temporary directory with the
// launcher's state over it, a synthetic quote file of a given size, and a console reporter that
// keeps each run's time so that main() can print a ratio measured in the same run.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc/price_job.h"
#include "platform/dos_paths.h"
#include "platform/record_file.h"
#include "platform/settings.h"
#include "shared/quote_files.h"
#include "shared/shop_tool_commands.h"
#include "shared/startup_files.h"
#include "shared/stock_file.h"

namespace est::bench {

// A temporary directory made from a mkdtemp pattern and removed with everything in it.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The source tree's demo shop, built into a temporary directory, with what the launcher puts in
// the state before the first program (the path table and the highest stock number) and the
// files the batch pricer reads.
struct DemoPriceShop {
  TempDir root;
  std::string dir;
  SharedState launched;
  PriceShop files;

  explicit DemoPriceShop(const std::string& prefix) : root(prefix), dir(root.path() + "/shop") {
    const std::string source = std::filesystem::path(__FILE__).parent_path().parent_path() / "shop/demo";
    std::ostringstream out, err;
    if (runShopTool({"init", dir, "--from", source}, source, out, err) != 0) {
      throw std::runtime_error("the demo shop does not build: " + err.str());
    }
    const Settings settings = Settings::load(dir);
    const DosPaths paths(dir, settings);
    launched.pathTable = readPathTable(*readWholeFile(paths.resolve("drvespec.dat"))).entries;
    const auto stock = readWholeFile(paths.resolve(launched.pathTable[PathEntry::kStockFile]));
    launched.stockRecordCount = static_cast<float>(stock ? stock->size() / kStockRecordLength : 0);
    files = openPriceShop(launched, paths);
  }
};

// A quote file of `slots` synthetic quotes (with its detail and index files) and an empty
// free-slot list, in a temporary directory.
struct SyntheticQuoteShop {
  TempDir root;
  QuoteFilePaths paths;

  SyntheticQuoteShop(const std::string& prefix, int64_t slots) : root(prefix) {
    const std::string& dir = root.path();
    paths = {dir + "/QUOTE.DAT", dir + "/QUOTEDET.DAT", dir + "/QUOTEIDX.DAT", dir + "/purge.dat"};
    synthesizeQuotes(paths.quote, paths.detail, paths.index, slots, 7);
  }
};

// The console reporter that also keeps each run's adjusted real time by benchmark name.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  // 0 when the benchmark did not run (filtered out or skipped).
  double time(const std::string& name) const {
    const auto it = times_.find(name);
    return it == times_.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace est::bench
