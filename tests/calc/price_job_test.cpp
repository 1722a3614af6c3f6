#include "calc/price_job.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "calc/json_value.h"
#include "launcher/launcher.h"
#include "platform/settings.h"
#include "shared/numbers.h"
#include "support/demo_shop.h"
#include "support/temp_dir.h"
#include "support/run_program.h"

namespace est {
namespace {

namespace fs = std::filesystem;
using testsupport::DemoShop;
using testsupport::TempDir;

const std::string kJobs = std::string(EST_SOURCE_DIR) + "/tests/calc/jobs/";

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct PricerRun {
  int status = -1;
  std::string out;
  std::string err;
};

// estimate-price started as the command line would start it: an argument list, no shell.
PricerRun estimatePrice(const std::vector<std::string>& args) {
  TempDir io;
  const std::string program = std::string(EST_BIN_DIR) + "/estimate-price";
  const std::string outPath = io / "out";
  const std::string errPath = io / "err";
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), args.begin(), args.end());
  PricerRun r;
  const int status = testsupport::runProgram({argv, {}, {}, outPath, errPath});
  if (status < 0) return r;
  r.status = status;
  r.out = fileText(outPath);
  r.err = fileText(errPath);
  return r;
}

// Every file of a directory with its bytes and its modification time.
struct FileImage {
  std::string bytes;
  fs::file_time_type mtime;
  bool operator==(const FileImage&) const = default;
};
std::map<std::string, FileImage> snapshot(const std::string& dir) {
  std::map<std::string, FileImage> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (e.is_regular_file()) files[e.path().string()] = {fileText(e.path().string()), e.last_write_time()};
  }
  return files;
}

// The worked figures below are checked by hand against the pricing formulas; the rest of each
// expected file is the program's output once those agreed.
//
// letterhead: press 2 (RYOBI 3302/S, base 7000 iph, curve 25% over 5 M, 5% base spoilage, 2.5%
// minimum), 8.5 x 11 on 8.5 x 11 (1 up), stock 12 (80# gloss, 23 x 35 parent, $104.30 / M at
// tier 1, speed percent 95), 10% over-run.
//   out count: 23 x 35 takes 8.5 x 11 turned 2 x 4 = 8 (no strip takes a piece)      -> 8
//   quantity 1 effective: 5000 + 10% = 5500; parents 5500 / 8 = 687.5 < 4 cartons: tier 1,
//   stock cost per M press sheets 104.30 / 8 = 13.0375; net stock 5.5 x 13.0375 = 71.70625
//   speed: 7000 x (1 + 25 x ATN(5500 / 5000) / 100) = 8457.7; x 95% = 8034.8 -> INT(+.5) = 8035
//   spoilage: 5 x (1 - 50 x ATN(1.1) / 100) = 2.91755; / 95 x 100 = 3.0711
//   quantity 4 (10000 + 10% = 11000): spoilage 5 x (1 - .5 ATN(2.2)) / .95 = 2.2522 -> minimum 2.5
//   caliper factor: .004 / .0039 = 1.02564; e^(-.02564^2 / 2) / SQR(3.14159) x 1.77258 = .999743
// forms: press 1 (11 x 17), 8.5 x 11 on 11 x 18 in job mode -> warning 75 and 11 x 17; 2 up.
//   2500.2 = 2 parts: effective (2500 + 5%) x 2 = 5250 forms, 2625 press sheets
//   stock 1 (20# bond 17 x 22 = 2 out of 11 x 17, $28.50 / M at tier 1): 28.50 / 2 = 14.25 per M
//   press sheets; net stock 2.625 x 14.25 = 37.40625
//   fixed cost (whole cartons of 2500 parents): 2625 sheets and their spoilage fill part of one
//   carton, which is bought whole: 2500 x 2 out = 5000 press sheets, 5000 - 2625 = 2375 spoiled
// booklet: stock 12 first, resolved by the display after Q, so that its 23 x 35 parent sheet takes
//   press 3's maximum sheet (20 x 29), 5.5 x 8.5 pages: 2 x 5 turned = 10 a side,
//   20 pages a signature; "40?" = 2 signatures: runs 4 x 2 = 8, metal plates 4 x 2 = 8, pages
//   INT(2 x 10 x 2 / 1) = 40. Fixed price 450 / M: totals 450, 1350, 2250, 4500.
//   stock 12 tiers: 2 x 1000 parents tier 1 104.30; 6000 tier 2 95.96; 20000 tier 3 88.66
TEST(EstimatePrice, PricesTheJobFilesWithoutWritingTheShop) {
  for (const char* name : {"letterhead", "forms", "booklet"}) {
    DemoShop shop;
    const auto before = snapshot(shop.path);
    const PricerRun r = estimatePrice({"--shop", shop.path, kJobs + name + ".json"});
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    EXPECT_EQ(r.out, fileText(kJobs + name + ".expected.json")) << name;
    EXPECT_TRUE(snapshot(shop.path) == before) << name << ": the shop changed";
  }
}

