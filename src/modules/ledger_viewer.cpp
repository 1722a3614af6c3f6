// The customer ledger viewer of the Tools menu: an account is found by any part of its line in
// LEDGER.NDX, then its ledger file is browsed one entry at a time or fifteen to a page. Nothing
// is ever written: the files belong to the shop's accounting program.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modules/line_editor.h"
#include "modules/tools_menu.h"
#include "platform/cp437.h"
#include "platform/error.h"
#include "platform/record_file.h"
#include "shared/ledger_files.h"
#include "shared/numbers.h"
#include "shared/picture.h"

namespace est {

namespace {

constexpr int kFrameColour = 11;  // on black
constexpr int kValueColour = 9;   // on black
constexpr ColorPair kNoFilesPair{3, 4};
constexpr int kPageRows = 15;
// The rows of a list page are 7 to 21 (7 + 15 - 1): the six heading rows stand above them, and the
// foot is drawn on row 22.
constexpr int kFirstListRow = 7;
constexpr int kLastListRow = kFirstListRow + kPageRows - 1;

// The fill is repeated 77 times as UTF-8 and converted at the end, so each box character becomes
// one byte and one column; with the two ends the line is 79 columns wide.
std::string frameLine(std::string_view left, std::string_view fill, std::string_view right) {
  std::string line(left);
  for (int i = 0; i < 77; ++i) line += fill;
  line += right;
  return cp437FromUtf8(line);
}

std::string boxedBlank() { return cp437FromUtf8("║") + std::string(77, ' ') + cp437FromUtf8("║"); }

// Built once, on the first call. The fixed rows and columns used by drawAccount and showEntry
// point into the gaps of this picture, so moving a label here means moving the matching printAt
// there.
const std::array<std::string, 11>& ledgerScreen() {
  static const std::array<std::string, 11> rows = {
      frameLine("╓", "─", "╖"),
      cp437FromUtf8("║ Ledger #:        Customer Name:                                             ║"),
      frameLine("╟", "─", "╢"),
      cp437FromUtf8("║ Invoice #:            Invoice Date:           Total Amount:                 ║"),
      cp437FromUtf8("║    P.O. #:                Due Date:           Code:      Job #:             ║"),
      cp437FromUtf8("║ Desc:                                                                       ║"),
      cp437FromUtf8("╟───────────────────╖──────────────────────────────────────╓──────────────────╢"),
      cp437FromUtf8("║ Tot. Accts:       ║                                      ║ Cur. Acct:       ║"),
      cp437FromUtf8("╟───────────────────╜──────────────────────────────────────╙──────────────────╢"),
      boxedBlank(),
      frameLine("╙", "─", "╜"),
  };
  return rows;
}

// One list row with nothing in it. It also serves as the eraser: printing it over a used row wipes
// the old values and restores the column bars.
const std::string& listRowTemplate() {
  static const std::string row =
      cp437FromUtf8("║         ║        ║                               ║          ║  ║            ║");
  return row;
}

const std::array<std::string, 6>& listHead() {
  static const std::array<std::string, 6> rows = {
      cp437FromUtf8("╓─────────────────────────────────────────────╖"),
      cp437FromUtf8("║ Tot Rec#:        Last Rec Displayed:        ╙───────────────────────╖"),
      cp437FromUtf8("║ Ledger #:        Customer:                                          ║"),
      cp437FromUtf8("╟─────────╥────────╥───────────────────────────────╥──────────╥──╥────╨───────╖"),
      cp437FromUtf8("║ Inv #   ║Date    ║Description                    ║ Job Num. ║PC║Amount      ║"),
      cp437FromUtf8("╟─────────╫────────╫───────────────────────────────╫──────────╫──╫────────────╢"),
  };
  return rows;
}

const std::string& listFoot() {
  static const std::string row =
      cp437FromUtf8("╟─────────╨────────╨───────────────────────────────╨──────────╨──╨────────────╢");
  return row;
}

constexpr std::string_view kSearchHelp = "Enter Any Portion Of Name To Search. Press {RETURN} to Exit";
constexpr std::string_view kSearchPrompt = "Enter Any Portion Of Account:                              ";
constexpr std::string_view kCycleHelp = "Press ESC to re-enter Search Routine or Any Key to Cycle...";
constexpr std::string_view kNoFiles =
    "       No Ledger Files Available. Hit Any Key To Return To Application.      ";
constexpr std::string_view kAccountKeys = "   ESC=New Acct    N=Next    P=Prev   ";
constexpr std::string_view kAccountMoreKeys =
    "   Home=Beginning   PgDn=Next 10   L=List   PgUp=Prev 10   END=End of File   ";
constexpr std::string_view kListKeys =
    " Home=Beg  PgDn/PgUp=Next 15  ESC=Prev Scrn  P=P.O. J=Job  S=Search  END=End ";
constexpr std::string_view kListSearch = " Enter Search String. Use Caps/LC: ";
// The prompt is 35 characters, so the field starts at column 37 and runs to 77; one blank after it
// fills column 78, the last inside the frame.
constexpr int kListSearchWidth = 41;
constexpr int kAccountSearchColumn = 33;
constexpr int kAccountSearchWidth = 45;  // to the frame

// Text out of a file is shown with its control bytes as blanks: a stray byte must not draw as
// some other character on the screen.
std::string printable(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // The cast matters where char is signed: without it the CP437 bytes from 128 up would compare
    // as negative and be blanked as well.
    if (static_cast<unsigned char>(c) < ' ') c = ' ';
  }
  return out;
}

std::string fieldText(std::string_view record, const Field& f) { return printable(readText(record, f)); }

std::string leftTrimmed(std::string_view text) {
  const size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string() : std::string(text.substr(start));
}

// The ledger prefix may name a drive and directories of the shop's machines; a ".." would leave
// the directories the drives stand for, so such a prefix is not followed.
bool staysInItsDrive(std::string_view prefix) {
  // Each part between separators is tested by itself, so a name that merely contains two dots
  // passes. The part after the last separator is tested too, even if empty, which is why the loop
  // runs while start equals the size.
  size_t start = 0;
  while (start <= prefix.size()) {
    size_t end = prefix.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = prefix.size();
    std::string_view part = prefix.substr(start, end - start);
    // A drive is taken off the first part only: "C:..\X" gives "C:..", which becomes ".." and is
    // refused, while "C:\X\" gives "", "X" and "" and passes.
    if (part.size() >= 2 && part[1] == ':' && start == 0) part.remove_prefix(2);
    if (part == "..") return false;
    start = end + 1;
  }
  return true;
}

// The number is the position of the account's line in the index, counted from 1, and it selects
// the ledger file to open.
struct Account {
  int64_t number = 0;
  std::string name;
};

// Control passes from run to scan, from there to browse once an account is confirmed, and from
// browse to listMode. Both views read the same ledger_ text, loaded whole by browse, and hand the
// current entry number back and forth. The console, paths and colors are held by reference and
// must outlive the viewer.
class LedgerViewer {
 public:
  LedgerViewer(Console& console, const DosPaths& paths, const ColorTable& colors)
      : c_(console), paths_(paths), colors_(colors) {}

