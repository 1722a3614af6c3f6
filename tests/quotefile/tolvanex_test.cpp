/*
 * Runs the quote filing program in a throwaway copy of the demo shop and checks what it leaves
 * behind: the next program, the shared state, the recorded screens and the quote files on disk.
 * The fixture first builds the shop, then reads its path table, then empties the quote files,
 * because the paths come from that table. A test puts its request in the state's return code or
 * scripts keys on the virtual console, then calls the fixture's run, which turns the exception
 * that signals a program switch into a plain value. State and console belong to the fixture, so a
 * second run in the same test starts from what the first one left unless the test resets it.
 */
#include "quotefile/tolvanex.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/error.h"
#include "platform/record_file.h"
#include "platform/session.h"
#include "platform/virtual_platform.h"
#include "quotefile/quote_store.h"
#include "quotefile/quote_store_fixture.h"
#include "shared/number_counter.h"
#include "shared/shop_tool_commands.h"
#include "shared/startup_files.h"
#include "support/demo_shop.h"
#include "support/reader.h"

namespace est {
namespace {

using testing::quoteWorksheet;

// mkdtemp writes the generated name over the X's, so the template has to be a writable array. The
// returned pointer refers to that array, and building the string copies the name before the array
// goes away.
std::string newShopDirectory() {
  char t[] = "/tmp/est-tolvanex-XXXXXX";
  return ::mkdtemp(t);
}

// Cuts blanks at the end only; leading blanks stay, which is why expected record numbers look like
// " 13". For an all-blank text the search gives npos, and npos + 1 wraps to 0, so the result is
// empty.
std::string trimmed(std::string t) { return t.substr(0, t.find_last_not_of(' ') + 1); }

class TolvanexShop : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running on a half-built shop.
  void SetUp() override {
    std::ostringstream out, err;
    ASSERT_EQ(runShopTool({"init", dir_, "--from", EST_SOURCE_DIR "/shop/demo"}, "", out, err), 0) << err.str();
    // The table exists only once init has filled the directory. worksheet() and quotePaths() both
    // read pathTable, so it must be set before either is called.
    const auto table = readWholeFile(vp.paths.resolve("drvespec.dat"));
    ASSERT_TRUE(table);
    pathTable = readPathTable(*table).entries;
    // These tests count slots from a shop that has saved nothing yet.
    testsupport::emptyDemoQuoteFiles(dir_);
    state = worksheet(1);
    // The tests count slots from an empty quote file, not from the demo shop's saved quotes.
    const QuoteFilePaths files = quotePaths();
    for (const std::string& p : {files.quote, files.detail, files.index}) writeFileAtomically(p, "");
    writeFileAtomically(purgeListPath(), " 0        ");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The tag tells quotes apart: as the list tests show, tag 3 gives "Customer 3" and quote number
  // 5003. The fixed date makes the printed page header predictable; the save date in the lists is
  // a different one, 12/30/26.
  SharedState worksheet(int tag) const {
    SharedState s = quoteWorksheet(tag);
    s.pathTable = pathTable;
    s.todayDate = "12/31/26";
    return s;
  }
  // The initialisers are positional: quote, detail, index, then the purge list, which has a fixed
  // name and no entry in the path table.
  QuoteFilePaths quotePaths() const {
    return {vp.paths.resolve(pathTable[PathEntry::kQuoteFile]), vp.paths.resolve(pathTable[PathEntry::kQuoteDetailFile]),
            vp.paths.resolve(pathTable[PathEntry::kQuoteIndexFile]), purgeListPath()};
  }
  std::string purgeListPath() const { return vp.paths.resolve("purge.dat"); }
  // Quotes 1..n saved in slots 1..n, as other stations would have saved them.
  void saveQuotes(int n) {
    // Slots equal tags only when the quote files and the purge list are both empty at the start,
    // as SetUp leaves them. The saves work on a local state, so the fixture's own state keeps its
    // savedSlot and customer.
    QuoteFiles files(quotePaths());
    PurgeList freeSlots(purgeListPath());
    SaveRequest r;
    r.entry = SaveEntry::Worksheet;
    for (int tag = 1; tag <= n; ++tag) {
      SharedState s = worksheet(tag);
      saveQuote(s, files, freeSlots, r);
    }
  }

  // Runs the program to its switch to the next program; nullopt when it ended to the shell.
  std::optional<ProgramStart> run(const TolvanexOptions& options = {}) {
    // A switch to another program arrives as a ProgramReplaced exception, and a normal return
    // means the program ended. Other exceptions pass through to the caller.
    Platform platform = vp.platform();
    try {
      runTolvanex(state, platform, options);
      return std::nullopt;
    } catch (const ProgramReplaced& r) {
      return r.start;
    }
  }
  // The screen at the last key read while `text` stood on it.
  std::optional<ScreenShot> shotWith(std::string_view text) const {
    // Searches from the newest screen back, so a message shown twice gives its latest appearance.
    // Rows are compared one at a time, so text that runs over two rows is not found. The result is
    // a copy.
    const auto& shots = vp.console.screensAtReads();
    for (auto it = shots.rbegin(); it != shots.rend(); ++it) {
      for (const std::string& row : it->rows)
        if (row.find(text) != std::string::npos) return *it;
    }
    return std::nullopt;
  }

  // Must stay declared before vp: members are initialised in declaration order, and vp is built
  // from this path.
  std::string dir_ = newShopDirectory();
  VirtualPlatform vp{dir_};
  std::array<std::string, PathEntry::kCount> pathTable;
  SharedState state;
};

TEST_F(TolvanexShop, SaveAskedForByTheWorksheetIsDoneAtOnceAndHandsBackWith700) {
  // The return code set before the run is the request. "SQ" asks for a save on the worksheet's
  // behalf, and "700" is the answer to it.
  state.returnCode = "SQ";
  const auto next = run();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->name, pathTable[PathEntry::kWorksheetProgram]);
  EXPECT_EQ(state.returnCode, "700");
  EXPECT_EQ(state.savedSlot, 1);
  QuoteFiles files(quotePaths());
  ASSERT_EQ(files.slotCount(), 1);
  EXPECT_TRUE(files.slotInUse(1));
  // No key was read, so neither the menu nor a question came up on the way.
  EXPECT_EQ(vp.console.keysRead(), 0);
}

TEST_F(TolvanexShop, SaveAskedForByTheFrontDeskGoesBackThereWithItsCode) {
  state.returnCode = "CALC";
  const auto next = run();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->name, pathTable[PathEntry::kFrontDeskProgram]);
  EXPECT_EQ(state.returnCode, "CALC");
  EXPECT_TRUE(QuoteFiles(quotePaths()).slotInUse(1));
}

