#include "worksheet/retrieve.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "launcher/launcher.h"
#include "platform/keys.h"
#include "platform/record_file.h"
#include "platform/virtual_platform.h"
#include "modules/screen_lines.h"
#include "shared/numbers.h"
#include "shared/quote_files.h"
#include "shared/quote_records.h"
#include "shared/quote_slots.h"
#include "shared/stock_file.h"
#include "support/demo_shop.h"

namespace est {
namespace {

// A filed quotation of the made-up customer `customer`.
SharedState filedQuote(const std::string& number, const std::string& job,
                       const std::string& customer) {
  SharedState q;
  q.quoteNumber() = number;
  q.jobNumber() = job;
  q.customerName() = customer;
  q.description() = "Letterhead for " + customer;
  q.saveDate() = "12/30/26";
  q.dueDate() = "01/15/27";
  q.pressNumber() = 3;
  q.quantity1() = 500;
  q.stockEntry() = numberText(21.4f);
  q.stockCost() = 21.4f;
  q.caliper() = 0.004f;
  q.trimEntry() = " 0";
  q.resultsQty1[31] = 120.5f;
  for (int k = 1; k <= 96; ++k) q.productionItems[k] = numberText(0);
  return q;
}

// A quotation being worked on in the demo shop, with nothing on its worksheet yet, and the
// quote files empty.
class Retrieve : public ::testing::Test {
 public:
  void SetUp() override {
    vp_ = std::make_unique<VirtualPlatform>(shop_.path);
    LaunchPreparation launch = prepareLaunch(vp_->paths, vp_->settings);
    ASSERT_TRUE(launch.ok);
    s_ = launch.state;
    platform_ = std::make_unique<Platform>(vp_->platform());
    k_ = std::make_unique<KorventaSession>(s_, *platform_);
    openCostFile(*k_);
    s_.estimateMode = 2;
    s_.modeSelection = " 2";
    // Each case starts from the demo shop's empty quote files.
    const QuoteFilePaths p = paths();
    for (const std::string* f : {&p.quote, &p.detail, &p.index})
      std::filesystem::resize_file(*f, 0);
  }

  std::string host(std::string dosName, int archive = 0) {
    if (archive != 0) dosName = archivePath(dosName, archive);
    return vp_->paths.resolve(dosName);
  }
  QuoteFilePaths paths(int archive = 0) {
    return {host(s_.pathTable[PathEntry::kQuoteFile], archive),
            host(s_.pathTable[PathEntry::kQuoteDetailFile], archive),
            host(s_.pathTable[PathEntry::kQuoteIndexFile], archive), host(kPurgeListFileName)};
  }
  // Files the quotation in slot `slot` as the filing program's save does.
  void file(int64_t slot, SharedState q, int archive = 0) {
    QuoteFiles f(paths(archive));
    f.writeQuote(slot, buildQuoteRecords(q, slot, 0));
    f.writeDetail(slot, buildDetailRecords(q, slot));
    f.writeIndex(slot, buildIndexRecord(q, slot));
  }

  RetrieveResult retrieve(std::string_view keys, RetrieveCaller caller = RetrieveCaller::Command,
                          int archive = 0) {
    vp_->console.script(keys);
    RetrieveRequest r;
    r.caller = caller;
    r.archiveDigit = archive;
    return retrieveQuotation(*k_, r);
  }

  // An index of `slots` quotes numbered from 1001 on, in one write, beside a quote file as long
  // whose slots are all free (zero bytes): a scan for a number that is not there runs over all.
  void fillIndex(int64_t slots) {
    SharedState q;
    std::string bytes;
    bytes.reserve(static_cast<size_t>(slots * kIndexFileRecordLength));
    for (int64_t slot = 1; slot <= slots; ++slot) {
      q.quoteNumber() = std::to_string(1000 + slot);
      bytes += buildIndexRecord(q, slot);
    }
    RecordFile(paths().index, static_cast<int>(bytes.size())).write(1, bytes);
    std::filesystem::resize_file(paths().quote, static_cast<uintmax_t>(slots * kSlotBytes));
  }
  // The slot counter of the scan at the prompt row.
  int64_t slotShown() const {
    return static_cast<int64_t>(basicVal(vp_->console.text(kPromptRow, 60, 8)));
  }

