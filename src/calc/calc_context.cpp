/*
 * Supports the calculation with progress messages, guarded division and the reset of one
 * quantity's working values. Both divisions tag their notes with quantityIndex, so it must be set
 * before they are called.
 */
#include "calc/calc_context.h"

#include <cmath>

#include "modules/screen_lines.h"

namespace est {

std::string withQuantityNumber(std::string_view text, int quantity) {
  return std::string(text) + " " + std::to_string(quantity);
}

void CalcContext::announce(std::string_view text) {
  // Stored before the console and mode checks, so silent modes also keep the latest text.
  calcMessage = std::string(text);
  if (console == nullptr) return;
  if (mode == CalcMode::Interactive) {
    // Row 18: 54 blanks, then the message where they began.
    useColors(*console, s.colorTable, ColorRole::kData);
    console->clearSpan(kPromptRow, 2, 54);
    console->locate(kPromptRow, 2);
    // An empty text just blanks the row.
    if (!calcMessage.empty()) console->print(calcMessage);
  } else if (mode == CalcMode::FrontDesk) {
    useColors(*console, s.colorTable, ColorRole::kData);
    console->clearSpan(kMessageRow, 2, 77);
    const int length = static_cast<int>(calcMessage.size());
    // Centres on 80 columns: 20 characters start at column 31. The signed length keeps the
    // subtraction from wrapping.
    console->printAt(kMessageRow, (80 - length) / 2 + 1, calcMessage);
    useColors(*console, s.colorTable, ColorRole::kFrame);
    console->locate(kMessageRow, 41);
  }
}

float CalcContext::divide(float q, float d, std::string_view what) {
  const float r = d == 0 ? 0.0f : q / d;
  // A zero divisor is noted even when q is 0; the finite test also catches overflow and NaN
  // operands.
  if (d == 0 || !std::isfinite(r)) {
    zeroed.push_back({quantityIndex, std::string(what)});
    return 0;
  }
  return r;
}

double CalcContext::divide(double q, double d, std::string_view what) {
  const double r = d == 0 ? 0.0 : q / d;
  if (d == 0 || !std::isfinite(r)) {
    zeroed.push_back({quantityIndex, std::string(what)});
    return 0;
  }
  return r;
}

// Leaves zeroed alone, so its notes accumulate across quantities.
void CalcContext::clearQuantityValues() {
  // A factor's neutral value is 1, not 0.
  onMultiplier = 1;
  usageFraction = 0;
  metalPlatesMade = 0;
  otherPlatesMade = 0;
  loadFactor = 0;
  pressRate = 0;
  copierPrice = 0;
  blackInkRunCost = 0;
  colorInkRunCost = 0;
  binderySpoilPct = 0;
  optionsCost = 0;
  itemsCost = 0;
  optionsPrice = 0;
  itemsPrice = 0;
  stockMarkupPct = 0;
}

}  // namespace est
