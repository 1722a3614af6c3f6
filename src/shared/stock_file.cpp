/*
 * Decodes 256-byte stock records into items, encodes them back, and changes them on disk under a
 * record lock. Tables map value and text indexes to record fields, and the reader and the encoder
 * walk the same tables, so the two stay in step. An update encodes the changed item over the bytes
 * it has just read, which keeps the bytes no field covers. Loading into the shared state uses the
 * same reader but replaces zero carton breaks, while the encoder stores breaks as the item holds
 * them.
 */
#include "shared/stock_file.h"

#include "shared/encoding.h"
#include "shared/numbers.h"
#include "shared/waiting_lock.h"

namespace est {

namespace {

using SF = StockField;
constexpr Field kStockFields[] = {
    SF::kStockNo,        SF::kWeightPerM,   SF::kSubstance,    SF::kMarkupModifierPct,
    SF::kSpeedPct2,      SF::kSpareValue1,  SF::kSpeedPct1,    SF::kStockCaliper,
    SF::kMPerCarton,     SF::kCostPerM1,    SF::kCostPerM2,    SF::kCostPerM3,
    SF::kCartonsOnHand,  SF::kStockNoText,  SF::kDescription,  SF::kParentSize,
    SF::kStockColor,     SF::kSpareText1,   SF::kSpareText2,   SF::kSpareText3,
    SF::kSpareText4,     SF::kSpareText5,   SF::kSpareText6,   SF::kSpareValue2,
    SF::kCurrentCartons, SF::kCartonBreak1, SF::kCartonBreak2, SF::kCartonBreak3,
    SF::kUsage[0],       SF::kUsage[1],     SF::kUsage[2],     SF::kUsage[3],
    SF::kUsage[4],       SF::kUsage[5],     SF::kUsage[6],     SF::kUsage[7],
    SF::kUsage[8],       SF::kUsage[9],     SF::kUsage[10],    SF::kUsage[11],
    SF::kRecordEnd,
};
static_assert(layoutIsSound(kStockFields, kStockRecordLength));
// The last usage field ends at 183 + 4 = 187 and the reserved bytes at 187 + 67 = 254, where the
// record end starts; moving one without the others stops the build.
static_assert(SF::kUsage[11].offset + 4 == SF::kReservedOffset);
static_assert(SF::kReservedOffset + SF::kReservedLength == SF::kRecordEnd.offset);

// Stock values 1-18 in the suite's indexing.
constexpr const Field* kValueFields[kStockValueCount] = {
    nullptr,
    &SF::kStockNo,
    &SF::kWeightPerM,
    &SF::kSubstance,
    &SF::kMarkupModifierPct,
    &SF::kSpeedPct2,
    &SF::kSpareValue1,
    &SF::kSpeedPct1,
    &SF::kStockCaliper,
    &SF::kMPerCarton,
    &SF::kCostPerM1,
    &SF::kCostPerM2,
    &SF::kCostPerM3,
    &SF::kCartonsOnHand,
    &SF::kSpareValue2,
    &SF::kCurrentCartons,
    &SF::kCartonBreak1,
    &SF::kCartonBreak2,
    &SF::kCartonBreak3,
};
constexpr const Field* kTextFields[kStockTextCount] = {
    nullptr,          &SF::kStockNoText, &SF::kDescription, &SF::kParentSize,
    &SF::kStockColor, &SF::kSpareText1,  &SF::kSpareText2,  &SF::kSpareText3,
    &SF::kSpareText4, &SF::kSpareText5,  &SF::kSpareText6,
};

// The values the shared state takes: 14 and 15 are the Stock Manager's own.
constexpr int kFirstBreakValue = 16;
constexpr int kLastRecordOrderValue = 13;

const RecordLayout* stockLayoutOf(int64_t) { return &kStockLayout; }

constexpr Field kCatalogueFields[8] = {
    StockCatalogueField::kFields[0], StockCatalogueField::kFields[1],
    StockCatalogueField::kFields[2], StockCatalogueField::kFields[3],
    StockCatalogueField::kFields[4], StockCatalogueField::kFields[5],
    StockCatalogueField::kFields[6], StockCatalogueField::kFields[7],
};
static_assert(layoutIsSound(kCatalogueFields, kStockCatalogueRecordLength));

const RecordLayout* catalogueLayoutOf(int64_t) { return &kStockCatalogueLayout; }

// Cuts a longer record and pads a shorter one with zero bytes, so every field offset exists before
// anything is written into it.
std::string fullRecord(std::string_view record) {
  std::string out(record.substr(0, kStockRecordLength));
  out.resize(kStockRecordLength, '\0');
  return out;
}

// Compares decoded values, not bytes: in MBF an exponent byte of 0 means zero whatever the other
// bytes hold, and such a pattern survives while the value is still 0.
void encodeNumber(std::string& record, const Field& f, float value) {
  if (readNumber(record, f) == value) return;  // keeps odd but equal byte patterns
  writeNumber(record, f, value);
}

void encodeText(std::string& record, const Field& f, std::string_view text) {
  if (readTrimmed(record, f) == trimField(text)) return;  // keeps the padding it had
  writeText(record, f, text);
}

}  // namespace

const RecordLayout kStockLayout{"stock item", static_cast<uint16_t>(kStockRecordLength),
                                kStockFields};
const RecordLayout kStockCatalogueLayout{"stock catalogue", kStockCatalogueRecordLength,
                                         kCatalogueFields};

const FileKind& stockFileKind() {
  // Zero bytes: a never-used slot reads as stock number 0 with empty texts.
  static const FileKind kind{"stock file", "STOCK.DAT", static_cast<uint16_t>(kStockRecordLength),
                             '\0', &stockLayoutOf};
  return kind;
}

const FileKind& stockCatalogueFileKind() {
  static const FileKind kind{"stock catalogue", kStockCatalogueFileName,
                             kStockCatalogueRecordLength, ' ', &catalogueLayoutOf};
  return kind;
}

// An index outside 1-18 gives the stock number field, which also keeps the null slot 0 from being
// dereferenced.
const Field& stockValueField(int k) {
  if (k < 1 || k >= kStockValueCount) return SF::kStockNo;
  return *kValueFields[k];
}

const Field& stockTextField(int k) {
  if (k < 1 || k >= kStockTextCount) return SF::kStockNoText;
  return *kTextFields[k];
}

// A zero slot fails the first test, and a record holding 12 in slot 15 fails the second. The stock
// number is an int16, so a float holds it exactly.
bool isLiveStockItem(std::string_view record, int64_t recordNumber) {
  const float no = readNumber(record, SF::kStockNo);
  return no >= 1 && no == static_cast<float>(recordNumber);
}

StockItem readStockItem(std::string_view record) {
  StockItem item;
  for (int k = 1; k < kStockValueCount; ++k) item.values[k] = readNumber(record, *kValueFields[k]);
  for (int k = 1; k < kStockTextCount; ++k) item.texts[k] = readText(record, *kTextFields[k]);
  for (int m = 1; m <= 12; ++m) item.monthlyUsage[m] = readNumber(record, SF::kUsage[m - 1]);
  return item;
}

// A stored 0 at tier 2 gives 4 and a stored 6 stays 6; a tier outside 1-3 returns what was stored,
// which keeps the index inside the table.
float cartonBreakOrDefault(float stored, int tier) {
  static constexpr float kDefaultBreak[] = {0, 1, 4, 16};
  if (stored != 0 || tier < 1 || tier > 3) return stored;
  return kDefaultBreak[tier];
}

// State values 14 and 15 are not written here and keep what they held before the load.
void loadStockIntoState(SharedState& state, std::string_view record) {
  state.stockFieldBuffers = fullRecord(record);
  const StockItem item = readStockItem(state.stockFieldBuffers);
  for (int k = 1; k <= kLastRecordOrderValue; ++k) state.stockValues[k] = item.values[k];
  for (int tier = 1; tier <= 3; ++tier) {
    const int k = kFirstBreakValue - 1 + tier;
    state.stockValues[k] = cartonBreakOrDefault(item.values[k], tier);
  }
  for (int k = 1; k < kStockTextCount; ++k) state.stockTexts[k] = item.texts[k];
}

std::string encodeStockItem(const StockItem& item, std::string_view recordAsRead) {
  std::string record = fullRecord(recordAsRead);
  for (int k = 1; k < kStockValueCount; ++k) encodeNumber(record, *kValueFields[k], item.values[k]);
  for (int k = 1; k < kStockTextCount; ++k) encodeText(record, *kTextFields[k], item.texts[k]);
  for (int m = 1; m <= 12; ++m) encodeNumber(record, SF::kUsage[m - 1], item.monthlyUsage[m]);
  writeText(record, SF::kRecordEnd, kStockRecordEnd);
  return record;
}

// Calls lockRecord once, without the waiting retry, so a refusal reaches the caller with nothing
// written. The call stands before the try because a lock that was not obtained must not be
// released.
void writeStockRecord(RecordFile& file, int64_t n, const std::string& bytes) {
  file.lockRecord(n);
  try {
    file.write(n, bytes);
  } catch (...) {
    file.unlockRecord(n);
    throw;
  }
  file.unlockRecord(n);
}

std::optional<StockItem> updateStockRecord(RecordFile& file, int64_t n, Clock& clock,
                                           const std::function<void(StockItem&)>& change) {
  lockRecordWaiting(file, n, clock);
  std::optional<StockItem> item;
  try {
    // Read only once the lock is held: a copy read earlier could miss another station's change,
    // and the write would then undo it.
    const std::string record = file.read(n);
    if (isLiveStockItem(record, n)) {
      item = readStockItem(record);
      change(*item);
      file.write(n, encodeStockItem(*item, record));
    }
  } catch (...) {
    // A failing unlock is swallowed so that the first error, from the read, the change or the
    // write, is the one the caller gets.
    try {
      file.unlockRecord(n);
    } catch (...) {
    }
    throw;
  }
  file.unlockRecord(n);
  return item;
}

float StockCatalogue::stockManagerLimit() const { return basicVal(fields[2]); }
float StockCatalogue::modificationsLimit() const { return basicVal(fields[4]); }

StockCatalogue readStockCatalogue(std::string_view record1) {
  StockCatalogue catalogue;
  for (int k = 1; k <= 8; ++k) catalogue.fields[k] = readText(record1, kCatalogueFields[k - 1]);
  return catalogue;
}

// "C:\EST\STOCK.DAT" gives "C:STOCKCAT.DAT": no backslash follows the drive, so DOS and Windows
// look in the current directory of that drive.
std::string stockCataloguePath(std::string_view stockFilePath) {
  const bool hasDrive = stockFilePath.size() >= 2 && stockFilePath[1] == ':';
  return std::string(hasDrive ? stockFilePath.substr(0, 2) : std::string_view()) +
         kStockCatalogueFileName;
}

}  // namespace est
