// The batch pricing and the worksheet price a job alike: each job below is priced once through
// estimate-price's function and once by typing the same entries into the worksheet on the
// virtual console (the master menu, the mode, the commands at the prompt, the entries cell by
// cell) and calculating with Q in VASKEROD; every figure of the four quantities must agree.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "calc/calculation.h"
#include "calc/price_job.h"
#include "calc/vaskerod.h"
#include "launcher/launcher.h"
#include "modules/after_entry.h"
#include "modules/press_segments.h"
#include "platform/virtual_platform.h"
#include "shared/cost_file.h"
#include "shared/numbers.h"
#include "shared/record_layout.h"
#include "suite/driver.h"
#include "support/demo_shop.h"
#include "worksheet/korventa_session.h"

namespace est {
namespace {

// The keys of the script, except that a warning's key wait (" Hit a Key." on the prompt line, or
// the calculation's " Any Key" note, with the cursor just after it) is answered with a blank:
// which warnings a job raises is the worksheet's business, not the script's.
class AnsweringConsole : public VirtualConsole {
 protected:
  Key rawKey(bool block) override {
    if (block && waitsAtWarning()) {
      ++warningsAnswered;
      return ' ';
    }
    return VirtualConsole::rawKey(block);
  }

 public:
  int warningsAnswered = 0;

