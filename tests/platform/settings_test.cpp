/*
 * Feeds configuration text to Settings::parse and checks the typed fields, the raw get() lookup
 * and the notes that come out; two tests go through Settings::load and real files instead. The
 * source given to parse decides what is taken: text marked Shop loses programs, drives and command
 * printers and gains a note for the refused line, while text marked Workstation keeps them. The
 * fixture at the end points XDG_CONFIG_HOME at a temporary directory before load runs, because the
 * workstation file is looked up there, and restores the variable afterwards.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace est {
namespace {

TEST(SettingsTest, ReadsTheKnownKeys) {
  const Settings s = Settings::parse(
      "tones = bell\n"
      "printer = command:lpr -P front\n"
      "display = mono\n"
      "drive.c = /srv/shop/c\n"
      "drive.D = ../d drive\n"
      "program.kvhelp = /opt/help/kvhelp\n"
      "program.Prepress = bin/prepress\n");
  EXPECT_EQ(s.tones, "bell");
  EXPECT_EQ(s.printer, "command:lpr -P front");
  EXPECT_EQ(s.display, "mono");
  // Drive letters come out in upper case whichever case the line used. The value keeps its inner
  // blank and its relative form: "../d drive" is neither cut nor resolved.
  EXPECT_EQ(s.drives, (std::map<char, std::string>{{'C', "/srv/shop/c"}, {'D', "../d drive"}}));
  EXPECT_EQ(s.programs, (std::map<std::string, std::string>{{"KVHELP", "/opt/help/kvhelp"},
                                                            {"PREPRESS", "bin/prepress"}}));
}

TEST(SettingsTest, DefaultsWhenNothingIsSet) {
  const Settings s = Settings::parse("");
  EXPECT_EQ(s.tones, "silent");
  EXPECT_EQ(s.printer, "file:PRINTER.PRN");
  EXPECT_EQ(s.display, "colour");
  EXPECT_TRUE(s.drives.empty());
  EXPECT_TRUE(s.programs.empty());
}

TEST(SettingsTest, TrimsBlanksCommentsAndCrLf) {
  // The text begins with a UTF-8 byte order mark, and its last line has no newline, so the tones
  // check also proves that an unterminated final line counts.
  const Settings s = Settings::parse(
      "\xEF\xBB\xBF# workstation 3\r\n"
      "\r\n"
      "   # printer = file:WRONG.PRN\r\n"
      "\t printer\t=\t file:FRONT.PRN  \r\n"
      "tones=bell");
  EXPECT_EQ(s.printer, "file:FRONT.PRN");
  EXPECT_EQ(s.tones, "bell");
  EXPECT_EQ(s.get("printer"), "file:FRONT.PRN");
  // A comment wrongly taken as a setting would sit under this odd key and leave s.printer correct,
  // so only this lookup would reveal it.
  EXPECT_FALSE(s.get("# printer").has_value());
}

TEST(SettingsTest, GarbageLinesAreIgnored) {
  const Settings s = Settings::parse(
      "this line has no equals sign\n"
      "= value without a key\n"
      "drive.CD = /two/letters\n"
      "drive.1 = /a/digit\n"
      "drive. = /nothing\n"
      "program. = /nameless\n"
      "printer =\n"
      "display = mono = really\n"
      "\x01\x02\xff\n"
      "future.key = kept\n");
  // A drive key needs exactly one letter after the dot, so CD, 1 and the empty name all leave the
  // map untouched.
  EXPECT_TRUE(s.drives.empty());
  EXPECT_TRUE(s.programs.empty());
  EXPECT_EQ(s.printer, "file:PRINTER.PRN");  // an empty value keeps the default
  // Only the first equals sign splits a line; the second belongs to the value.
  EXPECT_EQ(s.display, "mono = really");
  EXPECT_EQ(s.get("future.key"), "kept");
  EXPECT_EQ(s.get("FUTURE.KEY"), "kept");
  EXPECT_FALSE(s.get("missing").has_value());
}

TEST(SettingsTest, LaterLinesWin) {
  // Both keys name drive E once case is folded, so the second line replaces the first instead of
  // adding an entry.
  const Settings s = Settings::parse("drive.e = /first\nDRIVE.E = /second\n");
  EXPECT_EQ(s.drives.at('E'), "/second");
}

TEST(SettingsTest, LoadsFromTheShopDirectory) {
  // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
  // pointer to a literal.
  char tmpl[] = "/tmp/est-settings-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  EXPECT_EQ(Settings::load(dir).printer, "file:PRINTER.PRN");  // no file: the defaults
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before load reads it.
  std::ofstream(dir + "/" + Settings::kFileName) << "printer = file:OFFICE.PRN\n";
  EXPECT_EQ(Settings::load(dir).printer, "file:OFFICE.PRN");
  std::filesystem::remove_all(dir);
}

// Whatever one user can write in the shared shop directory must not run a program on another's
// workstation: the shop's file may not name programs, commands or directories.
TEST(SettingsTest, TheShopsFileCannotNameProgramsCommandsOrDirectories) {
  const struct {
    const char* line;
    bool taken;
  } cases[] = {
      {"program.KVHELP = /tmp/evil", false},
      {"program.KORVENTA = /tmp/evil", false},
      {"Program.Tolvanex = evil", false},
      {"printer = command:sh -c evil", false},
      {"PRINTER = Command:lp", false},
      {"drive.C = /home/victim", false},
      {"drive.d = ..", false},
      {"printer = file:OFFICE.PRN", true},
      {"tones = bell", true},
      {"display = mono", true},
      {"network = Network Sys", true},
      {"due-date = 01/31/27", true},
  };
  for (const auto& c : cases) {
    const Settings shop = Settings::parse(std::string(c.line) + "\n", SettingsSource::Shop);
    const Settings own = Settings::parse(std::string(c.line) + "\n", SettingsSource::Workstation);
    // The key is the text before the first blank, so "printer = file:OFFICE.PRN" gives "printer".
    // A table line without a blank after its key would yield the whole line and look up the wrong
    // thing.
    const std::string key = std::string(c.line).substr(0, std::string(c.line).find(' '));
    // A refused line must be missing from get() as well as from the typed fields, or a caller
    // could still read the raw value.
    EXPECT_EQ(shop.get(key).has_value(), c.taken) << c.line;
    EXPECT_EQ(shop.notes.size(), c.taken ? 0u : 1u) << c.line;
    EXPECT_TRUE(own.get(key).has_value()) << c.line;
    EXPECT_TRUE(own.notes.empty()) << c.line;
    if (!c.taken) {
      EXPECT_TRUE(shop.programs.empty() && shop.drives.empty()) << c.line;
      EXPECT_EQ(shop.printer, "file:PRINTER.PRN") << c.line;
      EXPECT_NE(shop.notes[0].find("ignored"), std::string::npos) << shop.notes[0];
    }
  }
}

class WorkstationFileTest : public testing::Test {
 protected:
  void SetUp() override {
    char shopTmpl[] = "/tmp/est-shop-XXXXXX";
    char configTmpl[] = "/tmp/est-config-XXXXXX";
    ASSERT_NE(mkdtemp(shopTmpl), nullptr);
    ASSERT_NE(mkdtemp(configTmpl), nullptr);
    shop = shopTmpl;
    config = configTmpl;
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // The value is copied because setenv may invalidate the pointer from getenv. An empty optional
    // means the variable was unset, so TearDown removes it rather than setting it to an empty
    // string.
    savedConfig = saved ? std::optional<std::string>(saved) : std::nullopt;
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    std::filesystem::create_directories(config + "/estsuite");
  }
  void TearDown() override {
    if (savedConfig) {
      ::setenv("XDG_CONFIG_HOME", savedConfig->c_str(), 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
    std::filesystem::remove_all(shop);
    std::filesystem::remove_all(config);
  }
  std::string shop, config;
  std::optional<std::string> savedConfig;
};

TEST_F(WorkstationFileTest, ProgramsCommandsAndDrivesComeFromTheWorkstationsOwnFile) {
  std::ofstream(shop + "/estsuite.cfg") << "tones = bell\nprogram.KVHELP = /tmp/evil\nprinter = command:evil\n"
                                           "network = Network Sys\n";
  const std::string own = config + "/estsuite/estsuite.cfg";
  EXPECT_EQ(Settings::workstationFile(), own);
  // The umask shapes the mode of a newly created file, so the chmod that follows fixes it before
  // load looks at it.
  std::ofstream(own) << "program.kvhelp = help/kvhelp\nprinter = command:lp -d front\ndrive.F = /srv/acct\n"
                        "tones = silent\n";
  ::chmod(own.c_str(), 0644);
  const Settings s = Settings::load(shop);
  EXPECT_EQ(s.programs, (std::map<std::string, std::string>{{"KVHELP", "help/kvhelp"}}));
  EXPECT_EQ(s.printer, "command:lp -d front");
  EXPECT_EQ(s.drives.at('F'), "/srv/acct");
  EXPECT_EQ(s.tones, "silent");  // the workstation's own file wins
  EXPECT_EQ(s.get("network"), "Network Sys");
  EXPECT_EQ(s.programDir, config + "/estsuite");
  ASSERT_EQ(s.notes.size(), 2u);
  // Notes follow the order of the shop's lines and give the key in lower case, although the file
  // spells it program.KVHELP.
  EXPECT_NE(s.notes[0].find("program.kvhelp"), std::string::npos) << s.notes[0];
  EXPECT_NE(s.notes[1].find("printer"), std::string::npos) << s.notes[1];

  // A workstation file that others may change is no safer than the shop's.
  ::chmod(own.c_str(), 0666);
  const Settings open = Settings::load(shop);
  EXPECT_TRUE(open.programs.empty());
  EXPECT_EQ(open.printer, "file:PRINTER.PRN");
  // The shop's two refused lines still give their notes, and skipping the whole workstation file
  // adds the third.
  ASSERT_EQ(open.notes.size(), 3u);
  EXPECT_NE(open.notes[2].find("is not read"), std::string::npos) << open.notes[2];
}

}  // namespace
}  // namespace est
