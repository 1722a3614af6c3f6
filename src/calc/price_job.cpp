/*
 * Prices one print job given as JSON text and gives the result back as JSON text. parsePriceJob
 * checks the text and turns it into a PriceJob, openPriceShop opens the cost, stock and macro
 * data, and priceJob plays the job through the worksheet by way of JobRun. JobRun works directly
 * on the state inside the PriceOutcome: first a display, then the commands, the cell entries and a
 * calculation, each building on what the one before left there. priceOutcomeJson then reads the
 * figures from that state. A job that cannot be priced ends in a PriceJobError that names the
 * place in the job where one applies.
 */
#include "calc/price_job.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>

#include "calc/calc_files.h"
#include "calc/calculation.h"
#include "calc/json_value.h"
#include "modules/after_entry.h"
#include "modules/cell_entry.h"
#include "modules/erase.h"
#include "modules/precalculate.h"
#include "modules/press_segments.h"
#include "modules/production_calc.h"
#include "platform/cp437.h"
#include "platform/error.h"
#include "platform/record_file.h"
#include "shared/cost_file.h"
#include "shared/numbers.h"
#include "shared/startup_files.h"
#include "shared/stock_file.h"

namespace est {

namespace {

// ---------------------------------------------------------------------------------------------
// Reading the job

constexpr float kAutoPress = 50;
constexpr int kOptionCount = 22;
constexpr int kMarkupCount = 8;
// The limit counts CP437 bytes, one for each character, because descriptionText converts the text
// before it cuts.
constexpr size_t kDescriptionLength = 225;
constexpr size_t kQuotedLength = 40;

// A text from the job as it may stand in a message: escaped, and cut when long.
// The quote, the backslash and the control bytes as JSON writes them; false for any other byte.
bool appendJsonEscape(std::string& out, unsigned char c) {
  // The caller appends the byte itself when this returns false; quoted() passes it on as it is,
  // while jsonText() first turns the high CP437 bytes into UTF-8.
  if (c == '"' || c == '\\') {
    out += '\\';
    out += static_cast<char>(c);
    return true;
  }
  if (c < 0x20 || c == 0x7F) {
    char b[8];
    std::snprintf(b, sizeof b, "\\u%04x", c);
    out += b;
    return true;
  }
  return false;
}

// The cut counts the bytes of the source, not the escapes written for them: a text of 41 bytes
// shows its first 40 and then the dots.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  size_t n = 0;
  for (unsigned char c : text) {
    if (++n > kQuotedLength) {
      out += "...";
      break;
    }
    if (!appendJsonEscape(out, c)) out += static_cast<char>(c);
  }
  return out + "\"";
}

// Does not return, and callers rely on that: after a call they carry on as if the checked
// condition holds. `where` goes out as given, so a key or text from the job must be quoted before
// it gets here.
[[noreturn]] void fault(const std::string& where, const std::string& what) {
  throw PriceJobError(where + ": " + what);
}

// Hands back the value it was given, so that a check and the typed read fit in one expression, as
// flagOf and textOf do. The typed accessors are called only after the kind has been settled here.
const json::Value& expectKind(const json::Value& v, json::Kind kind, const std::string& where) {
  if (v.kind() != kind) {
    fault(where, "must be " + std::string(json::kindName(kind)) + ", not " +
                     std::string(json::kindName(v.kind())));
  }
  return v;
}

bool flagOf(const json::Value& v, const std::string& where) {
  return expectKind(v, json::Kind::Boolean, where).boolean();
}

const std::string& textOf(const json::Value& v, const std::string& where) {
  return expectKind(v, json::Kind::String, where).string();
}

// "A1" .. "C12", either case.
bool parseCell(std::string_view cell, char& column, int& row) {
  // One column letter and one or two digits. `column` and `row` are written only at the end, so a
  // refused text leaves them as they were.
  if (cell.size() < 2 || cell.size() > 3) return false;
  char c = cell[0];
  if (c >= 'a' && c <= 'c') c = static_cast<char>(c - 'a' + 'A');
  if (c < 'A' || c > 'C') return false;
  int r = 0;
  for (char d : cell.substr(1)) {
    if (d < '0' || d > '9') return false;
    r = r * 10 + (d - '0');
  }
  // A leading zero is refused, so A0 and A01 fail while A1 passes. For C12 the loop gives 1, then
  // 1 * 10 + 2 = 12, the highest row taken.
  if (cell[1] == '0' || r < 1 || r > 12) return false;
  column = c;
  row = r;
  return true;
}

// What a worksheet cell takes: the characters of the keyboard, no control characters.
bool typeable(std::string_view text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

// Index keys "1" .. "last" of options and markups.
int indexKey(const std::string& key, int last) {
  // 0 means refused, which is free to use because valid keys start at 1. The limit of two
  // characters keeps the sum small; with `last` 22, "22" gives 22, while "23", "07" and "100" give
  // 0.
  if (key.empty() || key.size() > 2 || key[0] == '0') return 0;
  int n = 0;
  for (char d : key) {
    if (d < '0' || d > '9') return 0;
    n = n * 10 + (d - '0');
  }
  return n <= last ? n : 0;
}

// Keeps the order of the keys in the job and converts each text to CP437, the character set of the
// worksheet state. The first bad key or value ends the parse, so the numbers returned can be used
// as indexes from 1 to `last`.
std::vector<std::pair<int, std::string>> indexedTexts(const json::Value& v, const std::string& name,
                                                     int last) {
  expectKind(v, json::Kind::Object, quoted(name));
  std::vector<std::pair<int, std::string>> out;
  for (size_t i = 0; i < v.keys().size(); ++i) {
    const std::string& key = v.keys()[i];
    const int n = indexKey(key, last);
    if (n == 0) {
      fault(quoted(name), quoted(key) + " is not a number from 1 to " + std::to_string(last));
    }
    out.emplace_back(n, cp437FromUtf8(textOf(v.values()[i], quoted(name) + " " + quoted(key))));
  }
  return out;
}

// The over-run as the OR command takes it: a percent from 0 to below 100 (as the command writes
// it back), or "C"; either may be followed by "*", the marker that puts the over-run on the stock
// lines only (which the OR command keeps from the shop's worksheet defaults).
std::string overrunEntry(const std::string& text) {
  const std::string where = quoted("overrun");
  size_t first = text.find_first_not_of(' ');
  size_t last = text.find_last_not_of(' ');
  std::string t = first == std::string::npos ? "" : text.substr(first, last - first + 1);
  // The marker is taken off before the rest is tested, and blanks are not trimmed again after
  // that: "10*" leaves "10" and passes, while "10 *" leaves "10 " and is refused for its blank.
  const bool stockOnly = !t.empty() && t.back() == '*';
  if (stockOnly) t.pop_back();
  const std::string marker = stockOnly ? "*" : "";
  if (t == "C" || t == "c") return "C" + marker;
  bool number = !t.empty();
  int points = 0;
  for (char c : t) {
    if (c == '.') ++points;
    number = number && ((c >= '0' && c <= '9') || c == '.');
  }
  // Ends in fault(), which throws, so the code after a refuse() call runs only for text that
  // passed the test.
  const auto refuse = [&] {
    fault(where, quoted(text) +
                     " is not an over-run percent from 0 to below 100, nor C, each with or "
                     "without the stock-only marker * after it");
  };
  // Only digits and at most one point get through, which rules out signs and exponents; an empty
  // text and a lone point are refused too. "5." and ".5" pass.
  if (!number || points > 1 || t == ".") refuse();
  float percent = 0;
  try {
    // Digits alone can still form a number too large for a single, and basicVal reports that by
    // throwing.
    percent = basicVal(t);
  } catch (const BasicError&) {
    refuse();  // beyond the single range
  }
  // No test for negative values is needed, since a minus sign was refused above. 99.5 passes and
  // 100 does not.
  if (percent >= 100) refuse();
  return numberTextTrimmed(percent) + marker;
}

// The description as the description editor keeps it: printable characters only, no trailing
// blanks, at most 225 characters.
std::string descriptionText(const std::string& utf8) {
  // Converted first, so that a character of several UTF-8 bytes counts once towards the limit and
  // becomes one blank if it is not printable ASCII.
  std::string t = cp437FromUtf8(utf8);
  for (char& c : t) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7E) c = ' ';
  }
  // The cut comes before the trimming: blanks that end up last because of the cut are then removed
  // as well.
  if (t.size() > kDescriptionLength) t.resize(kDescriptionLength);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// A whole number from `low` to `high`.
int wholeNumberOf(const json::Value& v, const std::string& where, int low, int high) {
  // The range is tested on the double before the cast, so the cast to int cannot overflow. 3.0
  // passes as 3, and 3.5 differs from its floor and is refused.
  const double n = expectKind(v, json::Kind::Number, where).number();
  if (n != std::floor(n) || n < low || n > high) {
    fault(where, "must be a whole number from " + std::to_string(low) + " to " + std::to_string(high));
  }
  return static_cast<int>(n);
}

// The answers of the AutoPress screens: {"excluded": [presses], "colours": [side 1, side 2],
// "workAndTurn", "multiUp", "autoStrip": true or false, "press": the press to take}.
AutoPressJob autoPressJobOf(const json::Value& v, int& choice) {
  // `choice` is written only when the job has a "press" key. JobRun::autoPress takes 0 as no
  // choice made and then picks the press itself.
  const std::string name = quoted("autopress");
  expectKind(v, json::Kind::Object, name);
  AutoPressJob job;
  bool colours = false;
  for (size_t i = 0; i < v.keys().size(); ++i) {
    const std::string& key = v.keys()[i];
    const json::Value& item = v.values()[i];
    const std::string where = name + " " + quoted(key);
    if (key == "excluded") {
      expectKind(item, json::Kind::Array, where);
      for (size_t k = 0; k < item.items().size(); ++k) {
        // Only the fixed upper limit is checked here, because the number of presses the shop has
        // is not known while parsing. The flags are indexed by the press number itself, starting
        // at 1.
        const int p = wholeNumberOf(item.items()[k], where + "[" + std::to_string(k) + "]", 1, kAutoPressPresses);
        job.excluded[static_cast<size_t>(p)] = true;
      }
    } else if (key == "colours") {
      expectKind(item, json::Kind::Array, where);
      if (item.items().size() != 2) fault(where, "must be the colours of side 1 and of side 2, such as [4, 0]");
      // Side 1 needs at least one colour, while side 2 may have 0.
      job.coloursSide1 = wholeNumberOf(item.items()[0], where + "[0]", 1, 9);
      job.coloursSide2 = wholeNumberOf(item.items()[1], where + "[1]", 0, 9);
      colours = true;
    } else if (key == "workAndTurn") {
      job.workAndTurn = flagOf(item, where);
    } else if (key == "multiUp") {
      job.multiUp = flagOf(item, where);
    } else if (key == "autoStrip") {
      job.autoStrip = flagOf(item, where);
    } else if (key == "press") {
      // Checked again in JobRun::autoPress against the last press of the shop.
      choice = wholeNumberOf(item, where, 1, kAutoPressPresses);
    } else {
      fault(where, "unknown key (excluded, colours, workAndTurn, multiUp, autoStrip, press)");
    }
  }
  // "colours" is the one key that must be there; the others keep the defaults of AutoPressJob.
  if (!colours) fault(name, "needs \"colours\": the colours of side 1 and of side 2, such as [4, 0]");
  return job;
}

// Builds the label that faults about an entry start with, such as entries[3] ["A2","8.5"], so that
// the message shows both the position in the job and what was typed.
std::string entryName(size_t i, const PriceJobEntry& e) {
  return "entries[" + std::to_string(i) + "] [\"" + std::string(1, e.column) + std::to_string(e.row) +
         "\"," + quoted(e.text) + "]";
}

// ---------------------------------------------------------------------------------------------
// Pricing

// One more than the presses set up: the first of records 1-10 without a base speed.
float countPresses(const RecordSource& cost) {
  RecordView press(kPressViewLayout);
  for (int n = CostRecord::kFirstPress; n <= CostRecord::kLastPress; ++n) {
    press.load(cost(n));
    // A gap ends the count: with speeds in records 1 to 3 and none in 4 the result is 4, even if
    // record 5 has one.
    if (press.value(11) == 0) return static_cast<float>(n);
  }
  return CostRecord::kLastPress + 1;
}

// The MODE selections that start from the shop's defaults without a retrieve: practice, new
// quotation, new job.
std::string modeSelectionOf(float mode) {
  if (mode == 1) return " 1";
  if (mode == 2) return " 4";
  return " 5";
}

// Warnings are appended without removing repeats, so a number that comes up at several displays is
// listed once for each of them.
void appendWarnings(std::vector<int>& to, const PrecalcResult& r, std::vector<std::string>& notes) {
  to.insert(to.end(), r.warnings.begin(), r.warnings.end());
  for (ZeroedFigure f : r.zeroedFigures) notes.emplace_back(zeroedFigureMessage(f));
}

// An empty result means the entry stands. The listed actions lead to a window or another program
// that a job has no means of answering, so they count as refusals even where the value itself is
// acceptable.
std::string refusal(const CellEntryResult& r) {
  switch (r.action) {
    case CellAction::OpenCounterWindow:
      return "the entry opens the counter estimate window";
    case CellAction::OpenPressWindow:
      return "the entry opens the press window";
    case CellAction::OpenStockWindow:
      return "the entry opens the stock window";
    case CellAction::OpenStockCard:
      return "the entry opens the non-inventory stock card";
    case CellAction::OpenVendorCatalogues:
      return "the entry opens the vendor catalogues";
    case CellAction::OpenBinderyWindow:
      return "the entry opens the bindery set-ups window";
    case CellAction::StartDetailedEstimate:
      return "the entry starts the detailed estimate program";
    case CellAction::StartLayoutProgram:
      return "the entry starts the layout program";
    case CellAction::StartHelp:
      return "the entry starts the help program";
    default:
      break;
  }
  if (refusedEntry(r)) return "the worksheet refuses the value and asks for the cell again";
  return {};
}

// The job worked through as an estimator types it: the worksheet shown as it is entered, the
// commands at the command prompt, the entries cell by cell with whatever follows each on the
// worksheet, then the calculate command. Where the worksheet is drawn, the same display steps run
// here, without the drawing.
class JobRun {
 public:
  // s_ is an alias of out.state, so each step writes straight into the outcome that priceJob
  // returns. The job, the shop and the outcome are held by reference and must outlive the run.
  JobRun(const PriceJob& job, const PriceShop& shop, PriceOutcome& out)
      : job_(job), shop_(shop), out_(out), s_(out.state) {
    const RecordSource& cost = shop.sources.costRecord;
    precalcInputs_.costRecord = cost;
    precalcInputs_.stockRecord = shop.stockRecord;
    precalcInputs_.speedModelRecord = shop.sources.speedModelRecord;
    // The helper captures `this`, so a copied JobRun would still call back into the first one; the
    // object has to stay where it was built.
    precalcInputs_.prepressHelper = [this](SharedState& state) {
      runProductionCalc(state, shop_.sources.costRecord);
    };
    cellInputs_.costRecord = cost;
    cellInputs_.stockRecord = shop.stockRecord;
    cellInputs_.speedModelRecord = shop.sources.speedModelRecord;
    cellInputs_.typesettingRateRecord = shop.sources.typesettingRateRecord;
  }

