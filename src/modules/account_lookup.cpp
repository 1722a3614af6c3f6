#include "modules/account_lookup.h"

#include <optional>
#include <span>
#include <vector>

#include "modules/screen_lines.h"
#include "modules/window_field.h"
#include "platform/cp437.h"
#include "platform/error.h"
#include "platform/keys.h"
#include "platform/record_file.h"
#include "shared/customer_files.h"
#include "shared/numbers.h"
#include "shared/picture.h"

namespace est {

namespace {

constexpr ColorPair kBoxColors{9, 10};
constexpr ColorPair kMessageColors{11, 12};

// Box lines of the three families; rows 8-10 (rule, message row, bottom) are shared.
const std::array<std::string, 8> kOwnLines = {
    cp437FromUtf8("╓──────────────────────────────────────╖"), cp437FromUtf8("║ ACCT NMBR: __________   TAX (Y/N): _ ║"),
    cp437FromUtf8("║ ACCT NAME: _________________________ ║"), cp437FromUtf8("║   ADDRESS: _________________________ ║"),
    cp437FromUtf8("║   ADDRESS: _________________________ ║"), cp437FromUtf8("║   ADDRESS: _________________________ ║"),
    cp437FromUtf8("║   CONTACT: _________________________ ║"), cp437FromUtf8("║     PHONE: ___ ___ ____ SALESMAN: __ ║"),
};
const std::array<std::string, 8> kPackageLines = {
    kOwnLines[0],
    cp437FromUtf8("║                          TAX: ______ ║"),
    cp437FromUtf8("║ ACCT NAME: _________________________ ║"),
    cp437FromUtf8("║   ADDRESS: _________________________ ║"),
    cp437FromUtf8("║      CITY: ___________________       ║"),
    cp437FromUtf8("║ STATE ZIP: __ _____                  ║"),
    cp437FromUtf8("║   CONTACT: _________________________ ║"),
    cp437FromUtf8("║     PHONE: (___) ___ ____    S/P: __ ║"),
};
const std::array<std::string, 8> kReportLines = {
    kOwnLines[0],
    cp437FromUtf8("║ ACCT NMBR: __________    TAX: ______ ║"),
    kOwnLines[2],
    kOwnLines[3],
    kOwnLines[4],
    kOwnLines[5],
    cp437FromUtf8("║   CONTACT: ____________________      ║"),
    cp437FromUtf8("║     PHONE: ___ ___ ____ S/P: _______ ║"),
};
const std::string kRuleLine = cp437FromUtf8("╟──────────────────────────────────────╢");
const std::string kMessageLine = cp437FromUtf8("║                                      ║");
const std::string kBottomLine = cp437FromUtf8("╙──────────────────────────────────────╜");
const std::string kUpDown = cp437FromUtf8("↑↓");

constexpr int kValueColumn = 14;  // the fields start 14 columns right of boxColumn
constexpr int kMessageWidth = 38;
constexpr int kToneHertz = 2000;
constexpr int kLowToneHertz = 133;
constexpr int kBellHertz = 800;

const std::string kNotFoundName = "Sorry... No Acct   ";

// ESC at any prompt of the box: the job keeps what is shown.
struct LeftWithEsc {};

std::string trimmed(std::string_view t) {
  size_t a = 0;
  size_t b = t.size();
  while (a < b && t[a] == ' ') ++a;
  while (b > a && t[b - 1] == ' ') --b;
  return std::string(t.substr(a, b - a));
}

bool taxable(std::string_view flag) { return flag == "Y" || flag == "y" || flag == "1"; }

class AccountBox {
 public:
  AccountBox(Console& console, const DosPaths& paths, const std::array<float, 19>& colors, int& boxColumn, int boxRow,
             std::array<std::string, 21>& jobStrings, std::array<std::string, 18>& quoteHeader,
             const std::array<std::string, PathEntry::kCount>& pathTable)
      : c_(console),
        paths_(paths),
        colors_(colors),
        boxColumn_(boxColumn),
        column_(boxColumn),
        row_(boxRow),
        contact_(jobStrings[20]),
        h_(quoteHeader),
        pathTable_(pathTable) {}

