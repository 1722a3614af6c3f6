#pragma once
// The worksheet record that every program of the suite hands to the next one: the worksheet
// grid, the quotation identity, the calculation results, the path and colour tables, the
// record buffers of the files, and the return code that tells the next program what to do.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace est {

// ---------------------------------------------------------------------------------------------
// Cost-file record views

inline constexpr size_t kCostRecordLength = 128;

// One text field of a record view; width 0 marks an element number the view does not bind.
struct ViewField {
  uint8_t offset = 0;
  uint8_t width = 0;
};

template <size_t N>
constexpr bool fieldsFitRecord(const std::array<ViewField, N>& layout, size_t recordLength) {
  for (const ViewField& f : layout) {
    if (size_t{f.offset} + f.width > recordLength) return false;
  }
  return true;
}

// Element numbers index the tables directly, so element k of a view is layout[k].
// clang-format off
inline constexpr std::array<ViewField, 17> kPressViewLayout = {{
    {}, {}, {0, 15}, {15, 5}, {20, 2}, {22, 3}, {25, 7}, {32, 7}, {39, 4},
    {43, 2}, {45, 2}, {47, 5}, {52, 2}, {54, 1}, {55, 8}, {63, 8}, {71, 6}}};

inline constexpr std::array<ViewField, 14> kBinderyViewLayout = {{
    {}, {0, 2}, {2, 16}, {18, 5}, {23, 2}, {25, 2}, {27, 3},
    {30, 2}, {32, 2}, {34, 5}, {45, 6}, {51, 2}, {53, 1}, {54, 10}}};
// clang-format on

// Twelve 10-character cells, and short fields over the same bytes: a record is read through
// whichever part fits its kind.
inline constexpr std::array<ViewField, 24> kSpeedTableViewLayout = [] {
  std::array<ViewField, 24> l{};
  for (int k = 1; k <= 12; ++k) l[k] = {static_cast<uint8_t>(10 * (k - 1)), 10};
  l[13] = {0, 12};
  l[14] = {12, 6};
  l[15] = {18, 3};
  l[16] = {21, 3};
  l[17] = {24, 3};
  l[18] = {27, 5};
  l[19] = {32, 5};
  l[20] = {37, 3};
  l[21] = {40, 3};
  l[22] = {43, 3};
  l[23] = {46, 3};
  return l;
}();

// Elements 1-8 are the department mark-ups; element 20 is left unbound (it reads empty).
inline constexpr std::array<ViewField, 21> kMarkupDefaultsViewLayout = [] {
  std::array<ViewField, 21> l{};
  for (int k = 1; k <= 8; ++k) l[k] = {static_cast<uint8_t>(3 * (k - 1)), 3};
  l[9] = {24, 2};
  l[10] = {26, 1};
  l[11] = {27, 6};
  l[12] = {33, 6};
  l[13] = {39, 7};
  l[14] = {46, 4};
  l[15] = {50, 2};
  l[16] = {52, 1};
  l[17] = {53, 1};
  l[18] = {54, 6};
  l[19] = {60, 7};
  return l;
}();

// Element 0 is the "*" mark that makes the over-run apply to the stock only.
inline constexpr std::array<ViewField, 22> kWorksheetDefaultsViewLayout = {
    {{91, 1}, {0, 4},  {4, 5},  {9, 5},  {14, 5}, {19, 5}, {24, 4}, {28, 4},
     {32, 4}, {36, 6}, {42, 6}, {48, 6}, {54, 6}, {60, 6}, {66, 3}, {69, 3},
     {72, 3}, {75, 3}, {78, 2}, {80, 2}, {82, 2}, {84, 7}}};

inline constexpr std::array<ViewField, 6> kCompanyViewLayout = {
    {{}, {0, 25}, {25, 25}, {50, 25}, {75, 25}, {100, 12}}};

static_assert(fieldsFitRecord(kPressViewLayout, kCostRecordLength));
static_assert(fieldsFitRecord(kBinderyViewLayout, kCostRecordLength));
static_assert(fieldsFitRecord(kSpeedTableViewLayout, kCostRecordLength));
static_assert(fieldsFitRecord(kMarkupDefaultsViewLayout, kCostRecordLength));
static_assert(fieldsFitRecord(kWorksheetDefaultsViewLayout, kCostRecordLength));
static_assert(fieldsFitRecord(kCompanyViewLayout, kCostRecordLength));