  // The outer loop starts over with a fresh screen; the inner one asks again on the screen as it
  // stands, after Esc in scan. The index is read anew for each search, while the prefix is read
  // only once.
  void run() {
    readPrefix();
    for (;;) {
      drawLedgerScreen();
      for (;;) {
        const std::optional<std::string> search = askForAccount();
        if (!search) return;
        frameColour();
        // This text and kSearchHelp are both 59 characters long and start at the same place, so
        // one covers the other without clearing.
        c_.printAt(10, 10, kCycleHelp);
        const std::optional<std::vector<std::string>> lines = indexLines();
        if (!lines) {
          noLedgerFiles();
          return;
        }
        if (scan(*lines, *search)) break;
      }
    }
  }

 private:
  // --- files ---

  void readPrefix() {
    const auto bytes = readFile(kLedgerPrefixFileName);
    // With no prefix file the prefix is empty, and the index and ledger names are resolved as they
    // are.
    prefix_ = bytes ? ledgerPrefix(*bytes) : std::string();
    // A refused prefix is not an error here: indexLines then reports no lines, and run shows the
    // message for missing files and ends.
    usable_ = staysInItsDrive(prefix_);
  }

  // A name that cannot be resolved and a file that is not there look the same to the callers: both
  // come back as nullopt.
  std::optional<std::string> readFile(const std::string& dosName) const {
    try {
      return readWholeFile(paths_.resolve(dosName));
    } catch (const BasicError&) {
      return std::nullopt;  // a name the machine cannot hold: no such file
    }
  }

