#pragma once
// The customer ledger files that the shop's accounting program writes and the Tools menu's ledger
// viewer reads (never writes):
//   LEDGER.DAT   (current directory) its first line is the directory prefix of the others
//   LEDGER.NDX   one line per account: five digits of ledger number, then the customer name; an
//                account's number is its line number, whatever the five digits say
//   LEDnnnnn.DAT one 128-byte record of text fields per ledger entry (invoice or payment)
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/file_kind.h"
#include "shared/record_layout.h"

namespace est {

inline constexpr int kLedgerRecordLength = 128;
inline constexpr const char* kLedgerPrefixFileName = "LEDGER.DAT";
inline constexpr const char* kLedgerIndexFileName = "LEDGER.NDX";

struct LedgerField {
  static constexpr Field kInvoiceNumber{"invoiceNumber", 0, 8, Encoding::Text};
  // YYMMDD, or MMDDYY when the first two characters are below "80".
  static constexpr Field kInvoiceDate{"invoiceDate", 8, 6, Encoding::Text};
  static constexpr Field kDueDate{"dueDate", 14, 6, Encoding::Text};  // MMDDYY
  static constexpr Field kJobNumber{"jobNumber", 20, 8, Encoding::Text};
  static constexpr Field kCode{"code", 28, 2, Encoding::Text};
  static constexpr Field kPurchaseOrder{"purchaseOrder", 30, 10, Encoding::Text};
  static constexpr Field kDescription{"description", 40, 76, Encoding::Text};
  // Decimal text as the accounting program writes it ("1250.00", "-300.00"); kept as text so the
  // file's own spelling comes back unchanged.
  static constexpr Field kAmount{"amount", 116, 10, Encoding::Text};
};

// The prefix LEDGER.DAT gives: its first line without the characters below "!" that end it;
// empty when the file has fewer than 2 bytes.
std::string ledgerPrefix(std::string_view ledgerDatBytes);

// The lines of LEDGER.NDX in file order (line n of the file is element n - 1); the line ends
// (CR, LF or CR LF) are not part of them, and a Ctrl-Z ends the file.
std::vector<std::string> ledgerIndexLines(std::string_view ndxBytes);
// An index line without the characters below "!" that end it.
std::string trimmedIndexLine(std::string_view line);
// The customer name of an index line: its characters from the sixth on, trimmed as above.
std::string ledgerCustomerName(std::string_view line);
// The ledger number of the account on line n: n with leading zeros to five digits.
std::string ledgerNumberText(int64_t lineNumber);
// The ledger file of that account: "LED" + ledgerNumberText + ".DAT".
std::string ledgerFileName(int64_t lineNumber);

// A date of a ledger entry as the viewer shows it, MM/DD/YY. The invoice date is rearranged to
// year-month-day first when it is stored month-first; the due date is always month-first. A
// blank date shows as "  /  /  "; one that is a date in neither order (not six digits, or a
// month or day out of range) is shown as its stored characters, so that nothing false is shown.
std::string shownInvoiceDate(std::string_view stored);
std::string shownDueDate(std::string_view stored);

const FileKind& ledgerFileKind();        // LEDnnnnn.DAT
const FileKind& ledgerIndexFileKind();   // LEDGER.NDX (text)
const FileKind& ledgerPrefixFileKind();  // LEDGER.DAT (text)

}  // namespace est
