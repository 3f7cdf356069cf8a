// The ZIP+4 record decoder on blocks built byte by byte: the worked example,
// the number codes, names, dictionaries, deferred fields, and records that
// must fail to decode.
#include "data/address_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "testing/ams_address.h"

namespace zemmitt {
namespace {

using testkit::AmsRawBlock;

// Copies a raw block into the shared decoder and resets it, so that decoding starts at byte 0 with
// nothing left from an earlier block. The copy takes ADDRESS_BLOCK_SIZE bytes whatever the
// vector's size, so the vector must hold at least that many.
void LoadRawBlock(const std::vector<std::uint8_t>& block) {
  ADDRESS_DECODER& d = address_decoder();
  std::memcpy(d.block, block.data(), ADDRESS_BLOCK_SIZE);
  reset_address_block(0);
}

// Decodes and expands the next record; false when it does not decode.
bool NextDecoded() { return decode_address_record() == 0 && expand_address_record() == 0; }

// This is a reference into the decoder and not a copy. Each later record changes what it shows, so
// a test has to check a record before it asks for the next one.
const ADDR_DETAIL& Current() { return address_decoder().record; }

// Two plain arrays would be compared by address in EXPECT_EQ. As vectors they are compared byte by
// byte, and a mismatch is printed.
std::vector<std::uint8_t> Bytes(const std::uint8_t* p, std::size_t n) { return std::vector<std::uint8_t>(p, p + n); }

// The head 0x00 and the byte 0x01 give add-on 1. In 0x92 the top bit announces a packed street
// name and the low three bits, value 2, a number pair. 0x77 brings seven key bytes and 0xFD a ZIP
// Code packed into three bytes.
TEST(AddressRecord, TheWorkedExampleDecodesExactly) {
  LoadRawBlock(AmsRawBlock()
                   .Bytes({0x00, 0x01, 0x92, 0x01, 0x65, 0x02, 0xD2, 0x95, 0x77, 0x12, 0x34, 0x56, 0x00,
                           0x00, 0x00, 0x01, 0xFD, 0x01, 0x23, 0x45, 0x65, 0x50, 0x79, 0x81, 0xFF})
                   .Block());
  ASSERT_TRUE(NextDecoded());
  const ADDR_DETAIL& r = Current();
  EXPECT_EQ(Bytes(r.key, 7), (std::vector<std::uint8_t>{0x12, 0x34, 0x56, 0x00, 0x00, 0x00, 0x01}));
  EXPECT_EQ(r.addon_high, 1);
  EXPECT_EQ(r.addon_low, 0);
  EXPECT_STREQ(r.prim_high, "101");
  EXPECT_STREQ(r.prim_low, "");
  EXPECT_STREQ(r.str_name, "MAIN");
  EXPECT_STREQ(r.zip_code, "12345");
  EXPECT_EQ(r.rec_type_bits, 32);
  EXPECT_STREQ(r.suffix2, "ST");
  EXPECT_STREQ(r.carr_rt, "C001");
  // The number key holds the high primary number as packed decimal digits, filled with zeros on
  // the left: 101 becomes 00 00 00 01 01.
  EXPECT_EQ(Bytes(r.number_key, 5), (std::vector<std::uint8_t>{0x00, 0x00, 0x00, 0x01, 0x01}));
  EXPECT_EQ(r.flags_b, 0x01 | 0x04 | 0x20 | 0x80);
  EXPECT_EQ(r.yn_flag, 'N');
  // The record takes bytes 0 to 23, so the cursor stands on the 0xFF and has not passed it.
  EXPECT_EQ(address_decoder().cursor, 24);
  EXPECT_NE(decode_address_record(), 0);  // the 0xFF ends the block
}

// A head such as 0x01 is the high byte of a two-byte add-on, while 41, 52 and 63 add the head
// minus 52 to the add-on before. From 272, head 41 gives 261, and head 63 then brings it back to
// 272. Head 40 sets 10000 outright.
TEST(AddressRecord, AddOnCodes) {
  LoadRawBlock(AmsRawBlock()
                   .Bytes({0x01, 0x10, 0x00})            // 256 + 16 = 272
                   .Bytes({41, 0x00})                    // -11
                   .Bytes({63, 0x00, 0xFE, 0x01, 0x02})  // +11, add-on low 258
                   .Bytes({52, 0x00})                    // unchanged; add-on low back to 0
                   .Bytes({40, 0x00})
                   .Block());
  const int expectedHigh[] = {272, 261, 272, 272, 10000};
  // The low add-on does not carry over as the high one does. Tag 0xFE gives 0x0102 = 258 to the
  // third record, and the fourth, which lacks the tag, is back at 0.
  const int expectedLow[] = {0, 0, 258, 0, 0};
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(NextDecoded()) << i;
    EXPECT_EQ(Current().addon_high, expectedHigh[i]) << i;
    EXPECT_EQ(Current().addon_low, expectedLow[i]) << i;
    EXPECT_EQ((Current().flags_b & FLAG_B_ADDON_LOW) != 0, expectedLow[i] != 0) << i;
  }
}

// The low three bits of the second byte pick the number code. Code 4 adds 1 to both numbers and
// code 5 adds 99, so 91-101 becomes 190-200. Code 7 moves the high number up by its first byte and
// takes the second off the result: 200 + 2 = 202, 202 - 4 = 198. Code 6 moves the high number only
// and drops the low one.
TEST(AddressRecord, NumberCodesMoveTheRunningNumbers) {
  LoadRawBlock(AmsRawBlock()
                   .Bytes({52, 0x04})  // code 4 first in the block: no number
                   .Bytes({52, 0x02})
                   .NumberPair(100, 90)      // 90-100
                   .Bytes({52, 0x04})        // 91-101, still a range
                   .Bytes({52, 0x05})        // 190-200
                   .Bytes({52, 0x07, 2, 4})  // 202, low 198
                   .Bytes({52, 0x06, 3})     // 205 alone
                   .Bytes({52, 0x00})        // unchanged
                   .Bytes({52, 0x03})
                   .TextPair("12A", "10A")  // text pair
                   .Bytes({52, 0x01})       // none
                   .Block());
  // One row for each record, in block order. The range column is true only where there is a low
  // number, because that is what FLAG_B_PRIMARY_LOW reports. A single number such as 205 leaves
  // the flag clear.
  const struct {
    const char* low;
    const char* high;
    bool range;
  } expected[] = {{"", "", false},      {"90", "100", true},  {"91", "101", true},
                  {"190", "200", true}, {"198", "202", true}, {"", "205", false},
                  {"", "205", false},   {"10A", "12A", true}, {"", "", false}};
  for (const auto& e : expected) {
    ASSERT_TRUE(NextDecoded()) << e.high;
    EXPECT_STREQ(Current().prim_low, e.low) << e.high;
    EXPECT_STREQ(Current().prim_high, e.high);
    EXPECT_EQ((Current().flags_b & FLAG_B_PRIMARY_LOW) != 0, e.range) << e.high;
  }
}

// Tag 0x68 with 0x02 puts a zero in front of both numbers, so 98 and 102 read 098 and 0102. The
// text number of the second record brings its own zero and must come back with just that one.
TEST(AddressRecord, ALeadingZeroIsPutInFrontOnce) {
  LoadRawBlock(AmsRawBlock()
                   .Bytes({52, 0x02})
                   .NumberPair(102, 98)
                   .Bytes({0x68, 0x02})
                   .Bytes({52, 0x03})
                   .TextPair("0A", "")
                   .Block());
  ASSERT_TRUE(NextDecoded());
  EXPECT_STREQ(Current().prim_low, "098");
  EXPECT_STREQ(Current().prim_high, "0102");
  // The added zero is for display and does not change the key, which still holds the digits of
  // 102.
  EXPECT_EQ(Bytes(Current().number_key, 5), (std::vector<std::uint8_t>{0, 0, 0, 0x01, 0x02}));
  ASSERT_TRUE(NextDecoded());
  EXPECT_STREQ(Current().prim_high, "0A");
}

// Bit 0x80 of the second byte announces a street name and bit 0x40 a secondary name. With both
// set, as in 0xC0, the street name comes first.
TEST(AddressRecord, NamesArePackedOrPlain) {
  LoadRawBlock(AmsRawBlock()
                   .Bytes({52, 0x80})
                   .Name("PARK", 3)
                   .Bytes({52, 0x80, 0x02, 0xFF, 0x41})  // nibbles 15, 15, 4, 1: 'A'
                   .Bytes({52, 0xC0})
                   .Name("ELM")
                   .Name("ACME WIDGETS #9", 0, true)
                   .Bytes({52, 0x00, 0xFC, 0xFB})
                   .Block());
  ASSERT_TRUE(NextDecoded());
  EXPECT_STREQ(Current().str_name, "PARK");
  // The 3 passed to Name goes above the five length bits: 3 * 32 + 3 packed bytes = 0x63, and 0x63
  // & 0xC0 is 0x40.
  EXPECT_EQ(Current().flags_a & 0xC0, 0x40);  // bits 6-7 of the length byte 0x63
  ASSERT_TRUE(NextDecoded());
  EXPECT_STREQ(Current().str_name, "A");
  ASSERT_TRUE(NextDecoded());
  EXPECT_STREQ(Current().str_name, "ELM");
  EXPECT_STREQ(Current().sec_name, "ACME WIDGETS #9");
  EXPECT_NE(Current().flags_c & FLAG_C_SECONDARY_NAME, 0);
  // Tags 0xFC and 0xFB together clear both names. Without such tags a record keeps the names of
  // the one before it.
  ASSERT_TRUE(NextDecoded());
  EXPECT_STREQ(Current().str_name, "");
  EXPECT_STREQ(Current().sec_name, "");
  EXPECT_EQ(Current().flags_b & FLAG_B_STREET_NAME, 0);
  EXPECT_EQ(Current().flags_c & FLAG_C_SECONDARY_NAME, 0);
}

// Both names are longer than their fields, so the copy has to stop at 28 and 40 characters and
// still end each string.
TEST(AddressRecord, OverLongNamesAreCutToTheirField) {
  const std::string longName(200, 'X');
  LoadRawBlock(AmsRawBlock().Bytes({52, 0xC0}).Name(longName, 0, true).Name(longName, 0, true).Block());
  ASSERT_TRUE(NextDecoded());
  EXPECT_EQ(std::string(Current().str_name), std::string(28, 'X'));
  EXPECT_EQ(std::string(Current().sec_name), std::string(40, 'X'));
  EXPECT_EQ(Current().prim_low[0], '\0');  // the next field is untouched
}

// The name dictionary has 16 slots filled in turn, so name number i goes to slot i modulo 16. The
// 17th name, S16, therefore replaces S0 in slot 0, while slot 1 still holds S1.
TEST(AddressRecord, DictionarySlotsAreAbsolute) {
  AmsRawBlock raw;
  for (int i = 0; i < 17; ++i) raw.Bytes({52, 0x80}).Name("S" + std::to_string(i));
  raw.Bytes({52, 0x00, 0x80});  // slot 0: the 17th name
  raw.Bytes({52, 0x00, 0x81});  // slot 1: the 2nd
  LoadRawBlock(raw.Block());
  // Decoding without expansion is enough to fill the slots, so these 17 records are never
  // expanded.
  for (int i = 0; i < 17; ++i) ASSERT_EQ(decode_address_record(), 0) << i;
  ASSERT_TRUE(NextDecoded());
  EXPECT_STREQ(Current().str_name, "S16");
  ASSERT_TRUE(NextDecoded());
  EXPECT_STREQ(Current().str_name, "S1");
}

// A county number after 0xEB takes one byte when its top bit is set, so 0x85 is 5, and two bytes
// otherwise, so 0x01 0x2C is 300. Values that a record does not mention stay as the last record
// left them, as URB001 does in the second one.
TEST(AddressRecord, StateCountyAndDeferredTexts) {
  LoadRawBlock(AmsRawBlock()
                   .Bytes({52, 0x00, 0xE7, 16, 0xEB, 0x85, 0xE9, '0', '7', 0xED, 'U', 'R', 'B', '0', '0', '1'})
                   .Bytes({52, 0x00, 0xE8, 0xEB, 0x01, 0x2C, 0xEE, 'L', '0', '0', '0', '4', '2'})
                   .Bytes({52, 0x00, 0x6D, 0x40, 0xEB, 'A', 'B', 'C', 0xEA, 0xE5, 0xEC})
                   .Bytes({52, 0x00, 0xE7, 65})
                   .Block());
  ASSERT_TRUE(NextDecoded());
  EXPECT_EQ(Current().state_code, 16);
  EXPECT_STREQ(Current().state_abbrev, "IL");
  EXPECT_STREQ(Current().county_no, "005");
  EXPECT_STREQ(Current().congress_dist, "07");
  EXPECT_STREQ(Current().urbanization, "URB001");
  ASSERT_TRUE(NextDecoded());
  EXPECT_EQ(Current().state_code, 0);
  EXPECT_STREQ(Current().state_abbrev, "IL");  // 0xE8 keeps the abbreviation
  EXPECT_STREQ(Current().county_no, "300");
  EXPECT_STREQ(Current().last_line, "L00042");
  EXPECT_STREQ(Current().urbanization, "URB001");
  ASSERT_TRUE(NextDecoded());
  EXPECT_STREQ(Current().county_no, "ABC");  // read and formatted as three characters
  // Tag 0xEA has cleared the district that the first record set.
  EXPECT_STREQ(Current().congress_dist, "");
  EXPECT_EQ(Current().yn_flag, 'Y');
  EXPECT_NE(Current().flags_d & FLAG_D_TAG_EC, 0);
  ASSERT_TRUE(NextDecoded());
  EXPECT_STREQ(Current().state_abbrev, "");  // state number 65
  // The Y/N flag and the 0xEC flag belong to one record only. This record has neither tag, so both
  // fall back without a tag to clear them.
  EXPECT_EQ(Current().yn_flag, 'N');
  EXPECT_EQ(Current().flags_d & FLAG_D_TAG_EC, 0);
}

// The five records set directions, suffixes and a unit, then the standard form, then clear them,
// then set a secondary range and clear it. The bytes 0xEC and 3 after the long name belong to the
// standard form, so 0xEC is not a tag there.
TEST(AddressRecord, DirectionsSuffixesUnitsAndTheStandardForm) {
  LoadRawBlock(AmsRawBlock()
                   .Bytes({52, 0x00, 0x42, 0x4D, 0xF5, 0x38, 0xF2, 7, 0xF1, 200, 0xEF, 18})
                   .Bytes({52, 0x00, 0xF8})
                   .Name("MARTIN LUTHER KING JR", 6)
                   .Bytes({0xEC, 3})
                   .Bytes({52, 0x00, 0xF7, 0xF5, 0x88, 0xF4, 0xF3, 0xF0, 0xF9})
                   .Bytes({52, 0x00, 0x58})
                   .NumberPair(20, 1)
                   .Bytes({0x5E})
                   .TextPair("B", "A")
                   .Bytes({52, 0x00, 0xFA, 0x7C, 0x01, 0x2C})
                   .Block());
  ASSERT_TRUE(NextDecoded());
  // Since r refers to the decoder's own record, the checks below see each new record without
  // fetching it again.
  const ADDR_DETAIL& r = Current();
  EXPECT_STREQ(r.pre_dir1, "S");
  EXPECT_STREQ(r.post_dir2, "NW");
  EXPECT_STREQ(r.pre_dir2, "W");
  EXPECT_STREQ(r.post_dir1, "");
  EXPECT_STREQ(r.suffix1, "BLVD");
  EXPECT_STREQ(r.suffix2, "CMNS");
  EXPECT_STREQ(r.unit, "STE");
  EXPECT_EQ(r.flags_c & (FLAG_C_PRE_DIR | FLAG_C_POST_DIR), FLAG_C_PRE_DIR | FLAG_C_POST_DIR);
  EXPECT_EQ(r.flags_b & (FLAG_B_SUFFIX1 | FLAG_B_SUFFIX2), FLAG_B_SUFFIX1 | FLAG_B_SUFFIX2);
  EXPECT_NE(r.flags_d & FLAG_D_UNIT, 0);
  ASSERT_TRUE(NextDecoded());
  EXPECT_STREQ(r.std_str_name, "MARTIN LUTHER KING JR");
  EXPECT_STREQ(r.std_pre_dir, "SE");
  EXPECT_STREQ(r.std_post_dir, "NE");
  EXPECT_STREQ(r.std_suffix, "DR");
  EXPECT_NE(r.flags_a & FLAG_A_STANDARD_STREET, 0);
  ASSERT_TRUE(NextDecoded());
  EXPECT_STREQ(r.pre_dir1, "");
  EXPECT_STREQ(r.pre_dir2, "");
  EXPECT_EQ(r.flags_c & FLAG_C_PRE_DIR, 0);
  // One flag covers both post directions, so it stays set as long as either of them has text.
  EXPECT_EQ(r.flags_c & FLAG_C_POST_DIR, FLAG_C_POST_DIR);  // post_dir2 stays
  EXPECT_STREQ(r.suffix1, "");
  EXPECT_STREQ(r.suffix2, "");
  EXPECT_STREQ(r.unit, "");
  EXPECT_STREQ(r.std_str_name, "");
  EXPECT_EQ(r.flags_a & FLAG_A_STANDARD_STREET, 0);
  ASSERT_TRUE(NextDecoded());
  EXPECT_STREQ(r.sec_low, "A");  // the last note of the record wins
  EXPECT_STREQ(r.sec_high, "B");
  EXPECT_EQ(r.flags_c & 3, 2);
  ASSERT_TRUE(NextDecoded());
  EXPECT_STREQ(r.sec_low, "");
  EXPECT_STREQ(r.sec_high, "");
  EXPECT_STREQ(r.carr_rt, "R300");
}

// The low digit of a 0x7n tag says how many bytes at the end of the key are replaced. 0x72 with 8
// and 9 turns 1 2 3 4 5 6 7 into 1 2 3 4 5 8 9.
TEST(AddressRecord, KeyTagsReplaceTheKeyEnd) {
  LoadRawBlock(AmsRawBlock().Bytes({52, 0x00, 0x77, 1, 2, 3, 4, 5, 6, 7}).Bytes({52, 0x00, 0x72, 8, 9, 0x70}).Block());
  ASSERT_TRUE(NextDecoded());
  ASSERT_TRUE(NextDecoded());
  EXPECT_EQ(Bytes(Current().key, 7), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 8, 9}));
  // Tags are counted, not altered bytes: 0x77, 0x72 and the empty 0x70 make three.
  EXPECT_EQ(address_decoder().key_changes, 3);
}

