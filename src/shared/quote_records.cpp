/*
 * Converts between the shared worksheet state and the fixed-length records of the quote, detail
 * and index files. On a save the quote records, and likewise the detail records, are built in
 * order: each after the first starts as a copy of the one before it and then sets its own fields.
 * Two retrieves read the quote records back with common helpers: loadQuoteSlot, and
 * loadQuoteIntoWorksheet, which keeps some entries already on the worksheet. Quote records must be
 * loaded before loadQuoteDetail, which relies on the press number and description they bring.
 */
#include "shared/quote_records.h"

#include <algorithm>

#include "shared/encoding.h"
#include "shared/numbers.h"

namespace est {

namespace {

constexpr uint16_t kLength = kQuoteFileRecordLength;

// ---------------------------------------------------------------------------------------------
// Layouts, in record order

using A = QuoteAField;
using B = QuoteBField;
using C = QuoteCField;
using D = QuoteDField;
using E = QuoteEField;

constexpr Field kRecordAFields[] = {A::kMarker,       A::kQuoteNumber,  A::kCustomerName,
                                    A::kAddressLine1, A::kAddressLine2, A::kAddressLine3,
                                    A::kPhone,        A::kCaliper,      A::kColumnC11};

constexpr Field kRecordBFields[] = {
    B::kBookMode,        B::kDescription,     B::kPressNumber, B::kFinishedWidth, B::kFinishedDepth,
    B::kPressSheetWidth, B::kPressSheetDepth, B::kPressRuns,   B::kDifficulty,    B::kPressSheets,
    B::kQuantity1,       B::kQuantity2,       B::kQuantity3,   B::kQuantity4,     B::kStock,
    B::kMetalPlates,     B::kOtherPlates,     B::kSides,       B::kUpCount,       B::kWashUps,
    B::kExtraMarkupPct,  B::bookValue(1),     B::bookValue(2), B::bookValue(3),   B::bookValue(4),
    B::bookValue(5),     B::bookValue(6),     B::kOnCount,     B::kFixedCostFlag};

constexpr Field kRecordCFields[] = {
    C::kMakeReadyHours,  C::kCameraCost,  C::kTypeCost,      C::kArtCost,   C::kInkCoverage,
    C::kMultiStock,      C::kColumnC2,    C::kColumnC3,      C::kPadding,   C::kColumnC5,
    C::kTrimEntry,       C::kColumnC7,    C::kColumnC8,      C::kColumnC9,  C::kColumnC10,
    C::kSaveDate,        C::kDueDate,     C::kAccountNumber, C::price(1),   C::price(2),
    C::price(3),         C::price(4),     C::kTaxFlag,       C::kJobNumber, C::kSalesmanCode,
    C::kUserWorkAndTurn, C::kWorkAndTurn, C::kOverrunEntry};

constexpr std::array<Field, 15> kRecordDFields = [] {
  std::array<Field, 15> f{};
  for (int k = 8; k <= 22; ++k) f[k - 8] = D::option(k);
  return f;
}();

constexpr Field kRecordEFields[] = {
    E::option(1),         E::option(2),      E::option(3),    E::option(4),
    E::option(5),         E::option(6),      E::option(7),    E::kSlotNumber,
    E::kCarriedValue,     E::kPricingMethod, E::kStockSuffix, E::kCameraHours,
    E::kTypesettingHours, E::kArtMinutes,    E::kMarkupList,  E::kColorCoverage};

constexpr std::array<Field, 64> kDetailAFields = [] {
  std::array<Field, 64> f{};
  for (int k = 1; k <= 64; ++k) f[k - 1] = DetailField::item(k);
  return f;
}();

constexpr std::array<Field, 32> kDetailBFields = [] {
  std::array<Field, 32> f{};
  for (int k = 65; k <= 96; ++k) f[k - 65] = DetailField::item(k);
  return f;
}();

constexpr Field kDetailCFields[] = {DetailField::kDescriptionStart};

constexpr Field kDetailDFields[] = {DetailField::kDescriptionEnd, DetailField::kSlotNumber,
                                    DetailField::kWeightPerM,     DetailField::kMPerCarton,
                                    DetailField::costPerM(1),     DetailField::costPerM(2),
                                    DetailField::costPerM(3),     DetailField::kStockCaliper};

constexpr Field kDetailEFields[] = {
    DetailField::kPressDescription, DetailField::pressText(4),      DetailField::pressText(5),
    DetailField::pressText(6),      DetailField::pressText(7),      DetailField::kContact,
    DetailField::cartonBreak(1),    DetailField::cartonBreak(2),    DetailField::cartonBreak(3),
    DetailField::kStockNumberText,  DetailField::kStockDescription, DetailField::kParentSize,
    DetailField::kStockColour};

constexpr Field kIndexFields[] = {IndexField::kSlotNumber, IndexField::kQuoteNumber, IndexField::kJobNumber,
                                  IndexField::kDueDate};

template <size_t N>
constexpr bool sound(const std::array<Field, N>& f, uint16_t length) {
  Field plain[N]{};
  for (size_t i = 0; i < N; ++i) plain[i] = f[i];
  return layoutIsSound(plain, length);
}

static_assert(layoutIsSound(kRecordAFields, kLength));
static_assert(layoutIsSound(kRecordBFields, kLength));
static_assert(layoutIsSound(kRecordCFields, kLength));
static_assert(sound(kRecordDFields, kLength));
// The options must end exactly on the record's last byte; a changed width or count stops the build
// here.
static_assert(kRecordDFields.back().offset + kRecordDFields.back().width == kLength);
static_assert(layoutIsSound(kRecordEFields, kLength));
static_assert(sound(kDetailAFields, kLength));
static_assert(kDetailAFields.back().offset + kDetailAFields.back().width == kLength);
static_assert(sound(kDetailBFields, kLength));
static_assert(layoutIsSound(kDetailCFields, kLength));
static_assert(layoutIsSound(kDetailDFields, kLength));
static_assert(layoutIsSound(kDetailEFields, kLength));
static_assert(layoutIsSound(kIndexFields, kIndexFileRecordLength));
static_assert(A::kColumnC11.offset + A::kColumnC11.width == kLength, "record A sets every byte");

const RecordLayout kQuoteLayouts[5] = {{"quote record A", kLength, kRecordAFields},
                                       {"quote record B", kLength, kRecordBFields},
                                       {"quote record C", kLength, kRecordCFields},
                                       {"quote record D", kLength, kRecordDFields},
                                       {"quote record E", kLength, kRecordEFields}};

const RecordLayout kDetailLayouts[5] = {{"detail record A", kLength, kDetailAFields},
                                        {"detail record B", kLength, kDetailBFields},
                                        {"detail record C", kLength, kDetailCFields},
                                        {"detail record D", kLength, kDetailDFields},
                                        {"detail record E", kLength, kDetailEFields}};

const RecordLayout kIndexLayout{"quote index", kIndexFileRecordLength, kIndexFields};

// ---------------------------------------------------------------------------------------------
// Small text rules

std::string rtrimBlanks(std::string_view t) {
  size_t n = t.size();
  while (n > 0 && t[n - 1] == ' ') --n;
  return std::string(t.substr(0, n));
}

// The text before the first "/", the whole text when it has none.
std::string beforeSlash(std::string_view t) { return std::string(t.substr(0, t.find('/'))); }

// The text after the first "/", the whole text when it has none.
std::string afterSlash(std::string_view t) {
  const size_t slash = t.find('/');
  return std::string(slash == std::string_view::npos ? t : t.substr(slash + 1));
}

// Anything under least becomes 0, not least: with a least of 0.01, a stored 0.004 or -3 gives 0.
float clampBelow(float v, float least) { return v < least ? 0.0f : v; }

// Zeroes the four arrays from index from onwards. Both retrieves call this before they read the
// prices, because element 31, where resultTotal keeps a total, is among those cleared.
void clearResults(SharedState& s, size_t from) {
  for (auto* a : {&s.resultsQty1, &s.resultsQty2, &s.resultsQty3, &s.calcWork}) {
    for (size_t i = from; i < a->size(); ++i) (*a)[i] = 0;
  }
}

// The total price of quantity q = 1..4: quantity 4's stays in the working array.
template <class S>
auto& resultTotal(S& s, int q) {
  // Returns a reference, so the save reads a total through it and the retrieves assign one. Any q
  // other than 1 to 3 lands on the working array.
  switch (q) {
    case 1:
      return s.resultsQty1[31];
    case 2:
      return s.resultsQty2[31];
    case 3:
      return s.resultsQty3[31];
    default:
      return s.calcWork[31];
  }
}

// Options 8 to 22 come from record D and 1 to 7 from record E. Each is cut at its first double
// blank, so an option text cannot hold two blanks in a row.
void readOptions(SharedState& s, const QuoteRecords& q) {
  for (int k = 8; k <= 22; ++k) s.optionEntries[k] = cutAtDoubleBlank(readText(q[4], D::option(k)));
  for (int k = 1; k <= 7; ++k) s.optionEntries[k] = cutAtDoubleBlank(readText(q[5], E::option(k)));
}

// Fields common to both retrieves.
void readRecordA(SharedState& s, const std::string& a, bool identity, bool quoteNumber) {
  // identity lets the stored name, address and phone replace those in the state, and quoteNumber
  // does the same for the quote number; the caliper and the column value are read in either case.
  if (identity) {
    s.customerName() = readTrimmed(a, A::kCustomerName);
    s.addressLine1() = readTrimmed(a, A::kAddressLine1);
    s.addressLine2() = readTrimmed(a, A::kAddressLine2);
    s.addressLine3() = readTrimmed(a, A::kAddressLine3);
    s.phone() = readTrimmed(a, A::kPhone);
  }
  if (quoteNumber) s.quoteNumber() = readTrimmed(a, A::kQuoteNumber);
  s.caliper() = readNumber(a, A::kCaliper);
  s.wsColumn3[11] = readNumber(a, A::kColumnC11);
}

void readWorksheetOfRecordB(SharedState& s, const std::string& b) {
  s.pressNumber() = readNumber(b, B::kPressNumber);
  s.bookMode = readNumber(b, B::kBookMode);
  s.finishedWidth() = readNumber(b, B::kFinishedWidth);
  s.finishedDepth() = readNumber(b, B::kFinishedDepth);
  s.pressSheetWidth() = readNumber(b, B::kPressSheetWidth);
  s.pressSheetDepth() = readNumber(b, B::kPressSheetDepth);
  s.pressRuns() = readNumber(b, B::kPressRuns);
  s.difficulty() = readNumber(b, B::kDifficulty);
  s.pressSheets() = readNumber(b, B::kPressSheets);
  s.quantity1() = readNumber(b, B::kQuantity1);
  s.quantity2() = readNumber(b, B::kQuantity2);
  s.quantity3() = readNumber(b, B::kQuantity3);
  s.quantity4() = readNumber(b, B::kQuantity4);
  s.stockEntry() = readTrimmed(b, B::kStock);
  // Both go with the stock entry just replaced. A stock number left in replacedStockEntry could
  // make stockFieldFor store it with this quote at the next save.
  s.stockEntryBeforeWindow().clear();
  s.replacedStockEntry().clear();
  s.metalPlates() = readNumber(b, B::kMetalPlates);
  s.otherPlates() = readNumber(b, B::kOtherPlates);
  s.sides() = readNumber(b, B::kSides);
  s.upCount() = readNumber(b, B::kUpCount);
  s.washUps() = readNumber(b, B::kWashUps);
  s.extraMarkupPct() = readNumber(b, B::kExtraMarkupPct);
  s.onCount() = readNumber(b, B::kOnCount);
  for (int k = 1; k <= 6; ++k) s.bookValues[k] = readNumber(b, B::bookValue(k));
}

void readColumnsOfRecordC(SharedState& s, const std::string& c) {
  s.makeReadyHours() = readNumber(c, C::kMakeReadyHours);
  s.cameraCost() = readNumber(c, C::kCameraCost);
  s.typeCost() = readNumber(c, C::kTypeCost);
  s.artCost() = readNumber(c, C::kArtCost);
  s.inkCoverage() = readNumber(c, C::kInkCoverage);
  s.wsColumn3[2] = readNumber(c, C::kColumnC2);
  s.wsColumn3[3] = readNumber(c, C::kColumnC3);
  s.padding() = readNumber(c, C::kPadding);
  s.wsColumn3[5] = readNumber(c, C::kColumnC5);
  s.wsColumn3[7] = readNumber(c, C::kColumnC7);
  s.wsColumn3[8] = readNumber(c, C::kColumnC8);
  s.wsColumn3[9] = readNumber(c, C::kColumnC9);
  s.wsColumn3[10] = readNumber(c, C::kColumnC10);
}

// The entry can hold two numbers around a slash. Without a slash afterSlash returns the whole
// text, so an entry of "4" gives 4 for both trimCuts and cutCount.
void readTrim(SharedState& s, const std::string& c) {
  s.trimEntry() = readTrimmed(c, C::kTrimEntry);
  s.trimCuts() = basicVal(s.trimEntry());
  s.cutCount = basicVal(afterSlash(s.trimEntry()));
}

void readPrepress(SharedState& s, const std::string& e) {
  s.cameraHours() = clampBelow(readNumber(e, E::kCameraHours), 0.01f);
  s.typesettingHours() = clampBelow(readNumber(e, E::kTypesettingHours), 0.01f);
  s.artMinutes() = clampBelow(readNumber(e, E::kArtMinutes), 0.01f);
}

// Rejoins a stock number that stockFieldFor split. If record B gives "1234/5" and record E
// "/5678", the part before the slash plus the suffix is "1234/5678". A suffix without a leading
// slash leaves the entry alone, which is the case for a stored cost.
void readStockSuffix(SharedState& s, const std::string& e) {
  const std::string suffix = readTrimmed(e, E::kStockSuffix);
  if (!suffix.empty() && suffix[0] == '/') s.stockEntry() = beforeSlash(s.stockEntry()) + suffix;
}

void readColorCoverage(SharedState& s, const std::string& e) {
  const float v = readNumber(e, E::kColorCoverage);
  s.colorCoverage() = (v < 0 || v > 500) ? 0.0f : v;
}

}  // namespace

const RecordLayout& quoteRecordLayout(int k) { return kQuoteLayouts[k - 1]; }
const RecordLayout& detailRecordLayout(int k) { return kDetailLayouts[k - 1]; }
const RecordLayout& indexRecordLayout() { return kIndexLayout; }

// The slot in the form that record A's marker also has; used for record E, the file header and the
// index record, but not for detail record D.
float slotNumberField(int64_t slot) { return slotMarkerFor(slot); }

// Zero bytes at the end go first, then everything from the first pair of blanks: "AB C  D" gives
// "AB C". A single blank at the end stays, and a text that begins with two blanks comes back
// empty.
std::string cutAtDoubleBlank(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && text[n - 1] == '\0') --n;
  text = text.substr(0, n);
  return std::string(text.substr(0, text.find("  ")));
}

