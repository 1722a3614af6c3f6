/*
 * Drives the quote file search from its menu to the chosen record, with scripted keys on a virtual
 * console. A test first writes quotes into numbered slots of a file in a temporary directory with
 * add, then calls run, which plays the keys and returns the changed call. The checks read the
 * screens captured at each key read, and the selection handed back. Slot numbers matter
 * throughout: a scan starts at the highest slot unless it is switched, so the expected lists run
 * downward.
 */
#include "modules/quote_search.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/virtual_platform.h"
#include "shared/numbers.h"
#include "shared/quote_files.h"
#include "support/temp_dir.h"

namespace est {
namespace {

// Screen text is held in CP437, so expected column bars are converted once here and joined to
// plain ASCII pieces.
const std::string kBar = cp437FromUtf8("│");

// The defaults make a complete, listable quote, so a test sets just the fields its search depends
// on.
struct Quote {
  std::string customer = "Baker Street Cafe";
  std::string description = "Letterhead";
  std::string saveDate = "12/30/26";
  std::string dueDate = "01/15/27";
  std::string quote = "5001";
  std::string job;
  std::string stock = " 21.4";  // the stock field: a cost, or a stock number ending in "/"
  int press = 3;
  float quantities[4] = {500, 1000, 0, 0};
  float prices[4] = {120.5f, 180, 0, 0};
  float camera = 0;
  int book = 0;
  float marker = -2;  // -2: the slot's own marker
};

// Holds the file, the console and the colours for one test. Several runs may follow each other in
// a test, and they read the same quote file.
class QuoteSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    pathTable_[PathEntry::kQuoteFile] = "C:\\QUOTE.DAT";
    // Colour slots 9 to 12 get the values 1 to 4, all different, so an attribute check can tell
    // which slot was used.
    for (int i = 9; i <= 12; ++i) colors_[static_cast<size_t>(i)] = static_cast<float>(i - 8);
  }

  // Writes one quote to its slot through the same record builder and file class that the program's
  // shared code provides. The state is new on each call, so nothing carries over from the quote
  // added before.
  void add(int64_t slot, const Quote& q, const std::string& file = "QUOTE.DAT") {
    SharedState s;
    s.estimateMode = 2;
    s.customerName() = q.customer;
    s.description() = q.description;
    s.saveDate() = q.saveDate;
    s.dueDate() = q.dueDate;
    s.quoteNumber() = q.quote;
    s.jobNumber() = q.job;
    // The slot number is part of the account number, so the summary screen shows which record was
    // really read.
    s.accountNumber() = "ACCT" + std::to_string(slot);
    s.phone() = "330 555-0100";
    s.pressNumber() = static_cast<float>(q.press);
    for (int i = 0; i < 4; ++i) {
      s.quantity(i + 1) = q.quantities[i];
    }
    s.resultsQty1[31] = q.prices[0];
    s.resultsQty2[31] = q.prices[1];
    s.resultsQty3[31] = q.prices[2];
    s.calcWork[31] = q.prices[3];
    s.cameraCost() = q.camera;
    s.bookMode = static_cast<float>(q.book);
    QuoteRecords r = buildQuoteRecords(s, slot, 0);
    // The stock text is written straight into the built record, so a test controls its exact form,
    // including what follows the slash.
    writeText(r[2], QuoteBField::kStock, q.stock);
    // Since -2 means "leave the marker alone", the value the record builder wrote stays in place
    // unless a test asks for another one.
    if (q.marker != -2) writeNumber(r[1], QuoteAField::kMarker, q.marker);
    QuoteFiles files({dir_ / file, "", "", ""});
    files.writeQuote(slot, r);
  }

  // The call is taken by value and returned, so a caller's own variable keeps its input values and
  // can be used for a second run.
  QuoteSearchCall run(std::string_view script, QuoteSearchCall call = {}) {
    vp_.console.script(script);
    quoteSearch(vp_.console, vp_.clock, vp_.paths, colors_, pathTable_, call);
    // Every scripted key must have been read. A question that was skipped would leave keys over
    // and fail here, with the screen in the message.
    EXPECT_EQ(vp_.console.keysLeft(), 0u) << vp_.console.dump();
    return call;
  }

