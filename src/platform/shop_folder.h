#pragma once
// Files the programs keep in a folder of the shop directory for people to open (the quotation
// letters in quotes/, the job tickets in tickets/). A file is never written over: each write is
// a new revision beside the earlier ones. Neither the folder nor the file is reached through a
// link, so a link that someone left in the shop cannot send a write elsewhere.
#include <string>

namespace est {

// The name of revision r of a file: base + ext for the first, base + "-" + r + ext after it
// ("Q10245.pdf", "Q10245-2.pdf").
std::string revisionName(const std::string& base, const std::string& ext, int revision);

// Writes bytes as the next free revision of base + ext in shopDir/folder and returns the file's
// name there. The folder is made when it is missing. The file appears whole or not at all: it is
// written and synced under a temporary name first, then given its revision name, which never
// replaces a file another station wrote meanwhile.
//
// folder, base and ext may hold letters, digits, "-", "_" and "." only (no "/" and no ".."),
// else 64. Raises 70 when the shop or the folder may not be written here (a read-only shop), 75
// when the folder is a link or not a directory, 61 when the disk is full, 57 for other failures;
// each with a plain statement of the cause.
std::string writeNewRevision(const std::string& shopDir, const std::string& folder, const std::string& base,
                             const std::string& ext, const std::string& bytes);

}  // namespace est
