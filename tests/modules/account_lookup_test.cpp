/*
 * Feeds scripted keys to the account lookup box on a virtual console and checks the job's values,
 * the screens shown at each key read and the tones sounded. The KVCUST record in the shop picks
 * where customers come from: with no such file, or source 0, the suite's own files; source 1 the
 * accounting package; source 3 the report-style files; source 2 leaves the job alone. A test sets
 * that source, runs a script and reads the shared state afterwards. The state lasts from one run
 * to the next within a test, and a job that already has a customer opens at the command line of
 * the box instead of the account prompt.
 */
#include "modules/account_lookup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/cp437.h"
#include "platform/record_file.h"
#include "platform/virtual_platform.h"
#include "shared/customer_files.h"
#include "shared/encoding.h"
#include "shared/numbers.h"
#include "shared/record_layout.h"
#include "shared/startup_files.h"
#include "support/demo_shop.h"

namespace est {
namespace {

// The box's top row. It is eleven rows high: the message stands at kRow + 9 and the lower border
// at kRow + 10.
constexpr int kRow = 10;
constexpr int kColumn = 20;  // the box's left edge is column 21

class AccountLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    state_.pathTable = readPathTable(*readWholeFile(shop_.path + "/drvespec.dat")).entries;
    // Colour entries 9 to 12 become 1 to 4, so the four differ from one another.
    for (int i = 9; i <= 12; ++i) state_.colorTable[static_cast<size_t>(i)] = static_cast<float>(i - 8);
  }

  // Starts a new job in the same shop. The shop's files and the console are left as they are, so a
  // test that listens for a tone of the next run must clear the tones itself.
  void resetState() {
    state_ = SharedState{};
    SetUp();
  }

  // Writes KVCUST as a single blank-filled record, replacing the one before. The source number is
  // given as text with a leading blank, as in " 1", and the directory as a DOS path.
  void useSource(std::string_view source, std::string_view directory = "") {
    std::string r(kCustomerSourceRecordLength, ' ');
    writeText(r, CustomerSourceField::kSource, source);
    writeText(r, CustomerSourceField::kDirectory, directory);
    writeFileAtomically(shop_.path + "/KVCUST", r);
  }

  // Runs the box with the keys; the box column as it came back.
  int run(std::string_view script) {
    vp_.console.script(script);
    // The box gets its column by reference and uses it to answer as well: kAccountBoxLeftWithEsc
    // after ESC, the same column after END.
    int column = kColumn;
    accountLookup(vp_.console, vp_.paths, state_, column, kRow);
    // Every scripted key must have been read. A box that closes too early fails here and shows its
    // screen, even if the job's values happen to be right.
    EXPECT_EQ(vp_.console.keysLeft(), 0u) << vp_.console.dump();
    return column;
  }

  // Searches from the newest screen back, so a text shown several times gives its last appearance.
  // A miss is recorded as a failure without ending the test, and the current screen is returned so
  // that the caller still has one to look at.
  ScreenShot shotWith(std::string_view text) const {
    const auto& shots = vp_.console.screensAtReads();
    for (auto it = shots.rbegin(); it != shots.rend(); ++it) {
      for (const std::string& row : it->rows)
        if (row.find(text) != std::string::npos) return *it;
    }
    ADD_FAILURE() << "never shown: " << text;
    return vp_.console.screenShot();
  }
  bool shown(std::string_view text) const {
    for (const ScreenShot& s : vp_.console.screensAtReads()) {
      for (const std::string& row : s.rows)
        if (row.find(text) != std::string::npos) return true;
    }
    return false;
  }
  // The box's message row, centred in its 38 columns.
  static std::string messageOf(const ScreenShot& s) {
    // The borders stand in columns 21 and 60, which leaves the 38 columns from 22 on for the
    // message. A blank row comes out as an empty string, since both searches then give npos and
    // everything is erased.
    std::string m = s.text(kRow + 9, kColumn + 2, 38);
    m.erase(0, m.find_first_not_of(' '));
    m.erase(m.find_last_not_of(' ') + 1);
    return m;
  }
  bool toneSounded(int hertz) const {
    for (const ToneRecord& t : vp_.console.tones())
      if (t.hertz == hertz) return true;
    return false;
  }

  // The order of these members matters: vp_ is built from shop_.path, and members are constructed
  // in the order they are declared.
  testsupport::DemoShop shop_;
  VirtualPlatform vp_{shop_.path};
  SharedState state_;
};