  void run() {
    const std::optional<std::string> kvcust = shopFile(kCustomerSourceFileName);
    where_ = customerLocation(kvcust, pathTable_[PathEntry::kDataPath]);
    // A package whose files the suite cannot read: the job keeps its values.
    if (where_.source == CustomerSource::kNoReader) return;
    c_.showCursor(true);
    taxRate_ = readRate(h_[15]);
    bool leftWithEsc = false;
    try {
      if (where_.source == CustomerSource::kOwnFiles) {
        ownFiles();
      } else if (where_.source == CustomerSource::kCustomerFil) {
        packageFiles();
      } else if (where_.source == CustomerSource::kCustrand) {
        reportFiles();
      } else {
        drawBox(kOwnLines);
        tell("Unknown Source In KVCUST. Hit A Key");
        return;
      }
    } catch (const LeftWithEsc&) {
      leftWithEsc = true;
    }
    finish();
    if (leftWithEsc) boxColumn_ = kAccountBoxLeftWithEsc;
  }

 private:
  // ----- the screen -----

  int row(int r) const { return row_ + r; }
  int column(int c) const { return column_ + c; }

  void drawBox(const std::array<std::string, 8>& lines) {
    useColors(c_, colors_, kBoxColors);
    for (int r = 0; r < 8; ++r) c_.printAt(row(r), column(1), lines[static_cast<size_t>(r)]);
    c_.printAt(row(8), column(1), kRuleLine);
    c_.printAt(row(9), column(1), kMessageLine);
    c_.printAt(row(10), column(1), kBottomLine);
  }

  void put(int r, int c, std::string_view text, size_t width) {
    useColors(c_, colors_, kBoxColors);
    c_.printAt(row(r), column(c), std::string(text.substr(0, std::min(width, text.size()))));
  }

  void message(std::string_view text) {
    const std::string shown(text.substr(0, kMessageWidth));
    useColors(c_, colors_, kMessageColors);
    c_.printAt(row(9), column(2), std::string(kMessageWidth, ' '));
    const int at = column(2) + (kMessageWidth - static_cast<int>(shown.size())) / 2;
    c_.printAt(row(9), at, shown);
    c_.locate(row(9), std::min(at + static_cast<int>(shown.size()), Console::kCols), true);
  }

  Key ask(std::string_view text) {
    message(text);
    Key k = c_.readKey();
    if (k >= 'a' && k <= 'z') k -= 'a' - 'A';
    return k;
  }

  void tell(std::string_view text) { ask(text); }

  // Only ESC stops a search; another key typed meanwhile waits for the next question.
  bool escPressed() {
    const Key k = c_.pollKey();
    if (k == keys::kEsc) return true;
    if (k != 0) c_.unreadKey(k);
    return false;
  }

  // One field; ESC leaves the box. False when End ended it.
  bool editOne(std::string& value, int r, int c, int width) {
    const int widths[] = {width};
    WindowFields f{std::span<std::string>(&value, 1), widths, 0, 0, 0, row(r), column(c)};
    const Key k = editWindowField(c_, f);
    if (k == keys::kEsc) throw LeftWithEsc{};
    return k != keys::kEnd;
  }

  // A group of fields one under the other from row r; ESC leaves the box, End ends the revision.
  bool editGroup(std::vector<std::string*> values, int r, std::span<const int> widths) {
    std::vector<std::string> texts;
    for (std::string* v : values) texts.push_back(*v);
    WindowFields f{texts, widths, 0, static_cast<int>(texts.size()) - 1, 0, row(r), column(kValueColumn)};
    const Key k = editWindowField(c_, f);
    for (size_t i = 0; i < values.size(); ++i) *values[i] = texts[i];
    if (k == keys::kEsc) throw LeftWithEsc{};
    return k != keys::kEnd;
  }

  std::string commandPrompt() const {
    if (where_.source == CustomerSource::kCustomerFil) return " END=Exit  R=Revise  E=Erase  " + kUpDown + "=UpDn";
    return "      END=Exit  R=Revise  E=Erase     ";
  }

  // ----- files -----

  std::optional<std::string> shopFile(const std::string& dosName) const {
    try {
      return readWholeFile(paths_.resolve(dosName));
    } catch (const BasicError&) {
      return std::nullopt;
    }
  }
  std::optional<std::string> familyFile(std::string_view name) const {
    if (where_.leavesDrive) return std::nullopt;
    return shopFile(customerFileName(where_, name));
  }

