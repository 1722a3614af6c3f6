#pragma once
// The customer files of a shop, which the account look-up reads and never writes: the one-record
// file KVCUST that says which family of files the shop keeps and where, the suite's own index and
// client files (source 0: KORVENTA.IDX, KORVENTA.CLI), the files of the accounting packages
// (source 1: MASTER.DTA, CUSTOMER.NDX, CUSTOMER.FIL; source 3: CUSTRAND.NDX, CUSTRAND.DAT and the
// tax code list STCODE; source 2 has no reader) and the salesman file.
//
// The readers work on the bytes of each file, read whole (customer files are small beside the
// quote files). A short file reads as blanks and zeros; a record number that names no record is
// reported as a problem with its numbers, never followed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/file_kind.h"
#include "shared/record_layout.h"

namespace est {

// ---------------------------------------------------------------------------------------------
// KVCUST: which customer files, and in which directory

inline constexpr const char* kCustomerSourceFileName = "KVCUST";
inline constexpr int kCustomerSourceRecordLength = 22;

struct CustomerSourceField {
  static constexpr Field kSource{"source", 0, 4, Encoding::NumberText};
  static constexpr Field kDirectory{"directory", 4, 18, Encoding::Text};
};

// The families by their source number.
struct CustomerSource {
  static constexpr int kOwnFiles = 0;     // KORVENTA.IDX and KORVENTA.CLI
  static constexpr int kCustomerFil = 1;  // MASTER.DTA, CUSTOMER.NDX, CUSTOMER.FIL
  static constexpr int kNoReader = 2;     // a package whose files the suite does not read
  static constexpr int kCustrand = 3;     // CUSTRAND.NDX, CUSTRAND.DAT, STCODE
};

struct CustomerLocation {
  int source = CustomerSource::kOwnFiles;
  // The DOS directory the files stand in, ending in "\" ("C:\kis\data\"); empty for the current
  // directory. Source 3 keeps its files one level up (see customerFileDirectory).
  std::string directory;
  // The directory climbs out of its drive with "..": no file is read from there.
  bool leavesDrive = false;
};

// kvcust: the bytes of KVCUST, nullopt when there is none (the suite's own files, here).
// dataPath: path-table entry 28, whose first two characters are a drive when it holds ":".
CustomerLocation customerLocation(const std::optional<std::string>& kvcust, std::string_view dataPath);
// The DOS name of one of the family's files.
std::string customerFileName(const CustomerLocation& where, std::string_view fileName);

// ---------------------------------------------------------------------------------------------
// A customer as the look-up shows it, whatever file it came from

struct Customer {
  std::string account;
  std::string name;
  std::string address1, address2, address3;
  std::string contact;
  std::string phone;
  std::string taxFlag;       // source 0: "1" taxable
  std::string salesmanCode;
  float taxRate = 0;         // source 1: the record's rate
  std::string taxCode;       // source 3: the code STCODE prices
  std::string alternateAccount;  // source 1: the account a record with an alternate stands for
};

// A look-up's answer: the record found, or why none.
struct CustomerHit {
  int64_t record = 0;    // 0: none
  std::string problem;   // a damaged file, in words for the message line; empty otherwise
};

// ---------------------------------------------------------------------------------------------
// Source 0: the suite's own index and client files

inline constexpr int kOwnIndexRecordLength = 256;
inline constexpr int kOwnClientRecordLength = 206;
inline constexpr int kIndexBlockEntries = 21;

struct OwnIndexHeaderField {
  static constexpr Field kLastBlockEntries{"lastBlockEntries", 4, 2, Encoding::Int16};
  static constexpr Field kFirstBlock{"firstBlock", 6, 2, Encoding::Int16};
  static constexpr Field kLastBlock{"lastBlock", 8, 2, Encoding::Int16};
  static constexpr Field kClientCount{"clientCount", 12, 2, Encoding::Int16};
  static constexpr Field kDefaultTaxRate{"defaultTaxRate", 14, 4, Encoding::Single};
};

namespace detail {
inline constexpr FieldNames kAccountNames = numberedNames("account");
inline constexpr FieldNames kClientNames = numberedNames("client");
}  // namespace detail

struct OwnIndexBlockField {
  // Entry i = 1..21: the account key at 12i - 10 and its client record number after it.
  static constexpr Field account(int i) {
    return {detail::kAccountNames[i], static_cast<uint16_t>(12 * i - 10), 10, Encoding::Text};
  }
  static constexpr Field client(int i) {
    return {detail::kClientNames[i], static_cast<uint16_t>(12 * i), 2, Encoding::Int16};
  }
};

struct OwnClientField {
  static constexpr Field kAccount{"account", 0, 10, Encoding::Text};
  static constexpr Field kTaxFlag{"taxFlag", 10, 1, Encoding::Text};
  static constexpr Field kSalesmanCode{"salesmanCode", 23, 2, Encoding::Text};
  static constexpr Field kName{"name", 25, 25, Encoding::Text};
  static constexpr Field kAddress1{"address1", 55, 25, Encoding::Text};
  static constexpr Field kAddress2{"address2", 85, 25, Encoding::Text};
  static constexpr Field kAddress3{"address3", 115, 25, Encoding::Text};
  static constexpr Field kContact{"contact", 145, 25, Encoding::Text};
  static constexpr Field kPhone{"phone", 175, 13, Encoding::Text};
};

class OwnCustomerFiles {
 public:
  OwnCustomerFiles(std::string index, std::string clients);

