/*
 * Drives the shop tool in-process: a test hands an argument list to runShopTool, then judges the
 * exit code, the two captured output streams and the bytes left on disk. Each test works in a
 * temporary directory of its own, and most begin by building a shop there with init, since the
 * other commands need its files. Exit code 0 stands for success, 1 for trouble with data or files,
 * and 2 for a command line the tool cannot act on. The free helpers parse shop text on their own,
 * so a dump is compared with its source without leaning on the tool's parser. The check test also
 * opens the quote files directly, to leave them in states no command would produce.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/record_file.h"
#include "platform/session.h"
#include <sys/wait.h>
#include <unistd.h>

#include "shared/file_kinds.h"
#include "shared/purge_list.h"
#include "shared/quote_files.h"
#include "shared/shop_text.h"
#include "shared/shop_tool_commands.h"

namespace est {
namespace {

// The demo shop in the source tree. run() passes it to the tool as the place init builds from when
// no --from is given.
const std::string kDemo = std::string(EST_SOURCE_DIR) + "/shop/demo";

class ShopTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal. The result points into t and is copied into dir_ before t goes away.
    char t[] = "/tmp/est-shoptool-XXXXXX";
    dir_ = ::mkdtemp(t);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  int run(const std::vector<std::string>& args) {
    // Both streams are emptied first, so an expectation sees the text of the latest command only.
    // A test that needs earlier output must copy it before the next run.
    out_.str("");
    err_.str("");
    return runShopTool(args, kDemo, out_, err_);
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  // Binary mode keeps \r\n and control bytes as given. The unnamed stream closes at the end of the
  // statement, so the bytes are on disk before the next command reads them. The folder must exist
  // already.
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  // An unreadable file gives the text "<missing>", so a comparison with expected bytes fails with
  // a readable message instead of stopping the test program.
  std::string read(const std::string& name) const { return readWholeFile(path(name)).value_or("<missing>"); }

  std::string dir_;
  std::ostringstream out_, err_;
};

// The `name = value` lines of a shop text, keyed by record and name.
std::map<std::pair<std::string, std::string>, std::string> valuesOf(const std::string& text) {
  std::map<std::pair<std::string, std::string>, std::string> out;
  std::istringstream in(text);
  std::string line, section;
  while (std::getline(in, line)) {
    // getline takes off only the \n, so a source with \r\n line ends would otherwise keep a \r in
    // its values.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    if (line[start] == '[') {
      // The key keeps its brackets and drops what follows them: "[1]  # note" becomes "[1]", so a
      // dump's remark on a record does not change its key.
      section = line.substr(start, line.find(']') - start + 1);
      continue;
    }
    const size_t eq = line.find('=');
    // Lines ahead of the first record, such as kind and file, have no section and are left out of
    // the comparison.
    if (section.empty() || eq == std::string::npos) continue;
    std::string name = line.substr(start, eq - start);
    name.erase(name.find_last_not_of(" \t") + 1);
    std::string value = line.substr(line.find_first_not_of(" \t", eq + 1));
    if (value[0] == '"') {
      // A backslash steps over the character after it, so an escaped quote does not end the text.
      // The closing quote is kept, and a remark behind it is cut off.
      size_t i = 1;
      while (i < value.size() && value[i] != '"') i += value[i] == '\\' ? 2 : 1;
      value = value.substr(0, i + 1);
    } else {
      // A bare value ends at the first blank or #, so "2 # spare" gives "2".
      value = value.substr(0, value.find_first_of(" \t#"));
    }
    out[{section, name}] = value;
  }
  return out;
}

// A source may write a text with its padding or a text field's number bare; the dump writes the
// shortest form. Both name the same field bytes.
bool sameValue(std::string source, std::string dumped) {
  // Only quoted text loses its trailing blanks; leading ones stay. A source 0 and a dumped " 0"
  // therefore still differ as text and are settled by the number comparison below, where strtof
  // skips the blank.
  auto unquote = [](std::string& v) {
    if (v.size() >= 2 && v.front() == '"') {
      v = v.substr(1, v.size() - 2);
      v.erase(v.find_last_not_of(' ') + 1);
    }
  };
  unquote(source);
  unquote(dumped);
  if (source == dumped) return true;
  char* end1 = nullptr;
  char* end2 = nullptr;
  const float a = std::strtof(source.c_str(), &end1);
  const float b = std::strtof(dumped.c_str(), &end2);
  // Both texts must be numbers to their last character. The empty checks are needed because strtof
  // reads "" as 0 and stops at its end, which would make an empty field equal to "0".
  return !source.empty() && !dumped.empty() && *end1 == '\0' && *end2 == '\0' && a == b;
}

TEST_F(ShopTool, InitOnTheDemoShopBuildsEveryFileAndTheDumpShowsTheSourceValues) {
  ASSERT_EQ(run({"init", dir_}), 0) << err_.str();
  int sources = 0;
  // The folders of the sources (an accounting package's directory) become the shop's.
  std::vector<std::string> names;
  // The list grows while it is walked, so the loop goes by index: push_back may move the elements
  // and spoil an iterator. "" is the top folder, and the others end in "/", so folder plus file
  // name is a path relative to the demo shop.
  std::vector<std::string> folders{""};
  for (size_t f = 0; f < folders.size(); ++f) {
    for (const std::string& name : listFiles(kDemo + "/" + folders[f])) names.push_back(folders[f] + name);
    for (const std::string& sub : listDirectories(kDemo + "/" + folders[f])) folders.push_back(folders[f] + sub + "/");
  }
  // Without at least one subfolder the test would say nothing about nested sources.
  EXPECT_GT(folders.size(), 1u);
  for (const std::string& name : names) {
    const std::string text = *readWholeFile(kDemo + "/" + name);
    if (!isShopText(text)) {
      EXPECT_EQ(read(name), text) << name << " is copied as it is";
      continue;
    }
    ++sources;
    // The expected bytes come from calling the importer directly, so this checks that init writes
    // exactly what the importer yields, under the right name.
    const ImportedFile source = importShopText(text, name, allFileKinds());
    ASSERT_TRUE(source.ok()) << source.errors.front().describe();
    // The built file lies in its source's folder under the name the text gives. For a source in
    // the top folder rfind returns npos, npos + 1 wraps to 0, and the folder part is empty.
    const std::string built = name.substr(0, name.rfind('/') + 1) + source.fileName;
    EXPECT_EQ(read(built), source.bytes) << name;
    // A text file's source holds its lines as they stand; the path table is dumped below.
    if (source.kind->recordLength == 0) continue;
    // the kind is found from the file name or the shop's path table
    ASSERT_EQ(run({"dump", path(built)}), 0) << built << ": " << err_.str();
    EXPECT_NE(out_.str().find("\nkind = " + std::string(source.kind->name) + "\n"), std::string::npos);
    const auto dumped = valuesOf(out_.str());
    // The comparison runs one way: every value in the source must be in the dump, while the dump
    // may show fields the source leaves out.
    for (const auto& [key, value] : valuesOf(text)) {
      const auto it = dumped.find(key);
      ASSERT_NE(it, dumped.end()) << name << " " << key.first << " " << key.second;
      EXPECT_TRUE(sameValue(value, it->second))
          << name << " " << key.first << " " << key.second << ": " << value << " vs " << it->second;
    }
  }
  EXPECT_GT(sources, 0) << "the demo shop has no binary file sources";
  EXPECT_EQ(run({"dump", path("drvespec.dat")}), 0) << err_.str();
  // Four backslashes here are two in the output, which is how the dump writes the single one in
  // the path.
  EXPECT_NE(out_.str().find("entry 13 = \"C:\\\\COSTFILE.DAT\""), std::string::npos);
}

TEST_F(ShopTool, TheLedgerIndexIsDumpedWithTheFileEachAccountOpens) {
  ASSERT_EQ(run({"init", path("shop")}), 0) << err_.str();
  ASSERT_EQ(run({"dump", path("shop/LEDGER.NDX")}), 0) << err_.str();
  EXPECT_NE(out_.str().find("account 2 = LED00002.DAT \"00002BLUE RIDGE SCHOOLS\"\n"), std::string::npos)
      << out_.str();
  ASSERT_EQ(run({"dump", path("shop/LEDGER.DAT")}), 0) << err_.str();
  EXPECT_NE(out_.str().find("prefix = \"C:\\\\\"\n"), std::string::npos) << out_.str();
  ASSERT_EQ(run({"dump", path("shop/LED00002.DAT")}), 0) << err_.str();
  EXPECT_NE(out_.str().find("kind = ledger file\n"), std::string::npos);
  EXPECT_NE(out_.str().find("records = 40\n"), std::string::npos);

  // A line whose digits are not its number opens the file of its line all the same.
  write("LEDGER.NDX", "00001ACME\r\n00007WESTGATE PRINTERS\r\n");
  ASSERT_EQ(run({"dump", path("LEDGER.NDX")}), 0) << err_.str();
  EXPECT_NE(out_.str().find("# line 2 begins with \"00007\", not its line number: LED00002.DAT is read all the "
                            "same\naccount 2 = LED00002.DAT \"00007WESTGATE PRINTERS\"\n"),
            std::string::npos)
      << out_.str();
}

TEST_F(ShopTool, InitTwiceGivesTheSameBytes) {
  ASSERT_EQ(run({"init", path("a")}), 0) << err_.str();
  ASSERT_EQ(run({"init", path("b"), "--from", kDemo}), 0) << err_.str();
  // The second build of b goes over the first and leaves out --from, so one comparison with a
  // covers the default source, the named source and a forced overwrite.
  ASSERT_EQ(run({"init", path("b"), "--force"}), 0) << err_.str();
  const auto names = listFiles(path("a"));
  EXPECT_EQ(listFiles(path("b")), names);
  for (const std::string& n : names) EXPECT_EQ(read("a/" + n), read("b/" + n)) << n;
}

TEST_F(ShopTool, ASourceInErrorIsReportedByLineAndTheOthersAreStillBuilt) {
  std::filesystem::create_directory(path("src"));
  // One line where the path table needs 39 is an error of the whole file, so its message gives
  // counts and no line number.
  write("src/drvespec.dat", "C:\\ONLY.EXE\r\n");
  write("src/good.txt", "kind = free-slot list\nfile = purge.dat\n[1]\nvalue = 0\n");
  write("src/bad.txt", "kind = free-slot list\nfile = other.dat\n[1]\nvalue = \"toolongforten\"\n");
  write("src/notes.txt", "plain notes, copied\n");
  // The exit code is 1 although the two good sources are built: one bad source marks the whole run
  // without stopping it.
  EXPECT_EQ(run({"init", path("shop"), "--from", path("src")}), 1);
  EXPECT_NE(err_.str().find(path("src/bad.txt") + ":4: value:"), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("drvespec.dat: holds 1 items, the path table needs 39"), std::string::npos)
      << err_.str();
  // The bare 0 of the source fills the ten-byte record as a blank, the digit and eight blanks.
  EXPECT_EQ(read("shop/purge.dat"), " 0        ");
  EXPECT_EQ(read("shop/notes.txt"), "plain notes, copied\n");
  EXPECT_FALSE(fileExists(path("shop/other.dat")));
}

TEST_F(ShopTool, ExportThenImportGivesTheSameFileAndProblemsNameTheRecord) {
  // Two records of the free-slot list, the second with a control byte, then 3 stray bytes.
  const std::string bytes = std::string(" 2        ") + std::string(" 1\x07       ", 10) + "abc";
  write("PURGE.DAT", bytes);
  // Exit code 1 reports the odd bytes, yet the text is still written in full. The import below has
  // to succeed and give back all 23 bytes, the partial record included.
  EXPECT_EQ(run({"export", path("PURGE.DAT"), "-o", path("purge.txt")}), 1);
  EXPECT_NE(err_.str().find("PURGE.DAT: record 2, field value: text holds control bytes"), std::string::npos)
      << err_.str();
  EXPECT_NE(err_.str().find("PURGE.DAT: record 3: a partial record of 3 bytes"), std::string::npos);
  ASSERT_EQ(run({"import", path("purge.txt"), path("copy.dat")}), 0) << err_.str();
  EXPECT_EQ(read("copy.dat"), bytes);
  EXPECT_EQ(run({"dump", path("PURGE.DAT")}), 1);
  EXPECT_NE(out_.str().find("[1]  # "), std::string::npos) << out_.str();
}

TEST_F(ShopTool, AFileIsKnownByTheNameTheShopsPathTableGivesIt) {
  std::string table;
  // The table needs 39 lines, and its sixteenth (i = 15) is the one that makes a file the stock
  // file. The table says C:\PAPER.DAT and the file is paper.dat, so the match must ignore both
  // drive and case.
  for (int i = 0; i < 39; ++i) table += i == 15 ? "C:\\PAPER.DAT\r\n" : "C:\\X" + std::to_string(i) + "\r\n";
  write("DRVESPEC.DAT", table);
  write("paper.dat", std::string(256 * 2, '\0'));
  ASSERT_EQ(run({"dump", path("paper.dat")}), 0) << err_.str();
  EXPECT_NE(out_.str().find("kind = stock file"), std::string::npos);
  write("unknown.bin", "xx");
  // Neither the name nor the table tells the kind, so the tool asks for --kind and exits with 2,
  // as for an incomplete command line.
  EXPECT_EQ(run({"dump", path("unknown.bin")}), 2);
  EXPECT_NE(err_.str().find("give --kind NAME"), std::string::npos);
}

TEST_F(ShopTool, SynthesizedQuotesGoToThePathTablesFilesAndSurviveTheText) {
  ASSERT_EQ(run({"init", path("shop")}), 0) << err_.str();
  // The demo shop holds quotes of its own, which the made-up ones replace.
  ASSERT_EQ(run({"synth-quotes", path("shop"), "25", "--seed", "4", "--force"}), 0) << err_.str();
  // entries 14, 34 and 37 of the demo path table
  const std::string quotes = read("shop/QUOTE.DAT");
  // A slot takes 640 bytes in each of the first two files, five records of 128, and 28 bytes in
  // the index, so 25 slots give 16000, 16000 and 700 bytes.
  EXPECT_EQ(quotes.size(), 25u * 640);
  EXPECT_EQ(read("shop/QUOTEDET.DAT").size(), 25u * 640);
  EXPECT_EQ(read("shop/QUOTEIDX.DAT").size(), 25u * 28);
  for (const char* name : {"QUOTE.DAT", "QUOTEDET.DAT", "QUOTEIDX.DAT"}) {
    EXPECT_EQ(run({"dump", path(std::string("shop/") + name)}), 0) << name << ": " << err_.str();
    ASSERT_EQ(run({"export", path(std::string("shop/") + name), "-o", path("q.txt")}), 0) << err_.str();
    ASSERT_EQ(run({"import", path("q.txt"), path("q.dat")}), 0) << err_.str();
    EXPECT_EQ(read("q.dat"), read(std::string("shop/") + name)) << name;
  }
  // The same count and seed must give the same bytes, so a test that names slots by number can
  // rely on what they hold.
  ASSERT_EQ(run({"synth-quotes", path("shop"), "25", "--seed", "4", "--force"}), 0);
  EXPECT_EQ(read("shop/QUOTE.DAT"), quotes);
  EXPECT_EQ(run({"synth-quotes", path("shop"), "many"}), 2);
  EXPECT_EQ(run({"synth-quotes", path("nowhere"), "3"}), 1);
}

// A shop's quotes are not emptied by a command typed into the wrong directory.
TEST_F(ShopTool, InitAndSynthQuotesRefuseAShopThatIsThereUnlessForced) {
  ASSERT_EQ(run({"init", path("shop")}), 0) << err_.str();
  const std::string demoQuotes = read("shop/QUOTE.DAT");
  EXPECT_EQ(run({"synth-quotes", path("shop"), "5"}), 1) << "the demo shop's own quotes are kept";
  EXPECT_NE(err_.str().find("already holds quotes"), std::string::npos) << err_.str();
  ASSERT_EQ(run({"synth-quotes", path("shop"), "5", "--force"}), 0) << err_.str();
  const std::string quotes = read("shop/QUOTE.DAT");
  // This changed file and the saved quotes are the witnesses that the refused commands below wrote
  // nothing.
  write("shop/notes.txt", "the shop's own\n");
  EXPECT_EQ(run({"init", path("shop")}), 1);
  EXPECT_NE(err_.str().find("already holds a shop"), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("--force"), std::string::npos) << err_.str();
  EXPECT_EQ(run({"synth-quotes", path("shop"), "3"}), 1);
  EXPECT_NE(err_.str().find("already holds quotes"), std::string::npos) << err_.str();
  EXPECT_EQ(read("shop/QUOTE.DAT"), quotes);
  EXPECT_EQ(read("shop/notes.txt"), "the shop's own\n");
  ASSERT_EQ(run({"synth-quotes", path("shop"), "3", "--force"}), 0) << err_.str();
  EXPECT_EQ(read("shop/QUOTE.DAT").size(), 3u * 640);
  // A forced init does replace the shop's quotes: the three made-up ones give way to the demo's
  // own.
  ASSERT_EQ(run({"init", path("shop"), "--force"}), 0) << err_.str();
  EXPECT_EQ(read("shop/QUOTE.DAT"), demoQuotes);
}

// The slots of a shop, purged ones on the free-slot list as HESTRIKO would list them.
QuoteFilePaths quotePathsOf(const std::string& shop) {
  // The order matters: quotes, details, index, then the free-slot list.
  return {shop + "/QUOTE.DAT", shop + "/QUOTEDET.DAT", shop + "/QUOTEIDX.DAT", shop + "/purge.dat"};
}

// Lists each slot not in use, counting from 1. It pushes without looking whether a slot is listed
// already, so it belongs right after synth-quotes, which leaves its free slots unlisted.
void listFreeSlots(const std::string& shop) {
  QuoteFiles files(quotePathsOf(shop));
  PurgeList list(shop + "/purge.dat");
  for (int64_t slot = 1; slot <= files.slotCount(); ++slot) {
    if (!files.slotInUse(slot)) list.push(slot);
  }
}

TEST_F(ShopTool, CheckRollsBackAnInterruptedSaveAndFindsWhatCollidingStationsLeave) {
  ASSERT_EQ(run({"init", path("shop")}), 0) << err_.str();
  // The demo shop's own quotes pass the check.
  EXPECT_EQ(run({"check", path("shop")}), 0) << out_.str();
  ASSERT_EQ(run({"synth-quotes", path("shop"), "40", "--seed", "3", "--force"}), 0) << err_.str();
  // synth-quotes leaves free slots that the list does not name, which check counts as a fault.
  // Listing them gives the sound shop the rest of the test starts from.
  EXPECT_EQ(run({"check", path("shop")}), 1);
  EXPECT_NE(out_.str().find("is free but not on the free-slot list"), std::string::npos) << out_.str();
  listFreeSlots(path("shop"));
  ASSERT_EQ(run({"check", path("shop")}), 0) << out_.str();
  EXPECT_NE(out_.str().find(": 40 slots, "), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find(": sound"), std::string::npos) << out_.str();

  // A station that dies in the middle of a save over slot 7.
  const std::string before = read("shop/QUOTE.DAT");
  // A child process plays the dying station, because its locks and open files have to vanish the
  // way they do when a program ends.
  const pid_t pid = ::fork();
  if (pid == 0) {
    QuoteFiles files(quotePathsOf(path("shop")));
    files.lockFile(QuoteFileId::Quote);
    std::vector<SlotChange::Touch> touched;
    // Five records to a slot: slot 7 begins after 6 * 5 = 30 records, so its own are 31 to 35.
    for (int k = 1; k <= 5; ++k) touched.push_back({QuoteFileId::Quote, 30 + k});
    // Made with new and not deleted, so no destructor ends the change before the process is gone.
    auto* change = new SlotChange(files, 7, false, touched);
    (void)change;
    // Only the second of the five records is overwritten, and _exit then leaves without running
    // destructors, so the save stays half done.
    files.writeQuoteRecord(7, 2, std::string(128, 'X'));
    ::_exit(0);
  }
  int status = 0;
  // The parent waits until the child is gone; otherwise the reads below could come before its
  // write, and check could meet its lock.
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // Makes sure the half-done write reached the file. If it had not, the rollback would have
  // nothing to prove.
  ASSERT_NE(read("shop/QUOTE.DAT"), before);
  ASSERT_EQ(run({"check", path("shop")}), 0) << out_.str();
  EXPECT_NE(out_.str().find("an interrupted save of slot 7 was rolled back"), std::string::npos) << out_.str();
  EXPECT_EQ(read("shop/QUOTE.DAT"), before);
  EXPECT_EQ(read("shop/QUOTE.DAT-journal").substr(0, 8), "ESTJRNL0");

  // What stations getting in each other's way would leave.
  {
    // The block ends before check runs, so these objects are destroyed and their files closed by
    // then.
    QuoteFiles files(quotePathsOf(path("shop")));
    PurgeList list(path("shop/purge.dat"));
    ASSERT_TRUE(files.slotInUse(12));
    list.push(12);
    // Slot 5 takes over the eight characters of slot 3's quote number, at offset 2 of the first
    // record, and slot 3's whole index record. That leads to two of the faults expected below: a
    // number held twice and an index record that does not fit its slot.
    std::string a = files.readQuoteRecord(5, 1);
    const std::string number = files.readQuoteRecord(3, 1).substr(2, 8);
    files.writeQuoteRecord(5, 1, a.replace(2, 8, number));
    files.writeIndex(5, files.readIndex(3));
    // Changing bytes 60 and 61 of slot 9's fifth record, the one the report calls E, makes that
    // record name another slot.
    std::string e = files.readQuoteRecord(9, 5);
    e[60] = 8;
    e[61] = 0;
    files.writeQuoteRecord(9, 5, e);
  }
  EXPECT_EQ(run({"check", path("shop")}), 1);
  const std::string report = out_.str();
  EXPECT_NE(report.find("the free-slot list names slot 12, which holds a quote"), std::string::npos) << report;
  EXPECT_NE(report.find("is in slot 3 slot 5"), std::string::npos) << report;
  EXPECT_NE(report.find("slot 9 is not whole: record E names another slot"), std::string::npos) << report;
  EXPECT_NE(report.find("slot 5 is not whole: its index record names another quote"), std::string::npos) << report;
  // The count shows that the damage gives these four faults and nothing further.
  EXPECT_NE(report.find(": 4 faults"), std::string::npos) << report;
  EXPECT_EQ(run({"check", path("nowhere")}), 1);
}

TEST_F(ShopTool, BadCommandLinesAndMissingFilesAreRefused) {
  EXPECT_EQ(run({}), 2);
  EXPECT_EQ(run({"frobnicate"}), 2);
  EXPECT_EQ(run({"dump"}), 2);
  EXPECT_EQ(run({"export", "x", "--colour", "red"}), 2);
  EXPECT_EQ(run({"dump", path("x.dat"), "--kind", "no such kind"}), 2);
  // The name alone tells the kind, as this directory has no path table. The command line is
  // therefore good and the missing file gives 1, not 2.
  EXPECT_EQ(run({"dump", path("COSTFILE.DAT")}), 1);
  EXPECT_NE(err_.str().find("cannot read"), std::string::npos);
  write("plain.txt", "hello\n");
  EXPECT_EQ(run({"import", path("plain.txt"), path("out.dat")}), 1);
  EXPECT_NE(err_.str().find("not the text of a binary file"), std::string::npos);
  // The folder to build from was not created, which is a file problem and gives 1.
  EXPECT_EQ(run({"init", path("shop"), "--from", path("empty")}), 1);
}

}  // namespace
}  // namespace est