// ---------------------------------------------------------------------------------------------
// Save

bool holdsStockNumber(std::string_view stockText) {
  // True when four or five characters stand before the first slash, whatever they are: "1234/56"
  // passes, "12/34" does not. Without a slash find returns npos, which equals neither.
  const size_t slash = stockText.find('/');
  return slash == 4 || slash == 5;
}

// Decides what the stock field of a save holds. When the current entry has nine characters and the
// replaced one is a stock number, the replaced text is stored in two overlapping pieces:
// "1234/5678" gives the field "1234/5" and the suffix "/5678", which readStockSuffix joins again.
// Otherwise the field is the stock cost as text, the suffix is empty and holdsCost is set.
QuoteStockField stockFieldFor(const SharedState& s) {
  const std::string& replaced = s.replacedStockEntry();
  if (s.stockEntry().size() == 9 && holdsStockNumber(replaced)) {
    const size_t slash = replaced.find('/');
    return {replaced.substr(0, 6), replaced.substr(slash), false};
  }
  return {numberText(s.stockCost()), "", true};
}

// Items 8, 16, 24 and so on are multiplied by ten before rounding to keep their tenths: "2.5" is
// stored as 25 for k = 8. loadedProductionItem divides the same items again, so both must use the
// same test.
float storedProductionItem(int k, std::string_view text) {
  const float v = basicVal(text);
  return basicRound(k % 8 == 0 ? v * 10.0f : v);
}