TEST(EstimatePrice, FaultsExitWithStatusTwoAndNameTheFault) {
  struct Case {
    const char* job;
    const char* message;
  };
  const Case cases[] = {
      {"{\"entries\": [[\"A1\", \"2\"]", "not JSON: expected ',' or ']' in an array at offset 24"},
      {"{\"entries\": [[\"D4\", \"5\"]]}", "entries[0]: unknown cell \"D4\""},
      {"{\"book\": \"yes\"}", "\"book\": must be a boolean, not a string"},
      {"{\"entries\": [[\"A1\", \"*\"]]}",
       "entries[0] [\"A1\",\"*\"]: refused: the entry opens the press window"},
      {"{\"mode\": \"draft\"}", "\"mode\": unknown mode \"draft\""},
      // The stock-only marker follows a percent or C, once.
      {"{\"overrun\": \"*\"}", "\"overrun\": \"*\" is not an over-run percent"},
      {"{\"overrun\": \"3**\"}", "\"overrun\": \"3**\" is not an over-run percent"},
      {"{\"overrun\": \"*3\"}", "\"overrun\": \"*3\" is not an over-run percent"},
      {"{\"overrun\": \"100*\"}", "\"overrun\": \"100*\" is not an over-run percent"},
      {"{\"overrun\": \"C3\"}", "\"overrun\": \"C3\" is not an over-run percent"},
  };
  DemoShop shop;
  TempDir dir;
  const auto before = snapshot(shop.path);
  for (const Case& c : cases) {
    const std::string job = dir / "job.json";
    std::ofstream(job) << c.job;
    const PricerRun r = estimatePrice({"--shop", shop.path, job});
    EXPECT_EQ(r.status, 2) << c.job;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.job << "\n" << r.err;
    EXPECT_EQ(r.out, "") << c.job;
  }
  EXPECT_TRUE(snapshot(shop.path) == before) << "the shop changed";
}

