/*
 * Carries out a command line of the shop's data tool: runShopTool picks a function by the first
 * word, and that function parses the remaining words with Arguments, does the work and returns the
 * exit status. Trouble travels in two ways. What stops a command is thrown and turned into a
 * message and a status in runShopTool alone, while problems found in a file's contents are
 * collected, printed to `err` and make the status 1. Commands on a single file read it whole,
 * settle its kind and convert it in memory. The quote commands find their files through the shop's
 * path table, so they need one in the directory.
 */
#include "shared/shop_tool_commands.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <optional>

#include "platform/dos_paths.h"
#include "platform/error.h"
#include "platform/record_file.h"
#include "platform/session.h"
#include "platform/settings.h"
#include "shared/file_kinds.h"
#include "shared/numbers.h"
#include "shared/encoding.h"
#include "shared/items.h"
#include "shared/ledger_files.h"
#include "shared/purge_list.h"
#include "shared/quote_check.h"
#include "shared/quote_files.h"
#include "shared/quote_slots.h"
#include "shared/shared_state.h"
#include "shared/shop_text.h"
#include "shared/startup_files.h"

namespace est {

namespace {

// Printed whole after the message of a UsageError. It lists `quotes` although runShopTool does not
// dispatch that word: the tool's main takes it first, and here it would end as an unknown command.
constexpr const char* kUsage =
    "usage: shoptool init DIR [--from SOURCE] [--force]\n"
    "       shoptool dump FILE [--kind NAME]\n"
    "       shoptool export FILE [--kind NAME] [-o OUT]\n"
    "       shoptool import TEXT FILE\n"
    "       shoptool synth-quotes DIR N [--seed S] [--force]\n"
    "       shoptool check DIR\n"
    "       shoptool quotes DIR [--csv|--json] [--from DATE] [--to DATE]\n"
    "       shoptool kinds\n";

constexpr const char* kPathTableName = "drvespec.dat";

// Thrown when the command line itself is wrong. runShopTool puts `shoptool: ` before the message
// and the usage text after it, and returns 2.
struct UsageError {
  std::string message;
};
// A command that cannot go on; the message says why.
struct Failure {
  // Printed as it stands, so it must carry its own `shoptool: ` prefix, unlike the message of a
  // UsageError.
  std::string message;
};

// The words of a command line: the positional ones, the options, each option taking the word
// after it, and the flags, which take none.
struct Arguments {
  std::vector<std::string> positional;
  std::map<std::string, std::string> options;
  std::vector<std::string> flags;

