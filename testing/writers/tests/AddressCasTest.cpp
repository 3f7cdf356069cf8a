/*
 * Checks the address file writer by describing a very small directory, writing it and reading the
 * bytes back. Most tests start from OneStreet, change it if needed and pass it to WriteAddressCas,
 * whose result holds the bytes, the word ids and a layout of offsets. The tests follow the offsets
 * stored in the bytes and compare them with that layout, so the two must agree. The last test
 * passes descriptions that have to be refused with std::invalid_argument.
 */
#include <gtest/gtest.h>

#include "testing/address_cas.h"

namespace {

using testkit::AddressCas;
using testkit::CasLocation;
using testkit::CasPlus4Record;
using testkit::CasStreet;

// Reads four bytes, low byte first; at + 3 must lie inside b, as operator[] does not check. The
// top byte is cast before its shift because a byte promotes to int, where 0x80 or more shifted by
// 24 would reach the sign bit.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// The tests reach into this by index, as financeAreas[0].streets[0].locations[0].records[0], and
// expect its exact values, such as ZIP Code 12345 and add-on 1. Changing its shape or values
// changes the expected bytes, counts and offsets below.
AddressCas OneStreet() {
  AddressCas cas;
  CasLocation location;
  location.zip = 12345;
  CasPlus4Record record;
  record.carrierRoute = "C001";
  record.addOnLow = 1;
  location.records = {record};
  cas.financeAreas.push_back({true, 0, {CasStreet{"MAIN ST", 'M', {location}}}});
  return cas;
}

TEST(AddressCasWriterTest, WordIdsFollowTheNumberOrdinalAndTextRule) {
  // A number up to 999999 is its own id, leading zeros dropped. An ordinal n up to 499 gets
  // 1000001 + n, so 12TH is 1000013 and 499TH is 1000500, just below the first text id. The ending
  // need not suit the number: 1TH equals 1ST. Other words give -1 here.
  const std::pair<const char*, std::int32_t> words[] = {
      {"0", 0},        {"999999", 999999}, {"1000000", -1}, {"1ST", 1000002}, {"12TH", 1000013},
      {"499TH", 1000500}, {"500TH", -1},   {"1TH", 1000002}, {"ST", -1},      {"A1", -1}, {"0042", 42}};
  for (const auto& [word, id] : words) EXPECT_EQ(testkit::CasNumberOrOrdinalId(word), id) << word;

  AddressCas cas = OneStreet();
  cas.strings.words = {"ZEBRA", "1ST"};
  const testkit::WrittenAddressCas written = testkit::WriteAddressCas(cas);
  // Texts in byte order from 1000501: "1ST" (listed as a text), "MAIN", "ST", "ZEBRA".
  EXPECT_EQ(written.textIds.at("1ST"), 1000501);
  EXPECT_EQ(written.WordId("MAIN"), 1000502);
  EXPECT_EQ(written.WordId("ZEBRA"), 1000504);
  EXPECT_EQ(written.WordId("1ST"), 1000002);  // a name's word is an ordinal first
  // 12 needs no listed text because it is its own id; OAK is neither listed nor part of a street
  // name, so it gives -1.
  EXPECT_EQ(written.WordIds("MAIN 12 OAK"), (std::vector<std::int32_t>{1000502, 12, -1}));
}

TEST(AddressCasWriterTest, PrefixAndAreasFollowTheLayout) {
  const testkit::WrittenAddressCas written = testkit::WriteAddressCas(OneStreet());
  const auto& b = written.bytes;
  const auto& l = written.layout;
  EXPECT_EQ(std::string(b.begin() + 4, b.begin() + 8), "CASS");
  EXPECT_EQ(U32(b, 0), 4u);
  EXPECT_EQ(U32(b, 12), b.size());
  EXPECT_EQ(U32(b, 20), l.stringTable);
  EXPECT_EQ(U32(b, 24), l.zip4);
  EXPECT_EQ(U32(b, 28), l.cityState);
  EXPECT_EQ(l.stringTable, 32u);
  // The string-table area ends where the City-State block begins, and that
  // block where the ZIP+4 area begins.
  EXPECT_EQ(l.stringTable + U32(b, l.stringTable + 12), l.cityState);
  EXPECT_EQ(l.cityState + U32(b, l.cityState + 12), l.zip4);
  EXPECT_EQ(l.zip4 + U32(b, l.zip4 + 12), b.size());
  EXPECT_EQ(std::string(b.begin() + static_cast<std::ptrdiff_t>(l.zip4) + 8,
                        b.begin() + static_cast<std::ptrdiff_t>(l.zip4) + 12),
            "ZIP4");
  // Offsets stored in the ZIP+4 area's header count from the start of that area, not from the
  // start of the file.
  EXPECT_EQ(U32(b, l.zip4 + 16), l.finc - l.zip4);
  EXPECT_EQ(U32(b, l.zip4 + 20), l.uzip - l.zip4);

  // The one street: its FINC entry, finance header, street entry, phonetic
  // index and location record.
  const auto& area = l.financeAreas[0];
  // Three bases are in use: the FINC entry places the finance block from the ZIP+4 area, then the
  // location area and phonetic index from the street block, while the finance header places the
  // location area from its own block. Mixing them up gives wrong places even where the layout is
  // right.
  EXPECT_EQ(U32(b, l.finc + 20), area.block - l.zip4);
  EXPECT_EQ(U32(b, l.finc + 24), area.locationArea - area.streetBlock);
  EXPECT_EQ(U32(b, l.finc + 28), area.phoneticIndex - area.streetBlock);
  EXPECT_EQ(U32(b, area.block + 10), area.locationArea - area.block);
  const std::size_t entry = area.streets[0].entry;
  EXPECT_EQ(U32(b, entry), 1u << 30);  // two words, location records at 0
  EXPECT_EQ(U16(b, entry + 4), 1);
  EXPECT_EQ(U32(b, entry + 6), static_cast<std::uint32_t>(written.WordId("MAIN")));
  EXPECT_EQ(b[area.phoneticIndex], 'M');
  EXPECT_EQ(U16(b, area.phoneticIndex + 1), 1);
  const std::size_t record = area.streets[0].locations[0].record;
  EXPECT_EQ(U32(b, record), area.streets[0].locations[0].block - area.zip4Area);
  EXPECT_EQ(U32(b, record + 4), area.streets[0].locations[0].blockLength);
  EXPECT_EQ(U16(b, record + 12), 0xFFFF);
  // The ZIP Code takes three bytes, low byte first.
  EXPECT_EQ(b[record + 15] | (b[record + 16] << 8) | (b[record + 17] << 16), 12345);

  // ZIP Code 12345 has one ZIP entry: area 0, directory entry 0, one record.
  const std::size_t table = l.uzip + 20 + 6 * 12345;
  // The table has six bytes for each ZIP Code after a 20-byte head: a four-byte offset from
  // l.uzip, then a two-byte count. For 12345 that is 20 + 74070 = 74090 bytes into the section. A
  // ZIP Code with no data has all bits set in both fields.
  EXPECT_EQ(U16(b, table + 4), 1);
  const std::size_t zipEntry = l.uzip + U32(b, table);
  EXPECT_EQ(U16(b, zipEntry), 0);
  EXPECT_EQ(U16(b, zipEntry + 2), 0);
  EXPECT_EQ(b[zipEntry + 4], 1);
  EXPECT_EQ(b[zipEntry + 5], 0);
  EXPECT_EQ(U32(b, l.uzip + 20), 0xFFFFFFFFu);  // ZIP Code 0 has no data
  EXPECT_EQ(U16(b, l.uzip + 24), 0xFFFF);
}

TEST(AddressCasWriterTest, ZipPlus4RecordsArePackedMostSignificantBitFirst) {
  const testkit::WrittenAddressCas written = testkit::WriteAddressCas(OneStreet());
  const auto& location = written.layout.financeAreas[0].streets[0].locations[0];
  // S (5), route 4001, county 4095, district 0, finance 0, flags 0x040, add-on
  // 1 in the single form, then the end mark 6.
  testkit::BitWriter expected;
  // The fields up to the flags take 3 + 13 + 12 + 7 + 20 + 10 = 65 bits; the add-on's form bit,
  // its 14 bits and the end mark bring this to 83, so the block fills 11 bytes once aligned.
  expected.Bits(5, 3).Bits(4001, 13).Bits(4095, 12).Bits(0, 7).Bits(0, 20).Bits(0x040, 10);
  expected.Bit(false).Bits(1, 14).Bits(6, 3).AlignToByte();
  // The lengths must match first, since the comparison below runs over the expected bytes alone
  // and would not notice extra ones in the block.
  ASSERT_EQ(location.blockLength, expected.bytes().size());
  EXPECT_TRUE(std::equal(expected.bytes().begin(), expected.bytes().end(),
                         written.bytes.begin() + static_cast<std::ptrdiff_t>(location.block)));
  EXPECT_EQ(location.recordCount, 1u);
}

TEST(AddressCasWriterTest, PrefixBucketsPointAtTheFirstTextOfEachBucket) {
  testkit::CasStringTable strings;
  strings.words = {"A", "AB", "ABC", "ABD", "B", "9", "Z1"};
  const testkit::WrittenAddressCas written = testkit::WriteStringTableFile(strings, true);
  const auto& b = written.bytes;
  const std::size_t table = written.layout.prefixTable + 16;
  // A bucket number is three base-27 digits, with '@' as 0 and A to Z as 1 to 26. For A, B, C it
  // is 729 + 2 * 27 + 3 = 786.
  auto bucket = [](char c0, char c1, char c2) { return (c0 - 64) * 729 + (c1 - 64) * 27 + (c2 - 64); };
  // Gives the index of the first text in bucket k or a later one, so the texts of bucket k run
  // from start(k) up to, but not including, start(k + 1).
  auto start = [&](int k) { return static_cast<std::int32_t>(U32(b, table + 4 * static_cast<std::size_t>(k))); };
  // Texts in order: 9, A, AB, ABC, ABD, B, Z1 (indexes 0 to 6).
  EXPECT_EQ(start(0), 0);
  EXPECT_EQ(start(bucket('@', 'Z', 'Z')), 0);  // "9"
  EXPECT_EQ(start(bucket('A', '@', '@')), 1);
  EXPECT_EQ(start(bucket('A', 'B', '@')), 2);
  EXPECT_EQ(start(bucket('A', 'B', 'C')), 3);
  EXPECT_EQ(start(bucket('A', 'B', 'D')), 4);
  // No text begins with ABE, so this bucket already points at the next text, "B".
  EXPECT_EQ(start(bucket('A', 'B', 'E')), 5);
  EXPECT_EQ(start(bucket('B', '@', '@')), 5);
  EXPECT_EQ(start(bucket('Z', '@', 'Z')), 6);  // "Z1"
  EXPECT_EQ(start(bucket('Z', 'Z', 'Z')), 7);
  // One slot follows the 27 * 27 * 27 buckets and holds the number of texts, which closes the last
  // bucket.
  EXPECT_EQ(start(19683), 7);
}

TEST(AddressCasWriterTest, GeneratedRecordsJoinTheLocationsBlock) {
  AddressCas cas = OneStreet();
  // OAK has to be listed for the generated name keys to resolve; 3RD and 77 get their ids from the
  // number and ordinal rule.
  cas.strings.words = {"OAK"};
  cas.financeAreas[0].streets[0].locations[0].generateRecords = [](testkit::CasPlus4Sink& sink) {
    CasPlus4Record r;
    r.primary = testkit::CasRange{"N12W3456", "12 1/2", 0};
    r.nameKeys = testkit::CasKeys("OAK 3RD 77");
    for (int i = 0; i < 2000; ++i) {
      r.addOnLow = i;
      sink.Add(r);
    }
  };
  const testkit::WrittenAddressCas written = testkit::WriteAddressCas(cas);
  // The record listed by OneStreet is kept and the 2000 generated ones are added to it.
  EXPECT_EQ(written.layout.financeAreas[0].streets[0].locations[0].recordCount, 2001u);
}

TEST(AddressCasWriterTest, DescriptionsTheFormatCannotHoldAreRefused) {
  // Each change breaks one rule of a description that is otherwise accepted. The two size cases
  // use 256 and 16, the first counts that no longer fit in eight and four bits.
  const std::vector<std::pair<const char*, std::function<void(AddressCas&)>>> cases = {
      {"256 locations", [](AddressCas& c) { c.financeAreas[0].streets[0].locations.resize(256); }},
      {"16 name keys",
       [](AddressCas& c) {
         c.financeAreas[0].streets[0].locations[0].records[0].nameKeys = testkit::CasKeys("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16");
       }},
      {"unknown state", [](AddressCas& c) { c.cities.push_back({"TOWN", "", 77, false, false, 0, {}, {}, true}); }},
      {"record type", [](AddressCas& c) { c.financeAreas[0].streets[0].locations[0].records[0].type = 'X'; }},
      {"carrier route", [](AddressCas& c) { c.financeAreas[0].streets[0].locations[0].records[0].carrierRoute = "X001"; }},
      {"no phonetic key", [](AddressCas& c) { c.financeAreas[0].streets[0].phoneticKey = 0; }},
      {"generated record with an unknown word",
       [](AddressCas& c) {
         // This word can come to light only when the generator runs, so the writer has to check
         // generated records as well as listed ones.
         c.financeAreas[0].streets[0].locations[0].generateRecords = [](testkit::CasPlus4Sink& sink) {
           CasPlus4Record r;
           r.nameKeys = testkit::CasKeys("UNLISTED");
           sink.Add(r);
         };
       }},
      {"alias into another area from type 1",
       [](AddressCas& c) {
         // The copy gives the alias a second area to point into. It is made before the alias is
         // added, so only the first area holds the alias.
         c.financeAreas.push_back(c.financeAreas[0]);
         CasLocation alias;
         alias.type = 1;
         alias.aliases.push_back({{1, 0, 0, 1}, "MAIN ST", std::nullopt, ""});
         c.financeAreas[0].streets[0].locations.push_back(alias);
       }},
  };
  for (const auto& [name, change] : cases) {
    SCOPED_TRACE(name);
    // A fresh description for each case keeps one change from causing the next case's exception.
    AddressCas cas = OneStreet();
    change(cas);
    EXPECT_THROW(testkit::WriteAddressCas(cas), std::invalid_argument);
  }
}

}  // namespace
