#pragma once
// JOBTICK's ticket: what the pressroom and the bindery need to make the quantity chosen at JT
// (`ticketQuantity`): the job, the press and its sheets, runs, plates and ink, the stock to pull
// with its spoilage and over-run, the cutting and bindery steps in order with their hours, and
// the job-ticket notes. Set out as printed lines and as a PDF page.
#include <string>
#include <vector>

#include "forms/job_facts.h"
#include "shared/shared_state.h"

namespace est {

struct TicketStep {
  int number = 0;
  std::string what;   // "Cutting (4 cuts)"
  std::string hours;  // "0.35", "-" when the operation has no hourly rate
};

struct JobTicket {
  JobFacts facts;
  int quantityIndex = 1;           // 1-4
  std::string quantity;            // "1,000"
  std::string overrun;             // "10%", "10% (bought as stock only)", empty when none
  bool calculated = false;         // the figures below come from a calculation
  // Press
  std::string pressSheets;         // with spoilage
  std::string netSheets;
  std::string spoilageSheets;
  std::string spoilagePercent;     // "13.04%"
  float runs = 0, sides = 0, up = 0, on = 0, out = 1;
  std::string plates;
  float metalPlates = 0, otherPlates = 0, washUps = 0;
  std::string pressSpeed;          // impressions per hour
  std::string pressHours, makeReadyHours;
  std::string pressCount;
  // Ink
  std::string coverage;            // "20% black, 50% colour"
  // Stock
  std::string parentSheets;        // to pull
  // Bindery
  std::vector<TicketStep> steps;
  std::string binderyHours;        // the steps' hours added
  std::vector<std::string> notes;  // the job-ticket notes, as lines
};

JobTicket makeJobTicket(const SharedState& s, const CostRecords& costRecord);

// The body of the ticket under its headings (PRESS, INK, STOCK, BINDERY, NOTES), the same for the
// text and the PDF: each line a text and, for the bindery steps, the hours on the right.
struct TicketLine {
  std::string text;
  std::string right;
};
struct TicketSection {
  std::string heading;
  std::vector<TicketLine> lines;
};
std::vector<TicketSection> ticketSections(const JobTicket& ticket);

// The quantity index the ticket is for: ticketQuantity when it is 1-4 and names a quantity that
// is not 0, else 1.
int ticketQuantityIndex(const SharedState& s);

std::vector<std::string> ticketText(const JobTicket& ticket);
std::string ticketPdf(const JobTicket& ticket);

// The name its PDF takes in tickets/: "J" and the job number's digits, or for a ticket of a
// quotation without a job number (an office copy) "Q" and the quote number's.
std::string ticketFileBase(const SharedState& s);

}  // namespace est
