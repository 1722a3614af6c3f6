#pragma once
// The cost file COSTFILE.DAT: the shop's presses, bindery equipment, default mark-ups, the
// defaults of a new worksheet, the maintenance password and the stripping tables, in 128-byte
// records of text. The record number decides which layout a record has; the offsets are those
// of the cost-file views of the shared state, so a view and a layout can never disagree.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/record_file.h"
#include "shared/file_kind.h"
#include "shared/record_layout.h"
#include "shared/shared_state.h"

namespace est {

inline constexpr const char* kCostFileName = "COSTFILE.DAT";
inline constexpr int kCostFileRecordLength = static_cast<int>(kCostRecordLength);

// The record map.
struct CostRecord {
  static constexpr int kFirstPress = 1;
  static constexpr int kLastPress = 10;
  static constexpr int kFirstBindery = 11;  // slots 1-10 of the bindery grid
  static constexpr int kLastBindery = 20;
  static constexpr int kPadding = 13;  // always labelled "PAD " in the grid
  static constexpr int kCutter = 15;   // always labelled "TRIM"
  static constexpr int kMarkupDefaults = 21;
  static constexpr int kPassword = 22;  // and the company lines after it
  static constexpr int kWorksheetDefaults = 24;
  static constexpr int kFlatSizes = 25;
  static constexpr int kFirstProductionTable = 26;  // production table 1
  static constexpr int kLastProductionTable = 45;   // production table 20
  static constexpr int kCameraRate = 26;            // its field 14 is also the camera hourly rate
  // Alternative bindery sets 1-3, in the order of records 11-20.
  static constexpr int kFirstAlternativeBindery = 51;
  static constexpr int kLastAlternativeBindery = 80;
};

enum class CostRecordKind : uint8_t {
  Unused,  // 23, 46-50 and anything outside 1-80
  Press,
  Bindery,
  MarkupDefaults,
  Password,
  WorksheetDefaults,
  FlatSizes,
  ProductionTable,
};

CostRecordKind costRecordKind(int64_t n);

// The bindery record of grid slot 1-10 for bindery section 0-3 (the first decimal of
// `multiStock`): section 0 reads records 11-20, sections 1-3 the sets at 51, 61 and 71.
int binderyRecordNumber(int slot, int section);
// The bindery section of a worksheet: the first decimal of `multiStock`, 1-3, or 0 for any other.
int binderySectionOf(const SharedState& state);
// A column C label from a bindery operation's name: the text before its first "/", or the first
// four characters of a name without one.
std::string binderyLabel(std::string_view operationName);
// The record of production table 1-20.
constexpr int productionTableRecord(int table) { return CostRecord::kFlatSizes + table; }

// ---------------------------------------------------------------------------------------------
// Field layouts. Every field is text; numbers are decimal text read with VAL.

// A field at the place of a view's element k: the views of the shared state hold the offsets.
template <size_t N>
constexpr Field viewField(std::string_view name, const std::array<ViewField, N>& view, int k) {
  return Field{name, view[k].offset, view[k].width, Encoding::Text};
}

// Press records 1-10, parameters numbered as the press view's elements 2-16.
struct PressField {
  static constexpr const auto& kView = kPressViewLayout;
  static constexpr Field kDescription = viewField("description", kView, 2);
  static constexpr Field kPressRate = viewField("pressRate", kView, 3);
  static constexpr Field kBaseSpoilagePct = viewField("baseSpoilagePct", kView, 4);
  static constexpr Field kMrSheetsPerPlate = viewField("mrSheetsPerPlate", kView, 5);
  // "a/b": cost of one plate / thousands of impressions it lasts.
  static constexpr Field kOtherPlateSpec = viewField("otherPlateSpec", kView, 6);
  // The same for metal plates; a press is active in the pick list when it holds a "/".
  static constexpr Field kMetalPlateSpec = viewField("metalPlateSpec", kView, 7);
  static constexpr Field kWashUpCost = viewField("washUpCost", kView, 8);
  static constexpr Field kMrMinutesPerPlate = viewField("mrMinutesPerPlate", kView, 9);
  static constexpr Field kLoadMinutes = viewField("loadMinutes", kView, 10);
  // 0 ends the defined presses.
  static constexpr Field kBaseSpeed = viewField("baseSpeed", kView, 11);
  // A percent, or "ML"/"ml" for the speed-model table.
  static constexpr Field kSpeedCurvePct = viewField("speedCurvePct", kView, 12);
  static constexpr Field kSpeedCurveM = viewField("speedCurveM", kView, 13);
  // Width, one separator character, depth.
  static constexpr Field kMaxSheetSize = viewField("maxSheetSize", kView, 14);
  // "a/b/c": maximum speed / sheets per load (or web roll factor) in thousands, minimum spoilage %.
  static constexpr Field kSpeedLimits = viewField("speedLimits", kView, 15);
  static constexpr Field kParameter16 = viewField("parameter16", kView, 16);
};

// Bindery records 11-20 and 51-80, parameters numbered as the bindery view's elements 1-13.
struct BinderyField {
  static constexpr const auto& kView = kBinderyViewLayout;
  static constexpr Field kParameter1 = viewField("parameter1", kView, 1);
  // Name and option codes; the grid label is the text before the first "/".
  static constexpr Field kOpCode = viewField("opCode", kView, 2);
  static constexpr Field kOpRate = viewField("opRate", kView, 3);
  static constexpr Field kOpSpoilagePct = viewField("opSpoilagePct", kView, 4);
  static constexpr Field kOpMinSpoilagePct = viewField("opMinSpoilagePct", kView, 5);
  static constexpr Field kOpMrSheets = viewField("opMrSheets", kView, 6);
  static constexpr Field kOpSetupMinutes = viewField("opSetupMinutes", kView, 7);
  static constexpr Field kOpExtraSetupMinutes = viewField("opExtraSetupMinutes", kView, 8);
  static constexpr Field kOpBaseSpeed = viewField("opBaseSpeed", kView, 9);
  static constexpr Field kOpMaxSpeed = viewField("opMaxSpeed", kView, 10);
  static constexpr Field kOpCurvePct = viewField("opCurvePct", kView, 11);
  static constexpr Field kOpCurveM = viewField("opCurveM", kView, 12);
  // A number for several option codes, optionally "/" and a minimum charge.
  static constexpr Field kOpExtra = viewField("opExtra", kView, 13);
};

// Record 21: the department mark-ups (jobStrings 1-8) and the calculation constants
// (jobStrings 9-19).
struct MarkupField {
  static constexpr const auto& kView = kMarkupDefaultsViewLayout;
  static constexpr Field kCameraStripping = viewField("cameraStrippingMarkup", kView, 1);
  static constexpr Field kTypesetting = viewField("typesettingMarkup", kView, 2);
  static constexpr Field kPasteUpArtwork = viewField("pasteUpArtworkMarkup", kView, 3);
  static constexpr Field kPress = viewField("pressMarkup", kView, 4);
  static constexpr Field kBindery = viewField("binderyMarkup", kView, 5);
  static constexpr Field kOutsideBindery = viewField("outsideBinderyMarkup", kView, 6);
  static constexpr Field kMaximumStock = viewField("maximumStockMarkup", kView, 7);
  static constexpr Field kMinimumStock = viewField("minimumStockMarkup", kView, 8);
  static constexpr Field kStockCurvePct = viewField("stockMarkupCurvePct", kView, 9);
  static constexpr Field kStockCurveM = viewField("stockMarkupCurveM", kView, 10);
  static constexpr Field kDeliveryRate = viewField("deliveryRate", kView, 11);
  static constexpr Field kBlackInkPrice = viewField("blackInkPrice", kView, 12);
  static constexpr Field kBlackInkCoverage = viewField("blackInkCoverage", kView, 13);
  static constexpr Field kInkPerWashUp = viewField("inkPerWashUp", kView, 14);
  static constexpr Field kSpoilageCurvePct = viewField("spoilageCurvePct", kView, 15);
  static constexpr Field kSpoilageCurveM = viewField("spoilageCurveM", kView, 16);
  // In tenths; 0 switches the caliper speed factors off.
  static constexpr Field kMinCaliperSpeedFactor = viewField("minCaliperSpeedFactor", kView, 17);
  static constexpr Field kColorInkPrice = viewField("colorInkPrice", kView, 18);
  static constexpr Field kColorInkCoverage = viewField("colorInkCoverage", kView, 19);
};

// Record 22: the maintenance password, then lines the set-up program keeps with it.
struct PasswordField {
  static constexpr const auto& kView = kCompanyViewLayout;
  static constexpr Field kPassword = viewField("password", kView, 1);
  static constexpr Field kCompanyLine1 = viewField("companyLine1", kView, 2);
  static constexpr Field kCompanyLine2 = viewField("companyLine2", kView, 3);
  static constexpr Field kCompanyLine3 = viewField("companyLine3", kView, 4);
  static constexpr Field kCompanyLine4 = viewField("companyLine4", kView, 5);
};

// Record 24: the worksheet of an erase. Elements 1-12 become worksheet column A 1-12.
struct WorksheetDefaultField {
  static constexpr const auto& kView = kWorksheetDefaultsViewLayout;
  static constexpr Field kPressNumber = viewField("pressNumber", kView, 1);
  static constexpr Field kFinishedWidth = viewField("finishedWidth", kView, 2);
  static constexpr Field kFinishedDepth = viewField("finishedDepth", kView, 3);
  static constexpr Field kPressSheetWidth = viewField("pressSheetWidth", kView, 4);
  static constexpr Field kPressSheetDepth = viewField("pressSheetDepth", kView, 5);
  static constexpr Field kPressRuns = viewField("pressRuns", kView, 6);
  static constexpr Field kDifficulty = viewField("difficulty", kView, 7);
  static constexpr Field kPressSheets = viewField("pressSheets", kView, 8);
  static constexpr Field kQuantity1 = viewField("quantity1", kView, 9);
  static constexpr Field kQuantity2 = viewField("quantity2", kView, 10);
  static constexpr Field kQuantity3 = viewField("quantity3", kView, 11);
  static constexpr Field kQuantity4 = viewField("quantity4", kView, 12);
  // The erase puts a blank in front of it.
  static constexpr Field kStockEntry = viewField("stockEntry", kView, 13);
  static constexpr Field kMetalPlates = viewField("metalPlates", kView, 14);
  static constexpr Field kOtherPlates = viewField("otherPlates", kView, 15);
  static constexpr Field kInkCoverage = viewField("inkCoverage", kView, 16);
  static constexpr Field kExtraMarkupPct = viewField("extraMarkupPct", kView, 17);
  // Set-ups of the bindery operation on column C row 11.
  static constexpr Field kRow11Setups = viewField("row11Setups", kView, 18);
  static constexpr Field kOverrunEntry = viewField("overrunEntry", kView, 19);
  // The percent that scales the caliper speed ratio (entry text 8).
  static constexpr Field kCaliperSpeedPct = viewField("caliperSpeedPct", kView, 20);
  static constexpr Field kInkColours = viewField("inkColours", kView, 21);
  // "*": the over-run applies to the stock only.
  static constexpr Field kOverrunMark = viewField("overrunStockOnlyMark", kView, 0);
};

// Record 25 through the twelve 10-character cells: flat sizes by number, and cell 12 the two
// numbers of the AutoStrip flat width and depth.
inline constexpr Field kFlatSizeFields[12] = {
    viewField("flatSize1", kSpeedTableViewLayout, 1),
    viewField("flatSize2", kSpeedTableViewLayout, 2),
    viewField("flatSize3", kSpeedTableViewLayout, 3),
    viewField("flatSize4", kSpeedTableViewLayout, 4),
    viewField("flatSize5", kSpeedTableViewLayout, 5),
    viewField("flatSize6", kSpeedTableViewLayout, 6),
    viewField("flatSize7", kSpeedTableViewLayout, 7),
    viewField("flatSize8", kSpeedTableViewLayout, 8),
    viewField("flatSize9", kSpeedTableViewLayout, 9),
    viewField("flatSize10", kSpeedTableViewLayout, 10),
    viewField("flatSize11", kSpeedTableViewLayout, 11),
    viewField("flatSize12", kSpeedTableViewLayout, 12),
};

// Records 26-45, production tables 1-20, through the short fields 13-23 (table field n is
// speed-table view element n, as the stripping formulas number them).
struct ProductionTableField {
  static constexpr const auto& kView = kSpeedTableViewLayout;
  // Fields 13 and 23 are not read by the suite.
  static constexpr Field kTableName = viewField("tableName", kView, 13);
  static constexpr Field kHourlyRate = viewField("hourlyRate", kView, 14);
  static constexpr Field kUnitMinutes = viewField("unitMinutes", kView, 15);
  static constexpr Field kCount3Minutes = viewField("count3Minutes", kView, 16);
  static constexpr Field kFixedMinutes = viewField("fixedMinutes", kView, 17);
  static constexpr Field kMaterialRate = viewField("materialRate", kView, 18);
  static constexpr Field kAreaMinutes = viewField("areaMinutes", kView, 19);
  static constexpr Field kCount2Minutes = viewField("count2Minutes", kView, 20);
  static constexpr Field kCount1Minutes = viewField("count1Minutes", kView, 21);
  static constexpr Field kMinimumPerUnit = viewField("minimumPerUnit", kView, 22);
  static constexpr Field kField23 = viewField("field23", kView, 23);
};

extern const RecordLayout kPressLayout;
extern const RecordLayout kBinderyLayout;
extern const RecordLayout kMarkupDefaultsLayout;
extern const RecordLayout kPasswordLayout;
extern const RecordLayout kWorksheetDefaultsLayout;
extern const RecordLayout kFlatSizesLayout;
extern const RecordLayout kProductionTableLayout;

// The layout of record n, nullptr for a record the suite never reads.
const RecordLayout* costRecordLayout(int64_t n);
const FileKind& costFileKind();

// ---------------------------------------------------------------------------------------------
// Reading

// RPT's binding: record n's bytes loaded into the view(s) of its kind. Presses go into the press
// view and the speed-table view, bindery records into the bindery view, record 21 into the
// mark-up defaults view, 22 into the company view, 24 into the worksheet defaults view, and the
// table records 25-45 into the speed-table view. An unused record touches no view.
void bindCostRecord(SharedState& state, int64_t n, std::string_view bytes);

// The cost file, opened once and kept open while the programs run.
class CostFile {
 public:
  CostFile() = default;
  explicit CostFile(const std::string& hostPath);

  bool isOpen() const { return file_.isOpen(); }
  void close() { file_.close(); }
  // Record n, 128 bytes; one past the end of the file reads as zero bytes.
  std::string read(int64_t n) const;
  // Reads record n and binds it (bindCostRecord).
  void readInto(SharedState& state, int64_t n) const;

 private:
  RecordFile file_;
};

// ---------------------------------------------------------------------------------------------
// The maintenance password, stored as plain text: left-aligned and blank-padded in the first 25
// bytes of record 22.

inline constexpr size_t kPasswordFieldWidth = 25;
inline constexpr size_t kShortestPasswordEntry = 5;
inline constexpr size_t kLongestPasswordEntry = 8;

// The 25 characters as the file holds them (a short record gives zero bytes).
std::string storedPassword(std::string_view record22);
void setStoredPassword(std::string& record22, std::string_view password);
// The password box's rule: an entry of 5 to 8 characters is accepted when it equals the same
// number of leading characters of the stored password; case counts. A stored password that is
// blank (or zero bytes: no record 22) accepts nothing, so a shop without one is not open to
// five typed blanks.
bool passwordEntryAccepted(std::string_view stored, std::string_view entry);

}  // namespace est
