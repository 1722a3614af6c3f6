#pragma once
// A shop directory with work-in-process files made to order, and a machine that runs DORNAV on it.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/record_file.h"
#include "platform/virtual_platform.h"
#include "shared/numbers.h"
#include "shared/record_layout.h"
#include "shared/wip_files.h"
#include "support/temp_dir.h"
#include "wip/dornav.h"

namespace est::wiptest {

// One job of WIP.DAT. Every job carries bytes of its own in the part that only the job ticket
// program reads, so that a record copied from the wrong place shows.
struct Job {
  std::string jobNumber;
  std::string due = "270101";
  std::string customer = "";
  std::string price = "100";
};

inline std::string jobRecord(int n, const Job& j) {
  std::string r(kWipRecordLength, ' ');
  writeText(r, WipField::kEntryNumber, std::to_string(n));
  writeText(r, WipField::kJobNumber, j.jobNumber);
  writeText(r, WipField::kQuoteNumber, std::to_string(9000 + n));
  writeText(r, WipField::kStartDate, "261101");
  writeText(r, WipField::kAccountNumber, "ACCT" + std::to_string(n));
  writeText(r, WipField::kCustomerName, j.customer.empty() ? "CUSTOMER " + std::to_string(n) : j.customer);
  writeText(r, WipField::kDescription, "JOB DESCRIPTION " + std::to_string(n));
  writeText(r, WipField::kQuantity, std::to_string(1000 * n));
  writeText(r, WipField::kEstimatedCost, numberText(static_cast<float>(10 * n) + 0.5f));
  writeText(r, WipField::kEstimatedPrice, j.price);
  writeText(r, WipField::kProofDate, "261201");
  writeText(r, WipField::kDueDate, j.due);
  r.replace(140, 116, std::string(116, static_cast<char>('a' + n % 26)));
  return r;
}

inline std::string wip1Record(int n) {
  return renumberWip1Record(std::string(kWip1RecordLength, static_cast<char>('A' + n % 26)), n);
}
inline std::string wip2Record(int n) {
  std::string r = "\"" + numberText(static_cast<float>(n)) + "\",\"TICKET " + std::to_string(n) + "\",42";
  r.resize(kWip2RecordLength, ' ');
  return r;
}
inline std::string wip4Record(int n) {
  std::string r = "BINDERY NOTES OF JOB " + std::to_string(n);
  r.resize(kWip4RecordLength, static_cast<char>('0' + n % 10));
  return r;
}

// The four files' bytes (nullopt: the file is missing), in the order of kWipFiles.
using WipBytes = std::array<std::optional<std::string>, 4>;

inline WipBytes wipBytes(const std::vector<Job>& jobs) {
  WipBytes b{std::string(), std::string(), std::string(), std::string()};
  for (size_t k = 0; k < jobs.size(); ++k) {
    const int n = static_cast<int>(k) + 1;
    *b[0] += jobRecord(n, jobs[k]);
    *b[1] += wip1Record(n);
    *b[2] += wip2Record(n);
    *b[3] += wip4Record(n);
  }
  return b;
}

inline std::vector<Job> numberedJobs(int count) {
  std::vector<Job> jobs;
  for (int n = 1; n <= count; ++n) jobs.push_back({std::to_string(4000 + n)});
  return jobs;
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
  writeFileAtomically(path, bytes);
}

struct WipShop {
  testsupport::TempDir dir;

  void write(const WipBytes& b) {
    for (size_t i = 0; i < b.size(); ++i) {
      if (b[i]) writeBytes(dir / kWipFiles[i].name, *b[i]);
    }
  }
  void write(const std::vector<Job>& jobs) { write(wipBytes(jobs)); }
  WipBytes files() const {
    return read([](const WipFileName& f) { return f.name; });
  }
  WipBytes backups() const {
    return read([](const WipFileName& f) { return f.backupName; });
  }

  template <class NameOf>
  WipBytes read(NameOf nameOf) const {
    WipBytes b;
    for (size_t i = 0; i < b.size(); ++i) b[i] = readWholeFile(dir / nameOf(kWipFiles[i]));
    return b;
  }
};

// The user types only when the program waits for a key: a poll while the report prints finds
// none, unless the test asks for a key to be seen there.
class PatientConsole : public VirtualConsole {
 public:
  bool keysSeenByPolls = false;

 protected:
  Key rawKey(bool block) override {
    if (!block && !keysSeenByPolls) return 0;
    return VirtualConsole::rawKey(block);
  }
};

// The machine DORNAV runs on in the tests: the shop directory holds the demo shop's colours.
struct DornavMachine {
  explicit DornavMachine(const std::string& shopDir, const std::string& date = "12-31-2026")
      : clock(date), paths(shopDir, settings) {
    writeBytes(shopDir + "/CURSOR.COL", "14,1,15,3,15,4,0,7,11,1,15,1,14,4,0,15,0,10,1\r\n");
  }

  // Runs DORNAV with the keys given, up to the start of the menu program. Returns the name of the
  // program started (empty when DORNAV ended otherwise).
  std::string run(std::string_view keys) {
    console.script(keys);
    Platform platform{console, clock, printer, paths, programs, settings};
    try {
      runDornav(state, platform);
    } catch (const ProgramReplaced& r) {
      return r.start.name;
    }
    return {};
  }

  // The screen the program showed when it waited for a key the n-th time (from 1); the run must
  // have waited fewer times than the console keeps screens for.
  ScreenShot screenAtWait(size_t n) const {
    const auto& shots = console.screensAtReads();
    EXPECT_LT(shots.size(), VirtualConsole::kScreenShotsKept) << "the first screens are gone";
    return shots.at(n - 1);
  }

  PatientConsole console;
  FixedClock clock;
  RecordingPrinter printer;
  Settings settings;
  DosPaths paths;
  RecordingProgramRunner programs;
  SharedState state;
};

// The attributes of the colour file above: values white on blue, past-due dates blinking white on
// red, the selected list row yellow on blue.
inline constexpr uint8_t kValueAttr = 0x1F;
inline constexpr uint8_t kFlashingAttr = 0xCF;
inline constexpr uint8_t kSelectedAttr = 0x1E;

}  // namespace est::wiptest
