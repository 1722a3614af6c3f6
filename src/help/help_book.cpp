/*
 * Turns the help text into pages and answers lookups over them. The parse goes through the text
 * once, line by line, holding a pointer to the page being filled; what is wrong with the text is
 * gathered beside the pages instead of stopping the parse, so a faulty text still gives a book.
 * Lookups read the finished pages and change nothing. A page's number is its position in the book,
 * so it has a meaning only together with the book it came from.
 */
#include "help/help_book.h"

#include <array>
#include <cctype>

#include "platform/cp437.h"

namespace est {

extern const std::string_view kHelpTextBytes;

namespace {

struct KindName {
  HelpKind kind;
  std::string_view word;
  std::string_view heading;
};

// A kind needs a row here to be parsed and to have a heading. The word is compared exactly, so
// "@page Cell A1" is refused.
constexpr std::array<KindName, 6> kKinds = {{
    {HelpKind::Topic, "topic", "Working with the worksheet"},
    {HelpKind::Cell, "cell", "Worksheet cells"},
    {HelpKind::Command, "command", "Mnemonic commands"},
    {HelpKind::Menu, "menu", "Master menu"},
    {HelpKind::Key, "key", "Function keys"},
    {HelpKind::Window, "window", "Windows"},
}};

// The cast matters for CP437 bytes above 127: where char is signed they are negative, which
// tolower must not be given.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool sameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Dropping the carriage return lets a text with CR LF line ends parse like one with LF. Blanks at
// the left stay, since they are layout.
std::string trimmedRight(std::string_view s) {
  size_t e = s.size();
  while (e > 0 && (s[e - 1] == ' ' || s[e - 1] == '\r' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(0, e));
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::string_view helpKindHeading(HelpKind kind) {
  for (const KindName& k : kKinds) {
    if (k.kind == kind) return k.heading;
  }
  return {};
}

std::optional<HelpKind> helpKindNamed(std::string_view word) {
  for (const KindName& k : kKinds) {
    if (k.word == word) return k.kind;
  }
  return std::nullopt;
}

bool holdsWord(std::string_view text, std::string_view word) {
  if (word.empty() || word.size() > text.size()) return false;
  for (size_t i = 0; i + word.size() <= text.size(); ++i) {
    size_t j = 0;
    while (j < word.size() && lower(text[i + j]) == lower(word[j])) ++j;
    if (j == word.size()) return true;
  }
  return false;
}

HelpBook HelpBook::parse(std::string_view text) {
  HelpBook book;
  HelpPage* page = nullptr;
  int lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string raw = trimmedRight(text.substr(start, end - start));
    start = end + 1;
    ++lineNumber;
    if (raw.rfind("##", 0) == 0) continue;
    if (raw.rfind("@page ", 0) == 0) {
      const std::string rest = raw.substr(6);
      const size_t blank = rest.find(' ');
      const std::optional<HelpKind> kind = helpKindNamed(rest.substr(0, blank));
      const std::string name = blank == std::string::npos ? std::string() : trimmedRight(rest.substr(blank + 1));
      if (!kind || name.empty()) {
        book.problems_.push_back({lineNumber, "a page needs a kind and a name: " + raw});
        // Without this the lines of the refused page would be added to the page before it.
        page = nullptr;
        continue;
      }
      HelpPage p;
      p.kind = *kind;
      p.name = (*kind == HelpKind::Cell || *kind == HelpKind::Command || *kind == HelpKind::Key) ? upper(name) : name;
      // A second page of the same name is reported but still kept: find gives the first one, while
      // the index and the search show both.
      if (book.find(p.kind, p.name)) book.problems_.push_back({lineNumber, "a second page " + raw});
      book.pages_.push_back(std::move(p));
      // Taken anew after each push_back, because the vector may have moved its pages.
      page = &book.pages_.back();
      continue;
    }
    if (raw.rfind("@title ", 0) == 0) {
      if (page) page->title = cp437FromUtf8(raw.substr(7));
      continue;
    }
    if (!raw.empty() && raw[0] == '@') {
      book.problems_.push_back({lineNumber, "an unknown line: " + raw});
      continue;
    }
    if (!page) {
      if (!raw.empty()) book.problems_.push_back({lineNumber, "text before the first page"});
      continue;
    }
    const std::string line = cp437FromUtf8(raw);
    // Measured after the conversion: a line-drawing character is several bytes in UTF-8 but one in
    // CP437. A line that is too long is reported and kept whole.
    if (line.size() > kHelpLineWidth) {
      book.problems_.push_back({lineNumber, "a line longer than " + std::to_string(kHelpLineWidth) + " characters"});
    }
    page->lines.push_back(line);
  }
  for (HelpPage& p : book.pages_) {
    // Blank lines at the end of a page are the space before the next one in the file.
    while (!p.lines.empty() && p.lines.back().empty()) p.lines.pop_back();
    if (p.title.empty()) book.problems_.push_back({0, "the page " + p.name + " has no title"});
  }
  return book;
}

const HelpBook& HelpBook::builtIn() {
  static const HelpBook book = parse(kHelpTextBytes);
  return book;
}

const HelpPage* HelpBook::find(HelpKind kind, std::string_view name) const {
  for (const HelpPage& p : pages_) {
    if (p.kind == kind && sameText(p.name, name)) return &p;
  }
  return nullptr;
}

// Null gives -1, so the result of find can be passed straight in.
int HelpBook::indexOf(const HelpPage* page) const {
  if (!page || pages_.empty() || page < &pages_.front() || page > &pages_.back()) return -1;
  return static_cast<int>(page - &pages_.front());
}

std::vector<int> HelpBook::search(std::string_view word) const {
  std::vector<int> found;
  for (size_t i = 0; i < pages_.size(); ++i) {
    const HelpPage& p = pages_[i];
    bool holds = holdsWord(p.title, word);
    // Lines are searched one by one, so a phrase broken over two lines is not found.
    for (size_t k = 0; !holds && k < p.lines.size(); ++k) holds = holdsWord(p.lines[k], word);
    if (holds) found.push_back(static_cast<int>(i));
  }
  return found;
}

}  // namespace est
