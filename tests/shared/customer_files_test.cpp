/*
 * Exercises the look-ups into customer files, whose families are told apart by a source number. A
 * source record and the data path give a location, from which file names are formed; the readers
 * for sources 0, 1 and 3 take whole files as strings and go from an index to the customer's
 * record. Fixtures build these files field by field, so that offsets, order and names are known
 * exactly. Truncated or random files must lead to record 0, in some cases with a problem text, or
 * to a record within the file. The last test runs two of the readers on the demo shop's files.
 */
#include "shared/customer_files.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/record_file.h"
#include "shared/encoding.h"
#include "support/demo_shop.h"

namespace est {
namespace {

std::string kvcust(std::string_view source, std::string_view directory) {
  // Both fields are written into blanks, so an empty directory leaves its field blank, and the
  // family's default directory applies.
  std::string r(kCustomerSourceRecordLength, ' ');
  writeText(r, CustomerSourceField::kSource, source);
  writeText(r, CustomerSourceField::kDirectory, directory);
  return r;
}

TEST(CustomerLocation, KvcustChoosesTheFamilyAndItsDirectory) {
  struct Case {
    std::optional<std::string> file;
    std::string dataPath;
    int source;
    std::string directory;
    std::string ndx;  // the DOS name of the family's index
  };
  const Case cases[] = {
      {std::nullopt, "C:\\", 0, "", "KORVENTA.IDX"},
      {kvcust(" 0", ""), "C:\\", 0, "", "KORVENTA.IDX"},
      {kvcust(" 0", "\\CUST\\"), "D:\\DATA\\", 0, "D:\\CUST\\", "D:\\CUST\\KORVENTA.IDX"},
      {kvcust(" 1", ""), "C:\\", 1, "C:\\kis\\data\\", "C:\\kis\\data\\CUSTOMER.NDX"},
      // Leading characters before the first backslash go, and so does what follows a blank.
      {kvcust("1", "x:\\acct\\files old"), "C:\\", 1, "C:\\acct\\files\\", "C:\\acct\\files\\CUSTOMER.NDX"},
      {kvcust(" 1", "\\a"), "", 1, "\\kis\\data\\", "\\kis\\data\\CUSTOMER.NDX"},
      {kvcust(" 2", ""), "C:\\", 2, "C:\\gold\\", "C:\\gold\\CUSTOMER.NDX"},
      // The report family keeps its files one level up from its data directory.
      {kvcust(" 3", ""), "C:\\", 3, "C:\\power\\data\\", "C:\\power\\CUSTRAND.NDX"},
  };
  for (const Case& c : cases) {
    const CustomerLocation where = customerLocation(c.file, c.dataPath);
    EXPECT_EQ(where.source, c.source) << c.directory;
    EXPECT_EQ(where.directory, c.directory);
    EXPECT_FALSE(where.leavesDrive);
    // The source number picks the index name; sources 1 and 2 use the same name in different
    // directories.
    EXPECT_EQ(customerFileName(where, where.source == 1 || where.source == 2 ? "CUSTOMER.NDX"
                                      : where.source == 3                    ? "CUSTRAND.NDX"
                                                                             : "KORVENTA.IDX"),
              c.ndx);
  }
  // A path component that is exactly ".." sets the flag, even in "\shop\..", which would only lead
  // back to the root. Dots inside a name, as in "a..b", do not.
  EXPECT_TRUE(customerLocation(kvcust(" 0", "\\..\\..\\etc\\"), "C:\\").leavesDrive);
  EXPECT_TRUE(customerLocation(kvcust(" 1", "\\shop\\.."), "C:\\").leavesDrive);
  EXPECT_FALSE(customerLocation(kvcust(" 1", "\\a..b\\"), "C:\\").leavesDrive);
}

// ---------------------------------------------------------------------------------------------
// Source 0

struct OwnFixture {
  // A header record followed by one block of keys.
  std::string index;
  std::string clients;
};

// Clients "ADAMS", "BAKER", "CLARK" in records 3, 1, 2; keys justified as asked.
OwnFixture ownFiles(bool leftJustified, int clientCount = 3) {
  OwnFixture f;
  std::string header(kOwnIndexRecordLength, '\0');
  writeNumber(header, OwnIndexHeaderField::kLastBlockEntries, 3);
  // Block numbers count the header as record 1, so the only block is number 2 and is both the
  // first and the last.
  writeNumber(header, OwnIndexHeaderField::kFirstBlock, 2);
  writeNumber(header, OwnIndexHeaderField::kLastBlock, 2);
  // Only the count in the header follows the argument; three clients are written whatever it says.
  writeNumber(header, OwnIndexHeaderField::kClientCount, static_cast<float>(clientCount));
  writeNumber(header, OwnIndexHeaderField::kDefaultTaxRate, 6.5f);
  std::string block(kOwnIndexRecordLength, '\0');
  // The keys are in ascending order while the clients are stored as Baker, Clark, Adams, so the
  // numbers 3, 1, 2 lead from each key to its client.
  const char* keys[] = {"ADAMS", "BAKER", "CLARK"};
  const int records[] = {3, 1, 2};
  for (int i = 1; i <= 3; ++i) {
    std::string key = keys[i - 1];
    // Keys are ten bytes wide, with the blanks behind the text or in front of it.
    key = leftJustified ? fixedText(key, 10) : std::string(10 - key.size(), ' ') + key;
    writeText(block, OwnIndexBlockField::account(i), key);
    writeNumber(block, OwnIndexBlockField::client(i), static_cast<float>(records[i - 1]));
  }
  f.index = header + block;
  const char* names[] = {"Baker Street Cafe", "Clark Plumbing", "Adams Dental"};
  const char* accounts[] = {"BAKER", "CLARK", "ADAMS"};
  for (int n = 0; n < 3; ++n) {
    std::string r(kOwnClientRecordLength, ' ');
    writeText(r, OwnClientField::kAccount, accounts[n]);
    writeText(r, OwnClientField::kName, names[n]);
    writeText(r, OwnClientField::kTaxFlag, n == 1 ? "0" : "1");
    writeText(r, OwnClientField::kSalesmanCode, "02");
    writeText(r, OwnClientField::kPhone, "330 555-0100");
    f.clients += r;
  }
  return f;
}

TEST(OwnCustomerFiles, AnAccountIsFoundThroughTheIndexBlocksWhicheverWayTheKeysAreJustified) {
  for (bool left : {true, false}) {
    const OwnFixture f = ownFiles(left);
    // The reader is given nothing but the two files, so it has to learn from the index itself
    // which way the keys are justified.
    const OwnCustomerFiles files(f.index, f.clients);
    EXPECT_EQ(files.clientCount(), 3);
    EXPECT_FLOAT_EQ(files.defaultTaxRate(), 6.5f);
    // The search text loses its outer blanks and is padded to ten characters the way the index
    // does it, but its case is kept.
    EXPECT_EQ(files.indexKey(" clark"), left ? "clark     " : "     clark");
    EXPECT_EQ(files.findAccount("CLARK").record, 2) << left;
    EXPECT_EQ(files.findAccount("  ADAMS ").record, 3) << left;
    EXPECT_EQ(files.findAccount("ZED").record, 0);
    // The whole key must match; a leading part of an account is not enough.
    EXPECT_EQ(files.findAccount("CLAR").record, 0);
    // "?" is the first client record.
    EXPECT_EQ(files.findAccount("?").record, 1);
    EXPECT_EQ(files.client(files.findAccount("CLARK").record).name, "Clark Plumbing");
  }
}

TEST(OwnCustomerFiles, NameSearchIsAPartOfTheNameWithItsCase) {
  const OwnFixture f = ownFiles(true);
  const OwnCustomerFiles files(f.index, f.clients);
  EXPECT_EQ(files.findName("Plumb", 0), 2);
  // The second argument is the record after which the search goes on: 0 starts at the first
  // client, and 1 skips Baker and finds the "a" in Clark. After 3, the last record, the search
  // ends with 0 and does not start over.
  EXPECT_EQ(files.findName("a", 0), 1);
  EXPECT_EQ(files.findName("a", 1), 2);
  EXPECT_EQ(files.findName("a", 3), 0);
  EXPECT_EQ(files.findName("plumb", 0), 0);
}

TEST(OwnCustomerFiles, DamagedFilesGiveNoClientAndSayWhy) {
  // The header counts more clients than the client file holds: an index entry past its end.
  OwnFixture f = ownFiles(true, 3);
  f.clients.resize(kOwnClientRecordLength + 40);  // one whole record and a part
  const OwnCustomerFiles cut(f.index, f.clients);
  // countedClients repeats the number in the header, while clientCount comes from the size of the
  // client file, where the partial record counts as one: 1 whole + 1 part = 2.
  EXPECT_EQ(cut.countedClients(), 3);
  EXPECT_EQ(cut.clientCount(), 2);
  const CustomerHit adams = cut.findAccount("ADAMS");  // client 3
  // The index still has the key and points to client 3, beyond the 2 present. The hit therefore
  // carries no record, and its problem text names the client.
  EXPECT_EQ(adams.record, 0);
  EXPECT_EQ(adams.problem, "Index Names Missing Client 3");
  EXPECT_EQ(cut.findAccount("BAKER").record, 1);

  // A header whose blocks lie beyond the index file, and an empty pair of files.
  OwnFixture g = ownFiles(true);
  writeNumber(g.index, OwnIndexHeaderField::kLastBlock, 900);
  g.index.resize(kOwnIndexRecordLength + 20);  // the block is cut inside its second entry
  const OwnCustomerFiles shortIndex(g.index, g.clients);
  // Its last key reads as zero bytes, below every account: the block is passed over.
  for (const char* account : {"ADAMS", "BAKER", "CLARK"}) {
    EXPECT_EQ(shortIndex.findAccount(account).record, 0) << account;
    // An account that is not found through the cut block counts as absent, not as damage, so the
    // problem text stays empty.
    EXPECT_EQ(shortIndex.findAccount(account).problem, "") << account;
  }
  const OwnCustomerFiles none("", "");
  EXPECT_EQ(none.clientCount(), 0);
  // With no clients even "?" has no first record to give.
  EXPECT_EQ(none.findAccount("?").record, 0);
  EXPECT_EQ(none.findAccount("CLARK").record, 0);
  EXPECT_EQ(none.findName("a", 0), 0);
}

// ---------------------------------------------------------------------------------------------
// Source 1

struct FilFixture {
  std::string master, index, customers;
};

std::string filRecord(std::string_view statusAndName, std::string_view phone, float rate, std::string_view salesman,
                      int alternate = 0, int width = 20) {
  // The first character of statusAndName is the status and the name follows it, so "NCUSTOMER A"
  // is a customer named "CUSTOMER A".
  std::string r(kCustomerFilRecordLength, ' ');
  writeText(r, CustomerFilField::kStatusAndName, statusAndName);
  writeText(r, CustomerFilField::kAddress, "1 MAIN ST");
  writeText(r, CustomerFilField::kCity, "HOLLIS");
  writeText(r, CustomerFilField::kState, "OH");
  writeText(r, CustomerFilField::kZip, "44320");
  writeText(r, CustomerFilField::kPhone, phone);
  writeText(r, CustomerFilField::kContact, "PAT");
  writeNumber(r, CustomerFilField::kAlternate, static_cast<float>(alternate));
  // The place of the rate and the salesman depends on the width. With 20 the rate takes bytes 240
  // to 243 and the salesman 244 and 245. The width must agree with the one in the master file, or
  // the reader looks elsewhere.
  r.replace(static_cast<size_t>(220 + width), 4, mbfBytes(rate));
  r.replace(static_cast<size_t>(224 + width), 2, fixedText(salesman, 2));
  return r;
}

FilFixture filFiles(int customers) {
  FilFixture f;
  // The width stands at the start of the tenth master record, behind nine records of zero bytes.
  f.master = std::string(9 * kMasterRecordLength, '\0') + mbfBytes(20);
  for (int n = 1; n <= customers; ++n) {
    // Letters from A upward keep the names ascending in index order, which the binary search
    // depends on.
    std::string name = "NCUSTOMER " + std::string(1, static_cast<char>('A' + n - 1));
    f.customers += filRecord(name, "(330)555-0100", 6.5f, "03");
    // Entry n names record n here, so entry numbers and record numbers coincide in this fixture.
    f.index += int16Bytes(n);
  }
  return f;
}

// The counts include a single customer and sizes that do not halve evenly. findName returns the
// position in the index, not the record number.
TEST(CustomerFilFiles, TheBinarySearchFindsEveryNameAndGivesUpAfterThreeSingleSteps) {
  for (int count : {1, 2, 5, 18}) {
    const FilFixture f = filFiles(count);
    const CustomerFilFiles files(f.master, f.index, f.customers);
    ASSERT_EQ(files.count(), count);
    for (int n = 1; n <= count; ++n) {
      const std::string name = "CUSTOMER " + std::string(1, static_cast<char>('A' + n - 1));
      EXPECT_EQ(files.findName(name), n) << count << " " << name;
      EXPECT_EQ(files.findName(name.substr(0, 9) + name.back()), n);  // a leading part of the name
    }
    // The optional second argument receives the number of index entries looked at; even with one
    // customer a failed search makes at least three probes.
    int probes = 0;
    EXPECT_EQ(files.findName("ZZZ", &probes), 0) << count;
    EXPECT_GE(probes, 3);
    EXPECT_EQ(files.findName("AAA"), 0);
  }
  // Eighteen customers: the probes of a name after every customer are 9, 14, 17, 18, 18, 18.
  int probes = 0;
  const FilFixture f = filFiles(18);
  CustomerFilFiles(f.master, f.index, f.customers).findName("ZZZ", &probes);
  // Half of 18 is the first probe. Moves of 5 and 3 lead to 14 and 17, and as 18 is the last
  // entry, the remaining three probes stay there.
  EXPECT_EQ(probes, 6);
}

TEST(CustomerFilFiles, ACustomerCarriesItsRateSalesmanPhoneAndAlternateAccount) {
  FilFixture f;
  f.master = std::string(9 * kMasterRecordLength, '\0') + mbfBytes(20);
  f.customers = filRecord("NHOLLIS MEDICAL", "(330)555-0101", 6.5f, "04") +
                filRecord("NHOLLIS MED (BILLING)", "(   )555-0102", 0, "01", 1) +
                filRecord("YGONE AWAY", "(330)555-0199", 0, "02");
  // In index order the billing record comes first, because the blank after "MED" sorts before the
  // "I" of "MEDICAL". Entry 1 therefore names record 2.
  f.index = int16Bytes(2) + int16Bytes(1) + int16Bytes(3);
  const CustomerFilFiles files(f.master, f.index, f.customers);
  const Customer main = files.customer(1);
  EXPECT_EQ(main.name, "HOLLIS MEDICAL");
  EXPECT_EQ(main.address1, "1 MAIN ST");
  EXPECT_EQ(main.address2, "HOLLIS");
  EXPECT_EQ(main.address3, "OH 44320");
  // The brackets around the area code go, a blank separates it from the number, and the result is
  // padded to 14 characters.
  EXPECT_EQ(main.phone, "330 555-0101  ");
  EXPECT_FLOAT_EQ(main.taxRate, 6.5f);
  EXPECT_EQ(main.salesmanCode, "04");
  EXPECT_EQ(main.alternateAccount, "");
  // The billing record stands for the main account, whose values are shown.
  const Customer billing = files.customer(2);
  // The billing record was written with alternate 1, the number of the main record. Name and other
  // values come from there, and only alternateAccount keeps the billing record's own text.
  EXPECT_EQ(billing.name, "HOLLIS MEDICAL");
  EXPECT_EQ(billing.alternateAccount, "HOLLIS MED (BI");  // characters 2-15
  // The status "Y" marks a deleted customer; the records with "N" are in use.
  EXPECT_TRUE(files.deleted(3));
  EXPECT_FALSE(files.deleted(1));
  EXPECT_EQ(files.recordAt(1), 2);
  EXPECT_EQ(files.recordAt(4), 0);
  // Without the area code only the number is kept.
  f.customers.replace(CustomerFilField::kAlternate.offset + kCustomerFilRecordLength, 2, int16Bytes(0));
  // With its alternate number set to 0, record 2 stands for itself again and shows its own phone.
  // The blank area code is dropped and the number padded to 14 characters.
  EXPECT_EQ(CustomerFilFiles(f.master, f.index, f.customers).customer(2).phone, "555-0102      ");
  // A width that would put the rate outside the record leaves rate and salesman unknown.
  const std::string badMaster = std::string(9 * kMasterRecordLength, '\0') + mbfBytes(90);
  // A width of 90 puts the rate at byte 310, where 20 puts it at 240.
  const Customer unknown = CustomerFilFiles(badMaster, f.index, f.customers).customer(1);
  EXPECT_FLOAT_EQ(unknown.taxRate, 0);
  EXPECT_EQ(unknown.salesmanCode, "");
  // An index that names records the customer file does not hold.
  const CustomerFilFiles cut(f.master, int16Bytes(7) + int16Bytes(-3), f.customers);
  // Record 7 is beyond the three customers and -3 is below 1; both become 0, and a name search
  // over such entries finds nothing.
  EXPECT_EQ(cut.recordAt(1), 0);
  EXPECT_EQ(cut.recordAt(2), 0);
  EXPECT_EQ(cut.findName("HOLLIS"), 0);
}

// ---------------------------------------------------------------------------------------------
// Source 3

std::string reportLines(std::initializer_list<std::string_view> lines) {
  std::string out;
  // Each report line is padded to the fixed record length, so line n of the list is record n of
  // the file.
  for (std::string_view l : lines) out += fixedText(l, kCustrandRecordLength);
  return out;
}

std::string custrandIndex(int record, std::string_view account, std::string_view name) {
  std::string r(kCustrandIndexRecordLength, ' ');
  writeText(r, CustrandIndexField::kRecord, std::to_string(record));
  writeText(r, CustrandIndexField::kAccount, account);
  writeText(r, CustrandIndexField::kName, name);
  return r;
}

TEST(CustrandFiles, LabelsGiveTheirValuesAcrossACustomersRecords) {
  const std::string report = reportLines({
      R"("Customer Number:",1001,"Name","ACME PRINTING CO",)",
      R"("Address","123 MAIN ST",":","SUITE 200",)",
      R"("City","GRAND RAPIDS","State","MI","Zip","49503",)",
      R"("Contact","JOHN SMITH","Phone","616-555-1234",)",
      R"("Salesman",":","07","Tax Rate","MI",)",
      R"("Customer Number:",1002,"Name","BETA BOOKS",)",
      R"("Address","9 ELM",)",
  });
  const std::string index = custrandIndex(2, "1001", "ACME PRINTING CO") + custrandIndex(7, "1002", "BETA BOOKS") +
                            custrandIndex(99, "1003", "LOST");
  const CustrandFiles files(index, report);
  // The flag chooses between account and name, and the last argument is the entry after which the
  // search goes on. An account is compared from its start, whereas "BOOK" may stand anywhere in
  // the name.
  EXPECT_EQ(files.find("100", true, 0), 1);
  EXPECT_EQ(files.find("100", true, 1), 2);
  EXPECT_EQ(files.find("BOOK", false, 0), 2);
  EXPECT_EQ(files.find("01", true, 0), 0);  // an account must start with the text
  const CustomerHit first = files.firstRecord(1);
  // The index entry says 2, but the customer begins at record 1, and it is this first record that
  // customer needs.
  ASSERT_EQ(first.record, 1);
  const Customer c = files.customer(first.record);
  EXPECT_EQ(c.account, "1001");
  EXPECT_EQ(c.name, "ACME PRINTING CO");
  EXPECT_EQ(c.address1, "123 MAIN ST");
  // The ":" after the address acts as the label of the second address line. After "Salesman" the
  // same sign is passed over, and the code is the "07" behind it.
  EXPECT_EQ(c.address2, "SUITE 200");
  // City, state and zip come from three labels and are joined into one line.
  EXPECT_EQ(c.address3, "GRAND RAPIDS, MI 49503");
  EXPECT_EQ(c.contact, "JOHN SMITH");
  EXPECT_EQ(c.phone, "616-555-1234");
  EXPECT_EQ(c.salesmanCode, "07");
  EXPECT_EQ(c.taxCode, "MI");
  // The next customer's fields are not taken for a field this one lacks.
  const Customer beta = files.customer(files.firstRecord(2).record);
  EXPECT_EQ(beta.name, "BETA BOOKS");
  EXPECT_EQ(beta.contact, "");
  EXPECT_EQ(files.firstRecord(3).problem, "Index Names Missing Record 99");
}

TEST(CustrandFiles, StcodeAddsItemsThreeFiveAndSevenOfTheCodesLine) {
  const std::string stcode =
      "CODE,NAME,STATE,X,COUNTY,Y,CITY\r\n"
      "\"MI\",\"MICHIGAN\",6,\"KENT\",0.5,\"GR\",0.25\r\n"
      "\"OH\",\"OHIO\",5.75,\"SUMMIT\",0.75,,0\r\n";
  // Items three, five and seven are added: 6 + 0.5 + 0.25 = 6.75. On the OH line the empty sixth
  // item still counts as one, so the sum is 5.75 + 0.75 + 0 = 6.5.
  EXPECT_FLOAT_EQ(taxCodeRate(stcode, "MI"), 6.75f);
  EXPECT_FLOAT_EQ(taxCodeRate(stcode, "OH"), 6.5f);
  EXPECT_FLOAT_EQ(taxCodeRate(stcode, "TX"), 0);
  // The character "0" occurs in the file but is no line's code, so it gives no rate, and neither
  // does an empty code.
  EXPECT_FLOAT_EQ(taxCodeRate(stcode, "0"), 0);
  EXPECT_FLOAT_EQ(taxCodeRate(stcode, ""), 0);
  EXPECT_FLOAT_EQ(taxCodeRate(std::nullopt, "MI"), 0);
  // A file that ends before its first line is complete gives 0 as well.
  EXPECT_FLOAT_EQ(taxCodeRate(std::string("M"), "MI"), 0);
  // The heading line is never taken, even when it holds the code.
  EXPECT_FLOAT_EQ(taxCodeRate("MI,X,9,X,9,X,9\r\n", "MI"), 0);
}

TEST(SalesmanFile, TheFirstEqualCodeGivesTheName) {
  std::string file;
  // The first entry spells out std::pair so that the type of the list can be deduced; the bare
  // braces after it could not supply it.
  for (auto [code, name] : {std::pair{"01", "DANA"}, {"03", "RUTH"}, {"03", "SECOND RUTH"}}) {
    std::string r(kSalesmanRecordLength, ' ');
    writeText(r, SalesmanField::kCode, code);
    writeText(r, SalesmanField::kName, name);
    file += r;
  }
  EXPECT_EQ(salesmanName(file, "03"), "RUTH");
  // Codes are compared as text, so "3" is not "03".
  EXPECT_EQ(salesmanName(file, "3"), "");
  EXPECT_EQ(salesmanName(std::nullopt, "01"), "");
}

// Damaged customer files of any bytes and length: every look-up ends, and a record it names is one
// the file holds.
TEST(CustomerFiles, AnyBytesGiveAnswersInsideTheFiles) {
  // The fixed seed makes a failing round repeatable.
  std::mt19937 rng(18);
  auto bytes = [&](size_t most, const std::string& alphabet) {
    // Lengths run from 0 to the given maximum, so empty files and files cut inside a record both
    // occur.
    std::string b(rng() % (most + 1), ' ');
    // About one character in three can be any byte value. The others come from the alphabet, which
    // makes half-plausible keys, numbers and labels likely enough to reach deeper code.
    for (char& c : b) c = rng() % 3 == 0 ? static_cast<char>(rng() & 0xFF) : alphabet[rng() % alphabet.size()];
    return b;
  };
  const std::string text = " AB(),:\"0123456789N";
  for (int i = 0; i < 400; ++i) {
    const OwnCustomerFiles own(bytes(900, text), bytes(900, text));
    for (const char* account : {"?", "AB", "", "0123456789AB"}) {
      const CustomerHit hit = own.findAccount(account);
      EXPECT_LE(hit.record, own.clientCount());
      EXPECT_GE(hit.record, 0);
      // The result is not looked at; reading the record has to finish for whatever number the
      // look-up gave.
      if (hit.record > 0) own.client(hit.record);
    }
    EXPECT_LE(own.findName("A", 0), own.clientCount());

    const CustomerFilFiles package(bytes(60, text), bytes(40, text), bytes(1500, text));
    int probes = 0;
    const int64_t entry = package.findName("AB", &probes);
    EXPECT_LE(entry, package.count());
    // The bound shows that the search ends even when the names are in no order at all.
    EXPECT_LE(probes, 64);
    for (int64_t e = 1; e <= package.count(); ++e) {
      const int64_t r = package.recordAt(e);
      EXPECT_LE(r, package.records());
      if (r > 0) package.customer(r);
    }

    const CustrandFiles report(bytes(300, text), bytes(1500, text + "\"Customer Number:NameAddressCitySalesman"));
    // Each call continues after the entry found last, so the loop ends only if find moves forward
    // or returns 0.
    for (int64_t e = report.find("", false, 0); e > 0; e = report.find("", false, e)) {
      const CustomerHit first = report.firstRecord(e);
      if (first.record > 0) report.customer(first.record);
    }
    // These two calls check no value; they only have to return for any text.
    taxCodeRate(bytes(200, text + "\r\n"), bytes(6, text));
    customerLocation(bytes(30, text), "C:\\");
  }
}

// The demo shop's own files and its accounting package agree with their readers.
TEST(CustomerFiles, TheDemoShopsFilesAreWhole) {
  const testsupport::DemoShop shop;
  const OwnCustomerFiles own(*readWholeFile(shop.path + "/KORVENTA.IDX"), *readWholeFile(shop.path + "/KORVENTA.CLI"));
  ASSERT_GE(own.clientCount(), 30);
  EXPECT_EQ(own.clientCount(), own.countedClients());
  for (int64_t n = 1; n <= own.clientCount(); ++n) {
    const Customer c = own.client(n);
    const CustomerHit hit = own.findAccount(c.account);
    // Looking up a client's own account must lead back to the same record, so accounts in the demo
    // shop have to be unique and each must be in the index.
    EXPECT_EQ(hit.record, n) << c.account;
    EXPECT_FALSE(salesmanName(readWholeFile(shop.path + "/SALESMAN.DAT"), c.salesmanCode).empty()) << c.account;
  }
  const std::string kis = shop.path + "/kis/data/";
  const CustomerFilFiles package(*readWholeFile(kis + "MASTER.DTA"), *readWholeFile(kis + "CUSTOMER.NDX"),
                                 *readWholeFile(kis + "CUSTOMER.FIL"));
  ASSERT_GE(package.count(), 10);
  for (int64_t i = 1; i <= package.count(); ++i) {
    const int64_t r = package.recordAt(i);
    // A fatal check, because the calls below take r as a record number, and 0 means the entry
    // names no record.
    ASSERT_GT(r, 0);
    if (package.deleted(r)) continue;
    // A record with an alternate account shows the main account's name, so a search for that name
    // would not lead to its own entry. Such records are left out of the check.
    const std::string name = package.customer(r).alternateAccount.empty() ? package.customer(r).name : "";
    if (!name.empty()) {
      EXPECT_EQ(package.findName(name), i) << name;
    }
    // The sum is 0 only when the rate is 0 and the salesman is empty, which is what a wrong width
    // in the master file produces. A customer with no tax but a salesman gives 1 and passes.
    EXPECT_GT(package.customer(r).taxRate + (package.customer(r).salesmanCode.empty() ? 0 : 1), 0);
  }
}

}  // namespace
}  // namespace est