  // The order matters: the first display derives the figures that the commands and entries start
  // from, and the calculation comes last so that it prices everything entered.
  void run() {
    display("the worksheet display");
    commands();
    entries();
    // An entry that only moves to a cell leaves its display pending. If the last entry was of that
    // kind, the display is made up here, before the calculation reads the worksheet.
    if (editing_) display("the worksheet display after the editing ends with Q");
    // FP sets the fixed price and calculates; without it the Q command calculates, unless the
    // last thing done was a "QQ" that calculated already.
    if (job_.fixedPricePerM > 0) {
      // This branch does not look at calculated_: setting the price changes the worksheet, so even
      // a job whose last entry already calculated must be calculated again.
      s_.pricingMethod() = 3;
      s_.fixedPricePerThousand() = job_.fixedPricePerM;
      calculate();
    } else if (!calculated_) {
      calculate();
    }
  }

 private:
  // The stock resolution and the pre-calculation of a worksheet display; its warnings are kept,
  // and the stop for an undefined press (the screen goes to the master menu) ends the job.
  void display(const std::string& where) {
    const PrecalcResult r = worksheetDisplaySteps(s_, precalcInputs_);
    precalcOutcome(r, where);
  }

  // Takes the result of each pre-calculation, whether it came from a display, the WT command or a
  // cell entry, so that a press without a base speed stops the job in all three cases.
  void precalcOutcome(const PrecalcResult& r, const std::string& where) {
    appendWarnings(out_.warnings, r, out_.notes);
    if (r.checkPress) {
      fault(where, "press " + std::to_string(r.checkPressNumber) + " has no base speed in the cost file");
    }
  }

