#include "platform/dos_paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "platform/error.h"

namespace est {

namespace {

bool isDriveLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool isLink(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool within(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  auto o = outer.begin();
  for (auto i = inner.begin(); o != outer.end(); ++i, ++o) {
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

// The entry of dir whose name equals part without regard to case; the spelling given when there
// is none. Of several that differ only in case the first in byte order wins, so a lookup does
// not depend on the order the directory happens to list them in.
std::string matchEntry(const std::string& dir, const std::string& part) {
  if (exists(dir + "/" + part)) return part;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return part;
  std::vector<std::string> found;
  while (const dirent* e = ::readdir(d)) {
    if (sameIgnoringCase(e->d_name, part)) found.emplace_back(e->d_name);
  }
  ::closedir(d);
  if (found.empty()) return part;
  return *std::min_element(found.begin(), found.end());
}

}  // namespace

DosPaths::DosPaths(std::string shopDir, const Settings& settings)
    : shopDir_(std::move(shopDir)), settings_(settings) {
  while (shopDir_.size() > 1 && shopDir_.back() == '/') shopDir_.pop_back();
}

std::string DosPaths::resolve(const std::string& dosName) const {
  if (dosName.find('\0') != std::string::npos) throw BasicError(kErrBadFileName, "file name with a NUL byte");
  std::string name = dosName;
  // Names out of fixed-width fields come blank-padded.
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
  if (name.empty()) throw BasicError(kErrBadFileName, "empty file name");

  std::string base = shopDir_;
  std::string place = "the shop directory";
  if (name.size() >= 2 && name[1] == ':' && isDriveLetter(name[0])) {
    place = std::string("drive ") + upper(name[0]) + ":";
    if (const auto it = settings_.drives.find(upper(name[0])); it != settings_.drives.end()) {
      base = it->second;
      if (base.empty() || base[0] != '/') base = shopDir_ + "/" + base;
      while (base.size() > 1 && base.back() == '/') base.pop_back();
    }
    name.erase(0, 2);
  }
  // "C:NAME" (the drive's current directory) and "C:\NAME" (its root) are the same place here:
  // a drive is one directory of the host.

  std::vector<std::string> parts;
  std::string part;
  for (const char c : name + "\\") {
    if (c == '\\' || c == '/') {
      if (!part.empty() && part != ".") parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }

  // The path table is a shop file, which every workstation may write: a name in it reaches no
  // further than its drive's directory, neither by ".." nor by a link that points out of it.
  const auto refuse = [&](const std::string& how) {
    throw BasicError(kErrBadFileName, "file name " + dosName, "\"" + name + "\" " + how + " " + place);
  };
  std::string path = base == "/" ? "" : base;
  bool matching = true;
  bool linked = false;
  for (const auto& p : parts) {
    if (p == "..") refuse("climbs out of");
    std::string piece = p;
    if (matching) {
      piece = matchEntry(path.empty() ? "/" : path, p);
      matching = exists(path + "/" + piece);
      linked = linked || (matching && isLink(path + "/" + piece));
    }
    path += "/" + piece;
  }
  if (path.empty()) return "/";
  if (linked) {
    std::error_code ec;
    const auto real = std::filesystem::weakly_canonical(path, ec);
    const auto realBase = std::filesystem::weakly_canonical(base, ec);
    if (ec || !within(real, realBase)) refuse("is a link out of");
  }
  return path;
}

std::string programBaseName(const std::string& dosName) {
  std::string name = dosName;
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
  if (name.size() >= 2 && name[1] == ':' && isDriveLetter(name[0])) name.erase(0, 2);
  if (const auto slash = name.find_last_of("\\/"); slash != std::string::npos) name.erase(0, slash + 1);
  if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
  name.erase(0, name.find_first_not_of(" \t"));
  for (char& c : name) c = upper(c);
  return name;
}

}  // namespace est
