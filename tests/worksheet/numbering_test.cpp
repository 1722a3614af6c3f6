/*
 * Runs assignNumber on a demo shop and checks three results: the number placed in the shared
 * state, the bytes left in the counter file, and the screens, keys and tones of the virtual
 * console. The fixture prepares a launch and builds a session on its state; a test then sets
 * estimateMode, scripts keys and calls assign. Mode 2 draws a quote number, mode 3 a job number
 * and mode 1 none. The last test does without the fixture and lets two forked processes draw from
 * one counter file at the same time.
 */
#include "worksheet/numbering.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "launcher/launcher.h"
#include "platform/record_file.h"
#include "platform/virtual_platform.h"
#include "shared/number_counter.h"
#include "support/demo_shop.h"

namespace est {
namespace {

// The demo shop's counter file holds next quote "10245" and next job "00008120".
class Numbering : public ::testing::Test {
 protected:
  // Some tests call this again within a loop to get a new state and console. shop_ is not rebuilt,
  // so a counter file changed by an earlier round must be written again.
  void SetUp() override {
    vp_ = std::make_unique<VirtualPlatform>(shop_.path);
    LaunchPreparation launch = prepareLaunch(vp_->paths, vp_->settings);
    ASSERT_TRUE(launch.ok);
    s_ = launch.state;
    platform_ = std::make_unique<Platform>(vp_->platform());
    k_ = std::make_unique<KorventaSession>(s_, *platform_);
  }

  std::string counterPath() {
    return vp_->paths.resolve(s_.pathTable[PathEntry::kNumberCounterFile]);
  }
  // Record 1 is 18 bytes: two fields of nine, left-aligned and filled with blanks, the next quote
  // number first and the next job number second.
  std::string counterBytes() { return RecordFile(counterPath(), kCounterFileRecordLength).read(1); }
  // An empty text leaves an empty file.
  void writeCounter(const std::string& bytes) {
    // An empty text writes no record, so without the removal the old numbers would still be there.
    std::filesystem::remove(counterPath());
    RecordFile counter(counterPath(), kCounterFileRecordLength);
    if (!bytes.empty()) counter.write(1, bytes);
  }
  // The column is where the caller would put the revision entry; the tests pass 40 and 42 and
  // expect the cursor at 43 for both.
  void assign(std::string_view keys = {}, int column = 40) {
    vp_->console.script(keys);
    assignNumber(*k_, column);
  }
  int beeps() {
    int n = 0;
    for (const ToneRecord& t : vp_->console.tones()) n += t == ToneRecord{2000, 1};
    return n;
  }

