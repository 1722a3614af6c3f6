#pragma once
// DOS file names as the path table and the data files hold them ("C:\EST\COSTFILE.DAT") mapped to
// files of the host: the drive letter to a directory (a setting, the shop directory by default),
// backslashes to slashes, and every name matched case-insensitively against what exists, so a
// shop's old data directory can be copied over unchanged.
#include <string>

#include "platform/settings.h"

namespace est {

class DosPaths {
 public:
  // shopDir is the shop directory (absolute); it is also the current directory of the programs.
  DosPaths(std::string shopDir, const Settings& settings);
  // The host path for a DOS name. A relative name is relative to the shop directory. Existing
  // directories and files are matched without regard to case; a part that does not exist yet keeps
  // the spelling given (so a new file is created with the name as written). A name never leaves
  // its drive's directory: ".." in it, or a link on the way to a place outside, raises 64.
  std::string resolve(const std::string& dosName) const;
  const std::string& shopDir() const { return shopDir_; }

 private:
  std::string shopDir_;
  Settings settings_;
};

// "C:\EST\KORVENTA.EXE" -> "KORVENTA": drive, directories and extension dropped, upper-cased.
std::string programBaseName(const std::string& dosName);

}  // namespace est
