#pragma once
// Retrieving a stored quotation into the worksheet: asking for the quote number, job number or
// record number (or the quote search window), scanning the quote index, and loading the slot
// found; and the part switch of a multi-part job.
#include "worksheet/korventa_session.h"

namespace est {

enum class RetrieveCaller : uint8_t {
  Command,        // RQ, RQn: prompt column 16
  ModeSelection,  // MODE 2, 3, 6, 7: prompt column 32
  PartSwitch,     // the numbers are built from the part wanted
  FrontDesk,      // FD: the record number chosen in the products window
};

struct RetrieveRequest {
  RetrieveCaller caller = RetrieveCaller::Command;
  int archiveDigit = 0;   // RQn: n; 0 the normal files
  int recordNumber = 0;   // FrontDesk: the slot to load
};

enum class RetrieveResult : uint8_t {
  Loaded,     // the worksheet holds the quotation; show it
  NotFound,   // nothing changed
  Cancelled,  // ESC
  EmptySlot,  // warning 88 shown; the quote filing program follows (the caller switches)
};

// The retrieve erase is part of the retrieve: it is done once the slot has been found and read,
// so a quotation that is not found, a file that cannot be read and ESC leave the worksheet as it
// was. Every message that needs an answer waits for its key here.
RetrieveResult retrieveQuotation(KorventaSession& k, const RetrieveRequest& request);

// The part switch of the command prompt: the up arrow wants part + 1, the down arrow part - 1.
// "Not Found... Reversing Selection..." brings the previous part back.
// Found: ShowWorksheet, with partSwitchRunning and the part-switch flag left set for the command
// prompt to clear. Not found (or a part outside 1-5): PromptAgain, the worksheet as it was.
Flow switchPart(KorventaSession& k, int wantedPart);

}  // namespace est
