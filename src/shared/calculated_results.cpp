/*
 * Turns the result arrays a calculation left in the shared state into the prices, sheet counts and
 * press count that are shown. Results are picked by quantity number and read by fixed index, so
 * the figures mean something only after a calculation has filled them.
 */
#include "shared/calculated_results.h"

#include <cfloat>
#include <cmath>

#include "shared/numbers.h"

namespace est {

namespace {
constexpr int kPricePerThousand = 8;
constexpr int kSpoilageSheets = 23;
constexpr int kPressSheets = 24;
constexpr float kSmallestShownPerThousand = 0.001f;
constexpr float kLargestUnshownQuantity = 999;
}  // namespace

std::array<float, 33>& resultsOfQuantity(SharedState& s, int q) {
  switch (q) {
    case 1: return s.resultsQty1;
    case 2: return s.resultsQty2;
    case 3: return s.resultsQty3;
    // Not just 4: any number outside 1-3 lands here, unchecked.
    default: return s.calcWork;
  }
}

const std::array<float, 33>& resultsOfQuantity(const SharedState& s, int q) {
  // The cast is harmless because the other overload picks a reference and writes nothing.
  return resultsOfQuantity(const_cast<SharedState&>(s), q);
}

float orderedQuantity(const SharedState& s, int q) { return basicInt(s.quantity(q)); }

float shownPrice(const SharedState& s, int q) {
  return resultsOfQuantity(s, q)[kPricePerThousand] * orderedQuantity(s, q) / 1000;
}

std::optional<float> shownPricePerThousand(const SharedState& s, int q) {
  const float perThousand = resultsOfQuantity(s, q)[kPricePerThousand];
  // At 999 the result is nullopt, at 1000 the price.
  if (perThousand < kSmallestShownPerThousand || s.quantity(q) > kLargestUnshownQuantity) return perThousand;
  return std::nullopt;
}

float stockOutCount(const SharedState& s) { return s.outCount == 0 ? 1 : s.outCount; }

float pressSheetsWithSpoilage(const SharedState& s, int q) { return resultsOfQuantity(s, q)[kPressSheets]; }

float spoilageSheets(const SharedState& s, int q) { return resultsOfQuantity(s, q)[kSpoilageSheets]; }

double parentSheets(const SharedState& s, int q) {
  // Adding 0.95 before INT rounds up: 1000 sheets at 3 out give 333.33 + 0.95, so 334; at 4 out
  // exactly 250.
  const double x = static_cast<double>(pressSheetsWithSpoilage(s, q)) / stockOutCount(s) + 0.95;
  return std::isfinite(x) && std::fabs(x) < FLT_MAX ? basicInt(x) : 0;
}

double pressCount(const SharedState& s, int q) {
  const float on = std::fabs(s.onCount()) > 0 ? std::fabs(s.onCount()) : 1;
  const double up = s.upCount();
  // 5000 pieces, 2 runs, 4 up, 1 on: 2500, then times the carbonless parts.
  const double count = up == 0 ? 0 : std::fabs(static_cast<double>(s.quantity(q)) * s.pressRuns() / up * on);
  return std::isfinite(count) && count < FLT_MAX ? basicFix(count) * static_cast<double>(s.carbonlessParts) : 0;
}

bool worksheetCalculated(const SharedState& s) { return s.calculatedFlag == 1; }

}  // namespace est
