/*
 * Checks the parsing, lookup and search of the help text, on the built-in book and on a small one
 * written in the test. parse splits marked text into pages and notes what it cannot read as
 * problems instead of giving up, so both lists are checked. Pages are looked up by kind and name,
 * and search returns indexes into book.pages().
 */
#include "help/help_book.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace est {
namespace {

TEST(HelpBook, TheBuiltInTextReadsWithoutAProblem) {
  const HelpBook& book = HelpBook::builtIn();
  for (const HelpProblem& p : book.problems()) ADD_FAILURE() << "line " << p.line << ": " << p.what;
  EXPECT_GT(book.pages().size(), 100u);
  for (const HelpPage& p : book.pages()) {
    EXPECT_FALSE(p.title.empty()) << p.name;
    EXPECT_FALSE(p.lines.empty()) << p.name;
    for (const std::string& line : p.lines) EXPECT_LE(line.size(), kHelpLineWidth) << p.name << ": " << line;
  }
}

TEST(HelpBook, ReadsPagesAndNamesWhatItCannotRead) {
  const HelpBook book = HelpBook::parse(
      "## a remark\n"
      "@page cell a1\n@title A1  PRS#\nThe press.\n\n\n"
      "@page command or\n@title OR  Over-run\nThe over-run, in percent.\r\n"
      "@page window press-list\n@title The press list\n  indented line kept\n"
      "@page bogus X\n"
      "@oops\n"
      "@page cell A1\n@title again\nx\n"
      "@page topic long\n@title Long\n" + std::string(77, 'x') + "\n");
  // Six @page lines give five pages. The lookup of A1 must still return the first page of that
  // name, not the later one titled "again".
  ASSERT_EQ(book.pages().size(), 5u);
  const HelpPage* a1 = book.find(HelpKind::Cell, "A1");
  ASSERT_NE(a1, nullptr);
  EXPECT_EQ(a1->title, "A1  PRS#");
  // Blank lines at a page's end are the file's spacing, not the page's.
  EXPECT_EQ(a1->lines, (std::vector<std::string>{"The press."}));
  EXPECT_NE(book.find(HelpKind::Command, "Or"), nullptr);
  // The source line ended in a carriage return and a newline; neither may stay in the page's text.
  EXPECT_EQ(book.find(HelpKind::Command, "OR")->lines.front(), "The over-run, in percent.");
  EXPECT_EQ(book.find(HelpKind::Window, "press-list")->lines.front(), "  indented line kept");
  EXPECT_EQ(book.find(HelpKind::Cell, "B1"), nullptr);
  // Problems come in the order of the text: the bogus kind, @oops, the repeated A1 and the line of
  // 77 characters, one over the limit.
  ASSERT_EQ(book.problems().size(), 4u);
  EXPECT_NE(book.problems()[0].what.find("kind and a name"), std::string::npos);
  EXPECT_NE(book.problems()[1].what.find("unknown line"), std::string::npos);
  EXPECT_NE(book.problems()[2].what.find("second page"), std::string::npos);
  EXPECT_NE(book.problems()[3].what.find("longer than 76"), std::string::npos);
}

TEST(HelpBook, TheSearchFindsAWordInTitlesAndTextWithoutRegardToCase) {
  const HelpBook& book = HelpBook::builtIn();
  const std::vector<int> found = book.search("OVER-RUN");
  const int orPage = book.indexOf(book.find(HelpKind::Command, "OR"));
  ASSERT_GE(orPage, 0);
  EXPECT_NE(std::find(found.begin(), found.end(), orPage), found.end());
  // Each hit is checked against its own title and lines, so a search that returned too many pages
  // would fail as well as one that missed OR.
  for (int i : found) {
    const HelpPage& p = book.pages()[static_cast<size_t>(i)];
    bool holds = holdsWord(p.title, "over-run");
    for (const std::string& l : p.lines) holds = holds || holdsWord(l, "Over-Run");
    EXPECT_TRUE(holds) << p.title;
  }
  EXPECT_TRUE(book.search("no such word anywhere").empty());
  // An empty word finds nothing, although it could be said to occur in every text.
  EXPECT_TRUE(book.search("").empty());
}

}  // namespace
}  // namespace est
