/*
 * Prices one job on several presses by setting the shared worksheet up for one press after another
 * and calculating it without drawing. runAutoPress takes the excluded presses and the job from the
 * user, lets priceOnEveryPress do the passes and then sets the worksheet up once more for the
 * press picked. prepareAutoPressWorksheet has to run before the first prepareAutoPressForPress,
 * since it leaves the stock cost per square inch and the plate choice that each press relies on.
 * The user's previous results are copied before the passes and put back after them, while the
 * worksheet entries keep what the last set-up wrote.
 */
#include "calc/autopress.h"

#include <algorithm>
#include <cmath>

#include "calc/calculation.h"
#include "calc/field_column.h"
#include "calc/price_section.h"
#include "modules/after_entry.h"
#include "modules/precalculate.h"
#include "modules/production_calc.h"
#include "modules/screen_lines.h"
#include "platform/cp437.h"
#include "shared/cost_file.h"
#include "shared/encoding.h"
#include "shared/numbers.h"
#include "shared/picture.h"

namespace est {

namespace {

constexpr const char* kAutoPressDone = "440";
constexpr std::string_view kReloadingWorksheet =
    "                            Re-Loading Worksheet...                           ";
constexpr std::string_view kEveryPressExcluded = "Every Press Is Excluded: Clear An X To Go On";
constexpr std::string_view kNoColours = "Colors Side 1 Must Be 1 Or More";
// The forced counts are stored as negative numbers. The bindery section reads the sides and the up
// count through fabs, so -2 still works there as two.
constexpr float kForcedOneSide = -1;
constexpr float kForcedTwoSides = -2;
constexpr float kForcedWorkAndTurnUp = -2;
constexpr float kAutoStrip = -2;

// The boxes stand at column 20 (warning, press list) and 55 (job specifications).
constexpr int kBoxColumn = 20;
constexpr int kJobBoxColumn = 55;
constexpr int kFirstListRow = 8;
// The marks and the job fields are typed on the underscores of the boxes.
constexpr int kMarkColumn = 50;
// The box starts at column 55 and the underscore is its 21st character, so 55 + 20 = 75. Moving
// the box or changing the length of its labels moves this column too.
constexpr int kJobFieldColumn = 75;
// Both numbers of a pair are positions in the worksheet's colour table, not colours themselves.
constexpr ColorPair kWarningColours{11, 2};
constexpr ColorPair kHeadings{9, 4};
constexpr int kBlink = 16;
constexpr int kChoiceRow = 18;
constexpr int kChoiceColumn = 28;
constexpr int kChoiceAnswerColumn = 49;
// Element 0 is a filler so that the quantity number 1-4 can be used as the index directly.
constexpr std::array<int, 5> kPriceTab = {0, 36, 47, 58, 69};
constexpr std::array<int, 5> kQuantityTab = {0, 37, 48, 59, 70};

constexpr std::array<const char*, 11> kWarningBox = {
    "╓────────────────────────────────╖", "║   WARNING:  Sheet Mode Only    ║", "╟────┬─────────────────────┬─────╢",
    "║                                ║", "║                                ║", "║                                ║",
    "║                                ║", "║                                ║", "╟────┴─────────────────────┴─────╢",
    "║          Any Key=Cont          ║", "╙────────────────────────────────╜",
};
constexpr std::array<const char*, 5> kWarningText = {
    "  This Version of AutoPress", "is valid in Sheet Mode Only.", "Please check final result in",
    "Worksheet before accepting", "prices as shown.           ",
};
// Drawn from row 5, so the fourth line, the first with an underscore, falls on row 8, where the
// field column starts. The six fields must stay on consecutive lines.
constexpr std::array<const char*, 16> kJobBox = {
    "╓───────────────────────╖", "║ Job Specifications    ║", "╟───────────────────────╢",
    "║    Colors Side 1: _   ║", "║    Colors Side 2: _   ║", "║    W&T (Y/N)....: _   ║",
    "║    Run Multi-Up.: _   ║", "║    AutoStrip....: _   ║", "║    Pages Req'd..: ___ ║",
    "║ Note: Be certain that ║", "║ all Presses are iden- ║", "║ tified with a 1C, 4C, ║",
    "║ etc. in File Maint.   ║", "╟───────────────────────╢", "║ ESC=Exit END=Complete ║",
    "╙───────────────────────╜",
};
constexpr std::array<int, kAutoPressPresses> kMarkWidths = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
// In the order of the box, which is also the order in which jobFromFields reads them; the page
// count is the one field of three characters.
constexpr std::array<int, 6> kJobFieldWidths = {1, 1, 1, 1, 1, 3};

bool yes(const std::string& answer) { return !answer.empty() && (answer[0] == 'Y' || answer[0] == 'y'); }

// Metal plates are in use when their count is above 0, otherwise the other kind. The choice is
// made afresh on each call from the counts themselves, so writing 0 through this reference can
// change what the next call returns.
float& platesInUse(SharedState& s) { return s.metalPlates() > 0 ? s.metalPlates() : s.otherPlates(); }
float& platesNotInUse(SharedState& s) { return s.metalPlates() > 0 ? s.otherPlates() : s.metalPlates(); }

// The result has the full record length whatever the source delivers: a missing or short record is
// filled with zero bytes and a longer one is cut.
std::string costRecordOf(const CalcContext& c, int64_t n) {
  std::string bytes = c.sources.costRecord ? c.sources.costRecord(n) : std::string();
  bytes.resize(kCostRecordLength, '\0');
  return bytes;
}

// Loads the record into a view of its own, so listing the presses leaves the press bound to the
// worksheet alone.
std::string pressDescriptionOf(const CalcContext& c, int p) {
  RecordView press(kPressViewLayout);
  press.load(costRecordOf(c, p));
  return press.element(2);
}

// The figures a silent pass leaves behind that belong to the calculation the user last made.
struct CalculationResults {
  explicit CalculationResults(const SharedState& s)
      : calcWork(s.calcWork),
        resultsQty1(s.resultsQty1),
        resultsQty2(s.resultsQty2),
        resultsQty3(s.resultsQty3),
        rowCosts(s.rowCosts),
        calcScratch(s.calcScratch),
        calcSpare(s.calcSpare),
        fixedPriceValues(s.fixedPriceValues),
        jobTexts(s.jobTexts),
        retailBelowCost(s.retailBelowCost()) {}
  // Only results go back. Press number, plates, sides and stock cost are not among the copies, so
  // the set-up of the last press stays in the worksheet.
  void restore(SharedState& s) const {
    s.calcWork = calcWork;
    s.resultsQty1 = resultsQty1;
    s.resultsQty2 = resultsQty2;
    s.resultsQty3 = resultsQty3;
    s.rowCosts = rowCosts;
    s.calcScratch = calcScratch;
    s.calcSpare = calcSpare;
    s.fixedPriceValues = fixedPriceValues;
    // The ink texts of the quantities (1-8) go back; the stock cost per square inch (11) stays.
    for (size_t k = 1; k <= 8; ++k) s.jobTexts[k] = jobTexts[k];
    s.retailBelowCost() = retailBelowCost;
  }
  std::array<float, 33> calcWork, resultsQty1, resultsQty2, resultsQty3;
  std::array<std::array<float, 37>, 4> rowCosts;
  std::array<float, 40> calcScratch;
  std::array<float, 16> calcSpare;
  std::array<float, 11> fixedPriceValues;
  std::array<std::string, 13> jobTexts;
  float retailBelowCost;
};

// ---------------------------------------------------------------------------------------------
// AUTOSUB: the screens

class AutoPressScreens {
 public:
  AutoPressScreens(CalcContext& c, Console& console) : c_(c), s_(c.s), console_(console) {}