std::string loadedProductionItem(int k, float stored) {
  return numberText(k % 8 == 0 ? stored / 10.0f : stored);
}

// Builds the five quote records and also changes the state: recordNumber takes the slot, and
// replacedStockEntry takes the cost text when that is what was stored. Records A to E go to places
// 1 to 5 of the result.
QuoteRecords buildQuoteRecords(SharedState& s, int64_t slot, float carriedValue) {
  s.recordNumber() = numberText(static_cast<float>(slot));
  QuoteRecords q;

  std::string a(kLength, ' ');
  writeNumber(a, A::kMarker, slotMarkerFor(slot));
  writeText(a, A::kQuoteNumber, s.quoteNumber());
  writeText(a, A::kCustomerName, s.customerName());
  writeText(a, A::kAddressLine1, s.addressLine1());
  writeText(a, A::kAddressLine2, s.addressLine2());
  writeText(a, A::kAddressLine3, s.addressLine3());
  writeText(a, A::kPhone, s.phone());
  writeNumber(a, A::kCaliper, s.caliper());
  writeNumber(a, A::kColumnC11, s.wsColumn3[11]);
  q[1] = a;

  // Starts from record A, not from blanks, so the bytes that B's own fields leave out repeat A's.
  // C, D and E follow the same rule; building one from blanks would change what is stored between
  // its fields.
  std::string b = a;
  writeNumber(b, B::kBookMode, s.bookMode);
  writeText(b, B::kDescription, rtrimBlanks(s.description()));
  writeNumber(b, B::kPressNumber, s.pressNumber());
  writeNumber(b, B::kFinishedWidth, s.finishedWidth());
  writeNumber(b, B::kFinishedDepth, s.finishedDepth());
  writeNumber(b, B::kPressSheetWidth, s.pressSheetWidth());
  writeNumber(b, B::kPressSheetDepth, s.pressSheetDepth());
  writeNumber(b, B::kPressRuns, s.pressRuns());
  writeNumber(b, B::kDifficulty, s.difficulty());
  writeNumber(b, B::kPressSheets, s.pressSheets());
  writeNumber(b, B::kQuantity1, s.quantity1());
  writeNumber(b, B::kQuantity2, s.quantity2());
  writeNumber(b, B::kQuantity3, s.quantity3());
  writeNumber(b, B::kQuantity4, s.quantity4());
  const QuoteStockField stock = stockFieldFor(s);
  writeText(b, B::kStock, stock.field);
  // This text has no slash, so unless replacedStockEntry changes again the next save finds no
  // stock number in it and stores the cost.
  if (stock.holdsCost) s.replacedStockEntry() = stock.field;
  writeNumber(b, B::kMetalPlates, s.metalPlates());
  writeNumber(b, B::kOtherPlates, s.otherPlates());
  writeNumber(b, B::kSides, s.sides());
  writeNumber(b, B::kUpCount, s.upCount());
  writeNumber(b, B::kWashUps, s.washUps());
  writeNumber(b, B::kExtraMarkupPct, s.extraMarkupPct());
  for (int k = 1; k <= 6; ++k) writeNumber(b, B::bookValue(k), s.bookValues[k]);
  writeNumber(b, B::kOnCount, s.onCount());
  writeText(b, B::kFixedCostFlag, s.fixedCostFlag());
  q[2] = b;

  std::string c = b;
  writeNumber(c, C::kMakeReadyHours, s.makeReadyHours());
  writeNumber(c, C::kCameraCost, s.cameraCost());
  writeNumber(c, C::kTypeCost, s.typeCost());
  writeNumber(c, C::kArtCost, s.artCost());
  writeNumber(c, C::kInkCoverage, s.inkCoverage());
  writeNumber(c, C::kMultiStock, s.multiStock());
  writeNumber(c, C::kColumnC2, s.wsColumn3[2]);
  writeNumber(c, C::kColumnC3, s.wsColumn3[3]);
  writeNumber(c, C::kPadding, s.padding());
  writeNumber(c, C::kColumnC5, s.wsColumn3[5]);
  writeText(c, C::kTrimEntry, s.trimEntry());
  writeNumber(c, C::kColumnC7, s.wsColumn3[7]);
  writeNumber(c, C::kColumnC8, s.wsColumn3[8]);
  writeNumber(c, C::kColumnC9, s.wsColumn3[9]);
  writeNumber(c, C::kColumnC10, s.wsColumn3[10]);
  writeText(c, C::kSaveDate, s.saveDate());
  writeText(c, C::kDueDate, s.dueDate());
  writeText(c, C::kAccountNumber, s.accountNumber());
  for (int qn = 1; qn <= 4; ++qn) writeNumber(c, C::price(qn), resultTotal(s, qn));
  writeText(c, C::kTaxFlag, s.taxFlag());
  writeText(c, C::kJobNumber, s.jobNumber());
  writeText(c, C::kSalesmanCode, s.salesmanCode());
  writeNumber(c, C::kUserWorkAndTurn, s.userWorkAndTurn());
  writeNumber(c, C::kWorkAndTurn, s.workAndTurn);
  writeText(c, C::kOverrunEntry, s.overrunEntry());
  q[3] = c;

  std::string d = c;
  for (int k = 8; k <= 22; ++k) writeText(d, D::option(k), s.optionEntries[k]);
  q[4] = d;

  std::string e = d;
  for (int k = 1; k <= 7; ++k) writeText(e, E::option(k), s.optionEntries[k]);
  writeNumber(e, E::kSlotNumber, slotNumberField(slot));
  writeNumber(e, E::kCarriedValue, carriedValue);
  writeNumber(e, E::kPricingMethod, s.pricingMethod());
  writeText(e, E::kStockSuffix, stock.suffix);
  writeNumber(e, E::kCameraHours, s.cameraHours());
  writeNumber(e, E::kTypesettingHours, s.typesettingHours());
  writeNumber(e, E::kArtMinutes, s.artMinutes());
  std::string markups;
  // Each of the eight values is followed by a comma even when empty, and the mark comes last:
  // "20,15,,,,,,,1" holds two markups and a mark of 1. The retrieves find a value by counting
  // commas, so a value must not contain one.
  for (int k = 1; k <= 8; ++k) markups += s.jobStrings[k] + ",";
  writeText(e, E::kMarkupList, markups + s.markupsSetMark());
  writeNumber(e, E::kColorCoverage, s.colorCoverage());
  q[5] = e;
  return q;
}

