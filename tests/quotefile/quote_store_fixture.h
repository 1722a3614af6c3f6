#pragma once
// A shop directory with the quote files, and worksheets worth saving.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "quotefile/quote_store.h"
#include "shared/numbers.h"

namespace est::testing {

struct QuoteShop {
  std::string dir;
  QuoteShop() {
    char tmpl[] = "/tmp/est-quotestore-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp");
    dir = tmpl;
  }
  ~QuoteShop() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  QuoteShop(const QuoteShop&) = delete;
  QuoteShop& operator=(const QuoteShop&) = delete;

  std::string path(const std::string& name) const { return dir + "/" + name; }
  QuoteFilePaths paths() const {
    return {path("QUOTE.DAT"), path("QUOTEDET.DAT"), path("QUOTEIDX.DAT"), path("purge.dat")};
  }
  // Each open is a station of its own: its locks conflict with every other open's.
  std::unique_ptr<QuoteFiles> openQuotes() const { return std::make_unique<QuoteFiles>(paths()); }
  std::unique_ptr<PurgeList> openFreeSlots() const { return std::make_unique<PurgeList>(path("purge.dat")); }
};

// A quotation (estimate mode 2) for customer `tag`, never saved before.
inline SharedState quoteWorksheet(int tag) {
  SharedState s;
  const std::string t = std::to_string(tag);
  s.estimateMode = 2;
  s.customerName() = "Customer " + t;
  s.addressLine1() = t + " Mill Street";
  s.addressLine2() = "Keene, NH 03431";
  s.addressLine3() = "Attn: Purchasing";
  s.phone() = "603-555-0" + t;
  s.accountNumber() = "A" + t;
  s.quoteNumber() = std::to_string(5000 + tag);
  s.saveDate() = "12/30/26";
  s.dueDate() = "01/15/27";
  s.taxFlag() = "Y";
  s.salesmanCode() = "07";
  s.description() = "Letterhead for customer " + t;
  s.pressNumber() = 3;
  s.finishedWidth() = 8.5f;
  s.finishedDepth() = 11;
  s.pressSheetWidth() = 11.5f;
  s.pressSheetDepth() = 17.5f;
  s.pressRuns() = 1;
  s.difficulty() = 5;
  s.pressSheets() = 2;
  s.quantity1() = 500;
  s.quantity2() = 1000;
  s.quantity3() = 2500;
  s.stockEntry() = numberText(21.4f);
  s.stockCost() = 21.4f;
  s.metalPlates() = 2;
  s.sides() = 2;
  s.upCount() = 4;
  s.washUps() = 1;
  s.extraMarkupPct() = 10;
  s.makeReadyHours() = 0.75f;
  s.cameraCost() = 45;
  s.typeCost() = 60;
  s.artCost() = 85.5f;
  s.inkCoverage() = 25;
  s.colorCoverage() = 15;
  s.trimEntry() = " 4/2";
  s.overrunEntry() = "10";
  s.resultsQty1[31] = 120.5f;
  s.resultsQty2[31] = 180;
  s.resultsQty3[31] = 305.25f;
  s.inkColours() = "PMS 286/BLACK";
  s.optionEntries[8] = "SHRINKWRAP";
  s.optionEntries[15] = "DELIVERY";
  for (int k = 1; k <= 8; ++k) s.jobStrings[k] = std::to_string(20 + k);
  s.markupsSetMark() = "1";
  s.contactName() = "Dana Whitcomb";
  s.pricingMethod() = 2;
  s.cameraHours() = 0.5f;
  s.typesettingHours() = 1.25f;
  s.artMinutes() = 90;
  for (int k = 1; k <= 96; ++k) s.productionItems[k] = numberText(0);
  return s;
}

}  // namespace est::testing