// A cost-file record as seen through one view: the 128 bytes last read through it and the view's
// field table. Element numbers outside the table, or not bound by it, read as empty text and
// ignore writes.
class RecordView {
 public:
  template <size_t N>
  explicit RecordView(const std::array<ViewField, N>& layout)
      : layout_(layout.data()), count_(N), bytes_(kCostRecordLength, '\0') {}

  // A shorter record is padded with zero bytes (what a read past the end of a file gives); a
  // longer one is cut to the record length.
  void load(std::string_view record);
  const std::string& bytes() const { return bytes_; }

  int elementCount() const { return static_cast<int>(count_); }
  ViewField field(int k) const;
  std::string element(int k) const;  // the raw fixed-width text
  float value(int k) const;          // VAL of the element
  // Left-justified, blank-padded, cut to the field width.
  void setElement(int k, std::string_view text);

  bool operator==(const RecordView&) const = default;

 private:
  const ViewField* layout_;
  size_t count_;
  std::string bytes_;
};

// ---------------------------------------------------------------------------------------------
// Record lengths of the raw buffers (their field layouts live with each file's own code).

inline constexpr size_t kQuoteRecordLength = 128;
inline constexpr size_t kDetailRecordLength = 128;
inline constexpr size_t kIndexRecordLength = 28;
inline constexpr size_t kCounterRecordLength = 18;
inline constexpr size_t kStockRecordLength = 256;
inline constexpr size_t kTypeRateLength = 4;
inline constexpr size_t kSingleLength = 4;

// `lookupBuffers` holds the counter record followed by the index record.
inline constexpr size_t kLookupCounterOffset = 0;
inline constexpr size_t kLookupIndexOffset = kCounterRecordLength;
inline constexpr size_t kLookupBuffersLength = kCounterRecordLength + kIndexRecordLength;

inline std::string zeroBytes(size_t n) { return std::string(n, '\0'); }

// The calculation's scalar values, and the four 4-byte fields of quote record C (offsets 89,
// 93, 97, 101) through which the quantity totals are saved and loaded as MBF singles.
struct CalcScalars {
  std::array<float, 32> values{};
  std::array<std::string, 4> totalFields{zeroBytes(kSingleLength), zeroBytes(kSingleLength),
                                         zeroBytes(kSingleLength), zeroBytes(kSingleLength)};
  bool operator==(const CalcScalars&) const = default;
};

// ---------------------------------------------------------------------------------------------
// Path-table entries and colour roles

struct PathEntry {
  static constexpr int kCount = 39;
  static constexpr int kPickListPosition = 0;  // "row,column shift" of the press pick list
  static constexpr int kWorksheetProgram = 3;
  static constexpr int kFileMaintenanceProgram = 4;
  static constexpr int kCameraMenuProgram = 6;
  static constexpr int kArtMenuProgram = 8;
  static constexpr int kTypesettingMenuProgram = 9;
  static constexpr int kJobTicketProgram = 10;
  static constexpr int kReportsProgram = 11;
  static constexpr int kCostFile = 13;
  static constexpr int kQuoteFile = 14;
  static constexpr int kStockFile = 15;
  static constexpr int kArtRate = 16;
  static constexpr int kTypesettingRateFile = 17;
  static constexpr int kFrontDeskProgram = 18;
  static constexpr int kCalculationProgram = 19;
  static constexpr int kWorksheetPrintProgram = 21;
  static constexpr int kBidFormProgram = 22;
  static constexpr int kShellCommand = 23;
  static constexpr int kInvoiceProgram = 25;
  static constexpr int kDataPath = 28;
  static constexpr int kNumberCounterFile = 32;
  static constexpr int kDetailedEstimateProgram = 33;
  static constexpr int kQuoteDetailFile = 34;
  static constexpr int kTimeSummaryProgram = 36;
  static constexpr int kQuoteIndexFile = 37;
  static constexpr int kSalesmanFile = 38;
};

struct ColorPair {
  int foreground;
  int background;
};

struct ColorRole {
  static constexpr int kCount = 19;
  static constexpr int kParameterSlot = 0;  // one-shot argument of a module call, reset by it
  static constexpr ColorPair kHighlight{1, 2};
  static constexpr ColorPair kAttention{5, 6};
  static constexpr ColorPair kFrame{9, 10};
  static constexpr ColorPair kData{11, 12};
};

// ---------------------------------------------------------------------------------------------
// The shared state

#define EST_ELEMENT(Type, name, member, index) \
  Type& name() { return member[index]; }       \
  const Type& name() const { return member[index]; }