DetailRecords buildDetailRecords(const SharedState& s, int64_t slot) {
  DetailRecords d;
  std::string a(kLength, ' ');
  for (int k = 1; k <= 64; ++k) {
    writeNumber(a, DetailField::item(k), storedProductionItem(k, s.productionItems[k]));
  }
  d[1] = a;

  std::string b = a;
  for (int k = 65; k <= kProductionItemCount; ++k) {
    writeNumber(b, DetailField::item(k), storedProductionItem(k, s.productionItems[k]));
  }
  d[2] = b;

  const std::string& description = s.description();
  std::string c = b;
  writeText(c, DetailField::kDescriptionStart,
            description.substr(0, std::min<size_t>(description.size(), 128)));
  d[3] = c;

  std::string rd = c;
  writeText(rd, DetailField::kDescriptionEnd,
            description.size() > 128 ? std::string_view(description).substr(128) : std::string_view());
  // The plain slot number here, not the form slotNumberField gives.
  writeNumber(rd, DetailField::kSlotNumber, static_cast<float>(slot));
  writeNumber(rd, DetailField::kWeightPerM, s.stockValues[2]);
  writeNumber(rd, DetailField::kMPerCarton, s.stockValues[9]);
  // Elements 10 to 12; the carton breaks in record E come from 16 to 18. loadDetailStock uses the
  // same places, so the two must change together.
  for (int t = 1; t <= 3; ++t) writeNumber(rd, DetailField::costPerM(t), s.stockValues[9 + t]);
  writeNumber(rd, DetailField::kStockCaliper, s.stockValues[8]);
  d[4] = rd;

  std::string e = rd;
  // Press texts are stored for presses numbered 11 and up; below that these fields keep the bytes
  // copied from record D. loadQuoteDetail makes the same test, so it does not take those bytes for
  // texts.
  if (s.pressNumber() >= 11) {
    writeText(e, DetailField::kPressDescription, s.pressStrings[2]);
    for (int k = 4; k <= 7; ++k) writeText(e, DetailField::pressText(k), s.pressStrings[k]);
  }
  // The star marks the field as a contact; loadQuoteDetail ignores the field without it.
  writeText(e, DetailField::kContact, "*" + s.contactName());
  for (int t = 1; t <= 3; ++t) writeNumber(e, DetailField::cartonBreak(t), s.stockValues[15 + t]);
  writeText(e, DetailField::kStockNumberText, s.stockTexts[1]);
  writeText(e, DetailField::kStockDescription, s.stockTexts[2]);
  writeText(e, DetailField::kParentSize, s.stockTexts[3]);
  writeText(e, DetailField::kStockColour, s.stockTexts[4]);
  d[5] = e;
  return d;
}

