/*
 * Shows the help book on the console and moves through it by key until Esc. Two views share one
 * loop: a list (the index, or the pages a search found) and a single page, told apart by whether a
 * page number is set. Each turn draws the whole screen, waits for a key and hands it to the view
 * in force. The list a page was opened from is remembered, which is what lets the user go back to
 * it or step on to the next page found.
 */
#include "help/help_viewer.h"

#include <algorithm>

#include "modules/line_editor.h"
#include "platform/cp437.h"

namespace est {

namespace {

constexpr int kListRows = kHelpBottomRow - kHelpTopRow + 1;  // 20
constexpr int kPageTextTop = kHelpTopRow + 2;                // the title, a blank, then the text
constexpr int kPageRows = kHelpBottomRow - kPageTextTop + 1; // 18
constexpr int kFindColumn = 8;
constexpr int kFindWidth = 30;
constexpr const char* kProgramTitle = " KVHELP  Estimating help";
constexpr const char* kListKeys =
    " \x18\x19=Choose  PgUp/PgDn=Screen  Enter=Open  F=Find  Esc=Back to the worksheet";
constexpr const char* kPageKeys =
    " \x18\x19 PgUp/PgDn=Scroll  I=Index  F=Find  N=Next found  Esc=Back to the worksheet";

// One line of a list: a heading (not chosen) or a page.
struct ListLine {
  std::string text;
  int page = -1;  // -1: a heading or a blank
};

struct List {
  std::string title;
  std::vector<ListLine> lines;
  int chosen = 0;  // a line index holding a page
  int top = 0;
  std::string word;  // the search's word, for the found lists
};

// Goes through the book once for each kind, so pages are grouped by kind whatever their order in
// the text, and keep the book's order inside a group. A heading is added at the first page of its
// kind, so a kind without pages leaves no heading.
List indexList(const HelpBook& book) {
  List list;
  list.title = "Index";
  const auto& pages = book.pages();
  for (HelpKind kind : {HelpKind::Topic, HelpKind::Cell, HelpKind::Command, HelpKind::Menu, HelpKind::Key,
                        HelpKind::Window}) {
    bool headed = false;
    for (size_t i = 0; i < pages.size(); ++i) {
      if (pages[i].kind != kind) continue;
      if (!headed) {
        if (!list.lines.empty()) list.lines.push_back({"", -1});
        list.lines.push_back({std::string(helpKindHeading(kind)), -1});
        headed = true;
      }
      list.lines.push_back({"  " + pages[i].title, static_cast<int>(i)});
    }
  }
  for (size_t i = 0; i < list.lines.size(); ++i) {
    if (list.lines[i].page >= 0) {
      list.chosen = static_cast<int>(i);
      break;
    }
  }
  return list;
}

// Has no headings, so each line holds a page: the default choice of 0 is valid, and nextFound may
// simply take the following line.
List foundList(const HelpBook& book, const std::string& word, const std::vector<int>& found) {
  List list;
  list.word = word;
  list.title = "Pages holding \"" + word + "\": " + std::to_string(found.size());
  for (int i : found) list.lines.push_back({"  " + book.pages()[static_cast<size_t>(i)].title, i});
  return list;
}

// The page must be 0 or more: -1 would match the first heading or blank.
int lineOfPage(const List& list, int page) {
  for (size_t i = 0; i < list.lines.size(); ++i) {
    if (list.lines[i].page == page) return static_cast<int>(i);
  }
  return -1;
}

// A page number of 0 or more means the page view, -1 the list view. The list pointer refers to one
// of the two lists held here, so each keeps its own choice and scroll position while the other is
// shown.
class Viewer {
 public:
  Viewer(Console& c, const ColorTable& colors, const HelpBook& book)
      : c_(c), colors_(colors), book_(book), index_(indexList(book)) {}

  void run(int startPage) {
    // A number outside the book opens the index instead.
    if (startPage >= 0 && startPage < static_cast<int>(book_.pages().size())) {
      openPage(startPage, &index_);
    } else {
      list_ = &index_;
    }
    for (;;) {
      draw();
      const Key k = c_.readKey();
      // Cleared after the key is read, so a message stays on the screen until the next key and no
      // longer.
      message_.clear();
      if (k == keys::kEsc) return;
      if (k == 'f' || k == 'F' || k == '/') {
        find();
      } else if (page_ >= 0) {
        pageKey(k);
      } else {
        listKey(k);
      }
    }
  }

