/*
 * Builds a customer letter from the worksheet and sets it out as text lines or as a PDF.
 * makeQuotationLetter settles the kind of letter, its number, the price lines and the terms once;
 * letterText and letterPdf only read that result, so both carry the same figures. The job's rows
 * and the opening sentence come from helpers that both layouts call. The job's and the shop's
 * texts stay in CP437 until letterPdf converts them to UTF-8 on their way into the document.
 */
#include "bidform/quotation_letter.h"

#include "forms/form_text.h"
#include "pdf/pdf_document.h"
#include "platform/cp437.h"
#include "shared/calculated_results.h"

namespace est {

namespace {

constexpr size_t kPageWidth = 78;     // the text form's lines, inside two blanks of margin
constexpr size_t kLabelWidth = 15;    // "Finished size: "
constexpr size_t kMostTermLines = 14;
constexpr float kJobMode = 3;
constexpr const char* kOnRequest = "on request";

// Joins neighbouring lines with one blank so that each layout can wrap the terms to its own width.
// A line that is empty after trimming closes the paragraph, and several in a row close it only
// once: the lines "Net 30", "days", "", "", "Cash" give "Net 30 days" and "Cash".
std::vector<std::string> paragraphsOf(const std::string& text) {
  std::vector<std::string> paragraphs;
  std::string current;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = trimmed(printable(text.substr(start, end - start)));
    if (line.empty()) {
      if (!current.empty()) paragraphs.push_back(current);
      current.clear();
    } else {
      current += (current.empty() ? "" : " ") + line;
    }
    // Steps over the line feed. On the last line end is the size of the text, so start passes it
    // and the loop stops.
    start = end + 1;
  }
  // A text that does not finish with a blank line still has its last paragraph open here.
  if (!current.empty()) paragraphs.push_back(current);
  return paragraphs;
}

std::string bindery(const JobFacts& f) {
  std::string out;
  for (const BinderyStep& step : f.bindery) out += (out.empty() ? "" : "; ") + step.plain();
  return out;
}

// The lines that describe the job: label, then the value (empty values left out).
std::vector<std::pair<std::string, std::string>> specification(const QuotationLetter& l) {
  const JobFacts& f = l.facts;
  std::vector<std::pair<std::string, std::string>> rows;
  const auto add = [&](const char* label, const std::string& value) {
    if (!value.empty()) rows.emplace_back(label, value);
  };
  // This row is present in each letter, because a missing description is replaced by a text that
  // is not empty.
  add("Job:", f.description.empty() ? std::string("(no description)") : f.description);
  add("Finished size:", f.finishedSize);
  add("Stock:", f.stock);
  add("Ink:", f.ink);
  add("Press work:", f.pressWork);
  add("Bindery:", bindery(f));
  if (l.acknowledgement) add("Due:", f.dueDate);
  return rows;
}

std::string opening(const QuotationLetter& l) {
  return l.acknowledgement ? "Thank you for your order. We confirm it as follows:"
                           : "Thank you for the opportunity to quote on the work described below.";
}

std::string utf8(const std::string& cp437) { return utf8FromCp437(cp437); }

}  // namespace

// The quote number wins when both numbers are there; the J form needs an empty quote number and a
// job number. With neither, the name still begins with Q.
std::string letterFileBase(const SharedState& s) {
  const std::string quote = trimmed(s.quoteNumber());
  const std::string job = trimmed(s.jobNumber());
  if (quote.empty() && !job.empty()) return "J" + numberForFileName(job);
  return "Q" + numberForFileName(quote);
}

