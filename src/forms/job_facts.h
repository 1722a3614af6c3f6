#pragma once
// What the quotation letter and the job ticket say about a job, gathered once from the shared
// state and the shop's cost file: who it is for, what it is in plain words (finished size, stock,
// ink, press work, bindery), which quantities it is priced at. Nothing in the state is changed.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shared/shared_state.h"

namespace est {

// Record n of the shop's cost file (zero bytes when the file or the record is not there).
using CostRecords = std::function<std::string(int64_t)>;

struct BinderyStep {
  int row = 0;              // worksheet column C row, 2-11
  std::string name;         // "Fold", "Padding", "Cutting"
  std::string detail;       // "1 set-up", "100 sheets to a pad", "4 cuts"
  float ratePerHour = 0;    // the operation's cost per hour (0: the record has none)
  std::string plain() const { return detail.empty() ? name : name + " (" + detail + ")"; }
};

struct JobFacts {
  std::vector<std::string> company;   // the shop's name, address and phone (cost-file record 22)
  std::string date;                   // the save date, else today's
  std::string quoteNumber;
  std::string jobNumber;
  std::string recordNumber;
  std::string dueDate;
  std::string accountNumber;
  std::vector<std::string> customer;  // name, address lines and phone, those not empty
  std::string contact;
  std::string description;            // the whole description, printable
  std::string finishedSize;           // "8.5 x 11"
  std::string pressSheetSize;
  std::string press;                  // the press's name without its option codes
  std::string stock;                  // the stock's description, empty when typed as a cost
  std::string stockNumber;
  std::string parentSize;
  std::string ink;                    // "BLACK / PMS 185", empty when none is named
  std::string pressWork;              // "printed 2 sides in 2 press runs on the HEIDEL SM74-4"
  std::vector<BinderyStep> bindery;   // in the order of the worksheet's rows
  std::vector<int> quantities;        // the quantities 1-4 that are not 0
  bool bookWork = false;
};

JobFacts gatherJobFacts(const SharedState& s, const CostRecords& costRecord);

// The operation of column C row 2-11 as the forms name it, with its hourly rate (from the record
// of the worksheet's bindery section).
BinderyStep binderyStep(const SharedState& s, int row, const CostRecords& costRecord);

// The shop's lines of cost-file record 22: its name, address and phone; never the maintenance
// password that the record begins with.
std::vector<std::string> companyLines(std::string_view record22);

// A quote or job number as a file name takes it: its digits before any "." ("10245.2" with
// part 2 gives "10245P2"); "0" when it has none.
std::string numberForFileName(std::string_view number);

}  // namespace est