  // The first screen at which a key was awaited that shows `text` somewhere.
  const ScreenShot* shotShowing(std::string_view text) {
    for (const ScreenShot& shot : vp_->console.screensAtReads()) {
      for (const std::string& row : shot.rows) {
        if (row.find(text) != std::string::npos) return &shot;
      }
    }
    return nullptr;
  }

  testsupport::DemoShop shop_;
  std::unique_ptr<VirtualPlatform> vp_;
  std::unique_ptr<Platform> platform_;
  SharedState s_;
  std::unique_ptr<KorventaSession> k_;
};

TEST_F(Retrieve, AQuoteNumberFindsTheSlotWithOrWithoutAJobNumberAsAnswered) {
  struct Case {
    const char* keys;
    const char* customer;
    int slot;
  } cases[] = {{"5001{Enter}N", "Alpha Printing", 1}, {"5001{Enter}y", "Beta Books", 2}};
  for (const Case& c : cases) {
    SetUp();
    file(1, filedQuote("5001", "", "Alpha Printing"));
    file(2, filedQuote("5001", "00000012", "Beta Books"));
    ASSERT_EQ(retrieve(c.keys), RetrieveResult::Loaded) << c.keys;
    EXPECT_EQ(s_.customerName(), c.customer) << c.keys;
    EXPECT_EQ(s_.savedSlot, c.slot) << c.keys;
    EXPECT_EQ(s_.recordNumberText, numberText(static_cast<float>(c.slot))) << c.keys;
    EXPECT_EQ(s_.retrievedFlag, 1) << c.keys;
    EXPECT_EQ(s_.quoteSlotCount, 2) << c.keys;
    // The command's retrieve hands back with "PG"; a quotation with a number keeps its link.
    EXPECT_EQ(s_.returnCode, "PG") << c.keys;
  }
  // The job question stands on the prompt line, the key awaited after its underscore.
  const ScreenShot* asked = shotShowing("Does Quote Have A Job # (Y/N)?: _");
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->text(18, 2, 33), "Does Quote Have A Job # (Y/N)?: _");
  EXPECT_EQ(asked->cursorCol, 34);
}

TEST_F(Retrieve, AQuoteNumberIsMatchedByItsValueHoweverItWasFiled) {
  struct Case {
    const char* filed;
    bool found;
  } cases[] = {{"5001", true}, {"05001", true}, {" 5001", true}, {"5001.0", true}, {"5001 ", true},
               {"5002", false}, {"50010", false}, {"500", false}, {"5001.5", false}, {"15001", false}};
  for (const Case& c : cases) {
    SetUp();
    file(1, filedQuote("4999", "", "Someone Else"));
    file(2, filedQuote(c.filed, "", "Alpha Printing"));
    // Nothing found is said, and waits for a key (the key before it is polled, and passed
    // over, after the first slot of the scan).
    EXPECT_EQ(retrieve(c.found ? "5001{Enter}N" : "5001{Enter}Nxx"),
              c.found ? RetrieveResult::Loaded : RetrieveResult::NotFound)
        << c.filed;
    if (c.found) {
      EXPECT_EQ(s_.savedSlot, 2) << c.filed;
    }
  }
}

TEST_F(Retrieve, AJobNumberIsAskedAtColumn33AndMatchedByValue) {
  file(1, filedQuote("5001", "", "Alpha Printing"));
  file(2, filedQuote("5002", "00000012", "Beta Books"));
  ASSERT_EQ(retrieve("{Enter}12{Enter}"), RetrieveResult::Loaded);
  EXPECT_EQ(s_.customerName(), "Beta Books");
  EXPECT_EQ(s_.savedSlot, 2);
  const auto& shots = vp_->console.screensAtReads();
  // The input fields stand in the gaps of the prompt.
  EXPECT_EQ(shots.front().text(18, 2, 31), "Enter Quote #:________   Job #:");
  EXPECT_EQ(shots.front().cursorCol, 16);
  // The first key of the job number is awaited at its own position.
  EXPECT_EQ(shots[1].cursorCol, 33);
}

TEST_F(Retrieve, ARecordNumberIsRetrievedDirectly) {
  file(1, filedQuote("5001", "", "Alpha Printing"));
  file(2, filedQuote("5002", "", "Beta Books"));
  ASSERT_EQ(retrieve("{Enter}{Enter}2{Enter}"), RetrieveResult::Loaded);
  EXPECT_EQ(s_.customerName(), "Beta Books");
  EXPECT_EQ(s_.savedSlot, 2);
  const ScreenShot* asked = shotShowing("Enter Record Number to Retrieve:");
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->cursorCol, 34);
}