  // Members are destroyed from the last to the first, so the session goes before the state and
  // platform it was built on. Tests change s_ after SetUp and the session sees the change.
  testsupport::DemoShop shop_;
  std::unique_ptr<VirtualPlatform> vp_;
  std::unique_ptr<Platform> platform_;
  SharedState s_;
  std::unique_ptr<KorventaSession> k_;
};

TEST_F(Numbering, AQuotationTakesTheNextQuoteNumberAndTheCounterMovesOn) {
  s_.estimateMode = 2;
  // A leftover job number, planted to show that numbering a quotation clears it.
  s_.jobNumber() = "00000077";
  assign();
  EXPECT_EQ(s_.quoteNumber(), "10245");
  EXPECT_EQ(s_.jobNumber(), "");
  EXPECT_EQ(counterBytes(), "10246    00008120 ");
  EXPECT_EQ(s_.numberText, "10246");
  // Once it has a number the quotation keeps it.
  assign();
  EXPECT_EQ(s_.quoteNumber(), "10245");
  EXPECT_EQ(counterBytes(), "10246    00008120 ");
}

TEST_F(Numbering, AJobNumberIsOfferedForRevisionWithTheWarningBeep) {
  s_.estimateMode = 3;
  assign("{Enter}");
  EXPECT_EQ(s_.jobNumber(), "00008120");
  // The stored text plus one, without blanks or leading zeros.
  EXPECT_EQ(counterBytes(), "10245    8121     ");
  // The screen as it stood when the first key was read, before the entry could change it.
  const ScreenShot& asked = vp_->console.screensAtReads().front();
  // The whole prompt stays readable: the revision is read one blank after it.
  EXPECT_EQ(asked.text(18, 2, 40), "Assigned Job # 00008120. Enter Revision:");
  // The prompt is 40 characters from column 2, so it ends at 41; 42 stays blank and the offered
  // number starts at 43.
  EXPECT_EQ(asked.text(18, 43, 8), "00008120");
  EXPECT_EQ(asked.cursorCol, 43);
  EXPECT_EQ(beeps(), 1);
}

TEST_F(Numbering, TheRevisionEntryBecomesTheJobNumber) {
  // Typing overwrites the offered 00008120. "77" gives 77008120, six Del leave 77, and that is
  // padded to 00000077. "8120A" with three Del stays as typed, without padding. The refused 0
  // costs three beeps: the question, the refusal and the question again.
  struct Case {
    const char* keys;
    const char* job;
    int beeps;
  } cases[] = {
      {"77{Del}{Del}{Del}{Del}{Del}{Del}{Enter}", "00000077", 1},
      // A revision of value 0 is refused with a beep and the question comes again.
      {"0{Del}{Del}{Del}{Del}{Del}{Del}{Del}{Enter}{Enter}", "00008120", 3},
      {"8120A{Del}{Del}{Del}{Enter}", "8120A", 1},
  };
  for (const Case& c : cases) {
    SetUp();
    writeCounter("10245    00008120 ");
    s_.estimateMode = 3;
    assign(c.keys, 42);
    EXPECT_EQ(s_.jobNumber(), c.job) << c.keys;
    EXPECT_EQ(beeps(), c.beeps) << c.keys;
    // No key may be left over: that would mean the entry ended earlier than the script assumes.
    EXPECT_EQ(vp_->console.keysLeft(), 0u) << c.keys;
  }
  // From AN too the prompt is not overwritten.
  EXPECT_EQ(vp_->console.screensAtReads().front().cursorCol, 43);
}

TEST_F(Numbering, WithMacroLine1SetNoRevisionIsAsked) {
  k_->macroLines[1] = "1";
  s_.estimateMode = 3;
  assign();
  EXPECT_EQ(s_.jobNumber(), "00008120");
  EXPECT_EQ(vp_->console.keysRead(), 0);
  EXPECT_TRUE(vp_->console.tones().empty());
}

TEST_F(Numbering, AJobThatHasANumberIsOnlyNormalised) {
  s_.estimateMode = 3;
  // Blanks are trimmed and zeros put in front up to eight digits; the counter stays as it is
  // because a number is already there.
  s_.jobNumber() = " 123 ";
  assign();
  EXPECT_EQ(s_.jobNumber(), "00000123");
  EXPECT_EQ(counterBytes(), "10245    00008120 ");
  // Practice estimates get no number at all.
  s_.estimateMode = 1;
  s_.quoteNumber().clear();
  s_.jobNumber().clear();
  assign();
  EXPECT_EQ(s_.quoteNumber(), "");
  EXPECT_EQ(s_.jobNumber(), "");
}

TEST_F(Numbering, ALargeCounterStillCountsByOne) {
  // 16777216 + 1 is not a single-precision number: counted that way it would stay 16777216.
  writeCounter("16777216 99999998 ");
  s_.estimateMode = 2;
  assign();
  EXPECT_EQ(s_.quoteNumber(), "16777216");
  EXPECT_EQ(counterBytes().substr(0, 9), "16777217 ");
}

TEST_F(Numbering, AMissingOrUnreadableCounterFileAssignsNothing) {
  struct Case {
    const char* name;
    const char* bytes;  // nullptr: no file at all
    const char* message;
  } cases[] = {
      {"missing", nullptr, "Number Counter File Not Found"},
      {"letters", "ABC      XYZ      ", "Holds No Valid Number"},
      {"blank", "                  ", "Holds No Valid Number"},
      {"empty file", "", "Holds No Valid Number"},
      {"full", "999999999999999999", "Number Counter File Is Full"},
  };
  for (const Case& c : cases) {
    // Mode 2 reads the quote field and mode 3 the job field, so each bad file is tried through
    // both. In the "full" case 999999999 plus one would need ten digits in a field of nine.
    for (float mode : {2.0f, 3.0f}) {
      SetUp();
      if (c.bytes == nullptr) {
        std::filesystem::remove(counterPath());
      } else {
        writeCounter(c.bytes);
      }
      s_.estimateMode = mode;
      // A copy of the whole state, so that a change to any compared field shows, not just one to
      // the numbers.
      const SharedState before = s_;
      // The key answers the message, which waits for one; keysLeft below confirms it was taken.
      assign("x");
      EXPECT_TRUE(s_ == before) << c.name << " mode " << mode;
      EXPECT_NE(vp_->console.screensAtReads().back().rows[21].find(c.message), std::string::npos)
          << c.name << " mode " << mode;
      EXPECT_EQ(vp_->console.keysLeft(), 0u) << c.name;
      if (c.bytes == nullptr) {
        EXPECT_FALSE(fileExists(counterPath())) << "a missing counter file is not created";
      } else if (std::string(c.bytes).size() == kCounterFileRecordLength) {
        EXPECT_EQ(counterBytes(), c.bytes) << c.name;
      }
    }
  }
}

// Two stations share the counter file and assign job numbers at the same moment, each as often
// as it can: between them every number from the first on is given out once.
TEST(NumberingStations, TwoStationsAssigningAtOnceGetEveryNumberOnce) {
  constexpr int kStations = 2;
  constexpr int kRounds = 100;
  testsupport::DemoShop shop;
  // The starting gate: nothing is written to it, and the stations wait in read until every write
  // end is closed.
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> pids;
  std::vector<int> outputs;
  for (int station = 0; station < kStations; ++station) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(out[0]);
      // A station that kept its own copy of the write end would never see end of file, and would
      // wait for ever.
      close(go[1]);
      int status = 0;
      try {
        VirtualPlatform vp(shop.path);
        SystemClock clock;
        Platform platform{vp.console, clock, vp.printer, vp.paths, vp.programs, vp.settings};
        SharedState s = prepareLaunch(vp.paths, vp.settings).state;
        KorventaSession k(s, platform);
        // Turns the revision question off, as no keys are scripted here.
        k.macroLines[1] = "1";
        char start = 0;
        // End of file returns 0 and is the signal to start; a negative result is a failure. The
        // launch is already prepared, so the stations compete in the numbering alone.
        if (read(go[0], &start, 1) < 0) _exit(4);
        std::string numbers;
        for (int round = 0; round < kRounds; ++round) {
          s.estimateMode = 3;
          s.jobNumber().clear();
          assignNumber(k);
          numbers += s.jobNumber() + "\n";
        }
        if (write(out[1], numbers.data(), numbers.size()) != static_cast<ssize_t>(numbers.size()))
          status = 5;
      } catch (...) {
        status = 3;
      }
      close(out[1]);
      // Leaves without returning into the test runner, which the child has inherited from the
      // parent.
      _exit(status);
    }
    // While the parent held this end open, its read loop below would not reach end of file.
    close(out[1]);
    pids.push_back(pid);
    outputs.push_back(out[0]);
  }
  close(go[0]);
  close(go[1]);  // both stations start now