TEST_F(TolvanexShop, APracticeEstimateIsNeverSavedButStillGoesToThePrintingHandOff) {
  state.estimateMode = 1;
  state.returnCode = "SQ";
  // A 2 at an index of binderyWork is an open printing request; index 2 is the job ticket. The
  // save is refused, yet this request is still served without a key being scripted.
  state.binderyWork[2] = 2;
  const auto next = run();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->name, pathTable[PathEntry::kJobTicketProgram]);
  EXPECT_EQ(state.returnCode, "JT");
  EXPECT_EQ(QuoteFiles(quotePaths()).slotCount(), 0);
}

TEST_F(TolvanexShop, APracticeEstimateIsRefusedFromTheMenuWithItsMessage) {
  state.estimateMode = 1;
  // 1 chooses the save, the blank answers the refusal message, and Esc leaves the menu.
  vp.console.script("1 {Esc}");
  const auto next = run();
  ASSERT_TRUE(next);
  EXPECT_EQ(state.returnCode, "60");
  const auto shot = shotWith("Practice Estimates Cannot Be Saved. Press Any Key");
  ASSERT_TRUE(shot);
  EXPECT_EQ(QuoteFiles(quotePaths()).slotCount(), 0);
}

// One row of the hand-off table. requests holds the indexes of binderyWork to set to 2, pathEntry
// is an index into the path table, and the other strings are the expected return code and screen
// text.
struct HandOffCase {
  std::vector<int> requests;
  float estimateMode;
  const char* code;
  int pathEntry;
  const char* text;
};

