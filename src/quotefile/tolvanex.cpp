#include "quotefile/tolvanex.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "modules/line_editor.h"
#include "modules/mask.h"
#include "modules/screen_lines.h"
#include "modules/slot_scan.h"
#include "modules/slot_scan.h"
#include "platform/error.h"
#include "quotefile/quote_store.h"
#include "shared/cost_file.h"
#include "shared/encoding.h"
#include "shared/form_hand_offs.h"
#include "shared/number_counter.h"
#include "shared/numbers.h"
#include "shared/picture.h"
#include "shared/purge_list.h"
#include "shared/quote_files.h"
#include "shared/quote_slots.h"
#include "shared/record_layout.h"

namespace est {

namespace {

// The statements that the general error message names by number.
enum Line : int {
  kLineStart = 10,
  kLineMenu = 20,
  kLineSave = 30,
  kLineRetrieve = 40,
  kLineList = 50,
  kLinePurge = 60,
  kLineRestore = 70,
  kLineNumbers = 80,
  kLineHandOff = 90,
  kLineChain = 100,
  kLineChangeCustomers = 110,
};

constexpr std::string_view kMenuTitle = "*  *  F I L E   Q U O T E S   &   C U S T O M E R S  *  *";
constexpr std::array<std::string_view, 6> kMenuItems = {
    "1. Save Current Quote or Job",
    "2. Retrieve A Quote or Job",
    "3. Purge an Unwanted Quote or Job",
    "4. View Customer (Add in Utilities or A/R)",
    "5. Build Purge.dat File for Quick Save",
    "6. Change Customer Data in Quote File",
};
constexpr std::string_view kMenuPrompt = "ESC=Prev Menu    F2=Tools    1-6=Selections";
// The items stand as one block in the middle of the screen.
constexpr int kMenuItemColumn = 20;

constexpr std::string_view kRetrieveTitle = "*  *  R E T R I E V E   Q U O T E  *  *";
constexpr std::string_view kRetrievePrompt = "ESC=Menu   S=Screen List   P=Print List   R=Single Record No";
constexpr std::string_view kPurgeTitle = "*  *  P U R G E   Q U O T E  *  *";
constexpr std::string_view kPurgePrompt = "ESC=Menu   P=Purge Group   R=Purge Single Record";

constexpr std::string_view kSavingOver = "Saving Over Previous Quote!   S=Save Anyway    ESC=ABORT";
constexpr std::string_view kRetrieveQuestion = "Enter Record Number To Retrieve:";
constexpr int kRetrieveEntryColumn = 50;
constexpr std::string_view kFileEmpty = "File Empty! Press <R> to restore or ESC to continue: ";
constexpr std::string_view kPurgeQuestion = "Enter Record Number To Purge: ";
constexpr int kPurgeQuestionRow = 20;
constexpr int kPurgeQuestionColumn = 11;
constexpr std::string_view kRangeStart = "Enter beginning record number: ";
constexpr std::string_view kRangeEnd = "Enter final record number:     ";
constexpr int kRangeColumn = 16;
// Wide enough for the slot numbers of the largest quote files.
constexpr int kSlotEntryWidth = 7;

constexpr std::string_view kScreenListHeader =
    "Rec#  Quote #   Account Name         Description            Job #     Save Date";
constexpr std::string_view kPrintListHeader =
    "Rec#  Quote #    Account Name         Description            Job #    Save Date";
constexpr int kListFirstRow = 7;
constexpr int kListLastRow = 18;
constexpr int kQuotesPerScreen = kListLastRow - kListFirstRow + 1;
constexpr int kQuotesPerPrintedPage = 48;
constexpr std::string_view kListPagePrompt = "ESC=Menu    C=Continue    S=Stop";
constexpr std::string_view kListEndPrompt = "ESC=Prev Menu    Any Key=Continue";
// The screen list's own keys, beside those of its page prompt, in the empty row below the list.
constexpr std::string_view kListJumpKeys = "End=Last Page    Home=First Page    0-9=Go To Record #";
constexpr int kListKeysRow = 20;
constexpr int kListKeysColumn = 14;
constexpr std::string_view kListJumpQuestion = "Go To Record #: ";
constexpr int kListJumpColumn = 28;

constexpr std::string_view kChangeTitle = "*  *  C H A N G E   Q U O T E   C U S T O M E R S  *  *";
constexpr std::string_view kChangeItem = "1. Change One Customer in All Quotes";
constexpr std::string_view kChangePrompt = "ESC=Prev Menu    F2=Tools    1-2=Selections";
constexpr std::string_view kReplacementTitle = "*  *  C U S T O M E R   R E P L A C E M E N T  *  *";
constexpr std::string_view kSelectOldCustomer = "Select Old Customer You Wish To Change.  ESC=Exit";
constexpr std::string_view kSelectNewCustomer = "Select the replacement customer.  ESC=Exit";
constexpr std::string_view kConfirmReplacement =
    "You Are About To Change Your Quote File! Do You Wish To Continue?   ESC=Exit";
constexpr std::string_view kNoSuchNumber = "Sorry, Number Doesn't Exist. Hit A Key.";
// The customer box of the replacement pass, and of menu item 4 and a retrieve.
constexpr int kReplacementBoxRow = 8;
constexpr int kCustomerBoxRow = 10;
constexpr int kCustomerBoxColumn = 21;
constexpr size_t kCustomerNameWidth = 25;

constexpr std::string_view kFileInUse = "File In Use... Press Any Key";
constexpr std::string_view kDeviceProblem = "Device I/O, Printer or Network Problem. Hit Any Key for Menu";

constexpr const char* kPurgeListBuilder = "HESTRIKO";

bool isBlank(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

// Where the run goes on after the error handler.
enum class Resume { FromStart, AtMenu, BackToWorksheet, Exit };

class QuoteFiler {
 public:
  QuoteFiler(SharedState& state, Platform& platform, const TolvanexOptions& options)
      : s_(state), p_(platform), options_(options), console_(platform.console) {}

  Handover run() {
    Resume next = Resume::FromStart;
    for (;;) {
      try {
        if (next == Resume::FromStart) startUp();
        if (next == Resume::BackToWorksheet) chainBack("700");
        menuLoop();
      } catch (const BasicError& e) {
        next = handleError(e);
        if (next == Resume::Exit) return Handover::exitToShell();
      }
    }
  }

 private:
  // -------------------------------------------------------------------------------------------
  // Screen helpers

  const ColorTable& colors() const { return s_.colorTable; }
  void message(std::string_view text) { showMessage(console_, colors(), text); }
  void dataColors() { useColors(console_, colors(), ColorRole::kData); }

  Key readUpper() {
    console_.showCursor(true);
    Key k = console_.readKey();
    if (k >= 'a' && k <= 'z') k -= 'a' - 'A';
    return k;
  }

  // A number typed at a place of the screen; ESC gives up the entry.
  std::string readEntry(int row, int column, int width) {
    std::array<std::string, 1> lines{};
    const std::array<EditField, 1> fields{{{row, column, width}}};
    const LineEditResult r = editLines(console_, lines, fields);
    if (r.pressed == keys::kEsc) return {};
    return lines[0];
  }

  // The menu box with a title and a prompt but no items, as the retrieve and the purge show it.
  void drawTitleScreen(std::string_view title, std::string_view prompt) {
    MaskCall call;
    call.displayMode = mask_mode::kShowOnly;
    call.title = std::string(title);
    call.bottomLine = std::string(prompt);
    runMask(console_, call, colors());
    message("Opening Files...");
  }

  void showFileLength(int64_t lastSlot) {
    dataColors();
    console_.printAt(2, 1, "Last Rec #" + numberText(static_cast<float>(lastSlot)));
    console_.printAt(2, 66, "Date: " + s_.todayDate);
  }

  // -------------------------------------------------------------------------------------------
  // Files

  std::string hostPath(int entry) const {
    const std::string& name = s_.pathTable[entry];
    return isBlank(name) ? std::string() : p_.paths.resolve(trimField(name));
  }
  QuoteFilePaths quotePaths() const {
    return {hostPath(PathEntry::kQuoteFile), hostPath(PathEntry::kQuoteDetailFile),
            hostPath(PathEntry::kQuoteIndexFile), freeSlotListPath()};
  }
  std::string freeSlotListPath() const { return p_.paths.resolve(kPurgeListFileName); }

  // -------------------------------------------------------------------------------------------
  // Ways out

  [[noreturn]] void chain(const std::string& target) {
    line_ = kLineChain;
    p_.programs.replace({ProgramStart::Kind::Replace, target, {}});
    // A runner returns from a replace only by raising the error of a failed start.
    std::abort();
  }
  [[noreturn]] void chainBack(std::string_view code, bool loading = false) {
    if (loading) message("Loading...");
    s_.returnCode = std::string(code);
    chain(s_.pathTable[PathEntry::kWorksheetProgram]);
  }

  // -------------------------------------------------------------------------------------------
  // Start-up

  void startUp() {
    line_ = kLineStart;
    console_.functionKeys().defineSuiteKeys();
    auto& f = s_.fixedPriceValues;
    if (f[5] == 3 && f[6] == -99) {
      // The fixed price was cancelled on the worksheet.
      f[5] = 0;
      f[6] = 0;
    }
    if (f[5] == 3 && f[6] > 0 && s_.calculatedFlag > 0) applyFixedPrice();

    const SaveEntry entry = saveEntryFor(s_.returnCode);
    if (entry == SaveEntry::Menu) return;
    save(entry);
    if (entry == SaveEntry::FrontDesk) chain(s_.pathTable[PathEntry::kFrontDeskProgram]);
    printingHandOff();
  }

  void applyFixedPrice() {
    const auto& f = s_.fixedPriceValues;
    std::array<std::array<float, 33>*, 4> results = {&s_.resultsQty1, &s_.resultsQty2, &s_.resultsQty3,
                                                     &s_.calcWork};
    for (size_t q = 0; q < results.size(); ++q) {
      (*results[q])[8] = f[6];
      (*results[q])[31] = f[q + 1];
    }
    // The figures go into the rows of the prices box, whose message line may still hold the
    // worksheet's "Saving Data...": it is put back first, and each figure then clears the field
    // it takes, up to the next one or the box's right edge.
    console_.endNotice();
    dataColors();
    constexpr std::array<int, 5> kColumns = {9, 20, 31, 42, 52};
    const auto figure = [this, &kColumns](int row, size_t q, int from, const std::string& text) {
      console_.clearSpan(row, from, kColumns[q + 1] - from);
      console_.printAt(row, from, text);
    };
    for (size_t q = 0; q < 4; ++q) figure(21, q, kColumns[q], formatUsing("$$#####.##", f[q + 1]));
    figure(22, 0, 2, "  $/M: " + numberText((*results[0])[8]));
    const std::array<float, 3> laterQuantities = {s_.quantity2(), s_.quantity3(), s_.quantity4()};
    for (size_t q = 0; q < laterQuantities.size(); ++q) {
      if (laterQuantities[q] > 0) figure(22, q + 1, kColumns[q + 1], numberText((*results[q + 1])[8]));
    }
  }

  // -------------------------------------------------------------------------------------------
  // Menu

  [[noreturn]] void menuLoop() {
    for (;;) {
      line_ = kLineMenu;
      MaskCall call;
      call.displayMode = mask_mode::kLetterOrDigit;
      call.itemColumn = kMenuItemColumn;
      call.title = std::string(kMenuTitle);
      call.bottomLine = std::string(kMenuPrompt);
      for (size_t i = 0; i < kMenuItems.size(); ++i) call.items[i + 1] = std::string(kMenuItems[i]);
      runMask(console_, call, colors());

      if (call.key == keys::kEsc) chainBack("60", true);
      if (call.key == 'T') {
        tools();
        continue;
      }
      if (call.key != 0) continue;
      switch (call.selection) {
        case 1:
          saveFromMenu();
          break;
        case 2:
          retrieve();
          break;
        case 3:
          purge();
          break;
        case 4:
          customerBox(kCustomerBoxRow, kCustomerBoxColumn);
          break;
        case 5:
          chain(kPurgeListBuilder);
        case 6:
          changeCustomerMenu();
          break;
        default:
          break;
      }
    }
  }

  void tools() {
    const std::string answer = options_.tools ? options_.tools(s_, p_) : std::string();
    if (answer != "S") return;
    const bool granted = options_.maintenanceAccess && options_.maintenanceAccess(s_, p_);
    if (!granted) chainBack("60");
    if (options_.stockManager) options_.stockManager(s_, p_);
  }

  // -------------------------------------------------------------------------------------------
  // Save

  SaveOutcome save(SaveEntry entry) {
    line_ = kLineSave;
    QuoteFiles files(quotePaths());
    PurgeList freeSlots(freeSlotListPath());
    SaveRequest request;
    request.entry = entry;
    // From the menu the saving-over question has been answered before this.
    request.saveOverConfirmed = true;
    request.carriedValue = carriedValue_;
    // "Locking File..." and "Unlocking File..." stand only while the save runs: the worksheet
    // program puts its message line back when it takes the screen again.
    request.message = [this](std::string_view text) { showNotice(console_, colors(), text); };
    const SaveOutcome out = saveQuote(s_, files, freeSlots, request);
    // Said plainly and acknowledged, whatever asked for the save: the user must know where the
    // quote is, or that it is nowhere.
    if (out.status == SaveStatus::NotWritable || out.staleSlot > 0) {
      soundWarningBeep(console_);
      showMessageForKey(console_, colors(),
                        out.status == SaveStatus::NotWritable ? std::string(kQuoteFilesReadOnly)
                                                              : staleSlotMessage(out));
    }
    return out;
  }

  void saveFromMenu() {
    if (s_.savedSlot > 0) {
      message(kSavingOver);
      if (readUpper() != 'S') return;
    }
    // The save itself has said why a practice estimate is not written.
    if (save(SaveEntry::Menu).status == SaveStatus::Practice) readUpper();
  }

  // -------------------------------------------------------------------------------------------
  // The hand-off to the program that serves the first request of the worksheet's questions

  [[noreturn]] void printingHandOff() {
    line_ = kLineHandOff;
    // The save is done: only the printing and the forms are left to serve.
    float& save = s_.binderyWork[AnswerFlag::kSaveQuote];
    save = save == AnswerFlag::kYes ? 1 : 0;
    clearPromptLine(console_, colors());
    console_.locate(kPromptRow, 2);
    const auto& f = s_.fixedPriceValues;
    if (f[6] > 0 && f[5] == 3 && basicInt(s_.multiStock() - 1) > 0) {
      // A later part of a multi-part job carries the fixed totals.
      s_.resultsQty1[31] = f[1];
      s_.resultsQty2[31] = f[2];
      s_.resultsQty3[31] = f[3];
      s_.calcWork[31] = f[4];
    }
    if (const FormHandOff* h = firstRequestedHandOff(s_)) {
      dataColors();
      console_.print(handOffText(*h, s_));
      s_.returnCode = std::string(h->returnCode);
      chain(handOffProgram(*h, s_, {}));
    }
    chainBack("700");
  }

  // -------------------------------------------------------------------------------------------
  // Retrieve

  void retrieve() {
    for (;;) {
      line_ = kLineRetrieve;
      drawTitleScreen(kRetrieveTitle, kRetrievePrompt);
      auto files = std::make_unique<QuoteFiles>(quotePaths());
      const int64_t lastSlot = files->slotCount();
      showFileLength(lastSlot);
      message(kRetrievePrompt);
      Key k = 0;
      do k = readUpper();
      while (k != keys::kEsc && k != 'S' && k != 'P' && k != 'R');
      if (k == keys::kEsc) return;
      listMode_ = k == 'S' ? 2 : k == 'P' ? 1 : 0;
      if (listMode_ != 0) {
        const auto range = askRange(lastSlot);
        if (!range) return;
        if (listMode_ == 1) {
          printList(*files, range->first, range->second);
          // A printed list never retrieves.
          p_.printer.formFeed();
          p_.printer.close();
          return;
        }
        if (!screenList(*files, range->first, range->second)) return;
      }
      const bool loaded = askAndLoad(*files);
      files.reset();
      if (loaded) finishRetrieve();
    }
  }

  std::optional<std::pair<int64_t, int64_t>> askRange(int64_t lastSlot) {
    dataColors();
    console_.printAt(8, kRangeColumn, kRangeStart);
    const std::string first = readEntry(8, kRangeColumn + static_cast<int>(kRangeStart.size()), kSlotEntryWidth);
    std::string last;
    if (!isBlank(first)) {
      dataColors();
      console_.printAt(9, kRangeColumn, kRangeEnd);
      last = readEntry(9, kRangeColumn + static_cast<int>(kRangeEnd.size()), kSlotEntryWidth);
    }
    dataColors();
    console_.clearSpan(8, 15, 63);
    console_.clearSpan(9, 15, 63);
    if (isBlank(first) || isBlank(last)) return std::nullopt;
    const int64_t a = slotEntryValue(first);
    const int64_t b = slotEntryValue(last);
    if (a < 1 || a > lastSlot || b < a || b < 1 || b > lastSlot) return std::nullopt;
    return std::make_pair(a, b);
  }

  // TAB(column); a field that reached the column is kept apart from the next by a blank (a slot
  // number of six digits and more would run into the quote number).
  // The line is the text of `out` from `lineStart` on.
  static void tabTo(std::string& out, size_t lineStart, size_t column) {
    const size_t length = out.size() - lineStart;
    if (length < column - 1) {
      out.append(column - 1 - length, ' ');
    } else if (length > 0 && out.back() != ' ') {
      out += ' ';
    }
  }

  // The list's line of a slot, added to `out`.
  static void appendListLine(std::string& out, const ScannedSlot& slot) {
    const std::string_view a = slot.quoteRecord(1);
    const std::string_view b = slot.quoteRecord(2);
    const std::string_view c = slot.quoteRecord(3);
    const size_t start = out.size();
    auto tab = [&](size_t column) { tabTo(out, start, column); };
    out += numberText(static_cast<float>(slot.slot));
    tab(8);
    out += trimmedView(a, QuoteAField::kQuoteNumber);
    tab(18);
    out += textView(a, QuoteAField::kCustomerName).substr(0, 19);
    tab(39);
    out += textView(b, QuoteBField::kDescription).substr(0, 21);
    tab(62);
    out += trimmedView(c, QuoteCField::kJobNumber);
    tab(72);
    out += trimmedView(c, QuoteCField::kSaveDate);
  }

  static std::string listLine(const ScannedSlot& slot) {
    std::string line;
    appendListLine(line, slot);
    return line;
  }

  std::string printListHeaders() const {
    const std::string rule(79, '-');
    return rule + "\r\n" + std::string(35, ' ') + s_.todayDate + "\r\n" + std::string(kPrintListHeader) +
           "\r\n" + rule + "\r\n";
  }

  void clearListRows() {
    dataColors();
    for (int row = kListFirstRow; row <= kListLastRow; ++row) console_.clearSpan(row, 1, Console::kCols);
  }

  void drawListHeader() {
    dataColors();
    console_.printAt(5, 1, kScreenListHeader);
    console_.printAt(6, 1, std::string(79, '-'));
    clearListRows();
  }

  // The lines of one screen page, from row 7 on.
  void drawListPage(const std::vector<std::string>& lines) {
    clearListRows();
    int row = kListFirstRow;
    for (const std::string& line : lines) console_.printAt(row++, 1, line);
  }

  // The quotes in use of slots first..last to the printer, a page of 48 at a time with its
  // headers, the screen showing the lines of the current screen page as they go by.
  void printList(const QuoteFiles& files, int64_t first, int64_t last) {
    line_ = kLineList;
    drawListHeader();
    const std::string headers = printListHeaders();
    std::string page = headers;
    std::vector<std::string> screenPage(kQuotesPerScreen);
    int64_t printed = 0;
    SlotScan scan;
    scan.files.quote = &files.file(QuoteFileId::Quote);
    scan.first = first;
    scan.last = last;
    scan.onSlot = [&](const ScannedSlot& slot) {
      if (!slotInUse(slot.quoteRecord(1))) return ScanStep::Next;
      if (printed > 0 && printed % kQuotesPerPrintedPage == 0) {
        p_.printer.write(page);
        page = "\f";
        page += headers;
      }
      const size_t start = page.size();
      appendListLine(page, slot);
      screenPage[static_cast<size_t>(printed % kQuotesPerScreen)].assign(page, start);
      page += "\r\n";
      ++printed;
      return ScanStep::Next;
    };
    // The rows of the screen page so far: the lines since the last one that began a page.
    scan.onProgress = [&](int64_t, int64_t) {
      const int64_t onPage = printed == 0 ? 0 : (printed - 1) % kQuotesPerScreen + 1;
      drawListPage(std::vector<std::string>(screenPage.begin(), screenPage.begin() + onPage));
    };
    runSlotScan(scan, console_, p_.clock);
    p_.printer.write(page);
  }

  // The page of the screen list from slot `from` on: up to 12 quotes in use. Returns the slot
  // after the twelfth, or 0 when the list ended before the page was full.
  int64_t showListPage(const QuoteFiles& files, int64_t from, int64_t last) {
    std::vector<std::string> lines;
    SlotScan scan;
    scan.files.quote = &files.file(QuoteFileId::Quote);
    scan.first = from;
    scan.last = last;
    scan.onSlot = [&](const ScannedSlot& slot) {
      if (!slotInUse(slot.quoteRecord(1))) return ScanStep::Next;
      lines.push_back(listLine(slot));
      return lines.size() == static_cast<size_t>(kQuotesPerScreen) ? ScanStep::Stop : ScanStep::Next;
    };
    const ScanResult r = runSlotScan(scan, console_, p_.clock);
    drawListPage(lines);
    return r.reason == ScanStop::BySlot ? r.slot + 1 : 0;
  }

  // Where the last page of the list begins: the twelfth quote in use counted back from `last`.
  int64_t lastPageStart(const QuoteFiles& files, int64_t first, int64_t last) {
    int64_t found = 0;
    SlotScan scan;
    scan.files.quote = &files.file(QuoteFileId::Quote);
    scan.first = first;
    scan.last = last;
    scan.descending = true;
    scan.onSlot = [&](const ScannedSlot& slot) {
      if (!slotInUse(slot.quoteRecord(1))) return ScanStep::Next;
      return ++found == kQuotesPerScreen ? ScanStep::Stop : ScanStep::Next;
    };
    const ScanResult r = runSlotScan(scan, console_, p_.clock);
    return r.reason == ScanStop::BySlot ? r.slot : first;
  }

  // A record number typed at the page prompt (its first digit already pressed); 0 when the entry
  // was left empty or is not a slot of the list, after saying why.
  int64_t askListJump(Key firstDigit, int64_t first, int64_t last) {
    dataColors();
    console_.clearSpan(kMessageRow, 2, 79);
    console_.printAt(kMessageRow, kListJumpColumn, kListJumpQuestion);
    console_.unreadKey(firstDigit);
    const std::string entry =
        readEntry(kMessageRow, kListJumpColumn + static_cast<int>(kListJumpQuestion.size()), kSlotEntryWidth);
    if (isBlank(entry)) return 0;
    const int64_t slot = slotEntryValue(entry);
    if (slot >= first && slot <= last) return slot;
    message("The List Holds Record #" + numberText(static_cast<float>(first)) + " To" +
            numberText(static_cast<float>(last)) + ". Press Any Key");
    readUpper();
    return 0;
  }

  // The screen list, a page of 12 quotes at a time. Beside the keys of the page prompt, End goes
  // to the last page, Home to the first, and a record number typed there goes on from that
  // record. False when ESC leads back to the menu.
  bool screenList(const QuoteFiles& files, int64_t first, int64_t last) {
    line_ = kLineList;
    drawListHeader();
    int64_t pageStart = first;
    for (;;) {
      const int64_t next = showListPage(files, pageStart, last);
      if (next == 0) break;
      dataColors();
      console_.printAt(kListKeysRow, kListKeysColumn, kListJumpKeys);
      message(kListPagePrompt);
      const Key k = readUpper();
      dataColors();
      console_.clearSpan(kListKeysRow, kListKeysColumn, static_cast<int>(kListJumpKeys.size()));
      if (k == keys::kEsc) return false;
      if (k == 'S') break;
      if (k == 'C') {
        pageStart = next;
      } else if (k == keys::kEnd) {
        pageStart = lastPageStart(files, first, last);
      } else if (k == keys::kHome) {
        pageStart = first;
      } else if (k >= '0' && k <= '9') {
        const int64_t slot = askListJump(k, first, last);
        if (slot > 0) pageStart = slot;
      }
      // Any other key shows the same page again.
    }
    message(kListEndPrompt);
    return readUpper() != keys::kEsc;
  }

  // The record-number question; true when a quote was loaded.
  bool askAndLoad(QuoteFiles& files) {
    for (;;) {
      line_ = kLineRetrieve;
      dataColors();
      console_.clearSpan(kMessageRow, 2, 79);
      const int questionColumn = kRetrieveEntryColumn - 1 - static_cast<int>(kRetrieveQuestion.size());
      console_.printAt(kMessageRow, questionColumn, kRetrieveQuestion);
      const std::string entry = readEntry(kMessageRow, kRetrieveEntryColumn, kSlotEntryWidth);
      switch (loadSlot(files, entry)) {
        case SlotLoad::Nothing:
          s_.retrievedFlag = 0;
          return false;
        case SlotLoad::Loaded:
          return true;
        case SlotLoad::OutOfRange:
        case SlotLoad::RestoreDeclined:
          break;
      }
    }
  }

  enum class SlotLoad { Loaded, Nothing, OutOfRange, RestoreDeclined };

  // A slot loaded as the retrieve loads it, a purged one after the restore offer was taken.
  SlotLoad loadSlot(QuoteFiles& files, const std::string& entry) {
    std::optional<CostFile> costFile;
    const std::string costPath = hostPath(PathEntry::kCostFile);
    if (!costPath.empty()) costFile.emplace(costPath);
    RetrieveRequest request;
    request.costFile = costFile ? &*costFile : nullptr;
    RetrieveOutcome out = retrieveSlot(s_, files, entry, request);
    if (out.status == RetrieveStatus::Nothing) return SlotLoad::Nothing;
    if (out.status == RetrieveStatus::OutOfRange) return SlotLoad::OutOfRange;
    if (out.status == RetrieveStatus::EmptySlot) {
      message(kFileEmpty);
      Key k = 0;
      do k = readUpper();
      while (k != keys::kEsc && k != 'R');
      if (k == keys::kEsc) return SlotLoad::RestoreDeclined;
      line_ = kLineRestore;
      {
        PurgeList freeSlots(freeSlotListPath());
        restoreSlot(out.slot, files, freeSlots, onNetwork(s_));
      }
      line_ = kLineRetrieve;
      out = retrieveSlot(s_, files, std::to_string(out.slot), request);
      if (out.status != RetrieveStatus::Loaded) return SlotLoad::RestoreDeclined;
    }
    carriedValue_ = out.carriedValue;
    const float sections = s_.bookValues[1];
    if (costFile && s_.bookMode == 1 && sections >= 1 && sections < 1000) {
      // The book sections were worked out again from the press; what stood beside them goes.
      dataColors();
      for (int row = 8; row <= kMessageRow; ++row) console_.clearSpan(row, 56, 24);
    }
    return SlotLoad::Loaded;
  }

  [[noreturn]] void finishRetrieve() {
    if (s_.returnCode == "RQ") {
      const std::string code = finishWorksheetRetrieve(s_);
      chainBack(code);
    }
    customerBox(kCustomerBoxRow, kCustomerBoxColumn);
    chainBack("440", true);
  }

  // -------------------------------------------------------------------------------------------
  // Customer and numbers

  void customerBox(int row, int column) {
    if (options_.customerBox) options_.customerBox(s_, p_, row, column);
    float account = 0;
    try {
      account = basicVal(s_.stockTexts[1]);
    } catch (const BasicError&) {
    }
    if (account > 0) s_.stockValues[1] = account;
    assignNumbers();
  }

  void assignNumbers() {
    line_ = kLineNumbers;
    NumberAssignment assigned;
    {
      NumberCounter counter(hostPath(PathEntry::kNumberCounterFile));
      assigned = assignNumber(s_, counter);
    }
    if (assigned.kind != AssignedKind::Job) return;
    soundWarningBeep(console_);
    const int column = s_.returnCode == "AN" ? 42 : 58;
    const PromptedAnswer answer = promptedInput(console_, colors(), assigned.prompt, column, 8, assigned.number);
    if (basicVal(answer.text) == 0) soundWarningBeep(console_);
    applyJobRevision(s_, assigned, answer.text);
  }

  // -------------------------------------------------------------------------------------------
  // Purge

  void purge() {
    line_ = kLinePurge;
    drawTitleScreen(kPurgeTitle, kPurgePrompt);
    QuoteFiles files(quotePaths());
    const int64_t lastSlot = files.slotCount();
    showFileLength(lastSlot);
    message(kPurgePrompt);
    Key k = 0;
    do k = readUpper();
    while (k != keys::kEsc && k != 'P' && k != 'R');
    if (k == keys::kEsc) return;
    if (k == 'P') {
      const auto range = askRange(lastSlot);
      if (!range) return;
      PurgeList freeSlots(freeSlotListPath());
      purgeGroup(range->first, range->second, files, freeSlots);
      return;
    }
    for (;;) {
      dataColors();
      console_.printAt(kPurgeQuestionRow, kPurgeQuestionColumn, kPurgeQuestion);
      const std::string entry = readEntry(
          kPurgeQuestionRow, kPurgeQuestionColumn + static_cast<int>(kPurgeQuestion.size()), kSlotEntryWidth);
      PurgeList freeSlots(freeSlotListPath());
      if (purgeSlot(files, freeSlots, entry) != PurgeStatus::OutOfRange) return;
      dataColors();
      console_.clearSpan(kPurgeQuestionRow, kPurgeQuestionColumn, 69);
    }
  }

  // -------------------------------------------------------------------------------------------
  // Menu item 6: one customer's name, address and phone replaced in every quote of that customer

  void changeCustomerMenu() {
    for (;;) {
      line_ = kLineChangeCustomers;
      MaskCall call;
      call.displayMode = mask_mode::kLetterOrDigit;
      call.itemColumn = kMenuItemColumn;
      call.title = std::string(kChangeTitle);
      call.bottomLine = std::string(kChangePrompt);
      call.items[1] = std::string(kChangeItem);
      runMask(console_, call, colors());
      if (call.key == 'T') {
        tools();
        continue;
      }
      if (call.key != 0 || call.selection != 1) return;
      replaceOneCustomer();
    }
  }

  // The quote chosen as the model, loaded whole; 0 when the user left.
  int64_t chooseModelQuote(QuoteFiles& files) {
    for (;;) {
      message(kSelectOldCustomer);
      const std::string chosen = options_.quoteSearch ? options_.quoteSearch(s_, p_) : std::string();
      if (isBlank(chosen) || chosen[0] == static_cast<char>(keys::kEsc)) return 0;
      const int64_t slot = slotEntryValue(chosen);
      if (slot == 0) continue;
      if (slot < 1 || slot > files.slotCount()) {
        message(kNoSuchNumber);
        readUpper();
        return 0;
      }
      line_ = kLineRetrieve;
      const SlotLoad loaded = loadSlot(files, std::to_string(slot));
      line_ = kLineChangeCustomers;
      return loaded == SlotLoad::Loaded ? slot : 0;
    }
  }

  void replaceOneCustomer() {
    QuoteFiles files(quotePaths());
    if (chooseModelQuote(files) == 0) return;
    std::array<std::string, 6> oldCustomer;
    for (size_t i = 0; i < oldCustomer.size(); ++i) oldCustomer[i] = s_.quoteHeader[i];
    for (size_t i = 0; i < oldCustomer.size(); ++i) s_.quoteHeader[i].clear();
    // The two contacts stay with the worksheet: the quote file does not keep them.
    message(kSelectNewCustomer);
    if (!options_.customerBox || options_.customerBox(s_, p_, kReplacementBoxRow, kCustomerBoxColumn)) {
      for (size_t i = 0; i < oldCustomer.size(); ++i) s_.quoteHeader[i] = oldCustomer[i];
      return;
    }
    console_.tone(2000, 1);
    std::array<std::string, 6> newCustomer;
    for (size_t i = 0; i < newCustomer.size(); ++i) newCustomer[i] = s_.quoteHeader[i];
    message(kConfirmReplacement);
    if (readUpper() != 'Y') return;

    message("Searching Files...");
    drawTitleScreen(kReplacementTitle, " ");
    message("Searching Files...");
    const int64_t lastSlot = files.slotCount();
    showFileLength(lastSlot);
    replaceCustomer(files, lastSlot, fixedText(oldCustomer[1], kCustomerNameWidth), newCustomer);
  }

  // Record A of each quote of the old customer written again with the new one; the rest of the
  // quote, its detail and its index stay as they were. Each quote is read and written under the
  // whole-file lock, so a quote another station saves meanwhile is never written over.
  void replaceCustomer(QuoteFiles& files, int64_t lastSlot, const std::string& oldName,
                       const std::array<std::string, 6>& newCustomer) {
    std::vector<int64_t> candidates;
    SlotScan scan;
    scan.files.quote = &files.file(QuoteFileId::Quote);
    scan.first = 1;
    scan.last = lastSlot;
    scan.onSlot = [&](const ScannedSlot& slot) {
      const std::string_view a = slot.quoteRecord(1);
      if (slotInUse(a) && readText(a, QuoteAField::kCustomerName) == oldName) candidates.push_back(slot.slot);
      return ScanStep::Next;
    };
    runSlotScan(scan, console_, p_.clock);
    PurgeList freeSlots(freeSlotListPath());
    RetrieveRequest load;
    load.partialSave = true;
    SaveRequest save;
    save.entry = SaveEntry::Worksheet;
    save.partialSave = true;
    save.carriedValue = carriedValue_;
    save.message = [this](std::string_view text) { message(text); };
    for (const int64_t slot : candidates) {
      FileLockGuard whole(files.file(QuoteFileId::Quote));
      if (retrieveSlot(s_, files, std::to_string(slot), load).status != RetrieveStatus::Loaded) continue;
      if (fixedText(s_.customerName(), kCustomerNameWidth) != oldName) continue;
      for (size_t i = 0; i < newCustomer.size(); ++i) s_.quoteHeader[i] = newCustomer[i];
      s_.savedSlot = static_cast<float>(slot);
      saveQuote(s_, files, freeSlots, save);
    }
    files.close();
    // The worksheet now holds pieces of several quotes: it stays linked to none of them.
    s_.savedSlot = 0;
    s_.retrievedFlag = 0;
    s_.recordNumber().clear();
    s_.recordNumberText.clear();
  }

  // -------------------------------------------------------------------------------------------
  // The error handler

  Resume handleError(const BasicError& e) {
    soundAlert(console_);
    const int n = e.number();
    // A fault that the number alone would misname (a directory in the place of a quote file, a
    // file this station may only read) is said in words.
    if (const std::string plain = plainErrorMessage(e, "Press Any Key For Menu"); !plain.empty()) {
      message(plain);
      if (readUpper() == 'X') return Resume::Exit;
      for (int k = 0; k <= 5; ++k) s_.binderyWork[k] = 0;
      return s_.returnCode == "SQ" ? Resume::BackToWorksheet : Resume::AtMenu;
    }
    if (n == kErrPermissionDenied) {
      message(kFileInUse);
      readUpper();
      if (options_.onFileInUse) options_.onFileInUse();
      return s_.returnCode == "SQ" ? Resume::BackToWorksheet : Resume::AtMenu;
    }
    if (n == kErrDeviceTimeout || n == kErrDeviceFault || n == kErrOutOfPaper || n == kErrDeviceIO) {
      message(kDeviceProblem);
    } else {
      message("Error #'s:" + numberText(static_cast<float>(n)) + "-" + numberText(static_cast<float>(line_)) +
              ". Press Any Key For Menu");
    }
    if (readUpper() == 'X') return Resume::Exit;
    for (int k = 0; k <= 5; ++k) s_.binderyWork[k] = 0;
    return Resume::FromStart;
  }

  SharedState& s_;
  Platform& p_;
  const TolvanexOptions& options_;
  Console& console_;
  int line_ = 0;
  int listMode_ = 0;
  float carriedValue_ = 0;
};

}  // namespace

Handover runTolvanex(SharedState& state, Platform& platform) {
  return runTolvanex(state, platform, tolvanexOptions());
}

Handover runTolvanex(SharedState& state, Platform& platform, const TolvanexOptions& options) {
  QuoteFiler filer(state, platform, options);
  return filer.run();
}

}  // namespace est