  // The commands typed at the command prompt before the first entry (FP is the last: it
  // calculates).
  void commands() {
    // An empty over-run text does nothing and leaves the entry that the erased worksheet came
    // with.
    if (job_.overrun && !job_.overrun->empty()) {
      // The OR command keeps the stock-only marker of the entry it replaces.
      const bool stockOnly = s_.overrunEntry().find('*') != std::string::npos;
      std::string entry = overrunEntry(*job_.overrun);
      // With "0*" on the worksheet and "5" in the job the entry becomes "5*"; a job that gives
      // "5*" itself does not get a second marker.
      if (stockOnly && entry.back() != '*') entry += "*";
      s_.overrunEntry() = entry;
    }
    if (job_.workAndTurn) {
      // The command is a switch, not a setting: true in the job reverses what the worksheet has,
      // so work-and-turn that is already on goes off. The user's choice and the working value are
      // reversed separately, each from its own state.
      s_.userWorkAndTurn() = s_.userWorkAndTurn() == 1 ? 0 : 1;
      s_.workAndTurn = s_.workAndTurn == 1 ? 0 : 1;
      // WT runs the pre-calculation with the command pending.
      PrecalcInputs pending = precalcInputs_;
      // Set on a copy, so that the displays that follow run without a pending command.
      pending.commandPending = true;
      precalcOutcome(precalculate(s_, pending), "the WT command");
    }
    // Also a switch: an "F" already standing on the worksheet is cleared.
    if (job_.fixedCost) s_.fixedCostFlag() = s_.fixedCostFlag() == "F" ? "" : "F";
    // indexKey has limited n to 1-22 for the options and 1-8 for the mark-ups, so both are used as
    // indexes without another test.
    for (const auto& [n, text] : job_.options) s_.optionEntries[n] = text;
    for (const auto& [n, text] : job_.markups) s_.jobStrings[n] = text;
    if (!job_.markups.empty()) s_.markupsSetMark() = "1";
    if (job_.description) s_.description() = *job_.description;
    // The options window and the mark-ups window both go back to the worksheet display.
    if (!job_.options.empty() || !job_.markups.empty()) display("the worksheet display after the windows");
  }