// The third record inherits the street type and the missing number from the second. Its 0x74 tag
// replaces the last four key bytes, and the 0xF3 now in the key is what turns the number key from
// all 0x00 to all 0xFF.
TEST(AddressRecord, RecordsWithoutANumberGetTheirNumberKey) {
  LoadRawBlock(AmsRawBlock()
                   .Bytes({52, 0x01, 0x64})                          // rural route
                   .Bytes({52, 0x00, 0x65})                          // street
                   .Bytes({52, 0x00, 0x74, 0xF3, 0x00, 0x12, 0x34})  // military class
                   .Block());
  const std::uint8_t expected[] = {0xFF, 0x00, 0xFF};
  for (std::uint8_t e : expected) {
    ASSERT_TRUE(NextDecoded());
    EXPECT_EQ(Bytes(Current().number_key, 5), std::vector<std::uint8_t>(5, e));
  }
}

// Each case has one cause of failure. The ZIP case first stores a ZIP Code and then asks for slot
// 1, which shows that filling one slot does not make the others valid.
TEST(AddressRecord, InvalidRecordsFailToDecode) {
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"tag 0xC0", {52, 0x00, 0xC0}},
      {"tag 0xE6", {52, 0x00, 0xE6}},
      {"flag tag 0x69", {52, 0x00, 0x69, 1}},
      {"flag tag 0x6A", {52, 0x00, 0x6A, 1}},
      {"street slot never filled", {52, 0x00, 0x80}},
      {"ZIP slot never filled", {52, 0x00, 0xFD, 0x01, 0x23, 0x45, 0xA1}},
      {"route slot never filled", {52, 0x00, 0xB0}},
      {"head of 64 or more", {64, 0x00}},
  };
  for (const auto& c : cases) {
    AmsRawBlock raw;
    raw.Bytes(c.bytes);
    LoadRawBlock(raw.Block());
    EXPECT_NE(decode_address_record(), 0) << c.what;
  }
}