  // The screen at the last key read while `text` stood on it.
  ScreenShot shotWith(std::string_view text) const {
    // Going backward matters when several lists were shown under the same prompt: the newest one
    // is found.
    const auto& shots = vp_.console.screensAtReads();
    for (auto it = shots.rbegin(); it != shots.rend(); ++it) {
      for (const std::string& row : it->rows)
        if (row.find(text) != std::string::npos) return *it;
    }
    ADD_FAILURE() << "never shown: " << text;
    return {};
  }
  // The screen at the first key read while `text` stood on it.
  ScreenShot firstShotWith(std::string_view text) const {
    for (const ScreenShot& shot : vp_.console.screensAtReads()) {
      for (const std::string& row : shot.rows)
        if (row.find(text) != std::string::npos) return shot;
    }
    ADD_FAILURE() << "never shown: " << text;
    return {};
  }
  // The record numbers listed on a screen, row 8 down.
  static std::vector<int> listed(const ScreenShot& shot) {
    std::vector<int> out;
    // Rows 8 to 15 are the eight lines of one page. The number stands in the five columns from 4,
    // and the first blank one ends the list.
    for (int r = 8; r <= 15; ++r) {
      const std::string number = shot.text(r, 4, 5);
      if (number.find_first_not_of(' ') == std::string::npos) break;
      out.push_back(std::stoi(number));
    }
    return out;
  }

  testsupport::TempDir dir_;
  // Built from dir_.path, so dir_ must stay declared before it. The C: paths in the table lead
  // into that directory.
  VirtualPlatform vp_{dir_.path};
  std::array<std::string, PathEntry::kCount> pathTable_;
  std::array<float, 19> colors_{};
};

TEST_F(QuoteSearch, TheMenuShowsTheBoxTheSixSearchesAndLeavesWithEscOrX) {
  add(1, {});
  QuoteSearchCall call = run("{Esc}");
  EXPECT_EQ(call.selection, 0);
  EXPECT_EQ(call.selectionText, "");
  const ScreenShot menu = vp_.console.screensAtReads().back();
  EXPECT_EQ(menu.text(5, 3, 1), cp437FromUtf8("╓"));
  EXPECT_EQ(menu.text(5, 76, 1), cp437FromUtf8("╖"));
  EXPECT_EQ(menu.text(6, 4, 72), "                    MASTER QUOTE FILE SEARCH ROUTINE                    ");
  EXPECT_EQ(menu.text(7, 3, 1), cp437FromUtf8("╟"));
  EXPECT_EQ(menu.text(16, 76, 1), cp437FromUtf8("╢"));
  EXPECT_EQ(menu.text(18, 3, 1), cp437FromUtf8("╙"));
  EXPECT_EQ(menu.text(9, 25, 21), "1. Search by Customer");
  EXPECT_EQ(menu.text(14, 25, 24), "6. Search by Description");
  const std::string message = "ESC=Exit Scr  1-6=Selections  F=Switch to Front/Back Search";
  // The message is centred in the 72 columns from column 4: it has 59 characters, (72 - 59) / 2 =
  // 6, so it starts at column 10.
  EXPECT_EQ(menu.text(17, 4 + (72 - static_cast<int>(message.size())) / 2, static_cast<int>(message.size())), message);
  EXPECT_EQ(menu.cursorRow, 17);
  EXPECT_EQ(menu.cursorCol, 39);
  // The title is in the highlight colours, the search lines in the box's.
  EXPECT_EQ(vp_.console.attrAt(6, 30), (3 & 15) | ((4 & 7) << 4));
  // The foreground is in the low four bits and the background starts at bit 4: 1 | (2 << 4) = 33,
  // from colour slots 9 and 10.
  EXPECT_EQ(vp_.console.attrAt(9, 25), 1 | (2 << 4));

  EXPECT_EQ(run("x").selectionText, "");
}

TEST_F(QuoteSearch, TheFirstScanRunsFromTheLastSlotDownAndFTurnsItRound) {
  for (int slot = 1; slot <= 3; ++slot) add(slot, {});
  // Description search with no criterion: every quote, from slot 3 down; M, F, then from slot 1.
  // (Keys typed while a scan runs wait for the next question, except ESC, which stops the scan:
  // X leaves these lists.)
  const QuoteSearchCall call = run("6{Enter}MF6{Enter}X");
  const auto& shots = vp_.console.screensAtReads();
  // One entry for each finished list. The rows are counted from 0 and text() from 1, so rows[16]
  // is the prompt line at row 17.
  std::vector<std::vector<int>> lists;
  for (const ScreenShot& s : shots) {
    if (s.rows[16].find("M=Menu    S=Select    ESC=Exit") != std::string::npos) lists.push_back(listed(s));
  }
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0], (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(lists[1], (std::vector<int>{1, 2, 3}));
  // After F the menu offers B instead, which shows that the direction is kept when the menu is
  // drawn again.
  EXPECT_NE(shotWith("B=Switch to Back/Front Search").rows[16].find("1-6=Selections"), std::string::npos);
  EXPECT_EQ(call.selection, 0);
  EXPECT_EQ(call.selectionText, "");
}

