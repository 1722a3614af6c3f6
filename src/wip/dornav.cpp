/*
 * Shows the work-in-process jobs one at a time or in pages of fifteen, makes overdue due dates
 * blink, prints the past-due jobs and lets the user change due dates or tag jobs for removal.
 * run() takes the steps in a fixed order: start() settles any interrupted rewrite and loads the
 * records, recordView() handles keys until ESC, leave() writes the tags out, and startMenu() hands
 * over to the menu. The screens share the records and their tags in memory. A new due date is
 * written to the files at once, while a tag has no effect on them until leave(). An error raised
 * in the first three steps is reported and still leads to the menu, but the pending tags are then
 * dropped.
 */
#include "wip/dornav.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modules/date_entry.h"
#include "modules/screen_lines.h"
#include "platform/cp437.h"
#include "platform/error.h"
#include "platform/record_file.h"
#include "shared/numbers.h"
#include "shared/picture.h"
#include "shared/record_layout.h"
#include "shared/startup_files.h"
#include "shared/wip_files.h"
#include "wip/wip_dates.h"
#include "wip/wip_store.h"

namespace est {

namespace {

// --- colours: frames and labels, values, the highlighted row, and the flashing past-due dates ---
constexpr ColorPair kFramePair = ColorRole::kFrame;
constexpr ColorPair kValuePair = ColorRole::kData;
constexpr ColorPair kSelectedPair = ColorRole::kHighlight;
// A past-due date stands out in the attention colours, blinking.
constexpr ColorPair kFlashingPair = ColorRole::kAttention;
// Added to a foreground colour to make it blink, so colours from 16 up blink already; see
// useFlashing().
constexpr int kBlink = 16;

// --- tones ---
constexpr int kLowTone = 135;
constexpr int kHighTone = 2000;
constexpr int kListEndTone = 130;
constexpr double kToneTicks = 1;

// --- the record view ---
constexpr std::string_view kTitle = "*  * WORK-IN-PROCESS JOBS PAST DUE AND NOT INVOICED *  *";
constexpr int kTitleRow = 2;
constexpr int kCounterRow = 7;
constexpr int kCurrentCol = 18;
constexpr int kLastCol = 38;
constexpr int kFirstValuesRow = 11;
constexpr int kSecondValuesRow = 15;
constexpr int kStatusRow = 17;  // "Printing Report...", "Updating Work-in-Process..."
constexpr int kInstructionsRow = 18;
constexpr int kViewMessageRow = 23;
constexpr int kViewPromptRow = 24;
constexpr std::string_view kInstructions[] = {
    "    INSTRUCTIONS: Each Job shown above which contains a Flashing Date is con-  ",
    " sidered Past Due And Not Invoiced! To view the complete list of jobs currently",
    " in Process, hit the letter L for List. To Print only those Jobs Past Due, hit ",
    " the letter P. On the List Screen, You May Modify Records by Changing the Due  ",
    " Dates and by Tagging Records for Deletion. Files already Tagged are so Noted. ",
};
constexpr std::string_view kViewPrompt =
    "P=Print Rept   Arrows=Up/Dn   HOME=Beg   END=End   ESC=Exit   L=List Scrn";
constexpr int64_t kViewPage = 20;

// The two boxes of fields: each column's head, and where its value starts.
struct Column {
  std::string_view head;
  // A screen column counted from 1. It must lie between the bars that barsOf() derives from the
  // widths of the heads: Account # has bars at 7 and 20, and its value starts at 9.
  int valueCol;
};
constexpr Column kFirstColumns[] = {{" Rec ", 2},        {" Account #  ", 9}, {" Customer             ", 22},
                                    {" Quantity  ", 44}, {" Cost      ", 56}, {" Price     ", 68}};
constexpr Column kSecondColumns[] = {{" Description of Job To Be Invoiced          ", 3},
                                     {" Date     ", 48},
                                     {" Job #    ", 59},
                                     {" Quote #  ", 70}};
// Ten characters wide, which fills the price cell of the list, columns 69 to 78.
constexpr std::string_view kMoney = "$$#####.##";
// From column 3 this reaches column 44, short of the bar at 46.
constexpr size_t kDescriptionShown = 42;

// --- the list ---
constexpr std::string_view kListTitle = " Work-in-Process Jobs Past Due, Not Invoiced ";
constexpr std::string_view kListInfo =
    " Tot Rec#:        Last Rec Displayed:               Date:            ";
constexpr std::string_view kListHead =
    "║Company Name                ║X║Job #   ║Start   ║Proof   ║Due     ║Amount    ║";
constexpr int kListTitleRow = 2;
constexpr int kListInfoRow = 3;
constexpr int kListHeadRow = 5;
// The fifteen rows fill screen rows 7 to 21. The bottom rule takes 22, which leaves 23 for the
// prompt and 24 for messages.
constexpr int kFirstListRow = 7;
constexpr int kListRows = 15;
constexpr int kListPromptRow = 23;
constexpr int kListMessageRow = 24;
constexpr int kTotalCol = 12;
constexpr int kLastShownCol = 39;
constexpr int kListDateCol = 60;
constexpr int kWorkingCol = 35;
// The columns of a list row: customer, tag, job number, start, proof and due dates, price.
constexpr int kCustomerCol = 2, kTagCol = 31, kJobCol = 33, kStartCol = 42, kProofCol = 51, kDueCol = 60,
              kPriceCol = 69;
// These must agree with the bars in kListHead and with the bar lists that drawList() gives to
// rule(). The text cells lie between neighbours: bars 1 and 30 leave columns 2 to 29, the 28
// characters to which a customer name is padded.
constexpr int kListBars[] = {1, 30, 32, 41, 50, 59, 68, 79};
constexpr std::string_view kListPrompt =
    "Home=Beg   PgDn/PgUp=Next 15   ESC=Prev Scrn   M=Modify Record   END=End";
constexpr std::string_view kModifyPrompt =
    "Arrows=Select Record   ESC=Prev Scrn   X=Delete/Undelete   D=Date Change";
constexpr std::string_view kDatePrompt = "Enter New Due Date or Hit {ENTER} for Today's Date: ";

// --- the warning box for a large file ---
constexpr std::string_view kLargeFileLines[] = {
    " WARNING: You are in excess of 500    ",
    "   jobs in this WIP file! If you do   ",
    "   not start to remove some from this ",
    "   list, you may corrupt this file!   ",
};
constexpr int kWarningTop = 4;
constexpr int kWarningCol = 20;

// --- the report ---
constexpr std::string_view kReportTitle = "Work-In-Process Past Due and Not Invoiced.  Dated: ";
// printJob() prints five lines for a job, so a full page holds 50 lines of jobs below the two
// heading lines.
constexpr int kRecordsPerPage = 10;
constexpr int kReportWidth = 79;
constexpr int kReportStatusCol = 31;
// "Printing Report..." has 18 characters and fills columns 31 to 48, so the running number starts
// clear of it.
constexpr int kReportNumberCol = 50;

// --- leaving ---
constexpr std::string_view kUpdating = "Updating Work-in-Process...   ";
// The centred kUpdating starts at column 25 and its last dot falls on 51. The count goes over its
// trailing blanks.
constexpr int kCopyNumberCol = 53;
constexpr std::string_view kModifiedDone = "File Modified... Hit Any Key";
constexpr std::string_view kFileInUse = "File In Use... Press Any Key";
constexpr std::string_view kPrinterNotReady =
    "PRINTER IS OFF OR OUT OF PAPER-PRESS S TO SKIP PRINTING OR RETURN WHEN FIXED";

// The errors that withPrinter() answers by asking the user to see to the printer. Other numbers
// travel on to run().
bool isPrinterError(int number) {
  return number == kErrDeviceTimeout || number == kErrDeviceFault || number == kErrOutOfPaper;
}

// Codes from 256 up pass unchanged, because toupper is defined only for unsigned char values and
// EOF.
Key upper(Key k) { return k < 256 ? std::toupper(static_cast<unsigned char>(k)) : k; }

// A field of a record as the screen shows it: control bytes of a damaged record become blanks.
std::string shown(std::string_view record, const Field& f) {
  std::string text = readText(record, f);
  // Bytes are replaced and not dropped, so the text keeps its width and the columns stay aligned.
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  }
  return text;
}

// For a text that is empty or all blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so
// the whole text is erased.
std::string trimmedRight(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The value of a number field; nullopt when a damaged record holds more than a single can.
std::optional<float> valueOf(std::string_view record, const Field& f) {
  try {
    return basicVal(readText(record, f));
  } catch (const BasicError&) {
    // No value is not the same as zero: money() then shows the raw text, and
    // tagJobsWithoutNumber() leaves the job alone.
    return std::nullopt;
  }
}

// An amount as the screen and the report show it; one that is no amount is shown as it stands.
std::string money(std::string_view record, const Field& f) {
  const auto value = valueOf(record, f);
  return value ? formatUsing(kMoney, *value) : trimmedRight(shown(record, f));
}

// Also cuts a text that is longer than the width, so the result fits its cell either way.
std::string padded(std::string s, size_t width) {
  s.resize(width, ' ');
  return s;
}

// Counts pieces and not bytes: a box character takes several bytes in UTF-8, so the string
// constructor that repeats a char cannot build such a line.
std::string repeated(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// A box rule through the given bar columns, from column `first` to `last`.
std::string rule(int first, int last, std::initializer_list<int> bars, std::string_view left,
                 std::string_view cross, std::string_view right) {
  // Built in UTF-8 with one piece for each column and converted as a whole at the end. The two
  // ends win over a bar in the same column. For example, columns 1 to 45 without bars give a
  // corner, 43 line pieces and a corner.
  std::string line;
  for (int col = first; col <= last; ++col) {
    if (col == first) {
      line += left;
    } else if (col == last) {
      line += right;
    } else if (std::find(bars.begin(), bars.end(), col) != bars.end()) {
      line += cross;
    } else {
      line += "═";
    }
  }
  return cp437FromUtf8(line);
}

// The user typed ESC while the report was printing, or skipped it at the printer's message.
struct ReportStopped {};

// Job numbers inside the class count from 1, as on the screen, while the vectors count from 0; job
// n is therefore at index n - 1.
class Dornav {
 public:
  // Platform and console are held by reference and must outlive this object. The standard colours
  // are in place from the beginning, so the screens can be drawn even when no colour file is
  // found.
  explicit Dornav(Platform& platform) : p_(platform), c_(platform.console), colours_(standardColourTable()) {}

  // Catches BasicError only; another kind of exception passes through to the caller. After an
  // error leave() is skipped, but due dates that were already written stay written.
  Handover run() {
    try {
      start();
      recordView();
      leave();
    } catch (const BasicError& e) {
      reportError(e);
    }
    return startMenu();
  }

 private:
  // --- start ---
  void start() {
    // There is no monochrome text memory to look at on a modern console: the workstation's display
    // setting tells which colour file applies. What remains of the test is the cleared screen.
    c_.clear();
    readColours();
    // Taken once, so a session that runs past midnight goes on judging due dates by the day it
    // started.
    today_ = todayKey(p_.clock);
    // Must come before the files are read. Otherwise the records could come from a set that a
    // cut-short rewrite left half changed.
    recoverInterruptedRewrite();
    WipSet set = readWipSet(p_.paths);
    jobs_ = std::move(set.jobs);
    // One tag for each job, at the same index. The two vectors must keep the same length.
    tags_.assign(jobs_.size(), false);
    whole_ = set.whole();
    // 0 stands for "no job"; showCurrentRecord() then leaves the value cells blank.
    current_ = jobs_.empty() ? 0 : 1;
    if (count() > kWipWarningRecords) warnOfLargeFile();
    if (!whole_) explainProblems(set.problems);
    // Tags lead to a rewrite of the files, so none are set while the files do not match each
    // other.
    if (whole_) tagJobsWithoutNumber();
    if (!set.found) {
      // Replaces a note left by the colour or recovery step, whereas the note about an empty file
      // below gives way to an earlier one.
      note_ = "WIP.DAT was not found: there are no jobs to show.";
    } else if (jobs_.empty() && note_.empty()) {
      note_ = "WIP.DAT holds no jobs.";
    }
  }

  // A missing colour file is no error: the table keeps its standard colours and the user gets a
  // note on the first record view.
  void readColours() {
    const std::string name = colourFileName(p_.settings.display);
    if (auto text = readWholeFile(p_.paths.resolve(name))) {
      readColourFile(*text, colours_);
    } else {
      note_ = name + " was not found: the standard colours are used.";
    }
  }

  // Tries again for as long as another station is writing. If the user gives up with ESC, the
  // error thrown here ends the program through run() before any job has been read.
  void recoverInterruptedRewrite() {
    for (;;) {
      switch (finishInterruptedRewrite(p_.paths)) {
        case RecoveryOutcome::NothingToDo:
          return;
        case RecoveryOutcome::Completed:
          note_ = "The update of the WIP files that was cut short has been finished.";
          return;
        case RecoveryOutcome::Undone:
          note_ = "An update of the WIP files was cut short: the files are as they were before it.";
          return;
        case RecoveryOutcome::InUse:
          // Another station is writing the files again; they are whole once it is done.
          if (!fileInUse(kViewMessageRow)) throw BasicError(kErrPermissionDenied, "WIP files in use");
          // Leaves only the switch, so the loop asks for the outcome again.
          break;
      }
    }
  }

  void warnOfLargeFile() {
    use(kFramePair);
    // The first line sets the width of the box, so all the lines of kLargeFileLines must be
    // equally long; now they have 38 characters.
    const int width = static_cast<int>(kLargeFileLines[0].size());
    c_.printAt(kWarningTop, kWarningCol, cp437FromUtf8("╔" + repeated("═", width) + "╗"));
    int row = kWarningTop + 1;
    for (std::string_view line : kLargeFileLines) {
      c_.printAt(row, kWarningCol, cp437FromUtf8("║"));
      use(kValuePair);
      c_.print(line);
      use(kFramePair);
      c_.print(cp437FromUtf8("║"));
      ++row;
    }
    c_.printAt(row, kWarningCol, cp437FromUtf8("╚" + repeated("═", width) + "╝"));
    c_.locate(12, 40, true);
    waitKey();
    use(kValuePair);
    c_.clear();
  }

  // The files cannot be rewritten without losing or mixing records: say so before anything else.
  void explainProblems(const std::vector<std::string>& problems) {
    std::vector<std::string> lines{"The work-in-process files do not match:"};
    lines.insert(lines.end(), problems.begin(), problems.end());
    lines.push_back("Jobs can be shown, printed and given new due dates,");
    lines.push_back("but none can be removed until the files match.");
    lines.push_back("Hit Any Key");
    constexpr int kCol = 10, kWidth = 60, kTop = 6;
    use(kFramePair);
    c_.printAt(kTop, kCol, cp437FromUtf8("╔" + repeated("═", kWidth - 2) + "╗"));
    int row = kTop + 1;
    for (const std::string& line : lines) {
      c_.printAt(row, kCol, cp437FromUtf8("║"));
      use(kValuePair);
      // Text longer than the 58 columns inside the box is cut here, so the right border stays in
      // place.
      c_.print(padded(" " + line, kWidth - 2));
      use(kFramePair);
      c_.print(cp437FromUtf8("║"));
      // Lines go to rows 7 to 21, fifteen at most, and the bottom border then falls on row 22.
      // Further lines are not shown.
      if (++row > 21) break;
    }
    c_.printAt(row, kCol, cp437FromUtf8("╚" + repeated("═", kWidth - 2) + "╝"));
    // When all the lines fit, this is the column right after "Hit Any Key", which starts one blank
    // inside the left border.
    c_.locate(row - 1, kCol + 13, true);
    waitKey();
    use(kValuePair);
    c_.clear();
  }

  // A job without a number cannot be invoiced: it goes when the files are next written.
  void tagJobsWithoutNumber() {
    for (size_t k = 0; k < jobs_.size(); ++k) {
      const auto number = valueOf(jobs_[k], WipField::kJobNumber);
      // A number that could not be read is no zero, so a job with a damaged number field is not
      // tagged.
      if (number && *number == 0) {
        tags_[k] = true;
        // Makes leave() rewrite the files even if the user tags nothing. The user can still take
        // such a tag off with X in the list.
        modified_ = true;
      }
    }
  }

  // --- the record view ---
  void recordView() {
    // Keys that only move the current job fall through to showCurrentRecord() at the foot of the
    // loop. Those that redraw the whole screen use continue, since drawRecordView() has shown the
    // job already.
    drawRecordView();
    for (;;) {
      const Key k = upper(waitKey());
      // Cleared before the key is acted on, so a message stays up until the next key and one
      // raised by this key is not wiped here.
      clearMessage(kViewMessageRow);
      switch (k) {
        case keys::kUp:
          // Also true for 0, so an empty file gives the tone and the position does not go below
          // zero.
          if (current_ <= 1) {
            tone(kLowTone);
          } else {
            --current_;
          }
          break;
        case keys::kDown:
          if (current_ >= count()) {
            tone(kHighTone);
          } else {
            ++current_;
          }
          break;
        case keys::kPgUp:
          // From job 21 the step lands on job 1 without a tone. From job 20 it would reach 0, so
          // the tone sounds and job 1 is shown.
          if (current_ - kViewPage < 1) {
            tone(kLowTone);
            // Gives 0 when there are no jobs, which keeps the position from naming a job that does
            // not exist.
            current_ = std::min<int64_t>(1, count());
          } else {
            current_ -= kViewPage;
          }
          break;
        case keys::kPgDn:
          // With 50 jobs, job 30 goes to 50 without a tone; job 31 would go to 51, so the tone
          // sounds and the position stops at 50.
          if (current_ + kViewPage > count()) {
            tone(kHighTone);
            current_ = count();
          } else {
            current_ += kViewPage;
          }
          break;
        case keys::kHome:
          current_ = std::min<int64_t>(1, count());
          break;
        case keys::kEnd:
          current_ = count();
          break;
        case 'P':
          printReport();
          break;
        case 'L':
          list();
          drawRecordView();
          continue;
        case keys::kEsc:
          return;
        default:
          // A key without a meaning here plays five rising tones: 135, 150, 175, 210 and 255.
          for (int n = 1; n <= 5; ++n) c_.tone(130 + 5 * n * n, kToneTicks);
          drawRecordView();
          continue;
      }
      showCurrentRecord();
    }
  }

  void drawRecordView() {
    use(kValuePair);
    c_.clear();
    use(kFramePair);
    c_.printAt(kTitleRow, 40 - static_cast<int>(kTitle.size()) / 2, kTitle);
    c_.printAt(6, 1, rule(1, 45, {}, "╔", "", "╗"));
    c_.printAt(kCounterRow, 1, cp437FromUtf8("║Current Record:        Last Record:"));
    c_.printAt(kCounterRow, 45, cp437FromUtf8("║"));
    c_.printAt(8, 1, rule(1, 45, {}, "╚", "", "╝"));
    // The values go two rows below the top of a box. The tops 9 and 13 must therefore stay in step
    // with kFirstValuesRow, 11, and kSecondValuesRow, 15.
    drawFieldBox(9, kFirstColumns);
    drawFieldBox(13, kSecondColumns);
    int row = kInstructionsRow;
    for (std::string_view line : kInstructions) c_.printAt(row++, 1, line);
    use(kValuePair);
    c_.printAt(kViewPromptRow, 40 - static_cast<int>(kViewPrompt.size()) / 2, kViewPrompt);
    // A note is shown once: it is emptied here, so coming back from the list does not bring it up
    // again.
    if (!note_.empty()) {
      showMessageAt(kViewMessageRow, note_);
      note_.clear();
    }
    showCurrentRecord();
  }

  // The bars of a box of fields: before the first head and after each.
  template <size_t N>
  static std::vector<int> barsOf(const Column (&columns)[N]) {
    // Each bar lies one column past the head before it. Heads of 5, 12, 22, 11, 11 and 11
    // characters give bars at 1, 7, 20, 43, 55, 67 and 79. This counts bytes as columns, so heads
    // must be plain ASCII.
    std::vector<int> bars{1};
    for (const Column& col : columns) bars.push_back(bars.back() + static_cast<int>(col.head.size()) + 1);
    return bars;
  }

  // Top rule, heads, the row of values (blank) between bars, bottom rule.
  template <size_t N>
  void drawFieldBox(int top, const Column (&columns)[N]) {
    const std::vector<int> bars = barsOf(columns);
    std::string heads = "║";
    for (const Column& col : columns) heads += std::string(col.head) + "║";
    // The rules, the heads and the bars of the value row all follow from the head widths, so a
    // changed head moves them together; valueCol has to be adjusted by hand.
    const int last = bars.back();
    std::string topLine, bottomLine;
    for (int c = 1; c <= last; ++c) {
      const bool bar = std::find(bars.begin(), bars.end(), c) != bars.end();
      topLine += c == 1 ? "╔" : c == last ? "╗" : bar ? "╦" : "═";
      bottomLine += c == 1 ? "╚" : c == last ? "╝" : bar ? "╩" : "═";
    }
    use(kFramePair);
    c_.printAt(top, 1, cp437FromUtf8(topLine));
    c_.printAt(top + 1, 1, cp437FromUtf8(heads));
    for (int bar : bars) c_.printAt(top + 2, bar, cp437FromUtf8("║"));
    c_.printAt(top + 3, 1, cp437FromUtf8(bottomLine));
  }

  // The cells between the bars of a row of values, blanked so that nothing of the previous job stays.
  template <size_t N>
  void blankValues(int row, const Column (&columns)[N]) {
    const std::vector<int> bars = barsOf(columns);
    // The bars themselves are left standing: between bars 7 and 20, twelve columns are cleared
    // from column 8.
    for (size_t b = 0; b + 1 < bars.size(); ++b) c_.clearSpan(row, bars[b] + 1, bars[b + 1] - bars[b] - 1);
  }

  void showCurrentRecord() {
    use(kValuePair);
    // Six columns are blanked first, or going from job 100 to 99 would leave a stray digit.
    c_.clearSpan(kCounterRow, kCurrentCol, 6);
    c_.printAt(kCounterRow, kCurrentCol, numberText(static_cast<float>(current_)));
    c_.clearSpan(kCounterRow, kLastCol, 6);
    c_.printAt(kCounterRow, kLastCol, numberText(static_cast<float>(count())));
    blankValues(kFirstValuesRow, kFirstColumns);
    blankValues(kSecondValuesRow, kSecondColumns);
    // The cells are blanked before this return, so an empty file shows empty boxes.
    if (current_ < 1) return;
    const std::string& job = jobs_[static_cast<size_t>(current_ - 1)];
    const auto at = [](const auto& columns, size_t i) { return columns[i].valueCol; };
    c_.printAt(kFirstValuesRow, at(kFirstColumns, 0), shown(job, WipField::kEntryNumber));
    c_.printAt(kFirstValuesRow, at(kFirstColumns, 1), shown(job, WipField::kAccountNumber));
    c_.printAt(kFirstValuesRow, at(kFirstColumns, 2), shown(job, WipField::kCustomerName));
    c_.printAt(kFirstValuesRow, at(kFirstColumns, 3), shown(job, WipField::kQuantity));
    // The cell has 11 columns, 56 to 66. An amount that is not a number comes back as raw text and
    // could otherwise run over the bar.
    c_.printAt(kFirstValuesRow, at(kFirstColumns, 4), money(job, WipField::kEstimatedCost).substr(0, 11));
    c_.printAt(kFirstValuesRow, at(kFirstColumns, 5), money(job, WipField::kEstimatedPrice).substr(0, 11));
    c_.printAt(kSecondValuesRow, at(kSecondColumns, 0),
               shown(job, WipField::kDescription).substr(0, kDescriptionShown));
    showDueDate(kSecondValuesRow, at(kSecondColumns, 1), job, kValuePair);
    c_.printAt(kSecondValuesRow, at(kSecondColumns, 2), shown(job, WipField::kJobNumber));
    c_.printAt(kSecondValuesRow, at(kSecondColumns, 3), shown(job, WipField::kQuoteNumber));
  }

  // The due date in the flashing colours when the job is past due, else in `normal`.
  void showDueDate(int row, int col, const std::string& job, ColorPair normal) {
    // The test takes the date as stored; shownWipDate() only makes the form for the screen.
    const std::string due = readText(job, WipField::kDueDate);
    if (isPastDue(due, today_)) {
      useFlashing();
    } else {
      use(normal);
    }
    c_.printAt(row, col, padded(shownWipDate(due), 8));
    // Put back so that whatever the caller prints next on the row does not blink.
    use(normal);
  }

  // --- the list ---
  void list() {
    // The number of the job in the top row. The list opens at job 1 whatever the record view
    // showed, and leaves that view's current job as it was.
    int64_t first = 1;
    drawList();
    showPage(first);
    for (;;) {
      const Key k = upper(waitKey());
      clearMessage(kListMessageRow);
      int64_t next = first;
      switch (k) {
        case keys::kHome:
          next = 1;
          break;
        case keys::kEnd:
          // With 100 jobs this asks for 86, so that 86 to 100 fill the page. In a short file it
          // falls below 1 and pageStart() corrects it.
          next = count() - (kListRows - 1);
          break;
        case keys::kPgDn:
          next = first + kListRows;
          break;
        case keys::kPgUp:
          next = first - kListRows;
          break;
        case keys::kDown:
          next = first + 1;
          break;
        case keys::kUp:
          next = first - 1;
          break;
        case 'M':
          modify(first);
          // modify() puts the row and the prompt back itself, so the page needs no redraw.
          continue;
        case keys::kEsc:
          return;
        default:
          continue;  // nothing else is offered here
      }
      first = pageStart(next);
      showPage(first);
    }
  }

  // Brings a wished-for first job into range, with a tone at either end. With 100 jobs, 91 becomes
  // 86 and 85 stays. 86 itself also sounds the end tone, as it is the last full page. With fifteen
  // jobs or fewer the result is 1.
  int64_t pageStart(int64_t first) {
    if (first < 1) {
      tone(kHighTone);
      first = 1;
    }
    if (first > count() - kListRows) {
      tone(kListEndTone);
      first = std::max<int64_t>(1, count() - (kListRows - 1));
    }
    return first;
  }

  // 0 when there are no jobs.
  int64_t lastShown(int64_t first) const { return std::min(first + kListRows - 1, count()); }

  void drawList() {
    use(kValuePair);
    c_.clear();
    use(kFramePair);
    c_.printAt(kListTitleRow, 1, rule(1, 79, {}, "╔", "", "╗"));
    c_.printAt(kListTitleRow, 40 - static_cast<int>(kListTitle.size()) / 2, kListTitle);
    c_.printAt(kListInfoRow, 1, cp437FromUtf8("║"));
    c_.print(kListInfo);
    c_.printAt(kListInfoRow, 79, cp437FromUtf8("║"));
    c_.printAt(kListHeadRow - 1, 1, rule(1, 79, {30, 32, 41, 50, 59, 68}, "╠", "╦", "╣"));
    c_.printAt(kListHeadRow, 1, cp437FromUtf8(std::string(kListHead)));
    c_.printAt(kListHeadRow + 1, 1, rule(1, 79, {30, 32, 41, 50, 59, 68}, "╠", "╬", "╣"));
    for (int r = 0; r < kListRows; ++r) {
      for (int bar : kListBars) c_.printAt(kFirstListRow + r, bar, cp437FromUtf8("║"));
    }
    c_.printAt(kFirstListRow + kListRows, 1, rule(1, 79, {30, 32, 41, 50, 59, 68}, "╚", "╩", "╝"));
    use(kValuePair);
    c_.printAt(kListInfoRow, kListDateCol, todayShown(p_.clock));
    c_.printAt(kListInfoRow, kTotalCol, numberText(static_cast<float>(count())));
  }

  void showPage(int64_t first) {
    use(kValuePair);
    c_.clearSpan(kListPromptRow, 1, 80);
    c_.printAt(kListPromptRow, kWorkingCol, "WORKING...");
    // Puts "WORKING..." on the screen before the rows are built; the prompt at the end of this
    // method replaces it.
    c_.present();
    for (int r = 0; r < kListRows; ++r) showListRow(first, r, false);
    c_.clearSpan(kListInfoRow, kLastShownCol, 14);
    c_.printAt(kListInfoRow, kLastShownCol, numberText(static_cast<float>(lastShown(first))));
    showListPrompt(kListPrompt);
  }

  void showListPrompt(std::string_view prompt) {
    use(kValuePair);
    c_.clearSpan(kListPromptRow, 1, 80);
    c_.printAt(kListPromptRow, 40 - static_cast<int>(prompt.size()) / 2, prompt);
  }

  // Row r (0-14) of the page that starts at `first`, in the highlight colours when selected.
  void showListRow(int64_t first, int r, bool selected) {
    const ColorPair pair = selected ? kSelectedPair : kValuePair;
    const int row = kFirstListRow + r;
    // Clearing the cells in the chosen colours first makes the highlight fill the whole width of
    // each cell and not just its text.
    use(pair);
    for (size_t b = 0; b + 1 < std::size(kListBars); ++b) {
      c_.clearSpan(row, kListBars[b] + 1, kListBars[b + 1] - kListBars[b] - 1);
    }
    const int64_t n = first + r;
    // Rows past the last job are left blank, which wipes what the previous page had there.
    if (n > count()) return;
    const std::string& job = jobs_[static_cast<size_t>(n - 1)];
    c_.printAt(row, kCustomerCol, padded(shown(job, WipField::kCustomerName), 28));
    c_.printAt(row, kTagCol, tags_[static_cast<size_t>(n - 1)] ? "X" : " ");
    c_.printAt(row, kJobCol, shown(job, WipField::kJobNumber));
    c_.printAt(row, kStartCol, padded(shownWipDate(readText(job, WipField::kStartDate)), 8));
    c_.printAt(row, kProofCol, padded(shownWipDate(readText(job, WipField::kProofDate)), 8));
    // Passes the row's own colours, so the price that follows is highlighted along with the rest
    // of a selected row.
    showDueDate(row, kDueCol, job, pair);
    c_.printAt(row, kPriceCol, money(job, WipField::kEstimatedPrice).substr(0, 10));
  }

  // --- modify mode ---
  void modify(int64_t first) {
    // Without jobs lastRow below would be -1, and the keys would reach for records that do not
    // exist.
    if (count() == 0) {
      tone(kHighTone);
      return;
    }
    // The last row that holds a job, counted from 0: with 9 jobs on the page it is 8. Down stops
    // there, so r always names an existing job.
    const int lastRow = static_cast<int>(lastShown(first) - first);
    int r = 0;
    showListPrompt(kModifyPrompt);
    for (;;) {
      // Drawn again on each turn, so a changed tag or due date shows up without further steps.
      showListRow(first, r, true);
      const Key k = upper(waitKey());
      clearMessage(kListMessageRow);
      const int64_t n = first + r;
      switch (k) {
        case keys::kUp:
          if (r == 0) {
            tone(kLowTone);
          } else {
            // The old row is drawn in normal colours before r changes; the next turn highlights
            // the new one.
            showListRow(first, r--, false);
          }
          break;
        case keys::kDown:
          if (r == lastRow) {
            tone(kHighTone);
          } else {
            showListRow(first, r++, false);
          }
          break;
        case 'X':
          toggleTag(n);
          break;
        case 'D':
          changeDueDate(n);
          // The date entry used the prompt row, so the prompt has to be put back.
          showListPrompt(kModifyPrompt);
          break;
        case keys::kEsc:
          showListRow(first, r, false);
          showListPrompt(kListPrompt);
          return;
        default:
          break;
      }
    }
  }

  void toggleTag(int64_t n) {
    // Removal needs a rewrite, which could lose or mix records while the files do not match.
    if (!whole_) {
      tone(kHighTone);
      showMessageAt(kListMessageRow, "The WIP files do not match: no job can be removed.");
      return;
    }
    auto tag = tags_.begin() + (n - 1);
    *tag = !*tag;
    // Stays set when a second X takes the tag off again, so leave() still runs the rewrite.
    modified_ = true;
  }

  void changeDueDate(int64_t n) {
    use(kValuePair);
    c_.clearSpan(kListPromptRow, 1, 80);
    // The first slot holds today's date in its screen form. The second starts empty, is the one
    // offered for entry, and is read back below.
    std::string dates[] = {todayShown(p_.clock), ""};
    const int col = 40 - static_cast<int>(kDatePrompt.size() + kDateLength) / 2;
    // Without an entry nothing is written and the job keeps its date.
    if (!dateEntry(c_, p_.clock, kListPromptRow, col, kDatePrompt, 1, dates)) return;
    std::string& job = jobs_[static_cast<size_t>(n - 1)];
    for (;;) {
      try {
        // Writes this one record straight away and leaves modified_ alone, so a date change by
        // itself causes no rewrite in leave().
        if (writeDueDate(p_.paths, n, job, storedWipDate(dates[1])) == DueDateOutcome::Moved) {
          tone(kHighTone);
          showMessageAt(kListMessageRow, "This job was changed on another station: its date stays.");
        }
        return;
      } catch (const BasicError& e) {
        if (e.number() != kErrPermissionDenied) throw;
        // ESC gives up this change only; any other key tries the same write again.
        if (!fileInUse(kListMessageRow)) return;
      }
    }
  }

  // --- the report ---
  void printReport() {
    use(kValuePair);
    c_.clearSpan(kStatusRow, 1, 80);
    c_.printAt(kStatusRow, kReportStatusCol, "Printing Report...");
    const std::string title = std::string(kReportTitle) + p_.clock.date();
    // A title of 61 characters starts at column 10, after 9 blanks. One too long to centre starts
    // at column 1.
    const int tab = std::max(1, 40 - static_cast<int>(title.size()) / 2);
    const std::string titleLine = std::string(static_cast<size_t>(tab - 1), ' ') + title;
    try {
      printLine(titleLine);
      printLine(std::string(kReportWidth, '='));
      int printed = 0;
      for (int64_t n = 1; n <= count(); ++n) {
        c_.clearSpan(kStatusRow, kReportNumberCol, 8);
        // Counts every job looked at, not just those printed, so the number moves on through
        // stretches without a past-due job.
        c_.printAt(kStatusRow, kReportNumberCol, numberText(static_cast<float>(n)));
        c_.present();
        // Does not wait for a key. ESC ends the loop only, so the closing rule and the form feed
        // are still printed.
        if (const Key k = c_.pollKey(); k == keys::kEsc) {
          break;
        } else if (k != 0) {
          tone(kHighTone);
        }
        const std::string& job = jobs_[static_cast<size_t>(n - 1)];
        if (!isPastDue(readText(job, WipField::kDueDate), today_)) continue;
        // Checked before a job is printed, so the new page begins with the 11th or 21st job. A
        // report of exactly ten jobs gets no second heading.
        if (printed > 0 && printed % kRecordsPerPage == 0) {
          printFormFeed();
          printLine(titleLine);
          printLine(std::string(kReportWidth, '='));
        }
        printJob(job);
        ++printed;
      }
      printLine(std::string(kReportWidth, '='));
      printFormFeed();
      p_.printer.close();
    } catch (const ReportStopped&) {
      try {
        p_.printer.close();
      } catch (const BasicError&) {
        // The printer was skipped: what it could not take is lost with it.
      }
    }
    use(kValuePair);
    c_.clearSpan(kStatusRow, 1, 80);
    clearMessage(kViewMessageRow);
  }

  void printJob(const std::string& job) {
    printLine(columns({{1, "Rec #: " + shown(job, WipField::kEntryNumber)},
                       {14, "Account #: " + shown(job, WipField::kAccountNumber)},
                       {38, "Customer: " + shown(job, WipField::kCustomerName)}}));
    printLine(trimmedRight("Description: " + shown(job, WipField::kDescription)));
    printLine(columns({{1, "Due Date of Ticket: " + shownWipDate(readText(job, WipField::kDueDate))},
                       {31, "Job Number: " + shown(job, WipField::kJobNumber)},
                       {56, "Quote Number: " + shown(job, WipField::kQuoteNumber)}}));
    printLine(columns({{1, "Quantity of Job: " + shown(job, WipField::kQuantity)},
                       {31, "Est Cost:" + money(job, WipField::kEstimatedCost)},
                       {56, "Est Price:" + money(job, WipField::kEstimatedPrice)}}));
    printLine(std::string(kReportWidth, '-'));
  }

  // Pieces printed at their TAB columns; a piece that would start left of the printhead goes on
  // after what is printed already.
  static std::string columns(std::initializer_list<std::pair<int, std::string>> pieces) {
    std::string line;
    for (const auto& [col, text] : pieces) {
      // A piece for column 14 first fills the line to 13 characters. If 15 are there already, it
      // starts at column 16.
      if (line.size() < static_cast<size_t>(col - 1)) line.resize(static_cast<size_t>(col - 1), ' ');
      line += text;
    }
    return trimmedRight(line);
  }

  void printLine(const std::string& line) {
    withPrinter([&] { p_.printer.printLine(line); });
  }
  void printFormFeed() {
    withPrinter([&] { p_.printer.formFeed(); });
  }

  template <class F>
  void withPrinter(F&& f) {
    // Repeats the same print step until it succeeds, so a line that failed is sent again. S leaves
    // by way of ReportStopped, which printReport() catches; any other key, ESC included, tries
    // again.
    for (;;) {
      try {
        f();
        return;
      } catch (const BasicError& e) {
        if (!isPrinterError(e.number())) throw;
        tone(kHighTone);
        showMessageAt(kViewMessageRow, kPrinterNotReady);
        const Key k = upper(waitKey());
        clearMessage(kViewMessageRow);
        if (k == 'S') throw ReportStopped{};
      }
    }
  }

  // --- leaving ---
  void leave() {
    // With nothing tagged in this session the files are not rewritten.
    if (!modified_ || jobs_.empty()) return;
    use(kValuePair);
    c_.clearSpan(kStatusRow, 1, 80);
    c_.printAt(kStatusRow, 40 - static_cast<int>(kUpdating.size()) / 2, kUpdating);
    c_.present();
    RewriteHooks hooks;
    // Gives rewriteWipFiles() a way to show the number of the record it is copying.
    hooks.copying = [this](int64_t n) {
      c_.clearSpan(kStatusRow, kCopyNumberCol, 6);
      c_.printAt(kStatusRow, kCopyNumberCol, numberText(static_cast<float>(n)));
    };
    RewriteResult result;
    for (;;) {
      try {
        result = rewriteWipFiles(p_.paths, jobs_, tags_, hooks);
        break;
      } catch (const BasicError& e) {
        if (e.number() != kErrPermissionDenied) throw;
        if (!fileInUse(kViewMessageRow)) {
          centreOnStatusRow("The WIP files were not updated. Hit Any Key");
          waitKey();
          // Giving up drops the tags, since they exist only in memory; the next step is the menu.
          return;
        }
      }
    }
    if (result.outcome == RewriteOutcome::Rewritten) {
      centreOnStatusRow(kModifiedDone);
    } else {
      showMessageAt(kViewMessageRow, result.problem);
      centreOnStatusRow("Nothing was removed from the WIP files. Hit Any Key");
    }
    waitKey();
  }

  void centreOnStatusRow(std::string_view text) {
    use(kValuePair);
    c_.clearSpan(kStatusRow, 1, 80);
    c_.printAt(kStatusRow, 40 - static_cast<int>(text.size()) / 2, text);
  }

  Handover startMenu() {
    try {
      // Execution goes on below only when the menu could not be started. The user then sees the
      // error number, and the program ends with status 1.
      p_.programs.replace({ProgramStart::Kind::Replace, kMenuProgram, {}});
    } catch (const BasicError& e) {
      use(kValuePair);
      c_.clear();
      showMessageAt(kViewMessageRow, std::string(kMenuProgram) + " is not available (error" +
                                         numberText(static_cast<float>(e.number())) + "). Hit Any Key");
      waitKey();
    }
    return Handover::exitToShell(1);
  }

  void reportError(const BasicError& e) {
    use(kValuePair);
    const std::string text = e.number() == kErrDeviceIO
                                 ? "Device I/O or Network Problem. Hit Any Key for Menu"
                                 : "Error #" + numberText(static_cast<float>(e.number())) + " (" + e.where() +
                                       "). Hit Any Key for Menu";
    // With 79 characters the centring in showMessageAt() gives column 1, so the text stays on one
    // row.
    showMessageAt(kViewMessageRow, text.substr(0, 79));
    waitKey();
  }

  // --- small pieces ---
  int64_t count() const { return static_cast<int64_t>(jobs_.size()); }

  void use(ColorPair pair) { useColors(c_, colours_, pair); }
  void useFlashing() {
    useColors(c_, colours_, kFlashingPair);
    // The guard keeps a colour that blinks already from being raised by another 16.
    if (c_.foreground() < kBlink) c_.color(c_.foreground() + kBlink, c_.background());
  }

  void tone(int hertz) { c_.tone(hertz, kToneTicks); }

  Key waitKey() {
    // Everything drawn so far is presented before the program blocks; otherwise the user would
    // answer a screen that is out of date.
    c_.showCursor(true);
    c_.present();
    return c_.readKey();
  }

  // Another station holds a lock: say so, and after a key try again (ESC: give up).
  bool fileInUse(int row) {
    tone(kHighTone);
    showMessageAt(row, kFileInUse);
    const Key k = waitKey();
    clearMessage(row);
    return k != keys::kEsc;
  }

  void showMessageAt(int row, std::string_view text) {
    use(kValuePair);
    c_.clearSpan(row, 1, 80);
    // Keeps the column from falling below 1 when a long text is centred.
    const int col = std::max(1, 40 - static_cast<int>(text.size()) / 2);
    c_.printAt(row, col, text);
  }
  void clearMessage(int row) {
    use(kValuePair);
    c_.clearSpan(row, 1, 80);
  }

  Platform& p_;
  Console& c_;
  ColorTable colours_;
  // The records as read, in file order. Nothing in this class removes or reorders them; tagged
  // jobs stay visible, and the removal is left to rewriteWipFiles().
  std::vector<std::string> jobs_;
  std::vector<bool> tags_;
  // False when the files do not match each other: tagging is then refused, but viewing, printing
  // and new dates still work.
  bool whole_ = true;
  bool modified_ = false;
  // The job in the record view: 1 to count(), or 0 when there is none.
  int64_t current_ = 0;
  int32_t today_ = 0;
  // A message from start() that waits for the first drawing of the record view.
  std::string note_;
};

}  // namespace

Handover runDornav(SharedState& state, Platform& platform) {
  // The state is the menu program's business: it goes on as it came.
  (void)state;
  // A new object for each call, so tags and notes do not carry over from an earlier run.
  Dornav program(platform);
  return program.run();
}

}  // namespace est