TEST(EstimatePrice, UsageAndHelp) {
  const PricerRun help = estimatePrice({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: estimate-price --shop DIR JOB.json"), std::string::npos);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"job.json"}, {"--shop"}, {"--shop", "/tmp", "a", "b"},
        {"--bogus", "x"}}) {
    const PricerRun r = estimatePrice(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage:"), std::string::npos) << r.err;
  }
  TempDir empty;
  const PricerRun notAShop = estimatePrice({"--shop", empty.path, kJobs + "letterhead.json"});
  EXPECT_EQ(notAShop.status, 2);
  EXPECT_NE(notAShop.err.find("not a shop directory"), std::string::npos) << notAShop.err;
}

// ---------------------------------------------------------------------------------------------
// In one process

struct Shop {
  DemoShop demo;
  Settings settings = Settings::load(demo.path);
  DosPaths paths{demo.path, settings};
  LaunchPreparation launch = prepareLaunch(paths, settings);
  PriceShop files = openPriceShop(launch.state, paths);

  PriceOutcome price(const std::string& jobText) {
    return priceJob(parsePriceJob(jobText), launch.state, files);
  }
  std::string fault(const std::string& jobText) {
    try {
      price(jobText);
    } catch (const PriceJobError& e) {
      return e.what();
    }
    return "(priced)";
  }
};

TEST(PriceJob, CommandsOfTheJobReachTheWorksheet) {
  Shop shop;
  const PriceOutcome o = shop.price(R"({"mode": "job", "overrun": "10", "workAndTurn": true,
      "fixedCost": true, "fixedPricePerM": 45.5, "options": {"1": "BLACK/PMS 185", "22": "X"},
      "markups": {"4": "35", "8": "10"}, "description": "Letterhead\u00e9\ttwo"})");
  const SharedState& s = o.state;
  EXPECT_EQ(s.estimateMode, 3);
  EXPECT_EQ(s.overrunEntry(), "10");
  EXPECT_EQ(s.userWorkAndTurn(), 1);
  EXPECT_EQ(s.workAndTurn, 1);
  EXPECT_EQ(s.fixedCostFlag(), "F");
  EXPECT_EQ(s.pricingMethod(), 3);
  EXPECT_EQ(s.fixedPricePerThousand(), 45.5f);
  EXPECT_EQ(s.optionEntries[1], "BLACK/PMS 185");
  EXPECT_EQ(s.optionEntries[22], "X");
  EXPECT_EQ(s.jobStrings[4], "35");
  EXPECT_EQ(s.jobStrings[8], "10");
  EXPECT_EQ(s.markupsSetMark(), "1");
  // The description editor's rule: printable characters only.
  EXPECT_EQ(s.description(), "Letterhead  two");
  // Nothing given: the erase's defaults (record 24: quantities 1000, 2500, 5000, 10000).
  const PriceOutcome d = shop.price("{}");
  EXPECT_EQ(d.state.estimateMode, 2);
  EXPECT_EQ(d.state.markupsSetMark(), "0");
  EXPECT_EQ(d.state.pricingMethod(), 0);
  EXPECT_EQ(d.state.quantity(4), 10000);
}

TEST(PriceJob, WarningsInTheOrderRaised) {
  Shop shop;
  // A1 "3S": the press sheet becomes 20 x 29, on which 25 x 30 does not fit (71, in the entry's
  // pre-calculation); then a 35-inch press sheet is too big for the press (75, at the display).
  const PriceOutcome o = shop.price(R"({"entries": [["B1", "56"], ["A2", "25"], ["A3", "30"],
      ["A1", "3S"], ["A5", "35"]]})");
  EXPECT_EQ(o.warnings, (std::vector<int>{71, 75}));
  EXPECT_EQ(o.state.pressSheetDepth(), 29);
}

TEST(PriceJob, EntriesTheBatchCannotCarryOutAreRefused) {
  struct Case {
    const char* job;
    const char* message;
  };
  const Case cases[] = {
      {R"({"entries": [["B1", "Z"]]})", "[\"B1\",\"Z\"]: refused: the entry opens the vendor"},
      {R"({"entries": [["b1", "s"]]})", "[\"B1\",\"s\"]: refused: the entry opens the non-inventory"},
      {R"({"entries": [["C2", "H"]]})", "refused: the entry opens the bindery set-ups window"},
      {R"({"entries": [["A1", "X"]]})", "refused: the entry opens the counter estimate window"},
      {R"({"entries": [["A4", "?"]]})", "refused: the entry starts the layout program"},
      {R"({"entries": [["B1", "?"]]})", "refused: the entry starts the detailed estimate"},
      {R"({"entries": [["C7", "*"]]})", "refused: the entry starts the help program"},
      {R"({"entries": [["A1", "A"]]})", "[\"A1\",\"A\"]: refused: AutoPress"},
      {R"({"entries": [["B8", "-1"]]})", "[\"B8\",\"-1\"]: refused: the entry starts the production"},
      {R"({"entries": [["C1", "7"]]})", "[\"C1\",\"7\"]: refused: the worksheet refuses the value"},
      {R"({"entries": [["B12", "-150"]]})", "[\"B12\",\"-150\"]: refused: the worksheet refuses"},
      // 16 pages a signature (5.5 x 8.5 on the 17 x 22 parent sheet of the shop's default stock,
      // which the 20 x 29 press sheet gives way to): 30 pages are not whole signatures.
      {R"({"book": true, "entries": [["A2", "5.5"], ["A3", "8.5"], ["A1", "3S"], ["B4", "30?"]]})",
       "[\"B4\",\"30?\"]: refused: the page total is not a whole"},
      {R"({"entries": [["A9", "1e39"]]})", "[\"A9\",\"1e39\"]: the number is beyond the single"},
  };
  Shop shop;
  for (const Case& c : cases) {
    const std::string fault = shop.fault(c.job);
    EXPECT_NE(fault.find(c.message), std::string::npos) << c.job << "\n" << fault;
  }
  // A production menu that is not installed ("C:\TYPEOPT") makes the entry one the cell ignores.
  EXPECT_EQ(shop.price(R"({"entries": [["B9", "-1"]]})").state.typeCost(), 0);
}