  void entries() {
    for (size_t i = 0; i < job_.entries.size(); ++i) entry(i);
  }

  // Applies one entry, rejects whatever would need an answer the job has not given, then does what
  // the worksheet does next. The entry has already changed the state when the refusals are tested;
  // a fault throws out of priceJob, so that half-changed state is never returned.
  void entry(size_t i) {
    const PriceJobEntry& e = job_.entries[i];
    const std::string where = entryName(i, e);
    CellEntryResult r;
    try {
      r = applyCellEntry(s_, e.column, e.row, e.text, cellInputs_);
    } catch (const BasicError& err) {
      // Only an overflow is the fault of the typed number and can be pinned to this entry; other
      // errors pass through unchanged.
      if (err.number() != kErrOverflow) throw;
      fault(where, "the number is beyond the single-precision range");
    }
    // Any entry changes the worksheet the last calculation priced.
    calculated_ = false;
    const std::string refused = refusal(r);
    if (!refused.empty()) fault(where, "refused: " + refused);
    // Tested before the display, so that segments() below can count on job_.segments holding a
    // value.
    if (r.requestSegments && !job_.segments) {
      fault(where, "refused: the page total is not a whole number of signatures, so the press-run "
                   "segments window opens; give its cells as \"segments\"");
    }
    // Names the entry at fault straight away. calculate() tests again, because press 50 can also
    // be on the worksheet without an A1 entry in this job.
    if (e.column == 'A' && e.row == 1 && s_.pressNumber() == kAutoPress && !job_.autoPress) {
      fault(where, "refused: AutoPress chooses the press on its own screens (give the job an "
                   "\"autopress\" object)");
    }
    // Looks at the value now stored in the cell rather than at the typed text, so it catches each
    // spelling that ends up as -1.
    if (e.column == 'B' && e.row >= 8 && e.row <= 10 && s_.wsColumn2[e.row] == -1) {
      fault(where, "refused: the entry starts the production menu when the worksheet is calculated");
    }
    // Some entries run the pre-calculation themselves. Its warnings are collected here, ahead of
    // those of the display that may follow.
    if (r.precalculated) precalcOutcome(r.precalc, where);

    const AfterEntry after = afterEntry(CellPosition{e.column, e.row}, r.action);
    switch (after.step) {
      case AfterEntryStep::NextCell:
      case AfterEntryStep::SameCell:
        editing_ = true;
        break;
      case AfterEntryStep::Display:
      case AfterEntryStep::OptionsWindow:
        // The options window is left as it is: the job's options were set at the start.
        editing_ = false;
        display(where + ": the worksheet display that follows it");
        // Comes after the display, because the segments table is filled from the worksheet as the
        // display leaves it.
        if (r.requestSegments) segments();
        break;
      case AfterEntryStep::DisplayAndCalculate:
        editing_ = false;
        display(where + ": the worksheet display that follows it");
        calculate();
        // If no entry follows, run() sees this and does not calculate a second time.
        calculated_ = true;
        break;
      case AfterEntryStep::Window:
        break;  // refused above
    }
  }