  void warningBox() {
    colors(ColorRole::kHighlight);
    drawLines(5, kBoxColumn, kWarningBox);
    colors(kWarningColours);
    for (size_t i = 0; i < kWarningText.size(); ++i) {
      console_.printAt(8 + static_cast<int>(i), 22, kWarningText[i]);
    }
    console_.locate(14, 36, true);
    console_.readKey();
  }

  // Draws all ten rows but fills only those up to lastPress. Press p stands on row p + 7, which
  // puts its mark at index p - 1 of the field column that starts on row 8.
  void pressList(int lastPress) {
    colors(ColorRole::kHighlight);
    console_.printAt(5, kBoxColumn, cp437FromUtf8("╓────────────────────────────────╖"));
    console_.printAt(6, kBoxColumn, cp437FromUtf8("║ #    Press Description     Exc ║"));
    console_.printAt(7, kBoxColumn, cp437FromUtf8("╟────┬─────────────────────┬─────╢"));
    for (int row = kFirstListRow; row < kFirstListRow + kAutoPressPresses; ++row) {
      console_.printAt(row, kBoxColumn, cp437FromUtf8("║    │                     │  _  ║"));
    }
    console_.printAt(18, kBoxColumn, cp437FromUtf8("╟────┴─────────────────────┴─────╢"));
    console_.printAt(19, kBoxColumn, cp437FromUtf8("║  ESC=Exit   X=Exclude Presses  ║"));
    console_.printAt(20, kBoxColumn, cp437FromUtf8("╙────────────────────────────────╜"));
    for (int p = 1; p <= lastPress; ++p) {
      console_.printAt(p + 7, 21, numberText(static_cast<float>(p)));
      console_.printAt(p + 7, 26, fixedText(pressDescriptionOf(c_, p), 15));
    }
  }