std::string buildIndexRecord(const SharedState& s, int64_t slot) {
  std::string r(kIndexFileRecordLength, ' ');
  writeNumber(r, IndexField::kSlotNumber, slotNumberField(slot));
  writeText(r, IndexField::kQuoteNumber, s.quoteNumber());
  writeText(r, IndexField::kJobNumber, s.jobNumber());
  writeText(r, IndexField::kDueDate, s.dueDate());
  return r;
}

// Changes two fields of an existing record in place and leaves its other bytes alone. The header
// has these fields where quote record E has them.
void setFileHeader(std::string& record5, int64_t savedSlot, float carriedValue) {
  writeNumber(record5, E::kSlotNumber, slotNumberField(savedSlot));
  writeNumber(record5, E::kCarriedValue, carriedValue);
}

// ---------------------------------------------------------------------------------------------
// The quote filing program's retrieve

FilingLoad loadQuoteSlot(SharedState& s, const QuoteRecords& q, int64_t slot, bool recordAOnly) {
  // The results are cleared and the slot is noted even when only record A is wanted; in that case
  // the remaining worksheet fields keep their earlier values and the result its defaults.
  FilingLoad out;
  clearResults(s, 0);
  s.recordNumber() = numberText(static_cast<float>(slot));
  readRecordA(s, q[1], true, true);
  if (recordAOnly) return out;

  const std::string& b = q[2];
  s.description() = trimField(readText(b, B::kDescription));
  readWorksheetOfRecordB(s, b);
  if (readText(b, B::kFixedCostFlag) == "F") s.fixedCostFlag() = "F";

  const std::string& c = q[3];
  readColumnsOfRecordC(s, c);
  s.multiStock() = readNumber(c, C::kMultiStock);
  readTrim(s, c);
  s.saveDate() = readTrimmed(c, C::kSaveDate);
  s.dueDate() = readTrimmed(c, C::kDueDate);
  s.accountNumber() = readTrimmed(c, C::kAccountNumber);
  s.taxFlag() = readTrimmed(c, C::kTaxFlag);
  s.salesmanCode() = readTrimmed(c, C::kSalesmanCode);
  const std::string job = readTrimmed(c, C::kJobNumber);
  // A quotation filed without a job number comes back without one: the job number the worksheet
  // held before belongs to another job, and kept here it would make the quotation that job.
  if (basicVal(job) > 0) {
    s.jobNumber() = job;
  } else {
    s.jobNumber().clear();
  }
  // The job number is tested second and wins: a quote with both numbers ends in mode 3, one with
  // just a quote number in mode 2, and with neither the mode stays as it was.
  if (basicVal(s.quoteNumber()) > 0) s.estimateMode = 2;
  if (basicVal(s.jobNumber()) > 0) s.estimateMode = 3;
  for (int qn = 1; qn <= 4; ++qn) resultTotal(s, qn) = readNumber(c, C::price(qn));

  readOptions(s, q);

  const std::string& e = q[5];
  s.savedSlot = static_cast<float>(slot);
  out.carriedValue = readNumber(e, E::kCarriedValue);
  s.pricingMethod() = readNumber(e, E::kPricingMethod);
  readStockSuffix(s, e);
  readPrepress(s, e);
  const std::string list = readText(e, E::kMarkupList);
  // A list without a comma leaves the markups and the mark as they are. In "20,15,,,,,,,1" the
  // loop stores "20", "15" and six empty texts, and what is left after the eighth comma is the
  // mark; anything but 1 there becomes "0".
  if (list.find(',') != std::string::npos) {
    std::string_view rest = list;
    for (int k = 1; k <= 8; ++k) {
      const size_t comma = rest.find(',');
      if (comma == std::string_view::npos) break;
      s.jobStrings[k] = std::string(rest.substr(0, comma));
      rest = rest.substr(comma + 1);
    }
    s.markupsSetMark() = basicVal(rest) == 1 ? "1" : "0";
  }
  readColorCoverage(s, e);

  s.retrievedFlag = 1;
  const float firstSegment = s.segmentRuns();
  // The six book values just read from record B stay only in book mode 1 with a first segment from
  // 1 to below 1000, and the caller is then told to recompute the sections. Otherwise they are
  // zeroed.
  if (s.bookMode == 1 && firstSegment >= 1 && firstSegment < 1000) {
    out.recomputeSections = true;
  } else {
    for (int k = 1; k <= 6; ++k) s.bookValues[k] = 0;
  }
  return out;
}

