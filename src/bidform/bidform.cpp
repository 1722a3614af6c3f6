/*
 * Makes the quotation letter from the worksheet state, the shop's cost records and its terms text,
 * then issues it as text and as a PDF. The outcome is shown on the console with notes on missing
 * terms, customer or prices, and control returns to the worksheet. A missing item adds a note but
 * does not stop the letter.
 */
#include "bidform/bidform.h"

#include "bidform/quotation_letter.h"
#include "forms/form_output.h"
#include "suite/hand_back.h"

namespace est {

Handover runBidForm(SharedState& state, Platform& platform) {
  // The notice that announced this program ("Loading Bid Form...") has done its work: the
  // message line is put back before the box stands over the worksheet.
  platform.console.endNotice();
  const ScreenFound found(platform.console);
  const CostRecords costRecords = shopCostRecords(state, platform.paths);
  const std::optional<std::string> terms = readShopText(platform.paths, kTermsFileName, kTermsLimit);
  const QuotationLetter letter = makeQuotationLetter(state, costRecords, terms);

  const FormOutcome outcome = issueForm(
      platform, letterText(letter), [&letter] { return letterPdf(letter); }, kQuotesFolder, letterFileBase(state));

  std::vector<std::string> notes;
  if (!terms) notes.push_back(std::string("No terms: the shop has no ") + kTermsFileName + ".");
  if (letter.facts.customer.empty()) notes.push_back("No customer is named on the worksheet.");
  // A letter without price rows has no place to say "on request", so the note is added only when
  // there are rows.
  if (letter.unpriced && !letter.prices.empty())
    notes.push_back("The worksheet has no prices yet: the letter says \"on request\".");
  const std::string title = (letter.acknowledgement ? "Order acknowledgement " : "Quotation ") +
                            (letter.number.empty() ? std::string("(no number)") : letter.number);
  showFormOutcome(platform.console, state.colorTable, title, outcome, notes);
  return backToWorksheet(state, platform, found, afterWorkCode(state));
}

}  // namespace est