// A page total between whole signatures opens the press-run segments at the command prompt: the
// job's "segments" are typed into that table, filled from the worksheet first.
TEST(PriceJob, APageTotalThatAsksForSegmentsTakesTheJobsSegments) {
  Shop shop;
  // 30 pages on 16 a signature: one signature, and the rest in segments. The table comes filled
  // with the worksheet's runs, signature and plates and 2, 1, 1; Enter keeps the first three
  // cells, the work-and-turn runs become 1 (raised to 2) and its plates 4.
  const std::string book = R"({"book": true, "entries": [["A2", "5.5"], ["A3", "8.5"], ["A1", "3S"],
      ["B4", "30?"], ["A9", "1000"]], "segments": )";
  const PriceOutcome o = shop.price(book + R"(["", "", "", "1", "4"]})");
  const SharedState& s = o.state;
  EXPECT_EQ(s.pressSheets(), 1.5f);
  ASSERT_GT(s.bookValues[1], 0);
  EXPECT_EQ(s.bookValues[2], 1);
  EXPECT_EQ(s.bookValues[4], 2);
  EXPECT_EQ(s.bookValues[5], 1);
  EXPECT_EQ(s.bookValues[6], 4);
  EXPECT_EQ(s.pressRuns(), s.bookValues[1] + 1);
  EXPECT_EQ(s.metalPlates() + s.otherPlates(), basicInt(s.bookValues[3] + 4 + 0.1));
  EXPECT_GT(s.resultsQty1[31], 0);

  // E erases the table: the worksheet keeps the whole signature of the page total.
  const PriceOutcome erased = shop.price(book + R"(["E"]})");
  EXPECT_EQ(erased.state.pressSheets(), 1);
  EXPECT_EQ(erased.state.bookValues[1], 0);

  struct Case {
    const char* segments;
    const char* message;
  };
  const Case faults[] = {
      {"[]", "\"segments\": must hold the texts of 1 to 5 cells"},
      {R"(["1","1","1","1","1","1"])", "\"segments\": must hold the texts of 1 to 5 cells"},
      {R"(["123456"])", "\"segments\"[0]: \"123456\" is not what a cell of the table takes"},
      {R"([3])", "\"segments\"[0]: must be a string"},
  };
  for (const Case& c : faults) {
    const std::string fault = shop.fault(book + c.segments + "}");
    EXPECT_NE(fault.find(c.message), std::string::npos) << c.segments << "\n" << fault;
  }
  // Segments for a job whose page totals are whole signatures (or that has none) are a mistake.
  EXPECT_NE(shop.fault(R"({"entries": [["A9", "500"]], "segments": ["2"]})").find("no book page total"),
            std::string::npos);
}