TEST_F(TolvanexShop, ThePrintingHandOffServesTheFirstRequest) {
  // With several requests open the lowest index wins: {0, 4} prints worksheets and {2, 5} the job
  // ticket. Request 4 appears twice because estimate mode 3 changes its text but not its program
  // or code.
  const HandOffCase cases[] = {
      {{0, 4}, 2, "P", PathEntry::kWorksheetPrintProgram, "Printing Worksheets..."},
      {{1}, 2, "TC", PathEntry::kReportsProgram, "Printing Time Cost Summary..."},
      {{2, 5}, 2, "JT", PathEntry::kJobTicketProgram, "Printing Job Ticket..."},
      {{4}, 2, "BD", PathEntry::kBidFormProgram, "Loading Bid Quotation Form..."},
      {{4}, 3, "BD", PathEntry::kBidFormProgram, "Loading Acknowledgement Form..."},
      {{5}, 2, "IN", PathEntry::kInvoiceProgram, "Loading Integrated Invoice..."},
  };
  for (const HandOffCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Rebuilt on each pass, since a run changes the return code and the request marks that the
    // next case depends on.
    state = worksheet(1);
    state.estimateMode = c.estimateMode;
    state.returnCode = "SQ";
    // Index 3 is the save's own request. It lies below 4 and 5, yet those cases still reach their
    // own programs, because the save has already been done and the mark has dropped to 1.
    state.binderyWork[3] = 2;
    for (int r : c.requests) state.binderyWork[r] = 2;
    const auto next = run();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->name, pathTable[c.pathEntry]);
    EXPECT_EQ(state.returnCode, c.code);
    EXPECT_EQ(trimmed(vp.console.text(18, 2, 54)), c.text);
    EXPECT_EQ(state.binderyWork[3], 1) << "the save request counts as served";
  }
}

TEST_F(TolvanexShop, TheMenuStandsAtItsPlacesAndEscGoesBackWith60) {
  vp.console.script("{Esc}");
  const auto next = run();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->name, pathTable[PathEntry::kWorksheetProgram]);
  EXPECT_EQ(state.returnCode, "60");
  const ScreenShot& menu = vp.console.screensAtReads().back();
  const std::string title = "*  *  F I L E   Q U O T E S   &   C U S T O M E R S  *  *";
  // The title is centred on column 40: it is 57 characters long, 57 / 2 is 28, so it starts at
  // column 12.
  EXPECT_EQ(menu.text(2, 40 - static_cast<int>(title.size()) / 2, static_cast<int>(title.size())), title);
  EXPECT_EQ(trimmed(menu.text(6, 20, 60)), "1. Save Current Quote or Job");
  EXPECT_EQ(trimmed(menu.text(9, 20, 60)), "4. View Customer (Add in Utilities or A/R)");
  EXPECT_EQ(trimmed(menu.text(11, 20, 60)), "6. Change Customer Data in Quote File");
  // Item n stands on row 5 + n, so item 6 on row 11 is the last and row 12 must be blank.
  EXPECT_EQ(trimmed(menu.text(12, 1, 80)), "");
  EXPECT_NE(menu.rows[21].find("ESC=Prev Menu    F2=Tools    1-6=Selections"), std::string::npos);
  EXPECT_NE(vp.console.rowText(22).find("Loading..."), std::string::npos);
}

TEST_F(TolvanexShop, SavingOverAQuoteFromTheMenuNeedsAnS) {
  saveQuotes(3);
  // The quote of slot 2, retrieved and given another customer.
  state.savedSlot = 2;
  // The same number that slot 2 already holds (5000 + 2), so only the customer differs from the
  // stored quote.
  state.quoteNumber() = "5002";
  state.customerName() = "Replacement Customer";
  // The x stands for a key other than S at the warning; 1 is then typed again before S goes ahead.
  // The slot count must stay at 3, because the quote goes back into slot 2 and not into a new
  // slot.
  vp.console.script("1x1S{Esc}");
  run();
  ASSERT_TRUE(shotWith("Saving Over Previous Quote!   S=Save Anyway    ESC=ABORT"));
  QuoteFiles files(quotePaths());
  EXPECT_EQ(files.slotCount(), 3);
  EXPECT_EQ(readTrimmed(files.readQuoteRecord(2, 1), QuoteAField::kCustomerName), "Replacement Customer");
  EXPECT_EQ(state.pricingMethod(), 2);
}

