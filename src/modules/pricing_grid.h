#pragma once
// MPC, the multiple pricing grid of a multi-part job: each part's price at the estimate's four
// quantities and the job's totals. A display: it waits for one key and returns it.
#include <array>
#include <string>
#include <string_view>

#include "modules/screen_lines.h"
#include "platform/console.h"

namespace est {

using ResultColumn = std::array<float, 33>;

struct PricingGridInputs {
  const std::array<std::string, 12>& partTexts;  // element k + 5 describes part k
  const std::array<float, 13>& wsColumn1;        // the quantities, elements 9-12
  // The job totals at the four quantities are element 31 of each.
  const ResultColumn& resultsQty1;
  const ResultColumn& resultsQty2;
  const ResultColumn& resultsQty3;
  const ResultColumn& calcWork;
  // The price of part k (1-4) at quantity j (1-4) is element 4 (k - 1) + j.
  const std::array<float, 17>& partValues;
};

// `partsCount` is the multi-stock value as text; its whole part is the number of parts.
Key showPricingGrid(Console& console, const ColorTable& colorTable, const PricingGridInputs& in,
                    std::string_view partsCount);

}  // namespace est