// What follows an entry on the worksheet follows it in the batch: Q, a page total and the other
// entries that end the editing are followed by the worksheet display.
TEST(PriceJob, EntriesThatEndTheEditingRunTheWorksheetDisplay) {
  Shop shop;
  // The display after Q reads the shop's default stock (20# bond, 17 x 22, caliper .0038): 11 x
  // 17 press sheets come 2 out of it, and the caliper stays when a plain cost replaces the stock.
  // Without the display the job was priced at 1 out and .004: 434.77 instead of 532.55.
  const PriceOutcome q = shop.price(R"({"entries": [["A1","1"],["A2","8.5"],["A3","11"],
      ["A4","11"],["A5","17"],["A9","Q"],["A9","5000"],["B1","56"],["B2","2"]], "overrun": "0"})");
  EXPECT_EQ(q.state.outCount, 2);
  EXPECT_EQ(q.state.caliper(), 0.0038f);
  EXPECT_NEAR(q.state.resultsQty1[31], 532.55, 0.005);

  // The worksheet is drawn as it is entered, so a page total typed at once divides by the pages
  // it shows then: 8.5 x 11 on 8.5 x 11 gives 2 pages a signature, 32 pages 16 signatures.
  const PriceOutcome pages = shop.price(R"({"book": true, "entries": [["B4", "32?"]]})");
  EXPECT_EQ(pages.state.pressSheets(), 16);
  EXPECT_EQ(pages.state.pressRuns(), 16);
  EXPECT_EQ(pages.state.sides(), 32);

  // "QQ" calculates in the middle of the job; the closing calculation prices what follows it.
  const PriceOutcome qq = shop.price(R"({"entries": [["A9","3000"],["A10","QQ"],["A11","7000"]]})");
  EXPECT_EQ(qq.state.quantity(3), 7000);
  EXPECT_GT(qq.state.resultsQty3[31], 0);
}

// The net speed leaves out the plate and load make-ready; when the make-ready is nothing else,
// the net speed is the speed itself.
TEST(PriceJob, NetSpeedWhenTheMakeReadyIsOnlyPlatesAndLoads) {
  struct Case {
    const char* name;
    const char* job;
    float speed;
  };
  const Case cases[] = {
      // Press 6, 250 forms in 2 runs (500 sheets) with no remakes: 4610 before, from a base
      // make-ready worked in double precision that missed the tie.
      {"tie", R"({"entries": [["A1","6"],["A6","2"],["B2","2"],["B3","0"],["A9","250"]]})", 4610.24023f},
      // Press 3, 8000 forms at a caliper of .004 on 8000 sheets a load: one load exactly, which
      // in double precision came out above 1 and lost its load (8197 before).
      {"one load", R"({"entries": [["A1","3"],["B1","56"],["A9","8000"],["C12","0.004"]]})", 9884.95508f},
  };
  Shop shop;
  for (const Case& c : cases) {
    const SharedState s = shop.price(c.job).state;
    EXPECT_EQ(s.resultsQty1[1], c.speed) << c.name;
    EXPECT_EQ(s.resultsQty1[0], c.speed) << c.name;
  }
}

// The marker "*" after the over-run puts it on the stock lines only: the press prices the
// quantity as ordered and the sheets bought carry the over-run.
TEST(PriceJob, StockOnlyOverrunIsBoughtNotPrinted) {
  Shop shop;
  const std::string entries = R"("entries": [["A1","2"],["A4","11"],["A5","17"],["B1","0012/"],
      ["A9","5000"],["C4","50"]])";
  const PriceOutcome none = shop.price("{" + entries + R"(, "overrun": "0"})");
  const PriceOutcome printed = shop.price("{" + entries + R"(, "overrun": "3"})");
  const PriceOutcome bought = shop.price("{" + entries + R"(, "overrun": "3*"})");
  EXPECT_EQ(bought.state.overrunEntry(), "3*");
  EXPECT_EQ(bought.state.effectiveQuantity, none.state.effectiveQuantity);
  EXPECT_NE(printed.state.effectiveQuantity, none.state.effectiveQuantity);
  const auto results = [](const SharedState& s) {
    return std::array<const std::array<float, 33>*, 4>{&s.resultsQty1, &s.resultsQty2, &s.resultsQty3,
                                                        &s.calcWork};
  };
  for (size_t q = 0; q < 4; ++q) {
    const auto& n = *results(none.state)[q];
    const auto& b = *results(bought.state)[q];
    EXPECT_EQ(b[23], n[23]) << "quantity " << q + 1 << ": the spoilage sheets";
    EXPECT_EQ(b[15], n[15]) << "quantity " << q + 1 << ": the stock cost is the press's";
    EXPECT_EQ(b[31], n[31]) << "quantity " << q + 1 << ": the price";
    EXPECT_FLOAT_EQ(b[24], static_cast<float>(n[23] + (static_cast<double>(n[24]) - n[23]) * 1.03))
        << "quantity " << q + 1 << ": the sheets bought";
  }
  // "C" takes the marker the same way; it prices as no over-run.
  const PriceOutcome c = shop.price("{" + entries + R"(, "overrun": "C*"})");
  EXPECT_EQ(c.state.overrunEntry(), "C*");
  EXPECT_EQ(c.state.resultsQty1[31], none.state.resultsQty1[31]);
  EXPECT_EQ(c.state.resultsQty1[24], none.state.resultsQty1[24]);
}

