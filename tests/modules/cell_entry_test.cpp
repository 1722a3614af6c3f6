#include "modules/cell_entry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <type_traits>
#include <utility>
#include <vector>

#include "modules/production_calc.h"
#include "shared/cost_file.h"
#include "shared/encoding.h"
#include "shared/record_layout.h"

namespace est {
namespace {

using PF = PressField;

std::string press(const char* description, const char* maxSize) {
  std::string r(kCostRecordLength, ' ');
  writeText(r, PF::kDescription, description);
  writeText(r, PF::kPressRate, "45");
  writeText(r, PF::kBaseSpoilagePct, "4");
  writeText(r, PF::kOtherPlateSpec, "4/5");
  writeText(r, PF::kMetalPlateSpec, "12/50");
  writeText(r, PF::kBaseSpeed, "6000");
  writeText(r, PF::kSpeedCurvePct, "20");
  writeText(r, PF::kSpeedCurveM, "5");
  writeText(r, PF::kMaxSheetSize, maxSize);
  writeText(r, PF::kSpeedLimits, "9/5/2");
  return r;
}

struct Shop {
  std::map<int64_t, std::string> cost;
  std::string typeRate;
  Shop() {
    cost[1] = press("AB DICK 360", "11x17");
    cost[2] = press("RYOBI 3302/S", "13x18");
    cost[3] = press("HEIDEL SM74-4", "20x29");
    cost[5] = press("DIDDE 860/W", "17x22");
    std::string markups(kCostRecordLength, ' ');
    writeText(markups, MarkupField::kSpoilageCurvePct, "50");
    writeText(markups, MarkupField::kSpoilageCurveM, "5");
    cost[21] = markups;
    typeRate = mbfBytes(42.5f) + std::string(66, ' ');
  }
  std::function<std::string(int64_t)> costSource() const {
    return [this](int64_t n) {
      const auto it = cost.find(n);
      return it == cost.end() ? std::string() : it->second;
    };
  }
  CellEntryInputs inputs() const {
    CellEntryInputs in;
    in.costRecord = costSource();
    in.typesettingRateRecord = [this] { return typeRate; };
    return in;
  }
  PrecalcInputs precalcInputs() const {
    PrecalcInputs in;
    in.costRecord = costSource();
    in.prepressHelper = [cost = costSource()](SharedState& s) { runProductionCalc(s, cost); };
    return in;
  }
};

// A worksheet in the middle of an estimate: six presses set up, press 1 chosen.
SharedState worksheet() {
  SharedState s;
  s.estimateMode = 2;
  s.pressCount = 7;
  s.pressNumber() = 1;
  s.finishedWidth() = 8.5f;
  s.finishedDepth() = 11;
  s.pressSheetWidth() = 8.5f;
  s.pressSheetDepth() = 11;
  s.pressRuns() = 1;
  s.difficulty() = 5;
  s.pressSheets() = 1;
  s.quantity1() = 1000;
  s.stockEntry() = " 56";
  s.stockCost() = 56;
  s.otherPlates() = 1;
  s.upCount() = 1;
  s.overrunEntry() = "0";
  s.caliper() = 0.004f;
  s.outCount = 1;
  s.carbonlessParts = 1;
  s.pathTable[PathEntry::kCameraMenuProgram] = "C:\\CAMERA.EXE";
  s.pathTable[PathEntry::kArtMenuProgram] = "C:\\ARTMENU.EXE";
  s.pathTable[PathEntry::kTypesettingMenuProgram] = "C:\\TYPEMENU.EXE";
  return s;
}

// A book worksheet of one 8-page signature run twice with two metal plates.
void bookSignature(SharedState& s) {
  s.bookMode = 1;
  s.sides() = 8;
  s.pressSheets() = 1;
  s.pressRuns() = 2;
  s.metalPlates() = 2;
  s.otherPlates() = 0;
}

// Every member as text, so that a comparison names what differs.
std::string shown(float f) {
  char b[32];
  std::snprintf(b, sizeof b, "%.9g", static_cast<double>(f));
  return b;
}
std::string shown(const std::string& t) { return "\"" + t + "\""; }
std::string shown(const RecordView& v) { return shown(v.bytes()); }
std::string shown(const CalcScalars& c);
template <class T, size_t N>
std::string shown(const std::array<T, N>& a) {
  std::string out = "[";
  for (const T& e : a) out += shown(e) + ",";
  return out + "]";
}
std::string shown(const CalcScalars& c) { return shown(c.values) + shown(c.totalFields); }

std::vector<std::pair<std::string, std::string>> members(const SharedState& s) {
  std::vector<std::pair<std::string, std::string>> out;
  forEachField(s, [&](const char* name, const auto& m) { out.emplace_back(name, shown(m)); });
  return out;
}

std::string differences(const SharedState& actual, const SharedState& expected) {
  const auto a = members(actual);
  const auto e = members(expected);
  std::string out;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].second != e[i].second) {
      out += "\n  " + a[i].first + ": got " + a[i].second + "\n  " + std::string(a[i].first.size(), ' ') +
             "  want " + e[i].second;
    }
  }
  return out;
}

