/*
 * Runs the boxed search screen over the quote file and hands the chosen slot back in a
 * QuoteSearchCall. The menu loop in run() calls search(), which opens the file, asks for the
 * criterion and leaves the rest to list(). That alternates scanPage(), which fills the eight list
 * rows, with the page keys, and goes through select() to showSummary(). The scan direction, the
 * next slot and the next list row live in members, so a scan stopped by a full page or ESC can go
 * on. An Outcome passed up the calls decides between the menu, the same question again and
 * leaving.
 */
#include "modules/quote_search.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "modules/line_editor.h"
#include "modules/slot_scan.h"
#include "modules/screen_lines.h"
#include "platform/cp437.h"
#include "platform/error.h"
#include "platform/keys.h"
#include "platform/record_file.h"
#include "shared/date_key.h"
#include "shared/encoding.h"
#include "shared/numbers.h"
#include "shared/picture.h"
#include "shared/quote_records.h"
#include "shared/quote_slots.h"

namespace est {

namespace {

constexpr ColorPair kNormal{9, 10};
constexpr ColorPair kHighlight{11, 12};

constexpr int kBoxColumn = 3;
constexpr int kInnerColumn = 4;
// With the sides at columns 3 and 76, the title and the list headers fill these 72 columns
// exactly, so printing one covers the whole of the other.
constexpr int kInnerWidth = 72;
constexpr int kTitleRow = 6;
constexpr int kFirstListRow = 8;
constexpr int kLastListRow = 15;
constexpr int kMessageRow = 17;
constexpr int kPromptColumn = 5;
constexpr int kKeyColumn = 39;
constexpr int kSearchLineColumn = 25;
constexpr int kFirstSearchLine = 9;

const std::string kTop = cp437FromUtf8("╓" + [] {
  std::string s;
  for (int i = 0; i < kInnerWidth; ++i) s += "─";
  return s;
}() + "╖");
// Cutting by position works because kTop is already CP437, one byte to a character; in UTF-8 the
// cut would split characters. kTop has to be defined first, as these strings are built from it in
// order.
const std::string kSeparator = cp437FromUtf8("╟") + std::string(kTop.substr(1, kInnerWidth)) + cp437FromUtf8("╢");
const std::string kBottom = cp437FromUtf8("╙") + std::string(kTop.substr(1, kInnerWidth)) + cp437FromUtf8("╜");
const std::string kSide = cp437FromUtf8("║");
const std::string kBar = cp437FromUtf8("│");

constexpr std::string_view kTitle = "                    MASTER QUOTE FILE SEARCH ROUTINE                    ";
constexpr std::array<std::string_view, 6> kSearchLines = {
    "1. Search by Customer",          "2. Search by Date (Save/Due)",  "3. Search by Stock Number",
    "4. Search by Press Utilization", "5. Search by Quote/Job Number", "6. Search by Description",
};

constexpr std::string_view kPagePrompt = "M=Menu    C=Continue    S=Select    ESC=Exit";
constexpr std::string_view kEndPrompt = "M=Menu    S=Select    ESC=Exit";

// kind is the menu digit. The bars must stand in the same columns as those that listRow() puts
// into its rows for that kind.
std::string header(int kind) {
  if (kind == 6) return cp437FromUtf8("Rec# │Customer     │Description                                │ Job No ");
  if (kind == 5) return cp437FromUtf8("Rec# │Customer     │Description          │SaveDate│ Job No │ Qte No │   ");
  std::string h = cp437FromUtf8("Rec# │Customer     │Description         │SaveDate│Due  │C│T│A│M│");
  if (kind == 4) return h + "Press # ";
  if (kind == 3) return h + "Stk #/$ ";
  return h + " Job No ";
}

// Text that basicVal refuses by throwing becomes -1, which fails the tests for a number above 0 in
// the search.
float valueOf(std::string_view text) {
  try {
    return basicVal(text);
  } catch (const BasicError&) {
    return -1;
  }
}

// Gives one capital letter, or an empty string for key codes outside 1 to 255, so such keys match
// none of the letters compared.
std::string upper(Key k) {
  if (k >= 'a' && k <= 'z') k -= 'a' - 'A';
  return k > 0 && k < 256 ? std::string(1, static_cast<char>(k)) : std::string();
}

// A field of a record read through a view when the record holds it whole.
std::string_view fieldOf(std::string_view record, const Field& f, std::string& spare) {
  // The result may point into spare, so it has to be used before the next call with the same
  // string.
  if (record.size() >= static_cast<size_t>(f.offset) + f.width) return record.substr(f.offset, f.width);
  spare = readText(record, f);
  return spare;
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string padded(std::string text, size_t width) {
  // resize also cuts, so the result has exactly this width even for a longer text.
  text.resize(width, ' ');
  return text;
}

std::string zeroPadded(std::string text, size_t width) {
  // Longer text is left whole: 57 becomes 0057 at width 4, and 12345 stays.
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

// The stock number of a stock field, four digits at least.
std::string stockNumberOf(std::string_view field) {
  // A negative value, such as the -1 of text that is no number, counts as 0 and gives 0000.
  const float v = valueOf(field);
  return zeroPadded(numberTextTrimmed(v < 0 ? 0 : v), 4);
}

std::string flagOf(float cost) { return cost > 0 ? "Y" : cost < 0 ? "A" : "N"; }

// Which members count depends on kind. criterion() resets them all before it asks, so nothing of
// an earlier search is left in them.
struct Criterion {
  int kind = 0;
  std::string text;
  char compare = 0;     // '<', '>' or 0
  bool dueDate = false;  // kind 2
  bool jobNumber = false;  // kind 5
  long date = 0;
  float number = 0;
};

// For run(), Menu shows the menu again, Restart repeats the same kind of search and Leave ends the
// routine. criterion() uses Leave differently: there it says that the criterion is complete and
// the scan may start.
enum class Outcome { Menu, Restart, Leave };

class QuoteSearch {
 public:
  QuoteSearch(Console& console, const Clock& clock, const DosPaths& paths, const std::array<float, 19>& colors,
              const std::array<std::string, PathEntry::kCount>& pathTable, QuoteSearchCall& call)
      : c_(console), clock_(clock), paths_(paths), colors_(colors), pathTable_(pathTable), call_(call) {}

  void run() {
    // On entry the selection may name an archive: a whole number from 1 to 9, with the text
    // holding the same number. Anything else, such as a slot left from before, means the main
    // quote file.
    const float digit = call_.selection;
    archive_ = digit >= 1 && digit <= 9 && digit == std::floor(digit) && valueOf(call_.selectionText) == digit
                   ? static_cast<int>(digit)
                   : 0;
    // Cleared at once, so leaving by ESC or X from the menu hands back no choice.
    call_.selection = 0;
    call_.selectionText.clear();
    for (;;) {
      drawBox();
      drawSearchLines(0);
      const Key k = menuKey();
      const std::string key = upper(k);
      if (k == keys::kEsc || key == "X") return;
      // All three letters turn the direction round, whichever way it stands; the prompt offers the
      // one that fits.
      if (key == "F" || key == "B" || key == "R") {
        ascending_ = !ascending_;
        continue;
      }
      if (k < '1' || k > '6') continue;
      // The digit keys follow one another, so key '3' gives kind 3.
      const int kind = k - '0';
      drawSearchLines(kind);
      Outcome o = Outcome::Restart;
      while (o == Outcome::Restart) o = search(kind);
      if (o == Outcome::Leave) return;
    }
  }

 private:
  // ----- the box -----

  void normal() { useColors(c_, colors_, kNormal); }
  void highlight() { useColors(c_, colors_, kHighlight); }

  void drawBox() {
    normal();
    const std::string empty = kSide + std::string(kInnerWidth, ' ') + kSide;
    c_.printAt(5, kBoxColumn, kTop);
    c_.printAt(kTitleRow, kBoxColumn, empty);
    c_.printAt(7, kBoxColumn, kSeparator);
    for (int r = kFirstListRow; r <= kLastListRow; ++r) c_.printAt(r, kBoxColumn, empty);
    c_.printAt(16, kBoxColumn, kSeparator);
    c_.printAt(kMessageRow, kBoxColumn, empty);
    c_.printAt(18, kBoxColumn, kBottom);
    highlight();
    c_.printAt(kTitleRow, kInnerColumn, kTitle);
  }

  void drawSearchLines(int chosen) {
    for (int i = 1; i <= 6; ++i) {
      if (i == chosen) {
        highlight();
      } else {
        normal();
      }
      c_.printAt(kFirstSearchLine + i - 1, kSearchLineColumn, kSearchLines[static_cast<size_t>(i - 1)]);
    }
  }

  void clearMessageRow() {
    normal();
    c_.printAt(kMessageRow, kInnerColumn, std::string(kInnerWidth, ' '));
  }

  // A message centred in the box, then a key read at its middle.
  void centred(std::string_view text) {
    clearMessageRow();
    // Cut to the inner width, so the start column cannot fall left of the box. The 16 characters
    // of the searching message begin at column 4 + 28 = 32.
    const std::string shown(text.substr(0, kInnerWidth));
    c_.printAt(kMessageRow, kInnerColumn + (kInnerWidth - static_cast<int>(shown.size())) / 2, shown);
  }
  Key ask(std::string_view text) {
    centred(text);
    c_.locate(kMessageRow, kKeyColumn, true);
    return c_.readKey();
  }

  void prompt(std::string_view text) {
    clearMessageRow();
    c_.printAt(kMessageRow, kPromptColumn, text);
  }

  // One line typed at the message row; nullopt for ESC.
  std::optional<std::string> lineInput(int column, int width) {
    std::string text;
    const EditField field{kMessageRow, column, width};
    c_.showCursor(true);
    const LineEditResult r = editLines(c_, std::span<std::string>(&text, 1), std::span<const EditField>(&field, 1));
    if (r.pressed == keys::kEsc) return std::nullopt;
    // Blanks on the right go, blanks on the left stay part of the search text. An entry of blanks
    // becomes empty, which the text searches take as a request for all quotes.
    size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
  }

  Key keyAt(int column) {
    c_.locate(kMessageRow, column, true);
    return c_.readKey();
  }

  Key menuKey() {
    return ask(std::string("ESC=Exit Scr  1-6=Selections  ") +
               (ascending_ ? "B=Switch to Back/Front Search" : "F=Switch to Front/Back Search"));
  }

  // ----- the quote file -----

  std::string quoteFileName() const {
    std::string name = pathTable_[PathEntry::kQuoteFile];
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // The archive's name is derived from the main file's, so the blanks on its right are taken off
    // first.
    return archive_ != 0 ? archivePath(name, archive_) : name;
  }

  // The slots of the file, which is opened (never created) for the search.
  int64_t openFile() {
    // A file left open by an earlier search is closed before the new one is opened.
    file_.close();
    const std::string name = quoteFileName();
    if (name.empty()) return 0;
    const std::string host = paths_.resolve(name);
    if (!fileExists(host)) return 0;
    file_ = RecordFile(host, kQuoteFileRecordLength);
    // Whole slots only: the division drops an incomplete one at the end. search() treats 0 alike,
    // whether the name, the file or a whole slot is missing.
    return file_.length() / kSlotBytes;
  }

  // ----- the criteria -----

  Outcome criterion(int kind, Criterion& crit) {
    crit = Criterion{};
    crit.kind = kind;
    std::optional<std::string> typed;
    switch (kind) {
      case 1:
        prompt("Enter Customer Name:");
        typed = lineInput(26, 25);
        break;
      case 2: {
        Key k = 0;
        for (;;) {
          k = ask("ESC=Re-Select    S=Save Date    D=Due Date");
          // ESC at this first question goes back to the menu, while ESC in the entries after it
          // restarts the search and so comes back to this question.
          if (k == keys::kEsc) return Outcome::Menu;
          if (upper(k) == "S" || upper(k) == "D") break;
        }
        crit.dueDate = upper(k) == "D";
        // The blank after Due keeps both words four wide, so the date begins at column 22 and the
        // comparison at 65 either way. A change of wording has to move those columns too.
        prompt(std::string("Enter ") + (crit.dueDate ? "Due " : "Save") +
               " Date: __/__/__  < = Less Than, > = Greater Than: _       ");
        const std::optional<std::string> date = dateInput(22);
        if (!date) return Outcome::Restart;
        const Key cmp = keyAt(65);
        if (cmp == keys::kEsc) return Outcome::Restart;
        // Any other key, Enter included, stands for equal.
        crit.compare = cmp == '<' || cmp == '>' ? static_cast<char>(cmp) : 0;
        crit.text = *date;
        crit.date = dateKey(*date);
        return Outcome::Leave;
      }
      case 3:
        prompt("Enter Stock Number or Return for All or $ for Costs:");
        typed = lineInput(58, 6);
        break;
      case 4:
        prompt("Enter Press Selection Number or Return for All:");
        typed = lineInput(53, 5);
        break;
      case 5: {
        Key k = 0;
        for (;;) {
          k = ask("ESC=Re-Select    Q=Quote Selections    J=Job Selections");
          if (k == keys::kEsc) return Outcome::Menu;
          if (upper(k) == "Q" || upper(k) == "J") break;
        }
        crit.jobNumber = upper(k) == "J";
        // Both words take five columns, which puts the number at column 25 and the comparison at
        // 68.
        prompt(std::string("Enter ") + (crit.jobNumber ? " Job " : "Quote") +
               " Number: ________  < = Less Than, > = Greater Than: _     ");
        const std::optional<std::string> number = lineInput(25, 8);
        if (!number) return Outcome::Restart;
        const Key cmp = keyAt(68);
        if (cmp == keys::kEsc) return Outcome::Restart;
        crit.compare = cmp == '<' || cmp == '>' ? static_cast<char>(cmp) : 0;
        // An empty entry is not padded, because matches() takes empty text without a comparison as
        // any number above 0.
        crit.text = number->empty() ? std::string() : padded(*number, 8);
        crit.number = valueOf(crit.text);
        return Outcome::Leave;
      }
      default:
        prompt("Enter Description:");
        typed = lineInput(24, 48);
        break;
    }
    // The kinds with a single entry have no earlier question to return to, so ESC leads to the
    // menu.
    if (!typed) return Outcome::Menu;
    crit.text = *typed;
    return Outcome::Leave;
  }

  // The date editor: "/" after the second and the fifth character, a short entry completed from
  // the system date. nullopt for ESC.
  std::optional<std::string> dateInput(int column) {
    const std::string today = clock_.date();  // MM-DD-YYYY
    // From 03-05-2024 this takes 03, and the next line takes 24, the two digits the quote files
    // keep.
    const std::string month = today.substr(0, 2);
    const std::string year = today.size() >= 10 ? today.substr(8, 2) : "00";
    // An entry that is no date starts over with an empty mask and no message.
    for (;;) {
      normal();
      c_.printAt(kMessageRow, column, "__/__/__");
      c_.locate(kMessageRow, column, true);
      std::string entry;
      for (;;) {
        const Key k = c_.readKey();
        if (k == keys::kEsc) return std::nullopt;
        if (k == keys::kEnter) break;
        // Backspace throws the whole entry away instead of taking back one character.
        if (k == keys::kBackspace) {
          entry.clear();
          c_.printAt(kMessageRow, column, "__/__/__");
          c_.locate(kMessageRow, column);
          continue;
        }
        // A typed slash is ignored since the slashes are put in below: 030524 gives 03/05/24.
        // Eight characters are the most, and further keys do nothing until Enter, Backspace or
        // ESC.
        if (k == '/' || k < 32 || k > 255 || entry.size() >= 8) continue;
        entry += static_cast<char>(k);
        if (entry.size() == 2 || entry.size() == 5) entry += '/';
        c_.printAt(kMessageRow, column, entry);
      }
      // In March 2024, 0305 stands as 03/05/ and gets the year, giving 03/05/24. Two digits alone
      // are a day of the current month: 05/ becomes 03/05/24 on the next line.
      if (entry.size() == 6) entry += year;
      if (entry.size() == 3) entry = month + "/" + entry + year;
      const float mm = valueOf(entry.substr(0, 2));
      // The length is tested first because substr from 3 would throw on a shorter entry; the day
      // is then 0 and the entry is refused.
      const float dd = entry.size() >= 5 ? valueOf(entry.substr(3, 2)) : 0;
      if (entry.size() == 8 && entry[2] == '/' && entry[5] == '/' && mm >= 1 && mm <= 12 && dd >= 1 && dd <= 31) {
        c_.printAt(kMessageRow, column, entry);
        return entry;
      }
    }
  }

  // ----- the scan -----

  bool matches(const ScannedSlot& slot, bool& exactHit) {
    // exactHit is set only where a quote or job number equals the one asked for, which tells
    // scanPage() to stop looking.
    std::string& spare = spare_;
    switch (crit_.kind) {
      case 1:
        // The text may stand anywhere in the name, and capitals and small letters differ.
        return crit_.text.empty() || contains(fieldOf(slot.quoteRecord(1), QuoteAField::kCustomerName, spare), crit_.text);
      case 2: {
        const long stored =
            dateKey(fieldOf(slot.quoteRecord(3), crit_.dueDate ? QuoteCField::kDueDate : QuoteCField::kSaveDate, spare));
        // Both comparisons include the date itself. The test for more than 0 keeps undated slots
        // out, since 0 would lie below any date.
        if (crit_.compare == '<') return stored > 0 && stored <= crit_.date;
        if (crit_.compare == '>') return stored > 0 && stored >= crit_.date;
        return stored == crit_.date;
      }
      case 3: {
        if (crit_.text.empty()) return true;
        const std::string field(fieldOf(slot.quoteRecord(2), QuoteBField::kStock, spare));
        // A dollar sign alone lists the quotes whose stock field holds no stock number but a cost.
        if (crit_.text == "$") return !holdsStockNumber(field);
        const float value = valueOf(field);
        // The value and the digits must both fit. For stock 0123, typing 123 finds it; 23 is
        // contained but has another value, and 00123 has the value but is not contained.
        if (holdsStockNumber(field) && value == valueOf(crit_.text) && contains(field, crit_.text)) return true;
        // A field worth 0 is found by typing one to four zeros.
        return value == 0 && contains("0000", crit_.text);
      }
      case 4:
        // The text is looked for within the number, so typing 1 lists press 1 as well as 10 and
        // 11.
        return crit_.text.empty() ||
               contains(numberText(readNumber(slot.quoteRecord(2), QuoteBField::kPressNumber)), crit_.text);
      case 5: {
        const float v = crit_.jobNumber ? valueOf(fieldOf(slot.quoteRecord(3), QuoteCField::kJobNumber, spare))
                                        : valueOf(fieldOf(slot.quoteRecord(1), QuoteAField::kQuoteNumber, spare));
        if (crit_.compare == '<') return v > 0 && v <= crit_.number;
        if (crit_.compare == '>') return v > 0 && v >= crit_.number;
        // Nothing typed and no comparison lists the slots that have a number at all.
        if (crit_.text.empty()) return v > 0;
        if (crit_.number > 0 && v == crit_.number) {
          // The row is still listed; the scan then stops and the record number is asked for at
          // once.
          exactHit = true;
          return true;
        }
        return false;
      }
      default:
        return crit_.text.empty() || contains(fieldOf(slot.quoteRecord(2), QuoteBField::kDescription, spare), crit_.text);
    }
  }

  std::string listRow(const ScannedSlot& slot) const {
    // A six-digit record number takes the place of the bar after it, so the columns stay.
    std::string row = numberTextTrimmed(static_cast<float>(slot.slot));
    row = row.size() <= 5 ? padded(row, 5) + kBar : row.substr(0, 6);
    // The widths cut here are those of header(), so a change to one needs the other.
    row += readText(slot.quoteRecord(1), QuoteAField::kCustomerName).substr(0, 13) + kBar;
    const std::string description = readText(slot.quoteRecord(2), QuoteBField::kDescription);
    const std::string job = readText(slot.quoteRecord(3), QuoteCField::kJobNumber).substr(0, 8);
    if (crit_.kind == 6) return row + description.substr(0, 43) + kBar + job;
    const std::string saveDate = readText(slot.quoteRecord(3), QuoteCField::kSaveDate);
    if (crit_.kind == 5) {
      row += description.substr(0, 21) + kBar + saveDate + kBar + job + kBar;
      // Without a number above 0 the column is filled with eight blanks, so the bar after it keeps
      // its place.
      const std::string quote = readText(slot.quoteRecord(1), QuoteAField::kQuoteNumber);
      return row + (valueOf(quote) > 0 ? quote : std::string(8, ' ')) + kBar;
    }
    row += description.substr(0, 20) + kBar + saveDate + kBar + readText(slot.quoteRecord(3), QuoteCField::kDueDate).substr(0, 5) +
           kBar;
    row += flagOf(readNumber(slot.quoteRecord(3), QuoteCField::kCameraCost)) + kBar;
    row += flagOf(readNumber(slot.quoteRecord(3), QuoteCField::kTypeCost)) + kBar;
    row += flagOf(readNumber(slot.quoteRecord(3), QuoteCField::kArtCost)) + kBar;
    row += (readNumber(slot.quoteRecord(2), QuoteBField::kBookMode) == 1 ? "B" : "S") + kBar;
    if (crit_.kind == 4) return row + padded(numberText(readNumber(slot.quoteRecord(2), QuoteBField::kPressNumber)), 8);
    if (crit_.kind == 3) {
      const std::string field = readText(slot.quoteRecord(2), QuoteBField::kStock);
      // Without a stock number the field holds a cost, printed eight wide to fill the last column.
      if (!holdsStockNumber(field)) return row + formatUsing("$$######", valueOf(field));
      // Four digits and a four-character ending make up the same eight columns, as in 0123-$'s.
      return row + stockNumberOf(field) + (contains(field, "$") ? "-$'s" : "    ");
    }
    return row + job;
  }

  void clearList() {
    normal();
    for (int r = kFirstListRow; r <= kLastListRow; ++r) c_.printAt(r, kInnerColumn, std::string(kInnerWidth, ' '));
  }

  // Hit is an exact quote or job number and Interrupted is ESC; both lead straight to the
  // record-number question. PageFull and Finished lead to the page keys.
  enum class Scan { PageFull, Interrupted, Hit, Finished };

  // Only ESC stops a scan; any other key typed meanwhile waits for the next question.
  bool escPressed() {
    const Key k = c_.pollKey();
    if (k == keys::kEsc) return true;
    if (k != 0) c_.unreadKey(k);
    return false;
  }

  // Lists matches from the next list row on until the page is full, ESC or the end of the file,
  // over the shared slot scan (which also looks at the keyboard on the clock while nothing is
  // listed).
  Scan scanPage() {
    // A scan that has run out stays so until search() starts a new one, and list() then shows the
    // prompt without Continue.
    if (scanDone_) return Scan::Finished;
    Scan outcome = Scan::Finished;
    SlotScan scan;
    scan.files.quote = &file_;
    scan.descending = !ascending_;
    // first and last name the range, not the direction: a descending scan covers slot 1 up to
    // nextSlot_ and begins at the upper end.
    scan.first = ascending_ ? nextSlot_ : 1;
    scan.last = ascending_ ? slots_ : nextSlot_;
    scan.onSlot = [&](const ScannedSlot& slot) {
      const std::string_view a = slot.quoteRecord(1);
      const int marker = int16FromBytes(a.substr(0, 2));
      // The first two bytes are 0 in an unused slot, and otherwise must be -1 or the slot's own
      // number. A slot above 32767 can pass only by -1, as its number does not fit in 16 bits.
      if (marker == 0 || (marker != -1 && marker != slot.slot)) return ScanStep::Next;
      bool exactHit = false;
      if (!matches(slot, exactHit)) return ScanStep::Next;
      normal();
      // Listed before the tests for stopping, so the row that ends the scan can be seen.
      c_.printAt(listRow_, kInnerColumn, listRow(slot));
      ++listRow_;
      if (exactHit) {
        outcome = Scan::Hit;
        return ScanStep::Stop;
      }
      // Looked at after each listed row. While nothing matches, the scan's own onKey below does
      // this on the clock.
      if (escPressed()) {
        outcome = Scan::Interrupted;
        return ScanStep::Stop;
      }
      // The row printed at 15 has moved listRow_ to 16, so the page holds eight rows.
      if (listRow_ > kLastListRow) {
        outcome = Scan::PageFull;
        return ScanStep::Stop;
      }
      return ScanStep::Next;
    };
    scan.onKey = [this](Key k, int64_t) {
      ScanKeyOutcome o;
      o.stop = k == keys::kEsc;
      // The key is put back, so it answers the next question.
      if (!o.stop) c_.unreadKey(k);
      return o;
    };
    const ScanResult r = runSlotScan(scan, c_, clock_);
    if (r.reason == ScanStop::End || outcome == Scan::Hit) {
      // After the end of the file or an exact hit there is nothing to go on with, so select()
      // returns to the menu when no record number is given.
      scanDone_ = true;
      return outcome == Scan::Hit ? Scan::Hit : Scan::Finished;
    }
    if (r.reason == ScanStop::ByKey) outcome = Scan::Interrupted;
    // The next page goes on from the slot after the one the scan stopped at.
    nextSlot_ = ascending_ ? r.slot + 1 : r.slot - 1;
    // A page that fills on the last slot is still reported as full; the next call then answers
    // Finished with nothing new listed.
    if (nextSlot_ < 1 || nextSlot_ > slots_) scanDone_ = true;
    return outcome;
  }

  void freshPage() {
    clearList();
    listRow_ = kFirstListRow;
  }

  Outcome leave(std::string text) {
    // The text tells the caller how the user left, the ESC character or empty for X, and
    // chosenSlot() reads either as no choice.
    call_.selection = 0;
    call_.selectionText = std::move(text);
    return Outcome::Leave;
  }

  Outcome search(int kind) {
    const int64_t slots = openFile();
    if (slots <= 0) {
      // Any key here leaves the whole routine, not just this search.
      ask("Quote File Empty. Press Any Key To Exit");
      file_.close();
      return leave("");
    }
    slots_ = slots;
    const Outcome asked = criterion(kind, crit_);
    // Only a complete criterion goes on. Otherwise the file is closed here, as a repeated search
    // opens it again.
    if (asked != Outcome::Leave) {
      file_.close();
      return asked;
    }
    clearList();
    // Stays on the message row until the first question takes its place.
    centred("Searching...    ");
    highlight();
    c_.printAt(kTitleRow, kInnerColumn, header(kind));
    // The first page begins at the end of the file that the direction calls for, and later pages
    // go on from where scanPage() stopped.
    nextSlot_ = ascending_ ? 1 : slots;
    scanDone_ = false;
    listRow_ = kFirstListRow;
    const Outcome o = list();
    file_.close();
    return o;
  }

  // The pages of the list, the page keys and the selection.
  Outcome list() {
    for (;;) {
      const Scan s = scanPage();
      if (s == Scan::Interrupted || s == Scan::Hit) {
        // Without an outcome, select() has cleared the page already and the scan goes on.
        if (const std::optional<Outcome> o = select()) return *o;
        continue;
      }
      const bool atEnd = s == Scan::Finished;
      for (;;) {
        const Key k = ask(atEnd ? kEndPrompt : kPagePrompt);
        const std::string key = upper(k);
        // ESC is handed back as text, so the caller can tell it from X.
        if (k == keys::kEsc) return leave(std::string(1, static_cast<char>(keys::kEsc)));
        if (key == "X") return leave("");
        if (key == "M") return Outcome::Menu;
        if (key == "S") {
          if (const std::optional<Outcome> o = select()) return *o;
          break;
        }
        // Before the end, any key without a meaning of its own continues like C. At the end the
        // question is asked again.
        if (!atEnd) {
          freshPage();
          break;
        }
      }
    }
  }

  // The record-number question; nullopt to go on with the scan on a fresh page.
  std::optional<Outcome> select() {
    for (;;) {
      prompt("Enter Record Number To Retrieve: ________      <RET>=Skip Entry        ");
      // ESC counts as an empty entry, the same as Enter alone.
      const std::string typed = lineInput(38, 8).value_or("");
      double wanted = 0;
      try {
        wanted = basicValDouble(typed);
      } catch (const BasicError&) {
      }
      // The range is tested before the cast, and any slot of the file may be typed, whether listed
      // or not. Text that cannot be read leaves wanted at 0, which counts as skipping.
      if (wanted >= 1 && wanted <= static_cast<double>(slots_)) {
        return showSummary(static_cast<int64_t>(wanted), typed);
      }
      // With the scan over there is no page to continue, so skipping the entry leads to the menu.
      if (scanDone_) return Outcome::Menu;
      for (;;) {
        const Key k = ask(kPagePrompt);
        const std::string key = upper(k);
        if (k == keys::kEsc) return leave(std::string(1, static_cast<char>(keys::kEsc)));
        if (key == "X") return leave("");
        if (key == "M") return Outcome::Menu;
        // Here only C goes on with the scan; a key without a meaning asks again, unlike in list().
        if (key == "C") {
          freshPage();
          return std::nullopt;
        }
        if (key == "S") break;
      }
    }
  }

  // ----- the summary of one quote -----

  Outcome showSummary(int64_t slot, const std::string& typed) {
    // The file is still open at this point, since search() closes it only after list() has
    // returned.
    const std::string a = file_.read(slotRecord(slot, 1));
    const std::string b = file_.read(slotRecord(slot, 2));
    const std::string cRecord = file_.read(slotRecord(slot, 3));
    drawBox();
    normal();
    c_.printAt(8, kPromptColumn, "                                          Quote Number:");
    c_.printAt(9, kPromptColumn, "Inventory #:                                Job Number:");
    c_.printAt(10, kPromptColumn, "    Account:                                  Due Date:");
    c_.printAt(11, kPromptColumn, "   Customer:                                     Phone:");
    c_.printAt(12, kPromptColumn, "Description:");
    c_.printAt(14, kPromptColumn, " Quantities:");
    c_.printAt(15, kPromptColumn, "    Pricing:");

    // The summary and the amounts are filled before the user decides and stay filled after R, so
    // the selection, not these, tells whether a quote was chosen.
    auto& s = call_.summary;
    const std::string stock = readText(b, QuoteBField::kStock);
    std::string inventory;
    if (!holdsStockNumber(stock)) {
      // The entry for the stock number stays empty when the field holds a cost; the cost per
      // thousand is only shown.
      s[0].clear();
      inventory = formatUsing("$$#####.##", valueOf(stock)) + "/M. No Stock";
    } else {
      s[0] = stockNumberOf(stock);
      inventory = s[0];
    }
    s[1] = readTrimmed(a, QuoteAField::kQuoteNumber);
    s[2] = readTrimmed(cRecord, QuoteCField::kJobNumber);
    s[3] = readTrimmed(cRecord, QuoteCField::kAccountNumber);
    s[4] = readTrimmed(cRecord, QuoteCField::kDueDate);
    s[5] = readTrimmed(a, QuoteAField::kCustomerName);
    s[6] = readTrimmed(a, QuoteAField::kPhone);
    s[7] = readTrimmed(b, QuoteBField::kDescription);
    highlight();
    c_.printAt(8, 61, s[1]);
    c_.printAt(9, 18, inventory);
    c_.printAt(9, 61, s[2]);
    c_.printAt(10, 18, s[3]);
    c_.printAt(10, 61, s[4]);
    c_.printAt(11, 18, s[5]);
    c_.printAt(11, 61, s[6]);
    c_.printAt(12, 18, s[7]);
    const Field quantities[] = {QuoteBField::kQuantity1, QuoteBField::kQuantity2, QuoteBField::kQuantity3,
                                QuoteBField::kQuantity4};
    for (int q = 1; q <= 4; ++q) {
      const float quantity = readNumber(b, quantities[q - 1]);
      const float price = readNumber(cRecord, QuoteCField::price(q));
      // Quantities go to entries 1 to 4 and prices to 5 to 8, with entry 0 left alone. This comes
      // before the skip below, so the caller also gets the columns that are not shown.
      call_.amounts[static_cast<size_t>(q)] = quantity;
      call_.amounts[static_cast<size_t>(q + 4)] = price;
      if (quantity < 1) continue;
      // The four columns begin at 20, 32, 44 and 56.
      const int column = 20 + 12 * (q - 1);
      c_.printAt(14, column, formatUsing("#########", quantity));
      c_.printAt(15, column, formatUsing("$$#####.##", price));
    }
    for (;;) {
      const Key k = ask("ESC=Exit Scr    R=ReSelect");
      if (upper(k) == "R") return Outcome::Menu;
      // ESC takes the quote shown: this is the one place where a slot is handed back.
      if (k == keys::kEsc) {
        call_.selection = static_cast<float>(slot);
        call_.selectionText = typed;
        return Outcome::Leave;
      }
    }
  }

  Console& c_;
  const Clock& clock_;
  const DosPaths& paths_;
  const std::array<float, 19>& colors_;
  const std::array<std::string, PathEntry::kCount>& pathTable_;
  QuoteSearchCall& call_;

  // 0 for the main quote file, 1 to 9 for an archive.
  int archive_ = 0;
  bool ascending_ = false;  // the first scan runs from the last slot down
  RecordFile file_;
  int64_t slots_ = 0;
  Criterion crit_;
  int64_t nextSlot_ = 0;  // where the scan goes on
  bool scanDone_ = false;
  int listRow_ = kFirstListRow;
  // Room for fieldOf() in matches(), kept here so that a scan need not make a string for each
  // slot.
  std::string spare_;
};

}  // namespace

void quoteSearch(Console& console, const Clock& clock, const DosPaths& paths, const std::array<float, 19>& colors,
                 const std::array<std::string, PathEntry::kCount>& pathTable, QuoteSearchCall& call) {
  // A new object for each call, so every search starts with the descending direction and nothing
  // kept from the last.
  QuoteSearch(console, clock, paths, colors, pathTable, call).run();
}

int64_t chosenSlot(const QuoteSearchCall& call) {
  // ESC and an empty text mean that nothing was chosen, whatever the number beside them. 0 is free
  // to say so, as slots count from 1.
  if (call.selectionText.empty() || call.selectionText[0] == static_cast<char>(keys::kEsc)) return 0;
  return call.selection >= 1 ? static_cast<int64_t>(call.selection) : 0;
}

}  // namespace est
