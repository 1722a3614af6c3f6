#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "modules/tools_menu.h"
#include "platform/cp437.h"
#include "platform/record_file.h"
#include "platform/virtual_platform.h"
#include "shared/ledger_files.h"
#include "support/temp_dir.h"

namespace est {
namespace {

constexpr uint8_t kFrameAttr = 0x0F;      // colour 11 (15) on black
constexpr uint8_t kValueAttr = 0x0B;      // colour 9 (11) on black
constexpr uint8_t kHighlightAttr = 0x1E;  // pair (1, 2)
constexpr uint8_t kNoFilesAttr = 0x4F;    // pair (3, 4)

ColorTable ledgerColors() {
  ColorTable t{};
  t[1] = 14; t[2] = 1; t[3] = 15; t[4] = 4; t[9] = 11; t[10] = 1; t[11] = 15; t[12] = 1;
  return t;
}

struct Entry {
  std::string invoice = "   10001";
  std::string date = "031526";
  std::string due = "041426";
  std::string job = "7420";
  std::string code = "IN";
  std::string po = "PO 4471";
  std::string description = "LETTERHEAD 2 COLOR 24# WOVE";
  std::string amount = "    540.00";
};

std::string record(const Entry& e) {
  std::string r(kLedgerRecordLength, ' ');
  writeText(r, LedgerField::kInvoiceNumber, e.invoice);
  writeText(r, LedgerField::kInvoiceDate, e.date);
  writeText(r, LedgerField::kDueDate, e.due);
  writeText(r, LedgerField::kJobNumber, e.job);
  writeText(r, LedgerField::kCode, e.code);
  writeText(r, LedgerField::kPurchaseOrder, e.po);
  writeText(r, LedgerField::kDescription, e.description);
  writeText(r, LedgerField::kAmount, e.amount);
  return r;
}

// n entries whose invoice numbers are INV1, INV2, ...
std::string numberedLedger(int n) {
  std::string bytes;
  for (int i = 1; i <= n; ++i) {
    Entry e;
    e.invoice = "INV" + std::to_string(i);
    e.description = i % 5 == 0 ? "PAYMENT RECEIVED" : "POSTCARDS 4/1 14PT";
    bytes += record(e);
  }
  return bytes;
}

class LedgerViewer : public ::testing::Test {
 protected:
  // The shop is a directory of its own, so that a test can put a file beside it.
  static std::string shopIn(const testsupport::TempDir& d) {
    std::filesystem::create_directory(d / "shop");
    return d / "shop";
  }
  std::string inShop(const std::string& name) const { return shop + "/" + name; }
  void write(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(inShop(name)).parent_path());
    writeFileAtomically(inShop(name), bytes);
  }
  // An index of names, one account per line.
  void index(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    write("LEDGER.NDX", text);
  }
  void run(std::string_view script) {
    vp.console.script(script);
    runLedgerViewer(vp.console, vp.paths, colors);
    EXPECT_EQ(vp.console.keysLeft(), 0u);
  }
  // Runs until the script is used up, to look at the screen while the viewer waits for a key.
  void runUntilItWaits(std::string_view script) {
    vp.console.script(script);
    EXPECT_THROW(runLedgerViewer(vp.console, vp.paths, colors), ScriptExhausted);
  }
  const ScreenShot& shot(size_t fromEnd) const {
    const auto& shots = vp.console.screensAtReads();
    return shots[shots.size() - 1 - fromEnd];
  }
  int tones(ToneRecord t) const {
    return static_cast<int>(std::count(vp.console.tones().begin(), vp.console.tones().end(), t));
  }

