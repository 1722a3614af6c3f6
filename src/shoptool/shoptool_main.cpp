// shoptool: the shop's data tool. It builds a shop directory from readable sources (by default
// the demo shop of this source tree), dumps any data file, converts the binary files to text and
// back without loss, and lists the shop's quotes for a spreadsheet.
#include <iostream>
#include <string>
#include <vector>

#include "modules/quote_export.h"
#include "shared/shop_tool_commands.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::ios::sync_with_stdio(false);
  // The export of the quotes scans the quote files with the modules' slot scan; the other
  // commands are the shared layer's own.
  const int status = !args.empty() && args[0] == "quotes"
                         ? est::runQuoteExportCommand(args, std::cout, std::cerr)
                         : est::runShopTool(args, EST_SOURCE_DIR "/shop/demo", std::cout, std::cerr);
  std::cout.flush();
  return status;
}
