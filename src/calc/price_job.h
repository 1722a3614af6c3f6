#pragma once
// The batch pricing command's job: a JSON file naming the mode, the worksheet entries as a user
// would type them cell by cell, and the few commands a job needs (over-run, work-and-turn, fixed
// cost, fixed price, options, mark-ups, description). A job is read into a PriceJob (every fault
// named), applied to a worksheet erased to the shop's defaults, priced for its four quantities
// without a screen, and written out as JSON.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/autopress.h"
#include "calc/calc_context.h"
#include "platform/dos_paths.h"
#include "shared/shared_state.h"

namespace est {

// A job the command cannot price: its message names the fault (exit status 2).
class PriceJobError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A shop whose files cannot be read (exit status 1).
class ShopError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PriceJobEntry {
  char column = 'A';  // 'A'-'C'
  int row = 1;        // 1-12
  std::string text;   // as typed: printable ASCII
};

struct PriceJob {
  float estimateMode = 2;  // 1 practice, 2 quotation, 3 job
  bool book = false;
  std::vector<PriceJobEntry> entries;
  std::optional<std::string> overrun;  // the OR command's entry
  bool workAndTurn = false;
  bool fixedCost = false;
  float fixedPricePerM = 0;  // above 0: pricing method 3
  std::vector<std::pair<int, std::string>> options;  // optionEntries 1-22, CP437
  std::vector<std::pair<int, std::string>> markups;  // jobStrings 1-8, CP437
  std::optional<std::string> description;            // quoteHeader 9, CP437
  // With ["A1","A"]: what the AutoPress screens ask (the excluded presses and the job
  // specifications), and the press to take (0: the best for quantity 1).
  std::optional<AutoPressJob> autoPress;
  int autoPressChoice = 0;
  // The press-run segments table as typed into its window whenever a book page total asks for
  // it: the texts of the cells in the order asked (runs, signatures, plates of the first column,
  // runs and plates of the second), 1 to 5 of them; a cell not given is left with Enter.
  std::optional<std::vector<std::string>> segments;
};

// Reads and checks a job file. Throws PriceJobError.
PriceJob parsePriceJob(std::string_view jsonText);

// The shop as the pricing reads it: every file read-only, each read whole the first time it is
// needed and kept for the life of the sources.
struct PriceShop {
  CalcSources sources;       // cost file, speedmod.dat, COPIER.DAT, the rate files
  RecordSource stockRecord;  // the stock file (path-table entry 15), 256-byte records
  std::optional<std::string> macroFile;  // KVMACRO.DAT of the shop directory, when there is one
  std::string programDrive;
  std::string dataDrive;
};

// `launched` is the state the launcher prepares for the shop (path table, stock record count,
// due date). Throws ShopError when the path table names no cost file or the file is missing.
PriceShop openPriceShop(const SharedState& launched, const DosPaths& paths);

// What AutoPress found for an AutoPress job: every press tried and the press taken.
struct AutoPressOutcome {
  AutoPressPrices prices;
  int chosen = 0;
};

struct PriceOutcome {
  SharedState state;
  std::optional<AutoPressOutcome> autoPress;
  std::vector<int> warnings;       // Q warning numbers of the pre-calculations, in order raised
  std::vector<std::string> notes;  // figures left at 0 for want of a divisor, and the like
};

// The job worked as an estimator types it at the worksheet: the erase, the display as the
// worksheet is entered, the commands, the entries each with what follows it on the worksheet
// (the display steps after an entry that ends the editing or redraws), the closing Q, then the
// production calculation and the four quantities. An AutoPress job prices every press first, takes
// the chosen one as the screens would, and is then calculated on it. Throws PriceJobError for an entry the batch
// cannot carry out (one that opens a window or starts a program, or that the worksheet refuses).
PriceOutcome priceJob(const PriceJob& job, const SharedState& launched, const PriceShop& shop);

// The result document, one trailing line end.
std::string priceOutcomeJson(const PriceOutcome& outcome);

// A single written with 9 significant digits, so that it reads back to the same single; a whole
// number in full, without an exponent.
std::string singleText(float value);

}  // namespace est
