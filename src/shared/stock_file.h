#pragma once
// The stock file: one 256-byte record per paper, addressed by its stock number, with MBF singles,
// int16 counts and blank-padded text; and the stock catalogue STOCKCAT.DAT, whose one record holds
// the highest stock numbers the maintenance screens accept.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/record_file.h"
#include "shared/file_kind.h"
#include "shared/record_layout.h"
#include "shared/shared_state.h"

namespace est {

inline constexpr int kStockFileRecordLength = static_cast<int>(kStockRecordLength);

struct StockField {
  // A live item holds its own record number here (at least 1); a never-used slot holds 0.
  static constexpr Field kStockNo{"stockNo", 0, 2, Encoding::Int16};
  static constexpr Field kWeightPerM{"weightPerM", 2, 4, Encoding::Single};
  static constexpr Field kSubstance{"substance", 6, 4, Encoding::Single};
  static constexpr Field kMarkupModifierPct{"markupModifierPct", 10, 4, Encoding::Single};
  // Speed percent for bindery operations marked "/S"; 0 none.
  static constexpr Field kSpeedPct2{"speedPct2", 14, 4, Encoding::Single};
  static constexpr Field kSpareValue1{"spareValue1", 18, 4, Encoding::Single};
  // Speed percent for a press whose description holds "/S"; 0 none.
  static constexpr Field kSpeedPct1{"speedPct1", 22, 4, Encoding::Single};
  static constexpr Field kStockCaliper{"stockCaliper", 26, 4, Encoding::Single};
  static constexpr Field kMPerCarton{"mPerCarton", 30, 4, Encoding::Single};
  static constexpr Field kCostPerM1{"costPerM1", 34, 4, Encoding::Single};
  static constexpr Field kCostPerM2{"costPerM2", 38, 4, Encoding::Single};
  static constexpr Field kCostPerM3{"costPerM3", 42, 4, Encoding::Single};
  // Cartons on hand as the calculation counts them.
  static constexpr Field kCartonsOnHand{"cartonsOnHand", 46, 4, Encoding::Single};
  static constexpr Field kStockNoText{"stockNoText", 50, 6, Encoding::Text};
  static constexpr Field kDescription{"description", 56, 22, Encoding::Text};
  static constexpr Field kParentSize{"parentSize", 78, 13, Encoding::Text};
  static constexpr Field kStockColor{"stockColor", 91, 7, Encoding::Text};
  static constexpr Field kSpareText1{"spareText1", 98, 1, Encoding::Text};
  static constexpr Field kSpareText2{"spareText2", 99, 10, Encoding::Text};
  static constexpr Field kSpareText3{"spareText3", 109, 8, Encoding::Text};
  static constexpr Field kSpareText4{"spareText4", 117, 2, Encoding::Text};
  static constexpr Field kSpareText5{"spareText5", 119, 2, Encoding::Text};
  static constexpr Field kSpareText6{"spareText6", 121, 4, Encoding::Text};
  static constexpr Field kSpareValue2{"spareValue2", 125, 4, Encoding::Single};
  // Cartons on hand as the Stock Manager keeps and shows them.
  static constexpr Field kCurrentCartons{"currentCartons", 129, 4, Encoding::Single};
  static constexpr Field kCartonBreak1{"cartonBreak1", 133, 2, Encoding::Int16};
  static constexpr Field kCartonBreak2{"cartonBreak2", 135, 2, Encoding::Int16};
  static constexpr Field kCartonBreak3{"cartonBreak3", 137, 2, Encoding::Int16};
  // Cartons depleted per calendar month, January first.
  static constexpr Field kUsage[12] = {
      {"usageJanuary", 139, 4, Encoding::Single},   {"usageFebruary", 143, 4, Encoding::Single},
      {"usageMarch", 147, 4, Encoding::Single},     {"usageApril", 151, 4, Encoding::Single},
      {"usageMay", 155, 4, Encoding::Single},       {"usageJune", 159, 4, Encoding::Single},
      {"usageJuly", 163, 4, Encoding::Single},      {"usageAugust", 167, 4, Encoding::Single},
      {"usageSeptember", 171, 4, Encoding::Single}, {"usageOctober", 175, 4, Encoding::Single},
      {"usageNovember", 179, 4, Encoding::Single},  {"usageDecember", 183, 4, Encoding::Single},
  };
  // Bytes 187-253 belong to no field and are kept as read.
  static constexpr uint16_t kReservedOffset = 187;
  static constexpr uint16_t kReservedLength = 67;
  // CR LF after every write.
  static constexpr Field kRecordEnd{"recordEnd", 254, 2, Encoding::Text};
};

inline constexpr std::string_view kStockRecordEnd = "\r\n";

extern const RecordLayout kStockLayout;
const FileKind& stockFileKind();

// A stock item with the indexing the suite uses everywhere: values 1 = stock number, 2-13 = the
// singles at offsets 2-46 in record order (4 mark-up modifier, 8 caliper, 9 M per carton, 10-12
// cost per M at tiers 1-3, 13 cartons on hand), 14 = the spare single at 125, 15 = current
// cartons, 16-18 = the carton breaks as stored; texts 1-10 = the text fields in offset order
// (1 stock number text, 2 description, 3 parent size, 4 colour, 5-10 the spare texts), each the
// whole field with its padding; monthlyUsage 1-12.
struct StockItem {
  std::array<float, 19> values{};
  std::array<std::string, 11> texts;
  std::array<float, 13> monthlyUsage{};

