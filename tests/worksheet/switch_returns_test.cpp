// Where each program switch of the worksheet program comes back to, one row per switch: the
// command or menu key typed, the program started (the real calculation and quote filing programs,
// the stand-ins for the outside ones, each answered with a key), and the screen the user is left
// at. Coming back to the command prompt means coming back to a worksheet that is there whole,
// with no text of the program that ran in between.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "worksheet/suite_fixture.h"

namespace est {
namespace {

using testsupport::kCommandPromptText;
using testsupport::kMasterMenuTitle;

enum class Landing {
  CalculatedPrompt,  // the prompt below the calculation's prices (700, P after a calculation)
  Prompt,            // the prompt of a worksheet not calculated, drawn before the switch
  Worksheet,         // the worksheet drawn anew, then its prompt
  MasterMenu,
  CellB1,            // the editing of cell B1 again
};

// The worksheet at its prompt: a new quotation of the shop's defaults, calculated or not.
constexpr const char* kQuotation = "E14{Esc}";
constexpr const char* kCalculated = "E14{Esc}Q{Enter}";
// The stand-ins, the bid form and the job ticket wait for one key (the blank at the end of a row's
// keys) before they hand back; the help program hands back at Esc.

struct ReturnCase {
  const char* name;
  const char* from;     // the keys that reach the place the switch is made from
  const char* keys;     // the switch and what answers it
  const char* ran;      // the program the switch started, by base name ("" for a shell)
  Landing landing;
  const char* child = nullptr;  // a program run as a child, as named
};

class SwitchReturns : public testsupport::WholeSuite,
                      public ::testing::WithParamInterface<ReturnCase> {};

// The frame the worksheet draws around its grid: the heading rule, the box of row 16 and the box
// below the prompt (the commands, or the calculation's prices).
void expectWholeWorksheet(const VirtualConsole& c) {
  EXPECT_EQ(c.text(2, 1, 3), cp437FromUtf8("═══")) << c.screenShot().dump();
  EXPECT_EQ(c.text(15, 1, 1), cp437FromUtf8("╓")) << c.screenShot().dump();
  EXPECT_EQ(c.text(17, 1, 1), cp437FromUtf8("╙")) << c.screenShot().dump();
  EXPECT_EQ(c.text(19, 1, 1), cp437FromUtf8("╓")) << c.screenShot().dump();
  EXPECT_EQ(c.text(24, 1, 1), cp437FromUtf8("╙")) << c.screenShot().dump();
  EXPECT_EQ(c.text(22, 52, 1), cp437FromUtf8("║")) << c.screenShot().dump();
  EXPECT_FALSE(c.contains("not installed here")) << c.screenShot().dump();
  // Nor the message that announced the switch.
  for (const char* notice : {"Saving Data...", "Printing", "Loading", "LOADING"}) {
    EXPECT_FALSE(c.contains(notice)) << c.screenShot().dump();
  }
}

TEST_P(SwitchReturns, ComesBackWhereTheSwitchTableSays) {
  const ReturnCase& c = GetParam();
  windows_.maintenance = [](KorventaSession&, int) { return true; };
  type(std::string(c.from) + c.keys);
  VirtualConsole& s = screen();
  const std::string ran = ranNames();
  if (*c.ran) {
    EXPECT_NE((" " + ran + " ").find(std::string(" ") + c.ran + " "), std::string::npos) << ran;
  }
  if (c.child != nullptr) {
    bool childRan = false;
    for (const ProgramStart& start : starts()) {
      childRan = childRan || (start.kind != ProgramStart::Kind::Replace && start.name == c.child);
    }
    EXPECT_TRUE(childRan) << startedNames();
  }
  switch (c.landing) {
    case Landing::MasterMenu:
      EXPECT_TRUE(shows(kMasterMenuTitle)) << s.screenShot().dump();
      EXPECT_EQ(s.cursorRow(), 22);
      break;
    case Landing::CellB1:
      EXPECT_EQ(at(20, 2, 20), "Use Cost/M Press She") << s.screenShot().dump();
      break;
    case Landing::CalculatedPrompt:
    case Landing::Prompt:
    case Landing::Worksheet: {
      EXPECT_EQ(at(18, 2, 43), kCommandPromptText) << s.screenShot().dump();
      expectWholeWorksheet(s);
      const bool priced = c.landing == Landing::CalculatedPrompt;
      EXPECT_EQ(state_.calculatedFlag, priced ? 1 : 0);
      EXPECT_EQ(shows("PRICING STRUCTURE"), priced) << s.screenShot().dump();
      EXPECT_EQ(shows("MNEMONIC COMMANDS"), !priced) << s.screenShot().dump();
      break;
    }
  }
}

// clang-format off
const ReturnCase kCases[] = {
    // The worksheet's switches.
    {"Calculation",          kQuotation,  "Q{Enter}",            "VASKEROD",  Landing::CalculatedPrompt},
    {"CameraMenu",           kQuotation,  "B8{Enter}-1{Enter}QQ ", "CAMERA",   Landing::Worksheet},
    {"PriceListGenerator",   kQuotation,  "PG{Enter} ",          "PG",                Landing::Worksheet},
    {"PriceListCalculated",  kCalculated, "PG{Enter} ",          "PG",                Landing::CalculatedPrompt},
    {"TimeCostSummary",      kCalculated, "TC{Enter} ",          "REPORTS",   Landing::CalculatedPrompt},
    {"WorksheetPrint",       kQuotation,  "P{Enter} ",           "WSPRINT",   Landing::Prompt},
    {"WorksheetPrintPriced", kCalculated, "P{Enter} ",           "WSPRINT",   Landing::CalculatedPrompt},
    {"JobTicket",            kCalculated, "JT{Enter}1{Enter} ",  "JOBTICK",   Landing::Worksheet},
    {"DeliveryTicket",       kQuotation,  "DV{Enter}{Enter} ",   "DELIVERY",          Landing::Worksheet},
    {"DeliveryTicket2",      kCalculated, "DV{Enter}2{Enter} ",  "TALVESK",           Landing::CalculatedPrompt},
    {"BidForm",              kCalculated, "BD{Enter} ",          "BIDFORM",   Landing::CalculatedPrompt},
    {"Invoice",              kCalculated, "IN{Enter} ",          "INVOICE",   Landing::CalculatedPrompt},
    {"TimeSummary",          kCalculated, "TM{Enter} ",          "TIMESUM",   Landing::CalculatedPrompt},
    {"DetailedForm",         kCalculated, "DF{Enter} ",          "DETAIL",    Landing::CalculatedPrompt},
    {"Help",                 kCalculated, "H{Enter}{Esc}",       "KVHELP",          Landing::Worksheet},
    {"SaveQuote",            kQuotation,  "SQ{Enter}",           "TOLVANEX",        Landing::Prompt},
    {"SaveQuotePriced",      kCalculated, "SQ{Enter}",           "TOLVANEX",        Landing::CalculatedPrompt},
    {"LayoutFromA4",         kQuotation,  "A4{Enter}?{Enter} ",  "LAY",               Landing::Worksheet},
    {"DetailedFromB1",       kQuotation,  "B1{Enter}?{Enter} ",  "DETAIL",    Landing::Worksheet},
    {"VendorCatalogues",     kQuotation,  "B1{Enter}{F8}",       "",                  Landing::CellB1},
    // The master menu's, with no mode of work and after one.
    {"Prepress",             "",          "3 ",                  "PREPRESS",          Landing::MasterMenu},
    {"ReportsFromTheMenu",   "",          "4 ",                  "REPORTS",   Landing::MasterMenu},
    {"FileMaintenance",      "",          "5 ",                  "KVMAINT",   Landing::MasterMenu},
    {"QuoteFilingEscape",    "",          "6{Esc}",              "TOLVANEX",        Landing::MasterMenu},
    {"DetailAfterQuoteFiling", kQuotation, "{Esc}6{Esc}D ",      "DETAIL",    Landing::MasterMenu},
    {"FrontDeskEscape",      "",          "7{Esc}",              "FRONTDSK",  Landing::MasterMenu},
    {"InvoiceFromTheMenu",   kQuotation,  "{Esc}8 ",             "INVOICE",   Landing::MasterMenu},
    {"DetailedEstimates",    kQuotation,  "{Esc}D ",             "DETAIL",    Landing::MasterMenu},
    {"CounterEstimating",    "",          "C",                   "",                  Landing::MasterMenu, "BRIMAR"},
    {"MenuShellCommand",     "",          "M",                   "",                  Landing::MasterMenu, "C:\\MENU.EXE"},
    {"CommandInterpreter",   "",          "S",                   "",                  Landing::MasterMenu, ""},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Rows, SwitchReturns, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace est
