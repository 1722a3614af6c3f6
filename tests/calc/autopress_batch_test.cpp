// AutoPress against the batch pricer: the price AutoPress shows for each press is the price of the
// same job typed into the worksheet with that press set up as AutoPress sets it up.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "calc/price_job.h"
#include "launcher/launcher.h"
#include "platform/record_file.h"
#include "platform/settings.h"
#include "shared/cost_file.h"
#include "shared/record_layout.h"
#include "support/demo_shop.h"

namespace est {
namespace {

// The demo shop, whose presses name their colours in their descriptions ("2C", "4C").
struct ColouredShop {
  testsupport::DemoShop demo;
  Settings settings = Settings::load(demo.path);
  DosPaths paths{demo.path, settings};
  LaunchPreparation launch;
  PriceShop files;

  ColouredShop() {
    launch = prepareLaunch(paths, settings);
    files = openPriceShop(launch.state, paths);
  }
  PriceOutcome price(const std::string& job) { return priceJob(parsePriceJob(job), launch.state, files); }
};

const std::string kEntries =
    R"(["A2","8.5"], ["A3","11"], ["A9","1000"], ["A10","5000"], ["A11","10000"], ["A12","25000"],)"
    R"( ["B1","0007/"])";

struct Case {
  std::string autopress;  // the answers of the screens
  std::array<int, 7> runs;  // presses 1-6: the passes the job takes on each
  const char* sides;
  const char* up;
};

TEST(AutoPressDifferential, EachPressesPriceIsTheBatchPriceOfTheJobOnThatPress) {
  // The presses' largest sheets, all within the stock's 23 x 35 parent sheet.
  const std::array<std::array<int, 2>, 7> sheet = {{{0, 0}, {11, 17}, {13, 18}, {20, 29}, {14, 20}, {17, 22}, {12, 18}}};
  const Case cases[] = {
      {R"({"colours": [4, 0], "multiUp": true})", {0, 4, 2, 1, 2, 2, 4}, "-1", "1"},
      {R"({"colours": [2, 2], "workAndTurn": true, "excluded": [6]})", {0, 4, 2, 2, 2, 2, 0}, "-2", "-2"},
  };
  ColouredShop shop;
  for (const Case& c : cases) {
    const PriceOutcome all =
        shop.price(R"({"mode": "quote", "entries": [)" + kEntries + R"(, ["A1","A"]], "autopress": )" + c.autopress + "}");
    ASSERT_TRUE(all.autoPress.has_value());
    ASSERT_FALSE(all.autoPress->prices.rows.empty());
    for (const AutoPressRow& row : all.autoPress->prices.rows) {
      const int p = row.press;
      ASSERT_TRUE(row.priced) << p;
      EXPECT_EQ(row.sheetWidth, sheet[p][0]) << p;
      EXPECT_EQ(row.sheetDepth, sheet[p][1]) << p;
      // The same job on press p, with the set-up AutoPress gives it typed into the cells.
      const std::string onPress = R"({"mode": "quote", "entries": [["A1",")" + std::to_string(p) + R"("], )" +
                                  kEntries + R"(, ["A4",")" + std::to_string(sheet[p][0]) + R"("], ["A5",")" +
                                  std::to_string(sheet[p][1]) + R"("], ["A6",")" + std::to_string(c.runs[p]) +
                                  R"("], ["B2","0"], ["B3","4"], ["B4",")" + c.sides + R"("], ["B5",")" + c.up +
                                  R"("]]})";
      const PriceOutcome one = shop.price(onPress);
      const std::array<float, 4> totals = {one.state.resultsQty1[31], one.state.resultsQty2[31],
                                           one.state.resultsQty3[31], one.state.calcWork[31]};
      EXPECT_EQ(row.totals, totals) << c.autopress << " press " << p;
      EXPECT_EQ(row.upCount, one.state.upCount()) << p;
    }
    // The job itself is priced on the best press for quantity 1, as the user would take it.
    EXPECT_EQ(all.autoPress->chosen, all.autoPress->prices.bestPress[1]);
    EXPECT_EQ(all.state.resultsQty1[31], all.autoPress->prices.bestPrice[1]);
  }
}

TEST(AutoPressBatch, JobsAutoPressCannotPriceAreRefusedWithTheReason) {
  struct Case {
    std::string job;
    std::string fault;
  };
  const std::string a1 = R"(["A1","A"])";
  const Case cases[] = {
      {R"({"entries": [)" + a1 + "]}", "give the job an \"autopress\" object"},
      {R"({"entries": [)" + a1 + R"(], "autopress": {"multiUp": true}})", "needs \"colours\""},
      {R"({"entries": [)" + a1 + R"(], "autopress": {"colours": [0, 4]}})", "must be a whole number from 1 to 9"},
      {R"({"entries": [)" + a1 + R"(], "autopress": {"colours": [4, 0], "excluded": [1,2,3,4,5,6]}})",
       "every press is excluded"},
      {R"({"entries": [)" + a1 + R"(], "autopress": {"colours": [4, 0], "excluded": [11]}})", "from 1 to 10"},
      {R"({"entries": [)" + a1 + R"(], "autopress": {"colours": [4, 0], "press": 8}})",
       "press 8 is not one of the shop's presses 1 to 6"},
      {R"({"book": true, "entries": [)" + a1 + R"(], "autopress": {"colours": [4, 0]}})", "book work is refused"},
      {R"({"entries": [["A1","2"]], "autopress": {"colours": [4, 0]}})", "the worksheet's press is not AutoPress"},
      {R"({"entries": [)" + a1 + R"(], "autopress": {"colours": [4, 0], "speed": 1}})", "unknown key"},
  };
  ColouredShop shop;
  for (const Case& c : cases) {
    std::string fault;
    try {
      shop.price(c.job);
    } catch (const PriceJobError& e) {
      fault = e.what();
    }
    EXPECT_NE(fault.find(c.fault), std::string::npos) << c.job << " gave: " << fault;
  }
  // The press asked for is the one priced (with multi-up the worksheet keeps AutoPress's up count).
  const PriceOutcome chosen = shop.price(R"({"entries": [)" + kEntries + ", " + a1 +
                                         R"(], "autopress": {"colours": [4, 0], "multiUp": true, "press": 3}})");
  ASSERT_TRUE(chosen.autoPress.has_value());
  EXPECT_EQ(chosen.autoPress->chosen, 3);
  EXPECT_EQ(chosen.state.pressNumber(), 3);
  EXPECT_EQ(chosen.state.resultsQty1[31], chosen.autoPress->prices.rows[2].totals[0]);
  EXPECT_NE(priceOutcomeJson(chosen).find("\"chosen\": 3"), std::string::npos);
}

}  // namespace
}  // namespace est