// ---------------------------------------------------------------------------------------------
// The suite's own files

TEST_F(AccountLookup, WithoutKvcustTheSuitesOwnFilesFindAnAccountAndTheJobTakesIt) {
  std::filesystem::remove(shop_.path + "/KVCUST");
  const int column = run("SMITHERS{Enter}{End}");
  EXPECT_EQ(column, kColumn);
  EXPECT_EQ(state_.accountNumber(), "SMITHERS");
  EXPECT_EQ(state_.customerName(), "Smithers Hardware");
  EXPECT_EQ(state_.addressLine1(), "901 Main St");
  EXPECT_EQ(state_.addressLine2(), "");
  EXPECT_EQ(state_.addressLine3(), "Ridgeford, OH 44315");
  EXPECT_EQ(state_.contactName(), "Nora Smithers");
  EXPECT_EQ(state_.phone(), "330 555-0171");
  EXPECT_EQ(state_.taxFlag(), "1");
  // The job keeps the rate as text, so it is compared with what numberText makes of 6.5 and not
  // with a literal. The box shows the tax flag "1" as Y.
  EXPECT_EQ(state_.taxRate(), numberText(6.5f));
  EXPECT_EQ(state_.accountSalesmanCode(), "01");
  EXPECT_EQ(state_.salesmanCode(), "01");
  EXPECT_EQ(state_.salesmanName(), "Dana Whitfield");

  // The box: its corner at row 10, column 21, the values over the underscores.
  const ScreenShot box = shotWith("END=Exit  R=Revise  E=Erase");
  // The screen holds one CP437 byte to a column, so the frame characters are converted before
  // comparing. UTF-8 bytes would throw off the column counts.
  EXPECT_EQ(box.text(kRow, kColumn + 1, 1), cp437FromUtf8("╓"));
  EXPECT_EQ(box.text(kRow + 1, kColumn + 1, 40), cp437FromUtf8("║ ACCT NMBR: SMITHERS__   TAX (Y/N): Y ║"));
  // The name field is 25 wide: the 17 characters of the name, then 8 underscores that it does not
  // cover.
  EXPECT_EQ(box.text(kRow + 2, kColumn + 14, 25), "Smithers Hardware________");
  EXPECT_EQ(box.text(kRow + 7, kColumn + 1, 40), cp437FromUtf8("║     PHONE: 330 555-0171 SALESMAN: 01 ║"));
  EXPECT_EQ(box.text(kRow + 10, kColumn + 1, 1), cp437FromUtf8("╙"));
  EXPECT_EQ(messageOf(box), "END=Exit  R=Revise  E=Erase");
  EXPECT_EQ(messageOf(shotWith("Enter Acct Then Return")), "ESC=Exit    Enter Acct Then Return");
}

TEST_F(AccountLookup, AQuestionMarkShowsTheFirstClientAndAnUnknownAccountSaysSorry) {
  run("?{Enter}C");
  // The expected client is read straight from the shop's files, so the test holds when the demo
  // shop's first client changes.
  const Customer first = OwnCustomerFiles(*readWholeFile(shop_.path + "/KORVENTA.IDX"),
                                          *readWholeFile(shop_.path + "/KORVENTA.CLI"))
                             .client(1);
  EXPECT_EQ(state_.customerName(), first.name);
  EXPECT_EQ(state_.accountNumber(), first.account);

  resetState();
  // Clears the tones of the first run, so the 2000 checked below comes from the failed search.
  vp_.console.clearTones();
  run("NOSUCH{Enter}{End}");
  // A failed search speaks through the job itself: the name field carries the apology with its
  // trailing blanks, the address and contact get "*", and the account number is emptied.
  EXPECT_EQ(state_.customerName(), "Sorry... No Acct   ");
  EXPECT_EQ(state_.addressLine1(), "*");
  EXPECT_EQ(state_.contactName(), "*");
  EXPECT_EQ(state_.accountNumber(), "");
  EXPECT_TRUE(toneSounded(2000));
}

TEST_F(AccountLookup, PartOfANameFindsTheClientWithItsCaseAndAsksForEachOne) {
  // "Smith" is part of "Smithers Hardware", not of "SMITH BROTHERS PLUMBING".
  run("{Enter}Smith{Enter}Y{End}");
  EXPECT_EQ(messageOf(shotWith("Correct?")), "Is Smithers Hardware Correct?");
  EXPECT_EQ(state_.accountNumber(), "SMITHERS");
  // "a" is in many names: each one is asked for until one is taken.
  resetState();
  // Turning down the match ends in the same apology as an account that does not exist.
  run("{Enter}Bakery{Enter}N{End}");
  EXPECT_TRUE(shown("Is Sunrise Bakery Correct?"));
  EXPECT_EQ(state_.customerName(), "Sorry... No Acct   ");
}

