#include "wip/dornav.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/cp437.h"
#include "platform/error.h"
#include "standins/standins.h"
#include "suite/driver.h"
#include "support/demo_shop.h"
#include "wip/wip_store.h"
#include "wip_shop.h"

namespace est {
namespace {

using namespace wiptest;
namespace fs = std::filesystem;

std::string trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The expected screens are kept as UTF-8 text, 25 lines with their trailing blanks dropped.
void expectScreen(const ScreenShot& shot, const std::string& expectedFile) {
  const fs::path path = fs::path(EST_SOURCE_DIR) / "tests/wip/expected" / expectedFile;
  std::ifstream in(path);
  ASSERT_TRUE(in) << expectedFile;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 25u) << expectedFile;
  for (int row = 1; row <= 25; ++row) {
    ASSERT_EQ(utf8FromCp437(trimmed(shot.rows[static_cast<size_t>(row - 1)])),
              lines[static_cast<size_t>(row - 1)])
        << "the first difference from " << expectedFile << " is on row " << row << "; the screen:\n"
        << shot.dump();
  }
}

class Dornav : public ::testing::Test {
 protected:
  // The machine, made when the files are in place.
  DornavMachine& machine(const std::string& date = "12-31-2026") {
    machine_ = std::make_unique<DornavMachine>(shop.dir.path, date);
    return *machine_;
  }
  // Runs until the script runs out while the program waits for a key, so that the screen of that
  // moment can be read with its colours.
  DornavMachine& runUntilWaiting(std::string_view keys, const std::string& date = "12-31-2026") {
    DornavMachine& m = machine(date);
    EXPECT_THROW(m.run(keys), ScriptExhausted);
    return m;
  }
  WipShop shop;
  std::unique_ptr<DornavMachine> machine_;
};

TEST_F(Dornav, TheRecordViewAndTheListOfTheDemoShopMatchTheExpectedScreens) {
  const testsupport::DemoShop demo;
  DornavMachine m(demo.path);
  // The record view, the list, the record view again; ESC leaves and the job without a number is
  // removed, which is confirmed with a key.
  EXPECT_EQ(m.run("L{Esc}{Esc} "), kMenuProgram);
  expectScreen(m.screenAtWait(1), "record_view.txt");
  expectScreen(m.screenAtWait(2), "list_first_page.txt");
  EXPECT_EQ(m.screenAtWait(4).text(17, 26, 28), "File Modified... Hit Any Key");
}

TEST_F(Dornav, PastDueDatesFlashOnTheRecordViewAndTheListWithTheCenturyWindow) {
  // On 01/04/10 a job due 12/31/09 is past due; one due the next day is not.
  shop.write({{"4001", "091231"}, {"4002", "100105"}, {"4003", "991231"}, {"4004", "1231  "}});
  DornavMachine& m = runUntilWaiting("", "01-04-2010");
  for (int col = 48; col < 56; ++col) EXPECT_EQ(m.console.attrAt(15, col), kFlashingAttr) << col;
  EXPECT_EQ(m.console.text(15, 48, 8), "12/31/09");
  EXPECT_EQ(m.console.attrAt(15, 59), kValueAttr);

  DornavMachine& list = runUntilWaiting("L", "01-04-2010");
  const struct {
    int row;
    const char* due;
    uint8_t attr;
  } rows[] = {{7, "12/31/09", kFlashingAttr},
              {8, "01/05/10", kValueAttr},
              {9, "12/31/99", kFlashingAttr},
              {10, "1231    ", kValueAttr}};
  for (const auto& r : rows) {
    EXPECT_EQ(list.console.text(r.row, 60, 8), r.due) << r.row;
    EXPECT_EQ(list.console.attrAt(r.row, 60), r.attr) << r.row;
    EXPECT_EQ(list.console.attrAt(r.row, 33), kValueAttr) << r.row;
  }
}

TEST_F(Dornav, ADamagedRecordIsShownAsItStands) {
  std::vector<Job> jobs{{"1E99", "261201", "", "1E99"}, {"4002"}};
  shop.write(jobs);
  DornavMachine& m = runUntilWaiting("L");
  EXPECT_EQ(m.console.text(7, 33, 8), "1E99    ");
  EXPECT_EQ(m.console.text(7, 31, 1), " ");  // a number too large is still a number: not tagged
  EXPECT_EQ(m.console.text(7, 69, 10), "1E99      ");
  EXPECT_EQ(m.console.text(8, 69, 10), "   $100.00");
}

TEST_F(Dornav, TaggingThreeOfTenJobsAndLeavingKeepsSevenRenumberedAndAllTenInTheBackups) {
  shop.write(numberedJobs(10));
  const WipBytes before = shop.files();
  DornavMachine& m = machine();
  // Tags 1, 3 and 6; 8 is tagged and untagged again.
  const std::string started = m.run("LMX{Down}{Down}X{Down}{Down}{Down}X{Down}{Down}XX{Esc}{Esc}{Esc} ");
  EXPECT_EQ(started, kMenuProgram);
  EXPECT_EQ(m.programs.starts().back().name, kMenuProgram);

  const WipBytes after = shop.files();
  ASSERT_EQ(after[0]->size(), 7u * 256);
  const int kept[] = {2, 4, 5, 7, 8, 9, 10};
  for (int p = 1; p <= 7; ++p) {
    const size_t at = static_cast<size_t>(p - 1);
    EXPECT_EQ(after[0]->substr(at * 256, 256),
              before[0]->substr(static_cast<size_t>(kept[at] - 1) * 256, 256));
    EXPECT_EQ(readNumber(after[1]->substr(at * 256, 256), Wip1Field::kRecordNumber), p);
    EXPECT_EQ(after[2]->substr(at * 512, 4), "\" " + std::to_string(p) + "\"");
    EXPECT_EQ(after[3]->substr(at * 512, 512),
              before[3]->substr(static_cast<size_t>(kept[at] - 1) * 512, 512));
  }
  EXPECT_EQ(shop.backups(), before);
}

TEST_F(Dornav, TheTagColumnShowsEachTagAsItIsSetAndCleared) {
  shop.write(numberedJobs(3));
  DornavMachine& m = runUntilWaiting("LM{Down}X");
  EXPECT_EQ(m.console.text(8, 31, 1), "X");
  EXPECT_EQ(m.console.attrAt(8, 33), kSelectedAttr);  // the highlight stays on the row
  EXPECT_EQ(m.console.text(7, 31, 1), " ");
  DornavMachine& again = runUntilWaiting("LM{Down}XX");
  EXPECT_EQ(again.console.text(8, 31, 1), " ");
}

TEST_F(Dornav, AJobWithoutAJobNumberIsTaggedAtTheStartAndRemovedOnLeaving) {
  shop.write({{"4001"}, {"0"}, {"   "}, {"4004"}});
  DornavMachine& m = machine();
  EXPECT_EQ(m.run("L{Esc}{Esc} "), kMenuProgram);
  EXPECT_EQ(m.screenAtWait(2).text(8, 31, 1), "X");
  EXPECT_EQ(m.screenAtWait(2).text(9, 31, 1), "X");
  const WipBytes after = shop.files();
  ASSERT_EQ(after[0]->size(), 2u * 256);
  EXPECT_EQ(readTrimmed(after[0]->substr(256, 256), WipField::kJobNumber), "4004");
}

TEST_F(Dornav, MoreThanFiveHundredJobsShowTheWarningBoxBeforeAnythingElse) {
  shop.write(numberedJobs(501));
  const WipBytes before = shop.files();
  DornavMachine& m = machine();
  EXPECT_EQ(m.run(" {Esc}"), kMenuProgram);
  const ScreenShot first = m.screenAtWait(1);
  EXPECT_EQ(utf8FromCp437(first.text(4, 20, 40)), "╔══════════════════════════════════════╗");
  EXPECT_EQ(first.text(5, 21, 38), " WARNING: You are in excess of 500    ");
  EXPECT_EQ(first.text(6, 21, 38), "   jobs in this WIP file! If you do   ");
  EXPECT_EQ(first.text(7, 21, 38), "   not start to remove some from this ");
  EXPECT_EQ(first.text(8, 21, 38), "   list, you may corrupt this file!   ");
  EXPECT_EQ(utf8FromCp437(first.text(9, 20, 40)), "╚══════════════════════════════════════╝");
  EXPECT_EQ(first.cursorRow, 12);
  EXPECT_EQ(first.cursorCol, 40);
  EXPECT_EQ(first.text(2, 1, 80), std::string(80, ' '));  // the record view comes after the key
  EXPECT_EQ(m.screenAtWait(2).text(7, 38, 4), " 501");
  EXPECT_EQ(shop.files(), before);

  shop.write(numberedJobs(500));
  DornavMachine& five = machine();
  five.run("{Esc}");
  EXPECT_EQ(five.screenAtWait(1).text(2, 12, 8), "*  * WOR");
}

TEST_F(Dornav, LeavingWithoutAChangeRewritesNothing) {
  shop.write(numberedJobs(20));
  const WipBytes before = shop.files();
  const auto stamp = fs::last_write_time(shop.dir / "WIP.DAT");
  DornavMachine& m = machine();
  EXPECT_EQ(m.run("{Down}{PgDn}L{PgDn}M{Down}{Esc}{Esc}{Esc}"), kMenuProgram);
  EXPECT_EQ(shop.files(), before);
  EXPECT_EQ(fs::last_write_time(shop.dir / "WIP.DAT"), stamp);
  EXPECT_EQ(shop.backups(), WipBytes{});
  EXPECT_EQ(shop.dir.names(),
            (std::vector<std::string>{"CURSOR.COL", "WIP.DAT", "WIP1.DAT", "WIP2.DAT", "WIP4.DAT"}));
}

TEST_F(Dornav, ADueDateChangeIsWrittenAtOnceAndRedrawnInItsColour) {
  const struct {
    const char* keys;
    const char* stored;
  } cases[] = {{"021527", "270215"}, {"{Enter}", "261231"}, {"12{Esc}", "261201"}, {"130127{Esc}", "261201"}};
  for (const auto& c : cases) {
    shop.write({{"4001"}, {"4002", "261201"}, {"4003"}});
    const WipBytes before = shop.files();
    DornavMachine& m = runUntilWaiting(std::string("LM{Down}D") + c.keys);
    const WipBytes after = shop.files();
    EXPECT_EQ(readText(after[0]->substr(256, 256), WipField::kDueDate), c.stored) << c.keys;
    std::string expected = *before[0];
    expected.replace(256 + 134, 6, c.stored);
    EXPECT_EQ(*after[0], expected) << c.keys;  // nothing but the date
    EXPECT_EQ(after[1], before[1]);
    const bool pastDue = std::string(c.stored) == "261201";
    EXPECT_EQ(m.console.attrAt(8, 60), pastDue ? kFlashingAttr : kSelectedAttr) << c.keys;
    EXPECT_EQ(m.console.text(23, 4, 20), "Arrows=Select Record") << c.keys;
  }
}

TEST_F(Dornav, ADueDateChangeWaitsForARecordLockedElsewhere) {
  shop.write(numberedJobs(3));
  const WipBytes before = shop.files();
  RecordFile other(shop.dir / "WIP.DAT", 256);
  other.lockRecord(1);
  DornavMachine& m = machine();
  // ESC at "File In Use" gives the change up; then back to the list, the record view, and out.
  EXPECT_EQ(m.run("LMD{Enter}{Esc}{Esc}{Esc}{Esc}"), kMenuProgram);
  EXPECT_NE(m.screenAtWait(5).text(24, 1, 80).find("File In Use... Press Any Key"), std::string::npos);
  EXPECT_EQ(shop.files(), before);
}

TEST_F(Dornav, TheRecordViewKeysMoveThroughTheJobsAndSoundAtTheEnds) {
  shop.write(numberedJobs(30));
  const struct {
    const char* keys;
    int current;
    std::vector<int> tones;
  } cases[] = {
      // clang-format off
      {"{Down}{Down}", 3, {}},
      {"{Up}", 1, {135}},
      {"{End}{Down}", 30, {2000}},
      {"{PgDn}", 21, {}},
      {"{PgDn}{PgDn}", 30, {2000}},
      {"{End}{PgUp}", 10, {}},
      {"{Down}{PgUp}", 1, {135}},
      {"{End}{Home}", 1, {}},
      {"q", 1, {135, 150, 175, 210, 255}},
      // clang-format on
  };
  for (const auto& c : cases) {
    DornavMachine& m = runUntilWaiting(c.keys);
    std::string current = numberText(static_cast<float>(c.current));
    current.resize(4, ' ');
    EXPECT_EQ(m.console.text(7, 18, 4), current) << c.keys;
    EXPECT_EQ(trimmed(m.console.text(11, 22, 20)), "CUSTOMER " + std::to_string(c.current)) << c.keys;
    std::vector<int> tones;
    for (const ToneRecord& t : m.console.tones()) tones.push_back(t.hertz);
    EXPECT_EQ(tones, c.tones) << c.keys;
  }
}

TEST_F(Dornav, TheListPagesFifteenJobsAtATimeWithinTheFile) {
  shop.write(numberedJobs(40));
  const struct {
    const char* keys;
    int first;
    int lastShown;
    std::vector<int> tones;
  } cases[] = {
      // clang-format off
      {"", 1, 15, {}},
      {"{PgDn}", 16, 30, {}},
      {"{PgDn}{PgDn}", 26, 40, {130}},
      {"{End}", 26, 40, {130}},
      {"{End}{Up}", 25, 39, {130}},
      {"{End}{PgUp}", 11, 25, {130}},
      {"{PgUp}", 1, 15, {2000}},
      {"{Down}{Down}", 3, 17, {}},
      {"{PgDn}{Home}", 1, 15, {}},
      {"z", 1, 15, {}},
      // clang-format on
  };
  for (const auto& c : cases) {
    DornavMachine& m = runUntilWaiting(std::string("L") + c.keys);
    EXPECT_EQ(trimmed(m.console.text(7, 2, 28)), "CUSTOMER " + std::to_string(c.first)) << c.keys;
    EXPECT_EQ(trimmed(m.console.text(3, 39, 4)), " " + std::to_string(c.lastShown)) << c.keys;
    std::vector<int> tones;
    for (const ToneRecord& t : m.console.tones()) tones.push_back(t.hertz);
    EXPECT_EQ(tones, c.tones) << c.keys;
    EXPECT_EQ(m.console.text(23, 4, 8), "Home=Beg") << c.keys;
  }
  // Fewer jobs than a page: the rows below the last are empty, and every move sounds.
  shop.write(numberedJobs(4));
  DornavMachine& m = runUntilWaiting("L{PgDn}");
  EXPECT_EQ(trimmed(m.console.text(10, 2, 28)), "CUSTOMER 4");
  EXPECT_EQ(utf8FromCp437(trimmed(m.console.rowText(11))),
            "║                            ║ ║        ║        ║        ║        ║          ║");
  EXPECT_EQ(m.console.tones().size(), 1u);
}

TEST_F(Dornav, ModifyModeMovesTheHighlightWithinThePage) {
  shop.write(numberedJobs(4));
  DornavMachine& m = runUntilWaiting("LM{Up}{Down}{Down}{Down}{Down}");
  std::vector<int> tones;
  for (const ToneRecord& t : m.console.tones()) tones.push_back(t.hertz);
  EXPECT_EQ(tones, (std::vector<int>{135, 2000}));
  EXPECT_EQ(m.console.attrAt(10, 2), kSelectedAttr);
  EXPECT_EQ(m.console.attrAt(9, 2), kValueAttr);
}

TEST_F(Dornav, TheReportPrintsThePastDueJobsTenToAPage) {
  // Twelve past due (two of them from before 2010), two not, one with a date that is no date.
  std::vector<Job> jobs;
  for (int n = 1; n <= 15; ++n) {
    const char* due = n == 3 ? "270101" : n == 7 ? "261231" : n == 9 ? "1231" : n <= 2 ? "091130" : "261130";
    jobs.push_back({std::to_string(4000 + n), due});
  }
  shop.write(jobs);
  DornavMachine& m = machine();
  m.run("P{Esc}");
  const std::vector<std::string> pages = m.printer.pages();
  ASSERT_GE(pages.size(), 2u);
  const std::string title = std::string(9, ' ') +
                            "Work-In-Process Past Due and Not Invoiced.  Dated: 12-31-2026\r\n" +
                            std::string(79, '=') + "\r\n";
  const std::string job1 =
      "Rec #: 1     Account #: ACCT1        Customer: CUSTOMER 1\r\n"
      "Description: JOB DESCRIPTION 1\r\n"
      "Due Date of Ticket: 11/30/09  Job Number: 4001         Quote Number: 9001\r\n"
      "Quantity of Job: 1000         Est Cost:    $10.50      Est Price:   $100.00\r\n" +
      std::string(79, '-') + "\r\n";
  EXPECT_EQ(pages[0].substr(0, title.size() + job1.size()), title + job1);
  auto count = [](const std::string& page) {
    size_t n = 0;
    for (size_t at = page.find("Rec #: "); at != std::string::npos; at = page.find("Rec #: ", at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(pages[0]), 10u);
  EXPECT_EQ(count(pages[1]), 2u);
  EXPECT_EQ(pages[1].substr(0, title.size()), title);
  EXPECT_NE(pages[1].find("Rec #: 15 "), std::string::npos);
  EXPECT_EQ(pages[1].substr(pages[1].size() - 81), std::string(79, '=') + "\r\n");
  for (const char* absent : {"Rec #: 3 ", "Rec #: 7 ", "Rec #: 9 "}) {
    EXPECT_EQ((pages[0] + pages[1]).find(absent), std::string::npos) << absent;
  }
  EXPECT_EQ(m.printer.output().back(), '\f');
  EXPECT_TRUE(m.printer.closed());
}

TEST_F(Dornav, EscStopsTheReportAndOtherKeysOnlySound) {
  std::vector<Job> jobs = numberedJobs(5);
  for (Job& j : jobs) j.due = "261201";
  shop.write(jobs);
  DornavMachine& m = machine();
  m.console.keysSeenByPolls = true;
  m.run("Px{Esc}{Esc}");  // x while job 1 is examined, ESC at job 2
  const std::string out = m.printer.output();
  EXPECT_NE(out.find("Rec #: 1 "), std::string::npos);
  EXPECT_EQ(out.find("Rec #: 2 "), std::string::npos);
  EXPECT_EQ(m.console.tones().front().hertz, 2000);
}

TEST_F(Dornav, APrinterThatIsNotReadyCanBeSkipped) {
  std::vector<Job> jobs = numberedJobs(2);
  jobs[0].due = "261201";
  shop.write(jobs);
  DornavMachine& m = machine();
  m.printer.failWith(kErrOutOfPaper);
  EXPECT_EQ(m.run("PS{Esc}"), kMenuProgram);
  EXPECT_NE(m.screenAtWait(2).text(23, 1, 80).find(
                "PRINTER IS OFF OR OUT OF PAPER-PRESS S TO SKIP PRINTING OR RETURN WHEN FIXED"),
            std::string::npos);
  EXPECT_EQ(m.printer.output(), "");
}

struct BadSet {
  const char* what;
  void (*spoil)(WipBytes&);
  const char* problem;
};

class DornavOnBadFiles : public Dornav, public ::testing::WithParamInterface<BadSet> {};

TEST_P(DornavOnBadFiles, ExplainsWhyNoJobCanBeRemovedAndLeavesTheFilesAlone) {
  const BadSet& c = GetParam();
  std::vector<Job> jobs = numberedJobs(10);
  jobs[4].jobNumber = "0";  // not tagged: it could not be removed
  WipBytes b = wipBytes(jobs);
  c.spoil(b);
  shop.write(b);
  DornavMachine& m = machine();
  EXPECT_EQ(m.run(" LMX{Esc}{Esc}{Esc}"), kMenuProgram);
  const ScreenShot box = m.screenAtWait(1);
  EXPECT_EQ(box.text(7, 12, 39), "The work-in-process files do not match:");
  EXPECT_EQ(trimmed(box.text(8, 12, 50)), c.problem);
  EXPECT_EQ(m.screenAtWait(3).text(11, 31, 1), " ");
  EXPECT_NE(m.screenAtWait(5).text(24, 1, 80).find("The WIP files do not match: no job can be removed."),
            std::string::npos);
  EXPECT_EQ(shop.files(), b);
  EXPECT_EQ(shop.backups(), WipBytes{});
}

INSTANTIATE_TEST_SUITE_P(Sets, DornavOnBadFiles,
                         ::testing::Values(BadSet{"short", [](WipBytes& b) { b[2]->resize(9 * 512); },
                                                  "WIP2.DAT holds 9 records, WIP.DAT 10."},
                                           BadSet{"missing", [](WipBytes& b) { b[3].reset(); },
                                                  "WIP4.DAT is missing."},
                                           BadSet{"empty", [](WipBytes& b) { b[1] = std::string(); },
                                                  "WIP1.DAT holds 0 records, WIP.DAT 10."}));

TEST_F(Dornav, DueDatesCanBeChangedInFilesThatDoNotMatch) {
  WipBytes b = wipBytes(numberedJobs(3));
  b[3].reset();
  shop.write(b);
  DornavMachine& m = machine();
  m.run(" LMD{Enter}{Esc}{Esc}{Esc}");
  EXPECT_EQ(readText(*shop.files()[0], WipField::kDueDate), "261231");
  EXPECT_FALSE(shop.files()[3]);
}

TEST_F(Dornav, AnEmptyOrMissingJobFileShowsNoJobsAndStaysAsItIs) {
  DornavMachine& missing = machine();
  EXPECT_EQ(missing.run("{Down}L{PgDn}M{Esc}{Esc}"), kMenuProgram);
  EXPECT_NE(missing.screenAtWait(1).text(23, 1, 80).find("WIP.DAT was not found: there are no jobs to show."),
            std::string::npos);
  EXPECT_EQ(missing.screenAtWait(1).text(7, 38, 2), " 0");
  EXPECT_FALSE(fileExists(shop.dir / "WIP.DAT"));

  writeBytes(shop.dir / "WIP.DAT", "");
  DornavMachine& empty = machine();
  EXPECT_EQ(empty.run("{Esc}"), kMenuProgram);
  EXPECT_NE(empty.screenAtWait(1).text(23, 1, 80).find("WIP.DAT holds no jobs."), std::string::npos);
  EXPECT_EQ(*readWholeFile(shop.dir / "WIP.DAT"), "");
  EXPECT_EQ(shop.dir.names(), (std::vector<std::string>{"CURSOR.COL", "WIP.DAT"}));
}

TEST_F(Dornav, AnUpdateCutShortIsUndoneBeforeTheJobsAreRead) {
  shop.write(numberedJobs(4));
  const WipBytes before = shop.files();
  writeBytes(shop.dir / "WIP.NEW", jobRecord(1, {"4001"}));
  DornavMachine& m = machine();
  m.run("{Esc}");
  EXPECT_NE(m.screenAtWait(1).text(23, 1, 80).find("An update of the WIP files was cut short"),
            std::string::npos)
      << m.screenAtWait(1).dump();
  EXPECT_EQ(shop.files(), before);
  EXPECT_FALSE(fileExists(shop.dir / "WIP.NEW"));
}

TEST_F(Dornav, FilesInUseOnLeavingCanBeGivenUpWithoutAChange) {
  shop.write(numberedJobs(4));
  const WipBytes before = shop.files();
  RecordFile other(shop.dir / "WIP2.DAT", 512);
  other.lockRecord(2);
  DornavMachine& m = machine();
  EXPECT_EQ(m.run("LMX{Esc}{Esc}{Esc}{Esc} "), kMenuProgram);
  EXPECT_NE(m.screenAtWait(7).text(23, 1, 80).find("File In Use... Press Any Key"), std::string::npos);
  EXPECT_NE(m.screenAtWait(8).text(17, 1, 80).find("The WIP files were not updated. Hit Any Key"),
            std::string::npos);
  EXPECT_EQ(shop.files(), before);
}

TEST_F(Dornav, RunsOnItsOwnInTheDriverAndEndsWithTheMenuProgram) {
  shop.write(numberedJobs(2));
  DornavMachine& m = machine();
  ProgramRegistry registry;
  registry.add(kDornavName, runDornav);
  registerStandins(registry);
  m.console.script("{Esc} ");
  Platform platform{m.console, m.clock, m.printer, m.paths, m.programs, m.settings};
  const DriverRun run = ProgramDriver(registry).runOnItsOwn(kDornavName, platform);
  EXPECT_EQ(run.programsRun, (std::vector<std::string>{"DORNAV", "MENU"}));
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(trimmed(m.console.rowText(12)), "Menu program: not installed here. Press any key");
}

TEST_F(Dornav, AMissingMenuProgramIsReported) {
  shop.write(numberedJobs(2));
  DornavMachine& m = machine();
  m.programs.setMissing("MENU");
  EXPECT_EQ(m.run("{Esc} "), "");
  EXPECT_NE(m.console.rowText(23).find("MENU.EXE is not available (error 53). Hit Any Key"),
            std::string::npos);
}

}  // namespace
}  // namespace est
