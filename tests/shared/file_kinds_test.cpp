#include "shared/file_kinds.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "shared/shop_text.h"

namespace est {
namespace {

std::vector<const FileKind*> recordKinds() {
  std::vector<const FileKind*> out;
  for (const FileKind* k : allFileKinds()) {
    if (k->recordLength > 0) out.push_back(k);
  }
  return out;
}

TEST(FileKinds, NamesAreUniqueAndEveryLayoutFitsItsRecords) {
  std::set<std::string_view> names;
  for (const FileKind* k : allFileKinds()) {
    EXPECT_TRUE(names.insert(k->name).second) << k->name;
    EXPECT_EQ(fileKindNamed(k->name), k);
    if (k->recordLength == 0) continue;
    for (int64_t n = 1; n <= 100; ++n) {
      const RecordLayout* layout = k->layoutFor(n);
      if (!layout) continue;
      EXPECT_EQ(layout->length, k->recordLength) << k->name << " record " << n;
      size_t end = 0;
      for (const Field& f : layout->fields) {
        EXPECT_GE(f.offset, end) << k->name << " record " << n << " field " << f.name;
        EXPECT_LE(f.offset + f.width, k->recordLength) << k->name << " field " << f.name;
        end = f.offset + f.width;
      }
    }
  }
}

// Any bytes at all, in every record the layouts tell apart, come back the same through the text.
TEST(FileKinds, EveryKindComesBackByteForByteThroughTheText) {
  std::mt19937 random(20240611);
  const auto kinds = recordKinds();
  ASSERT_EQ(kinds.size(), 30u);
  for (const FileKind* k : kinds) {
    for (size_t tail : {size_t{0}, size_t{1}, size_t{k->recordLength - 1u}}) {
      const size_t records = 12;
      std::string bytes(records * k->recordLength + tail, '\0');
      for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
      bytes.replace(2 * k->recordLength, k->recordLength, std::string(k->recordLength, k->fill));
      const ExportedText e = exportShopText(*k, "FILE.DAT", bytes);
      const ImportedFile back = importShopText(e.text, "export", allFileKinds());
      ASSERT_TRUE(back.ok()) << k->name << ": " << back.errors.front().describe();
      EXPECT_EQ(back.kind, k);
      EXPECT_EQ(back.bytes, bytes) << k->name << " with a tail of " << tail;
      EXPECT_EQ(back.bytes, importShopText(exportShopText(*k, "FILE.DAT", bytes, {.dump = true}).text, "dump",
                                           allFileKinds())
                                .bytes)
          << k->name;
    }
  }
}

TEST(FileKinds, KindsAreFoundByNameFileNameOrPattern) {
  EXPECT_EQ(fileKindNamed("Cost File"), fileKindNamed("cost file"));
  EXPECT_EQ(fileKindNamed("no such kind"), nullptr);
  struct Case {
    const char* fileName;
    const char* kind;  // nullptr: none
  };
  const Case cases[] = {
      {"COSTFILE.DAT", "cost file"},
      {"/srv/shop/costfile.dat", "cost file"},
      {"C:\\EST\\STOCKCAT.DAT", "stock catalogue"},
      {"speedmod.DAT", "speed model"},
      {"MULTISTK.11", "multi-part cost file"},
      {"multistk. 7", "multi-part cost file"},
      {"00001234.06", "part summary"},
      {"PURGE.DAT", "free-slot list"},
      {"quote.dat", "quote file"},
      {"QUOTEDET.DAT", "quote detail file"},
      {"QUOTEIDX.DAT", "quote index file"},
      {"QUOTENUM.DAT", "number counter"},
      {"TYPERATE.DAT", "typesetting rate file"},
      {"COPIER.DAT", "copier prices"},
      {"STOCK.DAT", "stock file"},
      {"ARTRATE.DAT", "art rate file"},
      {"drvespec.dat", "path table"},
      {"CURSOR.MON", "colour file"},
      {"kvmacro.dat", "settings file"},
      {"estsuite.cfg", "workstation settings"},
      {"LED00012.DAT", "ledger file"},
      {"led99999.dat", "ledger file"},
      {"LEDGER.DAT", "ledger directory"},
      {"LEDGER.NDX", "ledger index"},
      {"LED123.DAT", nullptr},
      {"KVVENDOR.DAT", "vendor catalogue file"},
      {"CATEGORY.DAT", "front-desk categories"},
      {"productA.dat", "front-desk products"},
      {"PRODUCT7.DAT", "front-desk products"},
      {"productAB.dat", nullptr},
      {"KVCUST", "customer source"},
      {"korventa.idx", "customer index"},
      {"KORVENTA.CLI", "client file"},
      {"C:\\KIS\\DATA\\MASTER.DTA", "customer master"},
      {"CUSTOMER.NDX", "customer name index"},
      {"customer.fil", "customer file"},
      {"CUSTRAND.NDX", "customer report index"},
      {"CUSTRAND.DAT", "customer report"},
      {"STCODE", "tax code list"},
      {"SALESMAN.DAT", "salesman file"},
      {"NOTES.DOC", nullptr},
  };
  for (const Case& c : cases) {
    const FileKind* k = fileKindForFileName(c.fileName);
    if (!c.kind) {
      EXPECT_EQ(k, nullptr) << c.fileName;
    } else {
      ASSERT_NE(k, nullptr) << c.fileName;
      EXPECT_EQ(k->name, c.kind) << c.fileName;
    }
  }
}

TEST(FileKinds, PatternsMatchAsDosNamesDo) {
  EXPECT_TRUE(fileNameMatches("multistk.*", "MULTISTK.AB"));
  EXPECT_TRUE(fileNameMatches("*.??", "x.12"));
  EXPECT_FALSE(fileNameMatches("*.??", "x.123"));
  EXPECT_TRUE(fileNameMatches("a*b*c", "aXXbYbc"));
  EXPECT_FALSE(fileNameMatches("a*b*c", "aXXbYbcd"));
  EXPECT_TRUE(fileNameMatches("*", ""));
  EXPECT_FALSE(fileNameMatches("?", ""));
}

TEST(FileKinds, AShopsPathTableNamesItsFilesWhateverTheyAreCalled) {
  std::array<std::string, 39> table;
  table[13] = "C:\\DATA\\PRICES.DAT";
  table[15] = "c:\\data\\paper.dat";
  const FileKind* cost = fileKindInPathTable(table, "/shop/prices.dat");
  ASSERT_NE(cost, nullptr);
  EXPECT_EQ(cost->name, "cost file");
  ASSERT_NE(fileKindInPathTable(table, "PAPER.DAT"), nullptr);
  EXPECT_EQ(fileKindInPathTable(table, "PAPER.DAT")->name, "stock file");
  EXPECT_EQ(fileKindInPathTable(table, "OTHER.DAT"), nullptr);
}

}  // namespace
}  // namespace est
