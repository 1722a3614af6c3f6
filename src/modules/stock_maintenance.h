#pragma once
// What the Stock Manager and inventory modifications share: the stock catalogue beside the stock
// file, the stock number as typed turned into the form shown and the item it stands for, the
// stock file opened for a revision (never created: the suite changes only items that exist), the
// one-field entries of their windows and the values typed into them.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "modules/screen_lines.h"
#include "platform/console.h"
#include "platform/dos_paths.h"
#include "platform/record_file.h"
#include "shared/shared_state.h"
#include "shared/stock_file.h"

namespace est {

using PathTable = std::array<std::string, PathEntry::kCount>;

// The low tone of a refused stock number, quantity or key.
inline constexpr int kRefusalHertz = 135;
inline constexpr double kRefusalTicks = 5;
void soundRefusal(Console& console);

// STOCKCAT.DAT on the drive of the stock file (pathTable entry 15); nullopt when it is not there.
std::optional<StockCatalogue> readStockCatalogueFor(const DosPaths& paths,
                                                    const PathTable& pathTable);

// The stock file of pathTable entry 15, opened shared; nullopt when it is not named or not there.
std::optional<RecordFile> openStockFileFor(const DosPaths& paths, const PathTable& pathTable);

struct TypedStockNumber {
  std::string shown;  // 7 shows as 0007/
  float number = 0;   // the value of the digits before the "/"
  // A whole number: only such a number can be a record's.
  bool whole() const;
};
// An entry without "/" gets one; then zeros go in front until it is five characters long.
TypedStockNumber normaliseStockNumber(std::string typed);

// The value of a typed number; a number beyond the single range reads as 0, as text that is no
// number does.
float typedValue(std::string_view text);

struct FieldEntry {
  std::string text;  // empty when nothing was typed
  Key key = 0;       // the key that ended the entry
};
// One field of the given width at row, column, starting empty, in the colours in force.
FieldEntry editEmptyField(Console& console, int row, int column, int width);

// A key read with the cursor shown at row, column.
Key keyAt(Console& console, int row, int column);

}  // namespace est
