#pragma once
// The files a calculation reads, over the shop directory: the cost file (path-table entry 13),
// speedmod.dat on the data drive, COPIER.DAT in the current directory, the typesetting rate file
// (entry 17), the art rate file (entry 16) and the stock file (entry 15). Each is read only:
// opened, read whole and closed the first time the calculation asks for it, and kept for the life
// of the sources. A file that is missing (or a path-table entry that is blank) reads as empty
// records.
#include <string>
#include <string_view>

#include "calc/calc_context.h"
#include "platform/dos_paths.h"
#include "shared/shared_state.h"

namespace est {

// Host paths of the files; empty where the path table names none.
struct CalcFilePaths {
  std::string costFile;
  std::string speedModel;
  std::string copier;
  std::string typesettingRate;
  std::string artRate;
  std::string stockFile;
};

CalcFilePaths calcFilePaths(const SharedState& state, const DosPaths& paths, std::string_view dataDrive);

CalcSources calcSourcesFromFiles(const CalcFilePaths& files);

// Record n (from 1) of a file's bytes with the given record length: a record past the end is
// empty, a partial last record is padded with zero bytes.
std::string recordOf(std::string_view fileBytes, int recordLength, int64_t n);

}  // namespace est
