#pragma once
// A shop directory with a stock file and its catalogue, for the Stock Manager and inventory
// modifications: items written field by field, the bytes no field owns filled with a pattern so
// that a test sees whether they are kept.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "modules/stock_maintenance.h"
#include "platform/record_file.h"
#include "platform/virtual_console.h"
#include "shared/record_layout.h"
#include "shared/stock_file.h"
#include "support/temp_dir.h"

namespace est::testsupport {

struct StockItemValues {
  int number = 7;
  float mPerCarton = 0.5f;
  float cartons = 40;  // current and on hand alike
  std::array<float, 4> costs = {0, 40, 36, 32};
  std::array<float, 4> breaks = {0, 1, 4, 16};
  std::string description = "60# OFFSET WHITE";
  std::string size = "23x35";
  float weight = 120;
  float caliper = 0.0045f;
  float marchUsage = 3;
};

inline std::string stockRecord(const StockItemValues& v) {
  std::string rec(kStockRecordLength, '\0');
  for (size_t i = StockField::kReservedOffset;
       i < size_t{StockField::kReservedOffset} + StockField::kReservedLength; ++i)
    rec[i] = static_cast<char>(0xA0 + i % 16);
  writeNumber(rec, StockField::kStockNo, static_cast<float>(v.number));
  writeNumber(rec, StockField::kWeightPerM, v.weight);
  writeNumber(rec, StockField::kSubstance, 60);
  writeNumber(rec, StockField::kSpareValue1, 1.5f);
  writeNumber(rec, StockField::kStockCaliper, v.caliper);
  writeNumber(rec, StockField::kMPerCarton, v.mPerCarton);
  writeNumber(rec, StockField::kCostPerM1, v.costs[1]);
  writeNumber(rec, StockField::kCostPerM2, v.costs[2]);
  writeNumber(rec, StockField::kCostPerM3, v.costs[3]);
  writeNumber(rec, StockField::kCartonsOnHand, v.cartons);
  writeText(rec, StockField::kStockNoText, std::to_string(v.number));
  writeText(rec, StockField::kDescription, v.description);
  writeText(rec, StockField::kParentSize, v.size);
  writeText(rec, StockField::kStockColor, "WHITE");
  writeText(rec, StockField::kSpareText2, "SPARE TEXT");
  writeNumber(rec, StockField::kSpareValue2, 2.5f);
  writeNumber(rec, StockField::kCurrentCartons, v.cartons);
  writeNumber(rec, StockField::kCartonBreak1, v.breaks[1]);
  writeNumber(rec, StockField::kCartonBreak2, v.breaks[2]);
  writeNumber(rec, StockField::kCartonBreak3, v.breaks[3]);
  writeNumber(rec, StockField::kUsage[2], v.marchUsage);
  writeText(rec, StockField::kRecordEnd, kStockRecordEnd);
  return rec;
}

struct StockShop {
  TempDir dir;
  PathTable pathTable;

  // Slots 1..slots, every one a never-used slot until an item is put there; STOCKCAT.DAT allows
  // the Stock Manager and inventory modifications up to the given numbers.
  explicit StockShop(int slots = 30, int managerLimit = 30, int modificationsLimit = 20) {
    pathTable[PathEntry::kStockFile] = "C:\\STOCK.DAT";
    RecordFile file(stockPath(), kStockFileRecordLength);
    file.write(slots, std::string(kStockRecordLength, '\0'));
    writeCatalogue(std::to_string(managerLimit), std::to_string(modificationsLimit));
  }
  std::string stockPath() const { return dir / "STOCK.DAT"; }
  void writeCatalogue(const std::string& field2, const std::string& field4) const {
    std::string rec(kStockCatalogueRecordLength, ' ');
    writeText(rec, StockCatalogueField::kFields[0], "1");
    writeText(rec, StockCatalogueField::kFields[1], field2);
    writeText(rec, StockCatalogueField::kFields[3], field4);
    writeFileAtomically(dir / "STOCKCAT.DAT", rec);
  }
  void put(const StockItemValues& v) const {
    RecordFile file(stockPath(), kStockFileRecordLength);
    file.write(v.number, stockRecord(v));
  }
  std::string record(int n) const {
    RecordFile file(stockPath(), kStockFileRecordLength);
    return file.read(n);
  }
  StockItem item(int n) const { return readStockItem(record(n)); }
  std::string stockFileBytes() const { return readWholeFile(stockPath()).value_or(""); }
};

// The virtual console that runs something of the test's own when the program asks for the key
// after `keysBefore` scripted keys: another station's work, say, while this one waits.
class InterruptingConsole : public VirtualConsole {
 public:
  void at(int keysBefore, std::function<void()> action) {
    at_ = keysBefore;
    action_ = std::move(action);
  }

 protected:
  Key rawKey(bool block) override {
    if (block && action_ && keysRead() == at_) {
      auto action = std::move(action_);
      action_ = nullptr;
      action();
    }
    return VirtualConsole::rawKey(block);
  }

 private:
  int at_ = -1;
  std::function<void()> action_;
};

}  // namespace est::testsupport
