#pragma once
// BIDFORM's letter: the quotation (or, for a job, the order acknowledgement) a shop sends its
// customer, from the worksheet as the calculation left it. The same letter is set out twice: as
// lines of text for the printer and as a PDF page.
#include <optional>
#include <string>
#include <vector>

#include "forms/job_facts.h"
#include "shared/shared_state.h"

namespace est {

// The shop's terms: a text file in the shop directory, printed under the prices as it stands
// (blank lines part its paragraphs). The demo shop has one.
inline constexpr const char* kTermsFileName = "QUOTERMS.TXT";
// Bytes of it taken at most; a letter keeps to one page.
inline constexpr size_t kTermsLimit = 1500;

struct PriceLine {
  std::string quantity;    // "1,000"
  std::string price;       // "$60.12", "on request" when there is no price
  std::string perThousand; // "$60.12", "-" where the screen shows "---"
};

struct QuotationLetter {
  bool acknowledgement = false;      // a job (order entry): the order acknowledged
  std::string title;                 // "QUOTATION", "ORDER ACKNOWLEDGEMENT"
  std::string number;                // "No. 10245", "Job 00000077"
  JobFacts facts;
  std::vector<PriceLine> prices;     // the quantities that are not 0, in order
  bool unpriced = false;             // no quantity has a price (the worksheet is not calculated)
  std::vector<std::string> terms;    // paragraphs
};

QuotationLetter makeQuotationLetter(const SharedState& s, const CostRecords& costRecord,
                                    const std::optional<std::string>& termsText);

// The letter as printed lines of at most 80 characters (CP437).
std::vector<std::string> letterText(const QuotationLetter& letter);
// The letter as a PDF file.
std::string letterPdf(const QuotationLetter& letter);

// The name its PDF takes in quotes/: "Q" and the quote number's digits, or for a job without a
// quote number "J" and the job number's.
std::string letterFileBase(const SharedState& s);

}  // namespace est