  // The lines of LEDGER.NDX; nullopt when it is missing or empty.
  std::optional<std::vector<std::string>> indexLines() const {
    // A prefix that was refused counts as a missing index, so no file is opened through it.
    if (!usable_) return std::nullopt;
    const auto bytes = readFile(prefix_ + kLedgerIndexFileName);
    if (!bytes) return std::nullopt;
    std::vector<std::string> lines = ledgerIndexLines(*bytes);
    if (lines.empty()) return std::nullopt;
    return lines;
  }

  // --- the account search ---

  void frameColour() { useColorOnBlack(c_, colors_, kFrameColour); }
  void valueColour() { useColorOnBlack(c_, colors_, kValueColour); }

  void drawLedgerScreen() {
    frameColour();
    const auto& rows = ledgerScreen();
    for (size_t i = 0; i < rows.size(); ++i) c_.printAt(static_cast<int>(i) + 1, 1, rows[i]);
  }

  // The text to look for; nullopt when the user leaves (an empty line or Esc).
  std::optional<std::string> askForAccount() {
    frameColour();
    c_.printAt(10, 10, kSearchHelp);
    c_.tone(135, 2);
    c_.clearSpan(2, 3, 75);
    c_.printAt(2, 3, kSearchPrompt);
    std::string text;
    const EditField field{2, kAccountSearchColumn, kAccountSearchWidth};
    const LineEditResult r = editLines(c_, std::span<std::string>(&text, 1), std::span<const EditField>(&field, 1));
    // The key has to be tested as well as the text, because editLines stores what was typed even
    // when Esc ends it. The backquote empties the line and therefore leaves the viewer too.
    if (r.pressed == keys::kEsc || text.empty()) return std::nullopt;
    return text;
  }

  void noLedgerFiles() {
    useColors(c_, colors_, kNoFilesPair);
    c_.printAt(10, 2, kNoFiles);
    c_.locate(10, 40, true);
    c_.readKey();
    frameColour();
    c_.clearSpan(10, 2, 77);
  }

  // Offers every account whose line holds the text, in file order. False when Esc asks for a
  // new search at once; true when the search starts over from the drawing of the screen.
  bool scan(const std::vector<std::string>& lines, const std::string& search) {
    for (size_t i = 0; i < lines.size(); ++i) {
      // The search is case-sensitive and looks at the line as it was read, not at the trimmed name
      // shown below, so it can match on something the question does not display.
      if (lines[i].find(search) == std::string::npos) continue;
      const std::string line = trimmedIndexLine(lines[i]);
      frameColour();
      c_.clearSpan(2, 3, 75);
      valueColour();
      c_.printAt(2, 3, "Is ");
      frameColour();
      // The question starts at column 3, so the name stands from column 6 to 66 at most and "
      // Correct? " ends at 76, inside the span just cleared.
      c_.print(printable(ledgerCustomerName(line)).substr(0, 61));
      valueColour();
      c_.print(" Correct? ");
      c_.showCursor(true);
      const Key k = c_.readKey();
      if (k == 'Y' || k == 'y') {
        // The number counts all index lines, also those the search skipped: a match on the third
        // line is account 3, even if it was the first one offered.
        browse(Account{static_cast<int64_t>(i) + 1, printable(ledgerCustomerName(line))});
        return true;
      }
      if (k == keys::kEsc) return false;
    }
    // Reached when no line matched or all matches were declined; run then redraws the screen and
    // asks again.
    return true;
  }

  // --- the account view ---

  int64_t entryCount() const { return static_cast<int64_t>(ledger_.size() / kLedgerRecordLength); }

  // Entries are numbered from 1. A number out of range gives an empty view, which showEntry takes
  // as "no entry". The view points into ledger_ and is good only until that text changes.
  std::string_view entry(int64_t n) const {
    if (n < 1 || n > entryCount()) return {};
    return std::string_view(ledger_).substr(static_cast<size_t>(n - 1) * kLedgerRecordLength, kLedgerRecordLength);
  }

