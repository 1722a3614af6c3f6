#pragma once
// The programs that serve the answers of the questions after a calculation, in the order they are
// served: the save first, then the printing and the forms. The calculation program hands over to
// the first one asked for; the quote filing program, after the save, to the first of the rest.
#include <array>
#include <string_view>

#include "shared/shared_state.h"

namespace est {

// The quote filing program, started by its name with the program drive in front.
inline constexpr const char* kQuoteFilingProgramName = "TOLVANEX";

struct AnswerFlag {
  static constexpr int kPrintWorksheet = 0;
  static constexpr int kPrintTimeCost = 1;
  static constexpr int kPrintJobTicket = 2;
  static constexpr int kSaveQuote = 3;
  static constexpr int kBidOrAcknowledgement = 4;
  static constexpr int kIntegratedInvoice = 5;
  static constexpr float kYes = 2;
};

struct FormHandOff {
  int flag;                     // the answer (`binderyWork` element) that asks for it
  std::string_view returnCode;  // what the next program is started with
  std::string_view text;        // shown at the cursor before the switch
  int pathEntry;                // the path-table entry naming the program; -1: the quote filing program
};

inline constexpr int kQuoteFilingHandOff = -1;

inline constexpr std::array<FormHandOff, 6> kFormHandOffs = {{
    {AnswerFlag::kSaveQuote, "SQ", "Saving Quote...", kQuoteFilingHandOff},
    {AnswerFlag::kPrintWorksheet, "P", "Printing Worksheets...", PathEntry::kWorksheetPrintProgram},
    {AnswerFlag::kPrintTimeCost, "TC", "Printing Time Cost Summary...", PathEntry::kReportsProgram},
    {AnswerFlag::kPrintJobTicket, "JT", "Printing Job Ticket...", PathEntry::kJobTicketProgram},
    {AnswerFlag::kBidOrAcknowledgement, "BD", "Loading Bid Quotation Form...", PathEntry::kBidFormProgram},
    {AnswerFlag::kIntegratedInvoice, "IN", "Loading Integrated Invoice...", PathEntry::kInvoiceProgram},
}};

// The first hand-off whose answer is yes; nullptr when none is.
const FormHandOff* firstRequestedHandOff(const SharedState& state);

// Its text: a job (order-entry mode) loads the acknowledgement instead of the bid.
std::string_view handOffText(const FormHandOff& handOff, const SharedState& state);

// The program it starts: the path-table entry, or the quote filing program on the program drive.
std::string handOffProgram(const FormHandOff& handOff, const SharedState& state, std::string_view programDrive);

}  // namespace est