  Arguments(const std::vector<std::string>& args, std::initializer_list<const char*> known,
            std::initializer_list<const char*> knownFlags = {}) {
    // Word 0 is the command itself, so the parsing starts at 1.
    for (size_t i = 1; i < args.size(); ++i) {
      const std::string& a = args[i];
      // A lone `-` is too short to be an option and counts as positional.
      if (a.size() > 1 && a[0] == '-') {
        if (std::find(knownFlags.begin(), knownFlags.end(), a) != knownFlags.end()) {
          flags.push_back(a);
          continue;
        }
        // Each command passes the options it knows, so an option of another command is refused
        // here rather than ignored.
        if (std::find(known.begin(), known.end(), a) == known.end()) throw UsageError{"unknown option " + a};
        if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
        // The next word is taken as the value whatever it looks like, even with a leading dash,
        // and the increment keeps the loop from reading it a second time. An option given twice
        // keeps its last value.
        options[a] = args[++i];
      } else {
        positional.push_back(a);
      }
    }
  }
  // Must be called before positional is indexed: the commands read positional[0] and positional[1]
  // without a check of their own.
  void expect(size_t count) const {
    if (positional.size() != count) throw UsageError{"wrong number of arguments"};
  }
  // An absent option gives nullopt, which differs from an option given with an empty value.
  std::optional<std::string> option(const std::string& name) const {
    const auto it = options.find(name);
    if (it == options.end()) return std::nullopt;
    return it->second;
  }
  bool flag(const std::string& name) const { return std::find(flags.begin(), flags.end(), name) != flags.end(); }
};

// An empty directory gives the bare name, with no leading slash. collectSources relies on this at
// the top level, where the relative directory is "" and the target must stay relative.
std::string joinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Gives something usable as a directory in each case: "a/b/c" gives "a/b", "/c" gives "/" and a
// bare "c" gives ".".
std::string directoryOf(const std::string& path) {
  const size_t cut = path.rfind('/');
  if (cut == std::string::npos) return ".";
  return cut == 0 ? "/" : path.substr(0, cut);
}

std::string baseNameOf(const std::string& path) {
  const size_t cut = path.rfind('/');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool endsWithTxt(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // a plain char above 127 may be.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".txt";
}

// Used to make keys that ignore case; the name itself is kept as it was spelled for writing and
// for messages.
std::string lowerCase(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The path table file of a shop directory (found whatever the case of its name).
std::string shopPathTablePath(const std::string& dir) {
  return DosPaths(absolutePath(dir), Settings::load(dir)).resolve(kPathTableName);
}

// Only a file that cannot be read gives nullopt. A table with too few items is still returned,
// with the entries it lacks empty, so callers must test an entry before using it as a file name.
std::optional<PathTableFile> shopPathTable(const std::string& dir) {
  const auto text = readWholeFile(shopPathTablePath(dir));
  if (!text) return std::nullopt;
  return readPathTable(*text);
}

// The kind given with --kind, nullptr when none is.
const FileKind* kindAsked(const Arguments& args) {
  // The callers ask for this before reading the file, so a misspelt kind is reported as a usage
  // error even when the file is missing too.
  const auto name = args.option("--kind");
  if (!name) return nullptr;
  const FileKind* k = fileKindNamed(*name);
  if (!k) throw UsageError{"unknown kind '" + *name + "' (shoptool kinds lists them)"};
  return k;
}

// The kind of a file: as asked, else as the shop's path table names it, else by its name.
const FileKind& kindOf(const std::string& path, const FileKind* asked) {
  if (asked) return *asked;
  // The table is looked for in the directory that holds the file, not in a parent of it. A file in
  // a subdirectory without a table of its own is therefore known by its name alone.
  if (const auto table = shopPathTable(directoryOf(path))) {
    if (const FileKind* k = fileKindInPathTable(table->entries, baseNameOf(path))) return *k;
  }
  if (const FileKind* k = fileKindForFileName(baseNameOf(path))) return *k;
  throw UsageError{path + ": the kind of this file is not known by its name; give --kind NAME"};
}

// Turns a missing value into a Failure, so that callers can go on with plain bytes. The move
// avoids a copy of the whole file, as `*bytes` would not be moved on return by itself.
std::string readOrFail(const std::string& path) {
  auto bytes = readWholeFile(path);
  if (!bytes) throw Failure{"shoptool: cannot read " + path};
  return std::move(*bytes);
}

// The shop's text files, item by item, with the checks their readers make.
struct TextDump {
  // Filled as far as the file goes even when there are problems, so the user sees both what was
  // read and what is wrong.
  std::string text;
  std::vector<ReadProblem> problems;
};

TextDump dumpTextFile(const FileKind& kind, const std::string& bytes) {
  TextDump d;
  // Kinds are told apart by address, so `kind` must be the shared object that the kind functions
  // return; a copy of it would match no branch and fall through to the plain text at the end.
  if (&kind == &pathTableFileKind()) {
    const PathTableFile table = readPathTable(bytes);
    // Runs to itemsRead and not to entries.size(), so entries the file does not hold are not shown
    // as if they were empty ones. The numbers start at 0 because they are the indices that
    // PathEntry uses, while the other listings here count from 1.
    for (size_t i = 0; i < table.itemsRead; ++i) {
      d.text += "entry " + std::to_string(i) + " = " + quotedText(table.entries[i]) + "\n";
    }
    if (!table.complete()) {
      d.problems.push_back({0, "",
                            "holds " + std::to_string(table.itemsRead) + " items, the path table needs " +
                                std::to_string(table.entries.size()) + " (the others read as empty)"});
    }
  } else if (&kind == &colourFileKind()) {
    const std::vector<std::string> items = readItems(bytes, kColourFileNumbers);
    for (size_t i = 0; i < items.size(); ++i)
      d.text += "number " + std::to_string(i + 1) + " = " + items[i] + "\n";
    // A short colour file is a problem, and so gives status 1, although the numbers it does hold
    // have been listed above.
    if (items.size() < kColourFileNumbers) {
      d.problems.push_back({0, "",
                            "holds " + std::to_string(items.size()) + " numbers, a colour file has " +
                                std::to_string(kColourFileNumbers) +
                                " (the colours not given keep their defaults)"});
    }
  } else if (&kind == &macroFileKind()) {
    const std::vector<std::string> lines = readMacroLines(bytes);
    if (lines.empty()) d.text += "# fewer than 4 bytes: the file counts as not read\n";
    for (size_t i = 0; i < lines.size(); ++i)
      d.text += "line " + std::to_string(i + 1) + " = " + quotedText(lines[i]) + "\n";
  } else if (&kind == &ledgerPrefixFileKind()) {
    d.text += "prefix = " + quotedText(ledgerPrefix(bytes)) + "\n";
  } else if (&kind == &ledgerIndexFileKind()) {
    // Each account opens the ledger file of its line number, whatever its first five characters say.
    const std::vector<std::string> lines = ledgerIndexLines(bytes);
    for (size_t i = 0; i < lines.size(); ++i) {
      const auto n = static_cast<int64_t>(i + 1);
      const std::string line = trimmedIndexLine(lines[i]);
      // A mismatch adds only a `#` line to the listing and no problem, so the exit status stays 0.
      // A line of fewer than five characters is compared whole, since substr stops at the end.
      if (line.substr(0, 5) != ledgerNumberText(n)) {
        d.text += "# line " + std::to_string(n) + " begins with " + quotedText(line.substr(0, 5)) +
                  ", not its line number: " + ledgerFileName(n) + " is read all the same\n";
      }
      d.text += "account " + std::to_string(n) + " = " + ledgerFileName(n) + " " + quotedText(line) + "\n";
    }
  } else {
    // The remaining text kinds have no item structure known here and are shown unchanged.
    d.text = bytes;
  }
  return d;
}

// The result is an exit status, 1 as soon as there is a single problem, so that callers can return
// it directly or merge it into their own.
int reportProblems(const std::string& fileName, const std::vector<ReadProblem>& problems, std::ostream& err) {
  for (const ReadProblem& p : problems) err << describeProblem(fileName, p) << "\n";
  return problems.empty() ? 0 : 1;
}

int dump(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
  const Arguments args(argv, {"--kind"});
  args.expect(1);
  const std::string& path = args.positional[0];
  const FileKind* asked = kindAsked(args);
  // The file is read before its kind is worked out, so a missing file ends as a Failure with
  // status 1, not as a usage error about an unknown kind.
  const std::string bytes = readOrFail(path);
  const FileKind& kind = kindOf(path, asked);
  // A record length of 0 marks a kind that is text already; it has no records for exportShopText
  // to take apart.
  if (kind.recordLength == 0) {
    const TextDump d = dumpTextFile(kind, bytes);
    out << "# " << baseNameOf(path) << ": " << kind.name << ", " << bytes.size() << " bytes of text\n"
        << d.text;
    return reportProblems(path, d.problems, err);
  }
  const ExportedText e = exportShopText(kind, baseNameOf(path), bytes, {.dump = true});
  out << e.text;
  return reportProblems(path, e.problems, err);
}

int exportFile(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
  const Arguments args(argv, {"--kind", "-o"});
  args.expect(1);
  const std::string& path = args.positional[0];
  const FileKind* asked = kindAsked(args);
  const std::string bytes = readOrFail(path);
  const FileKind& kind = kindOf(path, asked);
  // A text kind goes out byte for byte; only kinds with records are converted below.
  std::string text = bytes;
  std::vector<ReadProblem> problems;
  if (kind.recordLength > 0) {
    ExportedText e = exportShopText(kind, baseNameOf(path), bytes);
    text = std::move(e.text);
    problems = std::move(e.problems);
  }
  // The text is written even when the export met problems. They are reported afterwards and make
  // the status 1, so a non-zero status does not mean that there is no output.
  if (const auto target = args.option("-o")) {
    writeFileAtomically(*target, text);
  } else {
    out << text;
  }
  return reportProblems(path, problems, err);
}

int importFile(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
  const Arguments args(argv, {});
  args.expect(2);
  const std::string& source = args.positional[0];
  const std::string& target = args.positional[1];
  const std::string text = readOrFail(source);
  // There is no --kind here: the text names its own kind in its first setting, so a file without
  // it is refused before the parsing starts.
  if (!isShopText(text)) {
    err << source << ": not the text of a binary file (its first setting is not `kind = ...`)\n";
    return 1;
  }
  const ImportedFile f = importShopText(text, source, allFileKinds());
  for (const TextError& e : f.errors) err << e.describe() << "\n";
  // Every error is printed first, then nothing is written unless the whole text was good, so a
  // faulty text leaves an existing target as it was.
  if (!f.ok()) return 1;
  writeFileAtomically(target, f.bytes);
  out << target << ": " << f.bytes.size() << " bytes, " << f.kind->name << "\n";
  return 0;
}

// A file of the shop as its source gives it.
struct BuiltFile {
  std::string target;  // relative to the shop directory ("kis/data/CUSTOMER.FIL")
  std::string bytes;
  // True when the bytes were built from a shop text, false when the file is copied as it is. It
  // only decides which count of the closing message the file goes into.
  bool fromSource;
};

// The files of one folder of the sources; a folder inside them becomes the directory of the same
// name in the shop (an accounting package's customer files, say).
void collectSources(const std::string& source, const std::string& relative, std::vector<BuiltFile>& files,
                    std::map<std::string, std::string>& givenBy, int& status, std::ostream& err) {
  // A faulty file is reported, sets `status` to 1 and is skipped, so one run shows the faults of
  // all the sources. Nothing here sets `status` back to 0.
  for (const std::string& name : listFiles(source)) {
    const std::string sourcePath = joinPath(source, name);
    const auto bytes = readWholeFile(sourcePath, kDataFileLimit);
    if (!bytes) {
      err << "shoptool: cannot read " << sourcePath << "\n";
      status = 1;
      continue;
    }
    // Begins as a plain copy under its own name and is replaced below if the file proves to be a
    // shop text. A .txt file that is not one stays a copy.
    BuiltFile built{joinPath(relative, name), *bytes, false};
    if (endsWithTxt(name) && isShopText(*bytes)) {
      ImportedFile f = importShopText(*bytes, sourcePath, allFileKinds());
      for (const TextError& e : f.errors) err << e.describe() << "\n";
      if (!f.ok()) {
        status = 1;
        continue;
      }
      // The name comes from inside the text. Refusing both kinds of slash keeps the built file in
      // the shop directory that matches its source folder.
      if (f.fileName.empty() || f.fileName.find_first_of("/\\") != std::string::npos) {
        err << sourcePath << ": `file =` must name the file to build, without a directory\n";
        status = 1;
        continue;
      }
      built = {joinPath(relative, f.fileName), std::move(f.bytes), true};
    }
    // The key is the lower-case path because shop files are found whatever their case:
    // CUSTOMER.FIL and customer.fil in one folder would be the same file. The first source keeps
    // the place and the second is reported. Equal names in different folders do not clash, as the
    // folder is part of the key.
    const auto [it, fresh] = givenBy.try_emplace(lowerCase(built.target), sourcePath);
    if (!fresh) {
      err << sourcePath << ": " << built.target << " is already given by " << it->second << "\n";
      status = 1;
      continue;
    }
    files.push_back(std::move(built));
  }
  // The recursion shares `files`, `givenBy` and `status`, so the whole tree ends up in one list
  // with one result.
  for (const std::string& sub : listDirectories(source)) {
    collectSources(joinPath(source, sub), joinPath(relative, sub), files, givenBy, status, err);
  }
}

int init(const std::vector<std::string>& argv, const std::string& defaultSource, std::ostream& out,
         std::ostream& err) {
  const Arguments args(argv, {"--from"}, {"--force"});
  args.expect(1);
  const std::string& dir = args.positional[0];
  const std::string source = args.option("--from").value_or(defaultSource);
  const std::vector<std::string> names = listFiles(source);
  if (names.empty()) {
    err << "shoptool: no shop sources in " << source << "\n";
    return 1;
  }
  int status = 0;
  std::vector<BuiltFile> files;
  std::map<std::string, std::string> givenBy;  // file of the shop (relative, lower case) -> its source
  // Collects all the files in memory before anything is written. Sources with faults are left out,
  // the others are still built, and `status` carries the 1 to the end.
  collectSources(source, "", files, givenBy, status, err);
  // A directory that already holds a shop keeps it: building over it would empty its quotes.
  if (!args.flag("--force")) {
    std::vector<std::string> there;
    // Default settings are used, not those of the directory, which may not exist yet or may hold
    // no shop.
    const DosPaths existing(absolutePath(dir), Settings{});
    for (const BuiltFile& b : files) {
      if (fileExists(existing.resolve(b.target))) there.push_back(b.target);
    }
    // All targets are looked up before the first write, so a refusal leaves the directory
    // untouched. With three files found the message names the first "and 2 more of its files".
    if (!there.empty()) {
      err << "shoptool: " << dir << " already holds a shop (" << there.front();
      if (there.size() > 1) err << " and " << there.size() - 1 << " more of its files";
      err << "); nothing written. Give --force to build over it, losing what it holds.\n";
      return 1;
    }
  }
  makeDirectories(dir);
  int built = 0, copied = 0;
  for (const BuiltFile& b : files) {
    const std::string target = joinPath(dir, b.target);
    // A target may lie in a subfolder, such as kis/data, which has to exist before the file can be
    // written.
    makeDirectories(directoryOf(target));
    writeFileAtomically(target, b.bytes);
    // The conditional yields the variable itself, so the increment acts on whichever counter it
    // picks.
    ++(b.fromSource ? built : copied);
  }
  // The path table is what every program starts from: say so when it is not whole.
  const std::string tablePath = shopPathTablePath(dir);
  // Read back from the shop after the writing, so a table that was there before and is not among
  // the sources counts as well.
  if (const auto table = readWholeFile(tablePath)) {
    // Only the problems of the dump are wanted. The |= keeps a 1 left by a faulty source even when
    // the table is whole.
    status |= reportProblems(tablePath, dumpTextFile(pathTableFileKind(), *table).problems, err);
  } else {
    err << "shoptool: the shop has no " << kPathTableName << "\n";
    status = 1;
  }
  out << "shop " << dir << " built from " << source << ": " << built << " files from sources, " << copied
      << " copied\n";
  return status;
}

// Parses all of `text` as a T or throws a UsageError that names the argument by `what`.
// std::from_chars skips no blanks and takes no plus sign, and for an unsigned T it takes no minus
// sign either.
template <typename T>
T wholeNumberArgument(const std::string& text, const char* what) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both tests are needed: "12x" parses as 12 without an error but stops before the x, while
  // 4294967296 for a uint32_t uses up every digit and fails with a range error.
  if (ec != std::errc() || end != text.data() + text.size())
    throw UsageError{std::string(what) + " must be a whole number, not " + text};
  return value;
}

int synthQuotes(const std::vector<std::string>& argv, std::ostream& out) {
  const Arguments args(argv, {"--seed"}, {"--force"});
  args.expect(2);
  const std::string& dir = args.positional[0];
  const auto count = wholeNumberArgument<int64_t>(args.positional[1], "N");
  // The count is parsed as a signed number so that -5 gets this message and not the one about
  // whole numbers.
  if (count < 0) throw UsageError{"N must not be negative"};
  // Without --seed the seed is 1, so repeated runs start from the same one.
  const auto seed = wholeNumberArgument<uint32_t>(args.option("--seed").value_or("1"), "the seed");
  const auto table = shopPathTable(dir);
  if (!table) throw Failure{"shoptool: " + dir + " has no " + kPathTableName};
  const DosPaths paths(absolutePath(dir), Settings::load(dir));
  std::string hostPaths[3];
  // The order matters: hostPaths is filled in this order and handed to synthesizeQuotes as quote,
  // detail and index file.
  const int entries[3] = {PathEntry::kQuoteFile, PathEntry::kQuoteDetailFile, PathEntry::kQuoteIndexFile};
  for (int i = 0; i < 3; ++i) {
    const std::string& dosName = table->entries[static_cast<size_t>(entries[i])];
    if (dosName.empty()) {
      throw Failure{"shoptool: " + shopPathTablePath(dir) + ": entry " + std::to_string(entries[i]) +
                    " names no file"};
    }
    hostPaths[i] = paths.resolve(dosName);
  }
  if (!args.flag("--force")) {
    for (const std::string& p : hostPaths) {
      // A file that exists but is empty holds no quotes and does not stop the command. Like the
      // checks above, this comes before any write, so a refusal changes nothing.
      if (fileExists(p) && RecordFile(p, 1, Access::ReadOnly).length() > 0) {
        throw Failure{"shoptool: " + p + " already holds quotes; nothing written. Give --force to replace them."};
      }
    }
  }
  synthesizeQuotes(hostPaths[0], hostPaths[1], hostPaths[2], count, seed);
  // The free-slot list named the old quotes' slots: it goes with them.
  writeFileAtomically(paths.resolve(kPurgeListFileName), fixedText(numberText(0), kPurgeListRecordLength));
  out << count << " quotes written to " << hostPaths[0] << ", " << hostPaths[1] << " and " << hostPaths[2]
      << "\n";
  return 0;
}

// The quote files of a shop: an interrupted save rolled back, then every fault that a station
// dying or two stations getting in each other's way could leave.
int check(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
  const Arguments args(argv, {});
  args.expect(1);
  const std::string& dir = args.positional[0];
  const auto table = shopPathTable(dir);
  if (!table) throw Failure{"shoptool: " + dir + " has no " + kPathTableName};
  const DosPaths paths(absolutePath(dir), Settings::load(dir));
  // Gives an empty path both for an entry that names no file and for a file that is not there.
  // Only the quote file is required, by the test that follows; the other two may stay empty.
  const auto host = [&](int entry) {
    const std::string& dosName = table->entries[static_cast<size_t>(entry)];
    if (dosName.empty()) return std::string();
    const std::string p = paths.resolve(dosName);
    return fileExists(p) ? p : std::string();  // a check creates nothing
  };
  QuoteFilePaths files{host(PathEntry::kQuoteFile), host(PathEntry::kQuoteDetailFile),
                       host(PathEntry::kQuoteIndexFile), paths.resolve(kPurgeListFileName)};
  if (files.quote.empty()) throw Failure{"shoptool: " + dir + " has no quote file (path-table entry 14)"};
  // The journal is looked at before `quotes` is made, because once the save is rolled back there
  // may be no journal left to tell which slot it was for.
  const std::string journal = saveJournalPath(files.quote);
  std::optional<int64_t> interrupted;
  // An error while reading the journal does not end the check: it only means that no interrupted
  // save is reported.
  try {
    if (const auto bytes = fileExists(journal) ? readWholeFile(journal, kTextFileLimit) : std::nullopt;
        bytes && journalBegun(*bytes)) {
      const auto j = decodeSaveJournal(*bytes);
      // A journal that was begun but cannot be decoded gives 0, which still counts as an
      // interrupted save but names no slot in the message.
      interrupted = j ? j->slot : 0;
    }
  } catch (const BasicError&) {
  }
  const QuoteFiles quotes(files);
  if (interrupted) {
    // Still interrupted after the opening means that the rollback did not take place, so the user
    // is told why instead of being told that it was done.
    if (quotes.saveInterrupted()) {
      err << "shoptool: a save is being written at another station (or the files may only be read here); "
             "its journal "
          << journal << " was left alone\n";
    } else {
      out << "an interrupted save";
      if (*interrupted > 0) out << " of slot " << *interrupted;
      out << " was rolled back\n";
    }
  }
  // No list at all: every free slot is unlisted, which the check says.
  const std::vector<int64_t> freeSlots =
      fileExists(files.freeList) ? PurgeList(files.freeList, Access::ReadOnly).slots() : std::vector<int64_t>{};
  const QuoteCheck c = checkQuoteFiles(quotes, freeSlots);
  // The faults go to `out`, since they are the result asked for; `err` gets only what hindered the
  // check.
  for (const std::string& f : c.faults) out << f << "\n";
  out << dir << ": " << c.slots << " slots, " << c.inUse << " in use, " << c.freeListed
      << " on the free-slot list: " << (c.sound() ? "sound" : std::to_string(c.faults.size()) + " faults") << "\n";
  // The status depends on the faults alone: a save that was rolled back and left sound files gives
  // 0.
  return c.sound() ? 0 : 1;
}

int listKinds(const std::vector<std::string>& argv, std::ostream& out) {
  // The Arguments object is made only to refuse options and extra words.
  Arguments(argv, {}).expect(0);
  for (const FileKind* k : allFileKinds()) {
    out << k->name << ": " << k->usualFileName;
    if (k->recordLength > 0) {
      out << ", " << k->recordLength << "-byte records";
    } else {
      out << ", text kept as it is";
    }
    out << "\n";
  }
  return 0;
}

}  // namespace

int runShopTool(const std::vector<std::string>& args, const std::string& defaultSource, std::ostream& out,
                std::ostream& err) {
  // Only the three types below are caught; an exception of another type passes on to the caller.
  try {
    // `args` begins with the command word, without the name of the program.
    if (args.empty()) throw UsageError{"a command is missing"};
    const std::string& command = args[0];
    if (command == "init") return init(args, defaultSource, out, err);
    if (command == "dump") return dump(args, out, err);
    if (command == "export") return exportFile(args, out, err);
    if (command == "import") return importFile(args, out, err);
    if (command == "synth-quotes") return synthQuotes(args, out);
    if (command == "kinds") return listKinds(args, out);
    if (command == "check") return check(args, out, err);
    throw UsageError{"unknown command " + command};
  } catch (const UsageError& e) {
    err << "shoptool: " << e.message << "\n" << kUsage;
    return 2;
  } catch (const BasicError& e) {
    err << "shoptool: error " << e.number() << " (" << e.where() << ")\n";
    return 1;
  } catch (const Failure& e) {
    err << e.message << "\n";
    return 1;
  }
}

}  // namespace est
