#pragma once
// TLS: the Tools menu of the worksheet program and of the quote filing program, with its desk
// tools: the customer ledger viewer, the month-at-a-glance calendar and the calculator. Its fourth
// item asks for the Stock Manager, which the caller runs after the file-maintenance password.
#include <string>

#include "modules/screen_lines.h"
#include "platform/platform.h"

namespace est {

// The answer of TLS when "Stock Manager" was chosen.
inline constexpr const char* kToolsStockManager = "S";

// Draws the menu over the current screen and runs the chosen tools until the user leaves with
// Esc (the answer is empty) or chooses the Stock Manager (kToolsStockManager). The screen is left
// as the tools drew it and the frame colours (9, 10) are set: the caller redraws.
std::string runToolsMenu(Platform& platform, const ColorTable& colors);

// The tools on their own, each returning when the user leaves it with Esc (the ledger viewer with
// an empty search).
void runLedgerViewer(Console& console, const DosPaths& paths, const ColorTable& colors);
void runMonthCalendar(Console& console, const Clock& clock, const ColorTable& colors);
void runCalculator(Console& console, const ColorTable& colors);

}  // namespace est