TEST_F(Retrieve, NothingGivenOpensTheQuoteSearchWithTheArchiveDigit) {
  file(1, filedQuote("5001", "", "Alpha Printing"));
  file(2, filedQuote("5002", "", "Beta Books"));
  file(1, filedQuote("7007", "", "Archived Antiques"), 4);
  int askedDigit = -1;
  k_->windows.quoteSearch = [&](KorventaSession&, int digit) {
    askedDigit = digit;
    return 1;
  };
  ASSERT_EQ(retrieve("{Enter}{Enter}{Enter}", RetrieveCaller::Command, 4), RetrieveResult::Loaded);
  EXPECT_EQ(askedDigit, 4);
  EXPECT_EQ(s_.customerName(), "Archived Antiques");

  // The window closed without a choice: nothing is retrieved.
  SetUp();
  k_->windows.quoteSearch = [](KorventaSession&, int) { return 0; };
  const SharedState before = s_;
  EXPECT_EQ(retrieve("{Enter}{Enter}{Enter}"), RetrieveResult::NotFound);
  EXPECT_TRUE(s_ == before);
}

TEST_F(Retrieve, RQ3ReadsTheFilesEndingInDT3AndKeepsNoLinkToThem) {
  file(1, filedQuote("5001", "", "Alpha Printing"));
  file(1, filedQuote("5001", "", "Archived Antiques"), 3);
  ASSERT_TRUE(fileExists(host("C:\\QUOTE.DT3")));
  ASSERT_EQ(retrieve("5001{Enter}N", RetrieveCaller::Command, 3), RetrieveResult::Loaded);
  EXPECT_EQ(s_.customerName(), "Archived Antiques");
  // A quotation from the archive is saved as a new one.
  EXPECT_EQ(s_.savedSlot, 0);
  EXPECT_EQ(s_.retrievedFlag, 0);
  EXPECT_EQ(s_.recordNumberText, "");
  EXPECT_EQ(s_.recordNumber(), "");
}

TEST_F(Retrieve, AnArchiveThatDoesNotExistIsReportedAndNotCreated) {
  file(1, filedQuote("5001", "", "Alpha Printing"));
  const SharedState before = s_;
  EXPECT_EQ(retrieve("5001{Enter}Nx", RetrieveCaller::Command, 7), RetrieveResult::NotFound);
  EXPECT_TRUE(s_ == before);
  EXPECT_NE(shotShowing("Archive Quote Files Not Found"), nullptr);
  EXPECT_FALSE(fileExists(host("C:\\QUOTE.DT7")));
  EXPECT_FALSE(fileExists(host("C:\\QUOTEIDX.DT7")));
}