TEST_F(TolvanexShop, TheScreenListShowsTwelveQuotesAPage) {
  saveQuotes(14);
  // 2 then S asks for the list on screen, 1 and 14 are the range, C turns the page, and the two
  // Escs leave the list and the menu.
  vp.console.script("2S1{Enter}14{Enter}C{Esc}{Esc}");
  run();
  // This footer belongs to a page with more to follow. The final page, reached here with C, has
  // the other footer looked for below, so the two texts pick out the two pages.
  const auto first = shotWith("ESC=Menu    C=Continue    S=Stop");
  ASSERT_TRUE(first);
  EXPECT_EQ(trimmed(first->text(5, 1, 80)),
            "Rec#  Quote #   Account Name         Description            Job #     Save Date");
  for (int k = 1; k <= 12; ++k) {
    // Quotes start on row 7. The substr offsets count from 0, so offset 7 is screen column 8.
    const std::string line = first->text(6 + k, 1, 80);
    EXPECT_EQ(trimmed(line.substr(0, 7)), " " + std::to_string(k));
    EXPECT_EQ(trimmed(line.substr(7, 10)), std::to_string(5000 + k));
    EXPECT_EQ(trimmed(line.substr(17, 19)), "Customer " + std::to_string(k));
    // The description is cut at 21 characters, to "Letterhead for custom", so the customer's
    // number never shows in this column.
    EXPECT_EQ(line.substr(38, 21), ("Letterhead for customer " + std::to_string(k)).substr(0, 21));
    EXPECT_EQ(trimmed(line.substr(71)), "12/30/26");
  }
  const auto last = shotWith("ESC=Prev Menu    Any Key=Continue");
  ASSERT_TRUE(last);
  EXPECT_EQ(trimmed(last->text(7, 1, 7)), " 13");
  EXPECT_EQ(trimmed(last->text(8, 1, 7)), " 14");
  // Twelve quotes stood here on the page before; a blank row 9 shows that the old lines were
  // cleared.
  EXPECT_EQ(trimmed(last->text(9, 1, 80)), "");
  EXPECT_EQ(state.returnCode, "60");
}

TEST_F(TolvanexShop, TheScreenListGoesToTheLastPageOrToATypedRecordOrSaysWhyNot) {
  saveQuotes(40);
  // End: the last page; 7: from record 7 on; 99 is not in the list; S stops.
  vp.console.script("2S1{Enter}40{Enter}{End}7{Enter}99{Enter}xS{Esc}{Esc}");
  run();
  EXPECT_EQ(vp.console.keysLeft(), 0u);
  const auto& shots = vp.console.screensAtReads();
  std::vector<std::string> pageStarts;
  for (const ScreenShot& shot : shots) {
    // While a record number is being typed or a refusal is on screen, row 22 holds other text.
    // Those reads are skipped, so pageStarts gets an entry only when the list waits at its own
    // footer.
    if (shot.text(22, 1, 80).find("ESC=Menu    C=Continue    S=Stop") == std::string::npos) continue;
    pageStarts.push_back(trimmed(shot.text(7, 1, 7)));
    EXPECT_EQ(trimmed(shot.text(20, 1, 80)),
              "             End=Last Page    Home=First Page    0-9=Go To Record #");
  }
  // End shows the last full page, 40 - 12 + 1 = 29, and not the page from 37 that turning pages
  // from 1 would reach. The second " 7" is the list standing where it was after 99 was refused.
  EXPECT_EQ(pageStarts, (std::vector<std::string>{" 1", " 29", " 7", " 7"}));
  // The pages shown after End run from 7 to 18, so the newest screen with 29 on it is the End
  // page. Record 29 is on row 7 and record 40 on row 18.
  const auto last = shotWith(" 29");
  ASSERT_TRUE(last);
  EXPECT_EQ(trimmed(last->text(18, 1, 7)), " 40");
  const auto refused = shotWith("The List Holds Record # 1 To 40. Press Any Key");
  ASSERT_TRUE(refused);
  const auto asked = shotWith("Go To Record #: ");
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->cursorRow, 22);
}

TEST_F(TolvanexShop, ASixDigitRecordNumberStandsApartFromTheQuoteNumber) {
  // 99,999 slots (never written: free), then the quote saved as slot 100,000.
  std::filesystem::resize_file(quotePaths().quote, 99999 * 640);
  // The purge list is empty, so the free slots below are not offered for reuse and the save goes
  // after the last one.
  saveQuotes(1);
  vp.console.script("2S99999{Enter}100000{Enter}{Esc}{Esc}");
  run();
  const auto listed = shotWith("ESC=Prev Menu    Any Key=Continue");
  ASSERT_TRUE(listed);
  // The six digits fill offsets 1 to 6, and the quote number moves to offset 8, one further than
  // on an ordinary line. At its usual offset 7 the two would run together as 1000005001.
  EXPECT_EQ(listed->text(7, 1, 13), " 100000 5001 ");
}