  float stockNo() const { return values[1]; }
  float mPerCarton() const { return values[9]; }
  float costPerM(int tier) const { return values[9 + tier]; }
  float currentCartons() const { return values[15]; }
  float cartonBreak(int tier) const { return values[15 + tier]; }
  const std::string& description() const { return texts[2]; }
  const std::string& parentSize() const { return texts[3]; }
};

inline constexpr int kStockValueCount = 19;
inline constexpr int kStockTextCount = 11;
// The field of stock value k (1-18) and of stock text k (1-10).
const Field& stockValueField(int k);
const Field& stockTextField(int k);

// A record is a live item only when its stock number equals its record number and is at least 1.
bool isLiveStockItem(std::string_view record, int64_t recordNumber);

// Every field of a record as stored (a short record reads as zeros and empty text).
StockItem readStockItem(std::string_view record);

// A carton break of 0 stands for 1, 4 and 16 at tiers 1, 2 and 3.
float cartonBreakOrDefault(float stored, int tier);

// The chosen stock into the shared state: `stockFieldBuffers` = the record, `stockValues` 1-13
// and 16-18 (breaks of 0 replaced), `stockTexts` 1-10.
void loadStockIntoState(SharedState& state, std::string_view record);

// The record as the Stock Manager writes it back: every field encoded from the item, the reserved
// bytes and anything the item does not hold taken from the record as read, and CR LF at 254. A
// number that still has the value its stored bytes decode to keeps those bytes, so an item read
// and written unchanged comes back byte for byte.
std::string encodeStockItem(const StockItem& item, std::string_view recordAsRead);

// The write of record n bracketed by a lock of that record.
void writeStockRecord(RecordFile& file, int64_t n, const std::string& bytes);

// Record n changed under its lock, so that two stations changing the same item at once both
// count: the lock is taken (waiting while another station holds it), the record read as it
// stands now, `change` applied to that item, and the record written as encodeStockItem writes it
// before the lock is given back. When the record is no longer a live item nothing is written and
// nullopt comes back; otherwise the item as written.
std::optional<StockItem> updateStockRecord(RecordFile& file, int64_t n, Clock& clock,
                                           const std::function<void(StockItem&)>& change);

// ---------------------------------------------------------------------------------------------
// STOCKCAT.DAT: record 1 of eight 4-character number texts.

inline constexpr const char* kStockCatalogueFileName = "STOCKCAT.DAT";
inline constexpr int kStockCatalogueRecordLength = 32;

struct StockCatalogueField {
  static constexpr Field kFields[8] = {
      {"field1", 0, 4, Encoding::Text},
      // The highest stock number the Stock Manager accepts.
      {"stockManagerLimit", 4, 4, Encoding::Text},
      {"field3", 8, 4, Encoding::Text},
      // The highest stock number inventory modifications accept.
      {"modificationsLimit", 12, 4, Encoding::Text},
      {"field5", 16, 4, Encoding::Text},
      {"field6", 20, 4, Encoding::Text},
      {"field7", 24, 4, Encoding::Text},
      {"field8", 28, 4, Encoding::Text},
  };
};

extern const RecordLayout kStockCatalogueLayout;
const FileKind& stockCatalogueFileKind();

struct StockCatalogue {
  std::array<std::string, 9> fields;  // 1-8, as stored
  float stockManagerLimit() const;    // field 2
  float modificationsLimit() const;   // field 4
};
StockCatalogue readStockCatalogue(std::string_view record1);

// The catalogue lies on the drive of the stock file: "C:" + STOCKCAT.DAT when the stock file's
// path has a drive, else the plain name (the current directory).
std::string stockCataloguePath(std::string_view stockFilePath);

}  // namespace est
