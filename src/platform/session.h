#pragma once
// The process-level facts a program of the suite starts from: its environment, the current
// directory (the shop directory) and a private place for the session's hand-over file.
#include <optional>
#include <string>
#include <vector>

namespace est {

std::optional<std::string> environmentVariable(const std::string& name);
void setEnvironmentVariable(const std::string& name, const std::string& value);
std::string currentDirectory();
// Raises 76 (path not found) when the directory cannot be entered.
void changeDirectory(const std::string& dir);
// Absolute form of a path (relative to the current directory); the path need not exist.
std::string absolutePath(const std::string& path);
// The user's private hand-over directory: $XDG_RUNTIME_DIR/estsuite when that runtime directory
// is the user's own, else estsuite-UID in the temporary folder ($TMPDIR, else /tmp). The hand-over
// file carries path-table items that are run, so nobody else may write there: the directory is
// created with mode 0700, and one that exists must be a directory (not a link) of this user that
// no one else may enter; otherwise error 70 says why. It is never the shop directory.
std::string privateHandoverDirectory();
// Empty when dir is such a private directory, else why it is not.
std::string whyNotPrivate(const std::string& dir);
// A new, unique file name for a session's hand-over file in the private hand-over directory. The
// file itself is not created.
std::string newSessionStatePath();
// True when standard input and output are a terminal.
bool onTerminal();
// The names of the regular files in a directory, sorted; empty when it cannot be read.
std::vector<std::string> listFiles(const std::string& dir);
// The names of the directories in a directory (hidden ones left out), sorted.
std::vector<std::string> listDirectories(const std::string& dir);
// Creates a directory and its parents; raises 76 when that is not possible.
void makeDirectories(const std::string& dir);
int processId();
// A write past the file size the system allows fails with error 61 (disk full), as the programs'
// handlers expect, instead of ending the program in the middle of it.
void ignoreFileSizeSignal();

}  // namespace est