TEST_F(AccountLookup, EscFromAnyPromptGives99AndTheJobKeepsWhatWasShown) {
  // The three runs leave from the account prompt, the name prompt and the command line after a
  // customer was found. Only the last has put a customer into the job, and ESC does not take it
  // out again.
  EXPECT_EQ(run("{Esc}"), kAccountBoxLeftWithEsc);
  EXPECT_EQ(run("{Enter}{Esc}"), kAccountBoxLeftWithEsc);
  EXPECT_EQ(run("SMITHERS{Enter}{Esc}"), kAccountBoxLeftWithEsc);
  EXPECT_EQ(state_.customerName(), "Smithers Hardware");
  EXPECT_EQ(state_.salesmanName(), "Dana Whitfield");
  // ESC in the middle of a revision keeps the fields edited before it.
  EXPECT_EQ(run("RNew Name{Enter}{Esc}"), kAccountBoxLeftWithEsc);
  EXPECT_EQ(state_.customerName(), "New Name");
  EXPECT_EQ(state_.addressLine1(), "901 Main St");
}

TEST_F(AccountLookup, ReviseChangesTheJobsValuesAndTheSalesmanFileNamesTheNewCode) {
  // With the account and name filled in, the box opens at its command line and R can be the first
  // key.
  state_.accountNumber() = "SMITHERS";
  state_.customerName() = "Smithers Hardware";
  // Name, three address lines, contact, phone; then the tax flag and the salesman code.
  run("R{Enter}Suite 9{Enter}{Enter}{Enter}Ann{Enter}{Enter}N{Enter}03{Enter}{End}");
  EXPECT_EQ(state_.customerName(), "Smithers Hardware");
  EXPECT_EQ(state_.addressLine1(), "Suite 9");
  EXPECT_EQ(state_.contactName(), "Ann");
  EXPECT_EQ(state_.taxFlag(), "0");
  EXPECT_EQ(state_.taxRate(), "");
  EXPECT_EQ(state_.accountSalesmanCode(), "03");
  EXPECT_EQ(state_.salesmanCode(), "03");
  EXPECT_EQ(state_.salesmanName(), "Ruth Okafor");
  EXPECT_EQ(messageOf(shotWith("Enter Revisions")), "ESC=Quit  Enter Revisions  " + cp437FromUtf8("↑↓") + "=UpDn");
  EXPECT_EQ(messageOf(shotWith("Enter Value or Return")), "ESC=Quit     Enter Value or Return");
}

TEST_F(AccountLookup, AKnownAccountFillsOnlyTheMissingTaxFlagAndSalesmanAndEStartsAgain) {
  state_.accountNumber() = "BELLHAVEN";
  // A spelling that differs from the client file shows whether the lookup overwrites it. Values
  // the job already has must stay.
  state_.customerName() = "Library (our spelling)";
  run("{End}");
  EXPECT_EQ(state_.customerName(), "Library (our spelling)");
  EXPECT_EQ(state_.taxFlag(), "0");  // the library is not taxed
  EXPECT_EQ(state_.accountSalesmanCode(), "03");
  // E empties the job's customer and asks for an account again.
  state_.contactName() = "Someone";
  // After E the box stands at the account prompt again with the job's customer emptied, and ESC
  // leaves it that way.
  run("E{Esc}");
  EXPECT_EQ(state_.customerName(), "");
  EXPECT_EQ(state_.accountNumber(), "");
  EXPECT_EQ(state_.contactName(), "");
  EXPECT_EQ(state_.salesmanName(), "");
}

TEST_F(AccountLookup, SourceTwoReturnsAtOnceWithTheJobUnchanged) {
  useSource(" 2");
  state_.customerName() = "Kept";
  state_.taxRate() = " 5";
  const SharedState before = state_;
  // With an empty script the box must return without waiting for a key, and the column comes back
  // as it was given.
  EXPECT_EQ(run(""), kColumn);
  EXPECT_EQ(state_.quoteHeader, before.quoteHeader);
  EXPECT_EQ(vp_.console.keysRead(), 0);
}

// ---------------------------------------------------------------------------------------------
// The accounting package of source 1 (the demo shop's kis\data)

