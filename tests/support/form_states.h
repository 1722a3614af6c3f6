#pragma once
// Worksheets as the calculation leaves them, for the tests of the printed forms: the demo
// letterhead quoted at four quantities, with its customer, stock, ink and bindery.
#include <stdexcept>
#include <string>

#include "platform/record_file.h"
#include "shared/shared_state.h"
#include "shared/startup_files.h"

namespace est::testsupport {

inline SharedState pricedLetterhead(const std::string& shopPath) {
  SharedState s;
  const auto table = readWholeFile(shopPath + "/drvespec.dat");
  if (!table) throw std::runtime_error("the shop has no drvespec.dat");
  s.pathTable = readPathTable(*table).entries;
  s.estimateMode = 2;
  s.returnCode = "BD";  // as the worksheet's command leaves it
  s.todayDate = "12/31/26";
  s.saveDate() = "12/30/26";
  s.dueDate() = "01/15/27";
  s.quoteNumber() = "10245";
  s.recordNumber() = "1";
  s.accountNumber() = "00002";
  s.customerName() = "BLUE RIDGE SCHOOLS       ";
  s.addressLine1() = "400 COLLEGE AVE";
  s.addressLine2() = "BLUE RIDGE, GA 30513";
  s.phone() = "706-555-0199";
  s.contactName() = "*PAT MORGAN";
  s.description() = "LETTERHEAD 2 SIDES, BLACK AND PMS 185, PADDED";
  s.pressNumber() = 2;
  s.pressDescription() = "RYOBI 3302/S";
  s.finishedWidth() = 8.5f;
  s.finishedDepth() = 11;
  s.pressSheetWidth() = 11;
  s.pressSheetDepth() = 17;
  s.pressRuns() = 2;
  s.pressSheets() = 1;
  s.sides() = 2;
  s.upCount() = 2;
  s.outCount = 2;
  s.metalPlates() = 0;
  s.otherPlates() = 2;
  s.washUps() = 1;
  s.inkCoverage() = 20;
  s.colorCoverage() = 10;
  s.inkColours() = "BLACK/PMS 185";
  s.stockTexts[1] = "0001/";
  s.stockTexts[2] = "20# BOND WHITE";
  s.stockTexts[3] = "17x22";
  s.wsColumn3[4] = 100;    // padded, 100 sheets to a pad
  s.wsColumn3[6] = 4;      // four cuts
  s.trimCuts() = 4;
  s.wsColumn3[2] = 1;      // one set-up of the folder (C2)
  s.overrunEntry() = "10";
  s.carbonlessParts = 1;
  s.jobTicketNotes() = "CUSTOMER SUPPLIES LOGO FILE. PROOF TO PAT BEFORE PRINTING.";
  const float quantities[] = {500, 1000, 2500, 5000};
  const float perThousand[] = {91.37f, 58.21f, 38.47f, 29.935f};
  const float sheets[] = {300.6f, 585.2f, 1421.9f, 2815.4f};
  const float spoilage[] = {25.6f, 35.2f, 46.9f, 65.4f};
  for (int q = 1; q <= 4; ++q) {
    s.quantity(q) = quantities[q - 1];
    auto& r = q == 1 ? s.resultsQty1 : q == 2 ? s.resultsQty2 : q == 3 ? s.resultsQty3 : s.calcWork;
    r[8] = perThousand[q - 1];
    r[31] = perThousand[q - 1] * quantities[q - 1] / 1000;
    r[24] = sheets[q - 1];
    r[23] = spoilage[q - 1];
    r[4] = spoilage[q - 1] / (sheets[q - 1] - spoilage[q - 1]) * 100;
    r[1] = 4200;
    r[5] = 0.1f * static_cast<float>(q);
    r[7] = 0.5f;
    r[18] = 2;
    auto& costs = s.rowCosts[q <= 3 ? static_cast<size_t>(q) : 0];
    costs[2] = 10.5f * static_cast<float>(q);
    costs[4] = 6 * static_cast<float>(q);
    costs[6] = 9;
  }
  s.calculatedFlag = 1;
  return s;
}

}  // namespace est::testsupport