TEST(PriceJob, JobFileFaults) {
  struct Case {
    const char* job;
    const char* message;
  };
  const Case cases[] = {
      {"[]", "the job: must be an object, not an array"},
      {R"({"colour": 1})", "\"colour\": unknown key"},
      {R"({"entries": [["A1"]]})", "entries[0]: must be an array of a cell and an entry"},
      {R"({"entries": [["A1", 2]]})", "entries[0] entry: must be a string, not a number"},
      {R"({"entries": [["A13", "2"]]})", "unknown cell \"A13\""},
      {R"({"entries": [["A01", "2"]]})", "unknown cell \"A01\""},
      {R"({"entries": [["A1", "2\n"]]})", "holds a character no cell takes"},
      {R"({"overrun": "100"})", "\"overrun\": \"100\" is not an over-run percent"},
      {R"({"overrun": 10})", "\"overrun\": must be a string"},
      {R"({"fixedPricePerM": -5})", "\"fixedPricePerM\": must be 0 (none) or a price"},
      {R"({"options": {"23": "X"}})", "\"options\": \"23\" is not a number from 1 to 22"},
      {R"({"markups": {"0": "X"}})", "\"markups\": \"0\" is not a number from 1 to 8"},
      {R"({"markups": {"1": 5}})", "\"markups\" \"1\": must be a string"},
      {R"({"mode": "quote", "mode": "job"})", "not JSON: duplicate key \"mode\" at offset 18"},
  };
  for (const Case& c : cases) {
    try {
      parsePriceJob(c.job);
      ADD_FAILURE() << c.job << " was accepted";
    } catch (const PriceJobError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.job << "\n" << e.what();
    }
  }
  EXPECT_EQ(*parsePriceJob(R"({"overrun": "C"})").overrun, "C");
  EXPECT_EQ(parsePriceJob(R"({"mode": "practice"})").estimateMode, 1);
}

TEST(SingleText, ReadsBackToTheSameSingle) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},          {5000, "5000"},          {13.0375f, "13.0375004"}, {0.1f, "0.100000001"},
      {-2.5f, "-2.5"},   {1e10f, "10000000000"},  {2500.2f, "2500.19995"},  {1e-5f, "9.99999975e-06"},
      {-0.0f, "-0"},     {16777217.0f, "16777216"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(singleText(c.value), c.text);
    EXPECT_EQ(std::strtof(singleText(c.value).c_str(), nullptr), c.value) << c.text;
  }
}

