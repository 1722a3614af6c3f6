/*
 * Prices up to twelve prepress operations held in the shared state and stores their total there. A
 * camera cost of 0 clears them, -2 or less has the first two filled in from the worksheet before
 * pricing, and other values price the items as entered. Flat sizes and speed tables pass through
 * one view of the cost file, so figures from one record must be taken before the next is read.
 * Pricing also corrects the items themselves, so the caller finds defaults and clamped values in
 * them afterwards.
 */
#include "modules/production_calc.h"

#include <cmath>
#include <string_view>

#include "modules/precalculate.h"
#include "shared/cost_file.h"
#include "shared/numbers.h"

namespace est {

namespace {

constexpr int kOperations = 12;
constexpr int kItemsPerOperation = 8;
constexpr int kCostsPerOperation = 5;
constexpr int kLastTable = 20;
constexpr int kAutoStripItems = 16;
constexpr int kAllItems = 96;
constexpr int kFlatSizeCells = 12;
constexpr int kAutoStripFlatCell = 12;
constexpr float kSmallestFlatArea = 12;  // a flat-size entry above it is an area, not a number
constexpr int kProductionCameraCost = 60;
constexpr int kCameraStrippingMarkup = 1;

using CostReader = std::function<std::string(int64_t)>;

void readCostRecord(SharedState& s, const CostReader& costRecord, int64_t n) {
  bindCostRecord(s, n, costRecord ? costRecord(n) : std::string());
}

// 1.236 becomes 123.6 + 0.5 = 124.1, cut to 124, so 1.24.
float roundCents(float x) { return basicInt(x * 100 + 0.5f) / 100; }

// A zero divisor leaves the figure at 0: a flat or a finished size of 0 sizes nothing.
float quotient(float q, float d) {
  const float r = d == 0 ? 0.0f : q / d;
  return std::isfinite(r) ? r : 0.0f;
}

std::string withoutLeadingBlanks(const std::string& text) {
  const size_t at = text.find_first_not_of(' ');
  return at == std::string::npos ? std::string() : text.substr(at);
}

// Width and depth of one of record 25's flat-size cells (the record must be in the view).
SheetSize flatSizeCell(const SharedState& s, int cell) {
  return parseSheetSize(s.speedTableView.element(cell));
}

// The camera entry -2: the film (flat count of the finished pieces on the plates) and the
// plate operation, built from the worksheet.
void buildAutoStrip(SharedState& s, const CostReader& costRecord) {
  auto& items = s.productionItems;
  // Both operations are reset whole. What is not set below stays "0", including the repeats in
  // items 8 and 16, which priceOperation then turns into 1.
  for (int k = 1; k <= kAutoStripItems; ++k) items[k] = "0";
  readCostRecord(s, costRecord, CostRecord::kFlatSizes);
  const SheetSize flat = flatSizeCell(s, kAutoStripFlatCell);
  const float flatArea = flat.width * flat.depth;
  const float up = std::fabs(s.upCount());
  const float plates = s.metalPlates() + s.otherPlates();
  const float finishedArea = s.finishedWidth() * s.finishedDepth();
  const bool book = s.bookMode != 0;

  items[1] = "1";
  items[4] = "1";
  auto sheetWorkFilm = [&] {
    // priceOperation reads an entry of 12 or less as a flat-size cell, so so small an area cannot
    // be passed as one and cell 1 is named instead. A finished size of 3 x 4 gives "1"; 8.5 x 11
    // passes on its area, 93.5.
    items[2] = finishedArea <= kSmallestFlatArea ? std::string("1") : numberText(finishedArea);
    items[3] = numberText(up * plates);
  };
  if (!book) {
    sheetWorkFilm();
  } else {
    items[2] = "12";  // the AutoStrip flat of record 25
    // Adding 0.9 rounds up unless the excess is under about a tenth of a flat. A press sheet of
    // 950 on a flat of 400 gives 2.375 + 0.9, so 3 flats, and with 4 plates 12.
    float film = basicInt(quotient(s.pressSheetWidth() * s.pressSheetDepth(), flatArea) + 0.9f) * plates;
    // Pages go on a flat in pairs, so an odd count of pieces per flat is lowered by one.
    const float fits = 2 * basicInt(basicInt(quotient(flatArea, s.finishedDepth() * s.finishedWidth())) / 2);
    if (fits >= 1) {
      // With 5 pieces to a flat, fits is 4, and 33 sides need 8.25 + 0.99, so 9 flats. The smaller
      // of this and the count by press sheet area is used.
      const float bySides = basicInt(std::fabs(s.sides()) / fits + 0.99f);
      if (bySides < film) film = bySides;
      items[3] = numberText(film);
    } else {
      // The flat takes fewer than two pieces or one of the sizes is 0, so the count by flats fails
      // and the "12" set in item 2 is replaced as well.
      sheetWorkFilm();
    }
  }
  items[9] = "2";
  const SheetSize pressMax = parseSheetSize(s.pressView.element(14));
  items[10] = numberText(pressMax.width * pressMax.depth);
  items[11] = numberText(plates);
  items[12] = "1";
  items[13] = numberText(book ? std::fabs(s.sides()) * up : up * plates);
}

// Operation g (items 8g + 1 to 8g + 8) priced into productionCosts 5g to 5g + 4.
void priceOperation(SharedState& s, const CostReader& costRecord, int g) {
  auto item = [&](int i) -> std::string& { return s.productionItems[kItemsPerOperation * g + i]; };
  float* costs = &s.productionCosts[kCostsPerOperation * g];
  for (int i = 1; i <= 4; ++i) item(i) = withoutLeadingBlanks(item(i));

  const float table = basicVal(item(1));
  if (table > kLastTable || table <= 0) {
    for (int i = 1; i <= kItemsPerOperation; ++i) item(i) = "0";
    // An operation taken off the menu adds nothing to the total.
    for (int i = 0; i < kCostsPerOperation; ++i) costs[i] = 0;
    return;
  }
  float units = basicVal(item(3));
  float firstUnit = basicVal(item(4));
  // This clamp comes before the two defaults. Units 0 with first unit 3 become 0 and 0, then 1 and
  // 1, so the divisions by units below do not meet a 0.
  if (firstUnit > units) {
    item(4) = item(3);
    firstUnit = units;
  }
  if (firstUnit == 0) {
    item(4) = "1";
    firstUnit = 1;
  }
  if (units == 0) {
    item(3) = "1";
    units = 1;
  }
  // The part of the units from the first charged one on: 10 units starting at the third give 8 /
  // 10 = 0.8.
  const float share = (units - firstUnit + 1) / units;

  float flatWidth = 1;
  float flatDepth = 1;
  const float flatNumber = basicVal(item(2));
  // An area goes in as the width with a depth of 1, so that the product below is right. An entry
  // of 0 keeps an area of 1, and one that rounds to a number below 1 gives an area of 0.
  if (flatNumber > kSmallestFlatArea) {
    flatWidth = flatNumber;
  } else if (flatNumber != 0) {
    readCostRecord(s, costRecord, CostRecord::kFlatSizes);
    const float cell = basicRound(flatNumber);
    const SheetSize flat =
        cell >= 1 && cell <= kFlatSizeCells ? flatSizeCell(s, static_cast<int>(cell)) : SheetSize{};
    flatWidth = flat.width;
    flatDepth = flat.depth;
  }

  const float tableNumber = basicRound(table);
  // Read after the flat sizes because it replaces them in the view, and f reads whatever was bound
  // last. A table entry of 0.3 passes the range test but rounds to 0, so it is raised to table 1.
  readCostRecord(s, costRecord, productionTableRecord(tableNumber < 1 ? 1 : static_cast<int>(tableNumber)));
  auto f = [&](int n) { return s.speedTableView.value(n); };

  if (basicVal(item(8)) == 0) item(8) = "1";
  const float count1 = basicVal(item(5));
  const float count2 = basicVal(item(6));
  const float count3 = basicVal(item(7));
  const float repeats = basicVal(item(8));
  const float flatArea = flatWidth * flatDepth;

  // The factor `units` cancels the divisions: f(15) is charged for the units from the first one
  // on, f(16) for the units plus count3, f(20) for count2 and f(21) for count1. With 10 units and
  // a count3 of 2, f(16) is charged 12 times.
  const float minutes = units * repeats *
                        (share * f(15) + f(16) * (count3 / units + 1) + f(20) * count2 / units +
                         f(21) * count1 / units + f(17) + flatArea * f(19));
  const float labour = roundCents(minutes / 60 * f(14));
  const float material = roundCents(flatArea * units * f(18));
  float cost = labour + material;
  // f(22) is a minimum per unit: 10 units at 5 raise a cost of 42 to 50. The repeats lengthen the
  // minutes but affect neither the material nor this minimum.
  if (cost < units * f(22)) cost = units * f(22);
  const float markedUp = roundCents(cost * (1 + basicVal(s.jobStrings[kCameraStrippingMarkup]) / 100));
  costs[0] = minutes;
  costs[1] = labour;
  costs[2] = material;
  costs[3] = cost;
  costs[4] = markedUp;
}

}  // namespace

void runProductionCalc(SharedState& s, const std::function<std::string(int64_t)>& costRecord) {
  if (s.typeCost() == 0) s.typesettingHours() = 0;
  if (s.artCost() == 0) s.artMinutes() = 0;

  if (s.cameraCost() == 0) {
    for (int k = 1; k <= 4; ++k) s.prepressMarks[k] = 0;
    s.productionCosts[kProductionCameraCost] = 0;
    for (int g = 0; g < kOperations; ++g) s.productionCosts[kCostsPerOperation * g] = 0;
    // Without multi-stock only the items of the first two operations are reset, and entries in the
    // others are kept.
    const int lastItem = s.multiStock() > 1 ? kAllItems : kAutoStripItems;
    for (int k = 1; k <= lastItem; ++k) s.productionItems[k] = "0";
    return;
  }

  // The first 16 items are rebuilt on each run, so changes typed into them do not last while the
  // camera cost stays at -2 or less.
  if (s.cameraCost() <= -2) buildAutoStrip(s, costRecord);

  float total = 0;
  for (int g = 0; g < kOperations; ++g) {
    priceOperation(s, costRecord, g);
    // The total takes each cost before its mark-up. The 0.001 keeps a sum stored just under a
    // whole cent, such as 1229.9999, from losing that cent when the fraction is cut.
    total = basicInt((total + s.productionCosts[kCostsPerOperation * g + 3]) * 100 + 0.001f) / 100;
  }
  s.productionCosts[kProductionCameraCost] = total;
}

}  // namespace est