  // The files of the family; false (after saying so) when one is missing, and the look-ups then
  // find nobody while the values can still be typed in.
  bool haveFiles(std::initializer_list<const std::optional<std::string>*> files) {
    bool all = true;
    for (const auto* f : files) all = all && f->has_value();
    if (all) return true;
    if (where_.leavesDrive) {
      tell("KVCUST Leaves The Drive. Hit A Key");
    } else if (where_.directory.empty() || where_.directory.size() > kMessageWidth - 19) {
      tell("Customer Files Not Found. Hit A Key");
    } else {
      tell("No Customer Files: " + where_.directory);
    }
    return false;
  }

  static float readRate(std::string_view text) {
    try {
      return basicVal(text);
    } catch (const BasicError&) {
      return 0;
    }
  }

  // ----- the suite's own files (source 0) -----

  void ownFiles() {
    const auto index = familyFile("KORVENTA.IDX");
    const auto clients = familyFile("KORVENTA.CLI");
    drawBox(kOwnLines);
    haveFiles({&index, &clients});
    const OwnCustomerFiles files(index.value_or(""), clients.value_or(""));
    own_ = &files;
    defaultRate_ = files.defaultTaxRate();
    h_[10] = taxable(h_[10]) ? "Y" : h_[10].empty() ? "" : "N";
    for (;;) {
      ownStart();
      if (ownCommands() == Next::Leave) break;
    }
    own_ = nullptr;
  }

  void showOwn() {
    drawBox(kOwnLines);
    put(1, kValueColumn, h_[0], 10);
    put(1, 38, h_[10], 1);
    for (int i = 1; i <= 4; ++i) put(1 + i, kValueColumn, h_[static_cast<size_t>(i)], 25);
    put(6, kValueColumn, contact_, 25);
    put(7, kValueColumn, h_[5], 12);
    put(7, 37, h_[16], 2);
  }

  void takeClient(const Customer& client) {
    h_[0] = client.account;
    h_[1] = client.name;
    h_[2] = client.address1;
    h_[3] = client.address2;
    h_[4] = client.address3;
    contact_ = client.contact;
    h_[5] = client.phone;
    h_[10] = taxable(client.taxFlag) ? "Y" : "N";
    h_[16] = client.salesmanCode;
  }

  void notFound() {
    h_[1] = kNotFoundName;
    h_[2] = h_[3] = h_[4] = contact_ = "*";
    h_[0].clear();
    c_.tone(kToneHertz, 1);
  }

  // Look-up by account, the client shown or the not-found marks.
  void ownByAccount(std::string_view account) {
    const CustomerHit hit = own_->findAccount(account);
    if (!hit.problem.empty()) {
      showOwn();
      tell(hit.problem);
    }
    if (hit.record > 0) {
      takeClient(own_->client(hit.record));
    } else {
      notFound();
    }
  }

  void ownStart() {
    const bool haveAccount = !trimmed(h_[0]).empty();
    if (haveAccount && (h_[10].empty() || h_[16].empty())) {
      const CustomerHit hit = own_->findAccount(h_[0]);
      if (hit.record > 0) {
        const Customer client = own_->client(hit.record);
        if (h_[10].empty()) h_[10] = taxable(client.taxFlag) ? "Y" : "N";
        if (h_[16].empty()) h_[16] = client.salesmanCode;
      }
    }
    if (trimmed(h_[1]).empty() && haveAccount) ownByAccount(h_[0]);
    showOwn();
    while (trimmed(h_[1]).empty() && trimmed(h_[0]).empty()) {
      message("ESC=Exit    Enter Acct Then Return");
      std::string account;
      editOne(account, 1, kValueColumn, 10);
      if (!trimmed(account).empty()) {
        ownByAccount(account);
        break;
      }
      message("ESC=Quit    Enter Name Then Return");
      std::string name;
      editOne(name, 2, kValueColumn, 25);
      if (trimmed(name).empty()) continue;
      ownByName(name);
      break;
    }
    showOwn();
  }

