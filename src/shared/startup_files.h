#pragma once
// The small text files read at start-up: the settings file KVMACRO.DAT, the path-table file
// drvespec.dat and the colour files CURSOR.COL / CURSOR.MON. Pure readers over the file bytes;
// the caller reads the file.
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace est {

inline constexpr size_t kMaxMacroLines = 9;

// KVMACRO.DAT counts as read only when it holds 4 bytes or more (a missing file is created
// empty, and a few stray bytes are no settings). This is `workFlags` 4.
bool macroFileWasRead(const std::optional<std::string>& fileBytes);
// The settings lines 1-9 (element 0 = line 1), each one item of the file; none when the file was
// not read, fewer when it ends first.
std::vector<std::string> readMacroLines(const std::optional<std::string>& fileBytes);
// Line n (1-9), empty when the file had no such line.
std::string macroLine(const std::vector<std::string>& lines, int n);

struct PathTableFile {
  std::array<std::string, 39> entries;  // entries 0-38; those past the end of the file empty
  size_t itemsRead = 0;
  bool complete() const { return itemsRead == entries.size(); }
};
PathTableFile readPathTable(const std::string& text);

// Fills `colorTable` 1-18 from the 19 numbers of a colour file (the 15th number is not used),
// each held to -32768..32767; elements the file does not reach keep their values.
// Returns how many numbers were read.
size_t readColourFile(const std::string& text, std::array<float, 19>& colorTable);
inline constexpr size_t kColourFileNumbers = 19;
// The colour file of a display setting ("mono": CURSOR.MON, anything else CURSOR.COL).
std::string colourFileName(const std::string& display);
// The colours used when the shop has no colour file: white on blue with yellow highlights.
std::array<float, 19> standardColourTable();

// The drive of a path-table entry ("C:" of "C:\EST\KORVENTA"), empty when it names none.
std::string drivePrefix(const std::string& pathEntry);

}  // namespace est
