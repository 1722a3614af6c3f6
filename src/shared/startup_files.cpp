#include "shared/startup_files.h"

#include <algorithm>

#include "shared/items.h"
#include "shared/numbers.h"

namespace est {

bool macroFileWasRead(const std::optional<std::string>& fileBytes) {
  return fileBytes && fileBytes->size() >= 4;
}

std::vector<std::string> readMacroLines(const std::optional<std::string>& fileBytes) {
  if (!macroFileWasRead(fileBytes)) return {};
  return readItems(*fileBytes, kMaxMacroLines);
}

std::string macroLine(const std::vector<std::string>& lines, int n) {
  if (n < 1 || static_cast<size_t>(n) > lines.size()) return {};
  return lines[n - 1];
}

PathTableFile readPathTable(const std::string& text) {
  PathTableFile table;
  std::vector<std::string> items = readItems(text, table.entries.size());
  table.itemsRead = items.size();
  for (size_t i = 0; i < items.size(); ++i) table.entries[i] = std::move(items[i]);
  return table;
}

size_t readColourFile(const std::string& text, std::array<float, 19>& colorTable) {
  const std::vector<std::string> items = readItems(text, kColourFileNumbers);
  for (size_t i = 0; i < items.size(); ++i) {
    const size_t number = i + 1;
    if (number == 15) continue;  // has no place in the table
    // A file may hold any number, 1E+30 or -1E+30 included, and every reader turns these into
    // integers: held to what an integer takes, the screen code then clamps to the colours.
    colorTable[number < 15 ? number : number - 1] = std::clamp(basicVal(items[i]), -32768.0f, 32767.0f);
  }
  return items.size();
}

std::string colourFileName(const std::string& display) {
  return display == "mono" ? "CURSOR.MON" : "CURSOR.COL";
}

std::array<float, 19> standardColourTable() {
  return {0, 14, 1, 15, 3, 15, 4, 0, 7, 11, 1, 15, 1, 14, 4, 15, 0, 10, 1};
}

std::string drivePrefix(const std::string& pathEntry) {
  if (pathEntry.find(':') == std::string::npos) return {};
  return pathEntry.substr(0, 2);
}

}  // namespace est
