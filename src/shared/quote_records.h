#pragma once
// The records of a saved quote: records A-E of the quote file, records A-E of the quote detail
// file and the quote index record, field by field, with the pure functions that fill them from the
// shared state on a save and copy them back on a retrieve.
//
// The five records of a file are written through one record buffer, so a byte that a record does
// not set carries what the record before it left there. The builders reproduce that: record B
// starts as a copy of record A, C of B, and so on; record A sets every byte of its own.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/quote_slots.h"
#include "shared/record_layout.h"
#include "shared/shared_state.h"

namespace est {

inline constexpr int kIndexFileRecordLength = 28;
inline constexpr size_t kDescriptionInRecordB = 48;
inline constexpr size_t kDescriptionInDetail = 225;  // characters 1-128 in record C, 129-225 in D
inline constexpr int kProductionItemCount = 96;

namespace detail {
inline constexpr FieldNames kBookValueNames = numberedNames("bookValue");
inline constexpr FieldNames kOptionNames = numberedNames("option");
inline constexpr FieldNames kItemNames = numberedNames("item");
inline constexpr FieldNames kPressTextNames = numberedNames("pressText");
inline constexpr FieldNames kCartonBreakNames = numberedNames("cartonBreak");
inline constexpr FieldNames kCostPerMNames = numberedNames("costPerM");
inline constexpr FieldNames kPriceNames = numberedNames("priceQty");
inline constexpr FieldNames kColumnCNames = numberedNames("columnC");
}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Quote file

struct QuoteAField {
  static constexpr Field kMarker = kSlotMarker;
  static constexpr Field kQuoteNumber{"quoteNumber", 2, 8, Encoding::Text};
  static constexpr Field kCustomerName{"customerName", 10, 25, Encoding::Text};
  static constexpr Field kAddressLine1{"addressLine1", 35, 25, Encoding::Text};
  static constexpr Field kAddressLine2{"addressLine2", 60, 25, Encoding::Text};
  static constexpr Field kAddressLine3{"addressLine3", 85, 25, Encoding::Text};
  static constexpr Field kPhone{"phone", 110, 12, Encoding::Text};
  static constexpr Field kCaliper{"caliper", 122, 4, Encoding::Single};
  static constexpr Field kColumnC11{detail::kColumnCNames[11], 126, 2, Encoding::Int16};
};

struct QuoteBField {
  static constexpr Field kBookMode{"bookMode", 0, 2, Encoding::Int16};
  static constexpr Field kDescription{"description", 2, 48, Encoding::Text};
  static constexpr Field kPressNumber{"pressNumber", 50, 2, Encoding::Int16};
  static constexpr Field kFinishedWidth{"finishedWidth", 52, 4, Encoding::Single};
  static constexpr Field kFinishedDepth{"finishedDepth", 56, 4, Encoding::Single};
  static constexpr Field kPressSheetWidth{"pressSheetWidth", 60, 4, Encoding::Single};
  static constexpr Field kPressSheetDepth{"pressSheetDepth", 64, 4, Encoding::Single};
  static constexpr Field kPressRuns{"pressRuns", 68, 2, Encoding::Int16};
  static constexpr Field kDifficulty{"difficulty", 70, 2, Encoding::Int16};
  static constexpr Field kPressSheets{"pressSheets", 72, 2, Encoding::Int16};
  static constexpr Field kQuantity1{"quantity1", 74, 4, Encoding::Single};
  static constexpr Field kQuantity2{"quantity2", 78, 4, Encoding::Single};
  static constexpr Field kQuantity3{"quantity3", 82, 4, Encoding::Single};
  static constexpr Field kQuantity4{"quantity4", 86, 4, Encoding::Single};
  // The stock number with the start of its option, or the stock cost as number text.
  static constexpr Field kStock{"stock", 90, 6, Encoding::Text};
  static constexpr Field kMetalPlates{"metalPlates", 96, 2, Encoding::Int16};
  static constexpr Field kOtherPlates{"otherPlates", 98, 2, Encoding::Int16};
  static constexpr Field kSides{"sides", 100, 2, Encoding::Int16};
  static constexpr Field kUpCount{"upCount", 102, 2, Encoding::Int16};
  static constexpr Field kWashUps{"washUps", 104, 2, Encoding::Int16};
  static constexpr Field kExtraMarkupPct{"extraMarkupPct", 106, 2, Encoding::Int16};
  // bookValues k = 1..6
  static constexpr Field bookValue(int k) {
    return {detail::kBookValueNames[k], static_cast<uint16_t>(108 + 2 * (k - 1)), 2, Encoding::Int16};
  }
  static constexpr Field kOnCount{"onCount", 120, 2, Encoding::Int16};
  static constexpr Field kFixedCostFlag{"fixedCostFlag", 122, 1, Encoding::Text};
};

struct QuoteCField {
  static constexpr Field kMakeReadyHours{"makeReadyHours", 0, 4, Encoding::Single};
  static constexpr Field kCameraCost{"cameraCost", 4, 4, Encoding::Single};
  static constexpr Field kTypeCost{"typeCost", 8, 4, Encoding::Single};
  static constexpr Field kArtCost{"artCost", 12, 4, Encoding::Single};
  static constexpr Field kInkCoverage{"inkCoverage", 16, 2, Encoding::Int16};
  static constexpr Field kMultiStock{"multiStock", 18, 4, Encoding::Single};
  static constexpr Field kColumnC2{detail::kColumnCNames[2], 22, 4, Encoding::Single};
  static constexpr Field kColumnC3{detail::kColumnCNames[3], 26, 4, Encoding::Single};
  static constexpr Field kPadding{"padding", 30, 4, Encoding::Single};
  static constexpr Field kColumnC5{detail::kColumnCNames[5], 34, 4, Encoding::Single};
  static constexpr Field kTrimEntry{"trimEntry", 38, 10, Encoding::Text};
  static constexpr Field kColumnC7{detail::kColumnCNames[7], 48, 4, Encoding::Single};
  static constexpr Field kColumnC8{detail::kColumnCNames[8], 52, 4, Encoding::Single};
  static constexpr Field kColumnC9{detail::kColumnCNames[9], 56, 4, Encoding::Single};
  static constexpr Field kColumnC10{detail::kColumnCNames[10], 60, 4, Encoding::Single};
  static constexpr Field kSaveDate{"saveDate", 64, 8, Encoding::Text};
  static constexpr Field kDueDate{"dueDate", 72, 8, Encoding::Text};
  static constexpr Field kAccountNumber{"accountNumber", 80, 9, Encoding::Text};
  // The total price of quantity q = 1..4.
  static constexpr Field price(int q) {
    return {detail::kPriceNames[q], static_cast<uint16_t>(89 + 4 * (q - 1)), 4, Encoding::Single};
  }
  static constexpr Field kTaxFlag{"taxFlag", 105, 1, Encoding::Text};
  static constexpr Field kJobNumber{"jobNumber", 106, 9, Encoding::Text};
  static constexpr Field kSalesmanCode{"salesmanCode", 115, 2, Encoding::Text};
  static constexpr Field kUserWorkAndTurn{"userWorkAndTurn", 121, 2, Encoding::Int16};
  static constexpr Field kWorkAndTurn{"workAndTurn", 123, 2, Encoding::Int16};
  static constexpr Field kOverrunEntry{"overrunEntry", 125, 3, Encoding::Text};
};

struct QuoteDField {
  // optionEntries k = 8..22: 10 characters for 8-10, 8 for 11-22.
  static constexpr Field option(int k) {
    return k <= 10
               ? Field{detail::kOptionNames[k], static_cast<uint16_t>(2 + 10 * (k - 8)), 10, Encoding::Text}
               : Field{detail::kOptionNames[k], static_cast<uint16_t>(32 + 8 * (k - 11)), 8, Encoding::Text};
  }
};

struct QuoteEField {
  // optionEntries k = 1..7; 1 is the list of ink colours.
  static constexpr Field option(int k) {
    constexpr uint16_t offsets[] = {0, 2, 21, 29, 37, 45, 50, 55};
    constexpr uint16_t widths[] = {0, 19, 8, 8, 8, 5, 5, 5};
    return {detail::kOptionNames[k], offsets[k], widths[k], Encoding::Text};
  }
  static constexpr Field kSlotNumber{"slotNumber", 60, 2, Encoding::Int16};
  static constexpr Field kCarriedValue{"carriedValue", 62, 4, Encoding::Single};
  static constexpr Field kPricingMethod{"pricingMethod", 66, 4, Encoding::Single};
  static constexpr Field kStockSuffix{"stockSuffix", 70, 8, Encoding::Text};
  static constexpr Field kCameraHours{"cameraHours", 78, 4, Encoding::Single};
  static constexpr Field kTypesettingHours{"typesettingHours", 82, 4, Encoding::Single};
  static constexpr Field kArtMinutes{"artMinutes", 86, 4, Encoding::Single};
  // The eight department mark-ups, each followed by ",", then the mark-ups-set mark.
  static constexpr Field kMarkupList{"markupList", 90, 35, Encoding::Text};
  static constexpr Field kColorCoverage{"colorCoverage", 125, 2, Encoding::Int16};
};

// ---------------------------------------------------------------------------------------------
// Quote detail file

struct DetailField {
  // productionItems k = 1..64 in record A, 65..96 in record B.
  static constexpr Field item(int k) {
    return {detail::kItemNames[k], static_cast<uint16_t>(2 * ((k - 1) % 64)), 2, Encoding::Int16};
  }
  static constexpr Field kDescriptionStart{"descriptionStart", 0, 128, Encoding::Text};  // C
  // Record D.
  static constexpr Field kDescriptionEnd{"descriptionEnd", 0, 97, Encoding::Text};
  static constexpr Field kSlotNumber{"slotNumber", 97, 4, Encoding::Single};
  static constexpr Field kWeightPerM{"weightPerM", 101, 4, Encoding::Single};
  static constexpr Field kMPerCarton{"mPerCarton", 105, 4, Encoding::Single};
  // Cost per thousand parent sheets at carton tier t = 1..3.
  static constexpr Field costPerM(int t) {
    return {detail::kCostPerMNames[t], static_cast<uint16_t>(109 + 4 * (t - 1)), 4, Encoding::Single};
  }
  static constexpr Field kStockCaliper{"stockCaliper", 121, 4, Encoding::Single};
  // Record E.
  static constexpr Field kPressDescription{"pressDescription", 0, 10, Encoding::Text};
  // pressStrings k = 4..7.
  static constexpr Field pressText(int k) {
    return {detail::kPressTextNames[k], static_cast<uint16_t>(10 + 6 * (k - 4)), 6, Encoding::Text};
  }
  static constexpr Field kContact{"contact", 34, 26, Encoding::Text};  // "*" and the name
  // The carton count of tier t = 1..3.
  static constexpr Field cartonBreak(int t) {
    return {detail::kCartonBreakNames[t], static_cast<uint16_t>(60 + 2 * (t - 1)), 2, Encoding::Int16};
  }
  static constexpr Field kStockNumberText{"stockNumber", 66, 6, Encoding::Text};
  static constexpr Field kStockDescription{"stockDescription", 72, 22, Encoding::Text};
  static constexpr Field kParentSize{"parentSize", 94, 13, Encoding::Text};
  static constexpr Field kStockColour{"stockColour", 107, 7, Encoding::Text};
};

// ---------------------------------------------------------------------------------------------
// Quote index file

struct IndexField {
  static constexpr Field kSlotNumber{"slotNumber", 0, 2, Encoding::Int16};
  static constexpr Field kQuoteNumber{"quoteNumber", 2, 9, Encoding::Text};
  static constexpr Field kJobNumber{"jobNumber", 11, 9, Encoding::Text};
  static constexpr Field kDueDate{"dueDate", 20, 8, Encoding::Text};
};

// Record k = 1 (A) .. 5 (E) of a slot.
const RecordLayout& quoteRecordLayout(int k);
const RecordLayout& detailRecordLayout(int k);
const RecordLayout& indexRecordLayout();

// ---------------------------------------------------------------------------------------------
// Building the records of a save

struct QuoteRecords {
  std::array<std::string, 5> record;  // A .. E, 128 bytes each
  std::string& operator[](int k) { return record[k - 1]; }
  const std::string& operator[](int k) const { return record[k - 1]; }
};
using DetailRecords = QuoteRecords;

// The int16 slot number of record E and the index: n, or -1 above 32767.
float slotNumberField(int64_t slot);

// The stock field of record B and the start of the stock option that record E keeps.
struct QuoteStockField {
  std::string field;   // the 6 characters of record B
  std::string suffix;  // record E's stock option suffix ("" when none)
  // True when the field holds the stock cost; the save then keeps that text as the replaced
  // stock entry (entryTexts 3).
  bool holdsCost = false;
};
QuoteStockField stockFieldFor(const SharedState& s);
// A stock number of four or five digits ends at a "/" in position 5 or 6 ("0012/", "00012/$");
// a stock field without one holds the stock cost.
bool holdsStockNumber(std::string_view stockText);

// The five quote records of slot `slot`, with the carried value for record E. The save's own
// changes to the state happen here as well: quoteHeader 13 becomes the slot number text, and
// when the stock field holds the stock cost, entryTexts 3 becomes that text.
QuoteRecords buildQuoteRecords(SharedState& s, int64_t slot, float carriedValue);
DetailRecords buildDetailRecords(const SharedState& s, int64_t slot);
std::string buildIndexRecord(const SharedState& s, int64_t slot);

// The file header kept in record E of slot 1: the slot saved last and its carried value.
void setFileHeader(std::string& record5, int64_t savedSlot, float carriedValue);

// A production menu entry as stored (the last entry of each group of 8 keeps one decimal) and as
// read back.
float storedProductionItem(int k, std::string_view text);
std::string loadedProductionItem(int k, float stored);

// ---------------------------------------------------------------------------------------------
// Loading the records of a slot

// The quote filing program's retrieve of slot `slot`.
struct FilingLoad {
  float carriedValue = 0;  // record E's carried value, which the filing program keeps for its run
  // The book sections must be recomputed from the press record (bookMode 1 and 1 <= bookValues 1
  // < 1000); otherwise the load has set bookValues 1-6 to 0.
  bool recomputeSections = false;
};
// With recordAOnly (the customer replacement pass), only record A is read.
FilingLoad loadQuoteSlot(SharedState& s, const QuoteRecords& q, int64_t slot, bool recordAOnly = false);
// The detail part of a retrieve: production items, the rest of a long description (when the
// first 45 characters show the detail belongs to this quote), press texts for pressNumber >= 11,
// and the contact name.
void loadQuoteDetail(SharedState& s, const DetailRecords& d);
// The stock values and texts kept in detail records D and E, which only the worksheet program's
// retrieve reads back.
void loadDetailStock(SharedState& s, const DetailRecords& d);

// The worksheet program's retrieve of records A-E into the worksheet.
struct WorksheetLoad {
  int64_t slot = 0;
  bool archive = false;     // read from a data set of the archive (RQn)
  bool partSwitch = false;  // switching to another part of a multi-part job
  std::string macroLine6;   // line 6 of the settings file: how stored mark-ups are taken
};
struct WorksheetLoadResult {
  bool jobMismatch = false;  // the stored job number differs from the worksheet's
};
WorksheetLoadResult loadQuoteIntoWorksheet(SharedState& s, const QuoteRecords& q, const WorksheetLoad& how);

// The index record as read.
struct IndexEntry {
  float slotNumber = 0;
  std::string quoteNumber;
  std::string jobNumber;
  std::string dueDate;
};
IndexEntry readIndexEntry(std::string_view record);

// The whole description of a quote: the description record B keeps (its first 48 characters),
// continued from the detail file when detail record C begins with the same 45 characters (a
// detail record left from another quote in the same slot does not).
std::string wholeDescription(std::string_view recordBDescription, std::string_view detailC, std::string_view detailD);
// The rule of it: record B's description (trailing blanks off) goes on in the detail file.
bool descriptionGoesOn(std::string_view recordBDescription, std::string_view detailC);

// The text of an option entry as loaded: cut before its first pair of blanks.
std::string cutAtDoubleBlank(std::string_view text);

}  // namespace est
