#pragma once
// The front desk catalogue: category.dat (33-byte records 1-28, a one-character key and the
// category name) and one product file per category, "product" + key + ".dat" (29-byte records
// 1-14, the product name and, as 4 characters of text, the quote slot whose saved quotation is
// the product's estimate). The suite only reads them.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "shared/file_kind.h"
#include "shared/record_layout.h"

namespace est {

inline constexpr const char* kCategoryFileName = "category.dat";
inline constexpr uint16_t kCategoryRecordLength = 33;
inline constexpr uint16_t kProductRecordLength = 29;
inline constexpr int kCategoryCount = 28;
inline constexpr int kProductCount = 14;

struct CategoryField {
  static constexpr Field kKey{"key", 0, 1, Encoding::Text};
  static constexpr Field kName{"name", 1, 32, Encoding::Text};
};

struct ProductField {
  static constexpr Field kUnused{"unused", 0, 1, Encoding::Text};
  static constexpr Field kName{"name", 1, 24, Encoding::Text};
  static constexpr Field kSlot{"slot", 25, 4, Encoding::Text};
};

extern const RecordLayout kCategoryLayout;
extern const RecordLayout kProductLayout;
const FileKind& categoryFileKind();
const FileKind& productFileKind();

struct FrontDeskCategory {
  char key = ' ';
  std::string name;  // 32 characters as stored
};

struct FrontDeskProduct {
  std::string name;  // 24 characters as stored
  std::string slot;  // 4 characters as stored
  // An entry whose first character is below "!" is empty.
  bool empty() const { return name.empty() || static_cast<unsigned char>(name[0]) < '!'; }
};

// Records 1-28 and 1-14; records the file does not hold read as blanks.
std::array<FrontDeskCategory, kCategoryCount> readCategories(std::string_view fileBytes);
std::array<FrontDeskProduct, kProductCount> readProducts(std::string_view fileBytes);

// The product file of a category key: "productA.dat" for A. A key that is not a printable
// character, or that would name a directory (/, \, :, .), names no file.
std::optional<std::string> productFileName(char key);

}  // namespace est