  void ownByName(const std::string& name) {
    message("Searching Accounts...");
    for (int64_t r = own_->findName(name, 0); r > 0; r = own_->findName(name, r)) {
      const Customer client = own_->client(r);
      const Key answer = ask("Is " + trimmed(client.name) + " Correct?");
      if (answer == 'Y') {
        takeClient(client);
        return;
      }
      if (answer == keys::kEsc) throw LeftWithEsc{};
      message("Continuing Search...");
    }
    notFound();
  }

  void ownRevise() {
    message("ESC=Quit  Enter Revisions  " + kUpDown + "=UpDn");
    static constexpr int kWidths[] = {25, 25, 25, 25, 25, 12};
    if (!editGroup({&h_[1], &h_[2], &h_[3], &h_[4], &contact_, &h_[5]}, 2, kWidths)) return;
    message("ESC=Quit     Enter Value or Return");
    if (!editOne(h_[10], 1, 38, 1)) return;
    editOne(h_[16], 7, 37, 2);
    h_[11] = h_[16];
  }

  // ----- the commands of the box -----

  enum class Next { Leave, StartAgain };

  Next ownCommands() {
    for (;;) {
      showOwn();
      const Key k = ask(commandPrompt());
      if (k == keys::kEsc) throw LeftWithEsc{};
      if (k == keys::kEnd || k == 'C') return Next::Leave;
      if (k == 'R') ownRevise();
      if (k == 'E') {
        eraseCustomer();
        return Next::StartAgain;
      }
    }
  }

  void eraseCustomer() {
    for (size_t i : {0, 1, 2, 3, 4, 5, 10, 15, 16, 17}) h_[i].clear();
    contact_.clear();
    taxRate_ = 0;
  }

  // ----- an accounting package's files (source 1) -----

  void packageFiles() {
    const auto master = familyFile("MASTER.DTA");
    const auto index = familyFile("CUSTOMER.NDX");
    const auto customers = familyFile("CUSTOMER.FIL");
    drawBox(kPackageLines);
    haveFiles({&master, &index, &customers});
    const CustomerFilFiles files(master.value_or(""), index.value_or(""), customers.value_or(""));
    package_ = &files;
    // A city and state as the job keeps them ("HOLLIS, OH 44320") are shown apart.
    if (const size_t comma = h_[3].find(", "); comma != std::string::npos) {
      h_[4] = h_[3].substr(comma + 2);
      h_[3] = h_[3].substr(0, comma);
    }
    for (;;) {
      packageStart();
      if (packageCommands() == Next::Leave) break;
    }
    package_ = nullptr;
  }

  void showPackage() {
    drawBox(kPackageLines);
    if (!alternate_.empty()) put(1, 2, "ALT. ACCT: " + alternate_, 25);
    put(1, 33, formatUsing("##.###", taxRate_), 6);
    put(2, kValueColumn, h_[1], 25);
    put(3, kValueColumn, h_[2], 25);
    put(4, kValueColumn, h_[3], 19);
    put(5, kValueColumn, h_[4], 8);
    put(6, kValueColumn, contact_, 25);
    put(7, kValueColumn, h_[5], 14);
    put(7, 37, h_[16], 2);
  }

  void showPackageEntry(int64_t entry) {
    current_ = entry;
    const Customer customer = package_->customer(package_->recordAt(entry));
    alternate_ = customer.alternateAccount;
    h_[1] = customer.name;
    h_[2] = customer.address1;
    h_[3] = customer.address2;
    h_[4] = customer.address3;
    contact_ = customer.contact;
    h_[5] = customer.phone;
    h_[16] = customer.salesmanCode;
    if (customer.taxRate > 0) taxRate_ = customer.taxRate;
  }

  void packageStart() {
    showPackage();
    while (trimmed(h_[1]).empty()) {
      message("ESC=Quit    Enter Name Then Return");
      std::string name;
      editOne(name, 2, kValueColumn, 25);
      name = trimmed(name);
      if (name.empty()) continue;
      if (name.front() == '*') {
        // An account the package does not hold, typed in whole.
        h_[0] = name;
        packageRevise();
        break;
      }
      const int64_t entry = package_->findName(name);
      if (entry == 0) {
        c_.tone(kLowToneHertz, 4);
        continue;
      }
      showPackageEntry(entry);
    }
    showPackage();
  }