struct SharedState {
  RecordView pressView{kPressViewLayout};
  RecordView binderyView{kBinderyViewLayout};
  std::array<std::string, 16> pressStrings;
  std::array<float, 14> pressValues{};
  std::array<float, 33> calcWork{};
  std::array<float, 33> resultsQty1{};
  std::array<float, 33> resultsQty2{};
  std::array<float, 33> resultsQty3{};
  // The working array, then one per quantity 1-3.
  std::array<std::array<float, 37>, 4> rowCosts{};
  std::array<std::string, 21> jobStrings;
  RecordView markupDefaultsView{kMarkupDefaultsViewLayout};
  std::array<float, 3> sectionValues{};
  std::string quoteFileBuffers = zeroBytes(kQuoteRecordLength);
  std::array<std::string, 23> optionEntries;
  std::array<float, 17> partValues{};
  // Bindery set-up minutes per row (elements 11-20) and the bindery working values 0-10, 21
  // and 22; the rest is room for the calculation's own use.
  std::array<float, 40> calcScratch{};
  std::string stockFieldBuffers = zeroBytes(kStockRecordLength);
  std::array<float, 19> stockValues{};
  std::array<std::string, 39> pathTable;
  RecordView worksheetDefaultsView{kWorksheetDefaultsViewLayout};
  std::array<float, 13> wsColumn1{};
  std::array<float, 14> wsColumn2{};
  std::array<float, 13> wsColumn3{};
  RecordView companyView{kCompanyViewLayout};
  std::array<std::string, 18> quoteHeader;
  std::array<std::string, 13> jobTexts;
  std::string quoteRecordBuffers = zeroBytes(kQuoteRecordLength);
  std::string optionRecordBuffers = zeroBytes(kQuoteRecordLength);
  RecordView speedTableView{kSpeedTableViewLayout};
  std::array<std::string, 97> productionItems;
  std::array<float, 11> productionFlags{};
  std::array<float, 61> productionCosts{};
  std::string detailBuffers = zeroBytes(kDetailRecordLength);
  std::array<float, 93> productionValues{};
  // Pre-press texts of the production menus; elements 1-12 are the ones the erase clears.
  std::array<std::string, 21> productionTexts;
  std::string typeRateBuffer = zeroBytes(kTypeRateLength);
  std::array<float, 28> prepressValues{};
  std::array<float, 8> workFlags{};
  std::array<std::string, 12> columnCLabels;
  float stockWindowState = 0;
  float savedFinishedWidth = 0;
  float savedFinishedDepth = 0;
  float parentWidth = 0;
  float parentDepth = 0;
  float outCount = 0;
  float calcFlagA = 0;
  std::array<std::string, 11> stockTexts;
  std::array<float, 11> prepressMarks{};
  std::array<float, 11> fixedPriceValues{};
  std::string bookValueBuffers = zeroBytes(kQuoteRecordLength);
  std::array<float, 7> bookValues{};
  std::array<std::string, 12> partTexts;
  std::array<float, 19> colorTable{};
  std::array<float, 6> binderyWork{};
  std::array<std::string, 10> entryTexts;
  std::string priceTextBuffers = zeroBytes(kQuoteRecordLength);
  std::string defaultDueDate;
  std::string todayDate;
  float bookMode = 0;
  float retrievedFlag = 0;
  float savedSlot = 0;
  float stockRecordCount = 0;
  std::string fmtCount;
  std::string fmtAmount;
  std::string fmtMoney;
  std::string returnCode;
  float rateCopy = 0;
  float cutCount = 0;
  float spoilageCopy = 0;
  CalcScalars calcScalars;
  float ticketQuantity = 0;
  float stockRecordNumber = 0;
  float pressCount = 0;
  float pressNameWidth = 0;
  float carbonlessParts = 0;
  float effectiveQuantity = 0;
  // Maximum speed, minimum spoilage and the figures after the "/" of press fields 6 and 7, as
  // the pre-calculation places them; the rest is headroom.
  std::array<float, 8> pressLimits{};
  float calculatedFlag = 0;
  float workSlot = 0;
  float inventoryStockFlag = 0;
  std::array<float, 2> speedFactors{};
  std::string searchQuoteNo;
  std::string searchJobNo;
  std::string numberText;
  std::string recordNumberText;
  std::string quoteFileFields = zeroBytes(kQuoteRecordLength);
  float quoteSlotCount = 0;
  float estimateMode = 0;
  std::string modeSelection;
  float workAndTurn = 0;
  // Further calculation values (the per-quantity bindery hours among them).
  std::array<float, 16> calcSpare{};
  // The stock window's own flag: 1 while the stock values are the stock card's as the user
  // adjusted them, or a retrieved quote's stored stock that differs from the stock record (the
  // stock panel then says "STOCK WINDOW ADJUSTED!!!"). A stock typed into B1, an erased or empty
  // card and a worksheet erase set it back to 0. The stock resolution never sets it: the display
  // form it leaves in the stock entry looks the same for a stock typed by its number.
  float stockWindowAdjusted = 0;
  // The calculation program does not carry the members from here on.
  std::string lookupBuffers = zeroBytes(kLookupBuffersLength);
  std::array<std::string, 27> fieldLabels;
  std::array<std::string, 18> inputWidths;

