/*
 * Maps each record number of the cost file to a kind, and from the kind to the field layout that
 * describes the record and the shared-state view that receives its bytes. costRecordKind makes
 * that choice for both costRecordLayout and bindCostRecord, so the two agree on every number.
 * CostFile reads raw records and hands them to the binding, while the password functions work on
 * the bytes of a record passed to them.
 */
#include "shared/cost_file.h"

#include "shared/numbers.h"

namespace est {

namespace {

using PF = PressField;
// This table and the ones below take name, offset and width from the header's field constants, so
// a field moves by changing its view, not the list here.
constexpr Field kPressFields[] = {
    PF::kDescription,    PF::kPressRate,      PF::kBaseSpoilagePct, PF::kMrSheetsPerPlate,
    PF::kOtherPlateSpec, PF::kMetalPlateSpec, PF::kWashUpCost,      PF::kMrMinutesPerPlate,
    PF::kLoadMinutes,    PF::kBaseSpeed,      PF::kSpeedCurvePct,   PF::kSpeedCurveM,
    PF::kMaxSheetSize,   PF::kSpeedLimits,    PF::kParameter16,
};

using BF = BinderyField;
constexpr Field kBinderyFields[] = {
    BF::kParameter1,       BF::kOpCode,     BF::kOpRate,         BF::kOpSpoilagePct,
    BF::kOpMinSpoilagePct, BF::kOpMrSheets, BF::kOpSetupMinutes, BF::kOpExtraSetupMinutes,
    BF::kOpBaseSpeed,      BF::kOpMaxSpeed, BF::kOpCurvePct,     BF::kOpCurveM,
    BF::kOpExtra,
};

using MF = MarkupField;
constexpr Field kMarkupFields[] = {
    MF::kCameraStripping,
    MF::kTypesetting,
    MF::kPasteUpArtwork,
    MF::kPress,
    MF::kBindery,
    MF::kOutsideBindery,
    MF::kMaximumStock,
    MF::kMinimumStock,
    MF::kStockCurvePct,
    MF::kStockCurveM,
    MF::kDeliveryRate,
    MF::kBlackInkPrice,
    MF::kBlackInkCoverage,
    MF::kInkPerWashUp,
    MF::kSpoilageCurvePct,
    MF::kSpoilageCurveM,
    MF::kMinCaliperSpeedFactor,
    MF::kColorInkPrice,
    MF::kColorInkCoverage,
};

constexpr Field kPasswordFields[] = {
    PasswordField::kPassword,     PasswordField::kCompanyLine1, PasswordField::kCompanyLine2,
    PasswordField::kCompanyLine3, PasswordField::kCompanyLine4,
};

using WF = WorksheetDefaultField;
// The over-run mark stands last here although it is element 0 of its view.
constexpr Field kWorksheetDefaultFields[] = {
    WF::kPressNumber,     WF::kFinishedWidth, WF::kFinishedDepth, WF::kPressSheetWidth,
    WF::kPressSheetDepth, WF::kPressRuns,     WF::kDifficulty,    WF::kPressSheets,
    WF::kQuantity1,       WF::kQuantity2,     WF::kQuantity3,     WF::kQuantity4,
    WF::kStockEntry,      WF::kMetalPlates,   WF::kOtherPlates,   WF::kInkCoverage,
    WF::kExtraMarkupPct,  WF::kRow11Setups,   WF::kOverrunEntry,  WF::kCaliperSpeedPct,
    WF::kInkColours,      WF::kOverrunMark,
};

using TF = ProductionTableField;
constexpr Field kProductionTableFields[] = {
    TF::kTableName,     TF::kHourlyRate,     TF::kUnitMinutes, TF::kCount3Minutes,
    TF::kFixedMinutes,  TF::kMaterialRate,   TF::kAreaMinutes, TF::kCount2Minutes,
    TF::kCount1Minutes, TF::kMinimumPerUnit, TF::kField23,
};

constexpr uint16_t kLength = kCostRecordLength;
// Checked while compiling, so a field list that breaks the layout rules for the record length
// stops the build.
static_assert(layoutIsSound(kPressFields, kLength));
static_assert(layoutIsSound(kBinderyFields, kLength));
static_assert(layoutIsSound(kMarkupFields, kLength));
static_assert(layoutIsSound(kPasswordFields, kLength));
static_assert(layoutIsSound(kWorksheetDefaultFields, kLength));
static_assert(layoutIsSound(kFlatSizeFields, kLength));
static_assert(layoutIsSound(kProductionTableFields, kLength));

const RecordLayout* layoutOf(int64_t n) { return costRecordLayout(n); }

}  // namespace

// These constants are visible to other sources because the header declares them extern; a const at
// namespace scope would otherwise stay private to this one.
const RecordLayout kPressLayout{"press", kLength, kPressFields};
const RecordLayout kBinderyLayout{"bindery", kLength, kBinderyFields};
const RecordLayout kMarkupDefaultsLayout{"mark-up defaults", kLength, kMarkupFields};
const RecordLayout kPasswordLayout{"password", kLength, kPasswordFields};
const RecordLayout kWorksheetDefaultsLayout{"worksheet defaults", kLength, kWorksheetDefaultFields};
const RecordLayout kFlatSizesLayout{"flat sizes", kLength, kFlatSizeFields};
const RecordLayout kProductionTableLayout{"production table", kLength, kProductionTableFields};

// The ranges do not overlap, so the order of the tests does not matter. Zero, negative numbers and
// the gaps fall through to Unused.
CostRecordKind costRecordKind(int64_t n) {
  if (n >= CostRecord::kFirstPress && n <= CostRecord::kLastPress) return CostRecordKind::Press;
  if (n >= CostRecord::kFirstBindery && n <= CostRecord::kLastBindery)
    return CostRecordKind::Bindery;
  if (n >= CostRecord::kFirstAlternativeBindery && n <= CostRecord::kLastAlternativeBindery) {
    return CostRecordKind::Bindery;
  }
  if (n == CostRecord::kMarkupDefaults) return CostRecordKind::MarkupDefaults;
  if (n == CostRecord::kPassword) return CostRecordKind::Password;
  if (n == CostRecord::kWorksheetDefaults) return CostRecordKind::WorksheetDefaults;
  if (n == CostRecord::kFlatSizes) return CostRecordKind::FlatSizes;
  if (n >= CostRecord::kFirstProductionTable && n <= CostRecord::kLastProductionTable) {
    return CostRecordKind::ProductionTable;
  }
  return CostRecordKind::Unused;
}

int binderyRecordNumber(int slot, int section) {
  // Section 0 is records 11-20; sections 1, 2 and 3 lie 40, 50 and 60 records further on.
  static constexpr int kSectionShift[] = {0, 40, 50, 60};
  // A section outside 1-3 reads the standard set. Slot 3 of section 2 gives 11 - 1 + 3 + 50 = 63.
  // The slot itself is not checked, so the caller must keep it within 1-10.
  const int shift = section >= 1 && section <= 3 ? kSectionShift[section] : 0;
  return CostRecord::kFirstBindery - 1 + slot + shift;
}

int binderySectionOf(const SharedState& s) {
  const float v = s.multiStock();
  // The 0.0999 makes up for decimals that a float holds slightly too low: 2.3 may yield 2.9999995,
  // which FIX alone would cut to 2, but with the addition it becomes 3. A decimal such as .7 gives
  // 7 and so section 0.
  const int section = static_cast<int>(basicFix((v - basicFix(v)) * 10 + 0.0999));
  return section >= 1 && section <= 3 ? section : 0;
}

std::string binderyLabel(std::string_view name) {
  const size_t slash = name.find('/');
  // "PERFORATE" becomes "PERF", and a name shorter than four characters is kept whole. Text before
  // a slash is not cut to four, and a leading slash gives an empty label.
  if (slash == std::string_view::npos) return std::string(name.substr(0, 4));
  return std::string(name.substr(0, slash));
}

const RecordLayout* costRecordLayout(int64_t n) {
  switch (costRecordKind(n)) {
    case CostRecordKind::Press:
      return &kPressLayout;
    case CostRecordKind::Bindery:
      return &kBinderyLayout;
    case CostRecordKind::MarkupDefaults:
      return &kMarkupDefaultsLayout;
    case CostRecordKind::Password:
      return &kPasswordLayout;
    case CostRecordKind::WorksheetDefaults:
      return &kWorksheetDefaultsLayout;
    case CostRecordKind::FlatSizes:
      return &kFlatSizesLayout;
    case CostRecordKind::ProductionTable:
      return &kProductionTableLayout;
    case CostRecordKind::Unused:
      break;
  }
  return nullptr;
}

const FileKind& costFileKind() {
  // Built on the first call and kept, so the returned reference stays valid for later callers.
  static const FileKind kind{"cost file", kCostFileName, kLength, ' ', &layoutOf};
  return kind;
}

void bindCostRecord(SharedState& state, int64_t n, std::string_view bytes) {
  switch (costRecordKind(n)) {
    case CostRecordKind::Press:
      // A press fills two views, so binding one also replaces whatever flat sizes or production
      // table the speed-table view held. Code needing both must take its table values first or
      // bind the table again afterwards.
      state.pressView.load(bytes);
      state.speedTableView.load(bytes);
      return;
    case CostRecordKind::Bindery:
      state.binderyView.load(bytes);
      return;
    case CostRecordKind::MarkupDefaults:
      state.markupDefaultsView.load(bytes);
      return;
    case CostRecordKind::Password:
      state.companyView.load(bytes);
      return;
    case CostRecordKind::WorksheetDefaults:
      state.worksheetDefaultsView.load(bytes);
      return;
    case CostRecordKind::FlatSizes:
    case CostRecordKind::ProductionTable:
      // Flat sizes and production tables share this view with the presses; it holds whichever
      // record was bound last.
      state.speedTableView.load(bytes);
      return;
    case CostRecordKind::Unused:
      return;
  }
}

CostFile::CostFile(const std::string& hostPath) : file_(hostPath, kCostFileRecordLength) {}

std::string CostFile::read(int64_t n) const { return file_.read(n); }

// An unused record number is still read from the file, but its bytes are then dropped.
void CostFile::readInto(SharedState& state, int64_t n) const { bindCostRecord(state, n, read(n)); }

std::string storedPassword(std::string_view record22) {
  return readText(record22, PasswordField::kPassword);
}

// Changes just the record bytes passed in; putting them back into the file is left to the caller.
void setStoredPassword(std::string& record22, std::string_view password) {
  writeText(record22, PasswordField::kPassword, password);
}

bool passwordEntryAccepted(std::string_view stored, std::string_view entry) {
  if (entry.size() < kShortestPasswordEntry || entry.size() > kLongestPasswordEntry) return false;
  // The length 2 is given explicitly because the zero byte would otherwise end the literal after
  // the blank, and a record of zero bytes would not count as empty.
  if (stored.find_first_not_of(std::string_view(" \0", 2)) == std::string_view::npos) return false;
  // With "PRESSROOM" stored, the entry "PRESS" matches and "press" does not. If the stored text is
  // shorter than the entry, substr returns what there is and the comparison fails.
  return stored.substr(0, entry.size()) == entry;
}

}  // namespace est
