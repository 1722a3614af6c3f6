/*
 * Describes the records of the speed-model and copier price files and looks values up in them. The
 * field tables are constants made and checked at compile time, so a layout that does not fit its
 * record length stops the build. The lookups keep no state: they take the bytes of one record and
 * read the numbers from its text on each call. Both rest on line(), speedTable along one axis and
 * copierPricePerCopy along runs and then quantity, with bracketOf choosing the thresholds.
 */
#include "shared/speed_model.h"

#include <array>

#include "shared/encoding.h"

namespace est {

namespace {

using SM = SpeedModelField;
// Listed in the order in which they lie in the record, value before threshold: fourteen fields of
// 8 bytes fill the 112.
constexpr Field kSpeedModelFields[] = {
    SM::kValue[0],     SM::kThreshold[0], SM::kValue[1],     SM::kThreshold[1], SM::kValue[2],
    SM::kThreshold[2], SM::kValue[3],     SM::kThreshold[3], SM::kValue[4],     SM::kThreshold[4],
    SM::kValue[5],     SM::kThreshold[5], SM::kValue[6],     SM::kThreshold[6],
};
static_assert(layoutIsSound(kSpeedModelFields, kSpeedModelRecordLength));

// The record number is ignored because all records of the file share one layout.
const RecordLayout* speedModelLayoutOf(int64_t) { return &kSpeedModelLayout; }

// The names of the 99 number fields of a copier record, built once at compile time so that the
// fields can be constant: hourlyRate, runThreshold1-8, quantityThreshold1-9, priceQty<r>Run<c>
// for the 9 x 8 price grid, unused91-99.
constexpr int kNameSlot = 20;
// Index k is the number of the field, so slot 0 stays unused. The length is kept beside the
// characters because the names are read as views, not as terminated strings. The longest,
// quantityThreshold9, takes 18 of the 20 characters.
struct CopierNames {
  std::array<std::array<char, kNameSlot>, CopierField::kNumberCount + 1> text{};
  std::array<uint8_t, CopierField::kNumberCount + 1> length{};
};

constexpr void appendText(std::array<char, kNameSlot>& slot, uint8_t& len, std::string_view s) {
  for (char c : s) slot[len++] = c;
}
// The recursion writes the higher digits first: 91 calls itself with 9, then adds the 1. `n` must
// not be negative.
constexpr void appendNumber(std::array<char, kNameSlot>& slot, uint8_t& len, int n) {
  if (n >= 10) appendNumber(slot, len, n / 10);
  slot[len++] = static_cast<char>('0' + n % 10);
}

constexpr CopierNames makeCopierNames() {
  CopierNames names;
  for (int k = 1; k <= CopierField::kNumberCount; ++k) {
    auto& slot = names.text[k];
    uint8_t& len = names.length[k];
    if (k == CopierField::kHourlyRate) {
      appendText(slot, len, "hourlyRate");
    } else if (k <= CopierField::kLastRunThreshold) {
      appendText(slot, len, "runThreshold");
      appendNumber(slot, len, k - CopierField::kFirstRunThreshold + 1);
    } else if (k <= CopierField::kLastQuantityThreshold) {
      appendText(slot, len, "quantityThreshold");
      appendNumber(slot, len, k - CopierField::kFirstQuantityThreshold + 1);
    } else if (k <= CopierField::priceField(CopierField::kLastQuantityThreshold,
                                            CopierField::kLastRunThreshold)) {
      // Undoes priceField, where k = 8 row + column - 63. Columns run from 2 to 9, so k + 61 is 8
      // row plus 0 to 7 and the division gives the row. Field 27 gives row 88 / 8 = 11 and column
      // 90 - 88 = 2, hence priceQty2Run1.
      const int row = (k + 61) / 8;
      const int column = k + 63 - 8 * row;
      appendText(slot, len, "priceQty");
      appendNumber(slot, len, row - CopierField::kFirstQuantityThreshold + 1);
      appendText(slot, len, "Run");
      appendNumber(slot, len, column - CopierField::kFirstRunThreshold + 1);
    } else {
      appendText(slot, len, "unused");
      appendNumber(slot, len, k);
    }
  }
  return names;
}

// Must stay an object of static lifetime: the fields made below hold views into its characters.
constexpr CopierNames kCopierNames = makeCopierNames();

// The product name is at index 0, number field k at index k and the product code at 100. Field 99
// starts at 7 + 5 x 98 = 497 and ends at 502, where the product code begins.
constexpr std::array<Field, CopierField::kNumberCount + 2> makeCopierFields() {
  std::array<Field, CopierField::kNumberCount + 2> fields{};
  fields[0] = CopierField::kProductName;
  for (int k = 1; k <= CopierField::kNumberCount; ++k) {
    fields[k] = Field{
        std::string_view(kCopierNames.text[k].data(), kCopierNames.length[k]),
        static_cast<uint16_t>(CopierField::kNumbersOffset + CopierField::kNumberWidth * (k - 1)),
        CopierField::kNumberWidth, Encoding::Text};
  }
  fields[CopierField::kNumberCount + 1] = CopierField::kProductCode;
  return fields;
}

constexpr std::array<Field, CopierField::kNumberCount + 2> kCopierFieldArray = makeCopierFields();

// Copies the elements into a plain array, the form in which layoutIsSound is given its fields.
template <size_t N>
constexpr bool arrayLayoutIsSound(const std::array<Field, N>& fields, uint16_t length) {
  Field plain[N];
  for (size_t i = 0; i < N; ++i) plain[i] = fields[i];
  return layoutIsSound(plain, length);
}
static_assert(arrayLayoutIsSound(kCopierFieldArray, kCopierRecordLength));
static_assert(kCopierFieldArray.back().offset + kCopierFieldArray.back().width ==
              kCopierRecordLength);
// Pins the first and last cells of the price grid, on which the names made above depend.
static_assert(CopierField::priceField(10, 2) == 19 && CopierField::priceField(18, 9) == 90);

const RecordLayout* copierLayoutOf(int64_t) { return &kCopierLayout; }

// Also extends the line beyond its two points: through (10, 4) and (20, 2), an x of 5 gives 5.
float line(float x, float x1, float y1, float x2, float y2) {
  if (x1 == x2) return y1;
  return (y2 - y1) / (x2 - x1) * (x - x1) + y1;
}

// Field numbers of the two thresholds, not their values. They are equal only when x lies beyond
// the last threshold.
struct Bracket {
  int low;
  int high;
};

// The pair of thresholds among fields first..last that x lies between: (last, last) beyond the
// last one, the first from the top that x reaches and the next one, (first, first + 1) below all.
Bracket bracketOf(std::string_view record, float x, int first, int last) {
  // Beyond the last threshold the price stays flat. A last threshold of 0 sends every positive x
  // here.
  if (x > copierNumber(record, last)) return {last, last};
  for (int k = last; k >= first; --k) {
    // An x equal to the last threshold takes the pair below it, as there is no field last + 1 to
    // pair with. For runs, an x between fields 4 and 5 gives {4, 5}; one below field 2 gives {2,
    // 3}, and line() then extends the price downwards.
    if (x >= copierNumber(record, k))
      return k == last ? Bracket{last - 1, last} : Bracket{k, k + 1};
  }
  return {first, first + 1};
}

}  // namespace

const RecordLayout kSpeedModelLayout{"speed model", kSpeedModelRecordLength, kSpeedModelFields};
const RecordLayout kCopierLayout{"copier product", kCopierRecordLength, kCopierFieldArray};

// The same object is returned on each call, so kinds can be compared by address.
const FileKind& speedModelFileKind() {
  static const FileKind kind{"speed model", kSpeedModelFileName, kSpeedModelRecordLength, ' ',
                             &speedModelLayoutOf};
  return kind;
}

const FileKind& copierFileKind() {
  static const FileKind kind{"copier prices", kCopierFileName, kCopierRecordLength, ' ',
                             &copierLayoutOf};
  return kind;
}

std::string speedModelPath(std::string_view dataDrive) {
  return std::string(dataDrive) + kSpeedModelFileName;
}

float speedTable(std::string_view record, float x, float below, float above) {
  if (x < readNumber(record, SM::kThreshold[0])) return below;
  float previousX = 0;
  float previousY = 0;
  // With points (10, 4) and (20, 8), an x of 15 passes the first, reaches the second and gives 4 +
  // 5 x 0.4 = 6. Thresholds left at 0 after the used ones never reach a positive x, so the loop
  // runs out and `above` is returned.
  for (int k = 0; k < kSpeedModelPoints; ++k) {
    const float xk = readNumber(record, SM::kThreshold[k]);
    const float yk = readNumber(record, SM::kValue[k]);
    // The first point can only be reached at its own threshold, so it gives its own value.
    if (xk >= x) return k == 0 ? yk : line(x, previousX, previousY, xk, yk);
    previousX = xk;
    previousY = yk;
  }
  return above;
}

// Blank names are kept, so index i belongs to the record at byte 510 i.
std::vector<std::string> copierProductNames(std::string_view fileBytes) {
  const size_t length = copierFileKind().recordLength;
  std::vector<std::string> names;
  names.reserve(fileBytes.size() / length);
  for (size_t at = 0; at + length <= fileBytes.size(); at += length) {
    names.push_back(readText(fileBytes.substr(at, length), CopierField::kProductName));
  }
  return names;
}

// A number outside 1-99 gives the hourly rate field instead of reading past the array, so a wrong
// k shows up as a wrong value and not as an error.
const Field& copierNumberField(int k) {
  if (k < 1 || k > CopierField::kNumberCount) return kCopierFieldArray[1];
  return kCopierFieldArray[k];
}

float copierNumber(std::string_view record, int k) {
  return readNumber(record, copierNumberField(k));
}

bool copierProductMatches(std::string_view record, std::string_view pressDescription) {
  // A description that trims to nothing matches every record.
  const std::string product = trimField(pressDescription);
  return readText(record, CopierField::kProductName).starts_with(product);
}

// Say the run thresholds around 15 are 10 and 20, the quantity thresholds around 150 are 100 and
// 200, and the prices are 8 and 6 on the lower row, 4 and 2 on the upper. The rows give 7 and 3,
// and the line between them gives 5.
float copierPricePerCopy(std::string_view record, float runs, float quantity) {
  const Bracket column =
      bracketOf(record, runs, CopierField::kFirstRunThreshold, CopierField::kLastRunThreshold);
  const Bracket row = bracketOf(record, quantity, CopierField::kFirstQuantityThreshold,
                                CopierField::kLastQuantityThreshold);
  const auto alongRuns = [&](int r) {
    const float p1 = copierNumber(record, CopierField::priceField(r, column.low));
    // Beyond the last run threshold there is one column only, and its price holds for the row; the
    // test on `row` below does the same for the quantity.
    if (column.low == column.high) return p1;
    const float p2 = copierNumber(record, CopierField::priceField(r, column.high));
    return line(runs, copierNumber(record, column.low), p1, copierNumber(record, column.high), p2);
  };
  const float v1 = alongRuns(row.low);
  if (row.low == row.high) return v1;
  const float v2 = alongRuns(row.high);
  return line(quantity, copierNumber(record, row.low), v1, copierNumber(record, row.high), v2);
}

float copierPrice(std::string_view record, float runs, float quantity) {
  return runs * quantity * copierPricePerCopy(record, runs, quantity);
}

}  // namespace est
