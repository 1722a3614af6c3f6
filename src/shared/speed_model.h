#pragma once
// The speed-model file speedmod.dat (a table of up to seven points per press, per bindery
// operation and for the stock mark-up, replacing the run-length curve) and the copier price file
// COPIER.DAT (one record per copier product: a rate, run and quantity thresholds and a grid of
// prices per copy).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/file_kind.h"
#include "shared/record_layout.h"

namespace est {

// ---------------------------------------------------------------------------------------------
// speedmod.dat: 112-byte records of seven 16-byte cells, each an 8-character value y and an
// 8-character threshold x, both decimal text. Record n is the table of press n (1-10) or of the
// bindery operation of cost-file record n; record 20 is the stock mark-up table.

inline constexpr const char* kSpeedModelFileName = "speedmod.dat";
inline constexpr int kSpeedModelRecordLength = 112;
inline constexpr int kSpeedModelPoints = 7;
inline constexpr int kStockMarkupTableRecord = 20;

struct SpeedModelField {
  // Point k = 1-7 is kValue[k - 1] at 16(k-1) and kThreshold[k - 1] 8 bytes after it.
  static constexpr Field kValue[kSpeedModelPoints] = {
      {"value1", 0, 8, Encoding::Text},  {"value2", 16, 8, Encoding::Text},
      {"value3", 32, 8, Encoding::Text}, {"value4", 48, 8, Encoding::Text},
      {"value5", 64, 8, Encoding::Text}, {"value6", 80, 8, Encoding::Text},
      {"value7", 96, 8, Encoding::Text},
  };
  static constexpr Field kThreshold[kSpeedModelPoints] = {
      {"threshold1", 8, 8, Encoding::Text},   {"threshold2", 24, 8, Encoding::Text},
      {"threshold3", 40, 8, Encoding::Text},  {"threshold4", 56, 8, Encoding::Text},
      {"threshold5", 72, 8, Encoding::Text},  {"threshold6", 88, 8, Encoding::Text},
      {"threshold7", 104, 8, Encoding::Text},
  };
};

extern const RecordLayout kSpeedModelLayout;
const FileKind& speedModelFileKind();

// The file lies on the data drive: dataDrive + "speedmod.dat".
std::string speedModelPath(std::string_view dataDrive);

// The table lookup over one record: `below` when x is under the first threshold; otherwise the
// straight line through the points either side of the first threshold that reaches x (the point
// before the first being (0, 0)); `above` when x is beyond the seventh. A missing record reads as
// zero thresholds, so every x above 0 gives `above`.
float speedTable(std::string_view record, float x, float below, float above);

// ---------------------------------------------------------------------------------------------
// COPIER.DAT: 510-byte records in the current directory.

inline constexpr const char* kCopierFileName = "COPIER.DAT";
inline constexpr int kCopierRecordLength = 510;

struct CopierField {
  // Matched against the press description.
  static constexpr Field kProductName{"productName", 0, 7, Encoding::Text};
  static constexpr uint16_t kNumbersOffset = 7;
  static constexpr uint16_t kNumberWidth = 5;
  static constexpr int kNumberCount = 99;
  // Copied into the settings line 5 of the calculation.
  static constexpr Field kProductCode{"productCode", 502, 8, Encoding::Text};

  // The number fields by their number.
  static constexpr int kHourlyRate = 1;
  static constexpr int kFirstRunThreshold = 2;  // eight run thresholds, 2-9
  static constexpr int kLastRunThreshold = 9;
  static constexpr int kFirstQuantityThreshold = 10;  // nine quantity thresholds, 10-18
  static constexpr int kLastQuantityThreshold = 18;
  // The price per copy for quantity row r (10-18) and run column c (2-9).
  static constexpr int priceField(int row, int column) { return 8 * row + column - 63; }
};

extern const RecordLayout kCopierLayout;
const FileKind& copierFileKind();

// The product names of a whole COPIER.DAT, in record order (a partial last record is no product).
std::vector<std::string> copierProductNames(std::string_view fileBytes);

// Number field k (1-99): 5 characters at 7 + 5(k-1).
const Field& copierNumberField(int k);
float copierNumber(std::string_view record, int k);

// The product is found when the record's 7-character name starts with the press description
// without its trailing blanks.
bool copierProductMatches(std::string_view record, std::string_view pressDescription);

// The price per copy for a number of runs and a quantity: the run and quantity pairs of
// thresholds around them, the price lines along the runs on both quantity rows, then the line
// between the rows along the quantity. Two equal thresholds give a flat line (the first point's
// price) rather than a division by zero.
float copierPricePerCopy(std::string_view record, float runs, float quantity);
// runs x quantity x the price per copy.
float copierPrice(std::string_view record, float runs, float quantity);

}  // namespace est