  void jobBox() {
    colors(ColorRole::kHighlight);
    drawLines(5, kJobBoxColumn, kJobBox);
  }

  // Row 3 is the top edge, 4 and 5 the headings, 7 to 16 the ten presses, 18 the question and 19
  // the bottom edge. row() and highlight() therefore place press p on row p + 6.
  void frame() {
    colors(kHeadings);
    const std::string blank = cp437FromUtf8("║") + std::string(78, ' ') + cp437FromUtf8("║");
    const std::string separator = cp437FromUtf8("╠") + repeated("═", 78) + cp437FromUtf8("╣");
    int row = 3;
    console_.printAt(row++, 1, cp437FromUtf8("╔═════════════════════════════AUTO PRESS SELECTION═════════════════════════════╗"));
    for (int i = 0; i < 2; ++i) console_.printAt(row++, 1, blank);
    console_.printAt(row++, 1, separator);
    for (int i = 0; i < 10; ++i) console_.printAt(row++, 1, blank);
    console_.printAt(row++, 1, separator);
    console_.printAt(row++, 1, blank);
    console_.printAt(row, 1, cp437FromUtf8("╚") + repeated("═", 78) + cp437FromUtf8("╝"));
    // What was left of the boxes below the frame.
    useColors(console_, s_.colorTable, ColorRole::kData);
    // Both boxes reach down to row 20, one row below the frame, so that row is cleared from column
    // 20 to 80, 61 characters.
    console_.clearSpan(20, kBoxColumn, 80 - kBoxColumn + 1);

    colors(kHeadings);
    console_.printAt(4, 3, "Press        Press");
    console_.printAt(5, 3, "Description  Sheet      Up On WT");
    for (int q = 1; q <= 3; ++q) console_.printAt(5, kQuantityTab[q], formatUsing(s_.fmtCount, s_.quantity(q)));
    console_.printAt(5, kQuantityTab[4], numberText(s_.quantity(4)));
  }

  void row(const AutoPressRow& r) {
    colors(kHeadings);
    const int at = r.press + 6;
    std::string number = std::to_string(r.press);
    if (number.size() < 2) number.insert(0, " ");
    console_.printAt(at, 3, number + " " + fixedText(r.description, 9));
    const std::string sheet = numberText(r.sheetWidth) + "x" + numberText(r.sheetDepth);
    // Ten characters from column 16 end at column 25, just before the up count at 26.
    console_.printAt(at, 16, sheet.substr(0, 10));
    console_.printAt(at, 26, formatUsing("##", r.upCount));
    console_.printAt(at, 29, formatUsing("##", r.onCount));
    console_.printAt(at, 33, r.workAndTurn == 1 ? "Y" : "N");
    // A press that cannot take the piece has no totals to show; the text takes the place of the
    // four prices.
    if (!r.priced) {
      console_.printAt(at, kPriceTab[1], "Finished Size Larger Than Press Sheet");
      return;
    }
    for (int q = 1; q <= 4; ++q) console_.printAt(at, kPriceTab[q], formatUsing(s_.fmtMoney, r.totals[q - 1]));
  }

  // Prints the cheapest prices again over the ones already on the screen, so the rows have to be
  // drawn first. Quantities 2 to 4 are skipped when not entered, and a quantity that no press
  // priced is skipped as well.
  void highlight(const AutoPressPrices& prices) {
    // Adding 16 to a text colour of 0-15 makes it blink. A colour that is already 16 or more would
    // pass the end of the range, so 20 + 16 is held at 31.
    const int fg = colorOf(kHeadings.foreground) + kBlink;
    console_.color(std::min(fg, 31), colorOf(kHeadings.background) & 7);
    for (int q = 1; q <= 4; ++q) {
      if (q > 1 && s_.quantity(q) <= 0) continue;
      if (prices.bestPrice[q] <= 0) continue;
      console_.printAt(prices.bestPress[q] + 6, kPriceTab[q], formatUsing(s_.fmtMoney, prices.bestPrice[q]));
    }
  }