TEST_F(Retrieve, ASlotOutsideTheFileIsRefused) {
  for (const char* entry : {"3", "0", "-1", "abc"}) {
    SetUp();
    file(1, filedQuote("5001", "", "Alpha Printing"));
    file(2, filedQuote("5002", "", "Beta Books"));
    const SharedState before = s_;
    EXPECT_EQ(retrieve(std::string("{Enter}{Enter}") + entry + "{Enter}x"),
              RetrieveResult::NotFound)
        << entry;
    EXPECT_TRUE(s_ == before) << entry;
    const ScreenShot* told = shotShowing("Sorry, Number Doesn't Exist. Hit A Key.");
    ASSERT_NE(told, nullptr) << entry;
    EXPECT_EQ(vp_->console.keysLeft(), 0u) << entry;
  }
}

TEST_F(Retrieve, FromTheModeSelectionASlotOutsideTheFileAsksAgainAtColumn18) {
  file(1, filedQuote("5001", "", "Alpha Printing"));
  // 9 does not exist: the message, a key, and the question again, where 1 is taken.
  ASSERT_EQ(
      retrieve("{Enter}{Enter}9{Enter}x{Enter}{Enter}1{Enter}", RetrieveCaller::ModeSelection),
      RetrieveResult::Loaded);
  EXPECT_EQ(s_.customerName(), "Alpha Printing");
  const auto& shots = vp_->console.screensAtReads();
  EXPECT_EQ(shots.front().text(18, 18, 31), "Enter Quote #:________   Job #:");
  EXPECT_EQ(shots.front().cursorCol, 32);
  EXPECT_EQ(shots[1].cursorCol, 49);
  const ScreenShot* record = shotShowing("Enter Record Number to Retrieve:");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->text(18, 18, 32), "Enter Record Number to Retrieve:");
  EXPECT_NE(shotShowing("Sorry, Number Doesn't Exist. Hit A Key."), nullptr);
}

TEST_F(Retrieve, EscapeCancelsAtEachQuestion) {
  for (const char* keys : {"{Esc}", "{Enter}{Esc}", "{Enter}{Enter}{Esc}"}) {
    SetUp();
    file(1, filedQuote("5001", "", "Alpha Printing"));
    const SharedState before = s_;
    EXPECT_EQ(retrieve(keys), RetrieveResult::Cancelled) << keys;
    EXPECT_TRUE(s_ == before) << keys;
  }
}

TEST_F(Retrieve, EscapeDuringTheScanEndsItWithoutAChange) {
  file(1, filedQuote("5001", "", "Alpha Printing"));
  file(2, filedQuote("5002", "", "Beta Books"));
  const SharedState before = s_;
  // The Escape is polled between slot 1 and slot 2, which would have matched.
  vp_->console.printAt(22, 1, "|TC=TmC|");
  const std::string messageLine = vp_->console.rowText(22);
  EXPECT_EQ(retrieve("5002{Enter}N{Esc}"), RetrieveResult::NotFound);
  EXPECT_TRUE(s_ == before);
  // Ended on purpose: no message to answer, and the message line is as it was.
  EXPECT_EQ(vp_->console.keysLeft(), 0u);
  EXPECT_EQ(vp_->console.rowText(22), messageLine);
}

TEST_F(Retrieve, EscapeDuringAScanOfAHundredThousandSlotsStopsItAtOnceAtTheSlotShown) {
  fillIndex(100000);
  // The clock moves on as the scan works; the user presses ESC once the counter passes 50,000.
  vp_->clock.setStepPerReading(0.002);
  int64_t pressedAt = 0;
  int pollsAfterEsc = 0;
  vp_->console.whilePolling([&](VirtualConsole& c) {
    if (pressedAt != 0) {
      ++pollsAfterEsc;
      return;
    }
    if (slotShown() < 50000) return;
    // The counter on the screen is the slot the scan stands at when the key comes.
    pressedAt = slotShown();
    c.press(keys::kEsc);
  });
  const SharedState before = s_;
  EXPECT_EQ(retrieve("999999{Enter}N"), RetrieveResult::NotFound);
  EXPECT_TRUE(s_ == before);
  ASSERT_GT(pressedAt, 0);
  EXPECT_LT(pressedAt, 100000);
  // Not one slot more: the poll that took the key was the scan's last.
  EXPECT_EQ(pollsAfterEsc, 0);
  // The prompt row is given back without the counter, and no message waits for a key.
  EXPECT_EQ(slotShown(), 0);
  EXPECT_EQ(vp_->console.keysLeft(), 0u);
}

