#include "shared/stock_file.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include <stdlib.h>

#include <filesystem>

#include "platform/error.h"

namespace est {
namespace {

std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}
std::string nuls(size_t n) { return std::string(n, '\0'); }

// Item 7, written field by field into a record of zero bytes: 60# offset, 500 sheets a carton.
std::string writtenItem() {
  std::string rec = nuls(256);
  writeNumber(rec, StockField::kStockNo, 7);
  writeNumber(rec, StockField::kWeightPerM, 20);
  writeNumber(rec, StockField::kSubstance, 10);
  writeNumber(rec, StockField::kStockCaliper, 0.0625f);
  writeNumber(rec, StockField::kMPerCarton, 0.5f);
  writeNumber(rec, StockField::kCostPerM1, 45);
  writeNumber(rec, StockField::kCostPerM2, 40);
  writeNumber(rec, StockField::kCostPerM3, 36);
  writeNumber(rec, StockField::kCartonsOnHand, 12.5f);
  writeText(rec, StockField::kStockNoText, "0007/");
  writeText(rec, StockField::kDescription, "60# OFFSET WHITE");
  writeText(rec, StockField::kParentSize, "23x35");
  writeText(rec, StockField::kStockColor, "WHITE");
  writeNumber(rec, StockField::kCurrentCartons, 12.5f);
  writeNumber(rec, StockField::kCartonBreak2, 2);
  writeNumber(rec, StockField::kCartonBreak3, 8);
  writeNumber(rec, StockField::kUsage[2], 3);  // March
  writeText(rec, StockField::kRecordEnd, kStockRecordEnd);
  return rec;
}

const std::string kItemBytes = bytes({0x07, 0x00}) +        // stock number 7
                               bytes({0, 0, 0x20, 0x85}) +  // weight/M 20
                               bytes({0, 0, 0x20, 0x84}) +  // substance 10
                               nuls(16) +  // mark-up modifier, speed %2, spare, speed %1
                               bytes({0, 0, 0, 0x7d}) +     // caliper 0.0625
                               bytes({0, 0, 0, 0x80}) +     // M per carton 0.5
                               bytes({0, 0, 0x34, 0x86}) +  // cost/M 45
                               bytes({0, 0, 0x20, 0x86}) +  // cost/M 40
                               bytes({0, 0, 0x10, 0x86}) +  // cost/M 36
                               bytes({0, 0, 0x48, 0x84}) +  // cartons on hand 12.5
                               "0007/ "
                               "60# OFFSET WHITE      "
                               "23x35        "
                               "WHITE  " +
                               nuls(27) +                   // spare texts
                               nuls(4) +                    // spare single
                               bytes({0, 0, 0x48, 0x84}) +  // current cartons 12.5
                               bytes({0, 0, 2, 0, 8, 0}) +  // carton breaks 0, 2, 8
                               nuls(8) + bytes({0, 0, 0x40, 0x82}) + nuls(36) +  // usage: March 3
                               nuls(67) + "\r\n";

TEST(StockFile, RecordBytesOfOneItem) {
  ASSERT_EQ(kItemBytes.size(), 256u);
  EXPECT_EQ(writtenItem(), kItemBytes);
  EXPECT_EQ(stockFileKind().layoutFor(3), &kStockLayout);
  EXPECT_EQ(kStockLayout.find("usageMarch")->offset, 147);
  EXPECT_EQ(stockFileKind().fill, '\0');

  const StockItem item = readStockItem(kItemBytes);
  EXPECT_EQ(item.stockNo(), 7);
  EXPECT_EQ(item.values[2], 20);
  EXPECT_EQ(item.values[8], 0.0625f);
  EXPECT_EQ(item.mPerCarton(), 0.5f);
  EXPECT_EQ(item.costPerM(1), 45);
  EXPECT_EQ(item.costPerM(3), 36);
  EXPECT_EQ(item.values[13], 12.5f);
  EXPECT_EQ(item.currentCartons(), 12.5f);
  EXPECT_EQ(item.cartonBreak(1), 0);
  EXPECT_EQ(item.cartonBreak(3), 8);
  EXPECT_EQ(item.texts[1], "0007/ ");
  EXPECT_EQ(item.description(), "60# OFFSET WHITE      ");
  EXPECT_EQ(item.parentSize(), "23x35        ");
  EXPECT_EQ(item.texts[4], "WHITE  ");
  EXPECT_EQ(item.monthlyUsage[3], 3);
  EXPECT_EQ(item.monthlyUsage[4], 0);
}

TEST(StockFile, LiveItemsHoldTheirOwnNumber) {
  EXPECT_TRUE(isLiveStockItem(kItemBytes, 7));
  EXPECT_FALSE(isLiveStockItem(kItemBytes, 8));
  EXPECT_FALSE(isLiveStockItem(nuls(256), 0));
  EXPECT_FALSE(isLiveStockItem("", 1));  // past the end of the file
  std::string negative = kItemBytes;
  writeNumber(negative, StockField::kStockNo, -7);
  EXPECT_FALSE(isLiveStockItem(negative, -7));
}

TEST(StockFile, LoadingIntoTheStateReplacesCartonBreaksOfZero) {
  struct Case {
    int stored[3];
    float loaded[3];
  };
  const Case cases[] = {
      {{0, 0, 0}, {1, 4, 16}},
      {{0, 2, 8}, {1, 2, 8}},
      {{3, 0, 0}, {3, 4, 16}},
      {{2, 5, 9}, {2, 5, 9}},
  };
  for (const Case& c : cases) {
    std::string rec = kItemBytes;
    writeNumber(rec, StockField::kCartonBreak1, static_cast<float>(c.stored[0]));
    writeNumber(rec, StockField::kCartonBreak2, static_cast<float>(c.stored[1]));
    writeNumber(rec, StockField::kCartonBreak3, static_cast<float>(c.stored[2]));
    SharedState state;
    loadStockIntoState(state, rec);
    EXPECT_EQ(state.stockValues[16], c.loaded[0]);
    EXPECT_EQ(state.stockValues[17], c.loaded[1]);
    EXPECT_EQ(state.stockValues[18], c.loaded[2]);
  }
}

TEST(StockFile, LoadingIntoTheStateFillsValuesTextsAndTheBuffer) {
  SharedState state;
  state.stockValues[14] = 99;  // the Stock Manager's own, not the state's
  loadStockIntoState(state, kItemBytes);
  EXPECT_EQ(state.stockFieldBuffers, kItemBytes);
  EXPECT_EQ(state.stockNumber(), 7);
  EXPECT_EQ(state.stockValues[2], 20);
  EXPECT_EQ(state.stockValues[3], 10);
  EXPECT_EQ(state.stockCaliper(), 0.0625f);
  EXPECT_EQ(state.stockValues[9], 0.5f);
  EXPECT_EQ(state.stockValues[10], 45);
  EXPECT_EQ(state.stockValues[12], 36);
  EXPECT_EQ(state.stockValues[13], 12.5f);
  EXPECT_EQ(state.stockValues[14], 99);
  EXPECT_EQ(state.stockValues[15], 0);
  EXPECT_EQ(state.stockTexts[1], "0007/ ");
  EXPECT_EQ(state.stockTexts[2], "60# OFFSET WHITE      ");
  EXPECT_EQ(state.stockTexts[3], "23x35        ");
  EXPECT_EQ(state.stockTexts[4], "WHITE  ");
}

TEST(StockFile, ATruncatedRecordLoadsAsZerosAndBlanks) {
  SharedState state;
  loadStockIntoState(state, kItemBytes.substr(0, 40));
  EXPECT_EQ(state.stockNumber(), 7);
  EXPECT_EQ(state.stockValues[10], 45);
  EXPECT_EQ(state.stockValues[11], 0);  // cut off
  EXPECT_EQ(state.stockValues[16], 1);
  EXPECT_EQ(state.stockTexts[2], nuls(22));
  EXPECT_EQ(state.stockFieldBuffers.size(), 256u);
}

TEST(StockFile, WriteKeepsEveryByteItDoesNotChangeAndEndsWithCrLf) {
  // A record as another program left it: reserved bytes in use, an MBF zero with stray mantissa
  // bits, NUL-padded text and no CR LF yet.
  std::string asRead = kItemBytes;
  for (int i = 0; i < 67; ++i) asRead[187 + i] = static_cast<char>(0x41 + i % 50);
  asRead.replace(18, 4, bytes({0x12, 0x34, 0x56, 0x00}));
  asRead.replace(98, 10, std::string("ab\0\0\0\0\0\0\0\0", 10));
  asRead.replace(254, 2, nuls(2));

  StockItem item = readStockItem(asRead);
  EXPECT_EQ(encodeStockItem(item, asRead), asRead.substr(0, 254) + "\r\n");

  // Depleting 5 cartons: both carton counts fall, March's usage rises.
  item.values[13] -= 5;
  item.values[15] -= 5;
  item.monthlyUsage[3] += 5;
  std::string expected = asRead;
  expected.replace(46, 4, bytes({0, 0, 0x70, 0x83}));   // 7.5
  expected.replace(129, 4, bytes({0, 0, 0x70, 0x83}));  // 7.5
  expected.replace(147, 4, bytes({0, 0, 0, 0x84}));     // 8
  expected.replace(254, 2, "\r\n");
  EXPECT_EQ(encodeStockItem(item, asRead), expected);

  item.texts[2] = "70# TEXT NATURAL";
  item.values[16] = 2;
  const std::string revised = encodeStockItem(item, asRead);
  EXPECT_EQ(revised.substr(56, 22), "70# TEXT NATURAL      ");
  EXPECT_EQ(revised.substr(133, 2), bytes({2, 0}));
  EXPECT_EQ(revised.substr(187, 67), asRead.substr(187, 67));
}

TEST(StockFile, WriteOfAShortRecordGivesAWholeRecord) {
  StockItem item;
  item.values[1] = 3;
  const std::string rec = encodeStockItem(item, "");
  EXPECT_EQ(rec.size(), 256u);
  EXPECT_EQ(rec.substr(0, 2), bytes({3, 0}));
  EXPECT_EQ(rec.substr(254), "\r\n");
  item.values[16] = 40000;  // beyond an int16
  EXPECT_THROW(encodeStockItem(item, ""), BasicError);
}

using testsupport::TempDir;

TEST(StockFile, TheRecordWriteIsBracketedByItsLock) {
  TempDir dir;
  const std::string path = dir.path + "/STOCK.DAT";
  RecordFile file(path, kStockFileRecordLength);
  writeStockRecord(file, 7, kItemBytes);
  RecordFile other(path, kStockFileRecordLength);
  EXPECT_EQ(other.read(7), kItemBytes);
  other.lockRecord(7);  // released after the write
  std::string changed = kItemBytes;
  changed[60] = 'X';
  try {
    writeStockRecord(file, 7, changed);
    ADD_FAILURE() << "a record locked elsewhere was written";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.number(), kErrPermissionDenied);
  }
  EXPECT_EQ(other.read(7), kItemBytes);
  other.unlockRecord(7);
}

