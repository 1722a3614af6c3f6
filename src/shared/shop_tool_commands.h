#pragma once
// The commands of the shop's data tool `shoptool`, callable from tests as from its main:
//   init DIR [--from SOURCE] [--force]  build a shop directory from its readable sources
//   dump FILE [--kind NAME]         every record of a file, fields by name with their values
//   export FILE [--kind NAME] [-o OUT]  the file as text (lossless)
//   import TEXT FILE                the binary file of a text
//   synth-quotes DIR N [--seed S] [--force]  N plausible quotes in the shop's quote files
//   check DIR                       the quote files: an interrupted save rolled back, then the
//                                   slots that are not whole, quote numbers twice, and a free-slot
//                                   list that disagrees with the slots (exit 1 when any)
//   quotes DIR [--csv|--json] [--from DATE] [--to DATE]
//                                   every live quote for a spreadsheet: modules/quote_export.h,
//                                   which the tool's main gives the command to (it scans the
//                                   quote files with the slot scan of the modules)
//   kinds                           the kinds of file the tool knows
// init and synth-quotes refuse a directory that already holds a shop, or quotes, unless --force.
// Exit status 0 on success, 1 on a problem (reported naming the file, record and field), 2 on a
// usage error.
#include <ostream>
#include <string>
#include <vector>

namespace est {

// defaultSource: where `init` takes the sources from when --from is not given.
int runShopTool(const std::vector<std::string>& args, const std::string& defaultSource, std::ostream& out,
                std::ostream& err);

}  // namespace est