  bool operator==(const SharedState&) const = default;

  // Worksheet column A
  EST_ELEMENT(float, pressNumber, wsColumn1, 1)
  EST_ELEMENT(float, finishedWidth, wsColumn1, 2)
  EST_ELEMENT(float, finishedDepth, wsColumn1, 3)
  EST_ELEMENT(float, pressSheetWidth, wsColumn1, 4)
  EST_ELEMENT(float, pressSheetDepth, wsColumn1, 5)
  EST_ELEMENT(float, pressRuns, wsColumn1, 6)
  EST_ELEMENT(float, difficulty, wsColumn1, 7)
  EST_ELEMENT(float, pressSheets, wsColumn1, 8)
  EST_ELEMENT(float, quantity1, wsColumn1, 9)
  EST_ELEMENT(float, quantity2, wsColumn1, 10)
  EST_ELEMENT(float, quantity3, wsColumn1, 11)
  EST_ELEMENT(float, quantity4, wsColumn1, 12)
  // Quantity q = 1..4.
  float& quantity(int q) { return wsColumn1[8 + q]; }
  const float& quantity(int q) const { return wsColumn1[8 + q]; }

  // Worksheet column B
  EST_ELEMENT(float, colorCoverage, wsColumn2, 0)
  EST_ELEMENT(float, stockCost, wsColumn2, 1)
  EST_ELEMENT(float, metalPlates, wsColumn2, 2)
  EST_ELEMENT(float, otherPlates, wsColumn2, 3)
  EST_ELEMENT(float, sides, wsColumn2, 4)
  EST_ELEMENT(float, upCount, wsColumn2, 5)
  EST_ELEMENT(float, washUps, wsColumn2, 6)
  EST_ELEMENT(float, makeReadyHours, wsColumn2, 7)
  EST_ELEMENT(float, cameraCost, wsColumn2, 8)
  EST_ELEMENT(float, typeCost, wsColumn2, 9)
  EST_ELEMENT(float, artCost, wsColumn2, 10)
  EST_ELEMENT(float, inkCoverage, wsColumn2, 11)
  EST_ELEMENT(float, extraMarkupPct, wsColumn2, 12)
  EST_ELEMENT(float, onCount, wsColumn2, 13)

  // Worksheet column C (the other rows are bindery set-ups)
  EST_ELEMENT(float, multiStock, wsColumn3, 1)
  EST_ELEMENT(float, padding, wsColumn3, 4)
  EST_ELEMENT(float, trimCuts, wsColumn3, 6)
  EST_ELEMENT(float, caliper, wsColumn3, 12)

  // Entry texts
  EST_ELEMENT(std::string, stockEntry, entryTexts, 1)
  EST_ELEMENT(std::string, stockEntryBeforeWindow, entryTexts, 2)
  EST_ELEMENT(std::string, replacedStockEntry, entryTexts, 3)
  EST_ELEMENT(std::string, fixedCostFlag, entryTexts, 4)  // "F" while the stock is costed by whole cartons
  EST_ELEMENT(std::string, trimEntry, entryTexts, 6)
  EST_ELEMENT(std::string, overrunEntry, entryTexts, 7)
  EST_ELEMENT(std::string, secondPercentEntry, entryTexts, 8)

  // Work flags
  EST_ELEMENT(float, retailBelowCost, workFlags, 0)
  EST_ELEMENT(float, crashNumbering, workFlags, 1)
  EST_ELEMENT(float, crashNumberingRow, workFlags, 2)
  EST_ELEMENT(float, formProgramStarted, workFlags, 3)
  EST_ELEMENT(float, macroFileRead, workFlags, 4)
  EST_ELEMENT(float, calcToggle, workFlags, 5)
  EST_ELEMENT(float, autoCalc, workFlags, 6)
  EST_ELEMENT(float, lockedPressSpeed, workFlags, 7)