  // The command prompt after a page total that asked for the segments: the table filled from
  // the worksheet, then the job's cells typed into it, then its results.
  void segments() {
    fillSegmentsFromWorksheet(s_);
    const std::vector<std::string>& cells = *job_.segments;
    // Starts at 0 for each request, so a second page total that asks for segments gets the same
    // cells from the beginning.
    size_t next = 0;
    const SegmentPress press = segmentPressOf(s_.pressNumber(), s_.pressDescription());
    const bool results = enterSegments(s_.bookValues, press, [&](int) {
      // Cells are handed out in the order they are asked for, and empty texts once they run out:
      // with two cells in the job, the third question is answered with an empty text.
      return next < cells.size() ? cells[next++] : std::string();
    });
    if (results) applySegments(s_.bookValues, s_.wsColumn1, s_.wsColumn2, press);
    // Set even when no results were applied: it records that the cells were asked for, which is
    // what priceJob checks at the end.
    segmentsUsed_ = true;
  }

  // The Q command: the production calculation, then the four quantities.
  void calculate() {
    if (s_.pressNumber() == kAutoPress) {
      // Reached when press 50 came from the worksheet's starting state rather than from an A1
      // entry, which entry() would have refused.
      if (!job_.autoPress) {
        throw PriceJobError("the worksheet's press is AutoPress (50), which chooses the press on its "
                            "own screens (give the job an \"autopress\" object)");
      }
      autoPress();
    } else if (job_.autoPress && !out_.autoPress) {
      // Raised only while no AutoPress outcome exists. After a first calculation has chosen a
      // press, a later one may find another press number on the worksheet, and that is no fault.
      throw PriceJobError(quoted("autopress") + ": the worksheet's press is not AutoPress (enter "
                          "[\"A1\",\"A\"])");
    }
    const RecordSource& cost = shop_.sources.costRecord;
    // Goes before the quantities, because their total hours need the pre-press hours to be derived
    // already.
    runProductionCalc(s_, cost);
    s_.returnCode = "Q";
    CalcContext c = makeCalcContext(s_, shop_.sources, CalcMode::Batch, nullptr);
    macroLinesInto(c);
    const CalcOutcome calc = calculateQuantities(c);
    // A zero divisor does not stop the job; the figure stays 0 and a note says which quantity and
    // which figure it was.
    for (const ZeroedCalcFigure& z : calc.zeroed) {
      out_.notes.push_back("quantity " + std::to_string(z.quantity) + ": " + z.what +
                           " left at 0 (its divisor was 0)");
    }
    if (calc.copierProductMissing) {
      out_.notes.emplace_back("the press's copier product is not in COPIER.DAT: no copier price");
    }
  }

  // The AutoPress screens answered by the job: every press priced, the chosen one set up, and
  // the worksheet shown again as the worksheet program shows it after "440".
  void autoPress() {
    // Everything that can be refused without pricing is tested first. Then the presses are priced,
    // one is chosen and set up, and the worksheet is displayed for it, so that calculate() goes on
    // as with a press typed by hand.
    const AutoPressJob& job = *job_.autoPress;
    const std::string where = quoted("autopress");
    if (s_.bookMode == 1) fault(where, "AutoPress is for sheet work; book work is refused");
    const int last = autoPressLastPress(s_);
    bool anyPress = false;
    // Only the shop's own presses count: with two presses and both excluded the job is refused,
    // whatever the flags of higher numbers say.
    for (int p = 1; p <= last; ++p) anyPress = anyPress || !job.excluded[static_cast<size_t>(p)];
    if (!anyPress) fault(where, "every press is excluded");
    if (job_.autoPressChoice > last) {
      fault(where, "press " + std::to_string(job_.autoPressChoice) + " is not one of the shop's presses 1 to " +
                       std::to_string(last));
    }
    CalcContext c = makeCalcContext(s_, shop_.sources, CalcMode::Batch, nullptr);
    macroLinesInto(c);
    AutoPressOutcome outcome;
    outcome.prices = priceOnEveryPress(c, job);
    // Without a choice in the job, quantity 1 alone decides; the best presses of the other three
    // quantities are only reported.
    outcome.chosen = job_.autoPressChoice > 0 ? job_.autoPressChoice : outcome.prices.bestPress[1];
    // A best price of 0 means there is no press to pick. The test applies only when the job left
    // the choice open, as a press named in the job does not depend on the prices.
    if (job_.autoPressChoice == 0 && outcome.prices.bestPrice[1] == 0) {
      fault(where, "no press gave quantity 1 a price");
    }
    prepareAutoPressForPress(c, job, outcome.chosen);
    // The move comes after the last use of `outcome`. From here on a filled out_.autoPress also
    // tells calculate() that AutoPress has been answered.
    out_.autoPress = std::move(outcome);
    // Stands for the display below only; calculate() sets "Q" before it works out the quantities.
    s_.returnCode = "440";
    display("the worksheet display after AutoPress");
  }

  void macroLinesInto(CalcContext& c) const {
    const std::vector<std::string> lines = readMacroLines(shop_.macroFile);
    // The lines are shifted by one: the first line goes to slot 1 and slot 0 is left alone. With
    // 11 slots at most 10 lines would be taken, and further ones are dropped.
    for (size_t k = 0; k < lines.size() && k + 1 < c.macroLines.size(); ++k) c.macroLines[k + 1] = lines[k];
    c.programDrive = shop_.programDrive;
    c.dataDrive = shop_.dataDrive;
  }