// Each tail begins a record whose data would end behind the block. The decoder must refuse that
// record after it has decoded every filler record in front of it.
TEST(AddressRecord, NothingIsReadPastTheBlock) {
  // Items whose data would run past the 2,048 bytes, each in the last bytes.
  const std::vector<std::vector<std::uint8_t>> tails = {
      {52, 0x80, 0x05, 0x11},             // a name of 5 packed bytes
      {52, 0x02, 0x04, 0x01},             // a four-byte high number
      {52, 0x02, 0xF1, 0x05},             // a difference count of 15 skips 15 bytes
      {52, 0x00, 0x58, 0x33, 1},          // a secondary range
      {52, 0x00, 0xFD, 0x01},             // a ZIP Code
      {52, 0x00, 0x77, 1, 2},             // a key
      {52, 0x00, 0xF8, 0x00, 0x09, 'A'},  // a plain standard-form name
  };
  for (const auto& tail : tails) {
    std::vector<std::uint8_t> block(ADDRESS_BLOCK_SIZE, 0xFF);
    const std::size_t at = ADDRESS_BLOCK_SIZE - tail.size();
    std::size_t i = 0;
    // Fillers of two bytes cannot end at an odd offset. A tail of 5 bytes starts at 2043, so one
    // record of three bytes, with the single-byte tag 0xE5, leaves 2040 bytes for the pairs.
    if (at % 2 != 0) {  // one record of three bytes, then records of two up to the tail
      block[0] = 52;
      block[1] = 0;
      block[2] = 0xE5;
      i = 3;
    }
    for (; i < at; i += 2) {
      block[i] = 52;
      block[i + 1] = 0;
    }
    std::copy(tail.begin(), tail.end(), block.begin() + static_cast<std::ptrdiff_t>(at));
    LoadRawBlock(block);
    int decoded = 0;
    while (decode_address_record() == 0) ++decoded;
    // Integer division fits both cases: 2044 / 2 = 1022 pairs, and 2043 / 2 = 1021, which is one
    // long record and 1020 pairs.
    EXPECT_EQ(decoded, static_cast<int>(at / 2)) << static_cast<int>(tail[1]);
  }
}

