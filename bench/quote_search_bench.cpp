// The quote search's description search over a quote file of 100,000 slots, from the search menu
// to the end of its list, beside `grep -c` of the same text over the same file: a search that
// looks at every slot should cost about what reading the file costs. The run ends with the ratio.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "modules/quote_search.h"
#include "platform/record_file.h"
#include "platform/virtual_platform.h"
#include "shared/quote_files.h"
#include "shared/quote_records.h"

extern char** environ;

namespace {

constexpr int64_t kSlots = 100000;
constexpr const char* kText = "GALLERY OPENING";
// The few quotes that hold the text, spread over the file.
constexpr int64_t kHits[] = {17, 23456, 50001, 77777, 99990};

struct SearchShop {
  std::string dir;
  std::string quote;
  SearchShop() {
    char t[] = "/tmp/est-searchbench-XXXXXX";
    dir = ::mkdtemp(t);
    quote = dir + "/QUOTE.DAT";
    est::synthesizeQuotes(quote, dir + "/QUOTEDET.DAT", dir + "/QUOTEIDX.DAT", kSlots, 11);
    est::RecordFile file(quote, est::kQuoteFileRecordLength);
    for (int64_t slot : kHits) {
      std::string b = file.read(est::slotRecord(slot, 2));
      est::writeText(b, est::QuoteBField::kDescription, std::string(kText) + " POSTCARDS");
      file.write(est::slotRecord(slot, 2), b);
    }
  }
  ~SearchShop() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

SearchShop& shop() {
  static SearchShop s;
  return s;
}

// From the search menu: 6, the text, the whole list (the five hits fit one page), X.
void BM_DescriptionSearch(benchmark::State& st) {
  SearchShop& s = shop();
  std::array<std::string, est::PathEntry::kCount> pathTable;
  pathTable[est::PathEntry::kQuoteFile] = "QUOTE.DAT";
  std::array<float, 19> colors{};
  size_t listed = 0;
  for (auto _ : st) {
    est::VirtualPlatform vp(s.dir);
    vp.console.script(std::string("6") + kText + "{Enter}X");
    est::QuoteSearchCall call;
    est::quoteSearch(vp.console, vp.clock, vp.paths, colors, pathTable, call);
    listed = 0;
    for (int row = 8; row <= 15; ++row) listed += vp.console.text(row, 4, 1) != " " ? 1 : 0;
  }
  if (listed != std::size(kHits)) st.SkipWithError("the search did not list every hit");
}
BENCHMARK(BM_DescriptionSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GrepCount(benchmark::State& st) {
  SearchShop& s = shop();
  std::vector<std::string> args = {"grep", "-c", kText, s.quote};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Not /dev/null: GNU grep stops at the first match when its output goes nowhere.
  const std::string out = s.dir + "/grep.out";
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  for (auto _ : st) {
    pid_t pid = 0;
    if (posix_spawnp(&pid, "grep", &actions, nullptr, argv.data(), environ) != 0) {
      st.SkipWithError("grep does not start");
      break;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // grep says 0 for a count above 0.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      st.SkipWithError("grep did not find the text");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_GrepCount)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