struct Signals {
  bool alert = false;
  bool warningBeep = false;
  bool segments = false;  // the press-run segments asked for, with the 1000 Hz tone
};

using Edit = std::function<void(SharedState&)>;

struct Case {
  const char* cell;
  const char* entry;
  Edit before;  // on top of worksheet()
  Edit change;  // what the entry does to it
  CellAction action = CellAction::Stored;
  Signals signals{};
  const char* stockSearch = "";
};

const Edit kNothing = [](SharedState&) {};

// Press selection and its maximum sheet: the pre-calculation follows the new press sheet.
Edit pressWithMaxSheet(int n, float width, float depth) {
  return [=](SharedState& s) {
    Shop shop;
    s.pressNumber() = static_cast<float>(n);
    bindCostRecord(s, n, shop.cost[n]);
    s.pressDescription() = s.pressView.element(2);
    s.pressSheetWidth() = width;
    s.pressSheetDepth() = depth;
    precalculate(s, shop.precalcInputs());
  };
}

TEST(CellEntry, EveryRuleOfEveryCell) {
  Shop shop;
  const Case cases[] = {
      // A1: the press and the windows behind it.
      {"A1", "3", kNothing,
       [&](SharedState& s) {
         s.pressNumber() = 3;
         bindCostRecord(s, 3, shop.cost[3]);
         s.pressDescription() = "HEIDEL SM74-4  ";
       }},
      {"A1", "3S", kNothing, pressWithMaxSheet(3, 20, 29)},
      {"A1", "3s", kNothing, pressWithMaxSheet(3, 20, 29)},
      {"A1", "5", kNothing, pressWithMaxSheet(5, 17, 22)},  // a web press takes its sheet anyway
      {"A1", "7", kNothing, kNothing},                      // pressCount 7: presses 1-6 only
      {"A1", "12S", [](SharedState& s) { s.pressCount = 11; }, kNothing},
      {"A1", "0", kNothing, kNothing},
      {"A1", "A", kNothing,
       [](SharedState& s) {
         s.pressNumber() = 50;
         s.pressDescription() = "AUTOPRES";
       }},
      {"A1", "A", [](SharedState& s) { s.multiStock() = 1; }, kNothing, CellAction::EditAgain,
       {.alert = true}},
      {"A1", "99", kNothing, kNothing, CellAction::OpenCounterWindow},
      {"A1", "C", kNothing, kNothing, CellAction::OpenCounterWindow},
      {"A1", "X", kNothing, kNothing, CellAction::OpenCounterWindow},
      {"A1", "*", kNothing, kNothing, CellAction::OpenPressWindow},
      {"A1", "H", kNothing, kNothing, CellAction::OpenPressWindow},
      {"A1", "?", kNothing, kNothing, CellAction::StartDetailedEstimate},
      // A2-A12: sizes and counts above 0, quantities 2-4 at 0 or above.
      {"A2", "8.5", [](SharedState& s) { s.finishedWidth() = 4; },
       [](SharedState& s) { s.finishedWidth() = 8.5f; }},
      {"A2", "0", kNothing, kNothing},
      {"A2", "-3", kNothing, kNothing},
      {"A2", "X", kNothing, kNothing},
      {"A4", "?", kNothing, kNothing, CellAction::StartLayoutProgram},
      {"A5", "H", kNothing, kNothing, CellAction::StartLayoutProgram},
      {"A5", "*", kNothing, kNothing, CellAction::StartLayoutProgram},
      // F1 ("*") where the cell opens no window of its own: the help on the cell's page, the
      // cell left as it was (a bindery count is not taken for 0).
      {"A7", "*", kNothing, kNothing, CellAction::StartHelp},
      {"B11", "*", kNothing, kNothing, CellAction::StartHelp},
      {"C7", "*", [](SharedState& s) { s.wsColumn3[7] = 2; }, kNothing, CellAction::StartHelp},
      {"A6", "4", kNothing, [](SharedState& s) { s.pressRuns() = 4; }},
      {"A7", "6500", kNothing, [](SharedState& s) { s.difficulty() = 6500; }},
      {"A9", "5000.3", kNothing,
       [](SharedState& s) {
         s.quantity1() = 5000.3f;
         s.carbonlessParts = 3;
       }},
      {"A9", "2500", [](SharedState& s) { s.carbonlessParts = 2; },
       [](SharedState& s) {
         s.quantity1() = 2500;
         s.carbonlessParts = 1;
       }},
      {"A9", "0", kNothing, kNothing},
      {"A10", "0", [](SharedState& s) { s.quantity2() = 2000; },
       [](SharedState& s) { s.quantity2() = 0; }},
      {"A12", "10000", kNothing, [](SharedState& s) { s.quantity4() = 10000; }},
      {"A11", "-5", [](SharedState& s) { s.quantity3() = 3000; }, kNothing},
      // B1: the stock entry, zeros put in front of an inventory number.
      {"B1", "001/", kNothing,
       [](SharedState& s) {
         s.stockEntry() = "0001/ ";
         s.stockCost() = 1;
       }},
      {"B1", "1/", kNothing,
       [](SharedState& s) {
         s.stockEntry() = "0001/ ";
         s.stockCost() = 1;
       }},
      {"B1", "001/4$56", kNothing,
       [](SharedState& s) {
         s.stockEntry() = "0001/4$56 ";
         s.stockCost() = 1;
       }},
      {"B1", "12345/", kNothing,
       [](SharedState& s) {
         s.stockEntry() = "12345/ ";
         s.stockCost() = 12345;
       }},
      {"B1", "48.5", kNothing,
       [](SharedState& s) {
         s.stockEntry() = "48.5 ";
         s.stockCost() = 48.5f;
       }},
      {"B1", "-5", kNothing, [](SharedState& s) { s.stockEntry() = "-5 "; }},
      {"B1", "*", kNothing, kNothing, CellAction::OpenStockWindow, {}, "?"},
      {"B1", "H", kNothing, kNothing, CellAction::OpenStockWindow, {}, "11x8.5"},
      {"B1", "?", kNothing, kNothing, CellAction::StartDetailedEstimate},
      {"B1", "Z", kNothing, kNothing, CellAction::OpenVendorCatalogues},
      {"B1", "S", kNothing, kNothing, CellAction::OpenStockCard},
      {"B1", "s", kNothing, kNothing, CellAction::OpenStockCard},
      // B2, B3, B6, B7: counts, negatives ignored.
      {"B2", "3", kNothing, [](SharedState& s) { s.metalPlates() = 3; }},
      {"B2", "-1", kNothing, kNothing},
      {"B6", "0", [](SharedState& s) { s.washUps() = 2; }, [](SharedState& s) { s.washUps() = 0; }},
      {"B7", "1.5", kNothing, [](SharedState& s) { s.makeReadyHours() = 1.5f; }},
      // B4: sides, a forced value, and the page total of book work.
      {"B4", "2", kNothing, [](SharedState& s) { s.sides() = 2; }},
      {"B4", "-2", kNothing, [](SharedState& s) { s.sides() = -2; }},
      {"B4", "0", [](SharedState& s) { s.sides() = 1; }, kNothing},
      {"B4", "32?", kNothing, [](SharedState& s) { s.sides() = 32; }},  // sheet work: a number
      // 32 pages of 8-page signatures: 4 signatures, runs and metal plates 4 times over.
      {"B4", "32?", bookSignature,
       [](SharedState& s) {
         s.pressSheets() = 4;
         s.pressRuns() = 8;
         s.metalPlates() = 8;
       },
       CellAction::EndAfterPages},
      // 36 pages are 4 whole signatures and a part: the press-run segments are asked for.
      {"B4", "36?", bookSignature,
       [](SharedState& s) {
         s.pressSheets() = 4;
         s.pressRuns() = 8;
         s.metalPlates() = 8;
       },
       CellAction::EndAfterPages, {.segments = true}},
      // Two 8-page signatures are first made one (16 / 2 pages, 4 / 2 runs, 4 / 2 film plates;
      // the metal plates stay), then 32 / 8 = 4 signatures: runs 2 x 4, film plates 2 x 4.
      {"B4", "32?",
       [](SharedState& s) {
         bookSignature(s);
         s.sides() = 16;
         s.pressSheets() = 2;
         s.pressRuns() = 4;
         s.otherPlates() = 4;
       },
       [](SharedState& s) {
         s.sides() = 8;
         s.pressSheets() = 4;
         s.pressRuns() = 8;
         s.otherPlates() = 8;
       },
       CellAction::EndAfterPages},
      {"B4", "8?", bookSignature, kNothing, CellAction::EndAfterPages},
      {"B4", "?", bookSignature, kNothing},
      // B5: up and on.
      {"B5", "-6/2", kNothing,
       [](SharedState& s) {
         s.upCount() = -6;
         s.onCount() = 2;
       }},
      {"B5", "6/8", [](SharedState& s) { s.onCount() = 3; },
       [](SharedState& s) {
         s.upCount() = 6;
         s.onCount() = 0;
       }},
      {"B5", "4/-1", kNothing, [](SharedState& s) { s.upCount() = 4; }},
      {"B5", "4", [](SharedState& s) { s.onCount() = 2; },
       [](SharedState& s) {
         s.upCount() = 4;
         s.onCount() = 0;
       }},
      {"B5", "0/3", [](SharedState& s) { s.onCount() = 2; }, [](SharedState& s) { s.onCount() = 0; }},
      // B8-B10: pre-press costs with hours, the production menus and AutoStrip.
      {"B8", "50/2", kNothing,
       [](SharedState& s) {
         s.cameraCost() = 50;
         s.cameraHours() = 2;
       }},
      {"B8", "60", [](SharedState& s) { s.cameraCost() = 50; s.cameraHours() = 2; },
       [](SharedState& s) {
         s.cameraCost() = 60;
         s.cameraHours() = -1;
       }},
      {"B8", "50", [](SharedState& s) { s.cameraCost() = 50; s.cameraHours() = 2; }, kNothing},
      {"B8", "-1", kNothing,
       [](SharedState& s) {
         s.cameraCost() = -1;
         s.cameraHours() = -1;
       }},
      {"B8", "-1", [](SharedState& s) { s.pathTable[PathEntry::kCameraMenuProgram] = "C:\\CAMOPT"; },
       kNothing},
      {"B8", "-2",
       [](SharedState& s) {
         s.pathTable[PathEntry::kCameraMenuProgram] = "C:\\CAMOPT";
         s.cameraCost() = 40;
       },
       kNothing},
      {"B9", "30/1.5", kNothing,
       [](SharedState& s) {
         s.typeCost() = 30;
         s.typesettingHours() = 1.5f;
         s.typeRateBuffer = mbfBytes(42.5f);
         s.typesettingRate() = 42.5f;
       }},
      {"B9", "30/1.5", [](SharedState& s) { s.typeCost() = 20; },
       [](SharedState& s) {
         s.typeCost() = 30;
         s.typesettingHours() = 1.5f;
       }},
      {"B9", "25", [](SharedState& s) { s.typeCost() = 30; s.typesettingHours() = 1.5f; },
       [](SharedState& s) {
         s.typeCost() = 25;
         s.typesettingHours() = 0;
       }},
      {"B9", "-1",
       [](SharedState& s) { s.pathTable[PathEntry::kTypesettingMenuProgram] = "C:\\TYPEOPT  "; },
       kNothing},
      {"B10", "25/0.5", kNothing,
       [](SharedState& s) {
         s.artCost() = 25;
         s.artMinutes() = 30;
       }},
      {"B10", "20", [](SharedState& s) { s.artCost() = 25; s.artMinutes() = 30; },
       [](SharedState& s) {
         s.artCost() = 20;
         s.artMinutes() = 0;
       }},
      {"B10", "-1", [](SharedState& s) { s.pathTable[PathEntry::kArtMenuProgram] = "C:\\ARTOPT"; },
       kNothing},
      // B11: black and colour coverage.
      {"B11", "20/50", kNothing,
       [](SharedState& s) {
         s.inkCoverage() = 20;
         s.colorCoverage() = 50;
       }},
      {"B11", "30", [](SharedState& s) { s.colorCoverage() = 50; },
       [](SharedState& s) {
         s.inkCoverage() = 30;
         s.colorCoverage() = 0;
       }},
      // B12: a discount down to 100 percent.
      {"B12", "-100", kNothing, [](SharedState& s) { s.extraMarkupPct() = -100; }},
      {"B12", "-101", kNothing, kNothing, CellAction::EditAgain, {.warningBeep = true}},
      {"B12", "15", kNothing, [](SharedState& s) { s.extraMarkupPct() = 15; }},
      // Column C.
      {"C1", "6", kNothing, kNothing, CellAction::EditAgain, {.alert = true}},
      {"C1", "5", kNothing, [](SharedState& s) { s.multiStock() = 5; }},
      {"C1", "2.1", kNothing, [](SharedState& s) { s.multiStock() = 2.1f; },
       CellAction::RedrawWorksheet},
      {"C1", "0.3", kNothing, [](SharedState& s) { s.multiStock() = 0.3f; },
       CellAction::RedrawWorksheet},
      {"C1", "-1", kNothing, kNothing},
      {"C1", "H", kNothing, kNothing, CellAction::OpenBinderyWindow},
      {"C3", "H", kNothing, kNothing, CellAction::OpenBinderyWindow},
      {"C2", "1.2105", kNothing, [](SharedState& s) { s.wsColumn3[2] = 1.2105f; }},
      {"C2", "-1", kNothing, kNothing},
      {"C4", "100", kNothing, [](SharedState& s) { s.padding() = 100; }},
      {"C6", "4/2", kNothing,
       [](SharedState& s) {
         s.trimEntry() = "4/2 ";
         s.trimCuts() = 4;
         s.cutCount = 2;
       }},
      {"C6", "3", [](SharedState& s) { s.cutCount = 2; },
       [](SharedState& s) {
         s.trimEntry() = "3 ";
         s.trimCuts() = 3;
         s.cutCount = 0;
       }},
      {"C11", "2.7", kNothing, [](SharedState& s) { s.wsColumn3[11] = 2; }},
      {"C11", "-1", kNothing, kNothing},
      {"C12", "0.005", kNothing, [](SharedState& s) { s.caliper() = 0.005f; }},
      {"C12", "0.9", kNothing, [](SharedState& s) { s.caliper() = 0.9f; }},
      {"C12", "0.95", kNothing, kNothing},
      {"C12", "0", kNothing, kNothing},
      // Any cell: the end of the editing and the navigation.
      {"B3", "Q", kNothing, kNothing, CellAction::EndEditing},
      {"A9", "QQ", kNothing, kNothing, CellAction::EndAndCalculate},
      {"C5", "-", kNothing, kNothing, CellAction::MoveUp},
      {"A3", "", kNothing, kNothing, CellAction::MoveDown},
      {"B2", "<", kNothing, kNothing, CellAction::MoveLeft},
      {"A2", ">", kNothing, kNothing, CellAction::MoveRight},
  };
  for (const Case& c : cases) {
    SharedState s = worksheet();
    c.before(s);
    SharedState expected = s;
    c.change(expected);
    const char column = c.cell[0];
    const int row = std::atoi(c.cell + 1);
    const CellEntryResult r = applyCellEntry(s, column, row, c.entry, shop.inputs());
    const std::string what = std::string(c.cell) + " \"" + c.entry + "\"";
    EXPECT_EQ(s, expected) << what << differences(s, expected);
    EXPECT_EQ(r.action, c.action) << what;
    EXPECT_EQ(r.alert, c.signals.alert) << what;
    EXPECT_EQ(r.warningBeep, c.signals.warningBeep) << what;
    EXPECT_EQ(r.requestSegments, c.signals.segments) << what;
    EXPECT_EQ(r.tone1000, c.signals.segments) << what;
    EXPECT_EQ(r.stockSearch, c.stockSearch) << what;
    EXPECT_FALSE(r.autoStripRan) << what;
  }
}

