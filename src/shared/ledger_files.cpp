#include "shared/ledger_files.h"

#include <algorithm>

namespace est {

namespace {

constexpr Field kLedgerFields[] = {
    LedgerField::kInvoiceNumber, LedgerField::kInvoiceDate,   LedgerField::kDueDate,
    LedgerField::kJobNumber,     LedgerField::kCode,          LedgerField::kPurchaseOrder,
    LedgerField::kDescription,   LedgerField::kAmount,
};
static_assert(layoutIsSound(kLedgerFields, kLedgerRecordLength));
const RecordLayout kLedgerLayout{"ledger entry", kLedgerRecordLength, kLedgerFields};

const RecordLayout* ledgerLayout(int64_t) { return &kLedgerLayout; }
const RecordLayout* noLayout(int64_t) { return nullptr; }

constexpr char kCtrlZ = '\x1A';

std::string withoutTrailingControls(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && static_cast<unsigned char>(text[end - 1]) < '!') --end;
  return std::string(text.substr(0, end));
}

bool allDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int twoDigits(std::string_view text, size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); }

// Month in 1-12 and day in 1-31 at the given places of six digits.
bool plausible(std::string_view digits, size_t monthAt, size_t dayAt) {
  const int month = twoDigits(digits, monthAt);
  const int day = twoDigits(digits, dayAt);
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

constexpr std::string_view kBlankDate = "  /  /  ";

bool isBlankDate(std::string_view stored) {
  return std::all_of(stored.begin(), stored.end(), [](char c) { return c == ' ' || c == '\0'; });
}

std::string asStored(std::string_view stored) {
  std::string out(stored.substr(0, 8));
  out.resize(8, ' ');
  return out;
}

std::string slashed(std::string_view mmddyy) {
  return std::string(mmddyy.substr(0, 2)) + "/" + std::string(mmddyy.substr(2, 2)) + "/" +
         std::string(mmddyy.substr(4, 2));
}

}  // namespace

std::string ledgerPrefix(std::string_view bytes) {
  if (bytes.size() < 2) return {};
  const size_t end = bytes.find_first_of("\r\n\x1A");
  return withoutTrailingControls(bytes.substr(0, end));
}

std::vector<std::string> ledgerIndexLines(std::string_view bytes) {
  const size_t eof = bytes.find(kCtrlZ);
  if (eof != std::string_view::npos) bytes = bytes.substr(0, eof);
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < bytes.size()) {
    const size_t end = std::min(bytes.find_first_of("\r\n", pos), bytes.size());
    lines.emplace_back(bytes.substr(pos, end - pos));
    pos = end;
    if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
    if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
  }
  return lines;
}

std::string trimmedIndexLine(std::string_view line) { return withoutTrailingControls(line); }

std::string ledgerCustomerName(std::string_view line) {
  const std::string trimmed = trimmedIndexLine(line);
  return trimmed.size() > 5 ? trimmed.substr(5) : std::string();
}

std::string ledgerNumberText(int64_t lineNumber) {
  std::string digits = std::to_string(lineNumber < 0 ? 0 : lineNumber);
  if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
  return digits;
}

std::string ledgerFileName(int64_t lineNumber) { return "LED" + ledgerNumberText(lineNumber) + ".DAT"; }

std::string shownInvoiceDate(std::string_view stored) {
  stored = stored.substr(0, 6);
  if (isBlankDate(stored)) return std::string(kBlankDate);
  if (stored.size() != 6 || !allDigits(stored)) return asStored(stored);
  if (stored.substr(0, 2) < "80") {
    // Month-first: MMDDYY, shown as it stands once it is read as year-month-day.
    if (!plausible(stored, 0, 2)) return asStored(stored);
    return slashed(stored);
  }
  if (!plausible(stored, 2, 4)) return asStored(stored);
  return slashed(std::string(stored.substr(2, 4)) + std::string(stored.substr(0, 2)));
}

std::string shownDueDate(std::string_view stored) {
  stored = stored.substr(0, 6);
  if (isBlankDate(stored)) return std::string(kBlankDate);
  if (stored.size() != 6 || !allDigits(stored) || !plausible(stored, 0, 2)) return asStored(stored);
  return slashed(stored);
}

const FileKind& ledgerFileKind() {
  static const FileKind kind{"ledger file", "LED?????.DAT", kLedgerRecordLength, ' ', &ledgerLayout};
  return kind;
}

const FileKind& ledgerIndexFileKind() {
  static const FileKind kind{"ledger index", kLedgerIndexFileName, 0, ' ', &noLayout};
  return kind;
}

const FileKind& ledgerPrefixFileKind() {
  static const FileKind kind{"ledger directory", kLedgerPrefixFileName, 0, ' ', &noLayout};
  return kind;
}

}  // namespace est