TEST_F(TolvanexShop, AnEmptyRangeStartLeadsBackToTheMenu) {
  saveQuotes(2);
  // Enter without a number ends the range question, so the single Esc that follows is already read
  // by the menu.
  vp.console.script("2S{Enter}{Esc}");
  run();
  EXPECT_EQ(state.returnCode, "60");
  EXPECT_FALSE(shotWith("ESC=Menu    C=Continue    S=Stop"));
}

TEST_F(TolvanexShop, ThePrintListStartsANewPageWithHeadersEvery48Quotes) {
  saveQuotes(50);
  {
    // The inner block ends the life of these file objects before the program opens the same files.
    QuoteFiles files(quotePaths());
    PurgeList freeSlots(purgeListPath());
    ASSERT_EQ(purgeSlot(files, freeSlots, "10"), PurgeStatus::Purged);
  }
  vp.console.script("2P1{Enter}50{Enter}{Esc}");
  run();
  const std::vector<std::string> pages = vp.printer.pages();
  ASSERT_GE(pages.size(), 2u);
  const std::string rule(79, '-');
  const std::string headers = rule + "\r\n" + std::string(35, ' ') + "12/31/26\r\n" +
                              "Rec#  Quote #    Account Name         Description            Job #    Save Date\r\n" +
                              rule + "\r\n";
  // Counts line ends, not lines: text after the last CR LF, such as a lone form feed, adds
  // nothing.
  auto lineCount = [](const std::string& page) {
    size_t n = 0;
    for (size_t at = page.find("\r\n"); at != std::string::npos; at = page.find("\r\n", at + 2)) ++n;
    return n;
  };
  for (int p = 0; p < 2; ++p) EXPECT_EQ(pages[p].substr(0, headers.size()), headers);
  // Four header lines plus 48 quotes. Slot 10 is purged, so 49 of the 50 remain and one is left
  // for the second page.
  EXPECT_EQ(lineCount(pages[0]), 4u + 48u);
  EXPECT_EQ(lineCount(pages[1]), 4u + 1u) << "49 quotes are in use";
  // The line end in front ties the match to the record number column, so a 10 elsewhere in a line
  // does not count.
  EXPECT_EQ(pages[0].find("\r\n 10 "), std::string::npos) << "a purged slot is not listed";
  EXPECT_NE(pages[1].find("\r\n 50    5050"), std::string::npos);
  EXPECT_EQ(vp.printer.output().back(), '\f') << "the list ends with a form feed";
  EXPECT_EQ(vp.printer.writes(), 3) << "a page at a time, then the form feed";
  EXPECT_TRUE(vp.printer.closed());
  EXPECT_EQ(state.returnCode, "60") << "a printed list never retrieves";
}

TEST_F(TolvanexShop, APrinterErrorIsReportedAndXEndsTheProgram) {
  saveQuotes(2);
  vp.printer.failWith(kErrOutOfPaper);
  vp.console.script("2P1{Enter}2{Enter}X");
  // Run gives nullopt because X at the error message ends the program, where another key would
  // lead to the menu.
  EXPECT_FALSE(run());
  EXPECT_TRUE(shotWith("Device I/O, Printer or Network Problem. Hit Any Key for Menu"));
  const std::vector<ToneRecord> alert = {{1000, 1}, {2000, 1}, {1000, 1}};
  // Guards the end() - 3 below. Only the last three tones are compared, since others may have
  // sounded earlier.
  ASSERT_GE(vp.console.tones().size(), 3u);
  EXPECT_EQ(std::vector<ToneRecord>(vp.console.tones().end() - 3, vp.console.tones().end()), alert);
}