  // Quotation identity
  EST_ELEMENT(std::string, accountNumber, quoteHeader, 0)
  EST_ELEMENT(std::string, customerName, quoteHeader, 1)
  EST_ELEMENT(std::string, addressLine1, quoteHeader, 2)
  EST_ELEMENT(std::string, addressLine2, quoteHeader, 3)
  EST_ELEMENT(std::string, addressLine3, quoteHeader, 4)
  EST_ELEMENT(std::string, phone, quoteHeader, 5)
  EST_ELEMENT(std::string, saveDate, quoteHeader, 6)
  EST_ELEMENT(std::string, dueDate, quoteHeader, 7)
  EST_ELEMENT(std::string, quoteNumber, quoteHeader, 8)
  EST_ELEMENT(std::string, description, quoteHeader, 9)
  EST_ELEMENT(std::string, taxFlag, quoteHeader, 10)
  EST_ELEMENT(std::string, salesmanCode, quoteHeader, 11)
  EST_ELEMENT(std::string, jobNumber, quoteHeader, 12)
  EST_ELEMENT(std::string, recordNumber, quoteHeader, 13)
  EST_ELEMENT(std::string, taxRate, quoteHeader, 15)
  EST_ELEMENT(std::string, accountSalesmanCode, quoteHeader, 16)
  EST_ELEMENT(std::string, salesmanName, quoteHeader, 17)

  // Press, job and stock
  EST_ELEMENT(std::string, stockCardMark, pressStrings, 0)  // "STK" while the card supplies it
  EST_ELEMENT(std::string, pressDescription, pressStrings, 2)
  EST_ELEMENT(std::string, jobTicketNotes, pressStrings, 13)
  EST_ELEMENT(float, partSwitchFlag, pressValues, 0)
  EST_ELEMENT(std::string, stockMarkupModifier, jobStrings, 0)
  EST_ELEMENT(std::string, contactName, jobStrings, 20)
  EST_ELEMENT(std::string, retrievedJobNumber, jobTexts, 0)
  EST_ELEMENT(std::string, inkColours, optionEntries, 1)
  EST_ELEMENT(float, binderySection, sectionValues, 1)
  EST_ELEMENT(float, userWorkAndTurn, sectionValues, 2)
  EST_ELEMENT(float, stockNumber, stockValues, 1)
  EST_ELEMENT(float, stockMarkupModifierPct, stockValues, 4)
  EST_ELEMENT(float, stockCaliper, stockValues, 8)
  EST_ELEMENT(float, pressSpeedFactor, speedFactors, 0)
  EST_ELEMENT(float, binderySpeedFactor, speedFactors, 1)

  // Results shown on the worksheet
  EST_ELEMENT(float, pressSpeed, calcWork, 20)
  EST_ELEMENT(float, spoilagePercent, calcWork, 21)
  EST_ELEMENT(float, stockCostPerThousand, calcWork, 30)
  EST_ELEMENT(float, totalPrice, calcWork, 31)

  // Parts, pricing and pre-press
  EST_ELEMENT(float, earlierPartsSides, partValues, 0)
  EST_ELEMENT(std::string, markupsSetMark, partTexts, 0)
  EST_ELEMENT(std::string, networkSetting, partTexts, 11)
  EST_ELEMENT(float, pricingMethod, fixedPriceValues, 5)
  EST_ELEMENT(float, fixedPricePerThousand, fixedPriceValues, 6)
  EST_ELEMENT(float, segmentRuns, bookValues, 1)
  EST_ELEMENT(float, segmentSheets, bookValues, 2)
  EST_ELEMENT(float, segmentPlates, bookValues, 3)
  EST_ELEMENT(float, segmentType, bookValues, 4)
  EST_ELEMENT(float, cameraHours, prepressMarks, 1)
  EST_ELEMENT(float, typesettingHours, prepressValues, 0)
  EST_ELEMENT(float, typesettingRate, prepressValues, 1)
  EST_ELEMENT(float, artMinutes, productionValues, 73)
  EST_ELEMENT(float, productionCameraCost, productionCosts, 60)
  EST_ELEMENT(float, colorParameter, colorTable, ColorRole::kParameterSlot)
};

#undef EST_ELEMENT

// Every member, in declaration order: 89 rows of the member list, six of which hold two or
// three members.
inline constexpr int kSharedStateFieldCount = 95;

