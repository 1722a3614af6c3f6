/*
 * Builds the job ticket in two stages. First the worksheet's state, its calculated results and the
 * cost file are gathered into a ticket whose figures are mostly text already, for the one quantity
 * chosen. Then that ticket is laid out, as lines of plain text or as a PDF. Both layouts take
 * their sections and their identity, customer and quantity lines from the same helpers, so a
 * change of wording there reaches both. The strings are CP437 until the PDF layout converts them
 * to UTF-8.
 */
#include "jobticket/job_ticket.h"

#include <cmath>

#include "forms/form_text.h"
#include "pdf/pdf_document.h"
#include "platform/cp437.h"
#include "shared/calculated_results.h"
#include "shared/numbers.h"
#include "shared/picture.h"

namespace est {

namespace {

constexpr size_t kPageWidth = 78;
constexpr size_t kLabelWidth = 10;   // "BINDERY   "
constexpr size_t kNotesWidth = 66;
constexpr int kTrimRow = 6;
constexpr int kSecondCutElement = 12;
constexpr int kFirstBinderyRow = 2;
constexpr int kLastBinderyRow = 11;

// Results elements of one quantity.
constexpr int kRunningSpeed = 1;
constexpr int kTotalSpoilagePct = 4;
constexpr int kRunningHours = 5;
constexpr int kSpoilageRunHours = 6;
constexpr int kMakeReadyHours = 7;
constexpr int kPlatesMade = 18;

// An infinite or undefined figure is printed as zero instead of reaching the formatting.
std::string fixed2(double v) {
  if (!std::isfinite(v)) v = 0;
  const std::string t = formatUsing("#########.##", v);
  return trimmed(t);
}

std::string count(double v) { return countText(v); }

// rowCosts of quantity q: the arrays of quantities 1-3, and the working array for the fourth.
const std::array<float, 37>& rowCostsOf(const SharedState& s, int q) {
  return s.rowCosts[static_cast<size_t>(q >= 1 && q <= 3 ? q : 0)];
}

// An empty result means the ticket does not mention an over-run; an entry whose value is 0 or less
// counts as none. A "*" anywhere in the entry adds the remark on stock, so "C*" gives "C (bought
// as stock, not printed)".
std::string overrunOf(const SharedState& s) {
  const std::string entry = trimmed(s.overrunEntry());
  if (entry.empty()) return {};
  const bool stockOnly = entry.find('*') != std::string::npos;
  std::string what;
  if (entry[0] == 'C' || entry[0] == 'c') {
    what = "C";  // kept as the shop typed it; it adds nothing to the quantity priced
  } else {
    const float pct = basicVal(entry);
    if (pct <= 0) return {};
    what = figureText(pct) + "%";
  }
  return stockOnly ? what + " (bought as stock, not printed)" : what;
}

std::string utf8(const std::string& cp437) { return utf8FromCp437(cp437); }

}  // namespace

// Accepts whole numbers 1 to 4 whose quantity is at least 1. Anything else, such as 0, 2.5 or a
// quantity left empty, falls back to 1, even when quantity 1 is itself empty, so the result is
// always a usable index.
int ticketQuantityIndex(const SharedState& s) {
  const float t = s.ticketQuantity;
  if (t >= 1 && t <= 4 && t == std::floor(t) && orderedQuantity(s, static_cast<int>(t)) >= 1) return static_cast<int>(t);
  return 1;
}

// The job number goes before the quote number, and the letter keeps the two apart: job "10245.2"
// gives "J10245P2". With neither number the name is "Q0".
std::string ticketFileBase(const SharedState& s) {
  const std::string job = trimmed(s.jobNumber());
  if (!job.empty()) return "J" + numberForFileName(job);
  return "Q" + numberForFileName(trimmed(s.quoteNumber()));
}

JobTicket makeJobTicket(const SharedState& s, const CostRecords& costRecord) {
  JobTicket t;
  t.facts = gatherJobFacts(s, costRecord);
  const int q = ticketQuantityIndex(s);
  t.quantityIndex = q;
  t.quantity = count(orderedQuantity(s, q));
  t.overrun = overrunOf(s);
  // Either figure being other than zero counts as calculated. The other figures are filled in
  // regardless, and the layouts print a warning above them when this is false.
  t.calculated = resultsOfQuantity(s, q)[31] != 0 || pressSheetsWithSpoilage(s, q) != 0;

  const auto& r = resultsOfQuantity(s, q);
  const double sheets = pressSheetsWithSpoilage(s, q);
  const double spoilage = spoilageSheets(s, q);
  // Rounds up to whole sheets, but lets an excess of up to about 0.05 pass as rounding noise:
  // 1000.04 gives 1000, 1000.2 gives 1001.
  t.pressSheets = count(std::ceil(sheets - 0.05));
  t.spoilageSheets = count(std::ceil(spoilage - 0.05));
  // The difference of the two rounded figures, so that net and spoilage add up to the press sheets
  // printed. For 1050.3 with 50.2 spoilage the ticket shows 1051, 51 and 1000; rounding the net
  // 1000.1 by itself would give 1001.
  t.netSheets = count(std::ceil(sheets - 0.05) - std::ceil(spoilage - 0.05));
  t.spoilagePercent = fixed2(r[kTotalSpoilagePct]) + "%";
  t.runs = s.pressRuns();
  // The sign these cells may carry is dropped for printing.
  t.sides = std::fabs(s.sides());
  t.up = std::fabs(s.upCount());
  t.on = std::fabs(s.onCount());
  t.out = stockOutCount(s);
  t.plates = count(r[kPlatesMade]);
  t.metalPlates = s.metalPlates();
  t.otherPlates = s.otherPlates();
  t.washUps = s.washUps();
  t.pressSpeed = count(r[kRunningSpeed]);
  // The state's own make-ready hours are added to the calculated ones, and the press hours below
  // include the same sum. Running 2.5, spoilage 0.25 and make-ready 0.5 plus 0.25 give "0.75"
  // make-ready and "3.50" press hours.
  const double makeReady = static_cast<double>(r[kMakeReadyHours]) + s.makeReadyHours();
  t.makeReadyHours = fixed2(makeReady);
  t.pressHours = fixed2(static_cast<double>(r[kRunningHours]) + r[kSpoilageRunHours] + makeReady);
  t.pressCount = count(pressCount(s, q));
  t.coverage = figureText(s.inkCoverage()) + "% black";
  if (s.colorCoverage() > 0) t.coverage += ", " + figureText(s.colorCoverage()) + "% colour";
  t.parentSheets = count(parentSheets(s, q));

  const auto& costs = rowCostsOf(s, q);
  double total = 0;
  int n = 0;
  for (int row = kFirstBinderyRow; row <= kLastBinderyRow; ++row) {
    double cost = costs[static_cast<size_t>(row)];
    // The second cut is costed in an element of its own outside the rows, so it is added to the
    // trim row and the two appear as one step.
    if (row == kTrimRow) cost += costs[kSecondCutElement];
    const BinderyStep* listed = nullptr;
    for (const BinderyStep& b : t.facts.bindery) {
      if (b.row == row) listed = &b;
    }
    // A listed step stays on the ticket even at no cost, with "-" for its hours; a row that is not
    // listed appears only when it costs something.
    if (!listed && cost <= 0) continue;
    // An automatic cut (the TRIM cell empty) is priced all the same and is part of the work.
    BinderyStep step = listed ? *listed : binderyStep(s, row, costRecord);
    TicketStep ts;
    // Counts the steps shown, not the worksheet's rows, so the numbers have no gaps.
    ts.number = ++n;
    ts.what = step.plain();
    if (step.ratePerHour > 0 && cost > 0) {
      // The results hold the cost, so the hours are worked back from the rate: a cost of 30 at 20
      // per hour is "1.50". A step without a rate or a cost adds nothing to the total.
      const double hours = cost / step.ratePerHour;
      total += hours;
      ts.hours = fixed2(hours);
    } else {
      ts.hours = "-";
    }
    t.steps.push_back(ts);
  }
  // Summed before rounding, so it can differ slightly from the printed hours: three steps of 10 at
  // a rate of 30 show "0.33" each and a total of "1.00".
  t.binderyHours = fixed2(total);
  t.notes = wrapWords(s.jobTicketNotes(), kNotesWidth);
  return t;
}

// A line with text on its right belongs to the hours column, and both layouts keep that text
// apart; a line without it is plain text that may wrap.
std::vector<TicketSection> ticketSections(const JobTicket& t) {
  const JobFacts& f = t.facts;
  const auto orDash = [](const std::string& v) { return v.empty() ? std::string("-") : v; };
  std::vector<TicketSection> out;
  out.push_back({"PRESS",
                 {{(f.press.empty() ? std::string("(no press)") : f.press) + "   press sheet " + orDash(f.pressSheetSize) +
                       "   finished " + orDash(f.finishedSize), {}},
                  {counted(t.runs, "run", "runs") + ", " +
                       (f.bookWork ? counted(t.sides, "page", "pages") : counted(t.sides, "side", "sides")) + ", " +
                       figureText(t.up) + " up, " + figureText(t.on) + " on, " + figureText(t.out) +
                       " out of the parent sheet", {}},
                  {"Press sheets " + t.pressSheets + " (" + t.netSheets + " net, " + t.spoilageSheets + " spoilage, " +
                       t.spoilagePercent + ")", {}},
                  {"Plates " + t.plates + " (" + figureText(t.metalPlates) + " metal, " + figureText(t.otherPlates) +
                       " other)   Wash-ups " + figureText(t.washUps), {}},
                  {"Speed " + t.pressSpeed + " per hour   Press hours " + t.pressHours + " (make-ready " +
                       t.makeReadyHours + ")", {}},
                  {"Press count " + t.pressCount, {}}}});
  out.push_back({"INK", {{(f.ink.empty() ? std::string("(no colours named)") : f.ink) + "   coverage " + t.coverage, {}}}});
  std::string stock = f.stock.empty() ? std::string("(stock typed as a cost)") : f.stock;
  if (!f.parentSize.empty()) stock += "   parent " + f.parentSize;
  if (!f.stockNumber.empty()) stock += "   stock no. " + f.stockNumber;
  out.push_back({"STOCK",
                 {{stock, {}},
                  {"Pull " + t.parentSheets + " parent sheets for " + t.pressSheets +
                       " press sheets, spoilage and over-run included", {}}}});
  TicketSection bindery{"BINDERY", {}};
  for (const TicketStep& s : t.steps) bindery.lines.push_back({std::to_string(s.number) + ". " + s.what, s.hours + " h"});
  if (t.steps.empty()) {
    bindery.lines.push_back({"(none)", {}});
  } else {
    bindery.lines.push_back({"   Total", t.binderyHours + " h"});
  }
  out.push_back(bindery);
  TicketSection notes{"NOTES", {}};
  for (const std::string& n : t.notes) notes.lines.push_back({n, {}});
  if (notes.lines.empty()) notes.lines.push_back({"(none)", {}});
  out.push_back(notes);
  return out;
}

namespace {

std::string identityLine(const JobFacts& f) {
  std::string ids = "Job: " + (f.jobNumber.empty() ? std::string("-") : f.jobNumber) +
                    "   Quote: " + (f.quoteNumber.empty() ? std::string("-") : f.quoteNumber);
  if (!f.recordNumber.empty()) ids += "   Record: " + f.recordNumber;
  return ids + "   Due: " + (f.dueDate.empty() ? std::string("-") : f.dueDate);
}

std::string customerLine(const JobFacts& f) {
  std::string customer = "Customer: " + (f.customer.empty() ? std::string("(none named)") : f.customer.front());
  if (!f.accountNumber.empty()) customer += "  (account " + f.accountNumber + ")";
  return customer;
}

std::string quantityLine(const JobTicket& t) {
  std::string qty = t.quantity + "   (quantity " + std::to_string(t.quantityIndex) + ")";
  if (!t.overrun.empty()) qty += "   Over-run: " + t.overrun;
  return qty;
}

constexpr const char* kNotCalculated = "The worksheet is not calculated: the figures below are not worked out.";

}  // namespace

std::vector<std::string> ticketText(const JobTicket& t) {
  const JobFacts& f = t.facts;
  std::vector<std::string> out;
  const auto line = [&](const std::string& text) {
    // For a text of blanks alone find_last_not_of gives npos, and npos + 1 wraps round to 0, so
    // the line becomes empty and gets no margin either.
    const std::string t = text.substr(0, text.find_last_not_of(' ') + 1);
    out.push_back(t.empty() ? std::string() : "  " + t);
  };
  const auto labelled = [&](const std::string& label, const std::vector<std::string>& values) {
    // The label stands before the first value; the rest get blanks of the same width, so wrapped
    // text lines up under it.
    for (size_t i = 0; i < values.size(); ++i) line(padRight(i == 0 ? label : "", kLabelWidth) + values[i]);
  };
  const std::string shop = f.company.empty() ? std::string() : f.company.front();
  // The widths 28, 36 and 14 add up to the page width of 78, which puts the date at the right edge
  // of the rules.
  line(padRight(shop, 28) + padRight("J O B   T I C K E T", 36) + padLeft(f.date, 14));
  line(std::string(kPageWidth, '='));
  line(identityLine(f));
  line(customerLine(f));
  if (!f.contact.empty()) line("Contact:  " + f.contact);
  labelled("Job:", wrapWords(f.description.empty() ? "(no description)" : f.description, kPageWidth - kLabelWidth));
  line(std::string(kPageWidth, '-'));
  labelled("QUANTITY", {quantityLine(t)});
  if (!t.calculated) labelled("", wrapWords(kNotCalculated, kPageWidth - kLabelWidth));
  for (const TicketSection& section : ticketSections(t)) {
    line("");
    std::vector<std::string> values;
    for (const TicketLine& l : section.lines) {
      if (!l.right.empty()) {
        // Not wrapped, so that the hours stay in one column; 52 and 12 make 64 of the 68
        // characters beside the label.
        values.push_back(padRight(l.text, 52) + padLeft(l.right, 12));
        continue;
      }
      for (const std::string& part : wrapWords(l.text, kPageWidth - kLabelWidth)) values.push_back(part);
    }
    labelled(section.heading, values);
  }
  return out;
}

// Follows the order of the plain-text ticket. Text from the ticket goes through utf8 before it
// reaches the document, while the fixed headings are plain ASCII and need no conversion.
std::string ticketPdf(const JobTicket& t) {
  const JobFacts& f = t.facts;
  PdfDocument doc;
  const double width = doc.textWidth();
  const PdfStyle body{10};
  const PdfStyle bold{10, true};
  const PdfStyle right{10, false, PdfFont::Sans, PdfAlign::Right};
  const double labelWidth = 80;
  const double hoursWidth = 70;

  doc.columns({{0, width / 3, utf8(f.company.empty() ? std::string() : f.company.front()), bold},
               {width / 3, width / 3, "JOB TICKET", {16, true, PdfFont::Sans, PdfAlign::Center}},
               {2 * width / 3, width / 3, utf8(f.date), right}});
  doc.space(4);
  doc.rule(1.5);
  doc.space(6);
  doc.paragraph(utf8(identityLine(f)), {11, true});
  doc.paragraph(utf8(customerLine(f)), body);
  if (!f.contact.empty()) doc.paragraph(utf8("Contact: " + f.contact), body);
  doc.space(6);
  doc.columns({{0, labelWidth, "JOB", bold},
               {labelWidth, width - labelWidth, utf8(f.description.empty() ? "(no description)" : f.description), body}});
  doc.space(6);
  doc.rule();
  doc.space(6);
  doc.columns({{0, labelWidth, "QUANTITY", bold}, {labelWidth, width - labelWidth, utf8(quantityLine(t)), {12, true}}});
  if (!t.calculated) doc.columns({{labelWidth, width - labelWidth, kNotCalculated, body}});
  for (const TicketSection& section : ticketSections(t)) {
    doc.space(10);
    // Asks for 14 units a line before the section is begun, 84 for the six lines of PRESS. Lines
    // are counted before wrapping, so a section with long lines takes more than it asks for.
    doc.keepTogether(14.0 * static_cast<double>(section.lines.size()));
    for (size_t i = 0; i < section.lines.size(); ++i) {
      const TicketLine& l = section.lines[i];
      std::vector<PdfColumn> cells{{0, labelWidth, i == 0 ? section.heading : std::string(), bold},
                                   {labelWidth, width - labelWidth - hoursWidth, utf8(l.text), body}};
      if (!l.right.empty()) cells.push_back({width - hoursWidth, hoursWidth, utf8(l.right), right});
      doc.columns(cells);
      doc.space(1);
    }
  }
  return doc.finish("Job ticket " + (f.jobNumber.empty() ? f.quoteNumber : f.jobNumber));
}

}  // namespace est
