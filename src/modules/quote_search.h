#pragma once
// DSQ, the MASTER QUOTE FILE SEARCH ROUTINE: a boxed screen that scans the quote file slot by slot
// for one of six kinds of criterion (customer, save or due date, stock, press, quote or job
// number, description), lists the matching quotes eight at a time, lets the user pick one by its
// record number and shows that quote's summary. The worksheet's retrieve and the quote filing
// program's customer replacement use it; it opens and closes the quote file itself and leaves the
// screen to its caller.
#include <array>
#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos_paths.h"
#include "shared/shared_state.h"

namespace est {

struct QuoteSearchCall {
  // In: a data-set digit 1-9 for an archive quote file (taken only when selectionText holds the
  // same digit), else 0. Out: the chosen slot, or 0.
  float selection = 0;
  // Out: the slot number as typed, "" when nothing was chosen, ESC (character 27) when the user
  // left the list with ESC.
  std::string selectionText;
  // Out: 0 inventory number (4 digits, "" for a stock given as a cost), 1 quote number, 2 job
  // number, 3 account, 4 due date, 5 customer, 6 phone, 7 description.
  std::array<std::string, 8> summary;
  // Out: 1-4 the quantities, 5-8 their prices. (A quantity choice, asked for with element 0 = 1,
  // has no caller in the suite and is not offered: the summary always hands back the slot.)
  std::array<float, 9> amounts{};
};

// pathTable 14 names the quote file; colours 9/10 are the box's, 11/12 its highlight.
void quoteSearch(Console& console, const Clock& clock, const DosPaths& paths, const std::array<float, 19>& colors,
                 const std::array<std::string, PathEntry::kCount>& pathTable, QuoteSearchCall& call);

// The record number chosen, or 0 (nothing chosen, ESC): what the retrieves ask of the search.
int64_t chosenSlot(const QuoteSearchCall& call);

}  // namespace est