  void browse(const Account& account) {
    account_ = account;
    const auto bytes = usable_ ? readFile(prefix_ + ledgerFileName(account.number)) : std::nullopt;
    // A ledger that cannot be read becomes an empty text: the account still opens, with a count of
    // 0 and a blank entry 1.
    ledger_ = bytes.value_or(std::string());
    int64_t current = 1;
    // The outer loop redraws the whole screen, which is needed after the list has replaced it; the
    // inner loop only changes the values of the entry.
    for (;;) {
      drawAccount();
      for (;;) {
        showEntry(current);
        frameColour();
        c_.printAt(8, 22, kAccountKeys);
        useColors(c_, colors_, ColorRole::kHighlight);
        c_.printAt(10, 2, kAccountMoreKeys);
        c_.locate(8, 41, true);
        const Key k = c_.readKey();
        if (k == keys::kEsc) {
          ledger_.clear();
          return;
        }
        if (k == 'L' || k == 'l') {
          listMode(current);
          // The list can leave a number below 1: Esc takes 14 off, so a page ending at entry 3
          // gives -11, which becomes 1. The inner max keeps the upper bound at 1 for an empty
          // ledger, since clamp needs its bounds in order.
          current = std::clamp<int64_t>(current, 1, std::max<int64_t>(entryCount(), 1));
          break;
        }
        current = moved(current, k);
      }
    }
  }

  // Turns a key into the next entry number and keeps it within the ledger, with a low tone at the
  // end and a high one at the beginning. With 37 entries, PgDn on 30 asks for 40 and stops at 37.
  // A key it does not know leaves the number alone.
  int64_t moved(int64_t current, Key k) {
    int64_t next = current;
    if (k == 'N' || k == 'n' || k == '2' || k == keys::kDown) next = current + 1;
    else if (k == 'P' || k == 'p' || k == '8' || k == keys::kUp) next = current - 1;
    else if (k == keys::kHome) next = 1;
    else if (k == keys::kEnd) next = entryCount();
    else if (k == keys::kPgDn) next = current + 10;
    else if (k == keys::kPgUp) next = current - 10;
    else return current;
    // The test for more than 1 keeps Home quiet on an empty ledger, where 1 is already past the
    // count of 0; End gives 0 there and is raised to 1 below.
    if (next > entryCount() && next > 1) {
      next = std::max<int64_t>(entryCount(), 1);
      c_.tone(130, 1);
    }
    if (next < 1) {
      next = 1;
      c_.tone(2000, 1);
    }
    return next;
  }

  // The ledger screen with the account's number, name and number of entries; a search text of
  // the list mode ends here.
  void drawAccount() {
    listFilter_.clear();
    drawLedgerScreen();
    valueColour();
    c_.printAt(2, 13, ledgerNumberText(account_.number));
    c_.printAt(2, 35, account_.name.substr(0, 43));
    c_.printAt(8, 14, numberText(static_cast<float>(entryCount())));
  }

  // An entry that does not exist is shown as a record of blanks, so the values of the entry before
  // it are overwritten rather than left standing.
  void showEntry(int64_t n) {
    const std::string_view record = entry(n);
    const bool exists = !record.empty();
    const std::string blank(kLedgerRecordLength, ' ');
    const std::string_view r = exists ? record : std::string_view(blank);
    valueColour();
    c_.printAt(4, 14, fieldText(r, LedgerField::kInvoiceNumber));
    c_.printAt(4, 39, shownInvoiceDate(readText(r, LedgerField::kInvoiceDate)));
    c_.printAt(5, 39, shownDueDate(readText(r, LedgerField::kDueDate)));
    c_.printAt(5, 67, fieldText(r, LedgerField::kJobNumber));
    c_.printAt(5, 55, fieldText(r, LedgerField::kCode));
    c_.printAt(5, 14, fieldText(r, LedgerField::kPurchaseOrder));
    // The picture is 12 characters wide, and the blank text is the same 12, so it covers an
    // earlier amount exactly.
    const std::string amount = exists ? formatUsing("$$#######.##", basicVal(readText(r, LedgerField::kAmount)))
                                      : std::string(12, ' ');
    c_.printAt(4, 63, amount);
    c_.printAt(6, 9, fieldText(r, LedgerField::kDescription).substr(0, 69));
    // The number is not padded to a fixed width, so without the clearing 9 after 10 would leave an
    // old digit behind.
    c_.clearSpan(8, 72, 6);
    c_.printAt(8, 72, numberText(static_cast<float>(n)));
  }