TEST_F(QuoteSearch, EscAtTheListLevelHandsBackEsc) {
  for (int slot = 1; slot <= 3; ++slot) add(slot, {});
  // ESC typed while the scan runs stops it; no record number; ESC at the list's keys.
  const QuoteSearchCall call = run("1Nobody{Enter}{Esc}{Enter}{Esc}");
  EXPECT_TRUE(vp_.console.screensAtReads().back().rows[16].find("M=Menu    C=Continue    S=Select    ESC=Exit") !=
              std::string::npos);
  EXPECT_EQ(call.selection, 0);
  // ESC here returns its own character, while X at a list or ESC at the menu returns an empty
  // text. The selection is 0 in all these cases, so only the text tells them apart.
  EXPECT_EQ(call.selectionText, std::string(1, static_cast<char>(keys::kEsc)));
  EXPECT_EQ(chosenSlot(call), 0);
}

TEST_F(QuoteSearch, ACustomerCriterionIsAPartOfTheNameWithItsCase) {
  Quote smithers;
  smithers.customer = "Smithers Hardware";
  Quote smith;
  smith.customer = "SMITH BROTHERS PLUMBING";
  add(1, smithers);
  add(2, smith);
  add(3, {});
  // "Smith" is found inside "Smithers Hardware" but not in "SMITH BROTHERS PLUMBING", because
  // upper and lower case differ.
  run("1Smith{Enter}X");
  const ScreenShot list = shotWith("M=Menu    S=Select    ESC=Exit");
  EXPECT_EQ(listed(list), (std::vector<int>{1}));
  EXPECT_EQ(shotWith("Enter Customer Name:").text(17, 5, 20), "Enter Customer Name:");
  // The header of the customer search over the title, and the row of slot 1.
  EXPECT_EQ(list.text(6, 4, 72),
            cp437FromUtf8("Rec# │Customer     │Description         │SaveDate│Due  │C│T│A│M│ Job No "));
  // Long names are cut to 13 characters and the due date to month and day, so that the row fills
  // the 72 columns exactly.
  EXPECT_EQ(list.text(8, 4, 72), "1    " + kBar + "Smithers Hard" + kBar + "Letterhead          " + kBar + "12/30/26" +
                                     kBar + "01/15" + kBar + "N" + kBar + "N" + kBar + "N" + kBar + "S" + kBar +
                                     "        ");
}

TEST_F(QuoteSearch, SaveDatesCompareAsYymmddWithTheTwoThousandsAfterTheNineties) {
  Quote a;
  a.saveDate = "12/31/99";
  Quote b;
  b.saveDate = "01/02/00";
  Quote c;
  c.saveDate = "11/30/99";
  Quote none;
  none.saveDate = "";
  add(1, a);
  add(2, b);
  add(3, c);
  add(4, none);
  // The digits are typed without slashes. As yymmdd text, 000102 would sort before 991201, yet
  // slot 2 must count as later than 12/01/99.
  run("2S120199{Enter}>X");
  EXPECT_EQ(listed(shotWith("M=Menu    S=Select    ESC=Exit")), (std::vector<int>{2, 1}));
  EXPECT_EQ(shotWith("Enter Save Date:").text(17, 5, 68),
            "Enter Save Date: 12/01/99  < = Less Than, > = Greater Than: _       ");
  run("2S120199{Enter}<X");
  // Slot 4 has no save date and is missing here too: an empty date does not count as an early one.
  EXPECT_EQ(listed(shotWith("M=Menu    S=Select    ESC=Exit")), (std::vector<int>{3}));
  // Without a comparison key the date must be equal.
  run("2s010200{Enter} X");
  EXPECT_EQ(listed(shotWith("M=Menu    S=Select    ESC=Exit")), (std::vector<int>{2}));
}

