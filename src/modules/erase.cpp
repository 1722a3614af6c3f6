#include "modules/erase.h"

#include <string_view>

namespace est {

namespace {

constexpr int kQuotationMode = 2;
constexpr int kJobMode = 3;

bool blankOrControl(unsigned char c) { return c <= ' ' || c == 127; }

}  // namespace

std::string trimBlanksAndControls(const std::string& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && blankOrControl(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && blankOrControl(static_cast<unsigned char>(text[last - 1]))) --last;
  return text.substr(first, last - first);
}

EraseOutcome eraseWorksheet(SharedState& s, EraseKind kind, const CostRecordSource& costRecord,
                            const std::function<void()>& announce) {
  const bool full = kind == EraseKind::Full;
  if (announce) announce();

  const std::string keptQuoteNumber = s.quoteNumber();
  const std::string keptJobNumber = s.jobNumber();
  const std::string keptRetrievedJob = s.retrievedJobNumber();
  s.stockCardMark().clear();
  s.stockWindowAdjusted = 0;
  for (int k = 1; k <= 13; ++k) s.stockValues[k] = 0;
  for (int k = 1; k <= 3; ++k) s.stockTexts[k].clear();

  // The customer survives a retrieve erase only while it has a name: a quotation loaded over a
  // nameless worksheet brings its own.
  const bool clearCustomer = full || s.customerName().empty();
  for (int k = 0; k <= 12; ++k) {
    if (k < 11) s.fixedPriceValues[k] = 0;
    if (full) {
      s.partValues[k] = 0;
      s.pressStrings[k].clear();
    }
    s.jobTexts[k].clear();
    s.wsColumn2[k] = 0;
    if (clearCustomer) s.quoteHeader[k].clear();
    if (full && k < 12) s.partTexts[k].clear();
    if (k >= 2) s.wsColumn3[k] = 0;
  }
  if (full) s.multiStock() = 0;

  if (full) {
    for (int k = 13; k <= 16; ++k) {
      s.quoteHeader[k].clear();
      s.partValues[k] = 0;
    }
    s.pressStrings[13].clear();
    s.pressStrings[14].clear();
    s.quoteHeader[17].clear();
    s.workSlot = 0;
    s.contactName().clear();
  }

  for (int k = 1; k <= 22; ++k) s.optionEntries[k].clear();
  s.retailBelowCost() = 0;
  s.savedSlot = 0;
  s.retrievedFlag = 0;
  s.ticketQuantity = 0;
  s.fixedCostFlag().clear();
  s.dueDate() = s.defaultDueDate;
  s.recordNumberText.clear();
  s.onCount() = 0;
  s.caliper() = 0.004f;
  s.trimEntry() = " 0";
  s.sectionValues[1] = 0;
  s.sectionValues[2] = 0;
  s.outCount = 1;

  s.calcWork.fill(0);
  s.resultsQty1.fill(0);
  s.resultsQty2.fill(0);
  s.resultsQty3.fill(0);

  bindCostRecord(s, CostRecord::kMarkupDefaults, costRecord(CostRecord::kMarkupDefaults));
  for (int k = 0; k <= 19; ++k) s.jobStrings[k] = s.markupDefaultsView.element(k);
  s.markupsSetMark() = "0";

  EraseOutcome outcome;
  const bool numberedMode = s.estimateMode == kQuotationMode || s.estimateMode == kJobMode;
  const bool keepsNumbers = kind == EraseKind::Retrieve && numberedMode;
  if (keepsNumbers) {
    s.jobNumber() = keptJobNumber;
    s.quoteNumber() = keptQuoteNumber;
    s.retrievedJobNumber() = keptRetrievedJob;
  } else {
    outcome.blankStatusLine = true;
  }
  s.searchQuoteNo.clear();
  s.searchJobNo.clear();

  bindCostRecord(s, CostRecord::kWorksheetDefaults, costRecord(CostRecord::kWorksheetDefaults));
  const RecordView& defaults = s.worksheetDefaultsView;
  for (int k = 1; k <= 12; ++k) {
    s.productionTexts[k].clear();
    s.wsColumn1[k] = defaults.value(k);
  }
  s.stockEntry() = " " + defaults.element(13);
  s.metalPlates() = defaults.value(14);
  s.otherPlates() = defaults.value(15);
  s.inkCoverage() = defaults.value(16);
  s.extraMarkupPct() = defaults.value(17);
  s.wsColumn3[11] = defaults.value(18);
  s.overrunEntry() = defaults.element(19);
  if (defaults.element(0) == "*" && s.overrunEntry().find('*') == std::string::npos) {
    s.overrunEntry() += "*";
  }
  s.secondPercentEntry() = defaults.element(20);
  s.entryTexts[9] = "12";
  s.inkColours() = trimBlanksAndControls(defaults.element(21));

  for (int k = 1; k <= 6; ++k) s.bookValues[k] = 0;
  for (int k = 1; k <= 92; ++k) s.productionValues[k] = 0;
  for (int k = 1; k <= 96; ++k) s.productionItems[k].clear();
  s.typesettingHours() = 0;
  for (int k = 0; k <= 55; k += 5) s.productionCosts[k] = 0;
  return outcome;
}

EraseOutcome fullErase(SharedState& state, const CostFile& costFile,
                       const std::function<void()>& announce) {
  return eraseWorksheet(
      state, EraseKind::Full, [&](int64_t n) { return costFile.read(n); }, announce);
}

EraseOutcome retrieveErase(SharedState& state, const CostFile& costFile,
                           const std::function<void()>& announce) {
  return eraseWorksheet(
      state, EraseKind::Retrieve, [&](int64_t n) { return costFile.read(n); }, announce);
}

}  // namespace est