TEST_F(AccountLookup, ThePackagesNameIndexIsSearchedAndTheCityJoinsTheStateOnLeaving) {
  useSource(" 1");
  // The beginning of the name is enough to find the customer in the package's index.
  run("PINNACLE{Enter}{End}");
  EXPECT_EQ(state_.customerName(), "PINNACLE LAW GROUP");
  EXPECT_EQ(state_.addressLine1(), "1 COURT SQ STE 900");
  // The box shows the city and the state with zip on two rows; on leaving they become one address
  // line with ", " between them.
  EXPECT_EQ(state_.addressLine2(), "MILLBROOK, OH 44303");
  EXPECT_EQ(state_.addressLine3(), "");
  // Ten characters, the same as the first ten of the customer's name.
  EXPECT_EQ(state_.accountNumber(), "PINNACLE L");
  EXPECT_EQ(state_.phone(), "330 555-0119  ");
  EXPECT_EQ(state_.taxRate(), numberText(6.5f));
  EXPECT_EQ(state_.salesmanCode(), "01");
  EXPECT_EQ(state_.salesmanName(), "Dana Whitfield");
  const ScreenShot box = shotWith("=UpDn");
  // For the package the box shows the tax rate itself, with three decimals, where the suite's own
  // files have a Y/N flag.
  EXPECT_EQ(box.text(kRow + 1, kColumn + 1, 40), cp437FromUtf8("║                          TAX:  6.500 ║"));
  EXPECT_EQ(box.text(kRow + 4, kColumn + 14, 19), "MILLBROOK__________");
  EXPECT_EQ(box.text(kRow + 5, kColumn + 14, 8), "OH 44303");
  EXPECT_EQ(messageOf(box), "END=Exit  R=Revise  E=Erase  " + cp437FromUtf8("↑↓") + "=UpDn");

  // Shown again, the city and state of the job are apart in the box.
  run("{End}");
  EXPECT_EQ(shotWith("=UpDn").text(kRow + 4, kColumn + 14, 9), "MILLBROOK");
  EXPECT_EQ(state_.addressLine2(), "MILLBROOK, OH 44303");
}

TEST_F(AccountLookup, UpAndDownStepThroughTheNamesSkippingDeletedOnesAndRingAtTheEnds) {
  useSource(" 1");
  // OLD MILL ANTIQUES, then down: PINNACLE LAW GROUP, then the deleted ZEPHYR and the end.
  run("OLD MILL{Enter}{Down}{Down}{End}");
  EXPECT_EQ(state_.customerName(), "PINNACLE LAW GROUP");
  EXPECT_TRUE(toneSounded(133));  // the deleted customer passed over
  EXPECT_TRUE(toneSounded(800));  // nothing after it
  vp_.console.clearTones();
  // Emptying the name alone is enough to make the box ask for a customer again.
  state_.customerName().clear();
  // ACME is the first name, so Up only sounds 800, and Down then moves on to BAYVIEW.
  run("ACME{Enter}{Up}{Down}{End}");
  EXPECT_EQ(state_.customerName(), "BAYVIEW MARINA");
  EXPECT_TRUE(toneSounded(800));
}

TEST_F(AccountLookup, APackageNameAfterEveryCustomerFailsWithALowToneAndIsAskedAgain) {
  useSource(" 1");
  run("ZZZ{Enter}{Esc}");
  EXPECT_TRUE(toneSounded(133));
  int asked = 0;
  for (const ScreenShot& s : vp_.console.screensAtReads()) {
    // A screen is kept at each key read, so the prompt also appears with part of ZZZ typed. The
    // underscore in the first name column picks out the empty prompts: one before the first Z and
    // one after the failed search.
    if (messageOf(s) == "ESC=Quit    Enter Name Then Return" && s.text(kRow + 2, kColumn + 14, 1) == "_") ++asked;
  }
  EXPECT_EQ(asked, 2);
}

TEST_F(AccountLookup, AnAlternateAccountShowsTheAccountItStandsFor) {
  useSource(" 1");
  // The search goes by the alternate name. The job gets the customer behind it, while the top row
  // of the box still shows the name that was asked for.
  run("HOLLIS MED CTR{Enter}{End}");
  EXPECT_EQ(state_.customerName(), "HOLLIS MEDICAL CENTER");
  EXPECT_EQ(shotWith("ALT. ACCT:").text(kRow + 1, kColumn + 2, 30), "ALT. ACCT: HOLLIS MED CTR TAX:");
}

