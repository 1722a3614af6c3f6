/*
 * Small helpers that take a typed stock number or path table entry to an opened file or a usable
 * value. Absent files come back as nullopt and unusable numbers as 0, so callers test a result
 * instead of catching errors.
 */
#include "modules/stock_maintenance.h"

#include <cmath>

#include "modules/window_field.h"
#include "platform/error.h"
#include "shared/numbers.h"

namespace est {

namespace {

constexpr size_t kShownStockNumberLength = 5;

// A name of nothing but spaces counts as no name.
bool named(const std::string& dosName) {
  return dosName.find_first_not_of(' ') != std::string::npos;
}

}  // namespace

void soundRefusal(Console& console) { console.tone(kRefusalHertz, kRefusalTicks); }

std::optional<StockCatalogue> readStockCatalogueFor(const DosPaths& paths,
                                                    const PathTable& pathTable) {
  const std::string stockFile = pathTable[PathEntry::kStockFile];
  const std::string host = paths.resolve(stockCataloguePath(named(stockFile) ? stockFile : ""));
  const std::optional<std::string> bytes = readWholeFile(host);
  if (!bytes) return std::nullopt;
  // Bytes beyond the first record are ignored.
  return readStockCatalogue(bytes->substr(0, kStockCatalogueRecordLength));
}

std::optional<RecordFile> openStockFileFor(const DosPaths& paths, const PathTable& pathTable) {
  const std::string& name = pathTable[PathEntry::kStockFile];
  if (!named(name)) return std::nullopt;
  const std::string host = paths.resolve(name);
  // Checked before the RecordFile is made, so that a missing stock file is reported and not
  // opened.
  if (!fileExists(host)) return std::nullopt;
  return RecordFile(host, kStockFileRecordLength);
}

bool TypedStockNumber::whole() const { return number == std::floor(number); }

TypedStockNumber normaliseStockNumber(std::string typed) {
  // The slash goes on before the padding because it counts towards the five characters: 7 becomes
  // 7/ and then 0007/, and an empty entry becomes 0000/ with the value 0.
  if (typed.find('/') == std::string::npos) typed += '/';
  if (typed.size() < kShownStockNumberLength)
    typed.insert(0, kShownStockNumberLength - typed.size(), '0');
  return {typed, typedValue(typed)};
}

float typedValue(std::string_view text) {
  try {
    return basicVal(text);
  } catch (const BasicError& e) {
    // Only the overflow is turned into 0; other errors go on to the caller.
    if (e.number() != kErrOverflow) throw;
    return 0;
  }
}

FieldEntry editEmptyField(Console& console, int row, int column, int width) {
  // Fields count from 1, so element 0 is a placeholder.
  std::array<std::string, 2> values;
  const std::array<int, 2> widths = {0, width};
  WindowFields fields{values, widths, 1, 1, 1, row, column};
  const Key key = editWindowField(console, fields);
  return {values[1], key};
}

Key keyAt(Console& console, int row, int column) {
  console.locate(row, column, true);
  return console.readKey();
}

}  // namespace est