TEST_F(Retrieve, AJumpKeyGoesBackOverTheSlotsAndFindsAQuoteSavedThereMeanwhile) {
  fillIndex(100000);
  vp_->clock.setStepPerReading(0.002);
  int64_t pressedAt = 0;
  vp_->console.whilePolling([&](VirtualConsole& c) {
    if (pressedAt != 0 || slotShown() < 50000) return;
    pressedAt = slotShown();
    // Another station saves the quote wanted 200 slots behind the scan, and the user presses 3:
    // back 300 slots.
    file(pressedAt - 200, filedQuote("777777", "", "Jump Printing"));
    c.type("3");
  });
  ASSERT_EQ(retrieve("777777{Enter}N"), RetrieveResult::Loaded);
  ASSERT_GT(pressedAt, 0);
  EXPECT_EQ(s_.customerName(), "Jump Printing");
  EXPECT_EQ(s_.savedSlot, pressedAt - 200);
  EXPECT_EQ(vp_->console.keysLeft(), 0u);
}

TEST_F(Retrieve, ANumberThatIsNotFiledChangesNothing) {
  file(1, filedQuote("5001", "", "Alpha Printing"));
  file(2, filedQuote("5002", "00000012", "Beta Books"));
  for (const char* keys : {"5003{Enter}N", "5002{Enter}N", "5001{Enter}Y", "{Enter}99{Enter}"}) {
    const SharedState before = s_;
    // The search says that it found nothing and waits for a key (the one before it is polled,
    // and passed over, after the first slot of the scan).
    EXPECT_EQ(retrieve(std::string(keys) + "xx"), RetrieveResult::NotFound) << keys;
    EXPECT_TRUE(s_ == before) << keys;
    EXPECT_NE(shotShowing("Sorry, Nothing Found. Hit A Key."), nullptr) << keys;
    EXPECT_EQ(vp_->console.keysLeft(), 0u) << keys;
  }
}

TEST_F(Retrieve, DamagedQuoteFilesGiveAMessageAndLeaveTheWorksheet) {
  struct Case {
    const char* name;
    void (*damage)(Retrieve&);
    const char* keys;
    const char* message;
  };
  const Case cases[] = {
      {"empty quote file, record number", [](Retrieve&) {}, "{Enter}{Enter}1{Enter}x",
       "Sorry, Number Doesn't Exist."},
      {"truncated in slot 2, record number",
       [](Retrieve& t) {
         t.file(1, filedQuote("5001", "", "Alpha Printing"));
         t.file(2, filedQuote("5002", "", "Beta Books"));
         std::filesystem::resize_file(t.paths().quote, 1000);
       },
       "{Enter}{Enter}2{Enter}x", "Sorry, Number Doesn't Exist."},
      // The scan takes one key between slot 1 and slot 2 (typed ahead, neither ESC nor a jump:
      // it goes on); the second is the answer to the message.
      {"truncated in slot 2, quote number",
       [](Retrieve& t) {
         t.file(1, filedQuote("5001", "", "Alpha Printing"));
         t.file(2, filedQuote("5002", "", "Beta Books"));
         std::filesystem::resize_file(t.paths().quote, 1000);
       },
       "5002{Enter}Nxx", "Past The End Of The Quote File"},
      {"index naming a slot beyond the file",
       [](Retrieve& t) {
         t.file(1, filedQuote("5001", "", "Alpha Printing"));
         SharedState ghost = filedQuote("6000", "", "Ghost");
         QuoteFiles(t.paths()).writeIndex(2, buildIndexRecord(ghost, 2));
       },
       "6000{Enter}Nxx", "Quote Index Names Record 2, Past The End Of The Quote File"},
      {"index that disagrees with the quote file",
       [](Retrieve& t) {
         t.file(1, filedQuote("5001", "", "Alpha Printing"));
         SharedState other = filedQuote("5555", "", "Other");
         QuoteFiles(t.paths()).writeIndex(1, buildIndexRecord(other, 1));
       },
       "5555{Enter}Nx", "Quote Index Does Not Match Record 1"},
      {"index naming a purged slot",
       [](Retrieve& t) {
         t.file(1, filedQuote("5001", "", "Alpha Printing"));
         QuoteFiles(t.paths()).setMarker(1, 0);
       },
       "5001{Enter}Nx", "Quote Index Does Not Match Record 1"},
  };
  for (const Case& c : cases) {
    SetUp();
    c.damage(*this);
    const SharedState before = s_;
    EXPECT_EQ(retrieve(c.keys), RetrieveResult::NotFound) << c.name;
    EXPECT_TRUE(s_ == before) << c.name;
    EXPECT_NE(shotShowing(c.message), nullptr) << c.name;
    EXPECT_EQ(vp_->console.keysLeft(), 0u) << c.name;
  }
}

