/*
 * Pins down the byte layout of the cost file's 128-byte records and the way their contents reach
 * the shared state. A helper lays named fields into a blank record, and the tests compare the
 * result with literal text whose widths add up to a whole record. Further tests bind such records
 * into a SharedState, where the record number decides which views are filled, and read numbered
 * elements back. The last test goes through a file on disk: records written by one object are read
 * by another and bound in the same way. Moving or resizing a field tested here breaks the
 * literals.
 */
#include "shared/cost_file.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include <stdlib.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace est {
namespace {

std::string blanks(size_t n) { return std::string(n, ' '); }

// Writes the named fields into a blank record, checking every name exists in the layout.
std::string recordOf(const RecordLayout& layout,
                     const std::vector<std::pair<std::string_view, std::string_view>>& values) {
  // Starting from blanks at the full layout length means that fields a test leaves out, and the
  // bytes behind the last field, appear as blanks in the expected literals.
  std::string rec = blanks(layout.length);
  for (const auto& [name, text] : values) {
    const Field* f = layout.find(name);
    // A fatal ASSERT cannot be used in a function that returns a value, so an unknown name is
    // reported without stopping, and the null check on the next line skips the write. The record
    // still comes back, with nothing written for that name.
    EXPECT_NE(f, nullptr) << name;
    if (f) writeText(rec, *f, text);
  }
  return rec;
}

// The record number alone decides kind and layout. The cases take both ends of each used range and
// the unused numbers next to them. Bindery has two separate ranges, 11 to 20 and 51 to 80, with
// other kinds and unused records in between.
TEST(CostFile, RecordMapGivesEachRecordItsKindAndLayout) {
  struct Case {
    int64_t record;
    CostRecordKind kind;
    // Null for an unused record, which has no layout.
    const RecordLayout* layout;
  };
  const Case cases[] = {
      {0, CostRecordKind::Unused, nullptr},
      {1, CostRecordKind::Press, &kPressLayout},
      {10, CostRecordKind::Press, &kPressLayout},
      {11, CostRecordKind::Bindery, &kBinderyLayout},
      {13, CostRecordKind::Bindery, &kBinderyLayout},
      {20, CostRecordKind::Bindery, &kBinderyLayout},
      {21, CostRecordKind::MarkupDefaults, &kMarkupDefaultsLayout},
      {22, CostRecordKind::Password, &kPasswordLayout},
      {23, CostRecordKind::Unused, nullptr},
      {24, CostRecordKind::WorksheetDefaults, &kWorksheetDefaultsLayout},
      {25, CostRecordKind::FlatSizes, &kFlatSizesLayout},
      {26, CostRecordKind::ProductionTable, &kProductionTableLayout},
      {45, CostRecordKind::ProductionTable, &kProductionTableLayout},
      {46, CostRecordKind::Unused, nullptr},
      {50, CostRecordKind::Unused, nullptr},
      {51, CostRecordKind::Bindery, &kBinderyLayout},
      {80, CostRecordKind::Bindery, &kBinderyLayout},
      {81, CostRecordKind::Unused, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(costRecordKind(c.record), c.kind) << c.record;
    // Layouts are compared by address, so layoutFor must hand out the shared layout object itself;
    // a copy with equal contents would fail.
    EXPECT_EQ(costFileKind().layoutFor(c.record), c.layout) << c.record;
  }
  EXPECT_EQ(costFileKind().recordLength, 128);
  EXPECT_EQ(costFileKind().fill, ' ');
  // With 0 as the second argument the record is 10 plus the first argument. With 1 to 3 it is 40
  // plus ten times the second plus the first: (3, 1) gives 40 + 10 + 3 = 53 and (10, 3) gives 40 +
  // 30 + 10 = 80.
  EXPECT_EQ(binderyRecordNumber(1, 0), 11);
  EXPECT_EQ(binderyRecordNumber(10, 0), 20);
  EXPECT_EQ(binderyRecordNumber(3, 1), 53);
  EXPECT_EQ(binderyRecordNumber(1, 2), 61);
  EXPECT_EQ(binderyRecordNumber(10, 3), 80);
  // Tables 1 to 20 occupy records 26 to 45, so the record is 25 plus the table number.
  EXPECT_EQ(productionTableRecord(1), 26);
  EXPECT_EQ(productionTableRecord(20), 45);
}

TEST(CostFile, PressRecordBytes) {
  const std::string rec = recordOf(kPressLayout, {{"description", "GTO 52/S"},
                                                  {"pressRate", "85"},
                                                  {"baseSpoilagePct", "4"},
                                                  {"mrSheetsPerPlate", "25"},
                                                  {"otherPlateSpec", "9/5"},
                                                  {"metalPlateSpec", "18/100"},
                                                  {"washUpCost", "15"},
                                                  {"mrMinutesPerPlate", "12"},
                                                  {"loadMinutes", "5"},
                                                  {"baseSpeed", "6000"},
                                                  {"speedCurvePct", "20"},
                                                  {"speedCurveM", "5"},
                                                  {"maxSheetSize", "20x26"},
                                                  {"speedLimits", "10/5/2"},
                                                  {"parameter16", "X"}});
  // One literal per field, each at its full width: the fifteen fields take 77 bytes and 51 blanks
  // complete the 128. A value that fills its field, such as "12" or "20", runs straight into the
  // next one with no separator, so a reader can rely on offsets only.
  EXPECT_EQ(rec,
            "GTO 52/S       "
            "85   "
            "4 "
            "25 "
            "9/5    "
            "18/100 "
            "15  "
            "12"
            "5 "
            "6000 "
            "20"
            "5"
            "20x26   "
            "10/5/2  "
            "X     " +
                blanks(51));
  // The record was written by field name and is read here through the field constants, which ties
  // both ways of addressing a field to the same bytes.
  EXPECT_EQ(readTrimmed(rec, PressField::kDescription), "GTO 52/S");
  EXPECT_EQ(readNumber(rec, PressField::kPressRate), 85);
  EXPECT_EQ(readNumber(rec, PressField::kBaseSpeed), 6000);
  EXPECT_EQ(readNumber(rec, PressField::kSpeedLimits), 10);  // VAL stops at the "/"
}

// opCode does not start the record: two blank bytes stand before it, and six more lie between
// opBaseSpeed and opMaxSpeed. No value in this test is written there, so they have to stay blank
// in the literal. With these gaps the part before the padding is 64 bytes long.
TEST(CostFile, BinderyRecordBytes) {
  const std::string rec = recordOf(kBinderyLayout, {{"opCode", "FOLDER/L"},
                                                    {"opRate", "45"},
                                                    {"opSpoilagePct", "3"},
                                                    {"opMinSpoilagePct", "1"},
                                                    {"opMrSheets", "50"},
                                                    {"opSetupMinutes", "20"},
                                                    {"opExtraSetupMinutes", "10"},
                                                    {"opBaseSpeed", "8000"},
                                                    {"opMaxSpeed", "15000"},
                                                    {"opCurvePct", "25"},
                                                    {"opCurveM", "5"},
                                                    {"opExtra", "10/25"}});
  EXPECT_EQ(rec,
            "  "
            "FOLDER/L        "
            "45   "
            "3 "
            "1 "
            "50 "
            "20"
            "10"
            "8000 "
            "      "
            "15000 "
            "25"
            "5"
            "10/25     " +
                blanks(64));
  // opMaxSpeed lies behind the six-byte gap, so a gap of another width would make this read pick
  // up the wrong digits.
  EXPECT_EQ(readNumber(rec, BinderyField::kOpMaxSpeed), 15000);
  EXPECT_EQ(readNumber(rec, BinderyField::kOpExtra), 10);
}

TEST(CostFile, MarkupDefaultsRecordBytes) {
  // Values are stored as text, so stockMarkupCurvePct can take the letters "ML" where
  // spoilageCurvePct has digits.
  const std::string rec = recordOf(kMarkupDefaultsLayout, {{"cameraStrippingMarkup", "35"},
                                                           {"typesettingMarkup", "40"},
                                                           {"pasteUpArtworkMarkup", "40"},
                                                           {"pressMarkup", "30"},
                                                           {"binderyMarkup", "30"},
                                                           {"outsideBinderyMarkup", "15"},
                                                           {"maximumStockMarkup", "25"},
                                                           {"minimumStockMarkup", "10"},
                                                           {"stockMarkupCurvePct", "ML"},
                                                           {"stockMarkupCurveM", "5"},
                                                           {"deliveryRate", "35"},
                                                           {"blackInkPrice", "6.50"},
                                                           {"blackInkCoverage", "400000"},
                                                           {"inkPerWashUp", ".25"},
                                                           {"spoilageCurvePct", "50"},
                                                           {"spoilageCurveM", "5"},
                                                           {"minCaliperSpeedFactor", "6"},
                                                           {"colorInkPrice", "12"},
                                                           {"colorInkCoverage", "350000"}});
  // The eight fields of three bytes at the start take 24 bytes, the remaining eleven take 43, and
  // 61 blanks bring the total to 128.
  EXPECT_EQ(rec,
            "35 40 40 30 30 15 25 10 "
            "ML"
            "5"
            "35    "
            "6.50  "
            "400000 "
            ".25 "
            "50"
            "5"
            "6"
            "12    "
            "350000 " +
                blanks(61));
}

TEST(CostFile, PasswordRecordBytesAndThePasswordRule) {
  std::string rec = recordOf(kPasswordLayout, {{"password", "PRESSMAN"},
                                               {"companyLine1", "NORTHGATE PRESS"},
                                               {"companyLine2", "118 MILL STREET"},
                                               {"companyLine3", "SPRINGFIELD"},
                                               {"companyLine4", "555-0142"}});
  EXPECT_EQ(rec, "PRESSMAN" + blanks(17) + "NORTHGATE PRESS" + blanks(10) + "118 MILL STREET" +
                     blanks(10) + "SPRINGFIELD" + blanks(14) + "555-0142" + blanks(4) + blanks(16));
  EXPECT_EQ(storedPassword(rec), "PRESSMAN" + blanks(17));
  // Storing a password must blank the rest of its 25 bytes and stop there, because the first
  // company line begins at offset 25 and has to survive.
  setStoredPassword(rec, "OFFSET42");
  EXPECT_EQ(rec.substr(0, 25), "OFFSET42" + blanks(17));
  EXPECT_EQ(rec.substr(25, 15), "NORTHGATE PRESS");
  // A record that ends inside the password field is filled up to 25 bytes with zero bytes, not
  // blanks: 3 characters and 22 zeros.
  EXPECT_EQ(storedPassword(std::string_view("PRE")), std::string("PRE") + std::string(22, '\0'));

  const std::string stored = "PRESSMAN" + blanks(17);
  struct Case {
    const char* entry;
    bool accepted;
  };
  // The accepted entries have five to eight characters and equal the start of the stored password,
  // letter case included. "PRES" matches but is one character short. The entry with a trailing
  // blank would match the stored padding, yet its length of nine rules it out.
  const Case cases[] = {
      {"PRESS", true},  {"PRESSMAN", true}, {"PRES", false},      {"press", false},
      {"PRESX", false}, {"", false},        {"PRESSMAN ", false},  // a ninth character
  };
  for (const Case& c : cases)
    EXPECT_EQ(passwordEntryAccepted(stored, c.entry), c.accepted) << c.entry;
  // A stored password shorter than the entry is padded with blanks, which a typed blank matches.
  EXPECT_TRUE(passwordEntryAccepted("ABCD" + blanks(21), "ABCD "));
  // No password at all opens nothing, not even five blanks or zero bytes.
  EXPECT_FALSE(passwordEntryAccepted(blanks(25), blanks(5)));
  EXPECT_FALSE(passwordEntryAccepted(std::string(25, '\0'), std::string(5, '\0')));
}

TEST(CostFile, WorksheetDefaultsRecordBytes) {
  const std::string rec = recordOf(kWorksheetDefaultsLayout, {{"pressNumber", "1"},
                                                              {"quantity1", "1000"},
                                                              {"stockEntry", "12/"},
                                                              {"overrunEntry", "5"},
                                                              {"inkColours", "BLACK"},
                                                              {"overrunStockOnlyMark", "*"}});
  // The blank stretches of 32, 18, 14 and 2 bytes are the places this test writes nothing into;
  // they keep the later values at their offsets.
  EXPECT_EQ(rec, "1   " + blanks(32) + "1000  " + blanks(18) + "12/   " + blanks(14) + "5 " +
                     blanks(2) + "BLACK  " + "*" + blanks(36));
  // A view is addressed by element number, not by field name. The numbers also count what was left
  // blank: pressNumber is element 1 and quantity1 is already element 9.
  SharedState state;
  bindCostRecord(state, CostRecord::kWorksheetDefaults, rec);
  EXPECT_EQ(state.worksheetDefaultsView.value(1), 1);
  EXPECT_EQ(state.worksheetDefaultsView.value(9), 1000);
  EXPECT_EQ(state.worksheetDefaultsView.element(13), "12/   ");
  EXPECT_EQ(state.worksheetDefaultsView.element(19), "5 ");
  EXPECT_EQ(state.worksheetDefaultsView.element(21), "BLACK  ");
  // The mark has number 0 although its byte is at offset 91, directly behind element 21, so
  // element numbers do not always follow the order of the bytes.
  EXPECT_EQ(state.worksheetDefaultsView.element(0), "*");
}

TEST(CostFile, TableRecordsThroughCellsAndShortFields) {
  const std::string flats =
      recordOf(kFlatSizesLayout, {{"flatSize1", "8.5x11"}, {"flatSize12", "20x26"}});
  // Sizes are ten bytes wide. The 100 blanks are the room of sizes 2 to 11, and 8 bytes are left
  // over behind size 12: 10 + 100 + 10 + 8 = 128.
  EXPECT_EQ(flats, "8.5x11    " + blanks(100) + "20x26     " + blanks(8));

  const std::string table = recordOf(kProductionTableLayout, {{"tableName", "FILM STRIP"},
                                                              {"hourlyRate", "42"},
                                                              {"unitMinutes", "15"},
                                                              {"count3Minutes", "2"},
                                                              {"fixedMinutes", "5"},
                                                              {"materialRate", ".01"},
                                                              {"areaMinutes", ".02"},
                                                              {"count2Minutes", "3"},
                                                              {"count1Minutes", "4"},
                                                              {"minimumPerUnit", "12"},
                                                              {"field23", "9"}});
  // The eleven fields end at byte 49, and 79 blanks follow.
  EXPECT_EQ(table,
            "FILM STRIP  "
            "42    "
            "15 "
            "2  "
            "5  "
            ".01  "
            ".02  "
            "3  "
            "4  "
            "12 "
            "9  " +
                blanks(79));
  SharedState state;
  bindCostRecord(state, CostRecord::kCameraRate, table);
  EXPECT_EQ(state.speedTableView.value(14), 42);  // the camera hourly rate
  // The comparison is exact, so the text ".01" has to convert to the very float that the literal
  // 0.01f gives.
  EXPECT_EQ(state.speedTableView.value(18), 0.01f);
  EXPECT_EQ(state.speedTableView.value(22), 12);
  // Production tables and flat sizes share speedTableView, one using elements such as 14, 18 and
  // 22, the other element 12. Binding replaces the bytes of the view, so its elements make sense
  // only for the kind of record bound last.
  bindCostRecord(state, CostRecord::kFlatSizes, flats);
  EXPECT_EQ(state.speedTableView.element(12), "20x26     ");
}

// A press record fills two views, pressView and speedTableView, which is why record 3 has two true
// flags. Unused records such as 23 and 48 leave every view alone.
TEST(CostFile, BindingFillsOnlyTheViewsOfTheRecordsKind) {
  struct Case {
    int64_t record;
    bool press, speedTable, bindery, markup, company, worksheet;
  };
  const Case cases[] = {
      {3, true, true, false, false, false, false},
      {15, false, false, true, false, false, false},
      {62, false, false, true, false, false, false},
      {21, false, false, false, true, false, false},
      {22, false, false, false, false, true, false},
      {24, false, false, false, false, false, true},
      {25, false, true, false, false, false, false},
      {40, false, true, false, false, false, false},
      {23, false, false, false, false, false, false},
      {48, false, false, false, false, false, false},
  };
  std::string rec(128, ' ');
  // The letters run from A to Z and start again, so a copy that is shifted by a few bytes differs
  // from the record. A blank record would not show that.
  for (size_t i = 0; i < rec.size(); ++i) rec[i] = static_cast<char>('A' + i % 26);
  const std::string untouched(128, '\0');
  for (const Case& c : cases) {
    // Each case starts from a fresh state, so bytes bound by an earlier record cannot be mistaken
    // for this one's.
    SharedState state;
    bindCostRecord(state, c.record, rec);
    // The comparison is checked against the flag in both directions: a view marked true must equal
    // the record, and one marked false must differ from it.
    EXPECT_EQ(state.pressView.bytes() == rec, c.press) << c.record;
    EXPECT_EQ(state.speedTableView.bytes() == rec, c.speedTable) << c.record;
    EXPECT_EQ(state.binderyView.bytes() == rec, c.bindery) << c.record;
    EXPECT_EQ(state.markupDefaultsView.bytes() == rec, c.markup) << c.record;
    EXPECT_EQ(state.companyView.bytes() == rec, c.company) << c.record;
    EXPECT_EQ(state.worksheetDefaultsView.bytes() == rec, c.worksheet) << c.record;
    for (const RecordView* v :
         {&state.pressView, &state.speedTableView, &state.binderyView, &state.markupDefaultsView,
          &state.companyView, &state.worksheetDefaultsView}) {
      // The checks above would let a partly filled view pass as an unfilled one. Here each view
      // must hold either the complete record or its initial 128 zero bytes.
      EXPECT_TRUE(v->bytes() == rec || v->bytes() == untouched) << c.record;
    }
  }
}

TEST(CostFile, BindingAPressFillsTheElementsTheCalculationReads) {
  const std::string rec = recordOf(kPressLayout, {{"description", "KOMORI 28/W"},
                                                  {"pressRate", "150"},
                                                  {"speedCurvePct", "ML"},
                                                  {"speedLimits", "30/1.1/3"}});
  SharedState state;
  bindCostRecord(state, 7, rec);
  // The description is element 2 and the following fields count up from there: pressRate is 3,
  // speedCurvePct 12 and speedLimits 15. Text elements keep their padding, so the eleven
  // characters come back with four blanks.
  EXPECT_EQ(state.pressView.element(2), "KOMORI 28/W    ");
  EXPECT_EQ(state.pressView.value(3), 150);
  EXPECT_EQ(state.pressView.element(12), "ML");
  EXPECT_EQ(state.pressView.element(15), "30/1.1/3");
}

TEST(CostFile, ATruncatedRecordBindsAsZeroBytes) {
  SharedState state;
  bindCostRecord(state, 1, "GTO");
  // The description is 15 bytes wide: the 3 characters given and 12 zero bytes.
  EXPECT_EQ(state.pressView.element(2), std::string("GTO") + std::string(12, '\0'));
  // Element 11 lies wholly behind the three bytes supplied. It consists of zero bytes, which read
  // as the number 0.
  EXPECT_EQ(state.pressView.value(11), 0);
  EXPECT_EQ(readTrimmed("GTO", PressField::kDescription), "GTO");
  // An empty record is accepted as well and gives the same zeros.
  bindCostRecord(state, 15, "");
  EXPECT_EQ(state.binderyView.value(3), 0);
}

using testsupport::TempDir;

TEST(CostFile, ReadsRecordsOfTheOpenFileAndBindsThem) {
  TempDir dir;
  const std::string path = dir.path + "/COSTFILE.DAT";
  const std::string press =
      recordOf(kPressLayout, {{"description", "AB DICK 360"}, {"baseSpeed", "7000"}});
  const std::string password = recordOf(kPasswordLayout, {{"password", "PRESSMAN"}});
  {
    // The inner block ends the writer's life before CostFile opens the same path.
    RecordFile file(path, 128);
    file.write(1, press);
    file.write(22, password);
  }
  CostFile costs(path);
  ASSERT_TRUE(costs.isOpen());
  EXPECT_EQ(costs.read(1), press);
  // The highest record written is 22, so 30 is past the end. It still comes back at full length,
  // as zero bytes instead of the blanks that fill a written record.
  EXPECT_EQ(costs.read(30), std::string(128, '\0'));  // past the end
  SharedState state;
  costs.readInto(state, 1);
  EXPECT_EQ(state.pressView.value(11), 7000);
  // The second record goes into the same state but into another view, companyView, whose bytes
  // then serve storedPassword as a record.
  costs.readInto(state, CostRecord::kPassword);
  EXPECT_EQ(storedPassword(state.companyView.bytes()), "PRESSMAN" + blanks(17));
}

}  // namespace
}  // namespace est
