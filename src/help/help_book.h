#pragma once
// The help program's pages, read from the help text (src/help/kvhelp.txt, built into the
// program): one page for each worksheet cell, each mnemonic command, the master menu's items,
// the function keys and the windows, and a few pages about working with the worksheet.
//
// The text is a sequence of pages, each begun by a line
//   @page KIND NAME
// (KIND one of cell, command, menu, key, window, topic; NAME "A1", "OR", "1", "F1", "press-list")
// and its title line
//   @title TITLE
// followed by the page's lines as they are shown (at most 76 characters each). Lines that begin
// with "##" are remarks of the text's writers and are not shown.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace est {

inline constexpr size_t kHelpLineWidth = 76;

enum class HelpKind : unsigned char { Cell, Command, Menu, Key, Window, Topic };

struct HelpPage {
  HelpKind kind = HelpKind::Topic;
  std::string name;                // as the @page line gives it, upper-cased for cells and commands
  std::string title;
  std::vector<std::string> lines;  // CP437
};

struct HelpProblem {
  int line = 0;
  std::string what;
};

class HelpBook {
 public:
  // text: UTF-8, as the file is kept; the pages hold CP437.
  static HelpBook parse(std::string_view text);
  // The book the program carries.
  static const HelpBook& builtIn();

  const std::vector<HelpPage>& pages() const { return pages_; }
  const std::vector<HelpProblem>& problems() const { return problems_; }
  // The page of a kind and name (the name compared without regard to case), or nullptr.
  const HelpPage* find(HelpKind kind, std::string_view name) const;
  int indexOf(const HelpPage* page) const;
  // The pages whose title or text holds the word (without regard to case), in book order.
  std::vector<int> search(std::string_view word) const;

 private:
  std::vector<HelpPage> pages_;
  std::vector<HelpProblem> problems_;
};

// The heading the index lists a kind of page under ("Worksheet cells", ...).
std::string_view helpKindHeading(HelpKind kind);
std::optional<HelpKind> helpKindNamed(std::string_view word);

// Whether text holds the word without regard to case (the search's rule).
bool holdsWord(std::string_view text, std::string_view word);

}  // namespace est