 private:
  bool waitsAtWarning() const {
    const std::string before = text(cursorRow(), 1, cursorCol() - 1);
    const auto endsWith = [&](std::string_view s) {
      return before.size() >= s.size() && before.compare(before.size() - s.size(), s.size(), s) == 0;
    };
    return endsWith(" Hit a Key.") || endsWith(" Any Key");
  }
};

bool isQuit(const std::string& text) { return text == "Q" || text == "q" || text == "QQ" || text == "qq"; }

// The keys an estimator types for a job, worked out from the job itself: the master menu's sheet
// or book worksheet, the mode of work, the description, the commands, then each entry, reached
// from the cell in hand with the arrow keys while the editing goes on and with its address from
// the command prompt once the editing has ended.
std::string keysFor(const PriceJob& job) {
  std::string keys = "E";
  keys += job.book ? "2" : "1";
  keys += job.estimateMode == 1 ? "1" : job.estimateMode == 2 ? "4" : "5";
  // A new job number is offered for its revision: Enter takes it as it is.
  if (job.estimateMode == 3) keys += "{Enter}";
  // The customer box asks for an account: ESC leaves the job without a customer.
  keys += "{Esc}";
  keys += job.description.value_or("") + "{Esc}";
  if (job.overrun && !job.overrun->empty()) {
    std::string percent = *job.overrun;
    if (!percent.empty() && percent.back() == '*') percent.pop_back();  // the shop's marker stays
    keys += "OR{Enter}" + percent + "{Enter}";
  }
  if (job.workAndTurn) keys += "WT{Enter}";
  if (job.fixedCost) keys += "FC{Enter}";
  if (!job.options.empty()) {
    // The options window revised from line 1: the colours, then each extra's cost and, when it
    // has one, its mark-up; the items (lines 5-7) are left empty. W leaves the window, Esc the
    // job ticket notes.
    std::array<std::string, 8> option{};
    for (const auto& [n, text] : job.options) {
      EXPECT_LE(n, 7) << "the script types options 1-7 only";
      if (n <= 7) option[static_cast<size_t>(n)] = text;
    }
    keys += "O{Enter}1" + option[1] + "{Enter}";
    for (int line = 2; line <= 4; ++line) {
      keys += option[static_cast<size_t>(line)] + "{Enter}";
      if (!option[static_cast<size_t>(line)].empty()) keys += option[static_cast<size_t>(line + 3)] + "{Enter}";
    }
    keys += "{Enter}{Enter}{Enter}W{Esc}";
  }

  std::optional<CellPosition> at;  // the cell in hand while the editing goes on
  bool calculated = false;
  for (const PriceJobEntry& e : job.entries) {
    const CellPosition to{e.column, e.row};
    if (!at) {
      keys += std::string(1, e.column) + std::to_string(e.row) + "{Enter}";
    } else {
      for (char c = at->column; c < to.column; ++c) keys += "{Right}";
      for (char c = at->column; c > to.column; --c) keys += "{Left}";
      for (int r = at->row; r < to.row; ++r) keys += "{Down}";
      for (int r = at->row; r > to.row; --r) keys += "{Up}";
    }
    // CAPS takes a letter other than S as the whole entry at once; everything else ends with Enter.
    keys += e.text + (isQuit(e.text) ? "" : "{Enter}");
    // Down from CAL opens the options window: Esc leaves it, and Esc the job ticket notes.
    if (e.column == 'C' && e.row == 12 && !isQuit(e.text)) keys += "{Esc}{Esc}";
    calculated = e.text == "QQ" || e.text == "qq";
    const float value = basicVal(e.text);
    const float section = value - basicFix(value);
    const bool endsEditing =
        isQuit(e.text) || (e.column == 'C' && e.row == 1 && section > 0 && section <= 0.35f) ||
        (job.book && e.column == 'B' && e.row == 4 && e.text.size() > 1 && e.text.back() == '?') ||
        (e.column == 'C' && e.row == 12);  // down from CAL: the options window, then the display
    at = endsEditing ? std::nullopt : cellAfter(to, CellMove::Down);
    // A job with segments gives them for its page total: the prompt opens the table at once.
    const bool pageTotal = job.book && e.column == 'B' && e.row == 4 && e.text.size() > 1 && e.text.back() == '?';
    if (pageTotal && job.segments) {
      for (size_t cell = 0; cell < kSegmentCellsAsked.size(); ++cell) {
        const std::string typed = cell < job.segments->size() ? (*job.segments)[cell] : "";
        keys += typed + "{Enter}";
        if (!typed.empty() && std::string("QqEe").find(typed[0]) != std::string::npos) break;
      }
    }
  }
  if (job.fixedPricePerM > 0) {
    if (at) keys += "Q";
    keys += "FP{Enter}" + numberTextTrimmed(job.fixedPricePerM) + "{Enter}";
  } else if (at) {
    keys += "QQ";
  } else if (!calculated) {
    keys += "Q{Enter}";
  }
  // Back at the command prompt with the prices: the master menu, then out of the program.
  return keys + "{Esc}X";
}

struct Figures {
  std::array<std::array<float, 33>, 4> calcWork{};
  std::array<std::array<float, 37>, 4> rowCosts{};
  std::array<float, 4> binderyHours{};
  std::array<float, 4> quantities{};
  float outCount = 0, caliper = 0, upCount = 0, effectiveQuantity = 0, carbonlessParts = 0;
  std::string overrunEntry;
};

Figures figuresOf(const SharedState& s) {
  Figures f;
  f.calcWork = {s.resultsQty1, s.resultsQty2, s.resultsQty3, s.calcWork};
  f.rowCosts = {s.rowCosts[1], s.rowCosts[2], s.rowCosts[3], s.rowCosts[0]};
  for (int q = 1; q <= 4; ++q) {
    f.binderyHours[static_cast<size_t>(q - 1)] = binderyHoursOfQuantity(s, q);
    f.quantities[static_cast<size_t>(q - 1)] = s.quantity(q);
  }
  f.outCount = s.outCount;
  f.caliper = s.caliper();
  f.upCount = s.upCount();
  f.effectiveQuantity = s.effectiveQuantity;
  f.carbonlessParts = s.carbonlessParts;
  f.overrunEntry = s.overrunEntry();
  return f;
}

// A shop whose new worksheets carry the stock-only over-run marker "*".
void markOverrunStockOnly(const std::string& shopDir) {
  const std::string path = shopDir + "/COSTFILE.DAT";
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const size_t at = (CostRecord::kWorksheetDefaults - 1) * kCostRecordLength;
  ASSERT_GE(bytes.size(), at + kCostRecordLength);
  std::string record = bytes.substr(at, kCostRecordLength);
  writeText(record, WorksheetDefaultField::kOverrunMark, "*");
  bytes.replace(at, kCostRecordLength, record);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct AgreementCase {
  const char* name;
  const char* job;
  bool stockOnlyShop = false;
};

class BatchAgreesWithTheWorksheet : public ::testing::TestWithParam<AgreementCase> {};

TEST_P(BatchAgreesWithTheWorksheet, EveryFigureOfTheFourQuantities) {
  const AgreementCase& c = GetParam();
  testsupport::DemoShop shop;
  if (c.stockOnlyShop) markOverrunStockOnly(shop.path);
  VirtualPlatform vp(shop.path);
  AnsweringConsole console;
  Platform platform{console, vp.clock, vp.printer, vp.paths, vp.programs, vp.settings};
  LaunchPreparation launch = prepareLaunch(vp.paths, vp.settings);
  ASSERT_TRUE(launch.ok);

  const PriceJob job = parsePriceJob(c.job);
  const PriceShop files = openPriceShop(launch.state, vp.paths);
  const Figures batch = figuresOf(priceJob(job, launch.state, files).state);

  SharedState state = launch.state;
  state.todayDate = "12/31/26";
  std::optional<SharedState> priced;
  ProgramRegistry registry;
  registry.add(kKorventaName, [](SharedState& s, Platform& p) { return runKorventa(s, p); });
  registry.add(kVaskerodName, [&priced](SharedState& s, Platform& p) {
    const Handover h = runVaskerod(s, p);
    priced = s;
    return h;
  });
  const std::string keys = keysFor(job);
  console.script(keys);
  ProgramDriver driver(registry);
  const DriverRun run = driver.run(state.pathTable[PathEntry::kWorksheetProgram], state, platform);
  ASSERT_EQ(console.keysLeft(), 0u) << keys << "\n" << console.dump();
  EXPECT_EQ(run.exitStatus, 0);
  ASSERT_TRUE(priced.has_value()) << "the worksheet never calculated\n" << console.dump();
  const Figures typed = figuresOf(*priced);

  EXPECT_EQ(typed.quantities, batch.quantities);
  for (size_t q = 0; q < 4; ++q) {
    for (size_t k = 0; k < 33; ++k) {
      EXPECT_EQ(typed.calcWork[q][k], batch.calcWork[q][k]) << "quantity " << q + 1 << " calcWork " << k;
    }
    for (size_t k = 0; k < 37; ++k) {
      EXPECT_EQ(typed.rowCosts[q][k], batch.rowCosts[q][k]) << "quantity " << q + 1 << " rowCosts " << k;
    }
    EXPECT_EQ(typed.binderyHours[q], batch.binderyHours[q]) << "quantity " << q + 1 << " bindery hours";
  }
  EXPECT_EQ(typed.outCount, batch.outCount);
  EXPECT_EQ(typed.caliper, batch.caliper);
  EXPECT_EQ(typed.upCount, batch.upCount);
  EXPECT_EQ(typed.effectiveQuantity, batch.effectiveQuantity);
  EXPECT_EQ(typed.carbonlessParts, batch.carbonlessParts);
  EXPECT_EQ(typed.overrunEntry, batch.overrunEntry);
  // A job that priced nothing would agree trivially.
  EXPECT_GT(batch.calcWork[0][31], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, BatchAgreesWithTheWorksheet,
    ::testing::Values(
        // Q in the middle: the display reads the default stock (caliper .0038, 2 out of 17 x 22)
        // before the plain cost replaces it.
        AgreementCase{"QuitMidJob", R"({"entries": [["A1","1"],["A2","8.5"],["A3","11"],["A4","11"],
            ["A5","17"],["A9","Q"],["A9","5000"],["B1","56"],["B2","2"]], "overrun": "0"})"},
        // The make-ready is nothing but plates and loads: the net speed is the speed.
        AgreementCase{"NetSpeedTie", R"({"entries": [["A1","6"],["A6","2"],["B2","2"],["B3","0"],
            ["A9","250"],["A10","500"]]})"},
        // Exactly one load change; C12 goes through the options window to the display.
        AgreementCase{"NetSpeedOneLoad", R"({"entries": [["A1","3"],["B1","56"],["A9","8000"],
            ["C12","0.004"]]})"},
        // A bindery section on C1 redraws the worksheet with the section's operations.
        AgreementCase{"BinderySection", R"({"entries": [["A1","2"],["A4","11"],["A5","17"],
            ["B1","0003/"],["C1","0.1"],["C2","1"],["C3","2"],["A9","2500"],["A10","7500"]]})"},
        // A page total ends the editing like Q; the fixed price calculates.
        AgreementCase{"BookPageTotal", R"({"mode": "practice", "book": true, "entries": [
            ["B1","0012/"],["B1","Q"],["A2","5.5"],["A3","8.5"],["A1","3S"],["A6","4"],["B2","4"],
            ["B3","0"],["B4","40?"],["A9","1000"],["A10","3000"],["C5","1"]],
            "fixedPricePerM": 450, "description": "40-page booklet"})"},
        // A page total between whole signatures, with the segments the table is given.
        AgreementCase{"BookPageTotalWithSegments", R"({"mode": "practice", "book": true, "entries": [
            ["A2","5.5"],["A3","8.5"],["A1","3S"],["B4","30?"],["A9","1000"],["A10","2500"]],
            "segments": ["", "", "", "1", "4"]})"},
        AgreementCase{"BookSegmentsQuitEarly", R"({"mode": "practice", "book": true, "entries": [
            ["A2","5.5"],["A3","8.5"],["A1","3S"],["B4","30?"],["A9","1000"]],
            "segments": ["3", "q"]})"},
        // The shop's worksheets carry the stock-only marker; OR keeps it.
        AgreementCase{"StockOnlyOverrun", R"({"entries": [["A1","2"],["A4","11"],["A5","17"],
            ["B1","0012/"],["A9","5000"],["C4","50"],["C6","4/2"]], "overrun": "3*"})", true},
        AgreementCase{"Letterhead", R"({"entries": [["A1","2"],["A2","8.5"],["A3","11"],
            ["A9","5000"],["B1","0012/"],["C6","4/2"]], "overrun": "10",
            "description": "Letterhead"})"},
        // The extras typed into the options window: PMS mixing and delivery, each marked up.
        AgreementCase{"LetterheadWithOptions", R"({"entries": [["A1","2"],["A2","8.5"],["A3","11"],
            ["A9","5000"],["A10","10000"],["B1","0012/"]],
            "options": {"1": "BLK/PMS 185", "2": "25", "5": "20", "4": "40", "7": "10"}})"},
        AgreementCase{"CarbonlessForms", R"({"mode": "job", "entries": [["A1","1"],["A4","11"],
            ["A5","18"],["A9","2500.2"],["A10","5000"],["A11","0"],["A12","0"],["B1","0001/"],
            ["B3","1"],["B11","20/50"],["C4","1"],["C6","2/1"],["C7","1"]],
            "overrun": "5", "workAndTurn": true, "fixedCost": true})"},
        // QQ calculates in the middle; the entries after it are priced by the closing Q.
        AgreementCase{"CalculateMidJob", R"({"entries": [["A1","2"],["A9","3000"],["B1","0001/"],
            ["A10","QQ"],["A11","7000"],["B11","20/30"]]})"},
        // A forced up and on count and a forced stock with its out count and cost.
        AgreementCase{"ForcedUpOutAndCost", R"({"entries": [["A1","3S"],["A2","4"],["A3","6"],
            ["B5","-12/2"],["B1","001/4$56"],["A6","2"],["B2","2"],["A9","10000"]]})"},
        // The web press takes its maximum sheet at once, and its speed comes from the table.
        AgreementCase{"WebPress", R"({"entries": [["A1","5"],["A2","8.5"],["A3","11"],["A6","4"],
            ["B2","4"],["B3","0"],["A9","20000"],["A10","50000"],["B1","0005/"]]})"},
        AgreementCase{"PerfectorFixedCost", R"({"mode": "practice", "entries": [["A1","4"],
            ["A4","14"],["A5","20"],["B2","4"],["B3","0"],["A6","2"],["A9","4000"],["B1","0002/"],
            ["B6","2"],["C6","8"],["C12","0.006"],["A12","25000"]], "fixedCost": true})"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace est