  // --- the list mode ---

  struct Page {
    // The row after the last one filled: 7 for a page with no entries, 22 for a full one.
    int nextRow = kFirstListRow;
    // Set only when the page stayed short. A page whose fifteenth row holds the very last entry
    // counts as full and leaves this false.
    bool endOfFile = false;
  };

  void drawList() {
    frameColour();
    c_.clear();
    const auto& head = listHead();
    for (size_t i = 0; i < head.size(); ++i) c_.printAt(static_cast<int>(i) + 1, 1, head[i]);
    for (int row = kFirstListRow; row <= kLastListRow; ++row) c_.printAt(row, 1, listRowTemplate());
    c_.printAt(22, 1, listFoot());
    c_.printAt(23, 1, boxedBlank());
    c_.printAt(24, 1, frameLine("╙", "─", "╜"));
    // The heading picture has "Job Num." written into it, so the column title must be put on after
    // it, or the list would say job while showing purchase orders.
    showColumnHeading();
    valueColour();
    c_.printAt(3, 13, ledgerNumberText(account_.number));
    c_.printAt(3, 30, account_.name.substr(0, 39));
  }

  void showColumnHeading() {
    frameColour();
    c_.printAt(5, 54, purchaseOrders_ ? "Pur Ord." : "Job Num.");
  }

  void showListRow(int row, std::string_view record) {
    frameColour();
    // Printing the empty row first removes the values of the page before.
    c_.printAt(row, 1, listRowTemplate());
    valueColour();
    c_.printAt(row, 3, leftTrimmed(fieldText(record, LedgerField::kInvoiceNumber)));
    c_.printAt(row, 12, shownInvoiceDate(readText(record, LedgerField::kInvoiceDate)));
    c_.printAt(row, 21, fieldText(record, LedgerField::kDescription).substr(0, 31));
    if (purchaseOrders_) {
      c_.printAt(row, 53, fieldText(record, LedgerField::kPurchaseOrder));
    } else {
      // The blank on each side puts the job number at column 54, below its heading, and clears the
      // rest of the column.
      c_.printAt(row, 53, " " + fieldText(record, LedgerField::kJobNumber) + " ");
    }
    c_.printAt(row, 64, fieldText(record, LedgerField::kCode));
    c_.printAt(row, 67, formatUsing("$$######.##", basicVal(readText(record, LedgerField::kAmount))));
  }

  // Lists the entries from `start` that hold the search text, fifteen at most; `current` becomes
  // the last one shown, or the last entry when the file ends first.
  Page showPage(int64_t start, int64_t& current) {
    Page page;
    const int64_t n = entryCount();
    bool full = false;
    for (int64_t e = std::max<int64_t>(start, 1); e <= n && !full; ++e) {
      const std::string_view record = entry(e);
      // The search text is looked for in the whole raw record, with upper and lower case distinct,
      // so it can match a field the list does not show.
      if (!listFilter_.empty() && record.find(listFilter_) == std::string_view::npos) continue;
      showListRow(page.nextRow++, record);
      if (page.nextRow > kLastListRow) {
        full = true;
        // A full page stops at the entry that filled it. Starting at 1 without a search text, rows
        // 7 to 21 take entries 1 to 15 and current becomes 15.
        current = e;
      }
    }
    if (!full) {
      // With 40 entries and a start of 31, ten rows are filled, nextRow is 17 and current is 40.
      // Under a search text current is still the last entry of the file, even if the last match
      // came earlier.
      current = n;
      page.endOfFile = true;
      c_.tone(135, 1);
      // What an earlier page left below the last entry is not part of this one.
      frameColour();
      for (int row = page.nextRow; row <= kLastListRow; ++row) c_.printAt(row, 1, listRowTemplate());
    }
    valueColour();
    c_.clearSpan(2, 12, 6);
    c_.printAt(2, 12, numberText(static_cast<float>(n)));
    c_.clearSpan(2, 39, 7);
    c_.printAt(2, 39, numberText(static_cast<float>(current)));
    return page;
  }