TEST(JsonReader, TakesWhatTheStandardAllows) {
  const json::Value v = json::parse(
      " {\"a\": [1, -0.5, 2e3, true, false, null], \"s\": \"q\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\ud83d\\ude00\","
      " \"o\": {}, \"e\": []} ");
  ASSERT_EQ(v.kind(), json::Kind::Object);
  const json::Value& a = *v.find("a");
  ASSERT_EQ(a.items().size(), 6u);
  EXPECT_EQ(a.items()[1].number(), -0.5);
  EXPECT_EQ(a.items()[2].number(), 2000);
  EXPECT_TRUE(a.items()[3].boolean());
  EXPECT_EQ(a.items()[5].kind(), json::Kind::Null);
  EXPECT_EQ(v.find("s")->string(), "q\"\\/\b\f\n\r\t\xc3\xa9\xf0\x9f\x98\x80");
  EXPECT_EQ(v.find("o")->kind(), json::Kind::Object);
  EXPECT_EQ(v.find("e")->items().size(), 0u);
  EXPECT_EQ(v.find("missing"), nullptr);
  EXPECT_EQ(a.offset(), 7u);
}

TEST(JsonReader, RefusesAnythingElseWithTheOffset) {
  struct Case {
    std::string text;
    const char* message;
    size_t offset;
  };
  const Case cases[] = {
      {"", "empty text", 0},
      {"[1,]", "trailing comma in an array", 3},
      {"{\"a\":1,}", "trailing comma in an object", 7},
      {"01", "leading zero", 1},
      {"1.", "expected a digit after the decimal point", 2},
      {"-", "expected a digit", 1},
      {"1e", "expected a digit in the exponent", 2},
      {"NaN", "unexpected character", 0},
      {"1e999", "number out of range", 0},
      {"[1] x", "text after the value", 4},
      {"// c\n1", "unexpected character", 0},
      {"\"a\tb\"", "control character in a string", 2},
      {"\"\\x\"", "unknown escape", 1},
      {"\"\\u12g4\"", "expected four hex digits", 5},
      {"\"\\udc00\"", "lone low surrogate", 1},
      {"\"\\ud800x\"", "high surrogate without its low half", 1},
      {"\"\xc3\"", "malformed UTF-8", 1},
      {"\"\xc0\xaf\"", "malformed UTF-8", 1},
      {"\"\xed\xa0\x80\"", "malformed UTF-8", 1},
      {"\"\xf4\x90\x80\x80\"", "malformed UTF-8", 1},
      {"\"abc", "unterminated string", 4},
      {"{\"a\" 1}", "expected ':' after a key", 5},
      {"{1:2}", "expected a key string or '}'", 1},
      {"{\"a\":1 \"b\":2}", "expected ',' or '}' in an object", 7},
      {"[1 2]", "expected ',' or ']' in an array", 3},
      {"tru", "unexpected character", 0},
      {std::string(65, '[') + std::string(65, ']'), "nested deeper than 64 levels", 64},
  };
  for (const Case& c : cases) {
    try {
      json::parse(c.text);
      ADD_FAILURE() << c.text << " was accepted";
    } catch (const json::ParseError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.text << ": " << e.what();
      EXPECT_EQ(e.offset(), c.offset) << c.text << ": " << e.what();
    }
  }
  EXPECT_NO_THROW(json::parse(std::string(64, '[') + std::string(64, ']')));
}

// Jobs of every shape, some well-formed and some not, from a fixed seed: each is either priced
// into a document the reader takes back, or refused with a PriceJobError; nothing else.
class RandomJob {
 public:
  explicit RandomJob(uint32_t seed) : rng_(seed) {}

