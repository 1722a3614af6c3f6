// `shoptool quotes`: every live quote of a shop for a spreadsheet, the files only read.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "calc/json_value.h"
#include "platform/record_file.h"
#include "shared/cost_file.h"
#include "shared/date_key.h"
#include "shared/encoding.h"
#include "modules/quote_export.h"
#include "shared/quote_files.h"
#include "shared/quote_records.h"
#include "shared/quote_slots.h"
#include "shared/shop_tool_commands.h"
#include "support/temp_dir.h"

namespace est {
namespace {

namespace fs = std::filesystem;
const std::string kDemo = std::string(EST_SOURCE_DIR) + "/shop/demo";

// The fields of a CSV line (RFC 4180 quoting).
std::vector<std::string> csvFields(const std::string& line) {
  // Starting with one field means that an empty line gives one empty field, and a line ending in a
  // comma an empty last one.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // A doubled quote inside a quoted field stands for one quote, so "a""b" reads as a"b. This
      // has to be tested before the closing quote, or the field would end at the first of the
      // pair.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// The newline that ends the text adds no empty line, so the number of lines is the header plus the
// quotes.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Maps each file name to its full contents, so comparing two snapshots shows a changed byte as
// well as a file added or removed.
std::map<std::string, std::string> snapshot(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) files[e.path().filename().string()] = *readWholeFile(e.path().string(), kDataFileLimit);
  return files;
}

// Prices are compared as text with two decimals, the form the CSV gives them.
std::string money(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  return buf;
}

// Gives each test a shop of its own: init makes it, and synth-quotes fills 40 slots from a fixed
// seed. Tests that need other quotes run synth-quotes again with --force, or write to the files
// themselves.
class ShopToolQuotes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(run({"init", shop}), 0) << err.str();
    ASSERT_EQ(run({"synth-quotes", shop, "40", "--seed", "3", "--force"}), 0) << err.str();
  }
  // As the tool's main does: "quotes" to the export, the rest to the shared commands.
  int run(const std::vector<std::string>& args) {
    // Both streams are emptied first, so they hold the output of the latest command alone. A test
    // that needs an earlier listing must copy it before the next run.
    out.str("");
    err.str("");
    if (!args.empty() && args[0] == "quotes") return runQuoteExportCommand(args, out, err);
    return runShopTool(args, kDemo, out, err);
  }
  // The slots in use, read straight from the quote file.
  std::vector<int64_t> liveSlots() const {
    const RecordFile quote(shop + "/QUOTE.DAT", kQuoteFileRecordLength, Access::ReadOnly);
    std::vector<int64_t> slots;
    // Slots count from 1, and the first record of a slot tells whether it is in use.
    for (int64_t s = 1; s <= quoteSlotCount(quote.length()); ++s) {
      if (slotInUse(quote.read(slotRecord(s, 1)))) slots.push_back(s);
    }
    return slots;
  }
  // Builds the quote a listing line should show, without going through the command. A slot is five
  // records in QUOTE.DAT and five at the same place in QUOTEDET.DAT, and exportedQuote turns both
  // groups and the press names into fields.
  ExportedQuote fromTheFiles(int64_t slot) const {
    const RecordFile quote(shop + "/QUOTE.DAT", kQuoteFileRecordLength, Access::ReadOnly);
    const RecordFile detail(shop + "/QUOTEDET.DAT", kQuoteFileRecordLength, Access::ReadOnly);
    std::string q, d;
    quote.readRecords(slotRecord(slot, 1), 5, q);
    detail.readRecords(slotRecord(slot, 1), 5, d);
    // The press names as the shop's cost file holds them, before their option codes.
    std::vector<std::string> presses(11);
    const RecordFile cost(shop + "/COSTFILE.DAT", kCostFileRecordLength, Access::ReadOnly);
    // Presses are records 1 to 10 of the cost file. The vector has eleven places so that a press
    // number is its index, and place 0 stays empty.
    for (int n = 1; n <= 10; ++n) {
      const std::string name = readTrimmed(cost.read(n), PressField::kDescription);
      // Without a slash find returns npos, and substr then takes the whole name.
      presses[static_cast<size_t>(n)] = name.substr(0, name.find('/'));
    }
    return exportedQuote(slot, q, d, presses);
  }

  // shop is built from dir, so dir must be declared first. It also goes last, after the strings
  // and streams.
  testsupport::TempDir dir;
  std::string shop = dir / "shop";
  std::ostringstream out, err;
};

