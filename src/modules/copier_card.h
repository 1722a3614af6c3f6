#pragma once
// CS in copier mode, the copier card of a copy-centre job (press 99): a product of COPIER.DAT, the
// number of sets, of one-sided and of two-sided originals and an optional inventory number, which
// become the worksheet's press, press sheets, runs, plates, first quantity and stock entry.
#include <span>
#include <string>

#include "platform/console.h"
#include "shared/shared_state.h"

namespace est {

enum class CopierCardEnd : uint8_t {
  Left,          // Esc at the product code of a worksheet that is not a copier job: no change
  CopierJob,     // the worksheet is a copier job of the card's counts
  NoCopierJob,   // no sets or no originals: the worksheet goes back to press 1
  NotCompleted,  // the same on a worksheet that was not a copier job: it is left as it was
};

// `products` are the product codes of COPIER.DAT in record order (the first 7 characters of
// each record). F1 types "?" and Enter while the card is open, and "*" and Enter again after it.
CopierCardEnd editCopierCard(Console& console, SharedState& state,
                             std::span<const std::string> products);

}  // namespace est
