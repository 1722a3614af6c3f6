#include "worksheet/worksheet_commands.h"

#include <array>
#include <cmath>
#include <string>

#include "modules/date_entry.h"
#include "modules/description_editor.h"
#include "modules/erase.h"
#include "modules/line_editor.h"
#include "modules/precalculate.h"
#include "modules/press_segments.h"
#include "modules/screen_lines.h"
#include "shared/cost_file.h"
#include "shared/date_key.h"
#include "shared/numbers.h"
#include "shared/picture.h"
#include "worksheet/numbering.h"
#include "worksheet/program_switch.h"
#include "worksheet/q_requests.h"
#include "worksheet/retrieve.h"
#include "worksheet/worksheet_screen.h"

namespace est {

namespace {

constexpr int kPracticeMode = 1;
constexpr int kQuotationMode = 2;
constexpr int kJobMode = 3;

constexpr std::string_view kCommandPrompt = "ESC=Menu    Enter Command or Letter/Number:";
constexpr int kCommandColumn = 45;
constexpr int kCommandWidth = 3;

// Where the calculation's results stand on the worksheet once it has run.
constexpr int kResultsFirstRow = 8;
constexpr int kResultsLastRow = 22;
constexpr int kResultsColumn = 56;
constexpr int kResultsWidth = 25;

constexpr int kAccountNameRow = 1;
constexpr int kAccountNameColumn = 62;
constexpr size_t kAccountNameWidth = 19;

// resultsQty1 element 28: the invoice needs a price to bill.
constexpr size_t kInvoicePriceElement = 28;
constexpr size_t kTotalElement = 31;

constexpr float kNoFixedPrice = -99;
constexpr float kFixedPricePerThousand = 3;

// The statement numbers the generic error message reports: the prompt's steps, then the commands
// by their place in the table.
constexpr int kPromptStatement = 1300;
constexpr int kCommandStatement = 1400;

Console& screen(KorventaSession& k) { return k.p.console; }

PromptedAnswer ask(KorventaSession& k, std::string_view prompt, int column, int width,
                   std::string_view defaultText = {}) {
  return promptedInput(k.p.console, k.s.colorTable, prompt, column, width, defaultText);
}

void dataColors(KorventaSession& k) { useColors(k.p.console, k.s.colorTable, ColorRole::kData); }

// A warning of Q on the prompt line; false when its key wait was answered with ESC.
bool warningAccepted(KorventaSession& k, int number) {
  return !showRequest(number, k.s, k.p).backToMenu();
}

bool inNumberedMode(const SharedState& s) {
  return s.estimateMode == kQuotationMode || s.estimateMode == kJobMode;
}

std::string trimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

void fillTodayDate(KorventaSession& k) {
  if (!k.s.todayDate.empty()) return;
  const std::string d = k.p.clock.date();  // MM-DD-YYYY
  if (d.size() >= 10) k.s.todayDate = d.substr(0, 2) + "/" + d.substr(3, 2) + "/" + d.substr(8, 2);
}

// The link between the worksheet and the quotation record it came from.
void cutSaveLink(SharedState& s) {
  s.savedSlot = 0;
  s.retrievedFlag = 0;
  s.recordNumber().clear();
  s.recordNumberText.clear();
}

bool partSwitchRuns(const KorventaSession& k) {
  return k.partSwitchRunning || k.s.partSwitchFlag() == 1;
}

// The first decimal of a quote number "1234.2": the part it was saved as (0 without one).
int quotePartDigit(std::string_view quote) {
  const size_t dot = quote.find('.');
  if (dot == std::string_view::npos || dot + 1 >= quote.size()) return 0;
  const char c = quote[dot + 1];
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

std::string wholeQuoteNumber(std::string_view quote) {
  std::string whole = trimBlanks(quote.substr(0, quote.find('.')));
  return whole.empty() ? "0" : whole;
}

void clearResultsColumn(KorventaSession& k) {
  dataColors(k);
  for (int row = kResultsFirstRow; row <= kResultsLastRow; ++row) {
    screen(k).clearSpan(row, kResultsColumn, kResultsWidth);
  }
}

// The markers stand inside the MNEMONIC COMMANDS box; one switched off is only gone once the box
// is drawn again.
void redrawCommandBox(KorventaSession& k) {
  if (k.s.calculatedFlag == 0) showRequest(64, k.s, k.p);
}

// --- the steps of the prompt before the command is read ---

// The save date, the due date, the number of the mode and the part digit of the quote number.
void prepareNumbers(KorventaSession& k) {
  SharedState& s = k.s;
  fillTodayDate(k);
  s.saveDate() = s.todayDate;
  dataColors(k);
  screen(k).clearSpan(kStatusRow, 1, Console::kCols);
  if (s.dueDate().empty()) s.dueDate() = s.defaultDueDate;

  bool checkNumber = true;
  if (s.retrievedFlag == 1) {
    if (dateKey(s.dueDate()) >= dateKey(s.saveDate())) {
      checkNumber = false;
    } else {
      s.dueDate() = s.defaultDueDate;
    }
  }
  if (checkNumber && inNumberedMode(s)) assignNumber(k);
  if (s.estimateMode == kJobMode && basicVal(s.quoteNumber()) == 0) s.quoteNumber().clear();

  const int part = partNumber(s);
  if (quotePartDigit(s.quoteNumber()) != part && basicVal(s.modeSelection) < 6 &&
      !partSwitchRuns(k)) {
    cutSaveLink(s);
    s.pricingMethod() = 0;
    s.fixedPricePerThousand() = 0;
  }
  // A worksheet without a quote number (practice, or a job not quoted first) keeps none.
  if (!s.quoteNumber().empty()) s.quoteNumber() = wholeQuoteNumber(s.quoteNumber());
  if (part > 0) {
    if (inNumberedMode(s)) {
      if (!s.quoteNumber().empty()) s.quoteNumber() += "." + std::to_string(part);
    } else {
      soundAlert(screen(k));
      showPrompt(screen(k), s.colorTable, "Multistk Not Functional In EST (Practice) Mode:");
      screen(k).readKey();
      s.multiStock() -= static_cast<float>(part);
      drawCell(s, screen(k), 'C', 1);
    }
  }
  drawStatusLine(s, screen(k));
  drawCommandMarkers(s, screen(k));
}

// False when a warning was left with ESC.
bool priceAndStockWarnings(KorventaSession& k) {
  SharedState& s = k.s;
  if (s.retailBelowCost() == 1 && !warningAccepted(k, 79)) return false;
  if (s.workAndTurn == 1 && contains(s.stockTexts[2], "C1S") && !warningAccepted(k, 80)) {
    return false;
  }
  drawHeadingRows(s, screen(k), k.p.clock);
  return true;
}

// The production menu may have priced the camera work differently from the cell.
void cameraCheck(KorventaSession& k) {
  SharedState& s = k.s;
  const float cell = s.cameraCost();
  const float menu = s.productionCameraCost();
  if (!(cell > 0 && menu > 0 && std::fabs(cell - menu) > 1)) return;
  showPrompt(screen(k), s.colorTable, "WARNING: Camera File =");
  screen(k).print(formatUsing("$$####.##", menu));
  soundAlert(screen(k));
  screen(k).print("! Use it (Y/N)?");
  screen(k).showCursor(true);
  const Key key = screen(k).readKey();
  if (key == 'Y' || key == 'y') {
    s.cameraCost() = menu;
    drawCell(s, screen(k), 'B', 8);
  } else {
    s.productionCameraCost() = cell;
  }
}

// --- the commands ---

Flow runCalculation(KorventaSession& k) {
  clearResultsColumn(k);
  startCalculation(k);
}

Flow commandQuit(KorventaSession& k, std::string_view) { return runCalculation(k); }

Flow commandRetrieve(KorventaSession& k, std::string_view command) {
  const int archive = command.size() == 3 && command[2] >= '1' && command[2] <= '9'
                          ? command[2] - '0'
                          : 0;
  const float selection = basicVal(k.s.modeSelection);
  if (selection > 1) {
    playRisingWarble(screen(k));
    showNotice(screen(k), k.s.colorTable, "Careful! About To Replace Worksheet!");
  }
  k.archiveDigit = archive;
  RetrieveRequest request;
  request.caller = RetrieveCaller::Command;
  request.archiveDigit = archive;
  const RetrieveResult result = retrieveQuotation(k, request);
  if (result == RetrieveResult::Loaded) {
    // A new number is to be given: a later save must make a record of its own.
    if (selection >= 2 && selection <= 5) k.detachRecord = true;
    // The archive letter stays pending; the master-menu entry clears it and reopens the sheet.
    return archive > 0 ? Flow::MasterMenuEntry : Flow::ShowWorksheet;
  }
  k.archiveDigit = 0;
  if (result == RetrieveResult::EmptySlot) switchTo(k, SwitchTarget::QuoteFiling);
  // The worksheet stays: so does what the warning covered, the command markers among it.
  screen(k).endNotice();
  return Flow::CommandPrompt;
}

Flow commandFrontDesk(KorventaSession& k, std::string_view) {
  SharedState& s = k.s;
  const int part = partNumber(s);
  const bool addPart = s.resultsQty1[kTotalElement] != 0 && part >= 1 && part <= 4 &&
                       inNumberedMode(s) && (s.returnCode == "RQ" || s.returnCode == "FD") &&
                       !partSwitchRuns(k) && !k.multiPartAnswer.starts_with('Y');
  if (addPart && k.windows.vendorCatalogues) {
    const float macroFlag = s.macroFileRead();
    s.macroFileRead() = 10;
    k.multiPartAnswer = k.windows.vendorCatalogues(k, numberText(static_cast<float>(part + 1)));
    s.macroFileRead() = macroFlag;
    if (k.multiPartAnswer.starts_with('Y')) {
      s.multiStock() += 1;
      editDescription(screen(k), s);
      drawHeadingRows(s, screen(k), k.p.clock);
    }
  }
  if (!k.windows.frontDeskProducts) return Flow::CommandPrompt;
  const int slot = k.windows.frontDeskProducts(k);
  if (slot <= 0) return Flow::ShowWorksheet;
  // What the retrieve is handed; a product whose slot is not there leaves the worksheet as it was.
  const float keptSlot = s.workSlot;
  const std::string keptRecordText = s.recordNumberText;
  s.workSlot = static_cast<float>(slot);
  s.recordNumberText = std::to_string(slot);
  s.returnCode = "RQ";
  RetrieveRequest request;
  request.caller = RetrieveCaller::FrontDesk;
  request.recordNumber = slot;
  const RetrieveResult result = retrieveQuotation(k, request);
  if (result == RetrieveResult::EmptySlot) switchTo(k, SwitchTarget::QuoteFiling);
  if (result != RetrieveResult::Loaded) {
    s.workSlot = keptSlot;
    s.recordNumberText = keptRecordText;
    s.returnCode = "FD";
    return Flow::ShowWorksheet;
  }
  k.fromFrontDesk = true;
  // The product's quotation is a template: in a numbered mode it becomes a new record.
  if (basicVal(s.modeSelection) > 1) k.detachRecord = true;
  return Flow::ShowWorksheet;
}

bool notCalculated(const SharedState& s, std::string_view command) {
  if (s.calculatedFlag != 0) return false;
  return command == "TC" || command == "JT" ||
         (command == "IN" && s.resultsQty1[kInvoicePriceElement] == 0);
}

Flow commandRecalculateFirst(KorventaSession& k, std::string_view) {
  soundAlert(screen(k));
  return warningAccepted(k, 85) ? Flow::CommandPrompt : Flow::MasterMenu;
}

Flow commandDelivery(KorventaSession& k, std::string_view) {
  const PromptedAnswer a = ask(k, "Enter Delivery Ticket 1 or 2:", 31, 1, "1");
  if (a.key == keys::kEsc) return Flow::CommandPrompt;
  switchTo(k, basicVal(a.text) == 2 ? SwitchTarget::Talvesk : SwitchTarget::Delivery);
}

Flow commandJobTicket(KorventaSession& k, std::string_view) {
  SharedState& s = k.s;
  int quantity = 1;
  if (s.quantity2() != 0) {
    const PromptedAnswer a = ask(k, "Enter Qty 1-4:", 16, 1, "1");
    if (a.key == keys::kEsc) return Flow::CommandPrompt;
    const float q = basicVal(a.text);
    if (q != 1 && q != 2 && q != 3 && q != 4) return Flow::CommandPrompt;
    quantity = static_cast<int>(q);
    if (quantity >= 2 && s.quantity(quantity) == 0) return Flow::CommandPrompt;
  }
  s.ticketQuantity = static_cast<float>(quantity);
  switchTo(k, SwitchTarget::JobTicket);
}

Flow commandSegments(KorventaSession& k, std::string_view) {
  if (k.s.bookMode != 1 || !k.windows.segments) return Flow::CommandPrompt;
  k.windows.segments(k, "SEG");
  redrawLabelsAndGrid(k.s, screen(k), k.costSource());
  return Flow::CommandPrompt;
}

Flow commandWorkAndTurn(KorventaSession& k, std::string_view) {
  SharedState& s = k.s;
  s.userWorkAndTurn() = s.userWorkAndTurn() == 1 ? 0 : 1;
  s.workAndTurn = s.workAndTurn == 1 ? 0 : 1;
  const PrecalcResult pre = precalculate(s, k.precalcInputs(true));
  for (int warning : pre.warnings) {
    if (!warningAccepted(k, warning)) return Flow::MasterMenu;
  }
  if (s.calculatedFlag == 1 || pre.checkPress) return Flow::ShowWorksheet;
  redrawLabelsAndGrid(s, screen(k), k.costSource());
  drawPressFigures(s, screen(k), pre.forcedOut);
  return Flow::CommandPrompt;
}

Flow commandOverrun(KorventaSession& k, std::string_view) {
  SharedState& s = k.s;
  const std::string marker = contains(s.overrunEntry(), "*") ? "*" : "";
  const PromptedAnswer a =
      ask(k, "Enter % Over Run:", 20, 2, numberTextTrimmed(basicVal(s.overrunEntry())));
  if (a.key == keys::kEsc) return Flow::CommandPrompt;
  const std::string entry = trimBlanks(a.text);
  if (entry == "C" || entry == "c") {
    s.overrunEntry() = "C" + marker;
  } else {
    const float percent = basicVal(entry);
    if (percent >= 0 && percent < 100) s.overrunEntry() = numberTextTrimmed(percent) + marker;
  }
  redrawCommandBox(k);
  return Flow::CommandPrompt;
}

Flow commandTimeCost(KorventaSession& k, std::string_view) {
  switchTo(k, SwitchTarget::Reports);
}

Flow commandPrintWorksheet(KorventaSession& k, std::string_view) {
  switchTo(k, SwitchTarget::WorksheetPrint);
}

Flow commandAccountName(KorventaSession& k, std::string_view) {
  SharedState& s = k.s;
  if (k.windows.accountLookup) {
    k.activity = Activity::AccountLookup;
    k.windows.accountLookup(k);
    k.activity = Activity::None;
  }
  if (inNumberedMode(s)) assignNumber(k, 42);
  redrawLabelsAndGrid(s, screen(k), k.costSource());
  const std::string& name = s.customerName();
  if (name.empty() || static_cast<unsigned char>(name[0]) < '!') {
    const PromptedAnswer a = ask(k, "Enter Account Name:", 21, static_cast<int>(kAccountNameWidth));
    if (a.key != keys::kEsc && !a.text.empty()) {
      std::string entered = a.text;
      auto emptyIdentity = [&s] {
        for (size_t i = 0; i <= 6; ++i) s.quoteHeader[i].clear();
      };
      emptyIdentity();
      while (!entered.empty() && entered.front() == '/') {
        entered.erase(0, 1);
        emptyIdentity();
      }
      s.customerName() = entered;
    }
  }
  std::string shown = s.customerName().substr(0, kAccountNameWidth);
  shown.resize(kAccountNameWidth, ' ');
  useColors(screen(k), s.colorTable, ColorRole::kHighlight);
  screen(k).printAt(kAccountNameRow, kAccountNameColumn, shown);
  if (inNumberedMode(s)) return askDueDate(k);
  return Flow::CommandPrompt;
}

Flow commandPriceList(KorventaSession& k, std::string_view) {
  switchTo(k, SwitchTarget::PriceListGenerator);
}

Flow commandMultiplePricing(KorventaSession& k, std::string_view) {
  SharedState& s = k.s;
  // The grid is handed the multi-stock value in the answer text, so a "/Y" that asked for it
  // is used up whether or not the grid opens.
  k.multiPartAnswer = numberText(s.multiStock());
  const int part = partNumber(s);
  if (part <= 1) return Flow::CommandPrompt;
  if (part > 5 || !inNumberedMode(s)) {
    soundAlert(screen(k));
    return Flow::CommandPrompt;
  }
  if (!k.windows.pricingGrid) return Flow::CommandPrompt;
  k.windows.pricingGrid(k, k.multiPartAnswer);
  return Flow::ShowWorksheet;
}

Flow commandDetailedForm(KorventaSession& k, std::string_view) {
  switchTo(k, SwitchTarget::DetailedEstimate);
}

Flow commandSaveQuote(KorventaSession& k, std::string_view) {
  SharedState& s = k.s;
  fillTodayDate(k);
  s.saveDate() = s.todayDate;
  if (s.estimateMode < kQuotationMode) {
    return warningAccepted(k, 86) ? Flow::CommandPrompt : Flow::MasterMenu;
  }
  if (s.savedSlot > 0) {
    if (!warningAccepted(k, 87)) return Flow::MasterMenu;
    showPrompt(screen(k), s.colorTable, "Any Key=Abort Save  or  S=Save Quote: ");
    const Key key = screen(k).readKey();
    if (key != 'S' && key != 's') return Flow::CommandPrompt;
  }
  showNotice(screen(k), s.colorTable, "Saving Data...");
  s.returnCode = "SQ";
  switchTo(k, SwitchTarget::QuoteFiling);
}

Flow commandDueDate(KorventaSession& k, std::string_view) { return askDueDate(k); }

Flow commandTimeSummary(KorventaSession& k, std::string_view) {
  switchTo(k, SwitchTarget::TimeSummary);
}

Flow commandModeSwitch(KorventaSession& k, std::string_view command) {
  SharedState& s = k.s;
  const PromptedAnswer a = ask(k, "1=EST, 2=QUOTE, 3=ORD ENTRY. Enter Mode Desired:", 50, 1, "1");
  if (a.key == keys::kEsc) return Flow::CommandPrompt;
  const float entry = basicVal(a.text);
  // Only the three modes exist; anything else leaves no mode, which the MODE box then asks for.
  const int mode = entry == kPracticeMode || entry == kQuotationMode || entry == kJobMode
                       ? static_cast<int>(entry)
                       : 0;
  if (static_cast<float>(mode) == s.estimateMode) {
    if (inNumberedMode(s)) return commandAccountName(k, command);
    if (mode == kPracticeMode) {
      cutSaveLink(s);
      s.quoteNumber().clear();
      s.jobNumber().clear();
    }
    return Flow::CommandPrompt;
  }
  cutSaveLink(s);
  if (mode == kJobMode) s.jobNumber().clear();
  if (mode < kJobMode) {
    s.quoteNumber().clear();
    s.jobNumber().clear();
  }
  s.estimateMode = static_cast<float>(mode);
  if (inNumberedMode(s)) return commandAccountName(k, command);
  return Flow::CommandPrompt;
}

Flow commandDescription(KorventaSession& k, std::string_view) {
  editDescription(screen(k), k.s);
  drawHeadingRows(k.s, screen(k), k.p.clock);
  return Flow::CommandPrompt;
}

Flow commandTools(KorventaSession& k, std::string_view) {
  if (!k.windows.tools) return Flow::CommandPrompt;
  if (k.windows.tools(k) == "S") {
    const bool granted = k.windows.maintenance && k.windows.maintenance(k, 5);
    if (granted && k.windows.stockManager) k.windows.stockManager(k, 23, 3);
  }
  return Flow::ShowWorksheet;
}

// The x of BDx becomes part of a program name: only a letter or a digit is taken.
bool bidFormVariant(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

Flow commandBidForm(KorventaSession& k, std::string_view command) {
  switchTo(k, SwitchTarget::BidForm, command.size() == 3 ? command.substr(2) : std::string_view{});
}

Flow commandInvoice(KorventaSession& k, std::string_view) { switchTo(k, SwitchTarget::Invoice); }

Flow commandHelp(KorventaSession& k, std::string_view) { switchTo(k, SwitchTarget::Help); }

Flow commandMarkups(KorventaSession& k, std::string_view) {
  SharedState& s = k.s;
  if (!k.windows.markups) return Flow::CommandPrompt;
  k.windows.markups(k);
  // "D" in the table asks for the shop's mark-ups of record 21 back.
  if (trimBlanks(s.jobStrings[1]) == "D" || trimBlanks(s.jobStrings[0]) == "D") {
    bindCostRecord(s, CostRecord::kMarkupDefaults, k.costRecord(CostRecord::kMarkupDefaults));
    for (int i = 0; i <= 19; ++i) {
      s.jobStrings[static_cast<size_t>(i)] = s.markupDefaultsView.element(i);
    }
    s.markupsSetMark() = "0";
  }
  if (s.estimateMode >= kPracticeMode && s.estimateMode <= kJobMode) return Flow::ShowWorksheet;
  s.estimateMode = 0;
  return Flow::MasterMenu;
}

Flow commandInventory(KorventaSession& k, std::string_view) {
  if (!k.windows.maintenance) return Flow::CommandPrompt;
  if (!k.windows.maintenance(k, 5)) return Flow::MasterMenu;
  k.windows.maintenance(k, 10);
  return Flow::ShowWorksheet;
}

Flow commandFixedCost(KorventaSession& k, std::string_view) {
  std::string& flag = k.s.fixedCostFlag();
  flag = flag == "F" ? "" : "F";
  redrawCommandBox(k);
  return Flow::CommandPrompt;
}

Flow commandFixedPrice(KorventaSession& k, std::string_view) {
  SharedState& s = k.s;
  const PromptedAnswer a = ask(k, "Enter Fixed Price/Thousand:", 30, 8);
  if (a.key == keys::kEsc || trimBlanks(a.text).empty()) return Flow::CommandPrompt;
  const float price = basicVal(a.text);
  s.pricingMethod() = kFixedPricePerThousand;
  s.fixedPricePerThousand() = price > 0 ? price : kNoFixedPrice;
  return runCalculation(k);
}

Flow commandOptions(KorventaSession& k, std::string_view) {
  if (!k.windows.options) return Flow::CommandPrompt;
  k.s.colorParameter() = 10;
  k.windows.options(k);
  k.s.colorParameter() = 0;  // a one-shot argument, whether or not the window took it
  return Flow::ShowWorksheet;
}

Flow commandErase(KorventaSession& k, std::string_view) {
  SharedState& s = k.s;
  const EraseOutcome out = eraseWorksheet(s, EraseKind::Full, k.costSource(), [&k] {
    showMessage(screen(k), k.s.colorTable, kErasingMessage);
  });
  if (out.blankStatusLine) {
    dataColors(k);
    screen(k).clearSpan(kStatusRow, 1, Console::kCols);
  }
  s.estimateMode = 0;
  return Flow::MasterMenu;
}

constexpr std::array<CommandEntry, 30> kCommands = {{
    {"RQ", CommandForm::WithAnyCharacter, commandRetrieve},
    {"FD", CommandForm::Whole, commandFrontDesk},
    {"IN/TC/JT", CommandForm::NotCalculated, commandRecalculateFirst},
    {"DV", CommandForm::Whole, commandDelivery},
    {"JT", CommandForm::Whole, commandJobTicket},
    {"SEG", CommandForm::Whole, commandSegments},
    {"WT", CommandForm::Whole, commandWorkAndTurn},
    {"OR", CommandForm::Whole, commandOverrun},
    {"Q", CommandForm::Whole, commandQuit},
    {"TC", CommandForm::Whole, commandTimeCost},
    {"P", CommandForm::Whole, commandPrintWorksheet},
    {"AN", CommandForm::Whole, commandAccountName},
    {"PG", CommandForm::Whole, commandPriceList},
    {"M", CommandForm::Whole, commandMultiplePricing},
    {"DF", CommandForm::Whole, commandDetailedForm},
    {"SQ", CommandForm::Whole, commandSaveQuote},
    {"DD", CommandForm::Whole, commandDueDate},
    {"TM", CommandForm::Whole, commandTimeSummary},
    {"MS", CommandForm::Whole, commandModeSwitch},
    {"DS", CommandForm::Whole, commandDescription},
    {"T", CommandForm::Whole, commandTools},
    {"BD", CommandForm::WithLetterOrDigit, commandBidForm},
    {"IN", CommandForm::Whole, commandInvoice},
    {"H", CommandForm::Whole, commandHelp},
    {"MU", CommandForm::Whole, commandMarkups},
    {"ST", CommandForm::Whole, commandInventory},
    {"FC", CommandForm::Whole, commandFixedCost},
    {"FP", CommandForm::Whole, commandFixedPrice},
    {"O", CommandForm::Whole, commandOptions},
    {"E", CommandForm::Whole, commandErase},
}};

}  // namespace

std::span<const CommandEntry> commandTable() { return kCommands; }

bool commandMatches(const CommandEntry& entry, const SharedState& state,
                    std::string_view command) {
  const bool withCharacter =
      command.size() == entry.name.size() + 1 && command.starts_with(entry.name);
  switch (entry.form) {
    case CommandForm::Whole:
      return command == entry.name;
    case CommandForm::WithAnyCharacter:
      return command == entry.name || withCharacter;
    case CommandForm::WithLetterOrDigit:
      return command == entry.name || (withCharacter && bidFormVariant(command.back()));
    case CommandForm::NotCalculated:
      return notCalculated(state, command);
  }
  return false;
}

const CommandEntry* findCommand(const SharedState& state, std::string_view command) {
  for (const CommandEntry& e : kCommands) {
    if (commandMatches(e, state, command)) return &e;
  }
  return nullptr;
}

std::string upperCaseCommand(std::string_view typed) {
  std::string out(typed);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::optional<CellAddress> parseCellAddress(std::string_view command) {
  const std::string_view text = command.substr(0, command.find_last_not_of(' ') + 1);
  if (text.size() < 2 || text.size() > 3) return std::nullopt;
  const char column = text[0];
  if (column < 'A' || column > 'C') return std::nullopt;
  int row = 0;
  for (char c : text.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    row = row * 10 + (c - '0');
  }
  if (row < 1 || row > kGridRows) return std::nullopt;
  return CellAddress{column, row};
}

void playRisingWarble(Console& console) {
  for (int sweep = 0; sweep < 3; ++sweep) {
    for (int hertz = 600; hertz <= 2000; hertz += 60) console.tone(hertz, hertz / 7000.0);
  }
}

Flow askDueDate(KorventaSession& k) {
  SharedState& s = k.s;
  std::array<std::string, 3> dates{"", s.saveDate(), s.dueDate()};
  dataColors(k);
  dateEntry(screen(k), k.p.clock, kPromptRow, 2, "Due Date: ", 2, dates);
  s.dueDate() = dates[2];
  if (s.dueDate().size() < kDateLength) s.dueDate() = s.saveDate();
  return Flow::CommandPrompt;
}

Flow commandPrompt(KorventaSession& k, Flow from) {
  SharedState& s = k.s;
  if (from != Flow::PromptAgain) {
    k.statement = kPromptStatement + 1;
    if (contains(k.multiPartAnswer, "/Y")) return commandMultiplePricing(k, "M");

    k.statement = kPromptStatement + 2;
    prepareNumbers(k);

    k.statement = kPromptStatement + 3;
    if (!priceAndStockWarnings(k)) return Flow::MasterMenu;

    k.statement = kPromptStatement + 4;
    if (k.lastEntry == "//") {
      k.lastEntry.clear();
      return runCalculation(k);
    }
  }

  // A part switch has already carried its retrieve through before the worksheet of the new part
  // came up; its flags only keep the save link of that part alive until they are cleared below.

  k.statement = kPromptStatement + 6;
  if (k.vendorCataloguesFromB1) {
    k.vendorCataloguesFromB1 = false;
    return editCells(k, 'B', 1);
  }

  k.statement = kPromptStatement + 7;
  cameraCheck(k);

  k.statement = kPromptStatement + 8;
  if (k.segmentsRequested) {
    k.segmentsRequested = false;
    fillSegmentsFromWorksheet(s);
    return commandSegments(k, "SEG");
  }

  k.statement = kPromptStatement + 9;
  k.partSwitchRunning = false;
  s.partSwitchFlag() = 0;
  if (s.autoCalc() == 1 && s.macroFileRead() == 1 && s.calcToggle() == 1) {
    return runCalculation(k);
  }

  k.statement = kPromptStatement + 10;
  const PromptedAnswer answer = ask(k, kCommandPrompt, kCommandColumn, kCommandWidth);
  k.commandText = answer.text;
  k.commandKey = answer.key;

  k.statement = kPromptStatement + 11;
  const bool arrow = answer.key == keys::kUp || answer.key == keys::kDown;
  if (answer.text.empty() && arrow && s.multiStock() > 0.6f) {
    const int part = partNumber(s);
    if (answer.key == keys::kUp && part < 5) return switchPart(k, part + 1);
    if (answer.key == keys::kDown && part > 1) return switchPart(k, part - 1);
  }

  k.statement = kPromptStatement + 12;
  if (answer.key == keys::kEsc) {
    s.returnCode.clear();
    return Flow::MasterMenu;
  }

  k.statement = kPromptStatement + 13;
  if (answer.text.empty()) return Flow::PromptAgain;

  k.statement = kPromptStatement + 14;
  const std::string command = upperCaseCommand(answer.text);
  s.returnCode = command;
  if (const CommandEntry* entry = findCommand(s, command)) {
    k.statement = kCommandStatement + static_cast<int>(entry - kCommands.data());
    return entry->run(k, command);
  }
  if (const std::optional<CellAddress> cell = parseCellAddress(command)) {
    return editCells(k, cell->column, cell->row);
  }
  return Flow::CommandPrompt;
}

}  // namespace est
