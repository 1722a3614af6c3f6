#pragma once
// FR1, the front desk catalogue: a pick list of the shop's product categories (category.dat, two
// halves of 14), then the products of the category chosen (its product file); the product chosen
// names the quote slot whose saved quotation is its estimate.
#include <functional>
#include <string>

#include "modules/screen_lines.h"
#include "platform/console.h"

namespace est {

inline constexpr char kFrontDeskLeft = '\x1b';

// The files are read by name ("category.dat", "productA.dat") through `readShopFile`, which gives
// empty bytes for a file that is not there. Returns kFrontDeskLeft (as a one-character text) when
// the user left the category list, else the chosen product's 4-character slot text (empty when
// there is none). The category list comes back on the category last chosen in this call.
std::string pickFrontDeskProduct(Console& console, const ColorTable& colorTable,
                                 const std::function<std::string(const std::string& name)>& readShopFile);

}  // namespace est
