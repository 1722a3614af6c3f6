#pragma once
// Every program KORVENTA hands the worksheet to. A replace start ends KORVENTA (the shared
// state goes with it) and never returns; a start that fails raises error 53, which the error
// handler turns into the file-not-found box. Child starts return when the program ends.
#include <string>
#include <string_view>

#include "worksheet/korventa_session.h"

namespace est {

enum class SwitchTarget : uint8_t {
  Calculation,        // path 19, after "LOADING CALCULATION MODULE..."; calcToggle flipped
  PriceListGenerator, // path 19 with "PG", after "Loading Price List Generator..."
  Prepress,           // PREPRESS
  CameraMenu,         // path 6
  Reports,            // path 11 (TC: "Printing TimeCost Summary...", returnCode "TC")
  WorksheetPrint,     // path 21, "Printing Worksheet...", returnCode "P"
  JobTicket,          // path 10, returnCode "JT", workFlags 3 = 1
  Delivery,           // DELIVERY, returnCode "DV", workFlags 3 = 1
  Talvesk,            // TALVESK, the same
  BidForm,            // path 22, "Loading Bid Form...", workFlags 3 = 1
  Invoice,            // path 25, "Loading Integrated Invoice..."
  TimeSummary,        // path 36, "Loading Time Summary Screen...", returnCode "TM"
  DetailedEstimate,   // path 33
  Help,               // KVHELP with the program drive, returnCode "KVHELP"
  QuoteFiling,        // TOLVANEX with the program drive
  Layout,             // LAY
  FileMaintenance,    // path 4
  FrontDesk,          // path 18
};

// The replace start of a program of the table; the messages, codes and flags each one sets are
// the switch's own. `variant` is the x of BDx.
[[noreturn]] void switchTo(KorventaSession& k, SwitchTarget target, std::string_view variant = {});

// The calculation as the worksheet starts it (Q, FP, QQ, the automatic second calculation): a
// typesetting or art entry of -1 goes to PREPRESS first and a camera entry of -1 to the camera
// menu (an entry whose menu's path-table name ends in "OPT" is passed over); otherwise the
// production calculation runs, calcToggle flips when KVMACRO.DAT was read, and the calculation
// program takes over after "LOADING CALCULATION MODULE...".
[[noreturn]] void startCalculation(KorventaSession& k);

// The name a target is started by (path-table entry or fixed name with the program drive).
std::string switchProgramName(const KorventaSession& k, SwitchTarget target,
                              std::string_view variant = {});

// Child starts: BRIMSOL then BRIMAR (master menu C), the master-menu command of path 23 (M), the
// command interpreter (S), and a shell command from the vendor catalogues.
void runCounterEstimatingPrograms(KorventaSession& k);
// The second of them alone (BRIMAR, then the alert): where the error handler goes on when the
// first could not be started.
void runSecondCounterProgram(KorventaSession& k);
void runShellCommand(KorventaSession& k, const std::string& command);
// The command of a path-table item ("C:\MENU.EXE" and any arguments after it): its first word is
// a program name, found as every other program of the path table is (program.NAME, or beside the
// suite's programs), and started with the rest of the words as its arguments, without a shell.
// A program that is not there raises error 53 at once, so the handler reports it here.
void runPathTableCommand(KorventaSession& k, const std::string& item);
void runCommandInterpreter(KorventaSession& k);

}  // namespace est
