/*
 * Customer data from three different file sets is turned into one common Customer shape, with each
 * file held whole in memory as a string and cut into fixed-length records numbered from 1. The
 * KVCUST record comes first: it gives a source number and a directory, from which the path of each
 * customer file is built. Each of the three reader classes then works in two steps, a search that
 * yields a position or record number (0 when there is none) and a read that fills a Customer from
 * it. Numbers taken from a file are checked against the records actually present before they are
 * followed. Tax rates by code and salesman names come from separate look-ups, and the end of the
 * code describes every file as a FileKind with a layout chosen by record number.
 */
#include "shared/customer_files.h"

#include <algorithm>
#include <array>

#include "platform/error.h"
#include "shared/encoding.h"
#include "shared/items.h"
#include "shared/numbers.h"

namespace est {

namespace {

// Strips blanks and NULs from both ends and keeps those inside, so a field padded with either one
// compares the same.
std::string trimmed(std::string_view t) {
  size_t a = 0;
  size_t b = t.size();
  while (a < b && (t[a] == ' ' || t[a] == '\0')) ++a;
  while (b > a && (t[b - 1] == ' ' || t[b - 1] == '\0')) --b;
  return std::string(t.substr(a, b - a));
}

bool holds(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Record n (from 1) of a file held whole; empty past the end, short when the file is cut short.
std::string_view recordIn(std::string_view file, size_t length, int64_t n) {
  if (n < 1) return {};
  // The product is taken in 64 bits, so a large record number from a damaged file cannot wrap
  // round to a valid offset where size_t is narrower.
  const auto at = static_cast<uint64_t>(n - 1) * length;
  if (at >= file.size()) return {};
  return file.substr(static_cast<size_t>(at), length);
}

// Records of a file, a short last one counted (it reads padded).
int64_t recordsIn(std::string_view file, size_t length) {
  // Rounds up: 300 bytes in records of 128 give (300 + 127) / 128 = 3, the third holding 44 bytes.
  return static_cast<int64_t>((file.size() + length - 1) / length);
}

// A number field; a value no single holds reads 0.
float numberIn(std::string_view record, const Field& f) {
  try {
    return readNumber(record, f);
  } catch (const BasicError&) {
    return 0;
  }
}

// Drops any fraction, so 2.9 reads 2. The range test comes before the cast because converting a
// float that int64_t cannot hold is undefined; a NaN fails both comparisons and also reads 0.
int64_t wholeNumberIn(std::string_view record, const Field& f) {
  const float v = numberIn(record, f);
  return v > -1e9f && v < 1e9f ? static_cast<int64_t>(v) : 0;
}

std::string countText(int64_t n) { return std::to_string(n); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// KVCUST

CustomerLocation customerLocation(const std::optional<std::string>& kvcust, std::string_view dataPath) {
  // Without a KVCUST record the default location is returned as it stands.
  CustomerLocation where;
  if (!kvcust) return where;
  const std::string_view record = *kvcust;
  const float source = numberIn(record, CustomerSourceField::kSource);
  where.source = source > -1000 && source < 1000 ? static_cast<int>(basicFix(source)) : -1;

  std::string dir = readText(record, CustomerSourceField::kDirectory);
  // The directory ends at its first blank or NUL. The length 2 has to be given, since a view made
  // from the bare literal would stop before the NUL.
  dir = dir.substr(0, dir.find_first_of(std::string_view(" \0", 2)));
  // Whatever precedes the first backslash is dropped, a drive letter included: "C:\KIS\DATA"
  // becomes "\KIS\DATA". The drive is taken from dataPath further down. Text with no backslash
  // counts as no directory.
  const size_t slash = dir.find('\\');
  dir = slash == std::string::npos ? std::string() : dir.substr(slash);
  // A non-empty dir starts with a backslash here, so two characters or fewer means the root or a
  // one-letter name. Both are treated as not given and replaced by the usual directory of the
  // source.
  if (dir.size() <= 2) {
    switch (where.source) {
      case CustomerSource::kCustomerFil:
        dir = "\\kis\\data\\";
        break;
      case CustomerSource::kNoReader:
        dir = "\\gold\\";
        break;
      case CustomerSource::kCustrand:
        dir = "\\power\\data\\";
        break;
      default:
        return where;  // the current directory
    }
  }
  // dir has more than two characters by now, so back() has something to read. The closing
  // backslash also lets the loop below recognise a ".." at the very end.
  if (dir.back() != '\\') dir += '\\';
  // Flags ".." only as a whole path part: "\KIS\..\X\" sets leavesDrive, while "\KIS\..X\" does
  // not. Stepping at by one after a match lets the search go on to the next part.
  for (size_t at = 0; (at = dir.find("\\..", at)) != std::string::npos; ++at) {
    if (at + 3 == dir.size() || dir[at + 3] == '\\') where.leavesDrive = true;
  }
  // The drive is the first two characters of dataPath when it holds a colon, so "D:\EST" and
  // "\KIS\DATA\" give "D:\KIS\DATA\". Otherwise the directory stays without a drive.
  const std::string drive =
      dataPath.size() >= 2 && dataPath.find(':') != std::string_view::npos ? std::string(dataPath.substr(0, 2)) : "";
  where.directory = drive + dir;
  return where;
}

// Joins by plain concatenation, so where.directory must be empty or end in a backslash, as
// customerLocation leaves it. An empty one gives the bare file name.
std::string customerFileName(const CustomerLocation& where, std::string_view fileName) {
  std::string dir = where.directory;
  if (where.source == CustomerSource::kCustrand && !dir.empty()) {
    // The package keeps its customer files in the first level of its directory.
    const size_t root = dir.find('\\');
    // For "D:\power\data\" the backslashes found are at 2 and 8, and the first nine characters,
    // "D:\power\", are kept. A directory with just one backslash is left whole.
    const size_t next = root == std::string::npos ? std::string::npos : dir.find('\\', root + 1);
    if (next != std::string::npos) dir = dir.substr(0, next + 1);
  }
  return dir + std::string(fileName);
}

// ---------------------------------------------------------------------------------------------
// Source 0

OwnCustomerFiles::OwnCustomerFiles(std::string index, std::string clients)
    : index_(std::move(index)), clients_(std::move(clients)) {
  // Record 1 of the index is its header. From here on the members must be used, because the
  // parameters have been moved from.
  const std::string_view header = block(1);
  countedClients_ = std::max<int64_t>(0, wholeNumberIn(header, OwnIndexHeaderField::kClientCount));
  // The header's count is kept as read in countedClients_, while clientCount_ is cut to what the
  // client file holds: a header saying 500 over 480 records gives 480. The searches rely on the
  // smaller number, so they stay inside the file.
  clientCount_ = std::min(countedClients_, recordsIn(clients_, kOwnClientRecordLength));
  defaultTaxRate_ = numberIn(header, OwnIndexHeaderField::kDefaultTaxRate);
}

// Uses the file's own numbering, header included, so the entry blocks start at 2.
std::string_view OwnCustomerFiles::block(int64_t record) const {
  return recordIn(index_, kOwnIndexRecordLength, record);
}

// Fields this source has no place for, such as taxRate and taxCode, keep the defaults of Customer.
Customer OwnCustomerFiles::client(int64_t n) const {
  const std::string_view r = recordIn(clients_, kOwnClientRecordLength, n);
  Customer c;
  c.account = readTrimmed(r, OwnClientField::kAccount);
  c.taxFlag = readTrimmed(r, OwnClientField::kTaxFlag);
  c.salesmanCode = readTrimmed(r, OwnClientField::kSalesmanCode);
  c.name = readTrimmed(r, OwnClientField::kName);
  c.address1 = readTrimmed(r, OwnClientField::kAddress1);
  c.address2 = readTrimmed(r, OwnClientField::kAddress2);
  c.address3 = readTrimmed(r, OwnClientField::kAddress3);
  c.contact = readTrimmed(r, OwnClientField::kContact);
  c.phone = readTrimmed(r, OwnClientField::kPhone);
  return c;
}

// Builds the ten-character key as the index stores it. The first account of block 2 shows the
// justification: if it ends in a blank, "1234" is padded on the right, otherwise on the left. A
// first account that fills all ten characters tells nothing and falls to the left-padded form.
// Cutting the key to 10 first keeps 10 - key.size() from going below zero.
std::string OwnCustomerFiles::indexKey(std::string_view account) const {
  std::string key = trimmed(account).substr(0, 10);
  const std::string first = readText(block(2), OwnIndexBlockField::account(1));
  const bool leftJustified = first.size() == 10 && first.back() == ' ';
  if (leftJustified) return fixedText(key, 10);
  return std::string(10 - key.size(), ' ') + key;
}

// Scans the blocks in order and returns a client record number. A bare "?" stands for the first
// client, or 0 when there are no clients.
CustomerHit OwnCustomerFiles::findAccount(std::string_view account) const {
  if (trimmed(account) == "?") return {clientCount_ >= 1 ? 1 : 0, ""};
  const std::string key = indexKey(account);
  const std::string_view header = block(1);
  // The lower bound of 2 keeps the header from being read as entries, and the upper bound is cut
  // to the records present, so a damaged header cannot lead the loop outside the file.
  const int64_t first = std::max<int64_t>(2, wholeNumberIn(header, OwnIndexHeaderField::kFirstBlock));
  const int64_t last =
      std::min(wholeNumberIn(header, OwnIndexHeaderField::kLastBlock), recordsIn(index_, kOwnIndexRecordLength));
  const int64_t lastEntries = wholeNumberIn(header, OwnIndexHeaderField::kLastBlockEntries);
  for (int64_t b = first; b <= last; ++b) {
    // Blocks before the last count as full; the last one holds the number of entries the header
    // gives, clamped to what a block has room for.
    const int64_t used = std::clamp<int64_t>(b == last ? lastEntries : kIndexBlockEntries, 0, kIndexBlockEntries);
    if (used == 0) continue;
    const std::string_view blk = block(b);
    // The last used entry is the highest in its block, so one compare skips the whole block. This
    // needs accounts in ascending order within a block, compared as text with their padding.
    if (readText(blk, OwnIndexBlockField::account(static_cast<int>(used))) < key) continue;
    for (int i = 1; i <= used; ++i) {
      if (readText(blk, OwnIndexBlockField::account(i)) != key) continue;
      const int64_t client = wholeNumberIn(blk, OwnIndexBlockField::client(i));
      // An entry that points outside the client file ends the search with a message, so the caller
      // can tell a damaged index from an account that is not there.
      if (client < 1 || client > clientCount_) return {0, "Index Names Missing Client " + countText(client)};
      return {client, ""};
    }
  }
  return {};
}

// Returns the next client after the given one whose name contains text, matching case. Start with
// 0 and pass each result back in to walk through all matches; 0 means no more. An empty text
// matches every client.
int64_t OwnCustomerFiles::findName(std::string_view text, int64_t after) const {
  for (int64_t n = std::max<int64_t>(after, 0) + 1; n <= clientCount_; ++n) {
    if (holds(readTrimmed(recordIn(clients_, kOwnClientRecordLength, n), OwnClientField::kName), text)) return n;
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Source 1

CustomerFilFiles::CustomerFilFiles(std::string master, std::string nameIndex, std::string customers)
    : index_(std::move(nameIndex)), customers_(std::move(customers)) {
  // Rounds down, unlike recordsIn: a cut-off last entry is not counted, so recordAt has whole
  // entries to decode.
  count_ = static_cast<int64_t>(index_.size() / kNameIndexRecordLength);
  records_ = recordsIn(customers_, kCustomerFilRecordLength);
  const std::string_view widthRecord = recordIn(master, kMasterRecordLength, kMasterWidthRecord);
  if (widthRecord.size() == kMasterRecordLength) {
    // The width shifts two fields: with w = 30 the rate takes offsets 250 to 253 and the salesman
    // code 254 and 255, so the record must reach 226 + w. The lower limit of -220 keeps the
    // offsets from going negative. If the width is missing or out of range, widthKnown_ is not set
    // here and customer() leaves both fields alone.
    const float w = mbfToFloat(widthRecord);
    // The rate and the salesman code must lie inside the record.
    if (w >= -220 && w <= kCustomerFilRecordLength - 226) {
      variableWidth_ = static_cast<int>(w);
      widthKnown_ = true;
    }
  }
}

std::string_view CustomerFilFiles::record(int64_t n) const {
  return recordIn(customers_, kCustomerFilRecordLength, n);
}

// Turns a position in the name index into a customer record number. A position outside the index,
// or an entry naming a record the customer file lacks, gives 0, which record() answers with an
// empty view.
int64_t CustomerFilFiles::recordAt(int64_t i) const {
  if (i < 1 || i > count_) return 0;
  const int64_t r = int16FromBytes(recordIn(index_, kNameIndexRecordLength, i));
  return r >= 1 && r <= records_ ? r : 0;
}

// A record that does not exist is reported as not deleted, so check the number first.
bool CustomerFilFiles::deleted(int64_t r) const {
  const std::string_view rec = record(r);
  return !rec.empty() && rec[0] == 'Y';
}

// Reads record r, or the alternate record it refers to. The reference is followed once: an
// alternate that names a further one is shown as it is, so two records naming each other cannot
// loop.
Customer CustomerFilFiles::customer(int64_t r) const {
  Customer c;
  std::string_view shown = record(r);
  const std::string_view first = shown.substr(0, std::min<size_t>(shown.size(), 254));
  // A parenthesis in the first 254 bytes makes the alternate number count. A number outside the
  // file, or one naming the record itself, is ignored.
  if (first.find_first_of("()") != std::string_view::npos) {
    const int64_t alternate = wholeNumberIn(shown, CustomerFilField::kAlternate);
    if (alternate >= 1 && alternate <= records_ && alternate != r) {
      // Must be taken before shown moves on, since it comes from the referring record: up to 14
      // characters after the status byte.
      c.alternateAccount = trimmed(readText(shown, CustomerFilField::kStatusAndName).substr(1, 14));
      shown = record(alternate);
    }
  }
  // The first character is the status that deleted() tests, so the name starts at the second.
  c.name = trimmed(readText(shown, CustomerFilField::kStatusAndName).substr(1));
  c.address1 = readTrimmed(shown, CustomerFilField::kAddress);
  c.address2 = readTrimmed(shown, CustomerFilField::kCity);
  c.address3 = trimmed(readText(shown, CustomerFilField::kState) + " " + readText(shown, CustomerFilField::kZip));
  c.contact = readTrimmed(shown, CustomerFilField::kContact);
  // Stored "(616)555-1234": the area code, a blank and the number; the number alone when no area
  // code was kept.
  const std::string stored = readText(shown, CustomerFilField::kPhone);
  // For "(616)555-1234" this takes "555-1234" from offset 5, and the next line puts "616 " before
  // it. A second character below '0', such as a blank, means no area code. The unsigned cast keeps
  // bytes above 127 from comparing as negative. The result is then brought to 14 characters.
  const std::string number = trimmed(stored.substr(5));
  c.phone = static_cast<unsigned char>(stored[1]) < '0' ? number : stored.substr(1, 3) + " " + number;
  c.phone = fixedText(c.phone, 14);
  // With a width of 10 the rate is read at 230 and the code at 234. The constructor has checked
  // that both fit, which the narrowing to uint16_t depends on. They come from shown, so from the
  // alternate record when there is one.
  if (widthKnown_) {
    const Field rate{"taxRate", static_cast<uint16_t>(220 + variableWidth_), 4, Encoding::Single};
    const Field salesman{"salesmanCode", static_cast<uint16_t>(224 + variableWidth_), 2, Encoding::Text};
    c.taxRate = numberIn(shown, rate);
    c.salesmanCode = readTrimmed(shown, salesman);
  }
  return c;
}

// Searches the sorted name index with halving steps and returns a position in it, which recordAt
// turns into a record number. The "N" in front matches the status byte, so records marked "Y" are
// not found. Keys are cut to the target's length, so the start of a name is enough, and the hit
// may be any of several equal ones, not necessarily the first.
int64_t CustomerFilFiles::findName(std::string_view name, int* probes) const {
  const std::string target = "N" + std::string(name);
  int made = 0;
  int64_t found = 0;
  if (count_ > 0) {
    // Half of n rounded up: 10 gives 5, 5 gives 3, 3 gives 2, and 1 stays 1, so the step never
    // reaches 0.
    auto half = [](int64_t n) { return static_cast<int64_t>(basicInt(static_cast<double>(n) / 2 + 0.9)); };
    int64_t probe = half(count_);
    int64_t step = half(probe);
    int singleSteps = 0;
    // A damaged index cannot keep the search going: 64 probes cover any file the index can name.
    while (made < 64) {
      const std::string key = readText(record(recordAt(probe)), CustomerFilField::kStatusAndName).substr(0, target.size());
      ++made;
      if (key == target) {
        found = probe;
        break;
      }
      // Steps of one may still be needed in either direction after the halving, so the search
      // gives up at the third miss with step 1. With 10 entries and a name beyond the last, the
      // probes are 5, 8, 10, 10, 10.
      if (step == 1 && ++singleSteps >= 3) break;
      probe += target < key ? -step : step;
      // Keeps the probe on an existing entry when a step runs past either end.
      probe = std::clamp<int64_t>(probe, 1, count_);
      step = half(step);
    }
  }
  if (probes) *probes = made;
  return found;
}

// ---------------------------------------------------------------------------------------------
// Source 3

CustrandFiles::CustrandFiles(std::string index, std::string report)
    : index_(std::move(index)), report_(std::move(report)) {
  indexCount_ = recordsIn(index_, kCustrandIndexRecordLength);
  records_ = recordsIn(report_, kCustrandRecordLength);
}

std::string_view CustrandFiles::line(int64_t r) const { return recordIn(report_, kCustrandRecordLength, r); }

// Returns a position in the report index, not a report record; firstRecord makes that change.
// Numbers must match from the start of the stored field, while names may contain text anywhere.
// Pass the last result as after to continue.
int64_t CustrandFiles::find(std::string_view text, bool byNumber, int64_t after) const {
  for (int64_t i = std::max<int64_t>(after, 0) + 1; i <= indexCount_; ++i) {
    const std::string_view rec = recordIn(index_, kCustrandIndexRecordLength, i);
    if (byNumber ? readText(rec, CustrandIndexField::kAccount).starts_with(text)
                 : holds(readTrimmed(rec, CustrandIndexField::kName), text)) {
      return i;
    }
  }
  return 0;
}

// The index holds one more than the record where the customer begins: a stored 15 means record 14.
// The message shows the number as stored, so it can be found in the file.
CustomerHit CustrandFiles::firstRecord(int64_t entry) const {
  const std::string_view rec = recordIn(index_, kCustrandIndexRecordLength, entry);
  const int64_t named = wholeNumberIn(rec, CustrandIndexField::kRecord);
  const int64_t first = named - 1;
  if (first < 1 || first > records_) return {0, "Index Names Missing Record " + countText(named)};
  return {first, ""};
}

namespace {
constexpr std::string_view kCustomerNumberLabel = "Customer Number:";
// A customer's fields are looked for in its own records only.
constexpr int64_t kMostRecordsPerCustomer = 100;
}  // namespace

// Returns the quoted strings after label from the first record that has any, starting at record at
// but never before first. On a hit at becomes that record, so a following call can go on from
// there; on a miss it is unchanged. With first = 14 the search ends at record 113 at the latest.
std::vector<std::string> CustrandFiles::values(int64_t first, std::string_view label, int64_t& at) const {
  const int64_t end = std::min(records_, first + kMostRecordsPerCustomer - 1);
  for (int64_t r = std::max(at, first); r <= end; ++r) {
    const std::string_view text = line(r);
    if (r > first && holds(text, kCustomerNumberLabel)) break;  // the next customer's records
    std::vector<std::string> found = labelValues(text, label);
    if (!found.empty()) {
      at = r;
      return found;
    }
  }
  return {};
}

// The number may be written bare or in quotes. The bare form is tried first, because labelValues
// would skip it and return the next quoted string instead.
std::string CustrandFiles::number(int64_t first, std::string_view label) const {
  const std::string_view text = line(first);
  if (const auto n = labelNumber(text, label)) return *n;
  const std::vector<std::string> quoted = labelValues(text, label);
  return quoted.empty() ? std::string() : trimmed(quoted[0]);
}

// Fills just account and name, without the searches customer() makes for the remaining fields.
Customer CustrandFiles::heading(int64_t first) const {
  Customer c;
  c.account = number(first, kCustomerNumberLabel);
  int64_t at = first;
  const std::vector<std::string> name = values(first, "Name", at);
  if (!name.empty()) c.name = trimmed(name[0]);
  return c;
}

Customer CustrandFiles::customer(int64_t first) const {
  Customer c = heading(first);
  // Gives the k-th quoted string after the label, counted from 0, or an empty string when there
  // are fewer. It moves at as values() does.
  auto value = [&](std::string_view label, int64_t& at, size_t k = 0) {
    const std::vector<std::string> v = values(first, label, at);
    return k < v.size() ? trimmed(v[k]) : std::string();
  };
  int64_t at = first;
  c.address1 = value("Address", at);
  // The second address line is the next value labelled ":" after the first.
  int64_t colon = at;
  {
    const std::string_view text = line(at);
    const size_t address = text.find("Address");
    // Cutting the record at "Address" keeps an earlier ":" label from being taken. In
    // "Address","12 Main St",":","Suite 4" this leaves "Suite 4" as the first value.
    const std::vector<std::string> rest =
        address == std::string_view::npos ? std::vector<std::string>{} : labelValues(text.substr(address), ":");
    if (!rest.empty()) {
      c.address2 = trimmed(rest[0]);
    } else {
      // This record has been searched already, so the look-up goes on with the one after it.
      ++colon;
      c.address2 = value(":", colon);
    }
  }
  // Each search starts again from first, so fields may come in any order. City, State and Zip
  // share one position: State is looked for from the record with the City onwards, and Zip from
  // that with the State.
  at = first;
  const std::string city = value("City", at);
  const std::string state = value("State", at);
  const std::string zip = value("Zip", at);
  c.address3 = city + ", " + state + " " + zip;
  at = first;
  c.contact = value("Contact", at);
  at = first;
  c.phone = value("Phone", at);
  at = first;
  // Index 1 takes the second quoted string after the label, not the first.
  c.salesmanCode = value("Salesman", at, 1);
  at = first;
  c.taxCode = value("Tax Rate", at);
  return c;
}

// Collects every quoted string after the label up to the end of the record, later labels included:
// "City","Reno","State","NV" gives Reno, State and NV for City. Callers therefore pick by
// position. The quotes are part of the match, so Name is not found inside "Company Name". A last
// string with no closing quote is dropped.
std::vector<std::string> labelValues(std::string_view text, std::string_view label) {
  const std::string quotedLabel = "\"" + std::string(label) + "\"";
  size_t from = text.find(quotedLabel);
  if (from == std::string_view::npos) return {};
  from += quotedLabel.size();
  std::vector<std::string> out;
  for (;;) {
    const size_t open = text.find('"', from);
    if (open == std::string_view::npos) break;
    const size_t close = text.find('"', open + 1);
    if (close == std::string_view::npos) break;
    out.emplace_back(text.substr(open + 1, close - open - 1));
    from = close + 1;
  }
  return out;
}

// Returns the text between the first comma after the label and the next comma or the end, so
// "Customer Number:", 1042 ,"Name" gives 1042. It stays text and is not converted.
std::optional<std::string> labelNumber(std::string_view text, std::string_view label) {
  const std::string quotedLabel = "\"" + std::string(label) + "\"";
  const size_t at = text.find(quotedLabel);
  if (at == std::string_view::npos) return std::nullopt;
  const size_t comma = text.find(',', at + quotedLabel.size() - 1);
  if (comma == std::string_view::npos) return std::nullopt;
  const size_t next = text.find(',', comma + 1);
  const std::string value = trimmed(text.substr(comma + 1, next == std::string_view::npos ? std::string_view::npos
                                                                                          : next - comma - 1));
  // A quoted item is refused here, which sends number() to its quoted form.
  if (value.empty() || value.front() == '"') return std::nullopt;
  return value;
}

// Adds up the rates on the first line after the heading that contains the first four characters of
// the code, at any place in the line. No code, a code of "0", no list or no matching line gives 0.
float taxCodeRate(const std::optional<std::string>& stcode, std::string_view taxCode) {
  const std::string code = trimmed(taxCode);
  if (code.empty() || code == "0" || !stcode || stcode->size() < 2) return 0;
  const std::string part = code.substr(0, 4);
  ItemReader lines(*stcode);
  if (lines.atEnd()) return 0;
  lines.nextLine();  // the heading
  while (!lines.atEnd()) {
    const std::string text = lines.nextLine();
    if (!holds(text, part)) continue;
    const std::vector<std::string> items = readItems(text);
    double rate = 0;
    // Items count from 0, so these are the third, fifth and seventh: 4, 1.5 and 0.5 there make 6.
    // An item that is missing or cannot be converted adds nothing, and the others still count.
    for (size_t k : {2u, 4u, 6u}) {
      if (k >= items.size()) continue;
      try {
        rate += basicValDouble(items[k]);
      } catch (const BasicError&) {
      }
    }
    try {
      // The sum is kept in double and narrowed once at the end; one that no single can hold
      // returns 0.
      return toSingle(rate);
    } catch (const BasicError&) {
      return 0;
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// The salesman file

std::string salesmanName(const std::optional<std::string>& file, std::string_view code) {
  if (!file) return {};
  // The code is padded to the two characters of the stored field, so "7" finds "7" followed by a
  // blank but not a blank followed by "7". The first match wins.
  const std::string wanted = fixedText(code, 2);
  const int64_t records = recordsIn(*file, kSalesmanRecordLength);
  for (int64_t n = 1; n <= records; ++n) {
    const std::string_view r = recordIn(*file, kSalesmanRecordLength, n);
    if (readText(r, SalesmanField::kCode) == wanted) return readTrimmed(r, SalesmanField::kName);
  }
  return {};
}

// ---------------------------------------------------------------------------------------------
// File kinds

namespace {

constexpr Field kSourceFields[] = {CustomerSourceField::kSource, CustomerSourceField::kDirectory};
// Checked while compiling, so a field moved wrongly in the header stops the build instead of
// misreading files.
static_assert(layoutIsSound(kSourceFields, kCustomerSourceRecordLength));
const RecordLayout kSourceLayout{"customer source", kCustomerSourceRecordLength, kSourceFields};

constexpr Field kIndexHeaderFields[] = {OwnIndexHeaderField::kLastBlockEntries, OwnIndexHeaderField::kFirstBlock,
                                        OwnIndexHeaderField::kLastBlock, OwnIndexHeaderField::kClientCount,
                                        OwnIndexHeaderField::kDefaultTaxRate};
static_assert(layoutIsSound(kIndexHeaderFields, kOwnIndexRecordLength));
const RecordLayout kIndexHeaderLayout{"customer index header", kOwnIndexRecordLength, kIndexHeaderFields};

// Puts each entry's account and client side by side: entry 1 at 0 and 1, entry 2 at 2 and 3. The
// last element is thus the client of the last entry, whose end the assertion below compares with
// the record length.
constexpr std::array<Field, 2 * kIndexBlockEntries> blockFields() {
  std::array<Field, 2 * kIndexBlockEntries> f{};
  for (int i = 1; i <= kIndexBlockEntries; ++i) {
    f[static_cast<size_t>(2 * i - 2)] = OwnIndexBlockField::account(i);
    f[static_cast<size_t>(2 * i - 1)] = OwnIndexBlockField::client(i);
  }
  return f;
}
constexpr std::array<Field, 2 * kIndexBlockEntries> kIndexBlockFields = blockFields();
static_assert(kIndexBlockFields.back().offset + kIndexBlockFields.back().width <= kOwnIndexRecordLength);
const RecordLayout kIndexBlockLayout{"customer index block", kOwnIndexRecordLength, kIndexBlockFields};

constexpr Field kClientFields[] = {OwnClientField::kAccount,  OwnClientField::kTaxFlag,  OwnClientField::kSalesmanCode,
                                   OwnClientField::kName,     OwnClientField::kAddress1, OwnClientField::kAddress2,
                                   OwnClientField::kAddress3, OwnClientField::kContact,  OwnClientField::kPhone};
static_assert(layoutIsSound(kClientFields, kOwnClientRecordLength));
const RecordLayout kClientLayout{"client", kOwnClientRecordLength, kClientFields};

constexpr Field kMasterFields[] = {{"variableFieldWidth", 0, 4, Encoding::Single}};
const RecordLayout kMasterLayout{"customer master width", kMasterRecordLength, kMasterFields};

constexpr Field kNameIndexFields[] = {{"customerRecord", 0, 2, Encoding::Int16}};
const RecordLayout kNameIndexLayout{"customer name index", kNameIndexRecordLength, kNameIndexFields};

// The tax rate and salesman code are not listed, because their offsets depend on the width in the
// master file and are worked out in customer().
constexpr Field kCustomerFilFields[] = {CustomerFilField::kStatusAndName, CustomerFilField::kAddress,
                                        CustomerFilField::kCity,          CustomerFilField::kState,
                                        CustomerFilField::kZip,           CustomerFilField::kPhone,
                                        CustomerFilField::kContact,       CustomerFilField::kAlternate};
static_assert(layoutIsSound(kCustomerFilFields, kCustomerFilRecordLength));
const RecordLayout kCustomerFilLayout{"customer", kCustomerFilRecordLength, kCustomerFilFields};

constexpr Field kCustrandIndexFields[] = {CustrandIndexField::kRecord, CustrandIndexField::kAccount,
                                          CustrandIndexField::kName};
static_assert(layoutIsSound(kCustrandIndexFields, kCustrandIndexRecordLength));
const RecordLayout kCustrandIndexLayout{"customer report index", kCustrandIndexRecordLength, kCustrandIndexFields};

constexpr Field kCustrandFields[] = {CustrandField::kLine};
const RecordLayout kCustrandLayout{"customer report line", kCustrandRecordLength, kCustrandFields};

constexpr Field kSalesmanFields[] = {SalesmanField::kCode, SalesmanField::kName};
static_assert(layoutIsSound(kSalesmanFields, kSalesmanRecordLength));
const RecordLayout kSalesmanLayout{"salesman", kSalesmanRecordLength, kSalesmanFields};

// These functions map a record number, from 1, to the layout of that record, or to null when it
// has none. They return addresses of the constants above, so nobody has to free them.
const RecordLayout* sourceLayoutOf(int64_t n) { return n == 1 ? &kSourceLayout : nullptr; }
// The one file here with two layouts: record 1 is the header and the later ones are entry blocks,
// the same split findAccount works by.
const RecordLayout* indexLayoutOf(int64_t n) {
  if (n < 1) return nullptr;
  return n == 1 ? &kIndexHeaderLayout : &kIndexBlockLayout;
}
const RecordLayout* clientLayoutOf(int64_t n) { return n >= 1 ? &kClientLayout : nullptr; }
const RecordLayout* masterLayoutOf(int64_t n) { return n == kMasterWidthRecord ? &kMasterLayout : nullptr; }
const RecordLayout* nameIndexLayoutOf(int64_t n) { return n >= 1 ? &kNameIndexLayout : nullptr; }
const RecordLayout* customerFilLayoutOf(int64_t n) { return n >= 1 ? &kCustomerFilLayout : nullptr; }
const RecordLayout* custrandIndexLayoutOf(int64_t n) { return n >= 1 ? &kCustrandIndexLayout : nullptr; }
const RecordLayout* custrandLayoutOf(int64_t n) { return n >= 1 ? &kCustrandLayout : nullptr; }
const RecordLayout* salesmanLayoutOf(int64_t n) { return n >= 1 ? &kSalesmanLayout : nullptr; }
const RecordLayout* noLayout(int64_t) { return nullptr; }

}  // namespace

// Built on the first call and shared by all callers, so the reference stays valid until the
// program ends. The kinds below work the same way.
const FileKind& customerSourceFileKind() {
  static const FileKind kind{"customer source", kCustomerSourceFileName, kCustomerSourceRecordLength, ' ',
                             &sourceLayoutOf};
  return kind;
}
const FileKind& ownCustomerIndexFileKind() {
  static const FileKind kind{"customer index", "KORVENTA.IDX", kOwnIndexRecordLength, '\0', &indexLayoutOf};
  return kind;
}
const FileKind& ownClientFileKind() {
  static const FileKind kind{"client file", "KORVENTA.CLI", kOwnClientRecordLength, ' ', &clientLayoutOf};
  return kind;
}
const FileKind& customerMasterFileKind() {
  static const FileKind kind{"customer master", "MASTER.DTA", kMasterRecordLength, '\0', &masterLayoutOf};
  return kind;
}
const FileKind& customerNameIndexFileKind() {
  static const FileKind kind{"customer name index", "CUSTOMER.NDX", kNameIndexRecordLength, '\0',
                             &nameIndexLayoutOf};
  return kind;
}
const FileKind& customerFilFileKind() {
  static const FileKind kind{"customer file", "CUSTOMER.FIL", kCustomerFilRecordLength, ' ', &customerFilLayoutOf};
  return kind;
}
const FileKind& custrandIndexFileKind() {
  static const FileKind kind{"customer report index", "CUSTRAND.NDX", kCustrandIndexRecordLength, ' ',
                             &custrandIndexLayoutOf};
  return kind;
}
const FileKind& custrandFileKind() {
  static const FileKind kind{"customer report", "CUSTRAND.DAT", kCustrandRecordLength, ' ', &custrandLayoutOf};
  return kind;
}
// Record length 0 and no layout, because this list is text that taxCodeRate reads line by line.
const FileKind& taxCodeFileKind() {
  static const FileKind kind{"tax code list", kTaxCodeFileName, 0, ' ', &noLayout};
  return kind;
}
const FileKind& salesmanFileKind() {
  static const FileKind kind{"salesman file", "SALESMAN.DAT", kSalesmanRecordLength, ' ', &salesmanLayoutOf};
  return kind;
}

}  // namespace est
