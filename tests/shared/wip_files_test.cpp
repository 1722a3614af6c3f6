#include "shared/wip_files.h"

#include <gtest/gtest.h>

#include "shared/file_kinds.h"

namespace est {
namespace {

TEST(WipFiles, EachFileAndItsBackupAreKnownByName) {
  const struct {
    const char* name;
    const FileKind* kind;
  } cases[] = {
      {"WIP.DAT", &wipFileKind()},
      {"WIPDATE.DAT", &wipFileKind()},
      {"wip.dat", &wipFileKind()},
      {"WIP1.DAT", &wip1FileKind()},
      {"WIP1DATE.DAT", &wip1FileKind()},
      {"WIP2.DAT", &wip2FileKind()},
      {"WIP2DATE.DAT", &wip2FileKind()},
      {"WIP4.DAT", &wip4FileKind()},
      {"C:\\DATA\\WIP4DATE.DAT", &wip4FileKind()},
  };
  for (const auto& c : cases) EXPECT_EQ(fileKindForFileName(c.name), c.kind) << c.name;
  EXPECT_EQ(wipFileKind().recordLength, 256);
  EXPECT_EQ(wip2FileKind().recordLength, 512);
}

TEST(WipFiles, Wip1RecordsGetTheirNumberInTheFirstFourCharacters) {
  const std::string old = "17  " + std::string(252, 'z');
  EXPECT_EQ(renumberWip1Record(old, 7), " 7  " + std::string(252, 'z'));
  EXPECT_EQ(renumberWip1Record(old, 999).substr(0, 4), " 999");
  // Four characters hold 1000 only without the sign blank; cut, it would read 100.
  EXPECT_EQ(renumberWip1Record(old, 1000).substr(0, 4), "1000");
}

TEST(WipFiles, Wip2RecordsGetTheirQuotedNumberReplacedAndKeepTheirLength) {
  auto record = [](const std::string& text) { return text + std::string(512 - text.size(), ' '); };
  EXPECT_EQ(renumberWip2Record(record("\" 9\",\"TICKET\",42"), 10), record("\" 10\",\"TICKET\",42"));
  EXPECT_EQ(renumberWip2Record(record("\" 10\",\"TICKET\",42"), 9), record("\" 9\",\"TICKET\",42"));
  // Text that reaches the end of the record is cut when the number grows.
  const std::string full = "\" 9\"" + std::string(508, 'x');
  EXPECT_EQ(*renumberWip2Record(full, 10), "\" 10\"" + std::string(507, 'x'));
  EXPECT_EQ(renumberWip2Record(record("NO NUMBER"), 3), std::nullopt);
  EXPECT_EQ(renumberWip2Record(record("\" 9 UNCLOSED"), 3), std::nullopt);
}

}  // namespace
}  // namespace est