  // The clients the header counts, as far as the client file holds them.
  int64_t clientCount() const { return clientCount_; }
  // What the header counts, whether or not the client file holds that many.
  int64_t countedClients() const { return countedClients_; }
  float defaultTaxRate() const { return defaultTaxRate_; }
  Customer client(int64_t n) const;
  // The account as the index keys are justified (left when the first key ends in a blank).
  std::string indexKey(std::string_view account) const;
  // "?" is the first client; otherwise the index blocks are read from the first to the last.
  CustomerHit findAccount(std::string_view account) const;
  // The next client from `after` + 1 whose name holds the text (case counts), 0 when none.
  int64_t findName(std::string_view text, int64_t after) const;

 private:
  std::string_view block(int64_t record) const;
  std::string index_;
  std::string clients_;
  int64_t countedClients_ = 0;
  int64_t clientCount_ = 0;
  float defaultTaxRate_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Source 1: MASTER.DTA, CUSTOMER.NDX and CUSTOMER.FIL

inline constexpr int kMasterRecordLength = 4;
inline constexpr int kMasterWidthRecord = 10;
inline constexpr int kNameIndexRecordLength = 2;
inline constexpr int kCustomerFilRecordLength = 256;

struct CustomerFilField {
  static constexpr Field kStatusAndName{"statusAndName", 0, 41, Encoding::Text};
  static constexpr Field kAddress{"address", 41, 30, Encoding::Text};
  static constexpr Field kCity{"city", 71, 20, Encoding::Text};
  static constexpr Field kState{"state", 91, 2, Encoding::Text};
  static constexpr Field kZip{"zip", 93, 5, Encoding::Text};
  static constexpr Field kPhone{"phone", 98, 14, Encoding::Text};
  static constexpr Field kContact{"contact", 112, 25, Encoding::Text};
  static constexpr Field kAlternate{"alternateRecord", 168, 2, Encoding::Int16};
};

class CustomerFilFiles {
 public:
  CustomerFilFiles(std::string master, std::string nameIndex, std::string customers);

  // Entries of the name index, and records of the customer file.
  int64_t count() const { return count_; }
  int64_t records() const { return records_; }
  // The customer record that name-index entry i (1..count) names; 0 when it names none.
  int64_t recordAt(int64_t i) const;
  bool deleted(int64_t record) const;
  // The record to show for a customer record: its alternate account's record when it has one
  // (the first record's account then goes to alternateAccount).
  Customer customer(int64_t record) const;
  // The binary search of the name index for "N" + the typed name; the entry found, or 0 after
  // three probes with a step of 1. `probes` counts the records read.
  int64_t findName(std::string_view name, int* probes = nullptr) const;