namespace detail {

template <class S, class V>
void visitSharedState(S& s, V&& v) {
#define EST_FIELD(member) v(#member, s.member)
  EST_FIELD(pressView);
  EST_FIELD(binderyView);
  EST_FIELD(pressStrings);
  EST_FIELD(pressValues);
  EST_FIELD(calcWork);
  EST_FIELD(resultsQty1);
  EST_FIELD(resultsQty2);
  EST_FIELD(resultsQty3);
  EST_FIELD(rowCosts);
  EST_FIELD(jobStrings);
  EST_FIELD(markupDefaultsView);
  EST_FIELD(sectionValues);
  EST_FIELD(quoteFileBuffers);
  EST_FIELD(optionEntries);
  EST_FIELD(partValues);
  EST_FIELD(calcScratch);
  EST_FIELD(stockFieldBuffers);
  EST_FIELD(stockValues);
  EST_FIELD(pathTable);
  EST_FIELD(worksheetDefaultsView);
  EST_FIELD(wsColumn1);
  EST_FIELD(wsColumn2);
  EST_FIELD(wsColumn3);
  EST_FIELD(companyView);
  EST_FIELD(quoteHeader);
  EST_FIELD(jobTexts);
  EST_FIELD(quoteRecordBuffers);
  EST_FIELD(optionRecordBuffers);
  EST_FIELD(speedTableView);
  EST_FIELD(productionItems);
  EST_FIELD(productionFlags);
  EST_FIELD(productionCosts);
  EST_FIELD(detailBuffers);
  EST_FIELD(productionValues);
  EST_FIELD(productionTexts);
  EST_FIELD(typeRateBuffer);
  EST_FIELD(prepressValues);
  EST_FIELD(workFlags);
  EST_FIELD(columnCLabels);
  EST_FIELD(stockWindowState);
  EST_FIELD(savedFinishedWidth);
  EST_FIELD(savedFinishedDepth);
  EST_FIELD(parentWidth);
  EST_FIELD(parentDepth);
  EST_FIELD(outCount);
  EST_FIELD(calcFlagA);
  EST_FIELD(stockTexts);
  EST_FIELD(prepressMarks);
  EST_FIELD(fixedPriceValues);
  EST_FIELD(bookValueBuffers);
  EST_FIELD(bookValues);
  EST_FIELD(partTexts);
  EST_FIELD(colorTable);
  EST_FIELD(binderyWork);
  EST_FIELD(entryTexts);
  EST_FIELD(priceTextBuffers);
  EST_FIELD(defaultDueDate);
  EST_FIELD(todayDate);
  EST_FIELD(bookMode);
  EST_FIELD(retrievedFlag);
  EST_FIELD(savedSlot);
  EST_FIELD(stockRecordCount);
  EST_FIELD(fmtCount);
  EST_FIELD(fmtAmount);
  EST_FIELD(fmtMoney);
  EST_FIELD(returnCode);
  EST_FIELD(rateCopy);
  EST_FIELD(cutCount);
  EST_FIELD(spoilageCopy);
  EST_FIELD(calcScalars);
  EST_FIELD(ticketQuantity);
  EST_FIELD(stockRecordNumber);
  EST_FIELD(pressCount);
  EST_FIELD(pressNameWidth);
  EST_FIELD(carbonlessParts);
  EST_FIELD(effectiveQuantity);
  EST_FIELD(pressLimits);
  EST_FIELD(calculatedFlag);
  EST_FIELD(workSlot);
  EST_FIELD(inventoryStockFlag);
  EST_FIELD(speedFactors);
  EST_FIELD(searchQuoteNo);
  EST_FIELD(searchJobNo);
  EST_FIELD(numberText);
  EST_FIELD(recordNumberText);
  EST_FIELD(quoteFileFields);
  EST_FIELD(quoteSlotCount);
  EST_FIELD(estimateMode);
  EST_FIELD(modeSelection);
  EST_FIELD(workAndTurn);
  EST_FIELD(calcSpare);
  EST_FIELD(stockWindowAdjusted);
  EST_FIELD(lookupBuffers);
  EST_FIELD(fieldLabels);
  EST_FIELD(inputWidths);
#undef EST_FIELD
}

}  // namespace detail

// Calls v(name, member) for every member of the state in declaration order. The hand-over
// encoder and decoder are built on it, so a member cannot be left out of the file.
template <class V>
void forEachField(SharedState& s, V&& v) {
  detail::visitSharedState(s, v);
}
template <class V>
void forEachField(const SharedState& s, V&& v) {
  detail::visitSharedState(s, v);
}

}  // namespace est
