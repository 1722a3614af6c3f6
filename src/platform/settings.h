#pragma once
// The workstation settings of the platform layer: what the old machine had as hardware and DOS
// configuration (printer port, speaker, drive letters, programs outside the suite). They are read
// from text files named estsuite.cfg, one "key = value" per line, "#" starts a comment. Unknown
// keys are kept so that a newer file still reads.
//
// Two files: the shop's, in the shop directory, and the workstation's own, outside the shop
// ($XDG_CONFIG_HOME/estsuite/estsuite.cfg, else ~/.config/estsuite/estsuite.cfg), which is read
// after it and wins. The shop directory is shared by every workstation, and whatever one user can
// write there must not run a program on another's: settings that name a program, a command or a
// directory (program.NAME, printer = command:..., drive.X) are taken from the workstation's own
// file only, and the shop's file holding one is told in `notes`.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace est {

enum class SettingsSource : uint8_t { Shop, Workstation };

struct Settings {
  static constexpr const char* kFileName = "estsuite.cfg";

  // "silent" or "bell": what a speaker tone becomes on the terminal.
  std::string tones = "silent";
  // Destination of the first parallel port: "file:NAME" (relative to the shop directory) or
  // "command:PROGRAM ARG..." (the program is started without a shell and gets the pages on its
  // standard input).
  std::string printer = "file:PRINTER.PRN";
  // "colour" or "mono": the display test that chooses CURSOR.COL or CURSOR.MON.
  std::string display = "colour";
  // Drive letter (upper case) -> directory. A letter without an entry is the shop directory.
  std::map<char, std::string> drives;
  // Program name (upper case, without directory and extension) -> executable path, for the
  // programs outside the suite. Programs of the suite are always the ones beside the running
  // binary.
  std::map<std::string, std::string> programs;
  // Where a relative program path is taken from: the directory of the workstation's file. Empty:
  // relative program paths are not run.
  std::string programDir;
  // Every key as read, including the ones above.
  std::map<std::string, std::string> raw;
  // What was not taken from the files, and why, for the user to see.
  std::vector<std::string> notes;

  // Parses the text of a settings file. Lines that are not "key = value" are ignored; from the
  // shop's file, the workstation settings are left out (with a note).
  static Settings parse(const std::string& text, SettingsSource source = SettingsSource::Workstation);
  // The lines of another file over these settings: later lines win.
  void apply(const std::string& text, SettingsSource source);
  // Reads shopDir/estsuite.cfg, then the workstation's own file; missing files give the
  // defaults. A workstation file that others may write (or that is not the user's) is not read.
  static Settings load(const std::string& shopDir);
  // The workstation's own settings file (it need not exist); empty when there is no home.
  static std::string workstationFile();
  // A key that only the workstation's own file may set.
  static bool isWorkstationKey(const std::string& key, const std::string& value);
  std::optional<std::string> get(const std::string& key) const;
};

}  // namespace est
