#pragma once
// The demo shop built from its sources into a temporary directory, as `shoptool init` builds it.
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "shared/shop_tool_commands.h"
#include "support/temp_dir.h"

namespace est::testsupport {

inline const std::string kDemoSources = std::string(EST_SOURCE_DIR) + "/shop/demo";

// The demo shop's quote files emptied (its front desk quotations and its customers' quotes gone)
// and its free-slot list with them, for tests that count slots from a shop that has saved nothing
// yet.
inline void emptyDemoQuoteFiles(const std::string& shopPath) {
  for (const char* name : {"QUOTE.DAT", "QUOTEDET.DAT", "QUOTEIDX.DAT"}) {
    std::ofstream(shopPath + "/" + name, std::ios::binary | std::ios::trunc);
  }
  std::ofstream(shopPath + "/purge.dat", std::ios::binary | std::ios::trunc) << " 0        ";
}

struct DemoShop {
  TempDir dir;
  std::string path = dir / "shop";
  DemoShop() {
    std::ostringstream out, err;
    if (runShopTool({"init", path, "--from", kDemoSources}, kDemoSources, out, err) != 0) {
      throw std::runtime_error("the demo shop does not build: " + err.str());
    }
  }
};

}  // namespace est::testsupport