TEST(StockFile, AnUpdateChangesTheRecordAsItStandsUnderItsLock) {
  TempDir dir;
  const std::string path = dir.path + "/STOCK.DAT";
  RecordFile file(path, kStockFileRecordLength);
  file.write(7, kItemBytes);
  file.write(8, std::string(kStockRecordLength, '\0'));
  FixedClock clock;
  RecordFile other(path, kStockFileRecordLength);
  const std::optional<StockItem> written = updateStockRecord(file, 7, clock, [&](StockItem& item) {
    // Held while the change is made: another station cannot lock the record meanwhile.
    EXPECT_EQ(testsupport::errorOf([&] { other.lockRecord(7); }), kErrPermissionDenied);
    item.values[15] -= 2.5f;
  });
  ASSERT_TRUE(written);
  EXPECT_EQ(written->values[15], 10);
  std::string expected = kItemBytes;
  writeNumber(expected, StockField::kCurrentCartons, 10);
  EXPECT_EQ(other.read(7), expected);
  other.lockRecord(7);  // given back
  other.unlockRecord(7);

  // A slot without a live item is not written, and its lock is given back too.
  bool changed = false;
  EXPECT_FALSE(updateStockRecord(file, 8, clock, [&](StockItem&) { changed = true; }));
  EXPECT_FALSE(changed);
  EXPECT_EQ(other.read(8), std::string(kStockRecordLength, '\0'));
  other.lockRecord(8);
  other.unlockRecord(8);
}

TEST(StockFile, CatalogueRecordAndItsPath) {
  std::string rec(32, ' ');
  writeText(rec, StockCatalogueField::kFields[1], "30");
  writeText(rec, StockCatalogueField::kFields[3], "25");
  EXPECT_EQ(rec, "    30      25  " + std::string(16, ' '));
  EXPECT_EQ(stockCatalogueFileKind().layoutFor(1)->find("stockManagerLimit")->offset, 4);
  const StockCatalogue catalogue = readStockCatalogue(rec);
  EXPECT_EQ(catalogue.stockManagerLimit(), 30);
  EXPECT_EQ(catalogue.modificationsLimit(), 25);
  EXPECT_EQ(readStockCatalogue("").stockManagerLimit(), 0);

  EXPECT_EQ(stockCataloguePath("C:\\EST\\STOCK.DAT"), "C:STOCKCAT.DAT");
  EXPECT_EQ(stockCataloguePath("STOCK.DAT"), "STOCKCAT.DAT");
  EXPECT_EQ(stockCataloguePath("\\\\SERVER\\STOCK.DAT"), "STOCKCAT.DAT");
  EXPECT_EQ(stockCataloguePath(""), "STOCKCAT.DAT");
}

}  // namespace
}  // namespace est