TEST_F(QuoteSearch, TheDateEditorCompletesShortEntriesAndRefusesImpossibleDates) {
  Quote due;
  due.dueDate = "12/15/26";
  add(1, due);
  // "15" is a day of this month (the clock says 12-31-2026); "1315" a month 13, asked again;
  // Backspace starts over.
  run("2D1315{Enter}9{Backspace}15{Enter} X");
  // The month and year come from the clock, so "15" becomes 12/15/26, the due date of slot 1.
  EXPECT_EQ(listed(shotWith("M=Menu    S=Select    ESC=Exit")), (std::vector<int>{1}));
  EXPECT_EQ(shotWith("Enter Due  Date:").text(17, 5, 16), "Enter Due  Date:");
  // MM/DD/ takes this year; ESC in the editor asks Save or Due again, ESC there the menu.
  run("2d1215{Enter} X");
  EXPECT_EQ(listed(shotWith("M=Menu    S=Select    ESC=Exit")), (std::vector<int>{1}));
  const QuoteSearchCall call = run("2D{Esc}{Esc}{Esc}");
  // The third ESC is read at the menu, so the text is empty and not the ESC character.
  EXPECT_EQ(call.selectionText, "");
}

TEST_F(QuoteSearch, ADamagedMarkerIsNotListedAndMinusOneIs) {
  Quote damaged;
  damaged.marker = 7;
  Quote purged;
  purged.marker = 0;
  Quote big;
  big.marker = -1;
  add(1, {});
  add(2, damaged);
  add(3, purged);
  add(4, big);
  run("6{Enter}X");
  // Markers 7 and 0 keep slots 2 and 3 out, although the rest of their records is like that of
  // slot 1.
  EXPECT_EQ(listed(shotWith("M=Menu    S=Select    ESC=Exit")), (std::vector<int>{4, 1}));
}

TEST_F(QuoteSearch, AnExactQuoteNumberEndsTheScanAndTheSummaryHandsBackItsSlot) {
  for (int slot = 1; slot <= 4; ++slot) {
    Quote q;
    q.quote = std::to_string(5000 + slot);
    q.job = slot == 3 ? "00008101" : "";
    q.customer = "Customer " + std::to_string(slot);
    q.description = "Job " + std::to_string(slot);
    q.stock = slot == 3 ? "0012/$" : " 21.4";
    q.quantities[2] = 2500;
    q.prices[2] = 305.25f;
    add(slot, q);
  }
  // The keys in order: search 5, quote number, 5003, Enter for an equal match, record number 3,
  // and ESC, which leaves the summary and accepts the record.
  const QuoteSearchCall call = run("5Q5003{Enter}{Enter}3{Enter}{Esc}");
  // The scan stopped at the hit and went straight to the record number.
  const ScreenShot question = firstShotWith("Enter Record Number To Retrieve:");
  // The scan meets slot 4 first, passes it, and ends at slot 3 without reaching 2 and 1.
  EXPECT_EQ(listed(question), (std::vector<int>{3}));
  // Taken at the first read under this question, so the entry field still shows its underscores
  // and no typed digit.
  EXPECT_EQ(question.text(17, 5, 71), "Enter Record Number To Retrieve: ________      <RET>=Skip Entry        ");
  EXPECT_EQ(question.text(8, 55, 8), "00008101");
  EXPECT_EQ(question.text(8, 63, 1), kBar);
  EXPECT_EQ(question.text(6, 4, 72),
            cp437FromUtf8("Rec# │Customer     │Description          │SaveDate│ Job No │ Qte No │   "));
  const ScreenShot summary = shotWith("ESC=Exit Scr    R=ReSelect");
  EXPECT_EQ(summary.text(8, 47, 13), "Quote Number:");
  EXPECT_EQ(summary.text(8, 61, 4), "5003");
  EXPECT_EQ(summary.text(9, 5, 12), "Inventory #:");
  // The stock field "0012/$" is shown without the slash and what follows it.
  EXPECT_EQ(summary.text(9, 18, 4), "0012");
  EXPECT_EQ(summary.text(9, 61, 8), "00008101");
  EXPECT_EQ(summary.text(10, 18, 5), "ACCT3");
  EXPECT_EQ(summary.text(11, 18, 10), "Customer 3");
  EXPECT_EQ(summary.text(11, 61, 12), "330 555-0100");
  EXPECT_EQ(summary.text(12, 18, 5), "Job 3");
  EXPECT_EQ(summary.text(14, 5, 12), " Quantities:");
  EXPECT_EQ(summary.text(14, 20, 9), "      500");
  // The quantity columns are 12 apart, so the third starts at 20 + 2 * 12 = 44 and the fourth at
  // 56.
  EXPECT_EQ(summary.text(14, 44, 9), "     2500");
  EXPECT_EQ(summary.text(14, 56, 9), "         ");  // no fourth quantity
  EXPECT_EQ(summary.text(15, 20, 10), "   $120.50");
  EXPECT_EQ(summary.text(15, 44, 10), "   $305.25");
  EXPECT_EQ(call.selection, 3);
  EXPECT_EQ(call.selectionText, "3");
  // The number and the text both say 3, and chosenSlot gives that slot.
  EXPECT_EQ(chosenSlot(call), 3);
  EXPECT_EQ(call.summary[0], "0012");
  EXPECT_EQ(call.summary[1], "5003");
  EXPECT_EQ(call.summary[2], "00008101");
  EXPECT_EQ(call.summary[5], "Customer 3");
  EXPECT_EQ(call.summary[7], "Job 3");
  EXPECT_FLOAT_EQ(call.amounts[1], 500);
  EXPECT_FLOAT_EQ(call.amounts[3], 2500);
  // The third quantity is at index 3 and the third price at index 7, four places further on.
  EXPECT_FLOAT_EQ(call.amounts[7], 305.25f);
}