// Tells whether the detail file holds the longer form of this description: both must begin with
// the same 45 characters. The answer is no for a description shorter than that.
bool descriptionGoesOn(std::string_view description, std::string_view detailC) {
  constexpr size_t kAgreeing = 45;
  // A detail record left from another quote in the same slot does not begin like this one.
  return description.size() >= kAgreeing && detailC.size() >= kAgreeing &&
         description.substr(0, kAgreeing) == detailC.substr(DetailField::kDescriptionStart.offset, kAgreeing);
}

std::string wholeDescription(std::string_view description, std::string_view detailC, std::string_view detailD) {
  if (!descriptionGoesOn(description, detailC)) return std::string(description);
  // Both parts are read untrimmed and trimmed only once joined; otherwise a blank at character
  // 128, between two words, would be lost.
  return trimField(readText(detailC, DetailField::kDescriptionStart) + readText(detailD, DetailField::kDescriptionEnd));
}

// Run this after the quote records are loaded: the press number decides whether press texts are
// read, and the description is compared with the detail file's. The stock values are left to
// loadDetailStock.
void loadQuoteDetail(SharedState& s, const DetailRecords& d) {
  for (int k = 1; k <= kProductionItemCount; ++k) {
    s.productionItems[k] = loadedProductionItem(k, readNumber(d[k <= 64 ? 1 : 2], DetailField::item(k)));
  }
  s.description() = wholeDescription(s.description(), d[3], d[4]);
  const std::string& e = d[5];
  if (s.pressNumber() >= 11) {
    s.pressDescription() = readTrimmed(e, DetailField::kPressDescription);
    for (int k = 4; k <= 7; ++k) s.pressStrings[k] = readTrimmed(e, DetailField::pressText(k));
  }
  const std::string contact = readText(e, DetailField::kContact);
  if (contact[0] == '*') s.contactName() = trimField(contact.substr(1));
}

