/*
 * Draws a bordered table of part prices and job totals and holds it until a key is pressed. The
 * frame goes down first and the texts and figures are printed over it, so a row's frame must come
 * before its figures. At most four parts have prices of their own; a longer job gets one more line
 * with what remains of the totals. The totals are read from the inputs, not added up from the
 * lines, and the inputs are not changed.
 */
#include "modules/pricing_grid.h"

#include <algorithm>
#include <cmath>

#include "platform/cp437.h"
#include "platform/error.h"
#include "shared/numbers.h"
#include "shared/picture.h"

namespace est {

namespace {

constexpr int kTop = 6;
constexpr int kInnerWidth = 63;
constexpr int kShownParts = 4;
constexpr int kTotalElement = 31;
// With 12 parts the last part stands on row 6 + 4 + 12 = 22 and the footer takes rows 23 to 25.
constexpr int kMostParts = 12;  // the footer still fits the screen
constexpr std::array<int, 4> kQuantityColumns{18, 30, 42, 54};
constexpr ColorPair kGridTitle{1, 2};

std::string edge(const char* left, const char* right) {
  std::string line = left;
  for (int i = 0; i < kInnerWidth; ++i) line += "─";
  return cp437FromUtf8(line + right);
}

std::string side() { return cp437FromUtf8("║") + std::string(kInnerWidth, ' ') + cp437FromUtf8("║"); }

const std::string kTitle = "         *  M U L T I P L E   P R I C I N G   G R I D  *       ";
const std::string kHeader = " P/N Description                                               ";

// Quantity 1's column carries the money picture, the others the plain number form.
void printFigures(Console& c, int row, const std::array<float, 4>& figures) {
  c.printAt(row, kQuantityColumns[0], formatUsing("$$#####.##", figures[0]));
  for (size_t j = 1; j < 4; ++j) c.printAt(row, kQuantityColumns[j], numberText(figures[j]));
}

int partsIn(std::string_view text) {
  double n = 0;
  try {
    n = basicValDouble(text);
  } catch (const BasicError&) {
    return 0;
  }
  // More parts than the screen holds is no parts count at all.
  if (!(n >= 0) || n >= kMostParts + 1) return 0;
  // 12.9 counts as 12, while 13 has already given 0. With 0 parts the grid shows just its headings
  // and the totals.
  return static_cast<int>(std::floor(n));
}

}  // namespace

Key showPricingGrid(Console& c, const ColorTable& colors, const PricingGridInputs& in,
                    std::string_view partsCount) {
  const int n = partsIn(partsCount);
  // Part 4 at quantity 4 is element 16, the last of the array, so this must not be called for a
  // part beyond 4.
  auto price = [&](int part, int quantity) {
    return in.partValues[static_cast<size_t>(4 * (part - 1) + quantity)];
  };
  int shown = std::min(n, kShownParts);
  // A last listed part without a price at quantity 1 is left out. One part at most is dropped this
  // way, and part 1 stays even at 0.
  if (shown > 1 && price(shown, 1) == 0) --shown;

  useColors(c, colors, ColorRole::kFrame);
  c.printAt(kTop, 1, edge("╓", "╖"));
  c.printAt(kTop + 1, 1, cp437FromUtf8("║") + kTitle + cp437FromUtf8("║"));
  c.printAt(kTop + 2, 1, edge("╟", "╢"));
  c.printAt(kTop + 3, 1, cp437FromUtf8("║") + kHeader + cp437FromUtf8("║"));
  c.printAt(kTop + 4, 1, edge("╟", "╢"));
  useColors(c, colors, kGridTitle);
  c.printAt(kTop + 1, 2, kTitle);
  useColors(c, colors, ColorRole::kData);
  c.printAt(kTop + 3, 2, kHeader);
  c.printAt(kTop + 3, kQuantityColumns[0], formatUsing("##########", in.wsColumn1[9]));
  for (size_t j = 1; j < 4; ++j) c.printAt(kTop + 3, kQuantityColumns[j], numberText(in.wsColumn1[9 + j]));

  std::array<float, 4> sums{};
  // Beyond four parts the frame has a row for each part, including those not listed. With 7 parts,
  // rows 11-14 can hold parts 1-4, rows 15 and 16 stay blank and row 17 carries the rest under
  // number 7.
  const int lastRow = kTop + 4 + (n > kShownParts ? n : shown);
  for (int row = kTop + 5; row <= lastRow; ++row) {
    useColors(c, colors, ColorRole::kFrame);
    c.printAt(row, 1, side());
  }
  auto partLine = [&](int part, const std::array<float, 4>& figures) {
    const int row = kTop + 4 + part;
    useColors(c, colors, ColorRole::kData);
    c.printAt(row, 3, numberText(static_cast<float>(part)));
    // Element 11 is the last text, so parts from the sixth on share it. Ten characters end at
    // column 16, just short of the first figures at column 18.
    c.printAt(row, 7, in.partTexts[static_cast<size_t>(std::min(part + 5, 11))].substr(0, 10));
    printFigures(c, row, figures);
  };
  for (int part = 1; part <= shown; ++part) {
    std::array<float, 4> figures{};
    for (int j = 1; j <= 4; ++j) {
      figures[static_cast<size_t>(j - 1)] = price(part, j);
      sums[static_cast<size_t>(j - 1)] += price(part, j);
    }
    partLine(part, figures);
  }
  const std::array<float, 4> totals{in.resultsQty1[kTotalElement], in.resultsQty2[kTotalElement],
                                    in.resultsQty3[kTotalElement], in.calcWork[kTotalElement]};
  if (n > kShownParts) {
    // The parts beyond the fourth together: what of the job's totals the listed parts leave.
    std::array<float, 4> rest{};
    // With a total of 500 and 420 in the listed parts the line shows 80. A fourth part dropped
    // above for want of a price falls in here too.
    for (size_t j = 0; j < 4; ++j) rest[j] = totals[j] - sums[j];
    partLine(n, rest);
  }

  const int r = lastRow + 1;
  useColors(c, colors, ColorRole::kFrame);
  c.printAt(r, 1, cp437FromUtf8("║                 =========   =========   =========   ========= ║"));
  c.printAt(r + 1, 1, cp437FromUtf8("║  Totals......                                                 ║"));
  c.printAt(r + 2, 1, edge("╙", "╜"));
  useColors(c, colors, ColorRole::kData);
  c.printAt(r + 1, 4, "Totals...... ");
  printFigures(c, r + 1, totals);
  c.locate(r + 2, 34, true);
  return c.readKey();
}

}  // namespace est