TEST_F(TolvanexShop, APurgedSlotIsOfferedForRestoreAndThenRetrieved) {
  saveQuotes(3);
  {
    QuoteFiles files(quotePaths());
    PurgeList freeSlots(purgeListPath());
    ASSERT_EQ(purgeSlot(files, freeSlots, "2"), PurgeStatus::Purged);
  }
  // A state with another customer, so "Customer 2" afterwards can only have come from the file.
  state = worksheet(9);
  std::vector<std::pair<int, int>> boxes;
  TolvanexOptions options;
  // Notes where the box was asked to open and returns without reading a key, so the script holds
  // none for it.
  options.customerBox = [&](SharedState&, Platform&, int row, int column) {
    boxes.emplace_back(row, column);
    return false;
  };
  vp.console.script("2R2{Enter}R");
  const auto next = run(options);
  ASSERT_TRUE(shotWith("File Empty! Press <R> to restore or ESC to continue: "));
  ASSERT_TRUE(next);
  EXPECT_EQ(next->name, pathTable[PathEntry::kWorksheetProgram]);
  // A retrieve chosen from the menu answers "440" and opens the customer box once; one requested
  // with "RQ" answers "700" and opens none.
  EXPECT_EQ(state.returnCode, "440");
  EXPECT_EQ(state.customerName(), "Customer 2");
  EXPECT_EQ(state.savedSlot, 2);
  EXPECT_EQ(state.retrievedFlag, 1);
  EXPECT_EQ(boxes, (std::vector<std::pair<int, int>>{{10, 21}}));
  EXPECT_TRUE(QuoteFiles(quotePaths()).slotInUse(2));
  // Restoring must also take the slot off the purge list, or a later save could be given a slot
  // that is in use.
  EXPECT_TRUE(PurgeList(purgeListPath()).slots().empty());
}

TEST_F(TolvanexShop, ARetrieveTheWorksheetAskedForGoesStraightBackWith700) {
  saveQuotes(2);
  state = worksheet(9);
  state.returnCode = "RQ";
  int boxes = 0;
  TolvanexOptions options;
  options.customerBox = [&](SharedState&, Platform&, int, int) {
    ++boxes;
    return false;
  };
  vp.console.script("2R2{Enter}");
  const auto next = run(options);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->name, pathTable[PathEntry::kWorksheetProgram]);
  EXPECT_EQ(state.returnCode, "700");
  EXPECT_EQ(state.customerName(), "Customer 2");
  EXPECT_EQ(boxes, 0);
}

// A directory where the quote file should be is said to be one, not reported as a file that
// another station holds.
TEST_F(TolvanexShop, ADirectoryInThePlaceOfTheQuoteFileIsSaidToBeOne) {
  const std::string quote = vp.paths.resolve(pathTable[PathEntry::kQuoteFile]);
  std::filesystem::remove(quote);
  std::filesystem::create_directory(quote);
  state.returnCode = "SQ";
  vp.console.script(" ");
  const auto next = run();
  ASSERT_TRUE(next);
  // "700" comes back after a failed save too, so the code alone does not tell that the quote was
  // stored; the message does.
  EXPECT_EQ(state.returnCode, "700");
  ASSERT_TRUE(shotWith("QUOTE.DAT is a directory, not a file. Press Any Key For Menu"))
      << vp.console.screensAtReads().back().dump();
  EXPECT_FALSE(shotWith("File In Use"));
}

// Another user's shop, or a read-only mount: the quotes can be browsed, and a save says plainly
// that it cannot be made.
TEST_F(TolvanexShop, AReadOnlyShopIsBrowsedAndASaveSaysItCannotBeMade) {
  // The quotes have to be saved before the tree is made read-only.
  saveQuotes(2);
  testsupport::readOnlyTree(dir_);
  // The body reports by number: 1 means the retrieve failed, 2 that the save did not hand back, 3
  // that the message was missing.
  const int rc = testsupport::asReader([&] {
    state.returnCode = "";
    vp.console.script("2R2{Enter}");
    state.returnCode = "RQ";
    auto next = run();
    if (!next || state.customerName() != "Customer 2") return 1;
    state = worksheet(7);
    state.returnCode = "SQ";
    vp.console.script(" ");
    next = run();
    if (!next || state.returnCode != "700") return 2;
    if (!shotWith("Quote Files Are Read-Only Here: Nothing Saved. Press Any Key")) return 3;
    return 0;
  });
  // Write access is restored before the checks, so that TearDown can delete the directory whatever
  // they find.
  testsupport::readOnlyTree(dir_, false);
  EXPECT_EQ(rc, 0);
  QuoteFiles files(quotePaths());
  EXPECT_EQ(files.slotCount(), 2);
}

