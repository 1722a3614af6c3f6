#pragma once
// A PDF read back as a reader would: its text through pdftotext and its pages rendered through
// pdftoppm (poppler-utils, installed by the setup script).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

extern char** environ;

namespace est::testsupport {

// The exit status of a program run with its output thrown away; -1 when it cannot be started.
inline int runQuietly(std::vector<std::string> argv) {
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The text of a PDF file's pages as pdftotext lays it out (-layout keeps a line's columns on it).
inline std::string pdfTextOfFile(const std::string& path) {
  TempDir dir;
  const std::string txt = dir / "text.txt";
  if (runQuietly({"pdftotext", "-layout", "-enc", "UTF-8", path, txt}) != 0) return "(pdftotext failed)";
  return fileBytes(txt);
}

inline std::string pdfText(const std::string& bytes) {
  TempDir dir;
  writeBytes(dir / "doc.pdf", bytes);
  return pdfTextOfFile(dir / "doc.pdf");
}

// Whether every page renders (pdftoppm exits 0 and writes a picture of each).
inline bool pdfRenders(const std::string& bytes, int pages = 1) {
  TempDir dir;
  writeBytes(dir / "doc.pdf", bytes);
  if (runQuietly({"pdftoppm", "-r", "40", "-png", dir / "doc.pdf", dir / "page"}) != 0) return false;
  int pictures = 0;
  for (const std::string& n : dir.names()) pictures += n.rfind("page", 0) == 0 ? 1 : 0;
  return pictures == pages;
}

}  // namespace est::testsupport
