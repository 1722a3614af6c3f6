/*
 * Asks for the maintenance password in a drawn box and compares it with the one kept in the cost
 * file. A caller first fetches the stored text with readMaintenancePassword and hands it to
 * askMaintenancePassword, which reads the keys, shows an "x" for each and answers true or false.
 * The box is left on the screen when it returns, so clearing it is up to the caller.
 */
#include "modules/maintenance_password.h"

#include <optional>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/record_file.h"
#include "shared/cost_file.h"

namespace est {

namespace {

// The back picture, from column c - 6 and row r - 2, one line a row.
constexpr std::string_view kBackPicture[] = {
    "╓──────────────────────────╖",
    "║ ╓────────────────────────╨─╖",
    "╟─║ ╓────────────────────────╨─╖",
    "║ ╟─║ ╓────────────────────────╨─╖",
    "║ ║ ╟─║                          ║",
    "║ ║ ║ ╟──                      ──╢",
    "║ ║ ║ ║                          ║",
    "╟─║ ║ ║                          ║",
    "║ ╟─║ ║                          ║",
    "╙─║ ╟─║                          ║",
    "  ╙─║ ╟──                      ──╢",
    "    ╙─║                          ║",
    "      ╙──────────────────────────╜",
};
// The front picture, from column c and row r + 1.
constexpr std::string_view kFrontPicture[] = {
    "╔═══════════════════════════╗",
    "║ * File Maintenance Area * ║",
    "║ ╔═══════════════════════╗ ║",
    "║ ║  After Entering Your  ║ ║",
    "║ ║ Password, Hit Return. ║ ║",
    "║ ║                       ║ ║",
    "║ ║ Enter Password Below  ║ ║",
    "║ ║      ___________      ║ ║",
    "║ ╚═══════════════════════╝ ║",
    "╚═══════════════════════════╝",
};
constexpr int kBackColumnOffset = -6;
constexpr int kBackRowOffset = -2;
// The front picture starts on row r + 1 and the back one on r - 2; with 10 and 13 lines both end
// on row r + 10.
constexpr int kFrontRowOffset = 1;
// The eighth line of the front picture holds the underscores, from its tenth character on, which
// puts the entry at row r + 8 and column c + 9.
constexpr int kEntryRowOffset = 8;
constexpr int kEntryColumnOffset = 9;

// What was typed against the stored password; an extended key matches no character of it.
bool matches(const std::vector<Key>& entry, std::string_view stored) {
  std::string typed;
  for (const Key k : entry) {
    // Refused before the cast, which could otherwise cut an extended key down to an ordinary
    // character.
    if (keys::isExtended(k)) return false;
    typed.push_back(static_cast<char>(k));
  }
  return passwordEntryAccepted(stored, typed);
}

// The back picture goes first, since the front one covers part of it.
void drawBox(Console& console, int column, int row) {
  int r = row + kBackRowOffset;
  for (std::string_view line : kBackPicture)
    console.printAt(r++, column + kBackColumnOffset, cp437FromUtf8(line));
  r = row + kFrontRowOffset;
  for (std::string_view line : kFrontPicture) console.printAt(r++, column, cp437FromUtf8(line));
}

}  // namespace

std::string readMaintenancePassword(const DosPaths& paths) {
  const std::optional<std::string> bytes = readWholeFile(paths.resolve(kCostFileName));
  // Records are numbered from 1, so the first starts at offset 0.
  const size_t offset = static_cast<size_t>(CostRecord::kPassword - 1) * kCostFileRecordLength;
  // A missing file and one that ends before this record both give an empty text. A record cut
  // short by the end of the file is still passed on.
  if (!bytes || bytes->size() <= offset) return {};
  return storedPassword(std::string_view(*bytes).substr(offset, kCostFileRecordLength));
}

bool askMaintenancePassword(Console& console, const ColorTable& colors, int column, int row,
                            std::string_view storedPassword, PasswordBoxCopy copy) {
  // Column 0 replaces the row as well, whatever row was given.
  if (column == 0) {
    column = kPasswordBoxColumn;
    row = kPasswordBoxRow;
  }
  useColors(console, colors, ColorRole::kData);
  drawBox(console, column, row);
  const int entryRow = row + kEntryRowOffset;
  const int entryColumn = column + kEntryColumnOffset;
  std::vector<Key> entry;
  for (;;) {
    console.locate(entryRow, entryColumn + static_cast<int>(entry.size()), true);
    const Key k = console.readKey();
    if (k == keys::kEsc) return false;
    if (k == keys::kEnter || k == '\n') break;
    console.printAt(entryRow, entryColumn + static_cast<int>(entry.size()), "x");
    // There is no correcting: Backspace and the arrows are added to the entry like any other key
    // and show an "x".
    entry.push_back(k);
    // One key too many ends the entry at once, without waiting for Enter and without a comparison.
    if (entry.size() > kLongestPasswordEntry) {
      console.tone(PasswordTones::kTooLong, PasswordTones::kTicks);
      return false;
    }
  }
  if (matches(entry, storedPassword)) {
    console.tone(PasswordTones::kOpened, PasswordTones::kTicks);
    return true;
  }
  // The length only chooses the tone, and only for the QuoteFiling copy; the answer is false
  // either way.
  const bool tooShort = entry.size() < kShortestPasswordEntry;
  console.tone(tooShort && copy == PasswordBoxCopy::QuoteFiling
                   ? PasswordTones::kTooShortQuoteFiling
                   : PasswordTones::kRefused,
               PasswordTones::kTicks);
  return false;
}

}  // namespace est