TEST_F(Retrieve, AnEmptySlotGivesWarning88ToTheCommand) {
  file(1, filedQuote("5001", "", "Alpha Printing"));
  file(2, filedQuote("5002", "", "Beta Books"));
  QuoteFiles(paths()).setMarker(2, 0);
  const SharedState before = s_;
  EXPECT_EQ(retrieve("{Enter}{Enter}2{Enter}x"), RetrieveResult::EmptySlot);
  EXPECT_TRUE(s_ == before);
  const ScreenShot* warned = shotShowing("File Empty-See Line 6 of Menu & Restore");
  ASSERT_NE(warned, nullptr);
  EXPECT_EQ(warned->text(18, 2, 39), "File Empty-See Line 6 of Menu & Restore");
  ASSERT_FALSE(vp_->console.tones().empty());
  EXPECT_EQ(vp_->console.tones().back(), (ToneRecord{2000, 1}));
}

TEST_F(Retrieve, InPracticeModeTheStoredNumbersSetTheMode) {
  s_.estimateMode = 1;
  s_.modeSelection = " 1";
  file(1, filedQuote("5001", "", "Alpha Printing"));
  file(2, filedQuote("5002", "00000012", "Beta Books"));
  file(3, filedQuote("", "", "Counter Sale"));
  struct Case {
    const char* record;
    float mode;
    float savedSlot;
  } cases[] = {{"1", 2, 1}, {"2", 3, 2}, {"3", 1, 0}};
  for (const Case& c : cases) {
    s_.estimateMode = 1;
    ASSERT_EQ(retrieve(std::string("{Enter}{Enter}") + c.record + "{Enter}"),
              RetrieveResult::Loaded);
    EXPECT_EQ(s_.estimateMode, c.mode) << c.record;
    // Without any number the worksheet is not tied to the record it came from.
    EXPECT_EQ(s_.savedSlot, c.savedSlot) << c.record;
    EXPECT_EQ(s_.retrievedFlag, c.savedSlot > 0 ? 1 : 0) << c.record;
  }
}

TEST_F(Retrieve, TheDescriptionOnTheWorksheetIsOfferedForEditingFirst) {
  file(1, filedQuote("5001", "", "Alpha Printing"));
  s_.customerName() = "Alpha Printing";
  s_.description() = "Letterhead, second run";
  // The description editor takes the Escape after the record number.
  ASSERT_EQ(retrieve("{Enter}{Enter}1{Enter}{Esc}"), RetrieveResult::Loaded);
  EXPECT_EQ(vp_->console.keysLeft(), 0u);
  // In quotation mode the worksheet's description stays.
  EXPECT_EQ(s_.description(), "Letterhead, second run");
}