  void packageStep(int direction) {
    if (current_ == 0) {
      c_.tone(kBellHertz, 4);
      return;
    }
    for (int64_t entry = current_ + direction; entry >= 1 && entry <= package_->count(); entry += direction) {
      const int64_t record = package_->recordAt(entry);
      if (record == 0) continue;
      if (package_->deleted(record)) {
        c_.tone(kLowToneHertz, 1);
        continue;
      }
      showPackageEntry(entry);
      return;
    }
    c_.tone(kBellHertz, 4);
  }

  void packageRevise() {
    message("ESC=Quit  Enter Revisions  " + kUpDown + "=UpDn");
    static constexpr int kWidths[] = {25, 25, 15, 8, 25, 14};
    if (!editGroup({&h_[1], &h_[2], &h_[3], &h_[4], &contact_, &h_[5]}, 2, kWidths)) return;
    message("ESC=Quit     Enter Value or Return");
    editOne(h_[16], 7, 37, 2);
    h_[11] = h_[16];
  }

  Next packageCommands() {
    for (;;) {
      showPackage();
      const Key k = ask(commandPrompt());
      if (k == keys::kEsc) throw LeftWithEsc{};
      if (k == keys::kEnd || k == 'C') return Next::Leave;
      if (k == 'R') packageRevise();
      if (k == keys::kUp) packageStep(-1);
      if (k == keys::kDown) packageStep(1);
      if (k == 'E') {
        eraseCustomer();
        current_ = 0;
        alternate_.clear();
        return Next::StartAgain;
      }
    }
  }

  // ----- the report-style files (source 3) -----

  void reportFiles() {
    const auto index = familyFile("CUSTRAND.NDX");
    const auto report = familyFile("CUSTRAND.DAT");
    drawBox(kReportLines);
    haveFiles({&index, &report});
    stcode_ = familyFile(kTaxCodeFileName);
    const CustrandFiles files(index.value_or(""), report.value_or(""));
    report_ = &files;
    for (;;) {
      reportStart();
      if (reportCommands() == Next::Leave) break;
    }
    report_ = nullptr;
  }

  void showReport() {
    drawBox(kReportLines);
    put(1, kValueColumn, h_[0], 10);
    put(1, 33, formatUsing("##.###", taxRate_), 6);
    for (int i = 1; i <= 4; ++i) put(1 + i, kValueColumn, h_[static_cast<size_t>(i)], 25);
    put(6, kValueColumn, contact_, 20);
    put(7, kValueColumn, h_[5], 12);
    put(7, 32, h_[16], 7);
  }

  void reportStart() {
    showReport();
    while (trimmed(h_[1]).empty() && trimmed(h_[0]).empty()) {
      message("ESC=Quit    Enter Account Nmbr");
      std::string typed;
      editOne(typed, 1, kValueColumn, 10);
      bool byNumber = true;
      typed = trimmed(typed);
      if (typed.empty()) {
        message("ESC=Quit    Enter Account Name");
        editOne(typed, 2, kValueColumn, 25);
        typed = trimmed(typed);
        byNumber = false;
        if (typed.empty()) continue;
      }
      if (byNumber && typed.front() == '*') {
        h_[0] = typed;
        break;
      }
      reportSearch(typed, byNumber);
      break;
    }
    showReport();
  }

  void reportSearch(const std::string& typed, bool byNumber) {
    message("Searching...");
    message("        Searching Accounts...       ");
    for (int64_t entry = report_->find(typed, byNumber, 0); entry > 0; entry = report_->find(typed, byNumber, entry)) {
      if (escPressed()) return;
      const CustomerHit first = report_->firstRecord(entry);
      if (first.record == 0) {
        tell(first.problem);
        continue;
      }
      const Customer heading = report_->heading(first.record);
      c_.tone(kToneHertz, 1);
      const Key answer = ask("Is " + heading.name.substr(0, 24) + " Correct?");
      if (answer == 'Y') {
        takeReportCustomer(report_->customer(first.record));
        return;
      }
      if (answer == keys::kEsc) throw LeftWithEsc{};
      message("        Searching Accounts...       ");
    }
    notFound();
  }

