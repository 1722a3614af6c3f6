#pragma once
// Renames and deletions are entries of a directory: they survive a power cut only once the
// directory itself is on the disk.
#include <string>

namespace est {

// Syncs the directory that holds hostPath. A directory that cannot be synced (a file system
// without the call) is no error: the renames are then as safe as that file system makes them.
void syncDirectoryOf(const std::string& hostPath);

}  // namespace est