  const PriceJob& job_;
  const PriceShop& shop_;
  PriceOutcome& out_;
  SharedState& s_;
  PrecalcInputs precalcInputs_;
  CellEntryInputs cellInputs_;
  bool editing_ = false;     // a cell is being edited: the job's end ends the editing with Q
  bool calculated_ = false;  // a "QQ" calculated the worksheet as it stands

 public:
  bool segmentsUsed() const { return segmentsUsed_; }

 private:
  bool segmentsUsed_ = false;  // a page total asked for the job's segments
};

std::string numberList(const float* values, size_t n) {
  std::string out = "[";
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) out += ",";
    out += singleText(values[i]);
  }
  return out + "]";
}

template <size_t N>
std::string numberList(const std::array<float, N>& a) {
  return numberList(a.data(), N);
}

// CP437 text as a JSON string: control bytes escaped, the others as their Unicode characters.
std::string jsonText(std::string_view cp437) {
  std::string out = "\"";
  for (unsigned char c : cp437) {
    if (appendJsonEscape(out, c)) continue;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      appendUtf8(out, unicodeFromCp437(c));
    }
  }
  return out + "\"";
}

// Every press AutoPress tried with its four totals, the best total and press per quantity, and
// the press taken.
std::string autoPressJson(const AutoPressOutcome& a) {
  // The text starts at the key and ends without a comma or a line break, so the caller has to
  // supply the separators around it.
  std::string j = "  \"autopress\": {\n    \"presses\": [\n";
  for (size_t i = 0; i < a.prices.rows.size(); ++i) {
    const AutoPressRow& r = a.prices.rows[i];
    std::string description = r.description;
    while (!description.empty() && (description.back() == ' ' || description.back() == '\0')) description.pop_back();
    j += "      {\"press\": " + std::to_string(r.press) + ", \"description\": " + jsonText(description) +
         ", \"priced\": " + (r.priced ? "true" : "false") + ", \"sheet\": [" + singleText(r.sheetWidth) + "," +
         singleText(r.sheetDepth) + "], \"upCount\": " + singleText(r.upCount) +
         ", \"onCount\": " + singleText(r.onCount) + ", \"workAndTurn\": " + singleText(r.workAndTurn) +
         ", \"totals\": " + numberList(r.totals) + "}" + (i + 1 < a.prices.rows.size() ? ",\n" : "\n");
  }
  j += "    ],\n";
  // The arrays are indexed by quantity from 1, so the output starts one past the beginning and
  // slot 0 is not written.
  j += "    \"best\": " + numberList(a.prices.bestPrice.data() + 1, 4) + ",\n";
  j += "    \"bestPress\": [";
  for (int q = 1; q <= 4; ++q) j += (q > 1 ? "," : "") + std::to_string(a.prices.bestPress[static_cast<size_t>(q)]);
  j += "],\n";
  j += "    \"chosen\": " + std::to_string(a.chosen) + "\n  }";
  return j;
}

// JSON has no way to write infinity or NaN, so such a figure becomes an error naming the array and
// the index, counted from 0, instead of output that cannot be parsed.
void checkFinite(const float* values, size_t n, const std::string& what) {
  for (size_t i = 0; i < n; ++i) {
    if (!std::isfinite(values[i])) {
      throw PriceJobError("the calculation gave " + what + " element " + std::to_string(i) +
                          " that is not a number");
    }
  }
}

}  // namespace