 private:
  // Moves the list's choice to the page as well, so going back shows the page just read as the
  // chosen one.
  void openPage(int page, List* from) {
    page_ = page;
    list_ = from;
    top_ = 0;
    if (from) {
      const int line = lineOfPage(*from, page);
      if (line >= 0) from->chosen = line;
    }
    // A page opened from a search starts at the first line holding the word.
    if (from && !from->word.empty()) {
      const auto& lines = book_.pages()[static_cast<size_t>(page)].lines;
      for (size_t i = 0; i < lines.size(); ++i) {
        if (holdsWord(lines[i], from->word)) {
          // Leaves two lines of context above the hit. With the hit at line index 30 of a 40-line
          // page this gives 28, which clampTop then lowers to 22, the last full screen; the hit is
          // still in view.
          top_ = std::max(0, static_cast<int>(i) - 2);
          break;
        }
      }
    }
    clampTop();
  }

  int pageLineCount() const { return static_cast<int>(book_.pages()[static_cast<size_t>(page_)].lines.size()); }

  // Needs a page to be open, since the line count is read from it. A page shorter than the screen
  // gives a limit of 0 and so does not scroll.
  void clampTop() {
    const int most = std::max(0, pageLineCount() - kPageRows);
    top_ = std::clamp(top_, 0, most);
  }

  void pageKey(Key k) {
    switch (k) {
      case keys::kUp: --top_; break;
      case keys::kDown: ++top_; break;
      case keys::kPgUp: top_ -= kPageRows; break;
      case keys::kPgDn: top_ += kPageRows; break;
      case keys::kHome: top_ = 0; break;
      // Deliberately past the end: clampTop brings it back to the last full screen.
      case keys::kEnd: top_ = pageLineCount(); break;
      case 'i':
      case 'I':
      case keys::kBackspace:
      case keys::kLeft:
        page_ = -1;
        if (!list_) list_ = &index_;
        return;
      case 'n':
      case 'N':
        nextFound();
        return;
      default:
        return;
    }
    clampTop();
  }

  void nextFound() {
    if (!list_ || list_->word.empty()) {
      message_ = "No search in hand: F finds the pages holding a word.";
      return;
    }
    const int line = lineOfPage(*list_, page_);
    if (line < 0 || line + 1 >= static_cast<int>(list_->lines.size())) {
      message_ = "That was the last page holding \"" + list_->word + "\".";
      return;
    }
    openPage(list_->lines[static_cast<size_t>(line + 1)].page, list_);
  }

  void moveChoice(int by) {
    List& l = *list_;
    const int n = static_cast<int>(l.lines.size());
    int at = l.chosen;
    const int step = by > 0 ? 1 : -1;
    int moved = 0;
    int candidate = at;
    while (moved < std::abs(by)) {
      candidate += step;
      if (candidate < 0 || candidate >= n) break;
      if (l.lines[static_cast<size_t>(candidate)].page >= 0) {
        at = candidate;
        ++moved;
      } else if (std::abs(by) > 1) {
        ++moved;
      }
    }
    l.chosen = at;
  }

  void listKey(Key k) {
    List& l = *list_;
    if (l.lines.empty()) return;
    switch (k) {
      case keys::kUp: moveChoice(-1); break;
      case keys::kDown: moveChoice(1); break;
      case keys::kPgUp: moveChoice(-kListRows); break;
      case keys::kPgDn: moveChoice(kListRows); break;
      case keys::kHome: l.chosen = 0; moveChoice(1); moveChoice(-1); break;
      case keys::kEnd: l.chosen = static_cast<int>(l.lines.size()) - 1; moveChoice(-1); moveChoice(1); break;
      case keys::kEnter:
        if (l.lines[static_cast<size_t>(l.chosen)].page >= 0) openPage(l.lines[static_cast<size_t>(l.chosen)].page, &l);
        return;
      case 'i':
      case 'I':
      case keys::kBackspace:
      case keys::kLeft:
        list_ = &index_;
        return;
      default:
        return;
    }
  }

  // Esc, an empty word or a search without hits leaves the present view as it was. The prompt uses
  // the message row, and the next draw clears it.
  void find() {
    useColors(c_, colors_, ColorRole::kData);
    c_.clearSpan(kHelpMessageRow, 1, Console::kCols);
    c_.printAt(kHelpMessageRow, 2, "Find:");
    std::string word;
    std::array<std::string, 1> lines{""};
    const std::array<EditField, 1> fields{{{kHelpMessageRow, kFindColumn, kFindWidth}}};
    const LineEditResult r = editLines(c_, lines, fields);
    if (r.code == keys::kEsc) return;
    word = lines[0];
    while (!word.empty() && word.back() == ' ') word.pop_back();
    while (!word.empty() && word.front() == ' ') word.erase(word.begin());
    if (word.empty()) return;
    const std::vector<int> found = book_.search(word);
    if (found.empty()) {
      message_ = "No page holds \"" + word + "\".";
      return;
    }
    found_ = foundList(book_, word, found);
    list_ = &found_;
    page_ = -1;
    if (found.size() == 1) openPage(found.front(), &found_);
  }