TEST_F(ShopToolQuotes, ListsEveryLiveQuoteAsTheFilesHoldItAndChangesNothing) {
  const auto before = snapshot(shop);
  ASSERT_EQ(run({"quotes", shop}), 0) << err.str();
  EXPECT_EQ(snapshot(shop), before);
  const std::vector<std::string> lines = linesOf(out.str());
  const std::vector<int64_t> live = liveSlots();
  // Without a purged slot the test would not show that such slots are left out, so this guards the
  // data it rests on.
  ASSERT_LT(live.size(), 40u);  // the synthesized shop has purged slots
  ASSERT_EQ(lines.size(), live.size() + 1);
  EXPECT_EQ(lines[0],
            "slot,quote,job,date,customer,description,press,stock,quantity1,quantity2,quantity3,quantity4,"
            "price1,price2,price3,price4");
  bool longDescription = false;
  for (size_t i = 0; i < live.size(); ++i) {
    const std::vector<std::string> f = csvFields(lines[i + 1]);
    ASSERT_EQ(f.size(), 16u) << lines[i + 1];
    const ExportedQuote q = fromTheFiles(live[i]);
    EXPECT_EQ(f[0], std::to_string(live[i]));
    EXPECT_EQ(f[1], q.quoteNumber);
    EXPECT_EQ(f[2], q.jobNumber);
    EXPECT_EQ(f[3], q.date);
    EXPECT_EQ(f[4], q.customer);
    EXPECT_EQ(f[5], q.description);
    EXPECT_EQ(f[6], q.press);
    EXPECT_EQ(f[7], q.stock);
    for (int k = 0; k < 4; ++k) {
      // Fields 8 to 11 are quantities, compared as numbers so that their written form does not
      // matter. Fields 12 to 15 are prices, whose two decimals are part of the check.
      EXPECT_EQ(std::stof(f[static_cast<size_t>(8 + k)]), q.quantities[k]);
      EXPECT_EQ(f[static_cast<size_t>(12 + k)], money(q.prices[k]));
    }
    EXPECT_FALSE(q.quoteNumber.empty());
    EXPECT_FALSE(q.press.empty()) << lines[i + 1];
    longDescription = longDescription || q.description.size() > kDescriptionInRecordB;
  }
  // Some descriptions go on past the 48 characters of record B, into the detail file.
  EXPECT_TRUE(longDescription);
  // The summary goes to the error stream, which keeps the listing itself plain CSV.
  EXPECT_NE(err.str().find(std::to_string(live.size()) + " quotes of 40 slots"), std::string::npos) << err.str();
}

TEST_F(ShopToolQuotes, AShopOfManyPiecesComesOutWholeAndInSlotOrder) {
  // More slots than a few workers' pieces: the pieces are made side by side and written in order.
  ASSERT_EQ(run({"synth-quotes", shop, "9001", "--seed", "5", "--force"}), 0) << err.str();
  // Read from the quote file after it was filled again, since the slots of the first 40 no longer
  // hold.
  const std::vector<int64_t> live = liveSlots();
  ASSERT_EQ(run({"quotes", shop}), 0) << err.str();
  const std::vector<std::string> lines = linesOf(out.str());
  ASSERT_EQ(lines.size(), live.size() + 1);
  // ASSERT stops at the first slot out of place; with EXPECT one lost line would report thousands
  // of failures.
  for (size_t i = 0; i < live.size(); ++i) ASSERT_EQ(csvFields(lines[i + 1])[0], std::to_string(live[i])) << i;
  ASSERT_EQ(run({"quotes", shop, "--json"}), 0);
  const json::Value v = json::parse(out.str());
  ASSERT_EQ(v.items().size(), live.size());
  EXPECT_EQ(static_cast<int64_t>(v.items().back().find("slot")->number()), live.back());
}