TEST_F(QuoteSearch, NumberSearchesCompareValuesAndAnEmptyNumberFindsEveryNumberedQuote) {
  for (int slot = 1; slot <= 4; ++slot) {
    Quote q;
    q.quote = slot == 4 ? "" : std::to_string(5000 + slot);
    q.job = slot >= 3 ? std::to_string(8100 + slot) : "";
    add(slot, q);
  }
  run("5Q5002{Enter}<X");
  // "<" includes the number itself: 5002 is listed along with 5001. Slot 4, which has no quote
  // number, is not taken as a low one.
  EXPECT_EQ(listed(shotWith("M=Menu    S=Select    ESC=Exit")), (std::vector<int>{2, 1}));
  run("5J{Enter} X");
  // An empty job number lists slots 4 and 3, the two that have one, even though slot 4 lacks a
  // quote number.
  EXPECT_EQ(listed(shotWith("M=Menu    S=Select    ESC=Exit")), (std::vector<int>{4, 3}));
  // A quote without a number shows blanks in the quote number column.
  EXPECT_EQ(shotWith("M=Menu    S=Select    ESC=Exit").text(8, 64, 9), std::string(8, ' ') + kBar);
  run("5Q{Enter} X");
  EXPECT_EQ(listed(shotWith("M=Menu    S=Select    ESC=Exit")), (std::vector<int>{3, 2, 1}));
}

TEST_F(QuoteSearch, StockAndPressSearches) {
  Quote cost;  // a stock given as a cost
  Quote numbered;
  numbered.stock = "0012/ ";
  numbered.press = 10;
  Quote dollars;
  dollars.stock = "0012/$";
  dollars.press = 1;
  Quote other;
  other.stock = "0120/ ";
  add(1, cost);
  add(2, numbered);
  add(3, dollars);
  add(4, other);
  run("3${Enter}X");
  ScreenShot list = shotWith("M=Menu    S=Select    ESC=Exit");
  // "$" finds the stock given as a cost and not "0012/$", where the sign follows a stock number.
  EXPECT_EQ(listed(list), (std::vector<int>{1}));
  EXPECT_EQ(list.text(8, 68, 8), "     $21");
  run("312{Enter}X");
  list = shotWith("M=Menu    S=Select    ESC=Exit");
  // Stock numbers compare by value: 12 equals "0012" but not "0120", although that text contains
  // "12".
  EXPECT_EQ(listed(list), (std::vector<int>{3, 2}));
  EXPECT_EQ(list.text(8, 68, 8), "0012-$'s");
  EXPECT_EQ(list.text(9, 68, 8), "0012    ");
  EXPECT_EQ(list.text(6, 68, 8), "Stk #/$ ");
  // The press number as number text: "1" also finds press 10.
  run("41{Enter}X");
  list = shotWith("M=Menu    S=Select    ESC=Exit");
  // Press 3, the default in slots 1 and 4, does not contain the digit 1.
  EXPECT_EQ(listed(list), (std::vector<int>{3, 2}));
  EXPECT_EQ(list.text(8, 68, 8), " 1      ");
}

