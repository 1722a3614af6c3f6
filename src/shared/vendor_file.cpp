/*
 * Describes the vendor file's record layout and scans its bytes in order for a vendor code,
 * stopping at the first match.
 */
#include "shared/vendor_file.h"

namespace est {

namespace {

constexpr Field kVendorFields[] = {VendorField::kCode, VendorField::kCommand};
static_assert(layoutIsSound(kVendorFields, kVendorRecordLength));

const RecordLayout* vendorLayoutOf(int64_t) { return &kVendorLayout; }

}  // namespace

const RecordLayout kVendorLayout{"vendor catalogue", kVendorRecordLength, kVendorFields};

const FileKind& vendorFileKind() {
  static const FileKind kind{"vendor catalogue file", kVendorFileName, kVendorRecordLength, ' ',
                             &vendorLayoutOf};
  return kind;
}

VendorLookup findVendorCommand(std::string_view fileBytes, char code) {
  VendorLookup out;
  // Whole records only: 20 bytes give 2 records and the last 2 bytes are ignored.
  const size_t records = fileBytes.size() / kVendorRecordLength;
  for (size_t n = 0; n < records; ++n) {
    const std::string_view record = fileBytes.substr(n * kVendorRecordLength, kVendorRecordLength);
    if (record[0] != code) continue;
    // The trim below compares as unsigned char, since a signed char would make bytes from 128 up
    // negative and cut them too.
    std::string command = readText(record, VendorField::kCommand);
    while (!command.empty() && static_cast<unsigned char>(command.back()) < '!') command.pop_back();
    out.found = true;
    out.command = std::move(command);
    return out;
  }
  return out;
}

}  // namespace est
