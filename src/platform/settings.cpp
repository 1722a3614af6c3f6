/*
 * Builds a Settings object in layers from "key = value" text. load applies the shop's file first
 * and the workstation's second, so a later value overwrites an earlier one. apply does the work
 * line by line: it normalises the key, drops what the shop may not set, records the pair in raw,
 * then fills the matching field. A BasicError from reading a file becomes an entry in notes, so
 * the caller still gets usable settings.
 */
#include "platform/settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include "platform/error.h"
#include "platform/record_file.h"

namespace est {

namespace {

std::string trim(const std::string& s) {
  const char* blanks = " \t\r\n\v\f";
  const auto first = s.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(blanks);
  return s.substr(first, last - first + 1);
}

std::string lowerCase(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string upperCase(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// rfind with position 0 can match only at the start, so the rest of the string is not searched.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

// The value matters for "printer" alone: "file:OUT.PRN" gives false, "command:lp" gives true, and
// so does an empty value.
bool Settings::isWorkstationKey(const std::string& key, const std::string& value) {
  const std::string k = lowerCase(trim(key));
  if (startsWith(k, "program.") || startsWith(k, "drive.")) return true;
  // A printer file stays inside the shop; a print command runs a program.
  return k == "printer" && !startsWith(lowerCase(trim(value)), "file:");
}

Settings Settings::parse(const std::string& text, SettingsSource source) {
  Settings out;
  out.apply(text, source);
  return out;
}

void Settings::apply(const std::string& text, SettingsSource source) {
  std::string body = text;
  // A file saved by a Windows editor may start with a byte order mark.
  if (startsWith(body, "\xEF\xBB\xBF")) body.erase(0, 3);

  std::size_t pos = 0;
  // The last line needs no newline: for "a=1" end becomes 3 and pos 4, which stops the loop.
  // "a=1\n" takes one more pass over an empty line, which is skipped.
  while (pos <= body.size()) {
    std::size_t end = body.find('\n', pos);
    if (end == std::string::npos) end = body.size();
    const std::string line = trim(body.substr(pos, end - pos));
    pos = end + 1;

    if (line.empty() || line[0] == '#') continue;
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    // Keys are case-blind so that "Printer = ..." written by hand still counts.
    const std::string key = lowerCase(trim(line.substr(0, eq)));
    // Only the first "=" splits the line, so a value may hold more of them, as in "printer =
    // command:lp -o a=b".
    const std::string value = trim(line.substr(eq + 1));
    if (key.empty()) continue;
    // This test stands before the store into raw, so get() does not return a refused shop value
    // either.
    if (source == SettingsSource::Shop && isWorkstationKey(key, value)) {
      if (!value.empty()) {
        notes.push_back("The shop's " + std::string(kFileName) + " sets \"" + key +
                        "\": ignored. Programs, print commands and drives are set in each workstation's own " +
                        "file (" + (workstationFile().empty() ? std::string("~/.config/estsuite/") + kFileName
                                                              : workstationFile()) +
                        ").");
      }
      continue;
    }
    // raw takes empty values too. If the shop has "tones = bell" and the workstation "tones =",
    // get("tones") returns an empty string while the tones field stays "bell".
    raw[key] = value;
    if (value.empty()) continue;  // an empty value leaves the default

    if (key == "tones") {
      tones = value;
    } else if (key == "printer") {
      printer = value;
    } else if (key == "display") {
      display = value;
    } else if (startsWith(key, "drive.")) {
      // "drive." is six characters long, so "drive.c" leaves "c" and is filed under 'C'. A longer
      // rest such as "cd" stays in raw only.
      const std::string letter = key.substr(6);
      if (letter.size() == 1 && std::isalpha(static_cast<unsigned char>(letter[0]))) {
        drives[static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0])))] = value;
      }
    } else if (startsWith(key, "program.")) {
      const std::string name = trim(key.substr(8));
      if (!name.empty()) programs[upperCase(name)] = value;
    }
  }
}

std::string Settings::workstationFile() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return std::string(config) + "/estsuite/" + kFileName;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config/estsuite/" + kFileName;
  return {};
}

Settings Settings::load(const std::string& shopDir) {
  Settings out;
  const std::string shopFile = shopDir + "/" + kFileName;
  // Each file has its own try block, so a shop file that fails to read does not keep the
  // workstation's from being applied.
  try {
    if (const auto text = readWholeFile(shopFile, kTextFileLimit)) out.apply(*text, SettingsSource::Shop);
  } catch (const BasicError& e) {
    out.notes.push_back(e.plain().empty() ? shopFile + " could not be read" : e.plain());
  }
  const std::string own = workstationFile();
  if (own.empty()) return out;
  // stat follows links, so the owner and mode tested below are those of the file a link leads to.
  struct stat st {};
  if (::stat(own.c_str(), &st) != 0) return out;
  // The file decides which programs run: it must be the user's, and no one else's to change.
  if ((st.st_uid != ::getuid() && st.st_uid != 0) || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    out.notes.push_back(own + " is not read: it must belong to this user and be writable by no one else.");
    return out;
  }
  try {
    if (const auto text = readWholeFile(own, kTextFileLimit)) {
      out.apply(*text, SettingsSource::Workstation);
      // Set only once the file has been read and applied; otherwise it stays empty.
      // workstationFile returns absolute paths, so there is a slash to cut at.
      out.programDir = own.substr(0, own.find_last_of('/'));
    }
  } catch (const BasicError& e) {
    out.notes.push_back(e.plain().empty() ? own + " could not be read" : e.plain());
  }
  return out;
}

std::optional<std::string> Settings::get(const std::string& key) const {
  const auto it = raw.find(lowerCase(trim(key)));
  if (it == raw.end()) return std::nullopt;
  return it->second;
}

}  // namespace est
