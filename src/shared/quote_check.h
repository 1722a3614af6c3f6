#pragma once
// The soundness of a shop's quote files, as `shoptool check` reports it: every slot in use whole
// (its marker, record E, the detail record and the index naming the same slot), no quote number
// twice, and a free-slot list that agrees with the markers.
#include <cstdint>
#include <string>
#include <vector>

#include "shared/quote_files.h"

namespace est {

struct QuoteCheck {
  int64_t slots = 0;         // "Last Rec #"
  int64_t inUse = 0;
  int64_t freeListed = 0;    // entries of the free-slot list
  std::vector<std::string> faults;
  bool sound() const { return faults.empty(); }
};

// The files are only read. An interrupted save is rolled back by opening the files, before this.
// freeSlots: the entries of the free-slot list (PurgeList::slots), bottom to top.
QuoteCheck checkQuoteFiles(const QuoteFiles& files, const std::vector<int64_t>& freeSlots);

}  // namespace est