TEST_F(QuoteSearch, ListsGoAPageOfEightAtATimeAndEscStopsAScanForTheRecordNumber) {
  for (int slot = 1; slot <= 11; ++slot) add(slot, {});
  // C continues on a fresh page; the last page ends with the end prompt.
  run("6{Enter}CX");
  const auto& shots = vp_.console.screensAtReads();
  std::vector<std::vector<int>> pages;
  for (const ScreenShot& s : shots) {
    if (s.rows[16].find("M=Menu") != std::string::npos) pages.push_back(listed(s));
  }
  ASSERT_EQ(pages.size(), 2u);
  // Eleven quotes fill one page of eight, 11 down to 4, and leave three for the next.
  EXPECT_EQ(pages[0], (std::vector<int>{11, 10, 9, 8, 7, 6, 5, 4}));
  EXPECT_EQ(pages[1], (std::vector<int>{3, 2, 1}));
  // The last read took X on the second page, so the one before it took C on the first, where more
  // quotes were still to come.
  EXPECT_NE(shots[shots.size() - 2].rows[16].find("M=Menu    C=Continue    S=Select    ESC=Exit"),
            std::string::npos);

  // ESC typed during the scan stops it after the first listed quote; an empty record number
  // offers to continue, C goes on from where the scan stood.
  const QuoteSearchCall call = run("6{Enter}{Esc}{Enter}CX");
  const ScreenShot asked = firstShotWith("Enter Record Number To Retrieve:");
  EXPECT_EQ(listed(asked), (std::vector<int>{11}));
  std::vector<int> after;
  for (const ScreenShot& s : vp_.console.screensAtReads()) {
    if (s.rows[16].find("M=Menu    C=Continue") != std::string::npos) after = listed(s);
  }
  // Each match replaces the one before, so this is the last such page. It starts at 10, just below
  // the quote where the scan stopped, and leaves 2 and 1 unread.
  EXPECT_EQ(after, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3}));
  EXPECT_EQ(call.selectionText, "");
}

TEST_F(QuoteSearch, ARecordNumberOutsideTheFileIsNotTakenAndTheSummaryCanReselect) {
  add(1, {});
  add(2, {});
  // 9 is no slot: after a finished scan the menu returns; R in the summary returns to it too.
  const QuoteSearchCall call = run("6{Enter}S9{Enter}6{Enter}S2{Enter}R{Esc}");
  // Slot 2 was on the summary, but R gives it up, so the ESC at the menu returns no selection.
  EXPECT_EQ(call.selection, 0);
  EXPECT_EQ(call.selectionText, "");
  EXPECT_EQ(shotWith("ESC=Exit Scr    R=ReSelect").text(8, 61, 4), "5001");
}

TEST_F(QuoteSearch, AnEmptyOrMissingFileSaysSoAndAnArchiveDigitReadsItsOwnFile) {
  // Enter answers the message itself: with no file there is no question for a customer name.
  const QuoteSearchCall none = run("1{Enter}");
  EXPECT_TRUE(vp_.console.screensAtReads().back().rows[16].find("Quote File Empty. Press Any Key To Exit") !=
              std::string::npos);
  EXPECT_EQ(none.selectionText, "");
  // This must be checked before add is called below, since add creates the file.
  EXPECT_FALSE(fileExists(dir_ / "QUOTE.DAT")) << "the search never creates the quote file";

  Quote archived;
  archived.customer = "Archived Customer";
  add(1, {});
  // Both files use slot 1, so only the customer name on the list tells which file was read.
  add(1, archived, "QUOTE.DT3");
  QuoteSearchCall call;
  call.selection = 3;
  call.selectionText = "3";
  run("6{Enter}X", call);
  EXPECT_EQ(shotWith("M=Menu    S=Select    ESC=Exit").text(8, 10, 13), "Archived Cust");
  // The digit counts only when the text says the same.
  call.selectionText = "4";
  run("6{Enter}X", call);
  EXPECT_EQ(shotWith("M=Menu    S=Select    ESC=Exit").text(8, 10, 13), "Baker Street ");
}

TEST_F(QuoteSearch, ALongCriterionStopsAtTheFieldAndFindsNothing) {
  add(1, {});
  const std::string typed(200, 'W');
  // Enter and X must still be read as keys after the 200 letters, or run would report keys left
  // over.
  run("6" + typed + "{Enter}X");
  const ScreenShot list = shotWith("M=Menu    S=Select    ESC=Exit");
  EXPECT_TRUE(listed(list).empty());
  // One byte is one screen cell, so a size of 80 shows that the long entry did not stretch any
  // row.
  for (const std::string& row : vp_.console.screensAtReads().back().rows) EXPECT_EQ(row.size(), 80u);
}

}  // namespace
}  // namespace est
