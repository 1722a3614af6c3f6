#pragma once
// New quote and job numbers from the number counter file (one record: next quote number, next
// job number, 9 characters each), with the record locked while it is rewritten, and the revision
// prompt for a new job number.
#include "worksheet/korventa_session.h"

namespace est {

// Nothing when the current mode's number is already non-zero (the job number is then only
// normalised). `promptColumn` is where the revision is read: 40, or 42 from the AN command, but
// never over the prompt itself.
void assignNumber(KorventaSession& k, int promptColumn = 40);

}  // namespace est
