#pragma once
// The worksheet's command line: the table of mnemonic commands in the order they are matched,
// and the pieces of the command prompt that are worth naming on their own.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "worksheet/korventa_session.h"

namespace est {

enum class CommandForm : uint8_t {
  Whole,              // the text is the name
  WithAnyCharacter,   // the name, or the name and any third character (RQn: 1-9 an archive)
  WithLetterOrDigit,  // the name, or the name and a letter or digit (BDx)
  NotCalculated,      // TC, JT, or IN without a price, while the worksheet is not calculated
};

struct CommandEntry {
  std::string_view name;  // as the MNEMONIC COMMANDS box names it
  CommandForm form;
  Flow (*run)(KorventaSession& k, std::string_view command);  // the upper-cased command
};

// Every command, in matching order; the cell addresses come after the last entry.
std::span<const CommandEntry> commandTable();
bool commandMatches(const CommandEntry& entry, const SharedState& state, std::string_view command);
// The first entry that takes the command, or nullptr (then it may be a cell address).
const CommandEntry* findCommand(const SharedState& state, std::string_view command);

// The letters a-z upper-cased, everything else kept.
std::string upperCaseCommand(std::string_view typed);

struct CellAddress {
  char column = 'A';
  int row = 1;
};
// "B3", "A12", "C7 ": a column letter A-C and a row 1-12 (trailing blanks allowed).
std::optional<CellAddress> parseCellAddress(std::string_view command);

// Three rising sweeps, 600 Hz to 2000 Hz in steps of 60, each tone frequency / 7000 ticks: the
// sound before a retrieve replaces the worksheet.
void playRisingWarble(Console& console);

// The due-date command, also the end of the account-name command.
Flow askDueDate(KorventaSession& k);

}  // namespace est
