// One workstation of the soak benchmark (bench/soak.py): for a given time it saves new quotes,
// retrieves quotes and saves them over, purges quotes and rebuilds the free-slot list, as the
// filing program and HESTRIKO do it (the files opened for each step and closed after it). A
// refused lock ("File In Use") is counted and the step tried again after a moment, as a user
// presses a key and tries again. Prints one line of counts.
//
//   est_soak_station SHOPDIR SECONDS STATION
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>

#include "platform/error.h"
#include "platform/record_file.h"
#include "platform/session.h"
#include "platform/virtual_platform.h"
#include "purge/hestriko.h"
#include "quotefile/quote_store.h"
#include "shared/numbers.h"
#include "shared/quote_slots.h"
#include "shared/startup_files.h"

namespace {

struct Counts {
  long saves = 0, saveAttempts = 0, saveRefused = 0;
  long savesMet = 0;  // saves that met "File In Use" at least once
  long overs = 0, staleOvers = 0;
  long purges = 0, purgeRefused = 0;
  long rebuilds = 0;
  long errors = 0;
};

est::SharedState newQuote(int station, long n) {
  est::SharedState s;
  s.estimateMode = 2;
  s.customerName() = "Soak Station " + std::to_string(station);
  s.addressLine1() = std::to_string(n) + " Press Row";
  s.quoteNumber() = std::to_string(station * 1000000L + n);
  s.description() = "Soak quote " + std::to_string(n) + " of station " + std::to_string(station) +
                    std::string(120, '.');
  s.quantity1() = 1000;
  s.pressNumber() = 2;
  s.resultsQty1[31] = static_cast<float>(n % 1000);
  for (int k = 1; k <= 96; ++k) s.productionItems[k] = est::numberText(static_cast<float>(k));
  return s;
}

// True when the step went through; a refused lock is tried again, other errors are counted.
bool retrying(Counts& c, long& refused, const std::function<void()>& step, long* met = nullptr) {
  for (int attempt = 0; attempt < 10000; ++attempt) {
    if (attempt == 1 && met) ++*met;
    try {
      step();
      return true;
    } catch (const est::BasicError& e) {
      if (e.number() != est::kErrPermissionDenied || !e.plain().empty()) {
        ++c.errors;
        std::fprintf(stderr, "soak: %s\n", e.what());
        return false;
      }
      ++refused;
      ::usleep(500 + static_cast<unsigned>(std::rand() % 1500));
    }
  }
  ++c.errors;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: est_soak_station SHOPDIR SECONDS STATION\n");
    return 2;
  }
  est::ignoreFileSizeSignal();
  const std::string shop = est::absolutePath(argv[1]);
  const double seconds = std::atof(argv[2]);
  const int station = std::atoi(argv[3]);
  est::changeDirectory(shop);
  est::VirtualPlatform vp(shop);
  const auto table = est::readWholeFile(vp.paths.resolve("drvespec.dat"), est::kTextFileLimit);
  if (!table) return 1;
  const auto entries = est::readPathTable(*table).entries;
  const est::QuoteFilePaths paths{vp.paths.resolve(entries[est::PathEntry::kQuoteFile]),
                                  vp.paths.resolve(entries[est::PathEntry::kQuoteDetailFile]),
                                  vp.paths.resolve(entries[est::PathEntry::kQuoteIndexFile]),
                                  vp.paths.resolve(est::kPurgeListFileName)};

  std::mt19937 random(static_cast<unsigned>(station) * 7919u + 17u);
  std::srand(static_cast<unsigned>(station));
  Counts c;
  long made = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    const int roll = static_cast<int>(random() % 1000);
    if (roll < 450) {  // a new quote
      est::SharedState s = newQuote(station, ++made);
      ++c.saveAttempts;
      if (retrying(c, c.saveRefused, [&] {
            est::QuoteFiles files(paths);
            est::PurgeList freeSlots(paths.freeList);
            est::SaveRequest r;
            r.entry = est::SaveEntry::Worksheet;
            est::SharedState attempt = s;
            est::saveQuote(attempt, files, freeSlots, r);
          }, &c.savesMet)) {
        ++c.saves;
      }
    } else if (roll < 900) {  // retrieve a quote, revise it, save it over
      est::SharedState s;
      bool loaded = false;
      retrying(c, c.saveRefused, [&] {
        est::QuoteFiles files(paths);
        const int64_t slots = files.slotCount();
        if (slots < 1) return;
        const int64_t slot = 1 + static_cast<int64_t>(random() % static_cast<uint64_t>(slots));
        loaded = est::retrieveSlot(s, files, std::to_string(slot)).status == est::RetrieveStatus::Loaded;
      });
      if (!loaded) continue;
      s.description() = "Revised by station " + std::to_string(station);
      ::usleep(static_cast<unsigned>(random() % 2000));  // the estimator works on it a moment
      ++c.saveAttempts;
      est::SaveOutcome out;
      if (retrying(c, c.saveRefused, [&] {
            est::QuoteFiles files(paths);
            est::PurgeList freeSlots(paths.freeList);
            est::SaveRequest r;
            r.entry = est::SaveEntry::Worksheet;
            est::SharedState attempt = s;
            out = est::saveQuote(attempt, files, freeSlots, r);
          }, &c.savesMet)) {
        ++c.saves;
        ++c.overs;
        if (out.staleSlot > 0) ++c.staleOvers;
      }
    } else if (roll < 995) {  // purge one quote
      if (retrying(c, c.purgeRefused, [&] {
            est::QuoteFiles files(paths);
            est::PurgeList freeSlots(paths.freeList);
            const int64_t slots = files.slotCount();
            if (slots < 1) return;
            const int64_t slot = 1 + static_cast<int64_t>(random() % static_cast<uint64_t>(slots));
            if (files.slotInUse(slot)) est::purgeSlot(files, freeSlots, std::to_string(slot));
          })) {
        ++c.purges;
      }
    } else {  // rebuild purge.dat, as HESTRIKO does
      est::SharedState state;
      state.pathTable = entries;
      est::Platform platform = vp.platform();
      try {
        est::runHestriko(state, platform, [] { ::usleep(1000); });
      } catch (const est::ProgramReplaced&) {
        ++c.rebuilds;
      } catch (const std::exception& e) {  // it stopped at an error message and waited for a key
        ++c.errors;
        std::fprintf(stderr, "soak: the rebuild stopped: %s\n", e.what());
      }
      vp.console.clear();
    }
  }
  std::printf("station %d: saves %ld of %ld attempts, %ld met File In Use, File In Use %ld, over %ld (stale %ld), "
              "purges %ld (File In Use %ld), rebuilds %ld, errors %ld\n",
              station, c.saves, c.saveAttempts, c.savesMet, c.saveRefused, c.overs, c.staleOvers, c.purges,
              c.purgeRefused, c.rebuilds, c.errors);
  return c.errors == 0 ? 0 : 1;
}
