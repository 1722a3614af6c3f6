/*
 * Checks how a SharedState is packed into five 128-byte quote records, five detail records and a
 * 28-byte index record, and how the filing and worksheet retrieves unpack them. fixtureState
 * supplies the values, and the byte tests compare the result with strings built by hand from pad,
 * bytes and Expected. An expected record often starts as a copy of the one before, because bytes a
 * record does not set keep what the previous record left there. A full retrieve loads the quote
 * records before the detail records, since the detail load looks at the press number and
 * description already in the state.
 */
#include "shared/quote_records.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "platform/error.h"
#include "shared/numbers.h"

namespace est {
namespace {

// ---------------------------------------------------------------------------------------------
// Hand-made bytes

std::string pad(std::string_view t, size_t width) {
  // resize also cuts text longer than the width, so a piece made here has exactly the size of its
  // field and cannot push later pieces along.
  std::string s(t);
  s.resize(width, ' ');
  return s;
}

std::string bytes(std::initializer_list<unsigned> b) {
  std::string s;
  // Appending one char at a time keeps zero bytes, which a string built from a plain literal would
  // stop at.
  for (unsigned v : b) s += static_cast<char>(v);
  return s;
}

// Places pieces into a copy of a record, at their offsets.
struct Expected {
  std::string r;
  explicit Expected(std::string base) : r(std::move(base)) {}
  // Replaces as many bytes as the piece holds, so the record keeps its length while the piece ends
  // inside it. A piece running past the end would lengthen the string and fail the comparison.
  // Where two pieces overlap, the later call wins.
  Expected& at(size_t offset, const std::string& piece) {
    r.replace(offset, piece.size(), piece);
    return *this;
  }
};

// MBF singles of the values below, worked out by hand: byte 3 the exponent (value = 0.1m x
// 2^(E-128)), byte 2 bit 7 the sign.
const std::string kMbf0 = bytes({0, 0, 0, 0});
const std::string kMbfQuarter = bytes({0, 0, 0, 0x7F});
const std::string kMbfHalf = bytes({0, 0, 0, 0x80});
const std::string kMbf1 = bytes({0, 0, 0, 0x81});
// The mantissa's leading 1 is implied and not stored, which frees bit 7 of byte 2 for the sign:
// 0x80 here is the sign alone, and the other bytes match those of 1.
const std::string kMbfMinus1 = bytes({0, 0, 0x80, 0x81});
const std::string kMbf1p5 = bytes({0, 0, 0x40, 0x81});
const std::string kMbf2 = bytes({0, 0, 0, 0x82});
const std::string kMbf3 = bytes({0, 0, 0x40, 0x82});
const std::string kMbf8p5 = bytes({0, 0, 0x08, 0x84});
const std::string kMbf11 = bytes({0, 0, 0x30, 0x84});
// Worked through: 17.5 / 32 = 0.546875, which is 0.100011 in binary. Dropping the leading 1 leaves
// 0001100, or 0x0C, and 32 = 2^5 gives the exponent 128 + 5 = 0x85.
const std::string kMbf17p5 = bytes({0, 0, 0x0C, 0x85});
const std::string kMbf48p5 = bytes({0, 0, 0x42, 0x86});
const std::string kMbf90 = bytes({0, 0, 0x34, 0x87});
const std::string kMbf140 = bytes({0, 0, 0x0C, 0x88});
const std::string kMbf1000 = bytes({0, 0, 0x7A, 0x8A});
// The one whole number here that needs byte 1: 2500 is 100111000100 in binary, and after the
// implied 1 the bits fill 0x1C and run on into 0x40.
const std::string kMbf2500 = bytes({0, 0x40, 0x1C, 0x8C});
// 0.1 has no exact binary form. The repeating pattern 0xCC is rounded up in the lowest byte to
// 0xCD.
const std::string kMbfTenth = bytes({0xCD, 0xCC, 0x4C, 0x7D});

// A saved quote with values whose encodings are easy to work out.
SharedState fixtureState() {
  SharedState s;
  s.quoteNumber() = "10245";
  s.customerName() = "Harbor Lights Realty";
  s.addressLine1() = "112 Water Street";
  s.addressLine2() = "Port Ellis, ME";
  s.phone() = "207-555-0141";
  s.caliper() = 0.25f;
  s.wsColumn3[11] = 2;

  // The trailing blanks must not survive a save and retrieve: a retrieve that takes the
  // description gives back "Tri-fold brochure".
  s.description() = "Tri-fold brochure   ";
  s.pressNumber() = 4;
  s.finishedWidth() = 8.5f;
  s.finishedDepth() = 11;
  s.pressSheetWidth() = 17.5f;
  s.pressSheetDepth() = 11;
  s.pressRuns() = 2;
  s.difficulty() = 5;
  s.pressSheets() = 1;
  s.quantity1() = 1000;
  s.quantity2() = 2500;
  s.stockEntry() = " 12.5";
  s.stockCost() = 12.5f;
  s.metalPlates() = 2;
  s.sides() = 2;
  s.upCount() = 4;
  s.washUps() = 1;
  s.extraMarkupPct() = 10;
  // Needs both bytes of its integer: 300 is 0x012C, stored low byte first as 2C 01.
  s.bookValues[3] = 300;
  s.onCount() = 3;
  s.fixedCostFlag() = "F";

  s.makeReadyHours() = 0.1f;
  // A negative value, so that the sign bit of a stored single is covered too.
  s.cameraCost() = -1;
  s.artCost() = 2;
  s.inkCoverage() = 15;
  s.multiStock() = 1.5f;
  s.wsColumn3[2] = 1;
  s.trimEntry() = " 4/2";
  s.saveDate() = "03/14/24";
  s.dueDate() = "03/28/24";
  s.accountNumber() = "10037";
  s.resultsQty1[31] = 1000;
  s.resultsQty2[31] = 2;
  s.resultsQty3[31] = 0.5f;
  s.taxFlag() = "Y";
  s.jobNumber() = "00008120";
  s.salesmanCode() = "03";
  s.userWorkAndTurn() = 1;
  s.workAndTurn = 1;
  s.overrunEntry() = " 10";

  s.optionEntries[8] = "SHRINKWRAP";
  s.optionEntries[10] = "FOLD";
  s.optionEntries[11] = "DELIVER";
  s.inkColours() = "PMS 286/BLACK";
  s.optionEntries[2] = "GLOSS";
  s.pricingMethod() = 2;
  s.cameraHours() = 0.5f;
  s.typesettingHours() = 1;
  s.artMinutes() = 90;
  const char* markups[] = {"25", "20", "30", "35", "25", "40", "50", "15"};
  for (int k = 1; k <= 8; ++k) s.jobStrings[k] = markups[k - 1];
  s.markupsSetMark() = "1";
  s.colorCoverage() = 15;

  // Items 8, 64 and 96 are last in their groups of eight and keep a decimal, stored as ten times
  // the value: "12.5" becomes 125, "1.5" becomes 15 and "2.5" becomes 25. Items 1 and 65 are
  // stored as the whole numbers 3 and 7. Items 64 and 65 also sit on either side of the break
  // between the first two detail records.
  s.productionItems[1] = "3";
  s.productionItems[8] = "12.5";
  s.productionItems[64] = "1.5";
  s.productionItems[65] = " 7";
  s.productionItems[96] = "2.5";
  s.stockValues[2] = 140;
  s.stockValues[9] = 2;
  s.stockValues[10] = 48.5f;
  s.stockValues[8] = 0.25f;
  s.stockValues[16] = 1;
  s.stockValues[17] = 4;
  s.stockValues[18] = 16;
  s.contactName() = "Dana Whitcomb";
  s.stockTexts[1] = "1107";
  s.stockTexts[2] = "70# Opaque Smooth";
  s.stockTexts[3] = "23 x 35";
  s.stockTexts[4] = "White";
  return s;
}

TEST(QuoteRecords, SaveWritesEveryQuoteRecordByteForByte) {
  // The state cannot be const: building the quote records also writes the replaced stock entry and
  // the record number back into it, as checked after record B.
  SharedState s = fixtureState();
  const QuoteRecords q = buildQuoteRecords(s, 3, 0.5f);

  // The pieces for record A cover all 128 bytes, so no question mark should be left. One in the
  // expected string would point to a gap between offsets.
  Expected a(std::string(128, '?'));
  a.at(0, bytes({3, 0}))
      .at(2, pad("10245", 8))
      .at(10, pad("Harbor Lights Realty", 25))
      .at(35, pad("112 Water Street", 25))
      .at(60, pad("Port Ellis, ME", 25))
      .at(85, pad("", 25))
      .at(110, "207-555-0141")
      .at(122, kMbfQuarter)
      .at(126, bytes({2, 0}));
  EXPECT_EQ(q[1], a.r);

  // Bytes 123-127 are not set by record B: they keep record A's caliper tail and column C 11.
  Expected b(a.r);
  b.at(0, bytes({0, 0}))
      .at(2, pad("Tri-fold brochure", 48))
      .at(50, bytes({4, 0}))
      .at(52, kMbf8p5 + kMbf11 + kMbf17p5 + kMbf11)
      .at(68, bytes({2, 0, 5, 0, 1, 0}))
      .at(74, kMbf1000 + kMbf2500 + kMbf0 + kMbf0)
      .at(90, " 12.5 ")
      .at(96, bytes({2, 0, 0, 0, 2, 0, 4, 0, 1, 0, 10, 0}))
      .at(108, bytes({0, 0, 0, 0, 0x2C, 0x01, 0, 0, 0, 0, 0, 0}))
      .at(120, bytes({3, 0}))
      .at(122, "F");
  EXPECT_EQ(q[2], b.r);
  EXPECT_EQ(q[2].substr(123), bytes({0, 0, 0x7F, 2, 0}));
  // The stock cost went into the field, and the save keeps that text as the replaced entry.
  EXPECT_EQ(s.replacedStockEntry(), " 12.5");
  EXPECT_EQ(s.recordNumber(), " 3");

  Expected c(b.r);
  // Bytes 117-120 get no piece here, so they must still hold what record B put there. The check
  // after this record spells those four bytes out.
  c.at(0, kMbfTenth + kMbfMinus1 + kMbf0 + kMbf2)
      .at(16, bytes({15, 0}))
      .at(18, kMbf1p5 + kMbf1 + kMbf0 + kMbf0 + kMbf0)
      .at(38, pad(" 4/2", 10))
      .at(48, kMbf0 + kMbf0 + kMbf0 + kMbf0)
      .at(64, "03/14/24")
      .at(72, "03/28/24")
      .at(80, pad("10037", 9))
      .at(89, kMbf1000 + kMbf2 + kMbfHalf + kMbf0)
      .at(105, "Y")
      .at(106, pad("00008120", 9))
      .at(115, "03")
      .at(121, bytes({1, 0, 1, 0}))
      .at(125, " 10");
  EXPECT_EQ(q[3], c.r);
  EXPECT_EQ(q[3].substr(117, 4), bytes({0, 0, 0, 3}));  // record B's tail of bookValues 5-6, onCount

  Expected d(c.r);
  // Options 8-10 take 10 bytes each and options 11-22 take 8 each: 2 + 3 * 10 + 12 * 8 = 128. Only
  // bytes 0-1 stay from record C, the low mantissa bytes of its 0.1.
  d.at(2, pad("SHRINKWRAP", 10) + pad("", 10) + pad("FOLD", 10))
      .at(32, pad("DELIVER", 8) + std::string(88, ' '));
  EXPECT_EQ(q[4], d.r);
  EXPECT_EQ(q[4].substr(0, 2), bytes({0xCD, 0xCC}));

  Expected e(d.r);
  // The single at byte 62 is the 0.5 passed to buildQuoteRecords, followed by the pricing method.
  // The mark-up list joins the eight texts with commas and ends with the mark that they were set.
  // Byte 127 is not written and keeps record D's last blank.
  e.at(2, pad("PMS 286/BLACK", 19) + pad("GLOSS", 8) + pad("", 8 + 8 + 5 + 5 + 5))
      .at(60, bytes({3, 0}))
      .at(62, kMbfHalf + kMbf2)
      .at(70, pad("", 8))
      .at(78, kMbfHalf + kMbf1 + kMbf90)
      .at(90, pad("25,20,30,35,25,40,50,15,1", 35))
      .at(125, bytes({15, 0}));
  EXPECT_EQ(q[5], e.r);
}

TEST(QuoteRecords, SaveWritesEveryDetailRecordAndTheIndexByteForByte) {
  const SharedState s = fixtureState();
  const DetailRecords d = buildDetailRecords(s, 3);

  Expected a(std::string(128, '\0'));
  // Items are two bytes each from byte 0, so item k of this record starts at 2 * (k - 1): item 8
  // at 14 and item 64 at 126.
  a.at(0, bytes({3, 0})).at(14, bytes({125, 0})).at(126, bytes({15, 0}));
  EXPECT_EQ(d[1], a.r);

  Expected b(a.r);  // bytes 64-127 keep items 33-64
  // Clears the first half, which holds items 65-96, before placing items 65 and 96. The upper half
  // is copied from the first record.
  b.at(0, std::string(64, '\0')).at(0, bytes({7, 0})).at(62, bytes({25, 0}));
  EXPECT_EQ(d[2], b.r);
  EXPECT_EQ(d[2].substr(126), bytes({15, 0}));

  EXPECT_EQ(d[3], pad("Tri-fold brochure", 128));

  Expected rd(d[3]);
  // Bytes 0-96 carry on the description, so two records hold 128 + 97 = 225 characters of it. The
  // slot follows as a single, then six stock values, and bytes 125-127 stay blank from the record
  // before.
  rd.at(0, std::string(97, ' ')).at(97, kMbf3 + kMbf140 + kMbf2 + kMbf48p5 + kMbf0 + kMbf0 + kMbfQuarter);
  EXPECT_EQ(d[4], rd.r);

  // Press texts are not written for presses 1-10: bytes 0-33 keep record D's.
  Expected e(rd.r);
  // The contact name is stored with a "*" in front, inside its 26 bytes.
  e.at(34, pad("*Dana Whitcomb", 26))
      .at(60, bytes({1, 0, 4, 0, 16, 0}))
      .at(66, pad("1107", 6) + pad("70# Opaque Smooth", 22) + pad("23 x 35", 13) + pad("White", 7));
  EXPECT_EQ(d[5], e.r);
  // The texts end at byte 113 and so cover the first byte of a single that record D stored there.
  // What is left is ten zero bytes, the 0x7F exponent of 0.25 and three blanks.
  EXPECT_EQ(d[5].substr(114), std::string(10, '\0') + "\x7F" + "   ");

  // The index record is 2 + 9 + 9 + 8 = 28 bytes: slot, quote number, job number and due date.
  const std::string index = buildIndexRecord(s, 3);
  EXPECT_EQ(index, bytes({3, 0}) + pad("10245", 9) + pad("00008120", 9) + "03/28/24");
}

TEST(QuoteRecords, PressTextsAreKeptOnlyForPressesAboveTen) {
  SharedState s = fixtureState();
  s.pressNumber() = 12;
  s.pressDescription() = "RISO 9050 DUPLICATOR";
  const char* texts[] = {"1.25", "0", "30", "/C"};
  for (int k = 4; k <= 7; ++k) s.pressStrings[k] = texts[k - 4];
  const DetailRecords d = buildDetailRecords(s, 3);
  // The description is cut to 10 bytes, which leaves "RISO 9050 ". Four texts of 6 bytes follow,
  // filling bytes 0-33.
  EXPECT_EQ(d[5].substr(0, 34), "RISO 9050 " + pad("1.25", 6) + pad("0", 6) + pad("30", 6) + pad("/C", 6));

  SharedState loaded;
  // The press number must be in the state before the detail is loaded, because the load goes by it
  // when it decides whether to take the press texts. In the full retrieve it comes from the quote
  // records.
  loaded.pressNumber() = 12;
  loadQuoteDetail(loaded, d);
  EXPECT_EQ(loaded.pressDescription(), "RISO 9050");
  EXPECT_EQ(loaded.pressStrings[4], "1.25");
  EXPECT_EQ(loaded.pressStrings[7], "/C");

  SharedState small;
  // With press 4 in the state the texts are ignored, although these detail records do hold some,
  // and the state keeps its own description.
  small.pressNumber() = 4;
  small.pressDescription() = "GTO 52";
  loadQuoteDetail(small, d);
  EXPECT_EQ(small.pressDescription(), "GTO 52");
}

TEST(QuoteRecords, SlotsAboveTheIntegerRangeAreMarkedMinusOne) {
  SharedState s = fixtureState();
  const QuoteRecords q = buildQuoteRecords(s, 40000, 0);
  // 40000 does not fit a signed 16-bit integer, whose highest value is 32767, so the slot is
  // stored as -1, bytes FF FF. A reader cannot get the slot number back from this field, but it
  // must still count as in use.
  EXPECT_EQ(q[1].substr(0, 2), "\xff\xff");
  EXPECT_TRUE(slotInUse(q[1]));
  EXPECT_EQ(q[5].substr(60, 2), "\xff\xff");
  EXPECT_EQ(buildIndexRecord(s, 40000).substr(0, 2), "\xff\xff");
  // The detail file keeps the slot as a single, which holds it whole.
  EXPECT_EQ(readNumber(buildDetailRecords(s, 40000)[4], DetailField::kSlotNumber), 40000);

  std::string header = q[5];
  // 32767 is the highest slot that is stored as itself, FF 7F. The header is bytes 60-65 of record
  // E, and the two checks after it make sure that the quote data around it is left alone.
  setFileHeader(header, 32767, 0.5f);
  EXPECT_EQ(header.substr(60, 6), bytes({0xFF, 0x7F}) + kMbfHalf);
  EXPECT_EQ(header.substr(0, 60), q[5].substr(0, 60));
  EXPECT_EQ(header.substr(66), q[5].substr(66));
}

TEST(QuoteRecords, ProductionItemsKeepOneDecimalInTheLastOfEachGroupOfEight) {
  struct Case {
    int k;
    const char* text;
    float stored;
    const char* loaded;
  };
  // Halves round to the even neighbour: 12.5 gives 12 and 13.5 gives 14. Item 96 is last in its
  // group, so 0.35 becomes 3.5, is stored as 4 and loads as " .4". The loaded text has a blank
  // where a minus sign would stand and no zero before the point. Empty text and text that is no
  // number are stored as 0.
  const Case cases[] = {
      {8, "12.5", 125, " 12.5"}, {1, "12.5", 12, " 12"}, {1, "13.5", 14, " 14"}, {96, "0.35", 4, " .4"},
      {16, "7", 70, " 7"},       {9, "", 0, " 0"},       {2, "-3", -3, "-3"},    {64, "xyz", 0, " 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.k) + " " + c.text);
    EXPECT_EQ(storedProductionItem(c.k, c.text), c.stored);
    SharedState s;
    s.productionItems[c.k] = c.text;
    const DetailRecords d = buildDetailRecords(s, 1);
    // Items 1-64 are in the first detail record and 65-96 in the second, and DetailField::item
    // gives the offset within the right one.
    EXPECT_EQ(readNumber(d[c.k <= 64 ? 1 : 2], DetailField::item(c.k)), c.stored);
    SharedState back;
    loadQuoteDetail(back, d);
    EXPECT_EQ(back.productionItems[c.k], c.loaded);
  }
  // Position 8 is bytes 14-15 of record A.
  SharedState s;
  s.productionItems[8] = "12.5";
  EXPECT_EQ(buildDetailRecords(s, 1)[1].substr(14, 2), bytes({125, 0}));
}

TEST(QuoteRecords, StockFieldHoldsTheStockNumberOnlyForANineCharacterEntryWithItsSlash) {
  struct Case {
    const char* entry;
    const char* replaced;
    const char* field;
    const char* suffix;
    const char* replacedAfter;
  };
  // For "1107/Whit" the field takes "1107/W" and record E takes "/White", the part of the replaced
  // entry from the slash on. The retrieve joins "1107" and "/White" again. Without a fitting slash
  // and length the stock cost is written as text, and that text also becomes the replaced entry,
  // even where a stock number stood there before.
  const Case cases[] = {
      {"1107/Whit", "1107/White", "1107/W", "/White", "1107/White"},  // "/" at position 5
      {"11070/Whi", "11070/Wh", "11070/", "/Wh", "11070/Wh"},         // position 6
      {"110/White", "110/White", " 12.5", "", " 12.5"},               // position 4
      {"1107/Whi", "1107/White", " 12.5", "", " 12.5"},               // entry of 8 characters
      {" 12.5    ", "", " 12.5", "", " 12.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    SharedState s = fixtureState();
    s.stockEntry() = c.entry;
    s.replacedStockEntry() = c.replaced;
    const QuoteRecords q = buildQuoteRecords(s, 1, 0);
    EXPECT_EQ(q[2].substr(90, 6), pad(c.field, 6));
    EXPECT_EQ(q[5].substr(70, 8), pad(c.suffix, 8));
    EXPECT_EQ(s.replacedStockEntry(), c.replacedAfter);

    SharedState back;
    loadQuoteSlot(back, q, 1);
    // The stock number and its whole option come back from the field and the suffix.
    EXPECT_EQ(back.stockEntry(), c.suffix[0] ? std::string(c.replaced) : std::string(" 12.5"));
  }
}

TEST(QuoteRecords, OutOfRangeIntegersRaiseOverflow) {
  SharedState s = fixtureState();
  // Unlike a slot number, a count too large for its 16-bit field is not marked with -1. The whole
  // build stops with the overflow error.
  s.pressSheets() = 40000;
  try {
    buildQuoteRecords(s, 1, 0);
    FAIL() << "no error";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.number(), kErrOverflow);
  }
}

// ---------------------------------------------------------------------------------------------
// Round trip through the filing program's retrieve

std::string show(float v) { return numberText(v); }

// Fills nearly every stored field with a value that survives its own encoding, so that the round
// trip can compare texts exactly.
SharedState everyFieldState() {
  SharedState s = fixtureState();
  std::string description;
  // 230 characters are five more than the detail records hold. Steps of 7 through 26 letters make
  // neighbours differ, so a piece loaded from the wrong offset shows, and no blanks are there to
  // be trimmed.
  for (int i = 0; i < 230; ++i) description += static_cast<char>('A' + (i * 7) % 26);
  s.description() = description;
  s.addressLine3() = "Attn: Accounts Payable";
  s.bookMode = 1;
  s.pressNumber() = 12;
  s.pressDescription() = "RISO 9050";
  for (int k = 4; k <= 7; ++k) s.pressStrings[k] = std::to_string(k * 11);
  s.quantity3() = 5000;
  s.quantity4() = 10000.5f;
  // Nine characters with the slash at position 5, so the stock number is filed instead of the
  // cost. The retrieve gives back the longer replaced entry, which is why the stock entry is
  // checked apart from the common list.
  s.stockEntry() = "1107/Whit";
  s.replacedStockEntry() = "1107/White";
  s.otherPlates() = 1;
  for (int k = 1; k <= 6; ++k) s.bookValues[k] = static_cast<float>(k + 1);
  s.typeCost() = 37.5f;
  for (int k = 2; k <= 11; ++k) {
    // Quarters are exact in binary, so they come back unchanged from a single. Entry 6 stays 0 on
    // both sides of the comparison.
    if (k != 6) s.wsColumn3[k] = static_cast<float>(k) / 4.0f;
  }
  // Replaces the 2.75 from the loop: record A keeps this entry as a two-byte integer, which would
  // lose the fraction.
  s.wsColumn3[11] = 3;
  // These two agree with the fixture's trim entry " 4/2", four cuts and a count of two.
  s.trimCuts() = 4;
  s.cutCount = 2;
  s.calcWork[31] = 4321.5f;
  // Texts such as "O22" fit even the narrowest option fields, which are 5 bytes wide, so none is
  // cut.
  for (int k = 1; k <= 22; ++k) s.optionEntries[k] = "O" + std::to_string(k);
  s.typesettingHours() = 2.25f;
  // Only every eighth item gets a half, since the others are stored as whole numbers. numberText
  // writes the same form as the retrieve does, for example " 8.5" for item 8, so the texts can be
  // compared directly.
  for (int k = 1; k <= 96; ++k)
    s.productionItems[k] = numberText(k % 8 == 0 ? k + 0.5f : static_cast<float>(k));
  s.stockValues[11] = 44.25f;
  s.stockValues[12] = 41;
  return s;
}

// One field to compare after a round trip. Numbers are turned into text as well, so a single loop
// can compare both kinds and print the name on failure.
struct Check {
  const char* name;
  std::function<std::string(const SharedState&)> get;
};

std::vector<Check> filingChecks() {
  // The two macros turn the member expression itself into the name, so a failure shows which field
  // differs. They are undefined inside the list to keep their short names from reaching later
  // code.
  std::vector<Check> c = {
#define TEXT(x)                                  \
  {                                              \
#x, [](const SharedState& s) { return s.x; } \
  }
#define NUM(x)                                         \
  {                                                    \
#x, [](const SharedState& s) { return show(s.x); } \
  }
      TEXT(quoteNumber()),     TEXT(customerName()),
      TEXT(addressLine1()),    TEXT(addressLine2()),
      TEXT(addressLine3()),    TEXT(phone()),
      NUM(caliper()),          TEXT(saveDate()),
      TEXT(dueDate()),         TEXT(accountNumber()),
      TEXT(taxFlag()),         TEXT(jobNumber()),
      TEXT(salesmanCode()),    TEXT(trimEntry()),
      NUM(trimCuts()),         NUM(cutCount),
      NUM(bookMode),           TEXT(fixedCostFlag()),
      NUM(pricingMethod()),    NUM(cameraHours()),
      NUM(typesettingHours()), NUM(artMinutes()),
      TEXT(markupsSetMark()),  NUM(colorCoverage()),
      TEXT(contactName()),     TEXT(pressDescription()),
      NUM(resultsQty1[31]),    NUM(resultsQty2[31]),
      NUM(resultsQty3[31]),    NUM(calcWork[31]),
#undef TEXT
#undef NUM
  };
  // Each lambda copies k, because it runs long after the loop variable is gone. A failure names
  // the array but not the entry.
  for (int k = 1; k <= 12; ++k) {
    c.push_back({"wsColumn1", [k](const SharedState& s) { return show(s.wsColumn1[k]); }});
    c.push_back({"wsColumn3", [k](const SharedState& s) { return show(s.wsColumn3[k]); }});
  }
  for (int k = 2; k <= 13; ++k)
    c.push_back({"wsColumn2", [k](const SharedState& s) { return show(s.wsColumn2[k]); }});
  for (int k = 1; k <= 6; ++k)
    c.push_back({"bookValues", [k](const SharedState& s) { return show(s.bookValues[k]); }});
  for (int k = 1; k <= 22; ++k)
    c.push_back({"optionEntries", [k](const SharedState& s) { return s.optionEntries[k]; }});
  for (int k = 1; k <= 8; ++k)
    c.push_back({"jobStrings", [k](const SharedState& s) { return s.jobStrings[k]; }});
  for (int k = 4; k <= 7; ++k)
    c.push_back({"pressStrings", [k](const SharedState& s) { return s.pressStrings[k]; }});
  for (int k = 1; k <= 96; ++k)
    c.push_back({"productionItems", [k](const SharedState& s) { return s.productionItems[k]; }});
  return c;
}

TEST(QuoteRecords, FilingRetrieveGivesBackEveryFieldTheSaveWrote) {
  SharedState saved = everyFieldState();
  const QuoteRecords q = buildQuoteRecords(saved, 7, 12.5f);
  const DetailRecords d = buildDetailRecords(saved, 7);

  SharedState loaded;
  // Must be gone after the retrieve, while calcWork 31 has to come back from the records, as the
  // common list checks.
  loaded.calcWork[5] = 9;  // the retrieve starts the results afresh
  const FilingLoad result = loadQuoteSlot(loaded, q, 7);
  // Record B holds only 48 characters of the description. The detail load that follows extends it
  // to 225.
  EXPECT_EQ(loaded.description(), saved.description().substr(0, 48));
  loadQuoteDetail(loaded, d);

  for (const Check& c : filingChecks()) {
    EXPECT_EQ(c.get(loaded), c.get(saved)) << c.name;
  }
  EXPECT_EQ(loaded.description(), saved.description().substr(0, 225));
  EXPECT_EQ(loaded.stockEntry(), "1107/White");
  EXPECT_EQ(loaded.recordNumber(), " 7");
  EXPECT_EQ(loaded.savedSlot, 7);
  EXPECT_EQ(loaded.retrievedFlag, 1);
  // With a job number filed the state ends in mode 3. The next test has none and ends in mode 2.
  EXPECT_EQ(loaded.estimateMode, 3);
  EXPECT_EQ(loaded.calcWork[5], 0);
  EXPECT_EQ(result.carriedValue, 12.5f);
  EXPECT_TRUE(result.recomputeSections);
  // The filing program's retrieve leaves the stock values alone; the worksheet's takes them.
  EXPECT_EQ(loaded.stockValues[2], 0);
  loadDetailStock(loaded, d);
  for (int k : {2, 8, 9, 10, 11, 12, 16, 17, 18}) EXPECT_EQ(loaded.stockValues[k], saved.stockValues[k]) << k;
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(loaded.stockTexts[k], saved.stockTexts[k]) << k;
}

TEST(QuoteRecords, FilingRetrieveKeepsOrClearsWhatTheRecordsDoNotSettle) {
  SharedState saved = fixtureState();
  saved.jobNumber().clear();
  saved.fixedCostFlag().clear();
  saved.bookMode = 0;
  // Saved with bookMode 0, so neither this value nor the fixture's 300 in entry 3 may come back:
  // all six must load as 0.
  saved.bookValues[1] = 5;
  saved.markupsSetMark() = "0";
  // A camera time of 0.005 and a coverage of 501 both load as 0, whereas the 0.5 and 15 of the
  // round trip above come back as they were.
  saved.cameraHours() = 0.005f;
  saved.colorCoverage() = 501;
  const QuoteRecords q = buildQuoteRecords(saved, 2, 0);

  SharedState loaded;
  // Values left from an earlier job, put in so the test can tell a field that is cleared from one
  // that is kept.
  loaded.jobNumber() = "00000077";
  loaded.fixedCostFlag() = "F";
  loaded.estimateMode = 1;
  const FilingLoad result = loadQuoteSlot(loaded, q, 2);
  // A quotation filed without a job number does not keep the job number the worksheet had: that
  // belongs to another job, and the quotation comes back in quotation mode.
  EXPECT_EQ(loaded.jobNumber(), "");
  EXPECT_EQ(loaded.fixedCostFlag(), "F");  // a blank mark leaves the flag as it was
  EXPECT_EQ(loaded.estimateMode, 2);
  EXPECT_FALSE(result.recomputeSections);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(loaded.bookValues[k], 0);
  EXPECT_EQ(loaded.markupsSetMark(), "0");
  EXPECT_EQ(loaded.cameraHours(), 0);
  EXPECT_EQ(loaded.colorCoverage(), 0);

  // The customer replacement pass reads record A alone.
  SharedState partial;
  partial.description() = "kept";
  // The last argument limits the load to record A. The flag stays 0, so the state does not count
  // as holding a retrieved quote.
  loadQuoteSlot(partial, q, 2, true);
  EXPECT_EQ(partial.customerName(), "Harbor Lights Realty");
  EXPECT_EQ(partial.description(), "kept");
  EXPECT_EQ(partial.retrievedFlag, 0);
}

TEST(QuoteRecords, LongDescriptionComesBackOnlyWhenTheDetailBelongsToTheQuote) {
  SharedState saved = everyFieldState();
  const QuoteRecords q = buildQuoteRecords(saved, 1, 0);
  SharedState other = everyFieldState();
  // Position 10 lies within the 48 characters that record B also keeps, so the two texts disagree
  // where they overlap and the detail text is refused.
  other.description()[10] = '#';  // another quote's detail record in the same slot
  const DetailRecords foreign = buildDetailRecords(other, 1);

  SharedState loaded;
  loadQuoteSlot(loaded, q, 1);
  loadQuoteDetail(loaded, foreign);
  EXPECT_EQ(loaded.description(), saved.description().substr(0, 48));

  // A description shorter than 45 characters never takes the detail text.
  SharedState shortOne;
  shortOne.description() = saved.description().substr(0, 44);
  loadQuoteDetail(shortOne, buildDetailRecords(saved, 1));
  EXPECT_EQ(shortOne.description().size(), 44u);
}

TEST(QuoteRecords, TruncatedRecordsLoadAsBlanksAndZeros) {
  // Length 1 cuts a leading two-byte integer in half, 35 ends right after record A's customer
  // name, and 127 leaves off the last byte. For every length the four loads must finish without an
  // error, even where no value is checked.
  for (size_t length : {size_t{0}, size_t{1}, size_t{35}, size_t{90}, size_t{127}}) {
    SCOPED_TRACE(length);
    SharedState full = fixtureState();
    const QuoteRecords whole = buildQuoteRecords(full, 1, 0);
    const DetailRecords wholeDetail = buildDetailRecords(full, 1);
    QuoteRecords q;
    DetailRecords d;
    for (int k = 1; k <= 5; ++k) {
      q[k] = whole[k].substr(0, length);
      d[k] = wholeDetail[k].substr(0, length);
    }
    SharedState s;
    loadQuoteSlot(s, q, 1);
    loadQuoteDetail(s, d);
    loadDetailStock(s, d);
    WorksheetLoad how;
    how.slot = 1;
    SharedState w;
    loadQuoteIntoWorksheet(w, q, how);
    if (length == 0) {
      EXPECT_EQ(s.customerName(), "");
      EXPECT_EQ(s.quantity1(), 0);
      EXPECT_EQ(s.productionItems[1], " 0");
      EXPECT_EQ(w.description(), "");
    }
    if (length == 90) {  // cut just before record B's stock field
      // Quantity 2 sits in bytes 78-81 of record B and is still whole. The stock field starts at
      // byte 90 and the plates at 96, so both read as missing.
      EXPECT_EQ(s.customerName(), "Harbor Lights Realty");
      EXPECT_EQ(s.quantity2(), 2500);
      EXPECT_EQ(s.stockEntry(), "");
      EXPECT_EQ(s.metalPlates(), 0);
    }
  }
  EXPECT_EQ(readIndexEntry("").slotNumber, 0);
  // The length 2 is needed to keep the zero byte, which would otherwise end the string. The quote
  // number is shorter than its 9-byte field and is taken as far as it goes.
  EXPECT_EQ(readIndexEntry(std::string("\x05\x00", 2) + "1234").quoteNumber, "1234");
}

// ---------------------------------------------------------------------------------------------
// The worksheet program's retrieve

QuoteRecords savedFixture(const std::function<void(SharedState&)>& change = {}) {
  SharedState s = fixtureState();
  if (change) change(s);
  return buildQuoteRecords(s, 9, 0);
}

TEST(QuoteRecords, WorksheetRetrieveKeepsTheCustomerOnTheWorksheetUnlessInPracticeMode) {
  const QuoteRecords q = savedFixture();
  WorksheetLoad how;
  how.slot = 9;

  SharedState w;
  // An ordinary mode on a worksheet with a customer: the name, quote number and description stay,
  // while data about the job such as the caliper is still taken from the records.
  w.modeSelection = " 2";
  w.customerName() = "Walk-in";
  w.accountNumber() = "1";
  w.multiStock() = 1;
  w.quoteNumber() = "555";
  w.description() = "My own words";
  loadQuoteIntoWorksheet(w, q, how);
  EXPECT_EQ(w.customerName(), "Walk-in");
  EXPECT_EQ(w.accountNumber(), "1");  // kept while multiStock is 1 or more
  EXPECT_EQ(w.quoteNumber(), "555");
  EXPECT_EQ(w.description(), "My own words");
  EXPECT_EQ(w.caliper(), 0.25f);

  // Starts from the filled worksheet, so the checks below show that practice mode overwrites what
  // the first load kept.
  SharedState practice = w;
  practice.modeSelection = "1";
  loadQuoteIntoWorksheet(practice, q, how);
  EXPECT_EQ(practice.customerName(), "Harbor Lights Realty");
  EXPECT_EQ(practice.quoteNumber(), "10245");
  EXPECT_EQ(practice.description(), "Tri-fold brochure");
  EXPECT_EQ(practice.multiStock(), 1.5f);
  EXPECT_EQ(practice.jobNumber(), "00008120");

  // Not in practice mode, but there is no customer to protect and multiStock is 0, so the stored
  // customer and account number are both taken.
  SharedState empty;
  loadQuoteIntoWorksheet(empty, q, how);
  EXPECT_EQ(empty.customerName(), "Harbor Lights Realty");
  EXPECT_EQ(empty.accountNumber(), "10037");
  EXPECT_EQ(empty.accountSalesmanCode(), "03");
  EXPECT_EQ(empty.workAndTurn, 1);
  EXPECT_EQ(empty.userWorkAndTurn(), 1);
  EXPECT_EQ(empty.overrunEntry(), " 10");
  EXPECT_EQ(empty.stockCost(), 12.5f);
  EXPECT_EQ(empty.optionEntries[8], "SHRINKWRAP");
}

TEST(QuoteRecords, WorksheetRetrieveAddsOnlyTheStoredFractionToAPartSwitchMultiStock) {
  const QuoteRecords q = savedFixture([](SharedState& s) { s.multiStock() = 2.2f; });
  WorksheetLoad how;
  how.slot = 9;
  SharedState w;
  w.multiStock() = 3;
  loadQuoteIntoWorksheet(w, q, how);
  // 3 + (2.2 - 2) = 3.2, so the worksheet's own whole part stays. The fraction comes from
  // subtracting singles and is not exact, hence the tolerance. A worksheet at 0 takes the stored
  // 2.2 whole.
  EXPECT_NEAR(w.multiStock(), 3.2f, 1e-6);
  SharedState zero;
  loadQuoteIntoWorksheet(zero, q, how);
  EXPECT_EQ(zero.multiStock(), 2.2f);
}

TEST(QuoteRecords, WorksheetRetrieveNormalisesTheStoredJobNumber) {
  struct Case {
    const char* stored;
    const char* jobText12;
    const char* worksheetJob;  // in practice mode
  };
  // The stored field is 9 bytes, and jobTexts 12 keeps all of them. For the worksheet one blank is
  // cut from each end where there is one, then zeros fill the front up to 8. " 4567    " becomes
  // "4567   ", 7 long, and so "04567   ".
  const Case cases[] = {
      {"12345678", "12345678 ", "12345678"},
      {"123", "123      ", "123     "},  // only the last blank goes: already 8 long
      {" 4567   ", " 4567    ", "04567   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const QuoteRecords q = savedFixture([&](SharedState& s) { s.jobNumber() = c.stored; });
    WorksheetLoad how;
    how.slot = 9;
    SharedState w;
    w.modeSelection = "1";
    loadQuoteIntoWorksheet(w, q, how);
    EXPECT_EQ(w.jobTexts[12], c.jobText12);
    EXPECT_EQ(w.jobNumber(), c.worksheetJob);
  }
  // Eight digits padded with zeros in front when shorter than 8 after the ends are cut.
  const QuoteRecords q = savedFixture([](SharedState& s) { s.jobNumber() = "  12    "; });
  WorksheetLoad how;
  how.slot = 9;
  SharedState w;
  w.modeSelection = "1";
  loadQuoteIntoWorksheet(w, q, how);
  // The field holds "  12     ". Cutting one blank at each end leaves " 12    ", 7 long, so a
  // single zero goes in front and the inner blank stays.
  EXPECT_EQ(w.jobNumber(), "0 12    ");
}

TEST(QuoteRecords, WorksheetRetrieveDropsTheSlotLinkOnAJobMismatchBelowMode6) {
  const QuoteRecords q = savedFixture([](SharedState& s) { s.jobNumber() = "00000013"; });
  struct Case {
    const char* mode;
    bool archive;
    bool partSwitch;
    bool mismatch;
    float savedSlot;
    const char* recordText;
    const char* header13;
  };
  // The stored job is 00000013 and the worksheet's is 00000012. Mode 2 reports the mismatch and
  // drops the slot, while modes 6 and 7 accept the different job. A quote from the archive reports
  // no mismatch but gets no slot link either.
  const Case cases[] = {
      {" 2", false, false, true, 0, "", ""},
      {" 6", false, false, false, 9, " 9", ""},
      {" 7", false, true, false, 9, " 9", " 9"},
      {" 6", true, true, false, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    SharedState w;
    w.modeSelection = c.mode;
    w.jobNumber() = "00000012";
    // Slot 4 and the "x" texts are neither old defaults nor expected results, so each check can
    // tell a value that was cleared or set from one left untouched.
    w.savedSlot = 4;
    w.recordNumberText = "x";
    w.recordNumber() = "x";
    WorksheetLoad how;
    how.slot = 9;
    how.archive = c.archive;
    how.partSwitch = c.partSwitch;
    EXPECT_EQ(loadQuoteIntoWorksheet(w, q, how).jobMismatch, c.mismatch);
    EXPECT_EQ(w.savedSlot, c.savedSlot);
    if (!c.mismatch) {
      EXPECT_EQ(w.recordNumberText, c.recordText);
    }
    EXPECT_EQ(w.recordNumber(), c.header13);
  }
  // Mode 7 also keeps the stored job number as the retrieved one.
  SharedState seven;
  seven.modeSelection = " 7";
  WorksheetLoad how;
  how.slot = 9;
  loadQuoteIntoWorksheet(seven, q, how);
  EXPECT_EQ(seven.retrievedJobNumber(), "00000013 ");
}

TEST(QuoteRecords, WorksheetRetrieveTakesStoredMarkupsAsTheSettingsLineSays) {
  struct Case {
    const char* flag;
    const char* line6;
    const char* first;  // jobStrings 1 afterwards
    const char* mark;   // partTexts 0 afterwards
  };
  // With a blank settings line the stored flag decides. Line "1" takes the stored mark-ups even
  // when the flag is "0", while "2" and "3" keep the worksheet's own and differ in the mark they
  // leave.
  const Case cases[] = {
      {"1", "", "25", "1"}, {"0", "", "9", ""},   {"0", "1", "25", "1"},
      {"1", "2", "9", ""},  {"1", "3", "9", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.flag) + "/" + c.line6);
    const QuoteRecords q = savedFixture([&](SharedState& s) { s.markupsSetMark() = c.flag; });
    SharedState w;
    // "9" is not among the stored mark-ups, so a kept value and a loaded one cannot be mixed up.
    for (int k = 1; k <= 8; ++k) w.jobStrings[k] = "9";
    WorksheetLoad how;
    how.slot = 9;
    how.macroLine6 = c.line6;
    loadQuoteIntoWorksheet(w, q, how);
    EXPECT_EQ(w.jobStrings[1], c.first);
    // The last mark-up is checked too, to show that the whole list is taken or left together.
    EXPECT_EQ(w.jobStrings[8], std::string(c.first) == "25" ? "15" : "9");
    EXPECT_EQ(w.markupsSetMark(), c.mark);
  }
  // The settings line 1 sets the mark only when a value changed.
  const QuoteRecords q = savedFixture([](SharedState& s) { s.markupsSetMark() = "0"; });
  // Already equal to the stored list, so loading it changes nothing and the mark stays empty,
  // unlike the case of line "1" above.
  SharedState same;
  const char* markups[] = {"25", "20", "30", "35", "25", "40", "50", "15"};
  for (int k = 1; k <= 8; ++k) same.jobStrings[k] = markups[k - 1];
  WorksheetLoad how;
  how.slot = 9;
  how.macroLine6 = "1";
  loadQuoteIntoWorksheet(same, q, how);
  EXPECT_EQ(same.markupsSetMark(), "");

  // A list without a comma leaves the mark-ups and clears the mark.
  QuoteRecords blank = q;
  // Bytes 90-124 of record E are the whole list field, including the flag at its end.
  blank[5].replace(90, 35, std::string(35, ' '));
  SharedState w;
  w.jobStrings[1] = "9";
  // how still carries the "1" from the load above, which has to go so that the settings line plays
  // no part here.
  how.macroLine6.clear();
  loadQuoteIntoWorksheet(w, blank, how);
  EXPECT_EQ(w.jobStrings[1], "9");
  // The mark becomes "0" here, not the empty text that the cleared cases above end with.
  EXPECT_EQ(w.markupsSetMark(), "0");
}

TEST(QuoteRecords, WorksheetRetrieveReadsTrimAndFixedPricePerThousand) {
  struct Case {
    const char* trim;
    float cuts;
    float count;
  };
  // "4/2" gives the cuts before the slash and the count after it. Without a slash the one number
  // serves as both, so "4" gives 4 and 4.
  for (const Case& c : {Case{"4/2", 4, 2}, Case{"4", 4, 4}, Case{" 0", 0, 0}}) {
    SCOPED_TRACE(c.trim);
    const QuoteRecords q = savedFixture([&](SharedState& s) {
      s.trimEntry() = c.trim;
      s.pricingMethod() = 3;
    });
    SharedState w;
    WorksheetLoad how;
    how.slot = 9;
    loadQuoteIntoWorksheet(w, q, how);
    EXPECT_EQ(w.trimCuts(), c.cuts);
    EXPECT_EQ(w.cutCount, c.count);
    EXPECT_EQ(w.fixedPricePerThousand(), 1000.0f);  // 1000 for 1000 pieces
  }
  const QuoteRecords noQuantity = savedFixture([](SharedState& s) {
    s.pricingMethod() = 3;
    s.quantity1() = 0.5f;
  });
  SharedState w;
  // Preset to 7 to show that a quantity of 0.5 sets the price per thousand to 0 and does not
  // merely leave it alone.
  w.fixedPricePerThousand() = 7;
  WorksheetLoad how;
  how.slot = 9;
  loadQuoteIntoWorksheet(w, noQuantity, how);
  EXPECT_EQ(w.fixedPricePerThousand(), 0);
}

TEST(QuoteRecords, LayoutsNameEveryFieldOnceAndCoverWhatTheSaveWrites) {
  for (int k = 1; k <= 5; ++k) {
    for (const RecordLayout* layout : {&quoteRecordLayout(k), &detailRecordLayout(k)}) {
      SCOPED_TRACE(std::string(layout->name));
      EXPECT_EQ(layout->length, 128);
      for (size_t i = 0; i < layout->fields.size(); ++i) {
        for (size_t j = i + 1; j < layout->fields.size(); ++j) {
          // find looks a field up by its name, so two fields of the same name in one layout could
          // not be told apart.
          EXPECT_NE(layout->fields[i].name, layout->fields[j].name);
        }
      }
    }
  }
  // The counts and offsets repeat the byte tests: options 8-22 are 15 fields, and option 22 starts
  // at 32 + 11 * 8 = 120. The first detail record has 64 items of 2 bytes, and item 96 of the
  // second starts at 2 * (96 - 65) = 62.
  EXPECT_EQ(quoteRecordLayout(4).fields.size(), 15u);
  EXPECT_EQ(quoteRecordLayout(4).find("option22")->offset, 120);
  EXPECT_EQ(detailRecordLayout(1).fields.size(), 64u);
  EXPECT_EQ(detailRecordLayout(2).find("item96")->offset, 62);
  EXPECT_EQ(indexRecordLayout().length, 28);
  EXPECT_EQ(quoteRecordLayout(1).find("columnC11")->offset, 126);
}

}  // namespace
}  // namespace est