QuotationLetter makeQuotationLetter(const SharedState& s, const CostRecords& costRecord,
                                    const std::optional<std::string>& termsText) {
  QuotationLetter l;
  l.facts = gatherJobFacts(s, costRecord);
  l.acknowledgement = s.estimateMode == kJobMode;
  l.title = l.acknowledgement ? "ORDER ACKNOWLEDGEMENT" : "QUOTATION";
  // An acknowledgement without a job number falls back to the quote number, and with neither
  // number the field stays empty.
  if (l.acknowledgement && !l.facts.jobNumber.empty()) {
    l.number = "Job " + l.facts.jobNumber;
  } else if (!l.facts.quoteNumber.empty()) {
    l.number = "No. " + l.facts.quoteNumber;
  }
  // Cleared by the first quantity that has a price, so a letter without quantities counts as
  // unpriced too.
  l.unpriced = true;
  for (int q : l.facts.quantities) {
    PriceLine p;
    p.quantity = countText(orderedQuantity(s, q));
    const float price = shownPrice(s, q);
    // A price of 0 or less means there is none. One priced quantity is enough to clear the flag,
    // while the others still read "on request".
    if (price > 0) {
      l.unpriced = false;
      p.price = moneyText(price);
      const std::optional<float> perThousand = shownPricePerThousand(s, q);
      p.perThousand = perThousand ? moneyText(*perThousand) : "-";
    } else {
      p.price = kOnRequest;
      p.perThousand = "-";
    }
    l.prices.push_back(p);
  }
  if (termsText) l.terms = paragraphsOf(*termsText);
  return l;
}

std::vector<std::string> letterText(const QuotationLetter& l) {
  const JobFacts& f = l.facts;
  std::vector<std::string> out;
  // Drops trailing blanks before adding the margin. For a text of blanks only, find_last_not_of
  // gives npos, npos + 1 wraps to 0 and the line becomes empty, without a margin.
  const auto line = [&](const std::string& text) {
    const std::string t = text.substr(0, text.find_last_not_of(' ') + 1);
    out.push_back(t.empty() ? std::string() : "  " + t);
  };
  // Sets the right text against the right edge: one of 16 characters leaves 62 for the left. The
  // comparison comes first because the sizes are unsigned and a longer right text would wrap the
  // difference to a huge number.
  const auto pair = [&](const std::string& left, const std::string& right) {
    const size_t room = kPageWidth > right.size() ? kPageWidth - right.size() : 0;
    line(padRight(left, room) + right);
  };

  for (const std::string& c : f.company) line(centred(c, kPageWidth));
  if (f.company.empty()) line("");
  line(std::string(kPageWidth, '-'));
  pair(l.title, l.number);
  pair("", "Date: " + f.date);
  line("");
  if (f.customer.empty()) {
    line("To:  (no customer named)");
  } else {
    for (size_t i = 0; i < f.customer.size(); ++i) {
      const std::string left = (i == 0 ? "To:  " : "     ") + f.customer[i];
      pair(left, i == 0 && !f.accountNumber.empty() ? "Account: " + f.accountNumber : "");
    }
  }
  if (!f.contact.empty()) line("Attention: " + f.contact);
  line("");
  for (const std::string& l2 : wrapWords(opening(l), kPageWidth)) line(l2);
  line("");
  for (const auto& [label, value] : specification(l)) {
    // Values wrap at 78 - 15 = 63 characters, and continuation lines get 15 blanks in place of the
    // label, so the value keeps its own column.
    const std::vector<std::string> wrapped = wrapWords(value, kPageWidth - kLabelWidth);
    for (size_t i = 0; i < wrapped.size(); ++i) line(padRight(i == 0 ? label : "", kLabelWidth) + wrapped[i]);
  }
  line("");
  line(padLeft("Quantity", 18) + padLeft("Price", 20) + padLeft("Per 1,000", 20));
  for (const PriceLine& p : l.prices) line(padLeft(p.quantity, 18) + padLeft(p.price, 20) + padLeft(p.perThousand, 20));
  if (l.prices.empty()) line(padLeft("(no quantity given)", 30));
  line("");
  // Counts wrapped lines of terms over all paragraphs; the blank lines between paragraphs are not
  // counted. With paragraphs of 10 and 6 lines, the second is cut after its fourth line.
  size_t termLines = 0;
  for (const std::string& paragraph : l.terms) {
    for (const std::string& t : wrapWords(paragraph, kPageWidth)) {
      if (termLines++ < kMostTermLines) line(t);
    }
    if (termLines < kMostTermLines) line("");
  }
  line("Sincerely,");
  line("");
  line("");
  line(f.company.empty() ? std::string() : f.company.front());
  return out;
}