TEST_F(Retrieve, StoredStockStaysWhenTheStockRecordHasChangedSince) {
  // A quotation priced with stock 1 of the demo inventory.
  SharedState priced = filedQuote("5001", "", "Alpha Printing");
  RecordFile stock(host(s_.pathTable[PathEntry::kStockFile]), kStockFileRecordLength);
  loadStockIntoState(priced, stock.read(1));
  stock.close();
  priced.stockEntry() = " 20# BOND";
  priced.replacedStockEntry() = "0001/";
  struct Case {
    float storedCost;
    bool taken;
  } cases[] = {{priced.stockValues[10], false}, {30.5f, true}};
  for (const Case& c : cases) {
    SetUp();
    SharedState q = priced;
    q.stockValues[10] = c.storedCost;
    file(1, q);
    ASSERT_EQ(retrieve("{Enter}{Enter}1{Enter}"), RetrieveResult::Loaded);
    EXPECT_EQ(s_.stockEntry(), "0001/");
    EXPECT_EQ(s_.stockCardMark() == "STK", c.taken) << c.storedCost;
    EXPECT_EQ(s_.stockWindowAdjusted == 1, c.taken) << c.storedCost;
    if (c.taken) {
      EXPECT_EQ(s_.stockValues[10], 30.5f);
      EXPECT_EQ(s_.stockTexts[2], "20# BOND WHITE");
    }
  }
}

// --- the part switch ---

class PartSwitch : public Retrieve {
 protected:
  void SetUp() override {
    Retrieve::SetUp();
    // Another quotation's part 2 comes first: only the base number tells the two apart.
    file(1, filedQuote("6001.2", "", "Somebody Else"));
    SharedState part1 = filedQuote("5001.1", "", "Parts Unlimited");
    part1.multiStock() = 1;
    file(2, part1);
    SharedState part2 = filedQuote("5001.2", "", "Parts Unlimited");
    part2.description() = "Part two: the covers";
    part2.multiStock() = 2.2f;
    part2.quantity1() = 2500;
    file(3, part2);
  }
  void retrieveSlot(int64_t slot) {
    RetrieveRequest r;
    r.caller = RetrieveCaller::FrontDesk;
    r.recordNumber = static_cast<int>(slot);
    ASSERT_EQ(retrieveQuotation(*k_, r), RetrieveResult::Loaded);
  }
};

TEST_F(PartSwitch, TheNextPartOfTheSameQuotationIsRetrieved) {
  retrieveSlot(2);
  ASSERT_EQ(s_.quoteNumber(), "5001.1");
  ASSERT_EQ(s_.multiStock(), 1);

  EXPECT_EQ(switchPart(*k_, 2), Flow::ShowWorksheet);
  // The quote number takes the new part at the command prompt; the search was for it.
  EXPECT_EQ(s_.searchQuoteNo, "5001.2");
  EXPECT_EQ(s_.customerName(), "Parts Unlimited");
  EXPECT_EQ(s_.description(), "Part two: the covers");
  EXPECT_EQ(s_.quantity1(), 2500);
  // The wanted part with the stored bindery section: 2 + 0.2.
  EXPECT_FLOAT_EQ(s_.multiStock(), 2.2f);
  EXPECT_EQ(s_.savedSlot, 3);
  EXPECT_TRUE(k_->partSwitchRunning);
}

TEST_F(PartSwitch, APartNeverSavedShowsTheReversalAndStaysOnTheCurrentPart) {
  retrieveSlot(3);
  s_.quantity2() = 5000;  // typed since the retrieve, not saved
  const SharedState before = s_;
  EXPECT_EQ(switchPart(*k_, 3), Flow::PromptAgain);
  EXPECT_TRUE(s_ == before);
  EXPECT_FALSE(k_->partSwitchRunning);
  EXPECT_NE(vp_->console.text(22, 1, 80).find("Not Found... Reversing Selection..."),
            std::string::npos);
  // No part 0 or 6 is ever looked for.
  EXPECT_EQ(switchPart(*k_, 0), Flow::PromptAgain);
  EXPECT_EQ(switchPart(*k_, 6), Flow::PromptAgain);
  EXPECT_TRUE(s_ == before);
}

}  // namespace
}  // namespace est