  testsupport::TempDir dir;
  std::string shop = shopIn(dir);
  VirtualPlatform vp{shop};
  ColorTable colors = ledgerColors();
};

TEST_F(LedgerViewer, AnAccountIsItsLineNumberWhateverItsDigitsSay) {
  for (const char* digits : {"00012", "00007"}) {
    std::vector<std::string> lines;
    for (int n = 1; n <= 11; ++n) lines.push_back(ledgerNumberText(n) + "CUSTOMER " + std::to_string(n));
    lines.push_back(std::string(digits) + "WESTGATE PRINTERS");
    index(lines);
    write("LED00012.DAT", numberedLedger(3));
    write("LED00007.DAT", numberedLedger(5));
    // The name, Y, then Esc back to the search and an empty line out.
    run("WESTGATE{Enter}Y{Esc}{Enter}");
    const ScreenShot& view = shot(1);
    EXPECT_EQ(view.text(2, 13, 5), "00012") << digits;
    EXPECT_EQ(view.text(2, 35, 17), "WESTGATE PRINTERS") << digits;
    EXPECT_EQ(view.text(8, 14, 3), " 3 ") << digits;
  }
}

TEST_F(LedgerViewer, ASearchOffersEveryLineHoldingItInFileOrderAndEscStartsAgain) {
  index({"00001ACME PRINTING", "00002BAKER BROS", "00003NORTHSIDE PRINT SHOP", "00004PRINTWORKS LTD  ",
         "00005print lower case"});
  // Three offers refused, the end of the index, then an empty search.
  run("PRINT{Enter}nnn{Enter}");
  EXPECT_EQ(shot(3).text(2, 3, 29), "Is ACME PRINTING Correct?    ");
  EXPECT_EQ(shot(2).text(2, 3, 36), "Is NORTHSIDE PRINT SHOP Correct?    ");
  EXPECT_EQ(shot(1).text(2, 3, 30), "Is PRINTWORKS LTD Correct?    ");
  EXPECT_EQ(shot(1).text(10, 10, 59), "Press ESC to re-enter Search Routine or Any Key to Cycle...");
  // Back at the search after the end of the index.
  EXPECT_EQ(shot(0).text(2, 3, 30), "Enter Any Portion Of Account: ");
  EXPECT_EQ(shot(0).text(10, 10, 59), "Enter Any Portion Of Name To Search. Press {RETURN} to Exit");
  EXPECT_EQ(shot(0).cursorRow, 2);
  EXPECT_EQ(shot(0).cursorCol, 33);
  EXPECT_EQ(tones({135, 2}), 2);

  // Esc at the second offer asks for a search at once; the next one starts from the first line.
  run("PRINT{Enter}n{Esc}PRINT{Enter}{Esc}{Enter}");
  EXPECT_EQ(shot(1).text(2, 3, 29), "Is ACME PRINTING Correct?    ");
  EXPECT_EQ(shot(0).text(2, 3, 30), "Enter Any Portion Of Account: ");
}

TEST_F(LedgerViewer, TheAccountViewShowsEveryFieldInItsPlace) {
  index({"00001ACME TOOL & DIE"});
  Entry yearFirst;
  yearFirst.invoice = "   20417";
  yearFirst.date = "910315";
  yearFirst.due = "041491";
  yearFirst.job = "3665";
  yearFirst.code = "IN";
  yearFirst.po = "PO 6218";
  yearFirst.description = std::string(60, 'D') + "0123456789ABCDEF";
  yearFirst.amount = "   1250.5";
  Entry monthFirst = yearFirst;
  monthFirst.date = "031591";
  monthFirst.amount = "-300";
  write("LED00001.DAT", record(yearFirst) + record(monthFirst));
  run("ACME{Enter}YN{Esc}{Enter}");

  const ScreenShot& first = shot(2);
  std::string top = "╓";
  for (int i = 0; i < 77; ++i) top += "─";
  EXPECT_EQ(first.text(1, 1, 79), cp437FromUtf8(top + "╖"));
  EXPECT_EQ(first.text(7, 1, 79),
            cp437FromUtf8("╟───────────────────╖──────────────────────────────────────╓──────────────────╢"));
  EXPECT_EQ(first.text(2, 1, 35), cp437FromUtf8("║ Ledger #: 00001  Customer Name: A"));
  EXPECT_EQ(first.text(4, 1, 79),
            cp437FromUtf8("║ Invoice #:    20417   Invoice Date: 03/15/91  Total Amount:     $1250.50    ║"));
  EXPECT_EQ(first.text(5, 1, 79),
            cp437FromUtf8("║    P.O. #: PO 6218        Due Date: 04/14/91  Code: IN   Job #: 3665        ║"));
  EXPECT_EQ(first.text(6, 9, 70), std::string(60, 'D') + "012345678 ");
  EXPECT_EQ(first.text(8, 1, 79),
            cp437FromUtf8("║ Tot. Accts: 2     ║   ESC=New Acct    N=Next    P=Prev   ║ Cur. Acct: 1     ║"));
  EXPECT_EQ(first.text(10, 2, 77),
            "   Home=Beginning   PgDn=Next 10   L=List   PgUp=Prev 10   END=End of File   ");
  EXPECT_EQ(first.cursorRow, 8);
  EXPECT_EQ(first.cursorCol, 41);

  // The same date stored month-first is shown the same way.
  const ScreenShot& second = shot(1);
  EXPECT_EQ(second.text(4, 39, 8), "03/15/91");
  EXPECT_EQ(second.text(4, 63, 12), "    -$300.00");
  EXPECT_EQ(second.text(8, 72, 3), " 2 ");
}

TEST_F(LedgerViewer, MovingThroughTheEntriesStopsAtBothEndsWithItsBeep) {
  index({"00001ACME"});
  write("LED00001.DAT", numberedLedger(25));
  struct Case {
    const char* keys;
    const char* invoice;
    ToneRecord beep;  // {0, 0}: none
  };
  const Case cases[] = {
      {"n2{Down}", "INV4", {0, 0}},       {"n{PgDn}", "INV12", {0, 0}},
      {"{End}p8{Up}", "INV22", {0, 0}},   {"{PgDn}{PgDn}{PgDn}", "INV25", {130, 1}},
      {"{End}N", "INV25", {130, 1}},      {"P", "INV1", {2000, 1}},
      {"nn{PgUp}", "INV1", {2000, 1}},    {"{End}{Home}", "INV1", {0, 0}},
      {"n{PgDn}x{F3}", "INV12", {0, 0}},  // other keys are ignored
  };
  for (const Case& c : cases) {
    vp.console.clearTones();
    run(std::string("ACME{Enter}Y") + c.keys + "{Esc}{Enter}");
    EXPECT_EQ(shot(1).text(4, 14, 8), std::string(c.invoice) + std::string(8 - std::string(c.invoice).size(), ' '))
        << c.keys;
    if (c.beep.hertz != 0) {
      EXPECT_EQ(tones(c.beep), 1) << c.keys;
    } else {
      EXPECT_EQ(tones({130, 1}) + tones({2000, 1}), 0) << c.keys;
    }
  }
}

// The list pages of a ledger of 40 entries: the first and last invoice listed, and the beeps.
TEST_F(LedgerViewer, TheListModePagesFifteenEntriesAtATime) {
  index({"00001BLUE RIDGE SCHOOLS"});
  write("LED00001.DAT", numberedLedger(40));
  struct Case {
    const char* keys;
    int first, last;  // entries listed
    std::vector<ToneRecord> beeps;
  };
  const Case cases[] = {
      {"", 1, 15, {}},
      {"{PgDn}", 16, 30, {}},
      {"{PgDn}{PgDn}", 31, 40, {{135, 1}}},
      {"{PgDn}{PgDn}{PgUp}", 14, 28, {{135, 1}}},  // 40 - 17 - 9: after a page that ended the file
      {"{PgDn}{PgUp}", 1, 15, {{2000, 1}}},
      {"{End}", 26, 40, {}},
      {"{End}{Down}", 26, 40, {{130, 1}}},
      {"{End}{Up}", 25, 39, {}},
      {"{Down}", 2, 16, {}},
      {"{PgDn}{Home}", 1, 15, {}},
      {"{End}x", 26, 40, {}},
  };
  for (const Case& c : cases) {
    vp.console.clearTones();
    run(std::string("BLUE{Enter}YL") + c.keys + "{Esc}{Esc}{Enter}");
    const ScreenShot& page = shot(2);
    const int rows = c.last - c.first + 1;
    for (int i = 0; i < 15; ++i) {
      const std::string shown = page.text(7 + i, 3, 8);
      const std::string want = i < rows ? "INV" + std::to_string(c.first + i) : "";
      EXPECT_EQ(shown, want + std::string(8 - want.size(), ' ')) << c.keys << " row " << 7 + i;
    }
    EXPECT_EQ(page.text(2, 12, 3), " 40") << c.keys;
    EXPECT_EQ(page.text(2, 39, 3), " " + std::to_string(c.last)) << c.keys;
    std::vector<ToneRecord> beeps;
    for (const ToneRecord& t : vp.console.tones())
      if (t.ticks == 1) beeps.push_back(t);
    EXPECT_EQ(beeps, c.beeps) << c.keys;
  }
}

TEST_F(LedgerViewer, TheListShowsItsColumnsAndItsOptions) {
  index({"00001ACME TOOL & DIE"});
  Entry e;
  e.invoice = "   20417";
  e.description = "TRI-FOLD BROCHURE 4/4 100# GLOSS AND MORE";
  write("LED00001.DAT", record(e) + numberedLedger(12));
  // The first page, the purchase orders, then the job numbers again and a search.
  run("ACME{Enter}YLPJSPAY{Enter}{Esc}{Esc}{Enter}");
  const ScreenShot& first = shot(9);
  EXPECT_EQ(first.text(3, 1, 30), cp437FromUtf8("║ Ledger #: 00001  Customer: A"));
  EXPECT_EQ(first.text(5, 1, 79),
            cp437FromUtf8("║ Inv #   ║Date    ║Description                    ║ Job Num. ║PC║Amount      ║"));
  EXPECT_EQ(first.text(7, 1, 79),
            cp437FromUtf8("║ 20417   ║03/15/26║TRI-FOLD BROCHURE 4/4 100# GLOS║ 7420     ║IN║    $540.00 ║"));
  EXPECT_EQ(first.text(23, 2, 77),
            " Home=Beg  PgDn/PgUp=Next 15  ESC=Prev Scrn  P=P.O. J=Job  S=Search  END=End ");
  EXPECT_EQ(first.cursorRow, 23);
  EXPECT_EQ(first.cursorCol, 40);
  EXPECT_EQ(vp.console.attrAt(1, 1), kFrameAttr);

  const ScreenShot& orders = shot(8);
  EXPECT_EQ(orders.text(5, 54, 8), "Pur Ord.");
  EXPECT_EQ(orders.text(7, 53, 10), "PO 4471   ");
  const ScreenShot& jobs = shot(7);
  EXPECT_EQ(jobs.text(5, 54, 8), "Job Num.");
  // The search line, then only the entries that hold the text.
  EXPECT_EQ(shot(6).text(23, 2, 77), " Enter Search String. Use Caps/LC: " + std::string(41, '_') + " ");
  const ScreenShot& found = shot(2);
  EXPECT_EQ(found.text(7, 3, 8), "INV5    ");
  EXPECT_EQ(found.text(8, 3, 8), "INV10   ");
  EXPECT_EQ(found.text(9, 3, 8), "        ");
  EXPECT_EQ(found.text(2, 39, 3), " 13");
}

TEST_F(LedgerViewer, MissingOrEmptyIndexSaysThereAreNoLedgerFiles) {
  const std::string message = "       No Ledger Files Available. Hit Any Key To Return To Application.      ";
  for (int variant = 0; variant < 3; ++variant) {
    std::filesystem::remove(inShop("LEDGER.NDX"));
    std::filesystem::remove(inShop("LEDGER.DAT"));
    if (variant == 1) write("LEDGER.NDX", "");
    if (variant == 2) {
      // A prefix that would leave the shop's drives is not followed.
      write("LEDGER.DAT", "C:\\..\\\r\n");
      writeFileAtomically(dir / "LEDGER.NDX", "00001ACME OUTSIDE\r\n");
    }
    run("ACME{Enter}x");
    EXPECT_EQ(shot(0).text(10, 2, 77), message) << variant;
    EXPECT_EQ(shot(0).cursorRow, 10);
    EXPECT_EQ(shot(0).cursorCol, 40);
    EXPECT_EQ(vp.console.text(10, 2, 77), std::string(77, ' ')) << "cleared on the way out";
  }
}

TEST_F(LedgerViewer, APrefixInLedgerDatNamesTheDirectoryOfTheLedgerFiles) {
  write("LEDGER.DAT", "C:\\Accounts\\\r\n");
  write("accounts/ledger.ndx", "00001ACME\r\n");
  write("accounts/LED00001.DAT", numberedLedger(7));
  run("ACME{Enter}Y{Esc}{Enter}");
  EXPECT_EQ(shot(1).text(8, 14, 2), " 7");
}

TEST_F(LedgerViewer, MissingTruncatedAndDamagedLedgerFilesAreShownAsTheyStand) {
  index({"00001ACME", "00002BAKER", "00003CASEY"});
  Entry damaged;
  damaged.date = "ABCDEF";
  damaged.due = "1399XX";
  damaged.amount = "lots";
  std::string bytes = record(damaged) + record(Entry{});
  bytes[LedgerField::kDescription.offset] = '\x07';
  write("LED00002.DAT", bytes + std::string(60, 'Z'));  // a partial third record
  write("LED00003.DAT", std::string(kLedgerRecordLength, '\0'));

  // No LED00001.DAT: no entries, entry 1 blank; N goes nowhere.
  run("ACME{Enter}YN{Esc}{Enter}");
  const ScreenShot& none = shot(1);
  EXPECT_EQ(none.text(8, 14, 2), " 0");
  EXPECT_EQ(none.text(4, 14, 8), std::string(8, ' '));
  EXPECT_EQ(none.text(4, 39, 8), "  /  /  ");
  EXPECT_EQ(none.text(5, 39, 8), "  /  /  ");
  EXPECT_EQ(none.text(4, 63, 12), std::string(12, ' '));
  EXPECT_EQ(none.text(8, 72, 2), " 1");
  EXPECT_EQ(tones({130, 1}), 1);
  EXPECT_FALSE(fileExists(inShop("LED00001.DAT"))) << "the viewer creates nothing";

  run("BAKER{Enter}Y{Esc}{Enter}");
  const ScreenShot& two = shot(1);
  EXPECT_EQ(two.text(8, 14, 2), " 2");
  EXPECT_EQ(two.text(4, 39, 8), "ABCDEF  ");
  EXPECT_EQ(two.text(5, 39, 8), "1399XX  ");
  EXPECT_EQ(two.text(4, 63, 12), "       $0.00");
  EXPECT_EQ(two.text(6, 9, 1), " ") << "a control byte is shown as a blank";

  run("CASEY{Enter}YL{Esc}{Esc}{Enter}");
  EXPECT_EQ(shot(3).text(4, 39, 8), "  /  /  ");
  EXPECT_EQ(shot(2).text(7, 12, 8), "  /  /  ");
}

TEST_F(LedgerViewer, FramesValuesAndKeyLinesHaveTheirColours) {
  runUntilItWaits("ACME{Enter}");
  EXPECT_EQ(vp.console.attrAt(10, 2), kNoFilesAttr) << "no index";
  EXPECT_EQ(vp.console.attrAt(10, 78), kNoFilesAttr);

  index({"00001ACME"});
  write("LED00001.DAT", numberedLedger(3));
  runUntilItWaits("ACME{Enter}");
  EXPECT_EQ(vp.console.attrAt(2, 3), kValueAttr) << "Is";
  EXPECT_EQ(vp.console.attrAt(2, 6), kFrameAttr) << "the name";
  EXPECT_EQ(vp.console.attrAt(2, 11), kValueAttr) << "Correct?";
  runUntilItWaits("ACME{Enter}Y");
  EXPECT_EQ(vp.console.attrAt(1, 1), kFrameAttr);
  EXPECT_EQ(vp.console.attrAt(2, 13), kValueAttr);
  EXPECT_EQ(vp.console.attrAt(4, 14), kValueAttr);
  EXPECT_EQ(vp.console.attrAt(8, 25), kFrameAttr);
  EXPECT_EQ(vp.console.attrAt(10, 5), kHighlightAttr);
  runUntilItWaits("ACME{Enter}YL");
  EXPECT_EQ(vp.console.attrAt(7, 3), kValueAttr);
  EXPECT_EQ(vp.console.attrAt(7, 11), kFrameAttr);
  EXPECT_EQ(vp.console.attrAt(23, 5), kHighlightAttr);
}

TEST_F(LedgerViewer, TheFilesAreNeverWritten) {
  index({"00001ACME"});
  write("LED00001.DAT", numberedLedger(20));
  const auto before = *readWholeFile(inShop("LED00001.DAT"));
  const auto mtime = std::filesystem::last_write_time(inShop("LED00001.DAT"));
  run("ACME{Enter}Y{End}LS5{Enter}P{End}{Esc}{Esc}{Enter}");
  EXPECT_EQ(*readWholeFile(inShop("LED00001.DAT")), before);
  EXPECT_EQ(std::filesystem::last_write_time(inShop("LED00001.DAT")), mtime);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(shop)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"LED00001.DAT", "LEDGER.NDX"}));
}

