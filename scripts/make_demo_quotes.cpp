// make-demo-quotes: builds the demo shop's saved quotes and writes them back as its text sources
// (QUOTE.txt, QUOTEDET.txt, QUOTEIDX.txt, purge.txt). Each quote is a job of the demo customers,
// typed cell by cell as an estimator would, priced by the calculation of the suite and saved by the
// quote filing program's save, so the sources hold what the programs themselves write.
//
//   build/scripts/make-demo-quotes shop/demo
//
// Run it again after a change to the record layouts or the demo's jobs; `shoptool init` builds the
// shop from the sources it writes.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "calc/price_job.h"
#include "launcher/launcher.h"
#include "platform/record_file.h"
#include "platform/session.h"
#include "platform/settings.h"
#include "quotefile/quote_store.h"
#include "shared/customer_files.h"
#include "shared/file_kinds.h"
#include "shared/number_counter.h"
#include "shared/purge_list.h"
#include "shared/quote_files.h"
#include "shared/shop_text.h"
#include "shared/shop_tool_commands.h"

namespace {

using est::PriceJobEntry;

// The front desk catalogue's quotations, which its product files name by slot.
constexpr size_t kFrontDeskSlots = 5;

// One row of the demo table. The fields are filled by position, so a new field belongs at the end
// with a default. Dates are mm/dd/yy text. A book row leaves entries empty, because makeDemoQuotes
// takes bookletEntries instead, and it carries a fixedPricePerM; the other rows keep that at 0.
struct DemoQuote {
  const char* account;
  const char* description;
  std::vector<PriceJobEntry> entries;
  const char* saveDate;
  const char* dueDate;
  bool job = false;  // became a job
  bool book = false;
  float fixedPricePerM = 0;
};

// Lists the cells of a flat job in typing order: press, width, depth, four quantities, stock, then
// the extras in more. The press must stay first, since makeDemoQuotes reads it back from the front
// entry to choose the ink.
std::vector<PriceJobEntry> flat(int press, const char* width, const char* depth, std::vector<const char*> quantities,
                                const char* stock, std::vector<PriceJobEntry> more = {}) {
  std::vector<PriceJobEntry> e = {{'A', 1, std::to_string(press)}, {'A', 2, width}, {'A', 3, depth}};
  // The quantities not given are emptied, or they would keep the shop's defaults.
  for (size_t q = 0; q < 4; ++q) {
    // Quantities go to cells A9 to A12. With {"1000", "2500"}, A9 gets 1000, A10 gets 2500, and
    // A11 and A12 get "0". A fifth quantity would be dropped without a message.
    e.push_back({'A', static_cast<int>(9 + q), q < quantities.size() ? quantities[q] : "0"});
  }
  e.push_back({'B', 1, stock});
  for (PriceJobEntry& m : more) e.push_back(m);
  return e;
}

// Forty jobs of two years, oldest first.
std::vector<DemoQuote> demoQuotes() {
  // The order of the rows fixes the quote numbers, the job numbers and the slots. The first row
  // becomes quote 10200 and the fortieth 10239. A row put in the middle renumbers the ones after
  // it and changes which quotes land in the purged slots 14 and 21, now the ninth and sixteenth
  // rows.
  return {
      {"ALDERWOOD", "Appointment cards 2 sides", flat(1, "3.5", "2", {"1000", "2500"}, "0020/"), "01/09/25", "01/20/25"},
      {"BAYVIEW", "Summer rate sheet", flat(2, "8.5", "11", {"500", "1000"}, "0007/", {{'C', 6, "4/2"}}), "01/22/25", "02/05/25", true},
      {"BRIGHTSTR", "Listing flyers 4 color", flat(3, "8.5", "11", {"1000", "2500", "5000"}, "0012/"), "02/03/25", "02/14/25"},
      {"CITYMILL", "Permit application forms", flat(1, "8.5", "11", {"2500", "5000"}, "0001/"), "02/18/25", "03/03/25", true},
      {"COPPERPOT", "Dinner menus", flat(2, "8.5", "14", {"250", "500"}, "0017/", {{'B', 10, "85"}}), "03/04/25", "03/14/25"},
      {"DELANEY", "Letterhead", flat(2, "8.5", "11", {"2500", "5000"}, "0006/", {{'C', 6, "4/2"}}), "03/19/25", "04/01/25"},
      {"EASTSIDE", "Reminder postcards", flat(3, "6", "4", {"2500", "5000", "10000"}, "0016/"), "04/02/25", "04/11/25"},
      {"FIRSTFED", "Deposit slips", flat(1, "6", "2.75", {"10000", "25000"}, "0001/"), "04/16/25", "04/30/25", true},
      {"GRACECHAP", "Easter bulletin", flat(1, "8.5", "11", {"300", "600"}, "0007/"), "04/28/25", "05/05/25"},
      {"GREENLEAF", "Door hangers", flat(3, "4.25", "11", {"2500", "5000"}, "0017/", {{'B', 9, "40"}}), "05/13/25", "05/27/25"},
      {"HARBORLT", "Festival posters", flat(3, "11", "17", {"250", "500", "1000"}, "0018/", {{'B', 10, "150"}}), "05/28/25", "06/10/25", true},
      {"HOLLISMED", "Patient intake forms", flat(5, "8.5", "11", {"10000", "20000"}, "0001/"), "06/10/25", "06/30/25"},
      {"IRONWORKS", "Class schedule cards", flat(4, "4", "9", {"1000", "2500"}, "0021/"), "06/24/25", "07/03/25"},
      {"JUNIPER", "Wine list inserts", flat(2, "5.5", "8.5", {"500", "1000"}, "0011/"), "07/08/25", "07/18/25"},
      {"KESTREL", "Business cards", flat(1, "3.5", "2", {"500", "1000"}, "0021/"), "07/22/25", "07/29/25", true},
      {"LAKESIDE", "Fun run flyers", flat(1, "8.5", "11", {"500"}, "0004/"), "08/05/25", "08/12/25"},
      {"MAPLEINS", "Envelope stuffers", flat(2, "3.5", "8.5", {"5000", "10000"}, "0008/"), "08/19/25", "09/02/25"},
      {"MILLBKCC", "Member directory", {}, "09/02/25", "09/30/25", true, true, 450},
      {"NORTHSTAR", "Service coupons", flat(3, "8.5", "3.67", {"5000", "10000", "25000"}, "0012/"), "09/16/25", "09/26/25"},
      {"OAKRIDGE", "Activity calendar", flat(4, "11", "17", {"250", "500"}, "0009/"), "09/30/25", "10/10/25"},
      {"PINNACLE", "Letterhead and second sheets", flat(2, "8.5", "11", {"1000", "2500"}, "0006/", {{'C', 6, "4/2"}}), "10/14/25", "10/24/25", true},
      {"QUARRYBR", "Beer labels", flat(3, "3", "4", {"5000", "10000"}, "0027/"), "10/28/25", "11/07/25"},
      {"RIVERTON", "Walking tour map", flat(3, "11", "17", {"1000", "2500"}, "0013/", {{'B', 10, "120"}}), "11/11/25", "11/25/25"},
      {"SMITHBROS", "Invoice sets 2 part", flat(1, "8.5", "5.5", {"2500", "5000"}, "0022/"), "11/25/25", "12/05/25", true},
      {"SMITHERS", "Holiday sale flyers", flat(2, "8.5", "11", {"1000", "2500"}, "0010/"), "12/03/25", "12/12/25"},
      {"SUNRISE", "Bakery menu boards", flat(6, "11", "17", {"25", "50"}, "0017/"), "12/17/25", "12/19/25"},
      {"TRILLIUM", "Exhibit postcards", flat(3, "6", "9", {"1000", "2500"}, "0019/", {{'B', 10, "65"}}), "01/13/26", "01/23/26"},
      {"UNIONHS", "Athletic programs", {}, "01/27/26", "02/20/26", false, true, 520},
      {"VALLEYCU", "Loan rate cards", flat(2, "4", "9", {"2500", "5000"}, "0011/"), "02/10/26", "02/20/26", true},
      {"WILLOWSPA", "Gift certificates", flat(3, "8.5", "3.67", {"500", "1000"}, "0018/", {{'B', 9, "35"}}), "02/24/26", "03/06/26"},
      {"YORKTOWN", "Show programs", flat(4, "8.5", "11", {"500", "1000"}, "0012/"), "03/10/26", "03/27/26"},
      {"ALDERWOOD", "Referral cards", flat(1, "3.5", "2", {"1000"}, "0020/"), "04/07/26", "04/14/26"},
      {"BRIGHTSTR", "Open house signs", flat(3, "11", "17", {"100", "250"}, "0026/"), "05/05/26", "05/12/26", true},
      {"CEDARCRK", "Scorecards", flat(3, "4", "9", {"2500", "5000"}, "0020/"), "06/02/26", "06/19/26"},
      {"SMITHERS", "Spring catalog inserts", flat(3, "8.5", "11", {"5000", "10000"}, "0012/"), "06/30/26", "07/17/26"},
      {"HOLLISMED", "Wellness newsletter", flat(2, "11", "17", {"2500", "5000"}, "0008/"), "08/04/26", "08/21/26", true},
      {"COPPERPOT", "Takeout menus", flat(2, "8.5", "14", {"2500", "5000"}, "0007/"), "09/01/26", "09/11/26"},
      {"GREENLEAF", "Fall service mailers", flat(3, "6", "9", {"2500", "5000", "10000"}, "0016/"), "10/06/26", "10/16/26"},
      {"SMITHBROS", "Truck decals", flat(3, "11", "17", {"50", "100"}, "45.50"), "11/10/26", "11/20/26"},
      {"FIRSTFED", "Holiday hours posters", flat(3, "11", "17", {"100", "250"}, "0018/"), "12/15/26", "12/22/26"},
  };
}

// The booklet of the calculation tests, for the two book jobs.
std::vector<PriceJobEntry> bookletEntries(const char* first, const char* second) {
  // Cell B1 is entered twice, first with the stock and then with "Q", so this is a sequence of
  // keystrokes and not a map of cells. The front entry is the stock and not the press, unlike in
  // flat. The two unused quantities, A11 and A12, are set to "0" here as well.
  return {{'B', 1, "0012/"}, {'B', 1, "Q"},  {'A', 2, "5.5"}, {'A', 3, "8.5"},   {'A', 1, "3S"},
          {'A', 6, "4"},     {'B', 2, "4"},    {'B', 3, "0"},    {'B', 4, "40?"},   {'A', 9, first},
          {'A', 10, second}, {'A', 11, "0"},   {'A', 12, "0"},   {'C', 5, "1"}};
}

// Turns one binary shop file into its text source, with the comment lines in front. Problems found
// on the way are printed under fileName but do not stop the export: the text is returned all the
// same.
std::string exported(const est::FileKind& kind, const std::string& fileName, const std::string& path,
                     const std::string& comment) {
  const est::ExportedText e = est::exportShopText(kind, fileName, *est::readWholeFile(path));
  for (const est::ReadProblem& p : e.problems) std::cerr << est::describeProblem(fileName, p) << "\n";
  return comment + e.text;
}

// The sources folder is both input and output. A scratch shop is built from it, cut back to the
// catalogue's slots, filled with the demo quotes and exported over the sources at the end. Every
// return of 1 comes before that export, so a job that can't be priced for, filed or matched to a
// customer leaves the sources as they were.
int makeDemoQuotes(const std::string& sources) {
  const std::string work = est::absolutePath(sources) + "/../.demo-quotes-work";
  // A run that stopped early leaves its scratch shop behind, so it is cleared here and init starts
  // on an empty place.
  std::filesystem::remove_all(work);
  std::ostringstream out, err;
  if (est::runShopTool({"init", work, "--from", sources}, sources, out, err) != 0) {
    std::cerr << err.str();
    return 1;
  }
  const est::Settings settings = est::Settings::load(work);
  const est::DosPaths paths(work, settings);
  const est::LaunchPreparation launch = est::prepareLaunch(paths, settings);
  if (!launch.ok) {
    for (const std::string& n : launch.notes) std::cerr << n << "\n";
    return 1;
  }
  const auto& table = launch.state.pathTable;
  // The three quote files are found through the path table of the launched shop, while the
  // free-slot list goes by its fixed name.
  const est::QuoteFilePaths quotePaths{paths.resolve(table[est::PathEntry::kQuoteFile]),
                                       paths.resolve(table[est::PathEntry::kQuoteDetailFile]),
                                       paths.resolve(table[est::PathEntry::kQuoteIndexFile]),
                                       paths.resolve("purge.dat")};
  // The front desk catalogue's quotations stay in the slots its product files name; the quotes
  // made here come after them.
  const auto keepFirst = [](const std::string& p, size_t bytes) {
    std::string b = est::readWholeFile(p).value_or("");
    // The smaller size is taken because resize would otherwise pad a short or absent file with
    // zero bytes, which would then stand as records.
    b.resize(std::min(b.size(), bytes));
    est::writeFileAtomically(p, b);
  };
  // With five 128-byte records to a slot, 5 x 640 = 3200 bytes stay in the quote file and as many
  // in the detail file; the index keeps 5 x 28 = 140. All three must be cut to the same number of
  // slots, and before QuoteFiles opens them.
  keepFirst(quotePaths.quote, kFrontDeskSlots * est::kSlotBytes);
  keepFirst(quotePaths.detail, kFrontDeskSlots * est::kSlotBytes);
  keepFirst(quotePaths.index, kFrontDeskSlots * est::kIndexFileRecordLength);
  // An empty free-slot list: one ten-byte record with a count of 0. Without this, slots listed by
  // an earlier run's purge.txt could be handed to the new quotes, and the slot numbers would no
  // longer follow the table.
  est::writeFileAtomically(paths.resolve("purge.dat"), std::string(" 0") + std::string(8, ' '));
  const est::OwnCustomerFiles customers(*est::readWholeFile(work + "/KORVENTA.IDX"),
                                        *est::readWholeFile(work + "/KORVENTA.CLI"));
  const est::PriceShop shop = est::openPriceShop(launch.state, paths);
  est::QuoteFiles files(quotePaths);
  est::PurgeList freeSlots(paths.resolve("purge.dat"));

  const int firstQuote = 10200;
  const int firstJob = 8101;
  int quoteNumber = firstQuote;
  int jobNumber = firstJob;
  // Each job is priced from the same launch state, which is const, so nothing typed for one quote
  // carries over into the next. The customer, numbers and dates are put on the priced state
  // afterwards, and that state is what gets saved.
  for (const DemoQuote& d : demoQuotes()) {
    est::PriceJob job;
    job.estimateMode = d.job ? 3 : 2;
    job.book = d.book;
    job.entries = d.book ? bookletEntries("1000", "2500") : d.entries;
    job.fixedPricePerM = d.fixedPricePerM;
    job.description = d.description;
    // The front entry's text is the press number only for flat jobs. Books get an empty string
    // here and are caught by d.book in the ink choice below.
    const std::string press = d.book || d.entries.empty() ? "" : d.entries.front().text;
    // Press 3 prints "PROCESS 4/C", press 1 and the books "BLACK", and the other presses
    // "BLACK/PMS 286".
    job.options = {{1, press == "3" ? "PROCESS 4/C" : press == "1" || d.book ? "BLACK" : "BLACK/PMS 286"}};
    est::PriceOutcome priced = est::priceJob(job, launch.state, shop);
    est::SharedState& s = priced.state;
    // Record 0 means the account is not among the shop's customers. One misspelt account in the
    // table ends the whole run.
    const est::CustomerHit hit = customers.findAccount(d.account);
    if (hit.record == 0) {
      std::cerr << "no demo customer " << d.account << "\n";
      return 1;
    }
    const est::Customer c = customers.client(hit.record);
    s.accountNumber() = c.account;
    s.customerName() = c.name;
    s.addressLine1() = c.address1;
    s.addressLine2() = c.address2;
    s.addressLine3() = c.address3;
    s.phone() = c.phone;
    s.contactName() = c.contact;
    s.taxFlag() = c.taxFlag;
    s.salesmanCode() = c.salesmanCode;
    s.quoteNumber() = std::to_string(quoteNumber++);
    // Four zeros go before the counter, so 8101 becomes "00008101". The counter moves only for
    // rows marked as jobs; other quotes keep an empty job number.
    s.jobNumber() = d.job ? "0000" + std::to_string(jobNumber++) : "";
    s.saveDate() = d.saveDate;
    s.dueDate() = d.dueDate;
    // The worksheet's own date is set to the row's save date, so the result does not depend on the
    // day the tool is run.
    s.todayDate = d.saveDate;
    // Slots count from 1, so 0 says that this quote has none yet and is to be filed as a new one.
    s.savedSlot = 0;
    est::SaveRequest save;
    save.entry = est::SaveEntry::Worksheet;
    const est::SaveOutcome saved = est::saveQuote(s, files, freeSlots, save);
    if (saved.status != est::SaveStatus::Saved) {
      std::cerr << d.description << " was not saved\n";
      return 1;
    }
  }
  // Two quotes the shop no longer wanted, purged and waiting on the free-slot list.
  for (const char* slot : {"14", "21"}) est::purgeSlot(files, freeSlots, slot);
  // The files are closed before the export below reads the same paths again from disk.
  files.close();

  // Both counters now stand one past the last number used, so the differences are the totals:
  // 10240 - 10200 = 40 quotes and 8112 - 8101 = 11 jobs. The slots named in the text are fixed
  // words and must be kept in step with the purge loop and kFrontDeskSlots.
  const std::string header =
      "# " + std::to_string(quoteNumber - firstQuote) + " saved quotes of the demo shop's customers over two years (quote numbers " +
      std::to_string(firstQuote) + "-" + std::to_string(quoteNumber - 1) + ",\n# " + std::to_string(jobNumber - firstJob) +
      " of them jobs 0000" + std::to_string(firstJob) + "-0000" + std::to_string(jobNumber - 1) +
      "; slots 14 and 21 are purged and on the free-slot list),\n"
      "# after the five quotations of the front desk catalogue in slots 1-5, whose products name them.\n"
      "# Made by scripts/make_demo_quotes.cpp, which prices each job with the suite's calculation and\n"
      "# saves it with the quote filing program's save.\n";
  // Ties a binary file of the scratch shop to its text source: fileName is the name used in the
  // export and its messages, source the file written under the sources folder.
  struct Out {
    const est::FileKind& kind;
    std::string path;
    std::string fileName;
    std::string source;
    std::string comment;
  };
  const Out outputs[] = {
      {est::quoteFileKind(), quotePaths.quote, "QUOTE.DAT", "QUOTE.txt",
       header + "# The quote file: five 128-byte records (A-E) per quote slot.\n"},
      {est::quoteDetailFileKind(), quotePaths.detail, "QUOTEDET.DAT", "QUOTEDET.txt",
       header + "# The quote detail file: production menu entries, the rest of long descriptions, press texts,\n"
                "# the contact and the stock of each quote, five records per slot like the quote file.\n"},
      {est::quoteIndexFileKind(), quotePaths.index, "QUOTEIDX.DAT", "QUOTEIDX.txt",
       header + "# The quote index: one 28-byte record per slot (slot, quote number, job number, due date),\n"
                "# scanned by the retrieve.\n"},
      {est::purgeListFileKind(), paths.resolve("purge.dat"), "purge.dat", "purge.txt",
       "# The free-slot list: record 1 counts the list, the records after it name purged slots, which\n"
       "# the next new quotes reuse (the last one first).\n"},
  };
  // The first point at which the sources are changed. Each file is replaced atomically, but the
  // four are not replaced as one.
  for (const Out& o : outputs) {
    est::writeFileAtomically(sources + "/" + o.source, exported(o.kind, o.fileName, o.path, o.comment));
    std::cout << sources << "/" << o.source << "\n";
  }
  std::filesystem::remove_all(work);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make-demo-quotes SHOP_SOURCES\n";
    return 2;
  }
  // Exceptions from the shop's readers and writers end here as a message and exit status 1; a
  // wrong argument count gives 2.
  try {
    return makeDemoQuotes(argv[1]);
  } catch (const std::exception& e) {
    std::cerr << "make-demo-quotes: " << e.what() << "\n";
    return 1;
  }
}
