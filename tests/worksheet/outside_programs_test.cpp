// The outside programs a shop uses on every job, run from the worksheet in one process with the
// rest of the suite on a copy of the demo shop: the help program (a page for every cell and
// command, F1 in a cell, H at the prompt), the quotation letter (BD) and the job ticket (JT).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>

#include "help/help_book.h"
#include "help/help_viewer.h"
#include "modules/mask.h"
#include "platform/cp437.h"
#include "support/pdf_tools.h"
#include "worksheet/q_requests.h"
#include "worksheet/suite_fixture.h"
#include "worksheet/worksheet_commands.h"

namespace est {
namespace {

using testsupport::kCommandPromptText;

// The demo letterhead: a new quotation, the customer by AN, the job cell by cell, then Q and the
// calculation.
constexpr const char* kPricedLetterhead =
    "E14LETTERHEAD 2 SIDES{Esc}AN{Enter}ACME PRINTING CO{Enter}{Esc}"
    "A1{Enter}1{Enter}8.5{Enter}11{Enter}8.5{Enter}11{Enter}1{Enter}5{Enter}1{Enter}"
    "500{Enter}1000{Enter}2500{Enter}5000{Enter}0001/{Enter}QQ{Enter}";

// A PDF's text as figures are compared: thousands not grouped, and each run of blanks one blank
// (pdftotext sets out a line by the places of its words).
std::string withoutCommas(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ','), s.end());
  std::string out;
  for (const char c : s) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

// The figures of a row of the PRICING STRUCTURE box: each quantity's column (TAB 9, 20, 31, 42).
std::vector<std::string> boxFigures(const ScreenShot& s, int row) {
  std::vector<std::string> out;
  for (int col : {9, 20, 31, 42}) {
    std::string t = s.text(row, col, 10);
    t.erase(0, t.find_first_not_of(' '));
    t.erase(t.find_last_not_of(' ') + 1);
    out.push_back(t);
  }
  return out;
}

TEST(HelpPages, EveryCellCommandMenuItemAndFunctionKeyOfTheWorksheetHasAPage) {
  const HelpBook& book = HelpBook::builtIn();
  ASSERT_TRUE(book.problems().empty());
  for (char column : {'A', 'B', 'C'}) {
    for (int row = 1; row <= 12; ++row) {
      const std::string cell = std::string(1, column) + std::to_string(row);
      const HelpPage* page = book.find(HelpKind::Cell, cell);
      ASSERT_NE(page, nullptr) << "no page for the cell " << cell;
      EXPECT_EQ(page->title.rfind(cell + " ", 0), 0u) << page->title;
      // The cell's page names the label the worksheet gives it (prompted cells).
      const int request = cellPromptRequest(column, row, false, false);
      if (request != 0 && column != 'C') {
        std::string label(defaultFieldLabels()[static_cast<size_t>((column - 'A') * 12 + row)]);
        label.erase(label.find_last_not_of(' ') + 1);
        EXPECT_NE(page->title.find(label), std::string::npos) << cell << ": " << page->title;
      }
    }
  }
  for (const CommandEntry& entry : commandTable()) {
    // "IN/TC/JT" is the check that those three need a calculated worksheet.
    std::string names(entry.name);
    size_t start = 0;
    while (start <= names.size()) {
      const size_t slash = std::min(names.find('/', start), names.size());
      const std::string name = names.substr(start, slash - start);
      EXPECT_NE(book.find(HelpKind::Command, name), nullptr) << "no page for the command " << name;
      start = slash + 1;
    }
  }
  // The master menu as it draws itself: its eight items and the keys of its bottom line.
  VirtualConsole console;
  console.type("X");
  MaskCall call;
  call.selection = kMasterMenuSelection;
  ColorTable colors{};
  runMask(console, call, colors);
  for (int i = 1; i <= 8; ++i) {
    ASSERT_FALSE(call.items[static_cast<size_t>(i)].empty());
    const std::string digit = call.items[static_cast<size_t>(i)].substr(0, 1);
    EXPECT_NE(book.find(HelpKind::Menu, digit), nullptr) << call.items[static_cast<size_t>(i)];
  }
  const std::regex key("([A-Z0-9]+)=");
  int keysSeen = 0;
  for (std::sregex_iterator m(call.bottomLine.begin(), call.bottomLine.end(), key), end; m != end; ++m, ++keysSeen) {
    const std::string k = (*m)[1];
    const bool found = k.size() == 1 ? book.find(HelpKind::Menu, k) != nullptr : book.find(HelpKind::Key, k) != nullptr;
    EXPECT_TRUE(found) << "no page for the master menu's " << k;
  }
  EXPECT_EQ(keysSeen, 6);
  for (int f = 1; f <= 10; ++f) {
    const std::string name = "F" + std::to_string(f);
    console.functionKeys().defineSuiteKeys();
    if (!console.functionKeys().text(f).empty()) {
      EXPECT_NE(book.find(HelpKind::Key, name), nullptr) << name;
    }
  }
  EXPECT_NE(book.find(HelpKind::Key, "F4"), nullptr);
}

class OutsidePrograms : public testsupport::WholeSuite {};

TEST_F(OutsidePrograms, F1InACellOpensItsHelpPageAndEscComesBackToTheWorksheet) {
  type("E14{Esc}A7{Enter}{F1}{Esc}");
  const auto& shots = screen().screensAtReads();
  ASSERT_GE(shots.size(), 2u);
  const ScreenShot& help = shots[shots.size() - 2];
  EXPECT_EQ(help.text(kHelpTopRow, 3, 8), "A7  DIFF") << help.dump();
  EXPECT_EQ(at(18, 2, 43), kCommandPromptText) << screen().screenShot().dump();
  EXPECT_EQ(state_.colorParameter(), 0);
  EXPECT_NE(ranNames().find("KVHELP KORVENTA"), std::string::npos) << ranNames();
}

TEST_F(OutsidePrograms, HAtThePromptOpensThePromptsPageAndEscLandsOnTheWorksheet) {
  type("E14{Esc}H{Enter}Fover-run{Enter}{Esc}");
  EXPECT_EQ(at(18, 2, 43), kCommandPromptText) << screen().screenShot().dump();
  EXPECT_TRUE(shows("MNEMONIC COMMANDS"));
  EXPECT_EQ(state_.returnCode, "");
  const auto& shots = screen().screensAtReads();
  bool promptPage = false;
  for (const ScreenShot& s : shots) promptPage = promptPage || s.text(kHelpTopRow, 3, 18) == "The command prompt";
  EXPECT_TRUE(promptPage);
}

TEST_F(OutsidePrograms, TheQuotationLetterHoldsEveryPriceOfTheWorksheetToTheCent) {
  type(std::string(kPricedLetterhead) + "BD{Enter} ");
  const auto& shots = screen().screensAtReads();
  // The calculated worksheet at its prompt, just before BD.
  const ScreenShot* priced = nullptr;
  for (const ScreenShot& s : shots) {
    if (s.text(18, 2, 43) == kCommandPromptText && s.text(21, 2, 6) == "PRICE:") priced = &s;
  }
  ASSERT_NE(priced, nullptr);
  const std::vector<std::string> quantities = boxFigures(*priced, 20);
  const std::vector<std::string> prices = boxFigures(*priced, 21);
  const std::vector<std::string> perThousand = boxFigures(*priced, 22);
  ASSERT_EQ(quantities, (std::vector<std::string>{"500", "1000", "2500", "5000"}));

  ASSERT_TRUE(std::filesystem::exists(shopFile("quotes/Q10245.pdf")));
  const std::string pdf = testsupport::fileBytes(shopFile("quotes/Q10245.pdf"));
  EXPECT_TRUE(testsupport::pdfRenders(pdf));
  const std::string text = withoutCommas(testsupport::pdfTextOfFile(shopFile("quotes/Q10245.pdf")));
  for (const std::string& figure : quantities) EXPECT_NE(text.find(figure), std::string::npos) << figure;
  for (const std::string& figure : prices) EXPECT_NE(text.find(figure), std::string::npos) << figure << "\n" << text;
  for (const std::string& figure : perThousand) {
    if (figure != "---") {
      EXPECT_NE(text.find(figure), std::string::npos) << figure << "\n" << text;
    }
  }
  for (const char* words : {"NORTHGATE PRESS", "QUOTATION", "No. 10245", "ACME PRINTING CO", "LETTERHEAD 2 SIDES",
                            "8.5 x 11", "20# BOND WHITE", "AB DICK 360", "valid for 30 days"}) {
    EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
  }
  // The text form went to the printer, and the worksheet is back at its calculated prompt.
  ASSERT_EQ(vp_->printer.pages().size(), 1u);
  EXPECT_NE(vp_->printer.pages()[0].find("No. 10245"), std::string::npos);
  EXPECT_EQ(at(18, 2, 43), kCommandPromptText);
  EXPECT_TRUE(shows("PRICING STRUCTURE"));
  EXPECT_EQ(state_.calculatedFlag, 1);
}

TEST_F(OutsidePrograms, JtTwoPrintsTheTicketOfTheSecondQuantityWithTheSheetsTheWorksheetShows) {
  type(std::string(kPricedLetterhead) + "JT{Enter}2{Enter} ");
  const auto& shots = screen().screensAtReads();
  const ScreenShot* priced = nullptr;
  for (const ScreenShot& s : shots) {
    if (s.text(18, 2, 43) == kCommandPromptText && s.text(21, 2, 6) == "PRICE:") priced = &s;
  }
  ASSERT_NE(priced, nullptr);
  // The stock line of quantity 2: the parent sheets to pull.
  const std::string qty2 = priced->text(8, 56, 12);
  ASSERT_EQ(qty2.substr(0, 5), "QTY2:") << priced->dump();
  std::string sheets = qty2.substr(5);
  sheets.erase(0, sheets.find_first_not_of(' '));
  sheets.erase(sheets.find_last_not_of(' ') + 1);

  const std::string path = shopFile("tickets/Q10245.pdf");
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_TRUE(testsupport::pdfRenders(testsupport::fileBytes(path)));
  const std::string text = withoutCommas(testsupport::pdfTextOfFile(path));
  EXPECT_NE(text.find("1000 (quantity 2)"), std::string::npos) << text;
  EXPECT_NE(text.find("Pull " + sheets + " parent sheets"), std::string::npos) << sheets << "\n" << text;
  for (const char* words : {"JOB TICKET", "Quote: 10245", "ACME PRINTING CO", "AB DICK 360", "20# BOND WHITE"}) {
    EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
  }
  ASSERT_EQ(vp_->printer.pages().size(), 1u);
  EXPECT_NE(vp_->printer.pages()[0].find("QUANTITY  1,000   (quantity 2)"), std::string::npos)
      << vp_->printer.pages()[0];
  // Back with "JT": the worksheet drawn anew.
  EXPECT_EQ(at(18, 2, 43), kCommandPromptText);
  EXPECT_TRUE(shows("MNEMONIC COMMANDS"));
  EXPECT_EQ(state_.ticketQuantity, 2);
}

}  // namespace
}  // namespace est
