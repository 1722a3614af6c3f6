#pragma once
// TOLVANEX, the quote filing program: started by the worksheet program, the calculation program or
// the front desk estimator with the whole shared state, it saves the worksheet as a quote,
// retrieves, lists, purges and restores quotes, and hands over to the program that prints the job
// or carries on with it. Every way out is a chain to the next program.
#include <functional>
#include <string>

#include "suite/handover.h"

namespace est {

inline constexpr const char* kTolvanexName = "TOLVANEX";

// The boxes that other parts of the suite supply. Each one left empty does nothing and hands
// back without a change, as a box the user closed at once would.
struct TolvanexOptions {
  // The tools box; its answer "S" asks for the Stock Manager.
  std::function<std::string(SharedState&, Platform&)> tools;
  // The file-maintenance password box: true when access is granted.
  std::function<bool(SharedState&, Platform&)> maintenanceAccess;
  std::function<void(SharedState&, Platform&)> stockManager;
  // The customer box with its top-left corner at row, column; true when it was left with ESC.
  std::function<bool(SharedState&, Platform&, int row, int column)> customerBox;
  // The quote search: the record number as the user typed it, "" when none was chosen, or ESC
  // (character 27) when the search was left with it.
  std::function<std::string(SharedState&, Platform&)> quoteSearch;
  // Called after the key of "File In Use", before the program goes on; the station that held
  // the file may have let go by then.
  std::function<void()> onFileInUse;
};

// The boxes of the installed program: those that are built (the tools box, the password box,
// the Stock Manager, the customer box and the quote search) filled in.
TolvanexOptions tolvanexOptions();

// The program function: the installed program with the boxes of tolvanexOptions(), or with the
// boxes given (an empty one does nothing).
Handover runTolvanex(SharedState& state, Platform& platform);
Handover runTolvanex(SharedState& state, Platform& platform, const TolvanexOptions& options);

}  // namespace est
