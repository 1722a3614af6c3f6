/*
 * Turns the text typed into one worksheet cell into changes of the shared state and an action for
 * the worksheet to carry out. applyCellEntry checks the cell, raises the text to upper case and
 * first offers it to specialEntry, which picks out commands such as "Q" or "<". What is left is a
 * value, stored by columnA, columnB or columnC according to its row. A value out of range is
 * mostly ignored: the old one stays and the default result, Stored, goes back. Choosing a press
 * and the AutoStrip entry also run calculations on the state before returning.
 */
#include "modules/cell_entry.h"

#include <cmath>

#include "modules/production_calc.h"
#include "shared/cost_file.h"
#include "shared/numbers.h"
#include "shared/rate_files.h"

namespace est {

namespace {

constexpr float kAutoPress = 50;
constexpr float kCounterEstimate = 99;
constexpr float kAutoStrip = -2;
constexpr float kLastMultiStock = 5;
// A multi-stock value above this is a multi-part job, where AutoPress cannot choose the press.
constexpr float kMultiPartThreshold = 0.6f;
constexpr float kLargestSectionFraction = 0.35f;
constexpr float kLargestCaliper = 0.9f;
constexpr float kLargestDiscount = -100;
// An inventory entry's "/" stands at position 5 or later ("0001/").
constexpr size_t kInventorySlashPosition = 5;

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

bool hasSlash(std::string_view text) { return text.find('/') != std::string_view::npos; }

// VAL of the text after the first "/", 0 when there is none.
float numberAfterSlash(std::string_view text) {
  const size_t at = text.find('/');
  return at == std::string_view::npos ? 0 : basicVal(text.substr(at + 1));
}

// A production-menu entry of the path table that is not installed.
bool notInstalled(const std::string& pathEntry) {
  // Trailing blanks are skipped first, because the mark is looked for in the last three
  // characters: "OPT  " counts as not installed too.
  size_t end = pathEntry.size();
  while (end > 0 && pathEntry[end - 1] == ' ') --end;
  return end >= 3 && pathEntry.compare(end - 3, 3, "OPT") == 0;
}

std::string upperCased(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string trimmedNumber(float v) { return numberTextTrimmed(v); }

CellEntryResult with(CellAction action) {
  CellEntryResult r;
  r.action = action;
  return r;
}

// At least one of the two flags has to be true, since refusedEntry tells a refusal from other
// EditAgain results by them.
CellEntryResult refused(bool alert, bool warningBeep) {
  CellEntryResult r = with(CellAction::EditAgain);
  r.alert = alert;
  r.warningBeep = warningBeep;
  return r;
}

PrecalcInputs precalcInputsFrom(const CellEntryInputs& in) {
  PrecalcInputs p;
  p.costRecord = in.costRecord;
  p.stockRecord = in.stockRecord;
  p.speedModelRecord = in.speedModelRecord;
  // The lambda keeps its own copy of the reader, so it does not depend on how long `in` lives.
  p.prepressHelper = [cost = in.costRecord](SharedState& s) { runProductionCalc(s, cost); };
  return p;
}

std::string costRecordOf(const CellEntryInputs& in, int64_t n) {
  return in.costRecord ? in.costRecord(n) : std::string();
}

// The entries that mean the same in every cell of their kind, checked before any value.
bool specialEntry(const SharedState& s, char column, int row, const std::string& e,
                  CellEntryResult& out) {
  // The order of the tests matters: the cells where "*" opens a window or program come before the
  // general "*" for help. `out` is set only when the function returns true.
  const bool a1 = column == 'A' && row == 1;
  const bool b1 = column == 'B' && row == 1;
  if (a1 && (e == "99" || e == "C" || e == "X")) {
    out = with(CellAction::OpenCounterWindow);
  } else if (a1 && e == "A") {
    // Handled by the caller of this function: it changes the state.
    return false;
  } else if (column == 'C' && e == "H") {
    out = with(CellAction::OpenBinderyWindow);
  } else if ((a1 || b1) && e == "?") {
    out = with(CellAction::StartDetailedEstimate);
  } else if (b1 && (e == "*" || e == "H")) {
    out = with(CellAction::OpenStockWindow);
    // "H" searches for the present press sheet, depth first: a depth of 25 and a width of 38 give
    // "25x38".
    out.stockSearch = e == "*" ? "?"
                               : trimmedNumber(s.pressSheetDepth()) + "x" +
                                     trimmedNumber(s.pressSheetWidth());
  } else if (a1 && (e == "*" || e == "H")) {
    out = with(CellAction::OpenPressWindow);
  } else if (column == 'A' && (row == 4 || row == 5) && (e == "?" || e == "H" || e == "*")) {
    out = with(CellAction::StartLayoutProgram);
  } else if (e == "*") {
    // F1 types "*": in a cell where "*" opens no window of its own it asks for the cell's help.
    out = with(CellAction::StartHelp);
  } else if (b1 && e == "Z") {
    out = with(CellAction::OpenVendorCatalogues);
  } else if (b1 && e == "S") {
    out = with(CellAction::OpenStockCard);
  } else if (e == "Q") {
    out = with(CellAction::EndEditing);
  } else if (e == "QQ") {
    out = with(CellAction::EndAndCalculate);
  } else if (e == "-") {
    // Only a lone minus sign moves the cursor; "-6" matches no command and goes on as a number.
    out = with(CellAction::MoveUp);
  } else if (e.empty()) {
    // Empty text has to end here, because pressSelection looks at the last character of the entry
    // without testing for one.
    out = with(CellAction::MoveDown);
  } else if (e == "<") {
    out = with(CellAction::MoveLeft);
  } else if (e == ">") {
    out = with(CellAction::MoveRight);
  } else if (column == 'C' && row == 1 && basicVal(e) > kLastMultiStock) {
    // 5 is still taken in C1, while 5.1 is refused with the alert and the old value stays.
    out = refused(true, false);
  } else {
    return false;
  }
  return true;
}

CellEntryResult pressSelection(SharedState& s, const std::string& e, const CellEntryInputs& in) {
  CellEntryResult r;
  // VAL stops at the first character that is no part of a number, so "12S" selects press 12 and
  // keeps its "S" for the test further down.
  const float n = basicFix(basicVal(e));
  if (n < CostRecord::kFirstPress || n > s.pressCount - 1 || n > CostRecord::kLastPress) return r;
  s.pressNumber() = n;
  const int64_t record = static_cast<int64_t>(n);
  // The record is bound before pressView is read, so that the description and the maximum sheet
  // are those of the new press.
  bindCostRecord(s, record, costRecordOf(in, record));
  s.pressDescription() = s.pressView.element(2);
  const bool web = contains(s.pressView.element(2), "/W");
  // A web press, or an "S" after the number, takes the press's maximum sheet as the press sheet.
  // The size has to be stored before the pre-calculation, which works on the state.
  if (web || e.back() == 'S') {
    const SheetSize max = parseSheetSize(s.pressView.element(14));
    s.pressSheetWidth() = max.width;
    s.pressSheetDepth() = max.depth;
    r.precalc = precalculate(s, precalcInputsFrom(in));
    r.precalculated = true;
  }
  return r;
}

CellEntryResult columnA(SharedState& s, int row, const std::string& e, const CellEntryInputs& in) {
  if (row == 1) return pressSelection(s, e, in);
  const float v = basicVal(e);
  if (row <= 9) {
    // Up to row 9 a zero leaves the old value in place; the rows below it accept zero, so there it
    // can clear a cell.
    if (v > 0) s.wsColumn1[row] = v;
    if (row == 9 && v > 0) {
      // The first decimal of the first quantity counts the parts of a carbonless set.
      const float f = v - basicFix(v);
      // 500.3 gives 3 parts: the fraction is held as about 0.29999, and without the added half the
      // whole part of 2.9999 would be 2. A whole quantity counts as 1 part.
      s.carbonlessParts = f > 0 ? basicInt(f * 10 + 0.5f) : 1;
    }
  } else if (v >= 0) {
    s.wsColumn1[row] = v;
  }
  return {};
}

// The plate figure a book signature count scales: the other plates, or the metal plates when
// the job has only those.
float& signaturePlates(SharedState& s) {
  // Returned by reference, so that pageTotal can divide and multiply the chosen figure in place.
  return s.otherPlates() == 0 && s.metalPlates() > 0 ? s.metalPlates() : s.otherPlates();
}

// A total page count "32?" of book work: the worksheet set out as whole signatures.
CellEntryResult pageTotal(SharedState& s, const std::string& e) {
  CellEntryResult r = with(CellAction::EndAfterPages);
  const float total = basicVal(e);
  const float signaturesBefore = s.pressSheets();
  // Runs and plates already multiplied for several signatures are first brought back to one;
  // otherwise a second page total would be multiplied on top of the first. With 2 press sheets, 4
  // runs become 2 before the new count applies.
  if (signaturesBefore >= 2) {
    s.sides() /= signaturesBefore;
    s.pressRuns() /= signaturesBefore;
    signaturePlates(s) /= signaturesBefore;
    s.pressSheets() = 1;
  }
  // columnB stores negative sides as well, so the magnitude is what counts pages here.
  const float perSignature = std::fabs(s.sides());
  if (perSignature > 0 && total > perSignature) {
    // With 16 sides, a total of 32 makes 2 signatures. A total of 40 also makes 2, and since these
    // hold only 32 pages, segments are requested for the rest.
    const float signatures = basicFix(total / perSignature);
    if (total != signatures * perSignature) {
      r.requestSegments = true;
      r.tone1000 = true;
    }
    s.pressSheets() = signatures;
    s.pressRuns() *= signatures;
    signaturePlates(s) *= signatures;
  }
  return r;
}

// Camera B8, typesetting B9 and art B10: a cost, optionally "/" and the hours.
CellEntryResult prepressCost(SharedState& s, int row, const std::string& e,
                             const CellEntryInputs& in) {
  const float v = basicVal(e);
  const int menuEntry = row == 8 ? PathEntry::kCameraMenuProgram
                        : row == 9 ? PathEntry::kTypesettingMenuProgram
                                   : PathEntry::kArtMenuProgram;
  // This stands before the AutoStrip case, so "-2" in B8 is also dropped, with no change, when the
  // camera program is not installed.
  if (v < 0 && notInstalled(s.pathTable[menuEntry])) return {};

  if (row == 8 && v == kAutoStrip) {
    s.cameraHours() = 0;
    s.cameraCost() = kAutoStrip;
    runProductionCalc(s, in.costRecord);
    // Neither sound flag is set, so refusedEntry does not take this for a refusal.
    CellEntryResult r = with(CellAction::EditAgain);
    r.autoStripRan = true;
    return r;
  }

  float& cost = s.wsColumn2[row];
  const bool withHours = hasSlash(e);
  const float hours = numberAfterSlash(e);
  // The rate is fetched only while the type cost is still 0; one already in the state is kept.
  if (row == 9 && withHours && s.typeCost() == 0) {
    loadTypesettingRate(s, in.typesettingRateRecord ? in.typesettingRateRecord() : std::string());
  }
  if (withHours) {
    if (row == 8) s.cameraHours() = hours;
    if (row == 9) s.typesettingHours() = hours;
    // Art time is kept in minutes: "120/2.5" stores a cost of 120 and 150 minutes.
    if (row == 10) s.artMinutes() = hours * 60;
  } else if (v != cost) {
    if (row == 8) s.cameraHours() = -1;
    if (row == 9) s.typesettingHours() = 0;
    if (row == 10) s.artMinutes() = 0;
  }
  // Stored last, because the comparison above needs the previous cost.
  cost = v;
  return {};
}

CellEntryResult columnB(SharedState& s, int row, const std::string& e, const CellEntryInputs& in) {
  const float v = basicVal(e);
  switch (row) {
    case 1: {
      std::string entry = e;
      if (hasSlash(entry)) {
        // Zeros go in front until the slash reaches its position: "12/4" becomes "0012/4". The
        // loop runs only when there is a slash, as each zero moves it one place to the right.
        while (static_cast<size_t>(slashPosition(entry)) < kInventorySlashPosition) {
          entry.insert(entry.begin(), '0');
        }
      }
      s.stockEntry() = entry + " ";
      if (v >= 0) s.stockCost() = v;
      // A stock typed here replaces whatever the stock card or the stock window gave.
      s.stockCardMark().clear();
      s.stockWindowAdjusted = 0;
      return {};
    }
    case 4:
      // The length test keeps a lone "?" from being read as a page total. Outside book mode "32?"
      // simply stores 32 sides.
      if (s.bookMode == 1 && e.size() > 1 && e.back() == '?') return pageTotal(s, e);
      if (v != 0) s.sides() = v;
      return {};
    case 5: {
      // Zero clears only the count after the slash; the up count keeps its value.
      if (v == 0) {
        s.onCount() = 0;
        return {};
      }
      s.upCount() = v;
      const float on = numberAfterSlash(e);
      // The count after the slash may not exceed the magnitude of the up count: "-6/2" stores -6
      // and 2, whereas "6/8" stores 6 and 0.
      s.onCount() = (on < 0 || on > std::fabs(v)) ? 0 : on;
      return {};
    }
    case 8:
    case 9:
    case 10:
      return prepressCost(s, row, e, in);
    case 11:
      s.inkCoverage() = v;
      // "20/50" stores 20 and 50; a plain "20" sets the colour coverage to 0.
      s.colorCoverage() = numberAfterSlash(e);
      return {};
    case 12:
      // A discount of exactly 100 percent passes; -101 is refused and the old markup stays.
      if (v < kLargestDiscount) return refused(false, true);
      s.extraMarkupPct() = v;
      return {};
    default:
      if (v >= 0) s.wsColumn2[row] = v;
      return {};
  }
}

CellEntryResult columnC(SharedState& s, int row, const std::string& e) {
  const float v = basicVal(e);
  switch (row) {
    case 6:
      s.trimEntry() = e + " ";
      s.trimCuts() = v;
      // "4/2" gives 4 trim cuts and a cut count of 2; without a slash the cut count becomes 0.
      s.cutCount = numberAfterSlash(e);
      return {};
    case 11:
      // The fraction is dropped, not rounded: 2.7 is stored as 2.
      if (v >= 0) s.wsColumn3[11] = basicFix(v);
      return {};
    case 12:
      if (v > 0 && v <= kLargestCaliper) s.caliper() = v;
      return {};
    default:
      break;
  }
  if (v < 0) return {};
  s.wsColumn3[row] = v;
  if (row == 1) {
    // A bindery section changes the operations, and with them the column C labels.
    const float section = v - basicFix(v);
    // 2.3 leaves about 0.3 and asks for the redraw; 2.5 leaves 0.5 and is merely stored.
    if (section > 0 && section <= kLargestSectionFraction) return with(CellAction::RedrawWorksheet);
  }
  return {};
}

}  // namespace

CellEntryResult applyCellEntry(SharedState& state, char column, int row, std::string_view text,
                               const CellEntryInputs& inputs) {
  if (column >= 'a' && column <= 'c') column = static_cast<char>(column - 'a' + 'A');
  // The column functions index the worksheet arrays by row without a check of their own, so other
  // cells must be turned away here.
  if (column < 'A' || column > 'C' || row < 1 || row > 12) return {};
  const std::string entry = upperCased(text);

  CellEntryResult special;
  if (specialEntry(state, column, row, entry, special)) return special;
  if (column == 'A' && row == 1 && entry == "A") {
    if (state.multiStock() > kMultiPartThreshold) return refused(true, false);
    // Unlike pressSelection, this binds no cost record; just the number and the description
    // change.
    state.pressNumber() = kAutoPress;
    state.pressDescription() = "AUTOPRES";
    return {};
  }

  switch (column) {
    case 'A':
      return columnA(state, row, entry, inputs);
    case 'B':
      return columnB(state, row, entry, inputs);
    default:
      return columnC(state, row, entry);
  }
}

bool settleCounterEstimate(SharedState& state) {
  if (state.pressNumber() != kCounterEstimate) return false;
  // One missing figure is enough to fall back: 3 press sheets with 0 runs do not stand as a
  // counter estimate.
  if (state.pressSheets() != 0 && state.pressRuns() != 0) return false;
  state.pressNumber() = CostRecord::kFirstPress;
  return true;
}

bool refusedEntry(const CellEntryResult& result) {
  return result.action == CellAction::EditAgain && (result.alert || result.warningBeep);
}

}  // namespace est