// A station whose writes run into the file size the system allows: the save fails with error 61,
// as the handler expects, instead of the program being killed mid-write, and the quote files
// hold what they held.
TEST_F(TolvanexShop, AWritePastTheFileSizeLimitFailsWith61AndLeavesTheOldQuotes) {
  saveQuotes(3);
  const std::string before = readWholeFile(quotePaths().quote).value_or("");
  // The file size limit applies to a whole process, so it is set in a child and the parent stays
  // free of it. The child leaves through _exit and so never reaches TearDown, which would delete
  // the shop the parent still has to check.
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Without this the system would kill the process with a signal at the limit, instead of
    // letting the write return an error.
    ignoreFileSizeSignal();
    // Room for 256 more bytes, while a slot of the quote file takes 640, so a fourth quote cannot
    // fit.
    const rlimit limit{before.size() + 256, before.size() + 256};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    int rc = 1;
    try {
      state = worksheet(9);
      state.returnCode = "SQ";
      vp.console.script(" X");  // the save is tried again after the first key; X ends
      const auto next = run();
      // 0 is a pass, 2 a wrong ending or message, and 3 an exception other than the program
      // switch.
      rc = !next && shotWith("Error #'s: 61- 30. Press Any Key For Menu") ? 0 : 2;
    } catch (...) {
      rc = 3;
    }
    ::_exit(rc);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // Checked first, because the exit status means something only if the child ended by itself.
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  QuoteFiles files(quotePaths());
  EXPECT_EQ(readWholeFile(quotePaths().quote).value_or(""), before);
  EXPECT_EQ(files.slotCount(), 3);
}

TEST_F(TolvanexShop, AnyOtherErrorNamesItsNumberAndLineAndAKeyStartsAgain) {
  // With no path for the quote file the save cannot succeed on either try, so the same error has
  // to appear twice.
  state.pathTable[PathEntry::kQuoteFile].clear();
  state.returnCode = "SQ";
  vp.console.script(" X");
  EXPECT_FALSE(run());
  const auto shots = vp.console.screensAtReads();
  ASSERT_EQ(shots.size(), 2u) << "the save is tried again after the first key";
  for (const ScreenShot& shot : shots)
    EXPECT_NE(shot.rows[21].find("Error #'s: 52- 30. Press Any Key For Menu"), std::string::npos) << shot.dump();
}

TEST_F(TolvanexShop, AJobWithoutANumberIsGivenTheNextOneAfterTheCustomerBox) {
  state.estimateMode = 3;
  state.jobNumber().clear();
  // Read before the run, because assigning the number moves the counter on.
  NumberCounter counter(vp.paths.resolve(pathTable[PathEntry::kNumberCounterFile]));
  const std::string before = counter.read().job;
  ASSERT_FALSE(before.empty());
  // The revision question offers the assigned number; Enter keeps it.
  vp.console.script("4{Enter}{Esc}");
  run();
  std::string expected = before;
  // Job numbers are filled with zeros to eight characters: 1234 would become 00001234. The counter
  // file keeps the unpadded form, so the next check compares against before and not expected.
  expected.insert(0, 8 - expected.size(), '0');
  EXPECT_EQ(state.jobNumber(), expected);
  EXPECT_EQ(counter.read().job, followingNumber(before));
  EXPECT_TRUE(shotWith("Assigned Job # " + expected + ". Enter Revision:"));
  EXPECT_EQ(state.returnCode, "60");
}

TEST_F(TolvanexShop, GroupAndSinglePurgesFromTheMenu) {
  saveQuotes(6);
  // 3 then P purges the range 3 to 5; 3 then R purges one record. There are six slots, so 9 is not
  // taken and the question accepts 1 next.
  vp.console.script("3P3{Enter}5{Enter}3R9{Enter}1{Enter}{Esc}");
  run();
  QuoteFiles files(quotePaths());
  // Index 0 is filler so that the slot number can be the index; slots 2 and 6 are the ones left in
  // use.
  const std::vector<bool> inUse = {false, false, true, false, false, false, true};  // from slot 1
  for (int slot = 1; slot <= 6; ++slot) EXPECT_EQ(files.slotInUse(slot), inUse[slot]) << slot;
  // The list keeps the order of purging, not the order of slot numbers.
  EXPECT_EQ(PurgeList(purgeListPath()).slots(), (std::vector<int64_t>{3, 4, 5, 1}));
  EXPECT_TRUE(shotWith("Enter Record Number To Purge: "));
}