  // A multiset keeps duplicates, so its size counts the numbers handed out and not the distinct
  // ones.
  std::multiset<std::string> given;
  for (int fd : outputs) {
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    close(fd);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) given.insert(line);
  }
  for (pid_t pid : pids) {
    int status = -1;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The message prints the raw wait status; on Linux exit code 3, an exception in the station,
    // shows as 768.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "station ended with " << status;
  }

  ASSERT_EQ(given.size(), static_cast<size_t>(kStations * kRounds));
  std::set<std::string> expected;
  // 8120 to 8319, four digits each, so four zeros make up the eight.
  for (int n = 8120; n < 8120 + kStations * kRounds; ++n)
    expected.insert("0000" + std::to_string(n));
  EXPECT_EQ(std::set<std::string>(given.begin(), given.end()), expected);
  EXPECT_EQ(std::set<std::string>(given.begin(), given.end()).size(), given.size())
      << "a number given twice";
  VirtualPlatform vp(shop.path);
  const SharedState s = prepareLaunch(vp.paths, vp.settings).state;
  const RecordFile counter(vp.paths.resolve(s.pathTable[PathEntry::kNumberCounterFile]),
                           kCounterFileRecordLength);
  // After 200 numbers the counter must stand at 8320; it is stored without leading zeros.
  EXPECT_EQ(readNextNumbers(counter.read(1)).job, std::to_string(8120 + kStations * kRounds));
}

}  // namespace
}  // namespace est