  // A page start as the paging keys leave it: below 1 it becomes 1, past the end the last page.
  int64_t startRule(int64_t start) {
    const int64_t n = entryCount();
    if (start < 1) {
      c_.tone(2000, 1);
      return 1;
    }
    if (start > n) {
      c_.tone(130, 1);
      return std::max<int64_t>(n - (kPageRows - 1), 1);
    }
    return start;
  }

  std::string askForListFilter() {
    useColors(c_, colors_, ColorRole::kData);
    c_.printAt(23, 2, std::string(kListSearch) + std::string(kListSearchWidth, '_') + " ");
    std::string text;
    const EditField field{23, 2 + static_cast<int>(kListSearch.size()), kListSearchWidth};
    const LineEditResult r = editLines(c_, std::span<std::string>(&text, 1), std::span<const EditField>(&field, 1));
    // Esc keeps the search text in force and drops what was typed; an empty line ended with Enter
    // removes it, so all entries are listed again.
    if (r.pressed == keys::kEsc) return listFilter_;
    return text;
  }

  // The outer loop shows a page and the inner one waits for a key that changes it. The new start
  // is reckoned from current, the entry showPage stopped at, in entries of the file and not in
  // matches.
  void listMode(int64_t& current) {
    const int64_t n = entryCount();
    drawList();
    int64_t start = std::max<int64_t>(current, 1);
    for (;;) {
      const Page page = showPage(start, current);
      for (;;) {
        useColors(c_, colors_, ColorRole::kHighlight);
        c_.printAt(23, 2, kListKeys);
        c_.locate(23, 40, true);
        const Key k = c_.readKey();
        if (k == keys::kEsc) {
          // Takes the account view back to the first entry of a full page: 15 becomes 1. The
          // result may fall below 1; browse puts it back in range.
          current -= kPageRows - 1;
          return;
        }
        if (k == 'P' || k == 'p' || k == 'J' || k == 'j') {
          purchaseOrders_ = k == 'P' || k == 'p';
          showColumnHeading();
          // Starts again at the top of the same full page, 14 entries before its last, so that
          // only the changed column differs.
          start = std::max<int64_t>(current - (kPageRows - 1), 1);
        } else if (k == 'S' || k == 's') {
          listFilter_ = askForListFilter();
          // The list restarts from the first entry, also when Esc kept the old search text.
          start = 1;
        } else if (k == keys::kHome) {
          drawList();
          start = startRule(1);
        } else if (k == keys::kEnd) {
          // With 40 entries this is 26. With fewer than 15 it falls below 1, and startRule makes
          // it 1.
          start = startRule(n - (kPageRows - 1));
        } else if (k == keys::kPgDn) {
          start = startRule(current + 1);
        } else if (k == keys::kPgUp) {
          start = startRule(page.endOfFile ? current - page.nextRow - 9 : current - 2 * kPageRows);
        } else if (k == keys::kDown) {
          // Moves the list by one entry: after 1 to 15 the start is 2. At the end n + 1 is passed
          // on purpose, so that startRule sounds the tone and gives the last page.
          start = startRule(current < n ? current - (kPageRows - 2) : n + 1);
        } else if (k == keys::kUp) {
          // One entry back: a page of 16 to 30 has current 30 and restarts at 15.
          start = startRule(current - kPageRows);
        } else {
          // Any other key only waits again; the page is not listed anew.
          continue;
        }
        break;
      }
    }
  }

  Console& c_;
  const DosPaths& paths_;
  const ColorTable& colors_;
  std::string prefix_;
  bool usable_ = true;
  Account account_;
  // The whole ledger file of the open account, read once by browse; the entry views point into it.
  std::string ledger_;
  std::string listFilter_;
  // Not reset by drawAccount, unlike the search text, so the choice of column carries over to the
  // next account viewed.
  bool purchaseOrders_ = false;
};

}  // namespace

void runLedgerViewer(Console& console, const DosPaths& paths, const ColorTable& colors) {
  LedgerViewer(console, paths, colors).run();
}

}  // namespace est