// ---------------------------------------------------------------------------------------------
// The report-style files of source 3

TEST_F(AccountLookup, TheReportFilesGiveTheCustomerAndStcodeTheTaxRate) {
  // KVCUST names \acct\data\, while the files below are written one level up, in acct.
  useSource(" 3", "\\acct\\data\\");
  std::filesystem::create_directories(shop_.path + "/acct");
  // Pads each line to the record length, so CUSTRAND.DAT is five records of equal size with no
  // line ends, the customer's lines one after another.
  auto line = [](std::string_view text) { return fixedText(text, kCustrandRecordLength); };
  writeFileAtomically(shop_.path + "/acct/CUSTRAND.DAT",
                      line(R"("Customer Number:",1001,"Name","ACME PRINTING CO",)") +
                          line(R"("Address","123 MAIN ST",":","SUITE 200",)") +
                          line(R"("City","GRAND RAPIDS","State","MI","Zip","49503",)") +
                          line(R"("Contact","JOHN SMITH","Phone","616-555-1234",)") +
                          line(R"("Salesman",":","02","Tax Rate","MI",)"));
  std::string index(kCustrandIndexRecordLength, ' ');
  writeText(index, CustrandIndexField::kRecord, "2");
  writeText(index, CustrandIndexField::kAccount, "1001");
  writeText(index, CustrandIndexField::kName, "ACME PRINTING CO");
  writeFileAtomically(shop_.path + "/acct/CUSTRAND.NDX", index);
  // The customer's tax field holds the code MI, which picks this row after the heading line. Its
  // two rates add up to the job's rate: 6 + 0.5 = 6.5.
  writeFileAtomically(shop_.path + "/acct/STCODE", "CODE\r\n\"MI\",\"MICHIGAN\",6,\"KENT\",0.5,,0\r\n");
  run("{Enter}ACME{Enter}Y{End}");
  EXPECT_EQ(messageOf(shotWith("Correct?")), "Is ACME PRINTING CO Correct?");
  EXPECT_EQ(state_.accountNumber(), "1001");
  EXPECT_EQ(state_.customerName(), "ACME PRINTING CO");
  EXPECT_EQ(state_.addressLine2(), "SUITE 200");
  // City, state and zip are three separate values in the report and come out as one address line.
  EXPECT_EQ(state_.addressLine3(), "GRAND RAPIDS, MI 49503");
  EXPECT_EQ(state_.contactName(), "JOHN SMITH");
  EXPECT_EQ(state_.taxRate(), "6.5");
  EXPECT_EQ(state_.salesmanCode(), "02");
  EXPECT_TRUE(toneSounded(2000));
  EXPECT_EQ(messageOf(shotWith("Enter Account Nmbr")), "ESC=Quit    Enter Account Nmbr");
}

// ---------------------------------------------------------------------------------------------
// Damaged or missing files

TEST_F(AccountLookup, AMissingDirectoryOrADamagedIndexIsSaidAndTheCustomerCanStillBeTyped) {
  useSource(" 0", "\\nope\\");
  run("{Enter}SMITHERS{Enter}{End}");
  EXPECT_EQ(messageOf(shotWith("No Customer Files")), "No Customer Files: C:\\nope\\");
  EXPECT_EQ(state_.customerName(), "Sorry... No Acct   ");

  // A client file cut short: the index names a client it no longer holds.
  std::filesystem::remove(shop_.path + "/KVCUST");
  std::string clients = *readWholeFile(shop_.path + "/KORVENTA.CLI");
  // Keeps three whole clients and 17 bytes of a fourth. The index file is not touched, so it still
  // points to clients beyond the cut.
  clients.resize(kOwnClientRecordLength * 3 + 17);
  writeFileAtomically(shop_.path + "/KORVENTA.CLI", clients);
  // The apology from the run above stands in the customer name, and with a name in the job the box
  // would not ask for an account.
  resetState();
  run("YORKTOWN{Enter} {End}");
  EXPECT_TRUE(shown("Index Names Missing Client"));
  EXPECT_EQ(state_.customerName(), "Sorry... No Acct   ");

  // A directory that climbs out of the shop is not read at all.
  useSource(" 0", "\\..\\..\\etc\\");
  // The blank is the key the message waits for; ESC then leaves the box.
  run(" {Esc}");
  EXPECT_TRUE(shown("KVCUST Leaves The Drive. Hit A Key"));
}

}  // namespace
}  // namespace est