// Records of two bytes fill all 2,048 bytes, so no 0xFF inside the block stops the loop. The call
// after the 1,024th record has to fail with the cursor still at 2048.
TEST(AddressRecord, AFullBlockEndsAtTheByteBehindIt) {
  std::vector<std::uint8_t> block(ADDRESS_BLOCK_SIZE);
  for (std::size_t i = 0; i < block.size(); i += 2) {
    block[i] = 52;
    block[i + 1] = 0;
  }
  LoadRawBlock(block);
  int decoded = 0;
  while (decode_address_record() == 0) ++decoded;
  EXPECT_EQ(decoded, 1024);
  EXPECT_EQ(address_decoder().cursor, 2048);
}

// Decoding only stores the suffix or unit number, and the text is looked up during expansion.
// These records must therefore decode and fail in the second step. Suffix 200 is valid in an
// earlier test, so 201 checks the value just above it.
TEST(AddressRecord, AnInvalidSuffixOrUnitFailsTheExpansion) {
  for (const std::vector<std::uint8_t>& bytes :
       {std::vector<std::uint8_t>{52, 0x00, 0xF1, 201}, {52, 0x00, 0xF2, 255}, {52, 0x00, 0xEF, 23}}) {
    AmsRawBlock raw;
    raw.Bytes(bytes);
    LoadRawBlock(raw.Block());
    ASSERT_EQ(decode_address_record(), 0);
    EXPECT_NE(expand_address_record(), 0) << static_cast<int>(bytes[2]);
  }
}

}  // namespace
}  // namespace zemmitt
