#include "shared/file_kinds.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "shared/cost_file.h"
#include "shared/customer_files.h"
#include "shared/front_desk_files.h"
#include "shared/ledger_files.h"
#include "shared/multipart_files.h"
#include "shared/number_counter.h"
#include "shared/purge_list.h"
#include "shared/quote_files.h"
#include "shared/rate_files.h"
#include "shared/shared_state.h"
#include "shared/speed_model.h"
#include "shared/stock_file.h"
#include "shared/vendor_file.h"
#include "shared/wip_files.h"

namespace est {

namespace {

const RecordLayout* noLayout(int64_t) { return nullptr; }

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

bool isPattern(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

// What a DOS or host path names without its drive and directories.
std::string_view baseName(std::string_view path) {
  const size_t cut = path.find_last_of("/\\:");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

size_t literalCharacters(std::string_view pattern) {
  return static_cast<size_t>(
      std::count_if(pattern.begin(), pattern.end(), [](char c) { return c != '*' && c != '?'; }));
}

// The kinds in the order a pattern lookup tries them.
const std::vector<const FileKind*>& byParticularity() {
  static const std::vector<const FileKind*> kinds = [] {
    std::vector<const FileKind*> v(allFileKinds().begin(), allFileKinds().end());
    std::stable_sort(v.begin(), v.end(), [](const FileKind* a, const FileKind* b) {
      return literalCharacters(a->usualFileName) > literalCharacters(b->usualFileName);
    });
    return v;
  }();
  return kinds;
}

}  // namespace

const FileKind& pathTableFileKind() {
  static const FileKind kind{"path table", "drvespec.dat", 0, ' ', &noLayout};
  return kind;
}

const FileKind& colourFileKind() {
  static const FileKind kind{"colour file", "CURSOR.*", 0, ' ', &noLayout};
  return kind;
}

const FileKind& macroFileKind() {
  static const FileKind kind{"settings file", "KVMACRO.DAT", 0, ' ', &noLayout};
  return kind;
}

const FileKind& workstationFileKind() {
  static const FileKind kind{"workstation settings", "estsuite.cfg", 0, ' ', &noLayout};
  return kind;
}

std::span<const FileKind* const> allFileKinds() {
  static const FileKind* const kinds[] = {
      &costFileKind(),          &stockFileKind(),           &stockCatalogueFileKind(), &speedModelFileKind(),
      &copierFileKind(),        &typesettingRateFileKind(), &artRateFileKind(),        &multiStockFileKind(),
      &partSummaryFileKind(),   &quoteFileKind(),           &quoteDetailFileKind(),    &quoteIndexFileKind(),
      &numberCounterFileKind(), &purgeListFileKind(),       &pathTableFileKind(),      &colourFileKind(),
      &macroFileKind(),         &workstationFileKind(),
      &wipFileKind(),           &wip1FileKind(),            &wip2FileKind(),           &wip4FileKind(),
      &ledgerFileKind(),        &ledgerIndexFileKind(),     &ledgerPrefixFileKind(),
      &vendorFileKind(),        &categoryFileKind(),        &productFileKind(),
      // The customer files the account look-up reads.
      &customerSourceFileKind(), &ownCustomerIndexFileKind(), &ownClientFileKind(), &customerMasterFileKind(),
      &customerNameIndexFileKind(), &customerFilFileKind(), &custrandIndexFileKind(), &custrandFileKind(),
      &taxCodeFileKind(), &salesmanFileKind(),
  };
  return kinds;
}

const FileKind* fileKindNamed(std::string_view name) {
  for (const FileKind* k : allFileKinds()) {
    if (sameName(k->name, name)) return k;
  }
  return nullptr;
}

bool fileNameMatches(std::string_view pattern, std::string_view name) {
  // Greedy match with one point of return for the last '*'.
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || (pattern[p] != '*' && lower(pattern[p]) == lower(name[n])))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

const FileKind* fileKindForFileName(std::string_view fileName) {
  const std::string_view name = baseName(fileName);
  for (const FileKind* k : allFileKinds()) {
    if (!isPattern(k->usualFileName) && sameName(k->usualFileName, name)) return k;
  }
  for (const FileKind* k : byParticularity()) {
    if (isPattern(k->usualFileName) && fileNameMatches(k->usualFileName, name)) return k;
  }
  return nullptr;
}

const FileKind* fileKindInPathTable(const std::array<std::string, 39>& pathTable, std::string_view fileName) {
  struct Entry {
    int entry;
    const FileKind& (*kind)();
  };
  static constexpr Entry kEntries[] = {
      {PathEntry::kCostFile, &costFileKind},
      {PathEntry::kQuoteFile, &quoteFileKind},
      {PathEntry::kStockFile, &stockFileKind},
      {PathEntry::kArtRate, &artRateFileKind},
      {PathEntry::kTypesettingRateFile, &typesettingRateFileKind},
      {PathEntry::kNumberCounterFile, &numberCounterFileKind},
      {PathEntry::kQuoteDetailFile, &quoteDetailFileKind},
      {PathEntry::kQuoteIndexFile, &quoteIndexFileKind},
      {PathEntry::kSalesmanFile, &salesmanFileKind},
  };
  const std::string_view name = baseName(fileName);
  for (const Entry& e : kEntries) {
    const std::string_view named = baseName(pathTable[static_cast<size_t>(e.entry)]);
    if (!named.empty() && sameName(named, name)) return &e.kind();
  }
  return nullptr;
}

}  // namespace est