  std::string next() {
    switch (pick(4)) {
      case 0:
        return anyValue(0);
      case 1:
        return mutated(plausibleJob());
      default:
        return plausibleJob();
    }
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  std::string quote(const std::string& s) { return "\"" + s + "\""; }

  std::string entryText() {
    static const char* special[] = {"",   "Q",  "QQ", "-",     "<",    ">",    "?",    "*",   "H",
                                    "A",  "S",  "Z",  "99",    "3S",   "12S",  "-2",   "-1",  "001/",
                                    "1/4$56", "-6/2", "6/8", "20/50", "4/2", "32?", "5000.3", "0.9",
                                    "1e30", "-1e30", "3e38", "1e-30", "/", "$", "0001/99$1e20"};
    if (pick(3) == 0) return special[pick(static_cast<int>(std::size(special)))];
    static const char chars[] = "0123456789./-$?*SQH";
    std::string t;
    for (int n = pick(7); n > 0; --n) t += chars[pick(static_cast<int>(sizeof chars - 1))];
    return t;
  }

  std::string cell() {
    const char column = "ABCD"[pick(pick(8) == 0 ? 4 : 3)];
    return std::string(1, column) + std::to_string(pick(14));
  }

  std::string plausibleJob() {
    std::vector<std::string> members;
    static const char* modes[] = {"practice", "quote", "job"};
    if (pick(2)) members.push_back("\"mode\": " + quote(modes[pick(3)]));
    if (pick(2)) members.push_back(std::string("\"book\": ") + (pick(2) ? "true" : "false"));
    if (pick(2)) members.push_back(std::string("\"workAndTurn\": ") + (pick(2) ? "true" : "false"));
    if (pick(2)) members.push_back(std::string("\"fixedCost\": ") + (pick(2) ? "true" : "false"));
    if (pick(3) == 0) members.push_back("\"fixedPricePerM\": " + std::to_string(pick(900)));
    if (pick(3) == 0) members.push_back("\"overrun\": " + quote(std::to_string(pick(120))));
    if (pick(3) == 0) members.push_back("\"markups\": {\"" + std::to_string(1 + pick(8)) + "\": \"25\"}");
    std::string entries = "\"entries\": [";
    for (int n = pick(12); n > 0; --n) {
      entries += "[" + quote(cell()) + ", " + quote(entryText()) + "]" + (n > 1 ? ", " : "");
    }
    members.push_back(entries + "]");
    std::string job = "{";
    for (size_t i = 0; i < members.size(); ++i) job += (i ? ", " : "") + members[i];
    return job + "}";
  }

  std::string mutated(std::string job) {
    if (job.empty()) return job;
    const size_t at = static_cast<size_t>(pick(static_cast<int>(job.size())));
    switch (pick(3)) {
      case 0:
        job.erase(at, 1);
        break;
      case 1:
        job.insert(at, 1, "{}[],:\"0-e\\"[pick(11)]);
        break;
      default:
        job[at] = static_cast<char>(pick(256));
    }
    return job;
  }

  std::string anyValue(int depth) {
    switch (depth > 3 ? pick(4) : pick(6)) {
      case 0:
        return "null";
      case 1:
        return std::to_string(pick(2000) - 1000);
      case 2:
        return quote(entryText());
      case 3:
        return pick(2) ? "true" : "false";
      case 4: {
        std::string a = "[";
        for (int n = pick(4); n > 0; --n) a += anyValue(depth + 1) + (n > 1 ? "," : "");
        return a + "]";
      }
      default: {
        static const char* keys[] = {"mode", "book", "entries", "overrun", "workAndTurn", "fixedCost",
                                     "fixedPricePerM", "options", "markups", "description", "1", "x"};
        std::string o = "{";
        for (int n = pick(4); n > 0; --n) {
          o += quote(keys[pick(12)]) + ":" + anyValue(depth + 1) + (n > 1 ? "," : "");
        }
        return o + "}";
      }
    }
  }

  std::mt19937 rng_;
};

TEST(PriceJob, AJobOfAnyShapeIsPricedOrRefusedNeverAnythingElse) {
  Shop shop;
  RandomJob jobs(20240607);
  int priced = 0;
  int refused = 0;
  for (int i = 0; i < 1000; ++i) {
    const std::string job = jobs.next();
    try {
      const PriceOutcome o = shop.price(job);
      const json::Value doc = json::parse(priceOutcomeJson(o));
      EXPECT_EQ(doc.keys().size(), 6u) << job;
      EXPECT_EQ(doc.find("calcWork")->items().size(), 4u) << job;
      ++priced;
    } catch (const PriceJobError&) {
      ++refused;
    } catch (const std::exception& e) {
      ADD_FAILURE() << job << "\n" << e.what();
    }
  }
  EXPECT_GT(priced, 100);
  EXPECT_GT(refused, 100);
}

}  // namespace
}  // namespace est