TEST_F(ShopToolQuotes, TheJsonFormHoldsTheSameQuotes) {
  ASSERT_EQ(run({"quotes", shop, "--csv"}), 0);
  const std::vector<std::string> csv = linesOf(out.str());
  ASSERT_EQ(run({"quotes", shop, "--json"}), 0) << err.str();
  const json::Value v = json::parse(out.str());
  ASSERT_EQ(v.kind(), json::Kind::Array);
  ASSERT_EQ(v.items().size() + 1, csv.size());
  for (size_t i = 0; i < v.items().size(); ++i) {
    const json::Value& q = v.items()[i];
    const std::vector<std::string> f = csvFields(csv[i + 1]);
    // The parser gives numbers as floating point, and to_string would write decimals, so the slot
    // is made an integer before it is compared with the CSV text.
    EXPECT_EQ(std::to_string(static_cast<int64_t>(q.find("slot")->number())), f[0]);
    EXPECT_EQ(q.find("customer")->string(), f[4]);
    EXPECT_EQ(q.find("description")->string(), f[5]);
    ASSERT_EQ(q.find("prices")->items().size(), 4u);
    EXPECT_EQ(money(static_cast<float>(q.find("prices")->items()[0].number())), f[12]);
  }
  // A shop without a quote at all: an empty list, and a CSV of its header alone.
  ASSERT_EQ(run({"synth-quotes", shop, "0", "--force"}), 0);
  ASSERT_EQ(run({"quotes", shop, "--json"}), 0);
  EXPECT_EQ(out.str(), "[]\n");
  ASSERT_EQ(run({"quotes", shop}), 0);
  EXPECT_EQ(linesOf(out.str()).size(), 1u);
}

TEST_F(ShopToolQuotes, FromAndToChooseTheQuotesBySaveDate) {
  ASSERT_EQ(run({"quotes", shop}), 0);
  const std::vector<std::string> all = linesOf(out.str());
  // The first quote's save date, in the form mm/dd/yy, so at least one quote must match it.
  const std::string day = csvFields(all[1])[3];
  ASSERT_NE(commandLineDateKey(day), std::nullopt);
  // The same day is asked for in three forms. For 01/02/95 they are 01/02/95 itself, 1995-01-02
  // and 01/02/1995. With --from and --to on one day, both ends must be inclusive for anything to
  // be listed.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--from", day, "--to", day},
        std::vector<std::string>{"--from", "19" + day.substr(6, 2) + "-" + day.substr(0, 2) + "-" + day.substr(3, 2),
                                 "--to", day.substr(0, 6) + "19" + day.substr(6, 2)}}) {
    std::vector<std::string> command{"quotes", shop};
    command.insert(command.end(), args.begin(), args.end());
    ASSERT_EQ(run(command), 0) << err.str();
    const std::vector<std::string> chosen = linesOf(out.str());
    size_t expected = 0;
    // The expected number is counted from the full listing, so the test does not depend on how
    // many quotes the seed puts on that day.
    for (size_t i = 1; i < all.size(); ++i) expected += csvFields(all[i])[3] == day ? 1 : 0;
    ASSERT_EQ(chosen.size(), expected + 1);
    for (size_t i = 1; i < chosen.size(); ++i) EXPECT_EQ(csvFields(chosen[i])[3], day);
  }
  // Two-digit years below 50 belong to the 2000s, so this is the last day of 2049. No quote is
  // that late: --from leaves the header alone and --to keeps everything.
  ASSERT_EQ(run({"quotes", shop, "--from", "12/31/49"}), 0);
  EXPECT_EQ(linesOf(out.str()).size(), 1u);
  ASSERT_EQ(run({"quotes", shop, "--to", "12/31/49"}), 0);
  EXPECT_EQ(linesOf(out.str()).size(), all.size());
}

TEST(QuoteExportDates, TheCommandLinesDatesKeepTheCenturyWindowOfTheQuoteFiles) {
  // A key is the years since 1900, then month and day in two digits each. 12/31/26 means 2026 and
  // gives 126, 12, 31, so 1261231. 06/30/49 is in 2049 and 06/30/50 in 1950, which makes the later
  // year the larger key.
  for (const auto& [text, key] : std::vector<std::pair<const char*, long>>{
           {"01/02/95", 950102}, {"12/31/26", 1261231}, {"2026-12-31", 1261231}, {"12/31/2026", 1261231},
           {"1/2/95", 950102}, {"01-02-1995", 950102}, {"06/30/49", 1490630}, {"06/30/50", 500630}}) {
    EXPECT_EQ(commandLineDateKey(text), key) << text;
  }
  // The quote files' own form gives the key the quote files' dates are compared by.
  for (const char* text : {"01/02/95", "12/31/26", "06/30/49", "06/30/50"}) {
    EXPECT_EQ(commandLineDateKey(text), dateKey(text)) << text;
  }
  // Besides impossible months and days, this list holds years outside 1950 to 2049. A two-digit
  // date could not express them: the 50 of 2050 already means 1950.
  for (const char* bad : {"", "13/01/95", "00/10/95", "01/32/95", "01/02/1899", "2050-01-01", "1/2", "a/b/c",
                          "01/02/95/1", "01/02/995", "  /  /  "}) {
    EXPECT_EQ(commandLineDateKey(bad), std::nullopt) << bad;
  }
}