 private:
  std::string_view record(int64_t n) const;
  std::string index_;
  std::string customers_;
  int64_t count_ = 0;
  int64_t records_ = 0;
  int variableWidth_ = 0;
  bool widthKnown_ = false;
};

// ---------------------------------------------------------------------------------------------
// Source 3: CUSTRAND.NDX, CUSTRAND.DAT and STCODE

inline constexpr int kCustrandIndexRecordLength = 57;
inline constexpr int kCustrandRecordLength = 139;
inline constexpr const char* kTaxCodeFileName = "STCODE";

struct CustrandIndexField {
  static constexpr Field kRecord{"record", 0, 5, Encoding::Text};
  static constexpr Field kAccount{"account", 5, 10, Encoding::Text};
  static constexpr Field kName{"name", 15, 40, Encoding::Text};
};
struct CustrandField {
  static constexpr Field kLine{"line", 0, 139, Encoding::Text};
};

class CustrandFiles {
 public:
  CustrandFiles(std::string index, std::string report);

  int64_t indexCount() const { return indexCount_; }
  // The next index entry after `after` whose account starts with (byNumber) or whose name holds
  // the typed text; 0 when none is left.
  int64_t find(std::string_view text, bool byNumber, int64_t after) const;
  // The customer's first report record: the one before the record the index entry names.
  CustomerHit firstRecord(int64_t entry) const;
  // The account and name of the customer whose records start at `first`, for the question.
  Customer heading(int64_t first) const;
  Customer customer(int64_t first) const;

 private:
  std::string_view line(int64_t record) const;
  // The values after a label, searched from record `from` to the end of this customer's records.
  std::vector<std::string> values(int64_t first, std::string_view label, int64_t& at) const;
  std::string number(int64_t first, std::string_view label) const;
  std::string index_;
  std::string report_;
  int64_t indexCount_ = 0;
  int64_t records_ = 0;
};

// The quoted values that follow a label on one report line: the label's own quoted string first
// is passed over, then each quoted string in order. Empty when the line holds no such label.
std::vector<std::string> labelValues(std::string_view line, std::string_view label);
// The text between the two commas after the label's closing quote ("Customer Number:",1001,).
std::optional<std::string> labelNumber(std::string_view line, std::string_view label);
// The rate STCODE gives a tax code: items 3, 5 and 7 of the first line after the heading that
// holds the code's first four characters; 0 for code "0" or empty, a missing or short file, or
// no such line.
float taxCodeRate(const std::optional<std::string>& stcode, std::string_view taxCode);

// ---------------------------------------------------------------------------------------------
// The salesman file (path-table entry 38)

inline constexpr int kSalesmanRecordLength = 103;
struct SalesmanField {
  static constexpr Field kCode{"code", 0, 2, Encoding::Text};
  static constexpr Field kName{"name", 2, 25, Encoding::Text};
};
// The name of the first salesman with this code; empty when none (or no file).
std::string salesmanName(const std::optional<std::string>& file, std::string_view code);

// ---------------------------------------------------------------------------------------------
// File kinds, for the data tool

const FileKind& customerSourceFileKind();   // KVCUST
const FileKind& ownCustomerIndexFileKind(); // KORVENTA.IDX
const FileKind& ownClientFileKind();        // KORVENTA.CLI
const FileKind& customerMasterFileKind();   // MASTER.DTA
const FileKind& customerNameIndexFileKind();// CUSTOMER.NDX
const FileKind& customerFilFileKind();      // CUSTOMER.FIL
const FileKind& custrandIndexFileKind();    // CUSTRAND.NDX
const FileKind& custrandFileKind();         // CUSTRAND.DAT
const FileKind& taxCodeFileKind();          // STCODE
const FileKind& salesmanFileKind();         // SALESMAN.DAT

}  // namespace est