std::string letterPdf(const QuotationLetter& l) {
  const JobFacts& f = l.facts;
  PdfDocument doc;
  const double width = doc.textWidth();
  const PdfStyle body{10};
  const PdfStyle bold{10, true};
  const PdfStyle right{10, false, PdfFont::Sans, PdfAlign::Right};
  const PdfStyle boldRight{10, true, PdfFont::Sans, PdfAlign::Right};

  if (!f.company.empty()) {
    doc.paragraph(utf8(f.company.front()), {18, true, PdfFont::Serif, PdfAlign::Center});
    for (size_t i = 1; i < f.company.size(); ++i)
      doc.paragraph(utf8(f.company[i]), {10, false, PdfFont::Serif, PdfAlign::Center});
  }
  doc.space(6);
  doc.rule(1);
  doc.space(10);
  doc.columns({{0, width / 2, utf8(l.title), {14, true}},
               {width / 2, width / 2, utf8(l.number), {12, true, PdfFont::Sans, PdfAlign::Right}}});
  doc.columns({{width / 2, width / 2, "Date: " + utf8(f.date), right}});
  doc.space(14);
  if (f.customer.empty()) {
    doc.paragraph("(no customer named)", body);
  } else {
    for (size_t i = 0; i < f.customer.size(); ++i) {
      // The account number shares the first customer row, 65 to 35 percent of the width; later
      // rows have one cell only.
      std::vector<PdfColumn> cells{{0, width * 0.65, utf8(f.customer[i]), i == 0 ? bold : body}};
      if (i == 0 && !f.accountNumber.empty())
        cells.push_back({width * 0.65, width * 0.35, "Account: " + utf8(f.accountNumber), right});
      doc.columns(cells);
    }
  }
  if (!f.contact.empty()) doc.paragraph("Attention: " + utf8(f.contact), body);
  doc.space(14);
  doc.paragraph(utf8(opening(l)), body);
  doc.space(8);
  const double labelWidth = 90;
  for (const auto& [label, value] : specification(l)) {
    doc.columns({{0, labelWidth, utf8(label), bold}, {labelWidth, width - labelWidth, utf8(value), body}});
    doc.space(2);
  }
  doc.space(12);
  // Each figure is right-aligned in the first 80 percent of its third, which leaves a fifth of the
  // column as a gap before the next.
  const double column = width / 3;
  // Asked for before the heading is set, with 20 per price line and 40 more for what surrounds
  // them: four prices give 120.
  doc.keepTogether(20.0 * static_cast<double>(l.prices.size() + 2));
  doc.columns({{0, column * 0.8, "Quantity", boldRight},
               {column, column * 0.8, "Price", boldRight},
               {2 * column, column * 0.8, "Per 1,000", boldRight}});
  doc.rule();
  for (const PriceLine& p : l.prices) {
    doc.columns({{0, column * 0.8, p.quantity, right},
                 {column, column * 0.8, p.price, right},
                 {2 * column, column * 0.8, p.perThousand, right}});
    doc.space(2);
  }
  if (l.prices.empty()) doc.paragraph("(no quantity given)", body);
  doc.space(16);
  // The line limit of the text form does not apply here; each paragraph is handed over whole.
  for (const std::string& paragraph : l.terms) {
    doc.paragraph(utf8(paragraph), {9});
    doc.space(5);
  }
  doc.space(12);
  doc.paragraph("Sincerely,", body);
  doc.space(24);
  if (!f.company.empty()) doc.paragraph(utf8(f.company.front()), bold);
  // The document title prefers the quote number, also for an acknowledgement, whose heading shows
  // the job number first.
  return doc.finish(l.title + " " + (l.facts.quoteNumber.empty() ? l.facts.jobNumber : l.facts.quoteNumber));
}

}  // namespace est