TEST_F(TolvanexShop, AFileInUseIsReportedAndTheSaveCanBeTriedAgain) {
  RecordFile otherStation(quotePaths().quote, 128);
  otherStation.lockFile();
  TolvanexOptions options;
  // Gives up the lock once the program has found the file in use, so the second 1 in the script
  // can save.
  options.onFileInUse = [&] { otherStation.unlockFile(); };
  vp.console.script("1 1{Esc}");
  run(options);
  ASSERT_TRUE(shotWith("File In Use... Press Any Key"));
  EXPECT_TRUE(QuoteFiles(quotePaths()).slotInUse(1));
  EXPECT_EQ(state.returnCode, "60");
}

TEST_F(TolvanexShop, AFileInUseDuringAWorksheetSaveHandsBackWith700) {
  RecordFile otherStation(quotePaths().quote, 128);
  otherStation.lockFile();
  state.returnCode = "SQ";
  vp.console.script(" ");
  const auto next = run();
  ASSERT_TRUE(next);
  EXPECT_TRUE(shotWith("File In Use... Press Any Key"));
  EXPECT_EQ(next->name, pathTable[PathEntry::kWorksheetProgram]);
  EXPECT_EQ(state.returnCode, "700");
  // Nothing releases the lock here. The return code is the same as after a good save, and the slot
  // still at 0 shows that none was made.
  EXPECT_EQ(state.savedSlot, 0);
}

TEST_F(TolvanexShop, MenuItemFiveReplacesTheProgramWithThePurgeListBuilder) {
  state.returnCode = "X1";
  vp.console.script("5");
  run();
  // The builder is started through the platform's program starter, so the start is looked up there
  // and not in the result of run. The return code has to reach it unchanged.
  ASSERT_EQ(vp.programs.starts().size(), 1u);
  EXPECT_EQ(vp.programs.starts().back().name, "HESTRIKO");
  EXPECT_EQ(vp.programs.starts().back().kind, ProgramStart::Kind::Replace);
  EXPECT_EQ(state.returnCode, "X1");
}

TEST_F(TolvanexShop, AStockManagerRequestWithoutAccessGoesBackWith60) {
  TolvanexOptions options;
  int managerRuns = 0;
  // The tools menu answers "S", the request for the Stock Manager, and the access hook then
  // decides whether it opens.
  options.tools = [](SharedState&, Platform&) { return std::string("S"); };
  options.maintenanceAccess = [](SharedState&, Platform&) { return true; };
  options.stockManager = [&](SharedState&, Platform&) { ++managerRuns; };
  vp.console.script("{F2}{Esc}");
  run(options);
  EXPECT_EQ(managerRuns, 1);
  options.maintenanceAccess = [](SharedState&, Platform&) { return false; };
  // T opens the tools as F2 did. No Esc follows, because a refusal leaves the program at once
  // instead of going back to the menu.
  vp.console.script("T");
  const auto next = run(options);
  ASSERT_TRUE(next);
  EXPECT_EQ(managerRuns, 1);
  EXPECT_EQ(state.returnCode, "60");
}

TEST_F(TolvanexShop, AFixedPriceIsCarriedIntoTheResultsAtStartUp) {
  state.returnCode = "SQ";
  state.calculatedFlag = 1;
  // The distinct values show where each goes: 90 from index 6 to place 8 of the quantity 1 results
  // and the work array, 180 from index 2 to place 31 of the quantity 2 results, and 100 from index
  // 1 to the screen.
  state.fixedPriceValues = {0, 100, 180, 250, 0, 3, 90};
  const auto next = run();
  ASSERT_TRUE(next);
  EXPECT_EQ(state.resultsQty1[8], 90);
  EXPECT_EQ(state.calcWork[8], 90);
  EXPECT_EQ(state.resultsQty2[31], 180);
  EXPECT_EQ(trimmed(vp.console.text(21, 9, 10)), "   $100.00");
  state = worksheet(1);
  state.returnCode = "SQ";
  state.fixedPriceValues[5] = 3;
  // -99 at index 6 cancels the fixed price, and start-up then sets index 5 back from 3 to 0.
  state.fixedPriceValues[6] = -99;
  run();
  EXPECT_EQ(state.fixedPriceValues[5], 0) << "a cancelled fixed price";
}

}  // namespace
}  // namespace est