// Reads the stock data back into the elements buildDetailRecords wrote them from, and touches
// nothing else of the state.
void loadDetailStock(SharedState& s, const DetailRecords& d) {
  const std::string& rd = d[4];
  s.stockValues[2] = readNumber(rd, DetailField::kWeightPerM);
  s.stockValues[9] = readNumber(rd, DetailField::kMPerCarton);
  for (int t = 1; t <= 3; ++t) s.stockValues[9 + t] = readNumber(rd, DetailField::costPerM(t));
  s.stockValues[8] = readNumber(rd, DetailField::kStockCaliper);
  const std::string& e = d[5];
  for (int t = 1; t <= 3; ++t) s.stockValues[15 + t] = readNumber(e, DetailField::cartonBreak(t));
  s.stockTexts[1] = readTrimmed(e, DetailField::kStockNumberText);
  s.stockTexts[2] = readTrimmed(e, DetailField::kStockDescription);
  s.stockTexts[3] = readTrimmed(e, DetailField::kParentSize);
  s.stockTexts[4] = readTrimmed(e, DetailField::kStockColour);
}

// ---------------------------------------------------------------------------------------------
// The worksheet program's retrieve

namespace {

// The stored job number with at most one blank or control character taken off each end, then
// zero-padded on the left to 8 characters.
std::string normalisedJobNumber(std::string t) {
  // The cast keeps bytes from 0x80 up from counting as negative, and so as control characters.
  if (!t.empty() && static_cast<unsigned char>(t.back()) < '!') t.pop_back();
  if (!t.empty() && static_cast<unsigned char>(t.front()) < '!') t.erase(0, 1);
  // " 4521 " has become "4521" by now and turns into "00004521"; a text of eight or more
  // characters is neither padded nor cut.
  if (t.size() < 8) t.insert(0, 8 - t.size(), '0');
  return t;
}

// macroLine6 decides what the stored list may replace. Read as 0, the values are taken only when
// the stored mark is 1; as 1, they are taken and the mark tells afterwards whether one differed;
// from 2 up, none is taken. Unlike in loadQuoteSlot, an empty place keeps the markup the state
// has.
void takeStoredMarkups(SharedState& s, std::string list, std::string_view macroLine6) {
  if (list.find(',') == std::string::npos) {
    s.markupsSetMark() = "0";
    return;
  }
  while (list.size() > 1 && static_cast<unsigned char>(list.back()) < '!') list.pop_back();
  const float how = basicVal(macroLine6);
  std::string mark = list.empty() ? std::string() : list.substr(list.size() - 1);
  if (basicVal(mark) != 1 || macroLine6 == "2") mark.clear();
  // Set before the loop, which reads it when how is 0.
  s.markupsSetMark() = mark;
  bool changed = false;
  std::string_view rest = list;
  for (int i = 1; i <= 8; ++i) {
    const size_t comma = rest.find(',');
    if (comma == std::string_view::npos) break;
    if (how < 2 && comma > 0) {
      const std::string value(rest.substr(0, comma));
      if (how == 1) {
        // Compared as numbers, and before the value is overwritten: "20" against "20.0" is no
        // change.
        if (basicVal(value) != basicVal(s.jobStrings[i])) changed = true;
        s.jobStrings[i] = value;
      }
      if (basicVal(s.markupsSetMark()) == 1 && how == 0) s.jobStrings[i] = value;
    }
    rest = rest.substr(comma + 1);
  }
  // Replaces the stored mark: with 18 on the worksheet and 20 in the list it becomes "1", with
  // equal values empty.
  if (macroLine6 == "1") s.markupsSetMark() = changed ? "1" : "";
}

}  // namespace

