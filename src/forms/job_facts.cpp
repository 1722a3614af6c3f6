/*
 * Collects the facts a form shows from the worksheet state and the shop's cost records into one
 * JobFacts. gatherJobFacts drives the rest: it takes the company lines from the password record,
 * cleans the customer and stock fields, words the press work and calls binderyStep for each
 * bindery row in use. The state is only read. The cost record function may be empty; the company
 * lines are then missing and the bindery rates 0.
 */
#include "forms/job_facts.h"

#include <cmath>

#include "forms/form_text.h"
#include "shared/calculated_results.h"
#include "shared/cost_file.h"
#include "shared/numbers.h"
#include "shared/record_layout.h"
#include "shared/setup_cell.h"

namespace est {

namespace {

constexpr int kPaddingRow = 4;
constexpr int kTrimRow = 6;
constexpr int kFirstBinderyRow = 2;
constexpr int kLastBinderyRow = 11;
constexpr float kCounterEstimate = 99;
constexpr float kAutoPress = 50;

std::string clean(std::string_view text) { return trimmed(printable(text)); }

// An option entry whose first character is a blank or a control character counts as empty.
bool entryEmpty(const std::string& entry) {
  return entry.empty() || static_cast<unsigned char>(entry[0]) <= ' ';
}

std::string size(float width, float depth) {
  // Empty only when both measures are zero or less; if just one is missing, it is still written
  // beside the other.
  if (width <= 0 && depth <= 0) return {};
  return figureText(width) + " x " + figureText(depth);
}

// The name of an operation or a press: the text before its option codes.
std::string nameBeforeCodes(std::string_view field) {
  const std::string t = clean(field);
  const size_t slash = t.find('/');
  // "FOLD/A/B" gives "FOLD". A field that starts with a slash gives an empty name, which
  // binderyStep replaces by the column label.
  return trimmed(slash == std::string::npos ? t : t.substr(0, slash));
}

std::string inkList(std::string_view colours) {
  std::string out;
  std::string part;
  const auto flush = [&] {
    const std::string t = trimmed(part);
    // Empty parts are dropped, so "BLACK//RED/" gives "BLACK / RED".
    if (!t.empty()) out += (out.empty() ? "" : " / ") + t;
    part.clear();
  };
  for (const char c : colours) {
    if (c == '/') {
      flush();
    } else {
      part += c;
    }
  }
  flush();
  return out;
}

std::string pressWorkOf(const SharedState& s, const std::string& press) {
  // The sign of sides() is ignored; only the size goes into the wording.
  const float sides = std::fabs(s.sides());
  const float runs = s.pressRuns();
  std::string work;
  // In book mode press sheets are worded as signatures and sides as pages: 4 sheets and 8 sides
  // read "printed in 4 signatures of 8 pages".
  if (s.bookMode == 1) {
    work = "printed in " + counted(s.pressSheets(), "signature", "signatures");
    if (sides > 0) work += " of " + counted(sides, "page", "pages");
  } else {
    work = "printed " + (sides > 0 ? counted(sides, "side", "sides") : std::string("1 side"));
  }
  if (runs > 0) work += " in " + counted(runs, "press run", "press runs");
  if (s.pressNumber() == kCounterEstimate) return work + " on the copier";
  if (!press.empty()) work += " on the " + press;
  return work;
}

}  // namespace

BinderyStep binderyStep(const SharedState& s, int row, const CostRecords& costRecord) {
  BinderyStep step;
  step.row = row;
  // Operations are numbered one below their row, so row 2 asks for operation 1 and row 11 for
  // operation 10 of the section in use.
  const std::string record = costRecord ? costRecord(binderyRecordNumber(row - 1, binderySectionOf(s))) : std::string();
  step.ratePerHour = record.empty() ? 0 : readNumber(record, BinderyField::kOpRate);
  const float cell = s.wsColumn3[static_cast<size_t>(row)];
  if (row == kPaddingRow) {
    step.name = "Padding";
    // With more than one carbonless part, a cell of 1 or less is not taken as a pad size.
    // Otherwise the cell gives the sheets: 50 reads "50 sheets to a pad".
    if (s.carbonlessParts > 1 && cell <= 1) {
      step.detail = "carbonless sets";
    } else {
      step.detail = figureText(basicFix(cell)) + " sheets to a pad";
    }
  } else if (row == kTrimRow) {
    // The cuts as the TRIM cell gives them; without them the calculation cuts the sheets to
    // size by itself (its count of that is its own working figure, not a number of cuts).
    step.name = "Cutting";
    step.detail = s.trimCuts() > 0 ? counted(s.trimCuts(), "cut", "cuts") : "to size";
  } else {
    const std::string name = record.empty() ? std::string() : nameBeforeCodes(readText(record, BinderyField::kOpCode));
    // The name comes from the cost record, else from the column label, else from the row number.
    // The labels are indexed by row - 1, wsColumn3 by row itself.
    step.name = plainWords(name.empty() ? trimmed(s.columnCLabels[static_cast<size_t>(row - 1)]) : name);
    if (step.name.empty()) step.name = "Bindery operation " + std::to_string(row);
    const float setups = setupDigits(cell).setups;
    if (setups > 0) step.detail = counted(setups, "set-up", "set-ups");
  }
  return step;
}

std::vector<std::string> companyLines(std::string_view record22) {
  std::vector<std::string> lines;
  for (const Field& f : {PasswordField::kCompanyLine1, PasswordField::kCompanyLine2, PasswordField::kCompanyLine3,
                         PasswordField::kCompanyLine4}) {
    const std::string line = clean(readText(record22, f));
    // Blank lines are left out, so the others close up and a record of zero bytes gives no lines.
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// Builds the name from digits alone, with P before the part after the dot: "10245.2" gives
// "10245P2", "10245.0" gives "10245", and a text without digits gives "0". Slashes, blanks and
// letters of the input cannot reach the file name.
std::string numberForFileName(std::string_view number) {
  std::string digits;
  size_t i = 0;
  for (; i < number.size() && number[i] != '.'; ++i) {
    if (number[i] >= '0' && number[i] <= '9') digits += number[i];
  }
  std::string part;
  if (i < number.size()) {
    // Steps over the first dot; later dots are ignored, so "1.2.3" gives "1P23".
    for (++i; i < number.size(); ++i) {
      if (number[i] >= '0' && number[i] <= '9') part += number[i];
    }
  }
  if (digits.empty()) digits = "0";
  if (!part.empty() && part != "0") digits += "P" + part;
  return digits;
}

JobFacts gatherJobFacts(const SharedState& s, const CostRecords& costRecord) {
  JobFacts f;
  if (costRecord) f.company = companyLines(costRecord(CostRecord::kPassword));
  f.date = clean(s.saveDate());
  // Today's date stands in only when the worksheet has no save date.
  if (f.date.empty()) f.date = clean(s.todayDate);
  f.quoteNumber = clean(s.quoteNumber());
  f.jobNumber = clean(s.jobNumber());
  f.recordNumber = clean(s.recordNumber());
  f.dueDate = clean(s.dueDate());
  f.accountNumber = clean(s.accountNumber());
  for (const std::string* line :
       {&s.customerName(), &s.addressLine1(), &s.addressLine2(), &s.addressLine3(), &s.phone()}) {
    const std::string t = clean(*line);
    if (!t.empty()) f.customer.push_back(t);
  }
  f.contact = clean(s.contactName());
  // A leading star is not printed as part of the name.
  if (!f.contact.empty() && f.contact[0] == '*') f.contact = trimmed(f.contact.substr(1));
  f.description = clean(s.description());
  f.bookWork = s.bookMode == 1;
  f.finishedSize = size(s.finishedWidth(), s.finishedDepth());
  f.pressSheetSize = size(s.pressSheetWidth(), s.pressSheetDepth());
  // Must come before the call of pressWorkOf, which takes f.press. For presses 50 and 99 it stays
  // empty: the wording then names no press for 50 and the copier for 99.
  if (s.pressNumber() != kAutoPress && s.pressNumber() != kCounterEstimate) f.press = nameBeforeCodes(s.pressDescription());
  f.stock = clean(s.stockTexts[2]);
  f.stockNumber = s.stockNumber() > 0 ? figureText(s.stockNumber()) : clean(s.stockTexts[1]);
  f.parentSize = clean(s.stockTexts[3]);
  // The entry is tested before cleaning, which would remove the leading blank that marks it as
  // empty.
  if (!entryEmpty(s.inkColours())) f.ink = inkList(clean(s.inkColours()));
  f.pressWork = pressWorkOf(s, f.press);
  for (int row = kFirstBinderyRow; row <= kLastBinderyRow; ++row) {
    // The trim row also counts as used when its cell is empty but cutCount is above 0.
    const bool used = s.wsColumn3[static_cast<size_t>(row)] > 0 || (row == kTrimRow && s.cutCount > 0);
    if (used) f.bindery.push_back(binderyStep(s, row, costRecord));
  }
  for (int q = 1; q <= 4; ++q) {
    // Keeps the positions 1 to 4, not the amounts: quantities of 500, 0, 1000 and 0 give 1 and 3.
    if (orderedQuantity(s, q) >= 1) f.quantities.push_back(q);
  }
  return f;
}

}  // namespace est
