/*
 * Draws the estimating worksheet on the text console: heading rows, a grid of three columns by
 * twelve rows, press figures, stock panel, status line and markers. A compile-time cell table says
 * where each grid value sits and how its text is made, and both the full drawing and the
 * single-cell redraw read it. A full display first runs the precalculation on the shared state,
 * then sets the labels, draws the grid and panels and runs the checks over the drawn screen. Its
 * early parts feed the later ones: the label step records the crash numbering row that the checks
 * read, and the part totals must be stored before the grid shows them. Leaving a warning with ESC,
 * or a press that must be checked, ends the display early and sends the caller back to the menu.
 */
#include "worksheet/worksheet_screen.h"

#include <algorithm>
#include <cmath>

#include "modules/after_entry.h"
#include "modules/screen_lines.h"
#include "platform/cp437.h"
#include "shared/cost_file.h"
#include "shared/encoding.h"
#include "shared/numbers.h"
#include "shared/picture.h"
#include "worksheet/q_requests.h"

namespace est {

namespace {

constexpr std::string_view kMoneyPicture = "$$#####.##";
constexpr std::string_view kSpoilagePicture = "###.##";
constexpr std::string_view kCartonPicture = "$/M-##";
constexpr std::string_view kTierCostPicture = " CTN:$$#####.##";
constexpr int kAutoPress = 50;
constexpr int kCounterEstimate = 99;
constexpr int kLastRealPress = 49;
constexpr float kForcedUpMarker = 999;
constexpr float kDefaultCaliper = 0.004f;
constexpr int kForcedOutHertz = 147;
constexpr int kMarkerRow = 6;  // "?=1", "S/P", "**"
constexpr int kMarkerColumn = 48;
constexpr int kCarbonlessRow = 15;
constexpr int kPanelColumn = 56;
constexpr int kFieldLabelsOfColumnB = 12;  // fieldLabels 13-24 label column B

// The value starts six columns after the bar, which is the room for "|", four label characters and
// "=". The widths run up to the next column's bar: A fills 9-19 before the bar at 20, B 26-36
// before 37, and C 43-55 before the side panel at 56.
struct ColumnGeometry {
  char letter;
  int barColumn;
  int valueColumn;
  int width;
};
constexpr ColumnGeometry kColumns[] = {{'A', 3, 9, 11}, {'B', 20, 26, 11}, {'C', 37, 43, 13}};

// Runs at compile time to fill the cell table. Column A is numeric except for row 1, and column C
// rows other than 1, 6 and 12 change from entry to cost after calculation.
constexpr CellFormat formatOf(char column, int row) {
  if (column == 'A') return row == 1 ? CellFormat::PressName : CellFormat::Number;
  if (column == 'B') {
    switch (row) {
      case 1:
        return CellFormat::StockEntry;
      case 4:
        return CellFormat::Sides;
      case 5:
        return CellFormat::UpOn;
      case 8:
        return CellFormat::Camera;
      case 11:
        return CellFormat::Coverage;
      default:
        return CellFormat::Number;
    }
  }
  switch (row) {
    case 1:
    case 12:
      return CellFormat::Number;
    case 6:
      return CellFormat::TrimEntry;
    default:
      return CellFormat::BinderySetups;
  }
}

// Filled column by column, so a cell's index is 12 times its column (A=0) plus its row less 1: B1
// is 12 and C12 is 35.
constexpr std::array<CellSpec, 36> kCells = [] {
  std::array<CellSpec, 36> cells{};
  size_t i = 0;
  for (const ColumnGeometry& c : kColumns) {
    for (int row = 1; row <= kGridRows; ++row) {
      cells[i++] = CellSpec{c.letter,      row,     row + kGridFirstScreenRow - 1, c.barColumn,
                            c.valueColumn, c.width, formatOf(c.letter, row)};
    }
  }
  return cells;
}();
// These checks pin the layout: a different number of grid rows or another column order stops the
// build instead of shifting cells.
static_assert(kCells.size() == 3 * kGridRows);
static_assert(kCells[12].column == 'B' && kCells[35].column == 'C' && kCells[35].row == 12);

// PRINT of a number: STR$ and the blank after it.
std::string printed(float v) { return numberText(v) + " "; }

void colors(Console& console, const SharedState& s, ColorPair pair) {
  useColors(console, s.colorTable, pair);
}

// Rows count from 1 and index the arrays directly, so element 0 is not shown. Any letter other
// than A or B reads column C.
float gridValue(const SharedState& s, char column, int row) {
  const size_t r = static_cast<size_t>(row);
  switch (column) {
    case 'A':
      return s.wsColumn1[r];
    case 'B':
      return s.wsColumn2[r];
    default:
      return s.wsColumn3[r];
  }
}

// The quantity-1 cost of a bindery row; the cutter's second pass is added to TRIM.
float quantityOneRowCost(const SharedState& s, int row) {
  const auto& costs = s.rowCosts[1];
  float cost = costs[static_cast<size_t>(row)];
  if (row == 6) cost += costs[12];
  return cost;
}

// Columns A and B share one list counted from 1, so B3 takes label 15. Column C's list counts from
// 0, hence the row less 1. Four characters are needed for the value columns to line up.
std::string labelOf(const SharedState& s, const CellSpec& cell) {
  const size_t r = static_cast<size_t>(cell.row);
  switch (cell.column) {
    case 'A':
      return fixedText(s.fieldLabels[r], 4);
    case 'B':
      return fixedText(s.fieldLabels[r + kFieldLabelsOfColumnB], 4);
    default:
      return fixedText(s.columnCLabels[r - 1], 4);
  }
}

// Switches the grid between showing entries and showing costs; any flag value other than 1 counts
// as not calculated.
bool calculated(const SharedState& s) { return s.calculatedFlag == 1; }

bool isCounterOrAutoPress(float pressNumber) {
  return pressNumber == kAutoPress || pressNumber == kCounterEstimate;
}

bool hasText(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// An option entry whose first character is a blank or a control character counts as empty.
bool optionEntrySet(const std::string& entry) {
  // Compared as unsigned, because a code page 437 character above 127 could be negative as a plain
  // char and would then count as empty.
  return !entry.empty() && static_cast<uint8_t>(entry[0]) > ' ';
}

}  // namespace

const std::array<CellSpec, 36>& worksheetCells() { return kCells; }

// Returns nullptr for an address outside the grid. drawCell relies on that to ignore it, while
// drawGridRow dereferences the result and so must be given rows 1-12.
const CellSpec* findCell(char column, int row) {
  for (const CellSpec& c : kCells) {
    if (c.column == column && c.row == row) return &c;
  }
  return nullptr;
}

// A width of zero or less means the full 9 characters; other widths are held to 5-9, so 3 gives 5
// and 12 gives 9.
int pressNameCharacters(const SharedState& s) {
  const int w = static_cast<int>(s.pressNameWidth);
  if (w <= 0) return 9;
  return std::clamp(w, 5, 9);
}

// Only the whole part counts, so a value of 2.5 is still part 2.
int partNumber(const SharedState& s) { return static_cast<int>(basicFix(s.multiStock())); }

// Builds the value alone, without its label, from the live state at each call, so a redraw after
// an entry shows the new figure.
std::string cellText(const SharedState& s, const CellSpec& cell) {
  const float v = gridValue(s, cell.column, cell.row);
  std::string text;
  switch (cell.format) {
    case CellFormat::Number:
      text = numberText(v);
      break;
    case CellFormat::PressName:
      // Presses up to 49 show their name. The leading blank takes the place that a positive
      // number's sign position has, so names and numbers align.
      text = s.pressNumber() <= kLastRealPress
                 ? " " + s.pressDescription().substr(0, static_cast<size_t>(pressNameCharacters(s)))
                 : numberText(v);
      break;
    case CellFormat::StockEntry:
      text = s.stockEntry();
      break;
    case CellFormat::Sides:
      text = numberText(v);
      // From part 2 on, the total of the earlier parts follows the slash: 8 sides after parts
      // totalling 12 reads 8/12. keepPartSides supplies that total.
      if (partNumber(s) >= 2) text += "/" + numberTextTrimmed(s.earlierPartsSides());
      break;
    case CellFormat::UpOn:
      text = numberText(v) + "/" + numberTextTrimmed(s.onCount());
      break;
    case CellFormat::Camera:
      // Here -2 is a marker and not an amount: the production camera cost is shown in place of the
      // grid value.
      text = numberText(s.cameraCost() == -2 ? s.productionCameraCost() : v);
      break;
    case CellFormat::Coverage:
      text = numberText(v) + "/" + numberTextTrimmed(s.colorCoverage());
      break;
    case CellFormat::TrimEntry:
      // The same cell holds the typed trim entry before calculation and the quantity-1 cost,
      // second cutter pass included, after it.
      text = calculated(s) ? formatUsing(kMoneyPicture, quantityOneRowCost(s, cell.row))
                           : s.trimEntry();
      break;
    case CellFormat::BinderySetups:
      text = calculated(s) ? formatUsing(kMoneyPicture, quantityOneRowCost(s, cell.row))
                           : numberText(v);
      break;
  }
  // Cut last, whatever the format, so that a long text cannot run into the next column or the side
  // panel.
  if (static_cast<int>(text.size()) > cell.width) text.resize(static_cast<size_t>(cell.width));
  return text;
}

// Sets column C's labels from the bindery records and notes which row does crash numbering. It
// must run before drawGrid, which reads the labels, and before runChecks, which reads the crash
// row.
void setWorksheetLabels(SharedState& s, Console& console, const CostRecordSource& costRecord) {
  showRequest(kQFieldLabels, s, console);
  // Cleared first so that a crash row found for an earlier bindery section does not survive when
  // this section has none.
  s.crashNumbering() = 0;
  s.crashNumberingRow() = 0;
  const int section = binderySectionOf(s);
  for (int row = 2; row <= 11; ++row) {
    const int slot = row - 1;
    const int record = binderyRecordNumber(slot, section);
    // These two records get no label from the file; the fixed labels are written after the loop.
    if (record == CostRecord::kPadding || record == CostRecord::kCutter) continue;
    RecordView view{kBinderyViewLayout};
    if (costRecord) view.load(costRecord(record));
    const std::string name = view.element(2);
    s.columnCLabels[static_cast<size_t>(row - 1)] = binderyLabel(name);
    // The loop does not stop here, so if several names contain "/C" the lowest row on the screen
    // is the one kept.
    if (hasText(name, "/C")) {
      s.crashNumbering() = 1;
      s.crashNumberingRow() = static_cast<float>(row);
    }
  }
  // Written after the loop so that they win over a record name in the same row. The index is the
  // row less 1: these are rows 1, 4, 6 and 12.
  s.columnCLabels[0] = "MSTK";
  s.columnCLabels[3] = "PAD ";
  s.columnCLabels[5] = "TRIM";
  s.columnCLabels[11] = "CAL ";
}

// Modes other than 1-3 leave the rule on row 2 untouched.
void drawModeLabel(const SharedState& s, Console& console) {
  std::string label;
  switch (static_cast<int>(s.estimateMode)) {
    case 1:
      label = "EST";
      break;
    case 2:
      label = "QTE";
      break;
    case 3:
      label = "O/E";
      break;
    default:
      return;
  }
  // Only the quote and order entry modes get the suffix, giving for example "QTE{EST}".
  if (s.estimateMode >= 2 && basicVal(s.modeSelection) == 1) label += "{EST}";
  colors(console, s, ColorRole::kHighlight);
  // The eight-character form starts three columns earlier, which keeps both forms centred on about
  // the same spot.
  console.printAt(2, label.size() > 3 ? 21 : 24, label);
}

void drawHeadingRows(SharedState& s, Console& console, const Clock& clock) {
  // Filled only when empty, so a date already held in the shared state is kept and shown even if
  // the clock has moved on.
  if (s.todayDate.empty()) {
    const std::string d = clock.date();  // MM-DD-YYYY
    // Takes month, day and the last two digits of the year, giving MM/DD/YY.
    s.todayDate = d.substr(0, 2) + "/" + d.substr(3, 2) + "/" + d.substr(8, 2);
  }
  colors(console, s, ColorRole::kHighlight);
  for (const ColumnGeometry& c : kColumns) {
    console.printAt(1, c.valueColumn - 1, std::string(1, c.letter));
  }
  colors(console, s, ColorRole::kFrame);
  console.printAt(1, kPanelColumn, "ACCT: ");
  colors(console, s, ColorRole::kHighlight);
  // The label ends at column 61, so 19 characters of the name end exactly at column 80.
  console.print(s.customerName().substr(0, 19));

  static const std::string rule =
      cp437FromUtf8("════════════════════════════════════════════════════");
  colors(console, s, ColorRole::kFrame);
  console.printAt(2, 1, rule);
  // Must follow the rule, since the label is written over it on the same row.
  drawModeLabel(s, console);
  colors(console, s, ColorRole::kFrame);
  console.printAt(2, kPanelColumn, "DATE: ");
  colors(console, s, ColorRole::kData);
  console.print(s.todayDate + " " + clock.time().substr(0, 5));
}

// Draws one row across all three columns, labels included. The row must be 1-12.
void drawGridRow(const SharedState& s, Console& console, int row) {
  const int screenRow = row + kGridFirstScreenRow - 1;
  colors(console, s, ColorRole::kFrame);
  std::string number = std::to_string(row);
  if (number.size() < 2) number.insert(0, 1, ' ');
  console.printAt(screenRow, 1, number);
  for (const ColumnGeometry& c : kColumns) {
    const CellSpec& cell = *findCell(c.letter, row);
    std::string label = "|" + labelOf(s, cell) + "=";
    // Stretches column C's six-character label over the start of the value area, by four blanks or
    // by seven once calculated. The value therefore has to be printed after the label.
    if (c.letter == 'C') label = fixedText(label, calculated(s) ? 13 : 10);
    colors(console, s, ColorRole::kFrame);
    console.printAt(screenRow, c.barColumn, label);
    colors(console, s, ColorRole::kData);
    // The grid is also drawn over a screen that another program wrote (the calculation prints
    // the stock cost into B1 in money format), so each value's width is blanked first.
    console.clearSpan(screenRow, cell.valueColumn, cell.width);
    console.printAt(screenRow, cell.valueColumn, cellText(s, cell));
  }
}

void drawGrid(const SharedState& s, Console& console) {
  for (int row = 1; row <= kGridRows; ++row) drawGridRow(s, console, row);
}

// Repaints a single value without its label or neighbours. The old value's full width is blanked
// first, so a shorter one leaves no leftover characters.
void drawCell(const SharedState& s, Console& console, char column, int row) {
  const CellSpec* cell = findCell(column, row);
  if (cell == nullptr) return;
  colors(console, s, ColorRole::kData);
  console.clearSpan(cell->screenRow, cell->valueColumn, cell->width);
  console.printAt(cell->screenRow, cell->valueColumn, cellText(s, *cell));
}

void drawPressFigures(const SharedState& s, Console& console, bool forcedOut) {
  const int row = kPressFiguresRow;
  colors(console, s, ColorRole::kData);
  console.printAt(row, 2, s.bookMode == 1 ? "BK" : "ST");
  const float press = s.pressNumber();
  // Press 99 has no rate to show and gets dashes; other rates are rounded down to a whole number.
  console.printAt(row, 5,
                  "RATE=" + (press == kCounterEstimate ? std::string(" -----")
                                                       : numberText(basicInt(s.pressSpeed()))));
  console.printAt(
      row, 19,
      "%SP=" + (isCounterOrAutoPress(press) ? std::string(" 0    ")
                                            : formatUsing(kSpoilagePicture, s.spoilagePercent())));
  const bool userWorkAndTurn = s.userWorkAndTurn() == 1;
  // Either cause highlights the OUT figure, but only a forced one also sounds the tone.
  if (forcedOut || userWorkAndTurn) colors(console, s, ColorRole::kAttention);
  console.printAt(row, 32, "OUT=" + numberText(s.outCount));
  if (forcedOut) console.tone(kForcedOutHertz, 1);
  // The colour is set again because a forced OUT alone leaves the attention colour active, and the
  // work-and-turn text is highlighted only for the user's own choice.
  colors(console, s, userWorkAndTurn ? ColorRole::kAttention : ColorRole::kData);
  console.printAt(row, 43, s.workAndTurn == 1 ? " RUN W&T " : " NO W&T  ");
}

void drawStockPanel(const SharedState& s, Console& console, bool fromStockWindow) {
  if (s.inventoryStockFlag != 1) return;
  const int c = kPanelColumn;
  colors(console, s, ColorRole::kData);
  console.printAt(3, c, "PARS: " + s.stockTexts[3]);
  for (int tier = 1; tier <= 3; ++tier) {
    // Tiers 1-3 read cartons from stock values 16-18 and costs from 10-12.
    const float cartons = s.stockValues[static_cast<size_t>(15 + tier)];
    const float cost = s.stockValues[static_cast<size_t>(9 + tier)];
    console.printAt(3 + tier, c,
                    formatUsing(kCartonPicture, cartons) + formatUsing(kTierCostPicture, cost));
  }
  colors(console, s, ColorRole::kHighlight);
  const bool typed = !fromStockWindow && s.stockCardMark() != "STK";
  const bool unknown = s.stockRecordNumber == 0 || s.stockRecordNumber > s.stockRecordCount;
  console.printAt(
      7, c,
      "STOCK NO:    " + (typed && unknown ? std::string("???") : numberText(s.stockNumber())));
  // The entry as typed goes to entry text 3 once the stock pass has put the display form in.
  if (hasText(s.stockEntry(), "$") || hasText(s.replacedStockEntry(), "$")) {
    console.printAt(8, c, "STOCK COST USER FORCED!!");
  }
  if (fromStockWindow) console.printAt(9, c, "STOCK WINDOW ADJUSTED!!!");
  if (s.stockMarkupModifierPct() > 0) {
    colors(console, s, ColorRole::kData);
    console.printAt(16, c, "STK %MU MOD: " + numberTextTrimmed(s.stockMarkupModifierPct()) + "%");
  }
}

void drawRecordNumber(const SharedState& s, Console& console) {
  colors(console, s, ColorRole::kData);
  console.printAt(kRecordNumberRow, kPanelColumn, fixedText("Record No: " + s.recordNumber(), 24));
}

void drawStatusLine(const SharedState& s, Console& console) {
  struct Item {
    int labelColumn;
    std::string_view label;
    int valueColumn;
    const std::string& value;
    size_t width;
  };
  // Each value is cut to end before the next label: the quote number fills columns 5-13 ahead of
  // JOB at 15, and the description ends at column 80.
  const Item items[] = {
      {1, "QT: ", 5, s.quoteNumber(), 9},
      {15, "JOB: ", 20, s.jobNumber(), 9},
      {30, "DUE: ", 35, s.dueDate(), 9},
      {44, "DESC: ", 50, s.description(), 31},
  };
  colors(console, s, ColorRole::kData);
  console.clearSpan(kStatusRow, 1, Console::kCols);
  for (const Item& item : items) {
    colors(console, s, ColorRole::kFrame);
    console.printAt(kStatusRow, item.labelColumn, item.label);
    colors(console, s, ColorRole::kData);
    console.printAt(kStatusRow, item.valueColumn, item.value.substr(0, item.width));
  }
}

// Shows which optional settings are in force, but only before calculation; once calculated it
// prints nothing.
void drawCommandMarkers(const SharedState& s, Console& console) {
  if (calculated(s)) return;
  const bool options =
      std::any_of(s.optionEntries.begin() + 1, s.optionEntries.end(), optionEntrySet);
  struct Marker {
    bool shown;
    int row;
    int column;
    std::string_view text;
  };
  const Marker markers[] = {
      {s.pricingMethod() == 3, 23, 37, "FP=FxPr"},
      {options, 20, 22, "O=OPT"},
      {s.fixedCostFlag() == "F", 23, 45, "FC=FxCt"},
      {basicVal(s.stockMarkupModifier()) > 0 || s.markupsSetMark() == "1", 22, 48, "MU=%"},
      {basicVal(s.overrunEntry()) > 0, 21, 2, "OR=OvRn"},
  };
  colors(console, s, ColorRole::kAttention);
  for (const Marker& m : markers) {
    if (m.shown) console.printAt(m.row, m.column, m.text);
  }
}

// Recognises the worksheet by five frame characters in column 1. One mismatch is enough to answer
// false, and the text inside the frame is not looked at.
bool worksheetFrameOnScreen(const Console& console) {
  struct Corner {
    int row;
    std::string_view character;
  };
  static const Corner kCorners[] = {{2, "═"}, {15, "╓"}, {17, "╙"}, {19, "╓"}, {24, "╙"}};
  for (const Corner& corner : kCorners) {
    // The characters are multi-byte in the source, so they are converted to their single code page
    // 437 byte before the comparison.
    if (console.cell(corner.row, 1).ch != static_cast<uint8_t>(cp437FromUtf8(corner.character)[0])) {
      return false;
    }
  }
  return true;
}

// Refreshes only the labels and the grid, without clearing the screen. The labels come first
// because the grid prints them.
void redrawLabelsAndGrid(SharedState& s, Console& console, const CostRecordSource& costRecord) {
  setWorksheetLabels(s, console, costRecord);
  drawGrid(s, console);
}

namespace {

// The sides (pages) of each part are kept as the worksheet is drawn, so that a later part can
// show the pages of the parts before it.
void keepPartSides(SharedState& s) {
  const int part = partNumber(s);
  // Only parts 1-4 have a slot. The sign is dropped, so -2 sides is kept as 2.
  if (part >= 1 && part <= 4) {
    s.partTexts[static_cast<size_t>(part)] = numberTextTrimmed(std::fabs(s.sides()));
  }
  if (part >= 2) {
    float earlier = 0;
    // Adds the parts before this one: in part 3, stored sides of 8 and 4 give 12. From part 5 on,
    // the sum stops at part 4.
    for (int p = 1; p < std::min(part, 5); ++p)
      earlier += basicVal(s.partTexts[static_cast<size_t>(p)]);
    s.earlierPartsSides() = earlier;
  }
}

// Returns true to carry on and false when the user chose to go back to the menu.
bool showWarning(int number, SharedState& s, Console& console) {
  return !showRequest(number, s, console).backToMenu();
}

// The checks made while the worksheet is drawn; false when a warning was left with ESC.
bool runChecks(SharedState& s, Console& console, const PrecalcResult& pre,
               const WorksheetDisplayOptions& options) {
  const float parts = s.carbonlessParts;
  const float padding = s.padding();
  const float plates = s.metalPlates() + s.otherPlates();
  const auto& layout = s.calcWork;
  const float best = layout[LayoutFigure::kBestCount];

  colors(console, s, ColorRole::kData);
  // Marks the up count only when it is the best layout and that layout beats the straight one:
  // with best 10 and straight 8, a count of 10 is marked and a count of 8 is not.
  if (s.bookMode == 0 && s.upCount() == best && best > layout[LayoutFigure::kStraightCount]) {
    console.printAt(7, 31, "*D/CUT");
    soundWarningBeep(console);
  }
  // This mark, "S/P" and "**" share one screen position but cannot meet: "S/P" needs exactly one
  // part, and "**" needs several parts with zero padding.
  if (padding >= 10 && parts > 1) {
    console.printAt(kMarkerRow, kMarkerColumn, "?=1");
    soundWarningBeep(console);
  }
  if (parts == 1 && padding > 0 && padding < 10) {
    console.printAt(kMarkerRow, kMarkerColumn, "S/P");
    soundAlert(console);
  }
  if (pre.rememberedUpCount == kForcedUpMarker) {
    soundAlert(console);
    colors(console, s, ColorRole::kAttention);
    console.printAt(7, 21, "UpOn");
  }
  if (!calculated(s) && options.segmentsWarning) options.segmentsWarning(s, console);
  if (parts >= 2) {
    // With 3 parts the stock text is searched for "3/P". If an inventory stock lacks it, the alert
    // and request 82 replace the plain carbonless line.
    const bool stockSays = hasText(s.stockTexts[2], numberTextTrimmed(parts) + "/P");
    colors(console, s, ColorRole::kData);
    if (stockSays || s.inventoryStockFlag != 1) {
      console.printAt(kCarbonlessRow, 16, printed(parts) + "PART CARBONLESS ");
      soundWarningBeep(console);
    } else {
      soundAlert(console);
      showRequest(82, s, console, 10, kCarbonlessRow);
      console.print(printed(parts) + "PART");
    }
  }
  // In this and the following checks the warning comes last in the condition, so it appears only
  // when the figures call for it. ESC returns at once and skips the remaining checks.
  if (pre.inkColourCount > plates && !showWarning(69, s, console)) return false;
  if (parts > 1 && s.workAndTurn == 1 && !showWarning(67, s, console)) return false;
  const std::string& press = s.pressDescription();
  // Presses whose name contains "/P" or "/W" are exempt from this warning.
  if ((s.pressSheets() > plates || s.pressSheets() > s.pressRuns()) && !hasText(press, "/P") &&
      !hasText(press, "/W") && !showWarning(68, s, console)) {
    return false;
  }
  // The row was noted by setWorksheetLabels. Crash numbering counts as set up only if that row of
  // column C holds a value above zero.
  const size_t crashRow = static_cast<size_t>(s.crashNumberingRow());
  const bool crashSetUp =
      s.crashNumbering() == 1 && crashRow < s.wsColumn3.size() && s.wsColumn3[crashRow] > 0;
  if (crashSetUp && parts > 1 && padding == 0) {
    colors(console, s, ColorRole::kData);
    console.printAt(kMarkerRow, kMarkerColumn, "**");
    soundWarningBeep(console);
  }
  if (s.caliper() == 0) {
    if (!showWarning(73, s, console)) return false;
    // Filled in only after the warning is accepted, so the next display does not ask again; after
    // ESC the caliper stays 0.
    s.caliper() = kDefaultCaliper;
  }
  // The fraction is dropped first, so padding from 1 up to just under 2 qualifies, while 0.5 and 2
  // do not.
  const float wholePads = basicFix(padding);
  if (crashSetUp && parts > 1 && wholePads > 0 && wholePads <= 1) {
    colors(console, s, ColorRole::kData);
    console.printAt(19, 19, "Crash Numbering");
  }
  return true;
}

// Clears the record number, its text copy, the slot and the retrieved flag together, so none of
// them still points to the old record. The worksheet's own figures are kept.
void detachFromStoredRecord(SharedState& s) {
  s.recordNumber().clear();
  s.recordNumberText.clear();
  s.savedSlot = 0;
  s.retrievedFlag = 0;
}

}  // namespace

WorksheetDisplayResult showWorksheet(SharedState& s, Platform& platform,
                                     const PrecalcInputs& inputs,
                                     const WorksheetDisplayOptions& options) {
  return showWorksheet(s, platform.console, platform.clock, inputs, options);
}

WorksheetDisplayResult showWorksheet(SharedState& s, Console& console, const Clock& clock,
                                     const PrecalcInputs& inputs,
                                     const WorksheetDisplayOptions& options) {
  WorksheetDisplayResult out;
  const float selection = basicVal(s.modeSelection);
  // Comes before the next step, which can give the worksheet a new record number from the work
  // slot when the selection is above 5.
  if ((s.returnCode == "FD" && selection > 1) || options.detachRecord) detachFromStoredRecord(s);
  if (selection > 5) {
    s.recordNumber() = numberTextTrimmed(s.workSlot);
    s.recordNumberText = s.recordNumber();
  }

  colors(console, s, ColorRole::kData);
  console.clear();
  drawHeadingRows(s, console, clock);
  showRequest(0, s, console);
  showRequest(64, s, console);

  // Runs before the grid is drawn because it supplies the warnings, the forced markers and the
  // press check used below.
  out.precalc = worksheetDisplaySteps(s, inputs);
  const PrecalcResult& pre = out.precalc;
  if (pre.carbonlessAlert) soundAlert(console);
  // Shown one at a time; ESC on one drops the rest and returns before any grid row is drawn.
  for (int warning : pre.warnings) {
    if (!showWarning(warning, s, console)) {
      out.backToMenu = true;
      return out;
    }
  }
  // The worksheet is not drawn for such a press: the message stands alone on a cleared screen
  // until a key is pressed.
  if (pre.checkPress) {
    colors(console, s, ColorRole::kData);
    console.clear();
    console.printAt(10, 31, checkPressMessage(static_cast<float>(pre.checkPressNumber)));
    console.showCursor(true);
    console.readKey();
    out.backToMenu = true;
    return out;
  }
  if (pre.onCountBeep) soundWarningBeep(console);

  setWorksheetLabels(s, console, inputs.costRecord);
  // Has to precede drawGrid, because the Sides cell shows the total of earlier parts set here.
  keepPartSides(s);
  drawGrid(s, console);
  // Prints the press name over the grid's first cell text, starting one column in. For presses
  // above 49 the grid itself printed a number there, so this adds the name.
  if (options.lastEntry.empty() || options.lastEntry == "/" || options.lastEntry == "//") {
    colors(console, s, ColorRole::kData);
    console.printAt(3, 10,
                    s.pressDescription().substr(0, static_cast<size_t>(pressNameCharacters(s))));
  }
  drawPressFigures(s, console, pre.forcedOut);
  s.rateCopy = s.pressSpeed();
  s.spoilageCopy = s.spoilagePercent();
  // The stock window's own flag, not the display form of the stock entry: a stock typed by its
  // number is put into that same form by the stock pass.
  drawStockPanel(s, console, s.stockWindowAdjusted == 1 && s.stockCardMark() == "STK");
  // The checks print onto the drawn grid and panels, so they must come after them or their marks
  // would be overwritten.
  if (!runChecks(s, console, pre, options)) {
    out.backToMenu = true;
    return out;
  }
  drawRecordNumber(s, console);
  drawStatusLine(s, console);
  drawCommandMarkers(s, console);
  // Left until last so that the messages appear over a finished worksheet.
  for (ZeroedFigure f : pre.zeroedFigures)
    showMessage(console, s.colorTable, zeroedFigureMessage(f));
  return out;
}

}  // namespace est
