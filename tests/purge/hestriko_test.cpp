#include "purge/hestriko.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/error.h"
#include "platform/record_file.h"
#include "platform/virtual_platform.h"
#include "shared/quote_files.h"

#include <sys/wait.h>
#include <unistd.h>

namespace est {
namespace {

const std::string kWorksheetProgram = "C:\\KORVENTA.EXE";

// A purge.dat record as the builder writes it: number text, blank-padded to 10 bytes.
std::string entry(const std::string& text) { return text + std::string(10 - text.size(), ' '); }
std::string entry(long n) { return entry(" " + std::to_string(n)); }

std::string newShopDirectory() {
  char t[] = "/tmp/est-hestriko-XXXXXX";
  return ::mkdtemp(t);
}

class HestrikoShop : public ::testing::Test {
 protected:
  void SetUp() override {
    writePathTable("C:\\QUOTE.DAT");
    write("CURSOR.COL", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,99,16,17,18,19\r\n");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void writePathTable(const std::string& quoteFile, int items = 39) {
    std::string text;
    for (int i = 0; i < items; ++i) {
      text += (i == 3 ? kWorksheetProgram : i == 14 ? quoteFile : "C:\\ITEM" + std::to_string(i)) + "\r\n";
    }
    write("drvespec.dat", text);
  }
  // One 640-byte slot per marker; the marker is record A's first two bytes, little endian.
  void writeQuoteFile(const std::vector<int>& markers, const std::string& name = "QUOTE.DAT") {
    std::string bytes;
    for (int m : markers) {
      std::string slot(640, 'Q');
      slot[0] = static_cast<char>(m & 0xff);
      slot[1] = static_cast<char>((m >> 8) & 0xff);
      bytes += slot;
    }
    write(name, bytes);
  }

  // Runs the program up to its switch to the next program.
  void run(const LockRefusedHook& hook = [] {}) {
    Platform platform = vp.platform();
    try {
      runHestriko(state, platform, hook);
      ADD_FAILURE() << "HESTRIKO did not switch to the next program\n" << vp.console.dump();
    } catch (const ProgramReplaced& r) {
      switched = r.start;
    }
  }
  std::string row(int r) const {
    std::string t = vp.console.rowText(r);
    return t.substr(0, t.find_last_not_of(' ') + 1);
  }

  std::string dir_ = newShopDirectory();
  SharedState state;
  VirtualPlatform vp{dir_};
  ProgramStart switched;
};

TEST_F(HestrikoShop, WithoutAPurgedSlotTheListHoldsOnlyItsEmptyCount) {
  writeQuoteFile({1, 2, 3});
  run();
  EXPECT_EQ(read("purge.dat"), entry(" 0"));
  EXPECT_EQ(state.returnCode, "6900");
  EXPECT_EQ(switched.kind, ProgramStart::Kind::Replace);
  EXPECT_EQ(switched.name, kWorksheetProgram);
  EXPECT_EQ(vp.console.keysRead(), 0);
}

// Ten characters of number text keep seven significant digits: a list of a larger file would be
// written as numbers that read back as others (the count as 1, an empty list). It is refused.
TEST_F(HestrikoShop, AFileAboveTheSlotsTheListCanNumberIsRefusedAndTheListLeftAsItWas) {
  write("purge.dat", entry(" 2") + entry(" 5"));
  writeQuoteFile({1, 0});
  std::filesystem::resize_file(path("QUOTE.DAT"), int64_t{10000000} * 640);  // sparse: no room taken
  vp.console.script(" ");
  run();
  EXPECT_EQ(read("purge.dat"), entry(" 2") + entry(" 5"));
  bool said = false;
  for (int r = 1; r <= 25; ++r) said = said || row(r).find("more slots than purge.dat can list") != std::string::npos;
  EXPECT_TRUE(said) << vp.console.dump();
  EXPECT_EQ(state.returnCode, "6900");
}

// A save that died half way in a slot the builder is about to look at is rolled back first, and
// the list is built from the markers as they were before it.
TEST_F(HestrikoShop, AnInterruptedSaveIsRolledBackBeforeTheSlotsAreRead) {
  writeQuoteFile({1, 0, 3});
  const pid_t pid = ::fork();
  if (pid == 0) {
    QuoteFiles files({path("QUOTE.DAT"), "", "", path("purge.dat")});
    files.lockFile(QuoteFileId::Quote);
    auto* change = new SlotChange(files, 2, false, {{QuoteFileId::Quote, 6}});
    (void)change;
    files.setMarker(2, 2);  // the new quote's marker, and then the station dies
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(std::filesystem::exists(path("QUOTE.DAT-journal")));
  run();
  EXPECT_EQ(read("purge.dat"), entry(" 2") + entry(" 2"));
  EXPECT_EQ(read("QUOTE.DAT-journal").substr(0, 8), "ESTJRNL0");
  EXPECT_FALSE(std::filesystem::exists(path("ITEM34")));  // nothing made that was not there
}

TEST_F(HestrikoShop, ListsThePurgedSlotsUnderTheirCountAndShowsEverySlotNumber) {
  writeQuoteFile({1, 0, 3, 4, -1, 6, 0, 8, 9});  // -1: a slot in use beyond 32767
  run();
  EXPECT_EQ(read("purge.dat"), entry(" 3") + entry(" 2") + entry(" 7"));

  // 36 + 5 + 9 lines from the top of a cleared screen: rows 1-24 scroll, the last line is on 23.
  EXPECT_EQ(row(10), "Building purge.dat file for use with Quick Save enhancement. This program");
  EXPECT_EQ(row(11), "only needs to be run one time, but will not hurt anything to be run again.");
  EXPECT_EQ(row(12), "");
  EXPECT_EQ(row(13), "The listing of numbers below illustrates the initializing of the file...");
  EXPECT_EQ(row(14), "");
  for (int slot = 1; slot <= 9; ++slot) EXPECT_EQ(row(14 + slot), " " + std::to_string(slot)) << slot;
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(row(1), "");
}

TEST_F(HestrikoShop, AMissingQuoteFileIsCreatedEmptyAndGivesAnEmptyList) {
  writePathTable("C:\\NEWQUOTE.DAT");
  run();
  ASSERT_TRUE(std::filesystem::exists(path("NEWQUOTE.DAT")));
  EXPECT_EQ(std::filesystem::file_size(path("NEWQUOTE.DAT")), 0u);
  EXPECT_EQ(read("purge.dat"), entry(" 0"));
  EXPECT_EQ(state.returnCode, "6900");
}

TEST_F(HestrikoShop, RecordsOfALongerEarlierListBeyondTheNewTopStayAsTheyWere) {
  const std::string tail = entry(" 12") + entry(" 13") + entry(" 14") + "xyz";
  write("PURGE.DAT", entry(" 5") + entry(" 11") + tail);  // found whatever its case
  writeQuoteFile({1, 2, 3, 0, 5});
  run();
  EXPECT_EQ(read("PURGE.DAT"), entry(" 2") + entry(" 4") + tail);
  EXPECT_FALSE(std::filesystem::exists(path("purge.dat")));
}

TEST_F(HestrikoShop, OnlyWholeSlotsAreExamined) {
  // 1,250 bytes: slot 1 and a slot 2 short of 30 bytes, whose free marker must not be listed.
  writeQuoteFile({1, 0});
  std::string bytes = read("QUOTE.DAT");
  write("QUOTE.DAT", bytes.substr(0, 1250));
  run();
  EXPECT_EQ(read("purge.dat"), entry(" 0"));
  EXPECT_EQ(row(23), " 1");
  EXPECT_EQ(row(21), "The listing of numbers below illustrates the initializing of the file...");
}

TEST_F(HestrikoShop, ListsAcrossManyBlocksOfSlotsAndOfEntriesWithFewRedraws) {
  // Free every slot but each seventh: 2,229 entries, more than two blocks of the list.
  std::vector<int> markers(2600);
  long freeCount = 0;
  for (int s = 1; s <= 2600; ++s) {
    markers[s - 1] = s % 7 == 0 ? s : 0;
    if (s % 7 != 0) ++freeCount;
  }
  write("purge.dat", std::string(30000, '#'));  // longer than the new list
  writeQuoteFile(markers);
  run();

  std::string expected = entry(freeCount + 1);
  for (int s = 1; s <= 2600; ++s) {
    if (s % 7 != 0) expected += entry(s);
  }
  const std::string list = read("purge.dat");
  ASSERT_EQ(list.size(), 30000u);
  EXPECT_EQ(list.substr(0, expected.size()), expected);
  EXPECT_EQ(list.substr(expected.size()), std::string(30000 - expected.size(), '#'));
  EXPECT_EQ(row(23), " 2600");
  EXPECT_EQ(row(22), " 2599");
  EXPECT_LT(vp.console.presents(), 20);
}

TEST_F(HestrikoShop, ReadsTheMonochromeColourFileAndThePathTableIntoTheState) {
  write("CURSOR.MON", "21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,39\r\n");
  Settings mono = Settings::parse("display = mono\n");
  VirtualPlatform monoPlatform(dir_, mono);
  writeQuoteFile({1});
  Platform platform = monoPlatform.platform();
  try {
    runHestriko(state, platform);
    FAIL() << "no switch";
  } catch (const ProgramReplaced&) {
  }
  EXPECT_EQ(state.colorTable[1], 21);
  EXPECT_EQ(state.colorTable[14], 34);
  EXPECT_EQ(state.colorTable[15], 36);  // the 15th number has no place
  EXPECT_EQ(state.colorTable[18], 39);
  EXPECT_EQ(state.pathTable[3], kWorksheetProgram);
  EXPECT_EQ(state.pathTable[14], "C:\\QUOTE.DAT");
  EXPECT_EQ(state.pathTable[38], "C:\\ITEM38");
}

TEST_F(HestrikoShop, MissingOrShortStartUpFilesKeepWhatTheStateHadAndSaySo) {
  std::filesystem::remove(path("CURSOR.COL"));
  writePathTable("C:\\QUOTE.DAT", 20);  // entries 20-38 missing
  state.colorTable[3] = 42;
  state.pathTable[30] = "C:\\KEPT.DAT";
  writeQuoteFile({0});
  run();
  EXPECT_EQ(state.colorTable[3], 42);
  EXPECT_EQ(state.pathTable[30], "C:\\KEPT.DAT");
  EXPECT_EQ(state.pathTable[14], "C:\\QUOTE.DAT");
  EXPECT_TRUE(vp.console.contains("CURSOR.COL was not found"));
  EXPECT_TRUE(vp.console.contains("drvespec.dat holds 20 of its 39 items"));
  EXPECT_EQ(read("purge.dat"), entry(" 2") + entry(" 1"));

  std::filesystem::remove(path("drvespec.dat"));
  state.pathTable[14] = "C:\\QUOTE.DAT";
  VirtualPlatform again(dir_);
  Platform platform = again.platform();
  try {
    runHestriko(state, platform);
  } catch (const ProgramReplaced&) {
  }
  EXPECT_EQ(state.pathTable[30], "C:\\KEPT.DAT");
  EXPECT_TRUE(again.console.contains("drvespec.dat was not found: the path table stays as it was."));
}

TEST_F(HestrikoShop, AnErrorIsReportedWithItsLineAndAfterAKeyTheProgramStillHandsBack) {
  writePathTable("C:\\NODIR\\QUOTE.DAT");
  vp.console.type("x");
  run();
  EXPECT_EQ(row(23), "Error # 76 has occurred in line # 30. Returning to C:\\KORVENTA.EXE.");
  EXPECT_EQ(vp.console.screensAtReads().back().text(23, 1, 9), "Error # 7");
  EXPECT_EQ(vp.console.keysRead(), 1);
  EXPECT_FALSE(std::filesystem::exists(path("purge.dat")));
  EXPECT_EQ(state.returnCode, "6900");
  EXPECT_EQ(switched.name, kWorksheetProgram);
}

TEST_F(HestrikoShop, ARecordLockedByAnotherStationIsTriedAgainUntilItIsFree) {
  writeQuoteFile({1, 2, 0});
  RecordFile other(path("purge.dat"), 10);
  other.lockRecord(1);
  int refusals = 0;
  run([&] {
    ++refusals;
    other.unlockRecord(1);
  });
  EXPECT_EQ(refusals, 1);
  EXPECT_EQ(read("purge.dat"), entry(" 2") + entry(" 3"));
  EXPECT_EQ(vp.console.keysRead(), 0);
}

TEST_F(HestrikoShop, AWorksheetProgramThatCannotBeStartedIsReportedAndTheRunEnds) {
  writeQuoteFile({1});
  vp.programs.setMissing("KORVENTA");
  vp.console.type(" ");
  Platform platform = vp.platform();
  Handover h = runHestriko(state, platform, [] {});
  EXPECT_EQ(h.kind, Handover::Kind::Exit);
  EXPECT_NE(h.exitStatus, 0);
  EXPECT_EQ(row(23), "Error # 53 has occurred in line # 90. Returning to C:\\KORVENTA.EXE.");
  EXPECT_EQ(read("purge.dat"), entry(" 0"));
}

}  // namespace
}  // namespace est