TEST_F(ShopToolQuotes, ASaveUnderWayIsNamedItsSlotLeftOutAndNothingRolledBack) {
  // The child process plays a station that stops in the middle of a save. A separate process can
  // end there and leave its half-written files for the parent to find.
  const pid_t pid = ::fork();
  if (pid == 0) {
    QuoteFiles files({shop + "/QUOTE.DAT", shop + "/QUOTEDET.DAT", shop + "/QUOTEIDX.DAT", shop + "/purge.dat"});
    files.lockFile(QuoteFileId::Quote);
    std::vector<SlotChange::Touch> touched;
    for (int k = 1; k <= 5; ++k) touched.push_back({QuoteFileId::Quote, slotRecord(2, k)});
    // Made with new and never deleted, so that its destructor does not run and the change to slot
    // 2 stays open. Its five records are announced before one of them is overwritten.
    auto* change = new SlotChange(files, 2, false, touched);
    (void)change;
    files.writeQuoteRecord(2, 2, std::string(128, 'X'));
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // Taken after the child has ended, so it holds the unfinished save. The listing must leave those
  // bytes as they are.
  const auto before = snapshot(shop);
  ASSERT_EQ(run({"quotes", shop}), 0) << err.str();
  EXPECT_EQ(snapshot(shop), before);
  EXPECT_NE(err.str().find("a save is under way or was cut short (slot 2, left out)"), std::string::npos) << err.str();
  for (const std::string& line : linesOf(out.str())) EXPECT_NE(csvFields(line)[0], "2");
}

TEST_F(ShopToolQuotes, TextsAreQuotedForTheFormAndWrittenInUtf8) {
  {
    // The block closes the file before the export opens it.
    RecordFile quote(shop + "/QUOTE.DAT", kQuoteFileRecordLength);
    std::string a = quote.read(slotRecord(2, 1));
    // The name has a comma, quotes and a byte above 127. In the DOS code page 437, 0x90 is a
    // capital E with an acute accent, which UTF-8 writes as C3 89.
    writeText(a, QuoteAField::kCustomerName, "SMITH, JONES \"A\" CAF\x90");
    quote.write(slotRecord(2, 1), a);
  }
  ASSERT_EQ(run({"quotes", shop}), 0);
  // The commas on both sides show that the whole name came out as one field, with its inner quotes
  // doubled. The JSON form below holds them single once parsed.
  EXPECT_NE(out.str().find(",\"SMITH, JONES \"\"A\"\" CAF\xC3\x89\","), std::string::npos) << out.str().substr(0, 400);
  ASSERT_EQ(run({"quotes", shop, "--json"}), 0);
  bool found = false;
  // The parsed value has a name so that it lives as long as the loop. Called on a temporary,
  // items() could refer to a value already destroyed.
  const json::Value listed = json::parse(out.str());
  for (const json::Value& q : listed.items()) {
    if (q.find("slot")->number() != 2) continue;
    EXPECT_EQ(q.find("customer")->string(), "SMITH, JONES \"A\" CAF\xC3\x89");
    found = true;
  }
  EXPECT_TRUE(found);
}

TEST_F(ShopToolQuotes, BadCommandLinesAreRefused) {
  // A command line that makes no sense returns 2, and a shop that cannot be listed returns 1.
  EXPECT_EQ(run({"quotes", shop, "--csv", "--json"}), 2);
  EXPECT_NE(err.str().find("exclude each other"), std::string::npos);
  EXPECT_EQ(run({"quotes", shop, "--from", "yesterday"}), 2);
  EXPECT_NE(err.str().find("--from takes a date"), std::string::npos);
  EXPECT_EQ(run({"quotes"}), 2);
  EXPECT_EQ(run({"quotes", dir / "nowhere"}), 1);
  fs::remove(shop + "/QUOTE.DAT");
  EXPECT_EQ(run({"quotes", shop}), 1);
  EXPECT_NE(err.str().find("has no quote file"), std::string::npos);
  // Asking for the list must not create an empty quote file where none was.
  EXPECT_FALSE(fs::exists(shop + "/QUOTE.DAT"));
}

}  // namespace
}  // namespace est