// Loads a quote with regard to what the worksheet already holds. In mode 1 the stored name,
// address, quote number and description replace the worksheet's; in other modes they mainly fill
// gaps. The order of the steps matters, since several test fields that a later step changes.
WorksheetLoadResult loadQuoteIntoWorksheet(SharedState& s, const QuoteRecords& q, const WorksheetLoad& how) {
  WorksheetLoadResult out;
  const float mode = basicVal(s.modeSelection);
  clearResults(s, 1);

  // The name alone decides for the whole address block: with a customer name present and a mode
  // other than 1, the stored address and phone are not read either.
  readRecordA(s, q[1], s.customerName().empty() || mode == 1, mode == 1 || basicVal(s.quoteNumber()) == 0);

  const std::string& b = q[2];
  if (mode == 1 || s.description().empty() || how.partSwitch) {
    s.description() = readText(b, B::kDescription);
  }
  s.description() = trimField(s.description());
  readWorksheetOfRecordB(s, b);

  const std::string& c = q[3];
  readColumnsOfRecordC(s, c);
  // Tests multiStock as it was before the lines below change it, so this has to stay ahead of
  // them.
  if (s.multiStock() < 1) s.accountNumber() = readTrimmed(c, C::kAccountNumber);
  const float storedMultiStock = readNumber(c, C::kMultiStock);
  if (s.multiStock() > 0 && mode != 1) {
    // Keeps the worksheet's value and adds the stored fraction: 2 on the worksheet and 3.25 stored
    // give 2.25.
    s.multiStock() = s.multiStock() + (storedMultiStock - basicFix(storedMultiStock));
  } else {
    s.multiStock() = storedMultiStock;
  }
  readTrim(s, c);
  s.saveDate() = readTrimmed(c, C::kSaveDate);
  s.dueDate() = readTrimmed(c, C::kDueDate);
  s.taxFlag() = readTrimmed(c, C::kTaxFlag);
  s.salesmanCode() = readTrimmed(c, C::kSalesmanCode);
  s.accountSalesmanCode() = s.salesmanCode();

  s.userWorkAndTurn() = readNumber(c, C::kUserWorkAndTurn);
  s.workAndTurn = readNumber(c, C::kWorkAndTurn);
  if (s.userWorkAndTurn() > 1 || s.userWorkAndTurn() < 0 || s.workAndTurn > 1 || s.workAndTurn < 0) {
    s.userWorkAndTurn() = 0;
    s.workAndTurn = 0;
  }
  const std::string overrun = readTrimmed(c, C::kOverrunEntry);
  // A blank or zero entry leaves the worksheet's text, and so does an equal number written
  // differently.
  if (basicVal(overrun) > 0 && basicVal(overrun) != basicVal(s.overrunEntry())) s.overrunEntry() = overrun;

  const std::string storedJob = readText(c, C::kJobNumber);
  s.jobTexts[12] = storedJob;
  if (s.retrievedJobNumber().empty() && mode == 7) s.retrievedJobNumber() = storedJob;
  const std::string t = normalisedJobNumber(storedJob);
  // Has to come before the comparison below: in mode 1 a stored number is taken over first, so a
  // mismatch can then arise only when the quote was stored without one.
  if (mode == 1 && basicVal(t) != 0) s.jobNumber() = t;

  const float worksheetJob = basicVal(s.jobNumber());
  // A worksheet job of 4521 against a stored 4600, or against none, cuts the tie to the slot, but
  // the rest of the quote is still loaded. From mode 6 up the difference is accepted.
  if (worksheetJob > 0 && worksheetJob != basicVal(t) && mode < 6) {
    s.savedSlot = 0;
    s.recordNumber().clear();
    out.jobMismatch = true;
  } else {
    if (!how.archive) {
      s.recordNumberText = numberText(static_cast<float>(how.slot));
      s.recordNumber() = s.recordNumberText;
      s.savedSlot = static_cast<float>(how.slot);
    } else {
      s.recordNumberText.clear();
      s.recordNumber().clear();
      s.savedSlot = 0;
    }
    // After an ordinary load recordNumber ends empty while recordNumberText and savedSlot keep the
    // slot; a part switch keeps all three.
    if (!how.partSwitch) s.recordNumber().clear();
  }

  for (int qn = 1; qn <= 4; ++qn) resultTotal(s, qn) = readNumber(c, C::price(qn));

  readOptions(s, q);

  const std::string& e = q[5];
  s.pricingMethod() = readNumber(e, E::kPricingMethod);
  if (s.pricingMethod() == 3) {
    // Without a whole first quantity there is no price per thousand to derive.
    const float whole = basicInt(s.quantity1());
    // Uses the first total, so the prices must have been read: 250 for 5000 pieces gives 50 per
    // thousand.
    s.fixedPricePerThousand() = whole >= 1 ? s.resultsQty1[31] / whole * 1000.0f : 0.0f;
  }
  // An entry without a slash is a cost as stockFieldFor writes it. The test comes before
  // readStockSuffix, which can add a slash.
  if (s.stockEntry().find('/') == std::string::npos) s.stockCost() = basicVal(s.stockEntry());
  readStockSuffix(s, e);
  readPrepress(s, e);
  takeStoredMarkups(s, readText(e, E::kMarkupList), how.macroLine6);
  readColorCoverage(s, e);
  return out;
}

// The slot is returned as the float that buildIndexRecord stored through slotNumberField, not
// turned back into a plain slot number.
IndexEntry readIndexEntry(std::string_view record) {
  return {readNumber(record, IndexField::kSlotNumber), readTrimmed(record, IndexField::kQuoteNumber),
          readTrimmed(record, IndexField::kJobNumber), readTrimmed(record, IndexField::kDueDate)};
}

}  // namespace est
