#include "launcher/launcher.h"

#include "modules/erase.h"

#include "platform/error.h"
#include "platform/programs.h"
#include "platform/record_file.h"
#include "shared/startup_files.h"

namespace est {

std::array<float, 19> defaultColourTable() { return standardColourTable(); }

namespace {

// One of the shop's small text files, read with the bound of its kind; a FIFO, a device or a
// runaway file in its place is a note, not a wait or a read without end.
std::optional<std::string> readShopText(const DosPaths& paths, const std::string& name,
                                        std::vector<std::string>& notes) {
  try {
    return readWholeFile(paths.resolve(name), kTextFileLimit);
  } catch (const BasicError& e) {
    notes.push_back(e.plain().empty() ? name + " cannot be read (error " + std::to_string(e.number()) + ")."
                                      : e.plain() + ".");
    return std::nullopt;
  }
}

}  // namespace

LaunchPreparation prepareLaunch(const DosPaths& paths, const Settings& settings) {
  LaunchPreparation prep;
  SharedState& s = prep.state;

  std::vector<std::string> refused;
  auto spec = readShopText(paths, "drvespec.dat", refused);
  prep.notes.insert(prep.notes.end(), refused.begin(), refused.end());
  if (!spec) {
    prep.notes.push_back("There is no path table drvespec.dat in " + paths.shopDir() +
                         ": this is not a shop directory.");
    return prep;
  }
  PathTableFile table = readPathTable(*spec);
  s.pathTable = table.entries;
  if (!table.complete()) {
    prep.notes.push_back("drvespec.dat holds " + std::to_string(table.itemsRead) +
                         " of its 39 items; the rest are empty.");
  }
  if (s.pathTable[PathEntry::kWorksheetProgram].empty()) {
    prep.notes.push_back("drvespec.dat names no worksheet program (item 4).");
    return prep;
  }

  const std::string colourName = colourFileName(settings.display);
  s.colorTable = defaultColourTable();
  refused.clear();
  if (auto colours = readShopText(paths, colourName, refused)) {
    size_t n = readColourFile(*colours, s.colorTable);
    if (n < kColourFileNumbers) {
      prep.notes.push_back(colourName + " holds " + std::to_string(n) + " of its 19 numbers.");
    }
  } else if (refused.empty()) {
    prep.notes.push_back("There is no " + colourName + "; the standard colours are used.");
  } else {
    prep.notes.push_back(refused.front() + " The standard colours are used.");
  }

  s.defaultDueDate = settings.get("due-date").value_or("");
  // A new session starts from the shop's defaults, as after the erase command: the worksheet
  // the estimator opens first already holds the shop's mark-ups, press and stock defaults.
  if (const std::string cost = s.pathTable[PathEntry::kCostFile];
      !cost.empty() && fileExists(paths.resolve(cost))) {
    try {
      RecordFile costFile(paths.resolve(cost), kCostFileRecordLength);
      eraseWorksheet(s, EraseKind::Full, [&costFile](int64_t n) { return costFile.read(n); });
    } catch (const BasicError& e) {
      prep.notes.push_back("The cost file " + cost + " could not be read (error " +
                           std::to_string(e.number()) + "); the worksheet starts empty.");
    }
  }
  s.networkSetting() = settings.get("network").value_or("Single User");
  if (auto n = settings.get("stock-records")) {
    s.stockRecordCount = static_cast<float>(std::atof(n->c_str()));
  } else if (auto stock = s.pathTable[PathEntry::kStockFile]; !stock.empty()) {
    // The highest inventory number is the last record of the stock file (256-byte records).
    RecordFile f;
    if (fileExists(paths.resolve(stock))) {
      f = RecordFile(paths.resolve(stock), static_cast<int>(kStockRecordLength));
      s.stockRecordCount = static_cast<float>(f.recordCount());
    }
  }
  s.estimateMode = 0;
  s.returnCode.clear();
  prep.ok = true;
  return prep;
}

ProgramCensus takeCensus(const ProgramRunner& runner, const SharedState& state) {
  ProgramCensus c;
  const std::string names[] = {state.pathTable[PathEntry::kWorksheetProgram],
                               state.pathTable[PathEntry::kCalculationProgram], "TOLVANEX", "HESTRIKO",
                               "DORNAV"};
  for (const auto& n : names) {
    (runner.locate(n).empty() ? c.missing : c.present).push_back(programBaseName(n));
  }
  return c;
}

}  // namespace est