  // The press the user picks; 0 or nothing asks again.
  float choice() {
    colors(kHeadings);
    console_.printAt(kChoiceRow, kChoiceColumn, "Enter Press Desired: __");
    const std::array<int, 1> width = {2};
    for (;;) {
      // A fresh, empty answer on each turn, so a refused entry is not offered again.
      std::array<std::string, 1> answer{};
      editFieldColumn(console_, answer, {kChoiceRow, kChoiceAnswerColumn, width});
      const float value = basicVal(answer[0]);
      if (value != 0) return value;
    }
  }

  void refuse(std::string_view text) {
    console_.tone(2000, 1);
    showMessage(console_, s_.colorTable, text);
  }

  void clearMessage() { showMessage(console_, s_.colorTable, ""); }

  void reloading() {
    useColors(console_, s_.colorTable, ColorRole::kData);
    console_.printAt(kMessageRow, 2, kReloadingWorksheet);
  }

 private:
  // Table entries are numbers from the worksheet and may lie outside the colours the console
  // knows, hence the limit to 0-31.
  int colorOf(int element) const {
    const int v = static_cast<int>(s_.colorTable[static_cast<size_t>(element)]);
    return std::clamp(v, 0, 31);
  }
  void colors(ColorPair pair) { useColors(console_, s_.colorTable, pair); }

  template <size_t N>
  void drawLines(int row, int column, const std::array<const char*, N>& lines) {
    for (const char* line : lines) console_.printAt(row++, column, cp437FromUtf8(line));
  }

  // Converts the character once and repeats the result, because a box character takes several
  // bytes in UTF-8 but one in CP437.
  static std::string repeated(const char* utf8, int times) {
    const std::string one = cp437FromUtf8(utf8);
    std::string out;
    for (int i = 0; i < times; ++i) out += one;
    return out;
  }

