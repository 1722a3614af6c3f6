#pragma once
// The demo shop's worksheet as the worksheet program hands it to the calculation, and VASKEROD
// run by the program driver among stand-ins for the programs it hands over to.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc/calc_files.h"
#include "calc/vaskerod.h"
#include "modules/erase.h"
#include "modules/precalculate.h"
#include "platform/record_file.h"
#include "platform/virtual_platform.h"
#include "shared/startup_files.h"
#include "shared/stock_file.h"
#include "suite/driver.h"
#include "support/demo_shop.h"

namespace est::testsupport {

// The path table of the demo shop, a full erase to its defaults and the stock and layout
// pre-calculated.
struct DemoSession {
  DemoShop shop;
  VirtualPlatform vp{shop.path};
  SharedState s;
  CalcSources files;
  std::string stock;

  DemoSession() {
    const std::optional<std::string> table = readWholeFile(vp.paths.resolve("drvespec.dat"));
    if (!table) throw std::runtime_error("the demo shop has no path table");
    s.pathTable = readPathTable(*table).entries;
    for (int k = 1; k < ColorRole::kCount; ++k) s.colorTable[k] = static_cast<float>(k % 8);
    s.stockRecordCount = 30;
    s.pressCount = 7;
    files = calcSourcesFromFiles(calcFilePaths(s, vp.paths, "C:"));
    eraseWorksheet(s, EraseKind::Full, files.costRecord);
    stock = readWholeFile(vp.paths.resolve(s.pathTable[PathEntry::kStockFile])).value_or("");
    precalculateAgain();
  }

  PrecalcInputs precalcInputs() const {
    PrecalcInputs inputs;
    inputs.costRecord = files.costRecord;
    inputs.speedModelRecord = files.speedModelRecord;
    const std::string bytes = stock;
    inputs.stockRecord = [bytes](int64_t n) { return recordOf(bytes, static_cast<int>(kStockRecordLength), n); };
    return inputs;
  }
  void precalculateAgain() { resolveStockAndPrecalculate(s, precalcInputs()); }

  std::string shopFile(const std::string& name) const { return shop.dir / ("shop/" + name); }
  void writeShopFile(const std::string& name, const std::string& bytes) {
    writeFileAtomically(shopFile(name), bytes, Durability::Transient);
  }
};

// VASKEROD and the programs it may hand over to, each of which just ends.
struct VaskerodSuite {
  ProgramRegistry registry;
  std::vector<std::string> reached;
  explicit VaskerodSuite(VaskerodOptions options = {}) {
    registry.add(kVaskerodName, [options](SharedState& s, Platform& p) { return runVaskerod(s, p, options); });
    for (const char* name : {"KORVENTA", "FRONTDSK", "PG", "TOLVANEX", "WSPRINT", "REPORTS", "JOBTICK",
                             "BIDFORM", "INVOICE"}) {
      registry.add(name, [this, name](SharedState&, Platform&) {
        reached.push_back(name);
        return Handover::exitToShell();
      });
    }
  }
  DriverRun run(SharedState& s, VirtualPlatform& vp) {
    return ProgramDriver(registry).run(kVaskerodName, s, vp.platform());
  }
};

}  // namespace est::testsupport
