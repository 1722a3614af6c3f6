#include "jobticket/jobtick.h"

#include "forms/form_output.h"
#include "jobticket/job_ticket.h"
#include "suite/hand_back.h"

namespace est {

Handover runJobTicket(SharedState& state, Platform& platform) {
  // The notice that announced this program ("Loading Bid Form...") has done its work: the
  // message line is put back before the box stands over the worksheet.
  platform.console.endNotice();
  const ScreenFound found(platform.console);
  const CostRecords costRecords = shopCostRecords(state, platform.paths);
  const JobTicket ticket = makeJobTicket(state, costRecords);

  const FormOutcome outcome = issueForm(
      platform, ticketText(ticket), [&ticket] { return ticketPdf(ticket); }, kTicketsFolder, ticketFileBase(state));

  std::vector<std::string> notes;
  if (!ticket.calculated) notes.push_back("The worksheet is not calculated: the ticket has no press figures.");
  if (state.ticketQuantity != 0 && state.ticketQuantity != static_cast<float>(ticket.quantityIndex)) {
    notes.push_back("The quantity asked for is not on the worksheet: the ticket is for quantity 1.");
  }
  const std::string number = ticket.facts.jobNumber.empty() ? "quote " + ticket.facts.quoteNumber
                                                            : "job " + ticket.facts.jobNumber;
  showFormOutcome(platform.console, state.colorTable,
                  "Job ticket, " + number + ", quantity " + ticket.quantity, outcome, notes);
  return backToWorksheet(state, platform, found, kJobTicketCode);
}

}  // namespace est
