#include "shared/front_desk_files.h"

namespace est {

namespace {

constexpr Field kCategoryFields[] = {CategoryField::kKey, CategoryField::kName};
static_assert(layoutIsSound(kCategoryFields, kCategoryRecordLength));
constexpr Field kProductFields[] = {ProductField::kUnused, ProductField::kName, ProductField::kSlot};
static_assert(layoutIsSound(kProductFields, kProductRecordLength));

const RecordLayout* categoryLayoutOf(int64_t) { return &kCategoryLayout; }
const RecordLayout* productLayoutOf(int64_t) { return &kProductLayout; }

// Record n (from 1) of a file, blanks where the file ends.
std::string recordOf(std::string_view bytes, size_t n, size_t length) {
  const size_t at = (n - 1) * length;
  std::string record(length, ' ');
  if (at < bytes.size()) {
    const std::string_view held = bytes.substr(at, length);
    record.replace(0, held.size(), held);
  }
  return record;
}

}  // namespace

const RecordLayout kCategoryLayout{"front-desk category", kCategoryRecordLength, kCategoryFields};
const RecordLayout kProductLayout{"front-desk product", kProductRecordLength, kProductFields};

const FileKind& categoryFileKind() {
  static const FileKind kind{"front-desk categories", kCategoryFileName, kCategoryRecordLength, ' ',
                             &categoryLayoutOf};
  return kind;
}

const FileKind& productFileKind() {
  static const FileKind kind{"front-desk products", "product?.dat", kProductRecordLength, ' ',
                             &productLayoutOf};
  return kind;
}

std::array<FrontDeskCategory, kCategoryCount> readCategories(std::string_view bytes) {
  std::array<FrontDeskCategory, kCategoryCount> out;
  for (size_t n = 1; n <= out.size(); ++n) {
    const std::string record = recordOf(bytes, n, kCategoryRecordLength);
    out[n - 1].key = record[0];
    out[n - 1].name = readText(record, CategoryField::kName);
  }
  return out;
}

std::array<FrontDeskProduct, kProductCount> readProducts(std::string_view bytes) {
  std::array<FrontDeskProduct, kProductCount> out;
  for (size_t n = 1; n <= out.size(); ++n) {
    const std::string record = recordOf(bytes, n, kProductRecordLength);
    out[n - 1].name = readText(record, ProductField::kName);
    out[n - 1].slot = readText(record, ProductField::kSlot);
  }
  return out;
}

std::optional<std::string> productFileName(char key) {
  const auto c = static_cast<unsigned char>(key);
  if (c < '!' || c > '~' || key == '/' || key == '\\' || key == ':' || key == '.') return std::nullopt;
  return std::string("product") + key + ".dat";
}

}  // namespace est