  // Clears the screen, so it has to come before anything else a view prints.
  void frame(const std::string& where) {
    useColors(c_, colors_, ColorRole::kData);
    c_.clear();
    useColors(c_, colors_, ColorRole::kHighlight);
    c_.clearSpan(1, 1, Console::kCols);
    c_.printAt(1, 1, kProgramTitle);
    const std::string right = where.substr(0, 50);
    c_.printAt(1, Console::kCols - static_cast<int>(right.size()), right);
    useColors(c_, colors_, ColorRole::kFrame);
    const std::string bar(Console::kCols, '\xCD');
    c_.printAt(2, 1, bar);
    c_.printAt(kHelpBottomRow + 1, 1, bar);
  }

  void keyLine(const char* text) {
    useColors(c_, colors_, ColorRole::kData);
    c_.printAt(kHelpKeyRow, 1, text);
    if (!message_.empty()) {
      useColors(c_, colors_, ColorRole::kAttention);
      c_.printAt(kHelpMessageRow, 2, message_.substr(0, Console::kCols - 2));
    }
  }

  void drawList() {
    List& l = *list_;
    frame(l.title);
    if (l.chosen < l.top) l.top = l.chosen;
    if (l.chosen >= l.top + kListRows) l.top = l.chosen - kListRows + 1;
    for (int r = 0; r < kListRows; ++r) {
      const int i = l.top + r;
      if (i >= static_cast<int>(l.lines.size())) break;
      const ListLine& line = l.lines[static_cast<size_t>(i)];
      const bool chosen = i == l.chosen && line.page >= 0;
      useColors(c_, colors_,
                chosen ? ColorRole::kAttention : line.page < 0 ? ColorRole::kHighlight : ColorRole::kData);
      const std::string text = line.text.substr(0, Console::kCols - 2);
      // Padded with blanks so the chosen line's colour runs across as a full bar.
      c_.printAt(kHelpTopRow + r, 2, chosen ? text + std::string(Console::kCols - 2 - text.size(), ' ') : text);
    }
    keyLine(kListKeys);
    c_.locate(kHelpTopRow + l.chosen - l.top, 2, false);
  }

  void drawPage() {
    const HelpPage& p = book_.pages()[static_cast<size_t>(page_)];
    frame("Page " + std::to_string(page_ + 1) + " of " + std::to_string(book_.pages().size()));
    useColors(c_, colors_, ColorRole::kHighlight);
    c_.printAt(kHelpTopRow, 3, p.title.substr(0, Console::kCols - 4));
    const std::string word = list_ ? list_->word : std::string();
    for (int r = 0; r < kPageRows; ++r) {
      const int i = top_ + r;
      if (i >= static_cast<int>(p.lines.size())) break;
      const std::string& text = p.lines[static_cast<size_t>(i)];
      useColors(c_, colors_, ColorRole::kData);
      c_.printAt(kPageTextTop + r, 3, text.substr(0, Console::kCols - 4));
      if (!word.empty()) highlight(kPageTextTop + r, text, word);
    }
    if (top_ > 0 || top_ + kPageRows < static_cast<int>(p.lines.size())) {
      useColors(c_, colors_, ColorRole::kFrame);
      const std::string where = " lines " + std::to_string(top_ + 1) + "-" +
                                std::to_string(std::min<int>(top_ + kPageRows, static_cast<int>(p.lines.size()))) +
                                " of " + std::to_string(p.lines.size()) + " ";
      c_.printAt(kHelpBottomRow + 1, Console::kCols - 2 - static_cast<int>(where.size()), where);
    }
    keyLine(kPageKeys);
    c_.locate(kHelpTopRow, 3, false);
  }

  void highlight(int row, const std::string& text, const std::string& word) {
    useColors(c_, colors_, ColorRole::kAttention);
    // Each piece tested is as long as the word, so holdsWord amounts to an equality test without
    // regard to case. The text's own letters are printed again, which keeps their case.
    for (size_t i = 0; i + word.size() <= text.size() && i < static_cast<size_t>(Console::kCols - 4); ++i) {
      if (holdsWord(std::string_view(text).substr(i, word.size()), word)) {
        c_.printAt(row, 3 + static_cast<int>(i), text.substr(i, word.size()));
      }
    }
  }

  void draw() {
    if (page_ >= 0) {
      drawPage();
    } else {
      drawList();
    }
    c_.present();
  }

  // The console, colours and book are the caller's and must outlive the viewer.
  Console& c_;
  const ColorTable& colors_;
  const HelpBook& book_;
  List index_;
  List found_;
  List* list_ = nullptr;
  int page_ = -1;
  int top_ = 0;
  std::string message_;
};

}  // namespace

void runHelpViewer(Console& console, const ColorTable& colors, const HelpBook& book, int startPage) {
  Viewer(console, colors, book).run(startPage);
}

}  // namespace est
