#pragma once
// Stand-ins for the programs outside the suite that the path table and the programs name and
// that are not built yet: the worksheet printing, invoice and report programs, the production
// menus, the front desk estimator, the file-maintenance set-up and the counter estimating
// programs (the help program KVHELP, the bid form BIDFORM and the job ticket JOBTICK are real:
// src/help, src/bidform, src/jobticket). None of them does the real
// work; each says what it is and what it was asked, waits for a key and hands back exactly as the
// suite relies on the real program to do, leaving every other member of the state as it was and
// the screen as it found it.
//
// One executable serves them all: it is installed under each program's name, and the name it was
// started by tells it which program it stands for.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "suite/driver.h"

namespace est {

enum class HandBack {
  WithCode,          // to the worksheet program with the stand-in's own return code
  AfterWork,         // to the worksheet program: "700" after a calculation, "440" before one,
                     // and no code at all when it was started from a menu without one
  PriceAtFrontDesk,  // has the calculation program price the worksheet ("CALC"); once that comes
                     // back, to the worksheet program with "440" (the front desk showed no prices)
  End,               // a child program: simply ends
};

struct StandinProgram {
  std::string_view name;         // the fixed name, or the usual name of the path-table entry
  int pathEntry;                 // the path-table entry that names it, -1 for a fixed name
  std::string_view description;  // what the program is, for its one line on the screen
  HandBack handBack;
  std::string_view code = {};  // HandBack::WithCode
  bool printsWorksheet = false;
};

inline constexpr size_t kStandinDescriptionWidth = 32;

std::span<const StandinProgram> standinPrograms();

// The stand-in for a program base name ("WSPRINT"). The shop's path table is asked first, so that
// a shop that calls its worksheet printing program PRINTWS still gets that stand-in; then the
// fixed and usual names. nullptr when the name is none of them.
const StandinProgram* findStandin(std::string_view baseName, const SharedState& state);

// Runs the stand-in started as `name` (a base name or a path); an unknown name gets a plain
// stand-in that hands back as AfterWork.
Handover runStandin(const std::string& name, SharedState& state, Platform& platform);

// Under every fixed and usual name, and with a path table also under the names the shop gives the
// outside programs; never over a program already registered under a name.
void registerStandins(ProgramRegistry& registry);
void registerStandins(ProgramRegistry& registry, const std::array<std::string, PathEntry::kCount>& pathTable);

}  // namespace est