// Checks whatever can be judged from the text alone; what depends on the shop or the worksheet is
// left to JobRun. An unknown key is an error, so a misspelt one cannot pass unnoticed.
PriceJob parsePriceJob(std::string_view jsonText) {
  json::Value root;
  try {
    root = json::parse(jsonText);
  } catch (const json::ParseError& e) {
    throw PriceJobError(std::string("not JSON: ") + e.what());
  }
  expectKind(root, json::Kind::Object, "the job");

  PriceJob job;
  for (size_t i = 0; i < root.keys().size(); ++i) {
    const std::string& key = root.keys()[i];
    const json::Value& v = root.values()[i];
    const std::string where = quoted(key);
    if (key == "mode") {
      const std::string& mode = textOf(v, where);
      if (mode == "practice") {
        // These numbers are what modeSelectionOf reads: 1, 2 and 3 become the selections " 1", "
        // 4" and " 5".
        job.estimateMode = 1;
      } else if (mode == "quote") {
        job.estimateMode = 2;
      } else if (mode == "job") {
        job.estimateMode = 3;
      } else {
        fault(where, "unknown mode " + quoted(mode) + " (practice, quote or job)");
      }
    } else if (key == "book") {
      job.book = flagOf(v, where);
    } else if (key == "entries") {
      expectKind(v, json::Kind::Array, where);
      for (size_t k = 0; k < v.items().size(); ++k) {
        const std::string at = "entries[" + std::to_string(k) + "]";
        const json::Value& item = v.items()[k];
        if (item.kind() != json::Kind::Array || item.items().size() != 2) {
          fault(at, "must be an array of a cell and an entry, such as [\"A2\", \"8.5\"]");
        }
        const std::string& cell = textOf(item.items()[0], at + " cell");
        const std::string& text = textOf(item.items()[1], at + " entry");
        PriceJobEntry e;
        if (!parseCell(cell, e.column, e.row)) {
          fault(at, "unknown cell " + quoted(cell) + " (A1 to C12)");
        }
        // Entries are limited to printable ASCII, which is the same in UTF-8 and CP437, so unlike
        // the option texts they need no conversion.
        if (!typeable(text)) fault(at, "the entry " + quoted(text) + " holds a character no cell takes");
        e.text = text;
        job.entries.push_back(std::move(e));
      }
    } else if (key == "overrun") {
      const std::string& text = textOf(v, where);
      if (!text.empty()) overrunEntry(text);  // checked now, applied after the erase
      job.overrun = text;
    } else if (key == "workAndTurn") {
      job.workAndTurn = flagOf(v, where);
    } else if (key == "fixedCost") {
      job.fixedCost = flagOf(v, where);
    } else if (key == "fixedPricePerM") {
      const double price = expectKind(v, json::Kind::Number, where).number();
      // Compared with FLT_MAX while still a double, so that the narrowing below stays within
      // range. 0 is accepted and means no fixed price, since run() acts only on values above 0.
      if (price < 0 || price > FLT_MAX) fault(where, "must be 0 (none) or a price per thousand above 0");
      job.fixedPricePerM = static_cast<float>(price);
    } else if (key == "options") {
      job.options = indexedTexts(v, key, kOptionCount);
    } else if (key == "markups") {
      job.markups = indexedTexts(v, key, kMarkupCount);
    } else if (key == "description") {
      job.description = descriptionText(textOf(v, where));
    } else if (key == "segments") {
      expectKind(v, json::Kind::Array, where);
      if (v.items().empty() || v.items().size() > kSegmentCellsAsked.size()) {
        fault(where, "must hold the texts of 1 to 5 cells of the segments table");
      }
      std::vector<std::string> cells;
      for (size_t k = 0; k < v.items().size(); ++k) {
        const std::string at = where + "[" + std::to_string(k) + "]";
        const std::string& text = textOf(v.items()[k], at);
        if (!typeable(text) || text.size() > kSegmentCellTyped) {
          fault(at, quoted(text) + " is not what a cell of the table takes (at most " +
                        std::to_string(kSegmentCellTyped) + " characters of the keyboard)");
        }
        cells.push_back(text);
      }
      // Having segments at all makes a demand: priceJob refuses a job that gives them when no page
      // total asks for them.
      job.segments = std::move(cells);
    } else if (key == "autopress") {
      job.autoPress = autoPressJobOf(v, job.autoPressChoice);
    } else {
      fault(where, "unknown key (mode, book, entries, overrun, workAndTurn, fixedCost, "
                   "fixedPricePerM, options, markups, description, segments, autopress)");
    }
  }
  return job;
}

// The cost file is required and its absence is an error, while a stock file that is unnamed or
// cannot be read leaves an empty stock. File names come from the path table of the launched state.
PriceShop openPriceShop(const SharedState& launched, const DosPaths& paths) {
  PriceShop shop;
  shop.programDrive = drivePrefix(launched.pathTable[PathEntry::kWorksheetProgram]);
  shop.dataDrive = drivePrefix(launched.pathTable[PathEntry::kCostFile]);
  const CalcFilePaths files = calcFilePaths(launched, paths, shop.dataDrive);
  const std::string& costName = launched.pathTable[PathEntry::kCostFile];
  if (files.costFile.empty() || !fileExists(files.costFile)) {
    throw ShopError("the shop has no cost file " + quoted(costName) + " (path-table item 14)");
  }
  shop.sources = calcSourcesFromFiles(files);

  // Shared ownership keeps the bytes alive after this function returns, for as long as a copy of
  // the record source below exists.
  auto stock = std::make_shared<std::string>();
  const std::string& stockName = launched.pathTable[PathEntry::kStockFile];
  if (stockName.find_first_not_of(' ') != std::string::npos) {
    if (auto bytes = readWholeFile(paths.resolve(stockName))) *stock = std::move(*bytes);
  }
  // Records are cut from the copy in memory, so a change to the stock file after this point is not
  // seen by the shop.
  shop.stockRecord = [stock](int64_t n) { return recordOf(*stock, kStockFileRecordLength, n); };
  // The worksheet steps and the calculation get the same source, so both price from the same stock
  // records.
  shop.sources.stockRecord = shop.stockRecord;
  shop.macroFile = readWholeFile(paths.resolve("KVMACRO.DAT"));
  return shop;
}

// Works on a copy of `launched`, so the same launched state and shop can be used for one job after
// another without the earlier ones showing through.
PriceOutcome priceJob(const PriceJob& job, const SharedState& launched, const PriceShop& shop) {
  PriceOutcome out;
  out.state = launched;
  SharedState& s = out.state;
  const RecordSource& cost = shop.sources.costRecord;

  try {
    // What the worksheet program sets up at its start and at the MODE selection.
    s.fmtMoney = "$$#####.##";
    s.fmtAmount = "######.##";
    s.fmtCount = "#########";
    s.macroFileRead() = macroFileWasRead(shop.macroFile) ? 1 : 0;
    s.pressCount = countPresses(cost);
    s.estimateMode = job.estimateMode;
    s.modeSelection = modeSelectionOf(job.estimateMode);
    s.bookMode = job.book ? 1 : 0;
    s.returnCode.clear();

    // The erase must come before the run: the commands and entries build on the worksheet it
    // leaves, and some of them reverse or extend what stands there.
    eraseWorksheet(s, EraseKind::Full, cost);
    JobRun run(job, shop, out);
    run.run();
    // Segments that were given but never used are an error, as the price would otherwise silently
    // leave out part of the job.
    if (job.segments && !run.segmentsUsed()) {
      throw PriceJobError("\"segments\": no book page total asked for the press-run segments");
    }
  } catch (const BasicError& e) {
    // Catches an overflow in any step that has not already been tied to an entry; other errors are
    // not the job's doing and are passed on.
    if (e.number() != kErrOverflow) throw;
    throw PriceJobError("a figure of the job is beyond the single-precision range (" +
                        std::string(e.what()) + ")");
  }
  return out;
}