TEST(CellEntry, MaximumSheetRunsThePrecalculationAndReportsIt) {
  Shop shop;
  SharedState s = worksheet();
  s.finishedWidth() = 4.25f;
  s.finishedDepth() = 5.5f;
  const CellEntryResult r = applyCellEntry(s, 'A', 1, "2S", shop.inputs());
  EXPECT_TRUE(r.precalculated);
  EXPECT_TRUE(r.precalc.ranPrecalculate);
  // 13 x 18 takes 4.25 x 5.5 three across (12.75) and three down (16.5): 9 up.
  EXPECT_EQ(s.pressSheetWidth(), 13);
  EXPECT_EQ(s.pressSheetDepth(), 18);
  EXPECT_EQ(s.upCount(), 9);

  SharedState plain = worksheet();
  const CellEntryResult p = applyCellEntry(plain, 'A', 1, "2", shop.inputs());
  EXPECT_FALSE(p.precalculated);
  EXPECT_EQ(plain.pressSheetWidth(), 8.5f);
}

TEST(CellEntry, AutoStripRunsTheProductionCalculationAndStaysOnTheCell) {
  Shop shop;
  SharedState s = worksheet();
  s.cameraCost() = 40;
  s.cameraHours() = 2;
  const CellEntryResult r = applyCellEntry(s, 'B', 8, "-2", shop.inputs());
  EXPECT_TRUE(r.autoStripRan);
  EXPECT_EQ(r.action, CellAction::EditAgain);
  EXPECT_FALSE(refusedEntry(r));
  EXPECT_EQ(s.cameraCost(), -2);
  EXPECT_EQ(s.cameraHours(), 0);
  // The stripping list the production calculation builds for AutoStrip: film and plates.
  EXPECT_EQ(s.productionItems[1], "1");
  EXPECT_EQ(s.productionItems[4], "1");
}

