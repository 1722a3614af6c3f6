#pragma once
// The file-maintenance password box of FF, which guards the Stock Manager, inventory
// modifications and the file-maintenance program. The password is the shop's own, kept in
// record 22 of COSTFILE.DAT by the set-up program; no program holds one. What is typed shows as
// "x" only; neither the entry nor the stored password is kept, written or shown anywhere.
#include <cstdint>
#include <string>
#include <string_view>

#include "modules/screen_lines.h"
#include "platform/console.h"
#include "platform/dos_paths.h"

namespace est {

// The worksheet program's box and the quote filing program's copy differ in one tone: the one
// of an entry shorter than five characters.
enum class PasswordBoxCopy : uint8_t { Worksheet, QuoteFiling };

struct PasswordTones {
  static constexpr int kTooLong = 135;      // the ninth character
  static constexpr int kRefused = 130;      // a wrong entry (and a short one in the worksheet)
  static constexpr int kTooShortQuoteFiling = 131;
  static constexpr int kOpened = 150;
  static constexpr double kTicks = 5;
};

// The box's usual place (a column of 0 asks for it).
inline constexpr int kPasswordBoxColumn = 31;
inline constexpr int kPasswordBoxRow = 7;

// The stored password: record 22 of COSTFILE.DAT in the current directory (the shop's). Empty
// when the file or the record is not there.
std::string readMaintenancePassword(const DosPaths& paths);

// Draws the box at column, row (column 0: the usual place) in the data colours and reads the
// entry; true when it opens the maintenance area: five to eight characters equal to the start
// of the stored password, case counting. A stored password that is blank opens nothing.
bool askMaintenancePassword(Console& console, const ColorTable& colors, int column, int row,
                            std::string_view storedPassword, PasswordBoxCopy copy);

}  // namespace est