// Whole values are written without point or exponent, such as 2500, and others with up to nine
// significant digits, which is enough to read back the same single: 8.5 stays 8.5 and 0.1 becomes
// 0.100000001.
std::string singleText(float value) {
  // to_chars with a precision formats as printf's %.0f and %.9g do, without the locale and the
  // multi-precision path printf takes for every figure.
  char b[64];
  // The largest single has 39 digits before the point, so the buffer of 64 holds the fixed form
  // too.
  const double d = value;
  std::to_chars_result r{};
  if (std::isfinite(d) && d == std::trunc(d)) {
    r = std::to_chars(b, b + sizeof b, d, std::chars_format::fixed, 0);
  } else {
    r = std::to_chars(b, b + sizeof b, d, std::chars_format::general, 9);
  }
  return std::string(b, r.ptr);
}

// All checks for finite figures run before the first character is written, so a failed one gives
// an exception and no partial text. The notes of the outcome are not part of the output.
std::string priceOutcomeJson(const PriceOutcome& outcome) {
  const SharedState& s = outcome.state;
  // Listed in the order of the quantities: the first three have arrays of their own, and quantity
  // 4, worked out last, is read from the working array.
  const std::array<const std::array<float, 33>*, 4> results = {&s.resultsQty1, &s.resultsQty2,
                                                               &s.resultsQty3, &s.calcWork};
  // The working array holds quantity 4's row costs; arrays 1-3 those of quantities 1-3.
  const std::array<const std::array<float, 37>*, 4> rows = {&s.rowCosts[1], &s.rowCosts[2],
                                                            &s.rowCosts[3], &s.rowCosts[0]};
  std::array<float, 4> quantities{};
  std::array<float, 4> hours{};
  for (int q = 1; q <= 4; ++q) {
    // Quantities are counted from 1 in the state and from 0 in these arrays.
    quantities[q - 1] = s.quantity(q);
    hours[q - 1] = binderyHoursOfQuantity(s, q);
  }
  for (int q = 0; q < 4; ++q) {
    const std::string of = " of quantity " + std::to_string(q + 1);
    checkFinite(results[q]->data(), 33, "calcWork" + of);
    checkFinite(rows[q]->data(), 37, "rowCosts" + of);
  }
  checkFinite(hours.data(), 4, "binderyHours");
  checkFinite(s.wsColumn1.data(), s.wsColumn1.size(), "wsColumn1");
  checkFinite(s.wsColumn2.data(), s.wsColumn2.size(), "wsColumn2");
  checkFinite(s.wsColumn3.data(), s.wsColumn3.size(), "wsColumn3");
  const float scalars[] = {s.outCount, s.carbonlessParts, s.effectiveQuantity, s.workAndTurn,
                           s.speedFactors[0], s.speedFactors[1]};
  checkFinite(scalars, std::size(scalars), "the state's figures");

  std::string j = "{\n";
  j += "  \"quantities\": " + numberList(quantities) + ",\n";
  j += "  \"calcWork\": [\n";
  for (int q = 0; q < 4; ++q) j += "    " + numberList(*results[q]) + (q < 3 ? ",\n" : "\n");
  j += "  ],\n";
  j += "  \"rowCosts\": [\n";
  for (int q = 0; q < 4; ++q) j += "    " + numberList(*rows[q]) + (q < 3 ? ",\n" : "\n");
  j += "  ],\n";
  j += "  \"binderyHours\": " + numberList(hours) + ",\n";
  j += "  \"state\": {\n";
  j += "    \"wsColumn1\": " + numberList(s.wsColumn1) + ",\n";
  j += "    \"wsColumn2\": " + numberList(s.wsColumn2) + ",\n";
  j += "    \"wsColumn3\": " + numberList(s.wsColumn3) + ",\n";
  j += "    \"outCount\": " + singleText(s.outCount) + ",\n";
  j += "    \"carbonlessParts\": " + singleText(s.carbonlessParts) + ",\n";
  j += "    \"effectiveQuantity\": " + singleText(s.effectiveQuantity) + ",\n";
  j += "    \"upCount\": " + singleText(s.upCount()) + ",\n";
  j += "    \"onCount\": " + singleText(s.onCount()) + ",\n";
  j += "    \"workAndTurn\": " + singleText(s.workAndTurn) + ",\n";
  j += "    \"stockCost\": " + singleText(s.stockCost()) + ",\n";
  j += "    \"speedFactors\": " + numberList(s.speedFactors) + ",\n";
  j += "    \"jobStrings\": [";
  // Every slot is written, slot 0 included, so the position in the list equals the index in the
  // state.
  for (size_t k = 0; k < s.jobStrings.size(); ++k) j += (k > 0 ? "," : "") + jsonText(s.jobStrings[k]);
  j += "]\n";
  j += "  },\n";
  j += "  \"warnings\": [";
  for (size_t k = 0; k < outcome.warnings.size(); ++k) {
    j += (k > 0 ? "," : "") + std::to_string(outcome.warnings[k]);
  }
  j += "]";
  // The key appears only when AutoPress ran. The comma goes in front of it, so the warnings line
  // stays valid as the last member when it did not.
  if (outcome.autoPress) j += ",\n" + autoPressJson(*outcome.autoPress);
  j += "\n}\n";
  return j;
}

}  // namespace est
