#pragma once
// CS in stock mode, the non-inventory stock card: the stock values of the estimate (carton
// tiers, description, parent size, weight, M's per carton, cost per M at three tiers, caliper,
// colour) shown and edited in place, so that an estimate can use paper that is not in the stock
// file (stock number 0) or change the values of an inventory item for this estimate only. The
// stock file is not touched.
#include "platform/console.h"
#include "shared/shared_state.h"

namespace est {

enum class StockCardEnd : uint8_t {
  Left,    // Esc at the carton counts: nothing more is stored
  Erased,  // Esc at the stock number: the card's values no longer stand for the stock
  Stored,  // the fields were compared and what differs was stored
};

struct StockCardResult {
  StockCardEnd end = StockCardEnd::Left;
  bool changed = false;  // a value of the card was stored
};

// Edits `stockValues`, `stockTexts` and the worksheet caliper. A card that changed a value marks
// the stock as the card's (`stockCardMark` "STK") and as adjusted by the stock window
// (`stockWindowAdjusted` 1); an erased card clears both and points the stock number entry
// (entry text 3) back at the stored stock number.
StockCardResult editStockCard(Console& console, SharedState& state);

}  // namespace est
