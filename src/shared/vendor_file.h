#pragma once
// KVVENDOR.DAT, the vendor catalogue file: 9-byte records, each a one-character vendor code and
// the 8-character command that opens that vendor's paper catalogue. The suite only reads it; the
// worksheet hands the command found to the command shell, so whoever can write this file can make
// the worksheet run a command (the shop directory must be writable only by the shop).
#include <optional>
#include <string>
#include <string_view>

#include "shared/file_kind.h"
#include "shared/record_layout.h"

namespace est {

inline constexpr const char* kVendorFileName = "KVVENDOR.DAT";
inline constexpr uint16_t kVendorRecordLength = 9;

struct VendorField {
  static constexpr Field kCode{"code", 0, 1, Encoding::Text};
  static constexpr Field kCommand{"command", 1, 8, Encoding::Text};
};

extern const RecordLayout kVendorLayout;
const FileKind& vendorFileKind();

struct VendorLookup {
  bool found = false;   // a record has the code
  std::string command;  // its command without the trailing blanks and control bytes; may be empty
};

// The first record whose code is `code` (case-sensitive). A file shorter than one record is not
// used: nothing is found in it.
VendorLookup findVendorCommand(std::string_view fileBytes, char code);

}  // namespace est