TEST(CellEntry, RefusedOnlyWhenEditedAgainWithASignal) {
  CellEntryResult r;
  r.action = CellAction::EditAgain;
  EXPECT_FALSE(refusedEntry(r));
  r.alert = true;
  EXPECT_TRUE(refusedEntry(r));
  r.alert = false;
  r.warningBeep = true;
  EXPECT_TRUE(refusedEntry(r));
  r.action = CellAction::Stored;
  EXPECT_FALSE(refusedEntry(r));
}

TEST(CellEntry, CellsOutsideTheGridChangeNothing) {
  Shop shop;
  for (const auto& [column, row] : {std::pair{'D', 4}, {'A', 0}, {'B', 13}, {'@', 1}}) {
    SharedState s = worksheet();
    const CellEntryResult r = applyCellEntry(s, column, row, "5", shop.inputs());
    EXPECT_EQ(s, worksheet()) << column << row;
    EXPECT_EQ(r.action, CellAction::Stored);
  }
  SharedState s = worksheet();
  applyCellEntry(s, 'b', 2, "4", shop.inputs());
  EXPECT_EQ(s.metalPlates(), 4);
}

TEST(CellEntry, CounterEstimateWithoutSheetsOrRunsFallsBackToPressOne) {
  SharedState s = worksheet();
  s.pressNumber() = 99;
  EXPECT_FALSE(settleCounterEstimate(s));
  EXPECT_EQ(s.pressNumber(), 99);
  s.pressRuns() = 0;
  EXPECT_TRUE(settleCounterEstimate(s));
  EXPECT_EQ(s.pressNumber(), 1);
  s.pressNumber() = 3;
  EXPECT_FALSE(settleCounterEstimate(s));
}

}  // namespace
}  // namespace est
