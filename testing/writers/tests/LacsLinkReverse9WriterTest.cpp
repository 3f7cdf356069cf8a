// The LACSLink address-change writer against hand-made bytes of the
// format: a reverse-nine record's numbers, the packed texts of its
// component files, and the bit table of a confirmed point.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "testing/lacslink_reverse9_writer.h"

namespace {

std::uint64_t ReadBigEndian(const std::string& bytes, std::size_t at, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

TEST(LacsLinkReverse9WriterTest, ARangeBecomesItsRecordAndComponents) {
  testkit::LacsLinkAddressChangeSet set;
  testkit::LacsLinkRange r;
  r.zip4 = "123451234";
  r.recordType = 'F';
  r.preDirectional = "N";
  r.streetName = "ABC";
  r.primaryLow = "12";
  r.primaryHigh = "34";
  r.primaryOddEven = 'O';
  r.secondaryDescriptor = "APT";
  r.secondaryLow = "5";
  r.secondaryHigh = "5";
  r.secondaryOddEven = 'E';
  r.suffix = "ST";
  r.postDirectional = "SW";
  r.addOnLow = 1234;
  r.addOnHigh = 1240;
  r.lastLine = "L00001";
  r.carrierRoute = "C001";
  set.ranges = {r};
  const auto files = testkit::LacsLinkAddressChangeFiles(set);
  const std::string& record = files.at("llk_rv9.esd");
  ASSERT_EQ(record.size(), 26u);
  EXPECT_EQ(ReadBigEndian(record, 0, 4), 123451234u);
  // Record numbers: primary 12 is 1 and 34 is 2, secondary 5 is 1, APT 1,
  // ST 1, L00001 1, C001 1, ABC 1.
  EXPECT_EQ(ReadBigEndian(record, 4, 8), 1 + 7 * (2 + 9 * (1 + 200000 * (1 + 25 * (3 + 4 * (1 + 420000ull * 1234))))));
  EXPECT_EQ(ReadBigEndian(record, 12, 8), 7 + 9 * (1 + 210 * (2 + 4 * (1 + 200000 * (2 + 420000ull * 1240)))));
  EXPECT_EQ(ReadBigEndian(record, 20, 6), 1 + 35000 * (1 + 2000ull * 1));
  // "ABC" is the word 14 x 1600 + 15 x 40 + 16; the rest are blanks.
  const std::string& names = files.at("llk_nam.dat");
  ASSERT_EQ(names.size(), 19u);
  EXPECT_EQ(ReadBigEndian(names, 0, 2), 23016u);
  EXPECT_EQ(names.substr(2), std::string(17, '\0'));
  EXPECT_EQ(files.at("llk_pno.dat").size(), 14u);
  EXPECT_EQ(files.at("llk_sno.dat").size(), 6u);
  // "ST " is 32 x 1600 + 33 x 40 + 0, the last blank one byte.
  EXPECT_EQ(files.at("llk_suf.dat"), std::string("\xCD\x28\0", 3));
}

TEST(LacsLinkReverse9WriterTest, AConfirmedPointSetsNineBits) {
  testkit::LacsLinkAddressChangeSet set;
  set.bitTableBytes = 1u << 20;
  set.confirmed = {{"123451234", "104", "", ""}};
  const std::string table = testkit::LacsLinkAddressChangeFiles(set).at("llk.hsa");
  ASSERT_EQ(table.size(), 1u << 20);
  int bits = 0;
  for (const char byte : table) bits += __builtin_popcount(static_cast<unsigned>(static_cast<std::uint8_t>(byte)));
  // Nine windows, almost surely nine distinct bits in a megabyte.
  EXPECT_EQ(bits, 9);
}

}  // namespace