  void takeReportCustomer(const Customer& customer) {
    h_[0] = customer.account;
    h_[1] = customer.name;
    h_[2] = customer.address1;
    h_[3] = customer.address2;
    h_[4] = customer.address3;
    if (trimmed(contact_).empty()) contact_ = customer.contact;
    h_[5] = customer.phone;
    h_[16] = customer.salesmanCode;
    taxRate_ = taxCodeRate(stcode_, customer.taxCode);
    h_[15] = numberTextTrimmed(taxRate_);
  }

  void reportRevise() {
    message("ESC=Quit  Enter Revisions  " + kUpDown + "=UpDn");
    static constexpr int kWidths[] = {25, 25, 25, 25, 20, 12};
    if (!editGroup({&h_[1], &h_[2], &h_[3], &h_[4], &contact_, &h_[5]}, 2, kWidths)) return;
    message("ESC=Quit     Enter Value or Return");
    editOne(h_[16], 7, 32, 2);
    h_[11] = h_[16];
  }

  Next reportCommands() {
    for (;;) {
      showReport();
      const Key k = ask(commandPrompt());
      if (k == keys::kEsc) throw LeftWithEsc{};
      if (k == keys::kEnd || k == 'C') return Next::Leave;
      if (k == 'R') reportRevise();
      if (k == 'E') {
        eraseCustomer();
        return Next::StartAgain;
      }
    }
  }

  // ----- leaving -----

  void finish() {
    const int source = where_.source;
    if (source == CustomerSource::kOwnFiles) {
      h_[10] = taxable(h_[10]) ? "1" : "0";
      const float rate = defaultRate_ > 0 ? defaultRate_ : 0;
      h_[15] = taxable(h_[10]) ? numberText(rate) : "0";
    } else if (source == CustomerSource::kCustomerFil) {
      // The job keeps the city and the state with its zip on one line.
      const std::string city = trimmed(h_[3]);
      const std::string stateZip = trimmed(h_[4]);
      h_[3] = city.empty() || stateZip.empty() ? city + stateZip : city + ", " + stateZip;
      h_[4].clear();
      h_[0] = h_[1].substr(0, 10);
      h_[15] = numberText(taxRate_ > 0 ? taxRate_ : 0);
    }
    if (source == CustomerSource::kOwnFiles || source == CustomerSource::kCustomerFil) {
      h_[17] = salesmanName(salesmen(), h_[16]);
    }
    h_[11] = h_[16];
    if (source == CustomerSource::kOwnFiles && readRate(h_[10]) == 0) h_[15].clear();
  }

  std::optional<std::string> salesmen() const {
    const std::string& name = pathTable_[PathEntry::kSalesmanFile];
    if (trimmed(name).empty()) return std::nullopt;
    return shopFile(name);
  }

  Console& c_;
  const DosPaths& paths_;
  const std::array<float, 19>& colors_;
  int& boxColumn_;
  const int column_;
  const int row_;
  std::string& contact_;
  std::array<std::string, 18>& h_;
  const std::array<std::string, PathEntry::kCount>& pathTable_;

  CustomerLocation where_;
  float taxRate_ = 0;
  float defaultRate_ = 0;
  const OwnCustomerFiles* own_ = nullptr;
  const CustomerFilFiles* package_ = nullptr;
  const CustrandFiles* report_ = nullptr;
  std::optional<std::string> stcode_;
  int64_t current_ = 0;
  std::string alternate_;
};

}  // namespace

void accountLookup(Console& console, const DosPaths& paths, const std::array<float, 19>& colors, int& boxColumn,
                   int boxRow, std::array<std::string, 21>& jobStrings, std::array<std::string, 18>& quoteHeader,
                   const std::array<std::string, PathEntry::kCount>& pathTable) {
  AccountBox(console, paths, colors, boxColumn, boxRow, jobStrings, quoteHeader, pathTable).run();
}

void accountLookup(Console& console, const DosPaths& paths, SharedState& state, int& boxColumn, int boxRow) {
  accountLookup(console, paths, state.colorTable, boxColumn, boxRow, state.jobStrings, state.quoteHeader,
                state.pathTable);
}

}  // namespace est