// Index and ledger files of any bytes at all, browsed with any of the viewer's keys: the viewer
// neither fails nor writes, and no date is shown wider than its field.
TEST_F(LedgerViewer, FilesOfAnyBytesAreBrowsedWithoutAFault) {
  std::mt19937 rng(20261231);
  const std::string keys[] = {"n", "p", "{Home}", "{End}", "{PgDn}", "{PgUp}", "{Down}", "{Up}", "L",
                              "P", "J", "S", "x", "{Esc}", "{Enter}", "A", "2", "8"};
  auto bytes = [&](size_t n) {
    std::string b(n, ' ');
    for (char& c : b) c = rng() % 3 == 0 ? static_cast<char>(rng() & 0xFF) : "A1 \r\n/0"[rng() % 7];
    return b;
  };
  for (int round = 0; round < 60; ++round) {
    const std::string ledger = bytes(rng() % (kLedgerRecordLength * 40));
    write("LEDGER.NDX", "00001A" + bytes(rng() % 200));
    write("LED00001.DAT", ledger);
    std::string script = "A{Enter}Y";
    for (int i = 0; i < 40; ++i) script += keys[rng() % std::size(keys)];
    script += "{Esc}{Esc}{Esc}{Enter}{Enter}";
    vp.console.script(script);
    try {
      runLedgerViewer(vp.console, vp.paths, colors);
    } catch (const ScriptExhausted&) {
      // Some random keys leave it waiting in a search line or at a question: as good an end.
    }
    while (vp.console.keysLeft() > 0) vp.console.readKey();
    EXPECT_EQ(readWholeFile(inShop("LED00001.DAT")), ledger) << round;
  }
  for (int i = 0; i < 2000; ++i) {
    const std::string stored = bytes(rng() % 8);
    EXPECT_EQ(shownInvoiceDate(stored).size(), 8u) << stored;
    EXPECT_EQ(shownDueDate(stored).size(), 8u) << stored;
  }
}

}  // namespace
}  // namespace est