  CalcContext& c_;
  SharedState& s_;
  Console& console_;
};

// What the user typed in the job specification box.
AutoPressJob jobFromFields(const std::array<std::string, 6>& f, const std::array<std::string, 10>& marks) {
  AutoPressJob job;
  for (int p = 1; p <= kAutoPressPresses; ++p) {
    const std::string& mark = marks[static_cast<size_t>(p - 1)];
    // Any character above the blank excludes the press, not only an X. The cast keeps CP437
    // characters from 128 up from turning negative and being taken for no mark.
    job.excluded[static_cast<size_t>(p)] = !mark.empty() && static_cast<unsigned char>(mark[0]) > ' ';
  }
  job.coloursSide1 = static_cast<int>(basicFix(basicVal(f[0])));
  job.coloursSide2 = static_cast<int>(basicFix(basicVal(f[1])));
  job.workAndTurn = yes(f[2]);
  job.multiUp = yes(f[3]);
  job.autoStrip = yes(f[4]);
  job.pages = f[5];
  return job;
}

}  // namespace

// Looks at one digit in front of the first capital C, so "4C" gives 4 and a description that
// starts with C gives 1. The result lies between 1 and 9, which lets passesOfSide divide by it.
int pressColours(std::string_view description) {
  const size_t at = description.find('C');
  if (at == std::string_view::npos || at == 0) return 1;
  const char digit = description[at - 1];
  if (digit < '1' || digit > '9') return 1;
  return digit - '0';
}

// Rounds up: five colours on a two-colour press need (5 + 2 - 1) / 2 = 3 passes. A side without
// colours needs none. onPress must be at least 1.
int passesOfSide(int colours, int onPress) {
  if (colours <= 0) return 0;
  if (onPress >= colours) return 1;
  return (colours + onPress - 1) / onPress;
}

int autoPressLastPress(const SharedState& s) {
  // A count of 7 gives 6 presses and a count of 15 gives 10. With a count of 0 or 1 the result is
  // 0 and the loops over the presses do not run.
  return std::clamp(static_cast<int>(s.pressCount) - 1, 0, kAutoPressPresses);
}

void prepareAutoPressWorksheet(SharedState& s, const AutoPressJob& job) {
  // The runs of each press are passes times press sheets, so 0 sheets would leave the job without
  // runs.
  if (s.pressSheets() == 0) s.pressSheets() = 1;
  // With both counts at 0, platesInUse would settle on the other kind; the 1 makes it metal.
  if (s.metalPlates() + s.otherPlates() == 0) s.metalPlates() = 1;
  const float colours = static_cast<float>(job.coloursSide1 + job.coloursSide2);
  s.sides() = job.coloursSide2 == 0 ? kForcedOneSide : kForcedTwoSides;
  // The colours go in before the other count is cleared. They must be 1 or more: with 0 here,
  // metal plates would no longer count as in use and the next line would clear the wrong field.
  // runAutoPress refuses a job without colours on side 1.
  platesInUse(s) = colours;
  platesNotInUse(s) = 0;
  if (job.workAndTurn) {
    s.workAndTurn = 1;
    s.upCount() = kForcedWorkAndTurnUp;
  } else {
    s.upCount() = 1;
    s.workAndTurn = 0;
  }
  s.cameraCost() = job.autoStrip ? kAutoStrip : 0;
  // A typed stock cost is for the worksheet's press sheet: each press sheet is priced by its area.
  s.jobTexts[11].clear();
  const float area = s.pressSheetDepth() * s.pressSheetWidth();
  // Has to be taken before the first press overwrites the stock cost. A cost of 19.00 for a 19 x
  // 25 sheet is 19 / 475 = 0.04 per square inch. For inventory stock, or a sheet without a size,
  // the text stays empty and the cost is left alone later.
  if (s.inventoryStockFlag == 0 && area > 0) s.jobTexts[11] = numberText(s.stockCost() / area);
}

bool prepareAutoPressForPress(CalcContext& c, const AutoPressJob& job, int p) {
  SharedState& s = c.s;
  // A number outside 1-10 falls back to press 1, so the record read and the press number in the
  // worksheet agree.
  if (p < 1 || p > kAutoPressPresses) p = 1;
  s.pressNumber() = static_cast<float>(p);
  // The record must be bound before the next step, which reads the press colours from the view.
  bindCostRecord(s, p, costRecordOf(c, p));

  const int onPress = pressColours(s.pressView.element(2));
  // Each side is rounded up separately: 4 and 1 colours on a two-colour press make 2 + 1 = 3
  // passes, and with 2 press sheets 6 runs.
  const int passes = passesOfSide(job.coloursSide1, onPress) + passesOfSide(job.coloursSide2, onPress);
  s.pressRuns() = static_cast<float>(passes) * s.pressSheets();
  // Written again for each press, so the count does not depend on what the previous trial left
  // there.
  platesInUse(s) = static_cast<float>(job.coloursSide1 + job.coloursSide2);

  PrecalcInputs in;
  in.costRecord = c.sources.costRecord;
  in.stockRecord = c.sources.stockRecord;
  in.speedModelRecord = c.sources.speedModelRecord;
  in.pressTrial = PrecalcInputs::PressTrial{job.multiUp};
  const RecordSource cost = c.sources.costRecord;
  in.prepressHelper = [cost](SharedState& state) { runProductionCalc(state, cost); };
  const PrecalcResult r = worksheetDisplaySteps(s, in);

  // Follows the pre-calculation so that the area is that of the sheet now in the worksheet: 0.04
  // per square inch on 12.5 x 19 gives 9.50. The number keeps its full value, and only the entry
  // text is rounded to cents.
  if (s.inventoryStockFlag == 0 && !s.jobTexts[11].empty()) {
    const float cost1000 = basicVal(s.jobTexts[11]) * s.pressSheetWidth() * s.pressSheetDepth();
    s.stockCost() = cost1000;
    s.stockEntry() = numberTextTrimmed(basicInt(cost1000 * 100 + 0.5f) / 100);
  }
  return !r.pieceLargerThanPressSheet && !r.checkPress;
}

AutoPressPrices priceOnEveryPress(CalcContext& c, const AutoPressJob& job,
                                  const std::function<void(const AutoPressRow&)>& onRow) {
  SharedState& s = c.s;
  // Copied before anything is calculated; a later copy would already hold the figures of a trial.
  const CalculationResults before(s);
  AutoPressPrices prices;
  prepareAutoPressWorksheet(s, job);
  const int last = autoPressLastPress(s);
  for (int p = 1; p <= last; ++p) {
    if (job.excluded[static_cast<size_t>(p)]) continue;
    AutoPressRow row;
    row.press = p;
    row.priced = prepareAutoPressForPress(c, job, p);
    if (row.priced) {
      // Each press gets a new context, so notes and intermediate figures of the press before do
      // not carry over. The macro lines and drives are not arguments of the call and are copied by
      // hand.
      CalcContext pass = makeCalcContext(s, c.sources, CalcMode::AutoPressPass, nullptr);
      pass.macroLines = c.macroLines;
      pass.programDrive = c.programDrive;
      pass.dataDrive = c.dataDrive;
      calculateQuantities(pass);
      for (int q = 1; q <= 4; ++q) row.totals[static_cast<size_t>(q - 1)] = resultsOfQuantity(s, q)[31];
    }
    // Read after the set-up, so the row shows the sheet and counts as this press left them, also
    // when it could not be priced.
    row.description = s.pressView.element(2);
    row.sheetWidth = s.pressSheetWidth();
    row.sheetDepth = s.pressSheetDepth();
    row.upCount = s.upCount();
    row.onCount = s.onCount();
    row.workAndTurn = s.workAndTurn;
    // Totals of 120, 95 and 95 on presses 1 to 3 make press 2 the best. A press that was not
    // priced still has totals of 0 and drops out here.
    for (int q = 1; q <= 4; ++q) {
      const float total = row.totals[static_cast<size_t>(q - 1)];
      // Equal totals keep the lower press; a press without a price never wins over one with.
      if (total > 0 && (prices.bestPrice[q] == 0 || total < prices.bestPrice[q])) {
        prices.bestPrice[q] = total;
        prices.bestPress[q] = p;
      }
    }
    prices.rows.push_back(row);
    // Passes the row stored in the vector. The reference holds for the call only, since the next
    // push_back may move the rows.
    if (onRow) onRow(prices.rows.back());
  }
  before.restore(s);
  return prices;
}

Handover runAutoPress(CalcContext& c, Platform& p) {
  SharedState& s = c.s;
  AutoPressScreens screens(c, p.console);
  // Each way out of the selection goes through here, so the worksheet program gets the same return
  // code whether the user picked a press or gave up.
  const auto leave = [&] {
    screens.reloading();
    s.returnCode = kAutoPressDone;
    return Handover::replaceWith(s.pathTable[PathEntry::kWorksheetProgram]);
  };

  screens.warningBox();
  // The press set-up of book work (pages and signatures per press) is not AutoPress's.
  if (s.bookMode == 1) return leave();

  const int last = autoPressLastPress(s);
  // Marks and fields live outside the loop, so going back with ESC finds the earlier entries still
  // in place.
  std::array<std::string, kAutoPressPresses> marks{};
  std::array<std::string, 6> fields{};
  AutoPressJob job;
  for (bool chosen = false; !chosen;) {
    screens.pressList(last);
    const FieldColumnResult excluded = editFieldColumn(p.console, marks, {kFirstListRow, kMarkColumn, kMarkWidths});
    if (excluded.key == keys::kEsc) return leave();
    job = jobFromFields(fields, marks);
    bool anyPress = false;
    // Only presses up to the last one count. With none to try, the question is refused each time
    // and ESC is the way out.
    for (int press = 1; press <= last; ++press) anyPress = anyPress || !job.excluded[static_cast<size_t>(press)];
    if (!anyPress) {
      screens.refuse(kEveryPressExcluded);
      continue;
    }
    screens.clearMessage();

    screens.jobBox();
    for (int first = 0;;) {
      const FieldColumnResult spec =
          editFieldColumn(p.console, fields, {kFirstListRow, kJobFieldColumn, kJobFieldWidths}, first);
      if (spec.key == keys::kEsc) {
        // ESC near the top leaves this loop with chosen still false, so the press list is drawn
        // again. Further down it only returns to the first field.
        if (spec.field <= 1) break;  // back to the exclusion marks
        first = 0;
        continue;
      }
      // Built again because the first reading came before these fields were edited.
      job = jobFromFields(fields, marks);
      if (job.coloursSide1 < 1) {
        screens.refuse(kNoColours);
        first = 0;
        continue;
      }
      chosen = true;
      break;
    }
  }
  screens.clearMessage();

  screens.frame();
  const AutoPressPrices prices = priceOnEveryPress(c, job, [&](const AutoPressRow& row) { screens.row(row); });
  screens.highlight(prices);

  // After the passes this is the last press tried. It stands when the answer is beyond the list or
  // not a whole number, such as 9 with six presses.
  int chosenPress = static_cast<int>(s.pressNumber());
  const float answer = screens.choice();
  if (answer >= 1 && answer <= static_cast<float>(last) && answer == basicInt(answer)) {
    chosenPress = static_cast<int>(answer);
  }
  // The worksheet still holds the set-up of the last press tried, so the chosen press is prepared
  // again even though it was already priced.
  prepareAutoPressForPress(c, job, chosenPress);
  return leave();
}

}  // namespace est
