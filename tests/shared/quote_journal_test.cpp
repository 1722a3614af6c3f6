/*
 * Encodes one sample save as journal bytes and decodes it again, then damages the bytes to show
 * when decoding must yield nothing. someJournal feeds both tests, so its slot, lengths and entries
 * are also the values expected back.
 */
#include "shared/quote_journal.h"

#include <gtest/gtest.h>

#include <string>

namespace est {
namespace {

SaveJournal someJournal() {
  SaveJournal j;
  j.slot = 40000;
  j.takenFromFreeList = true;
  // The lengths agree with slot 40000: 200000 records of 128 bytes make 25600000, and 40000 index
  // records of 28 bytes make 1120000.
  j.lengths = {25600000, 25600000, 1120000};
  j.entries.push_back({QuoteFileId::Quote, 199996, std::string(128, 'A')});
  j.entries.push_back({QuoteFileId::Detail, 199999, std::string(127, '\0') + "D"});
  j.entries.push_back({QuoteFileId::Index, 40000, std::string(28, 'I')});
  return j;
}

TEST(SaveJournal, ReadsBackWhatWasWrittenInWholeBlocks) {
  const std::string bytes = encodeSaveJournal(someJournal());
  EXPECT_EQ(bytes.size() % kJournalBlock, 0u);
  EXPECT_TRUE(journalBegun(bytes));
  const auto back = decodeSaveJournal(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->slot, 40000);
  EXPECT_TRUE(back->takenFromFreeList);
  EXPECT_EQ(back->lengths, (std::array<int64_t, 3>{25600000, 25600000, 1120000}));
  ASSERT_EQ(back->entries.size(), 3u);
  EXPECT_EQ(back->entries[1].file, QuoteFileId::Detail);
  EXPECT_EQ(back->entries[1].record, 199999);
  EXPECT_EQ(back->entries[1].bytes, std::string(127, '\0') + "D");
}

// A journal cut short, changed by a byte, or ended holds no save to roll back.
TEST(SaveJournal, OneThatIsNotWholeAndIntactHoldsNothing) {
  const std::string bytes = encodeSaveJournal(someJournal());
  // Adds up to 374 bytes. Cutting at 373 must fail, while the block filling after byte 374 can go
  // without losing the save.
  const size_t used = 8 + 4 + 8 + 1 + 24 + 4 + 3 * (1 + 8 + 2) + 128 + 128 + 28 + 8;
  for (size_t cut : {size_t{0}, size_t{8}, size_t{30}, used - 1}) {
    EXPECT_FALSE(decodeSaveJournal(bytes.substr(0, cut))) << cut;
  }
  EXPECT_TRUE(decodeSaveJournal(bytes.substr(0, used)));
  std::string changed = bytes;
  changed[100] ^= 1;
  EXPECT_FALSE(decodeSaveJournal(changed));
  std::string ended = bytes;
  ended.replace(0, kEmptyJournalMark.size(), kEmptyJournalMark);
  EXPECT_FALSE(journalBegun(ended));
  EXPECT_FALSE(decodeSaveJournal(ended));
}

}  // namespace
}  // namespace est
