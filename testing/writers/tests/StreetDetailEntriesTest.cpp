// Detail entries of every record type in a ZIP Code's street data, checked
// byte by byte against the entry layouts.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "testing/directory_writer.h"

namespace {

using testkit::ByteVector;

std::uint32_t DetailBe32(const ByteVector& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
         static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

ByteVector EntryBytes(const ByteVector& b, std::size_t at, std::size_t n) {
  return ByteVector(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
}

TEST(StreetDetailEntriesTest, EachTypesEntriesFollowTheirLayout) {
  EXPECT_EQ(testkit::GridNumber("N12W34"), (std::array<std::uint8_t, 10>{0, 0, 0, 0, 10, 1, 2, 12, 3, 4}));
  EXPECT_THROW(testkit::GridNumber("X1"), std::invalid_argument);
  EXPECT_EQ(testkit::RangeExtension(0x123, 0x456), (std::array<std::uint8_t, 3>{0x23, 0x61, 0x45}));
  EXPECT_THROW(testkit::RangeExtension(0x1000, 0), std::invalid_argument);

  testkit::StreetRecord grid{.grossType = 1};
  grid.ranges = {{.numbers = testkit::GrossNumbers1(testkit::GridNumber("N1W5"), testkit::GridNumber("S12W99")),
                  .addOn = 0x0102,
                  .flags = 0x30}};
  testkit::StreetRecord text{.grossType = 2};
  text.ranges = {{.numbers = testkit::GrossNumbers2("12A", "12F"),
                  .addOn = 0x0304,
                  .flags = 0x14,
                  .extensionBytes = testkit::RangeExtension(5, 20)}};
  testkit::StreetRecord filler{};
  filler.ranges = {{.numbers = testkit::FillerNumbers0(), .addOn = 0x0506, .extension = 0x1C}};
  testkit::StreetRecord fraction{.grossType = 3};
  fraction.ranges = {{.numbers = testkit::GrossNumbers3(1, 0x12, 0, 0x99),
                      .flags = 0x20,
                      .subRanges = {{0x012, 0x050, 0x20, 0x40, 0x07}}}};
  // Cross-referenced to record 2 (the filler's), through 1 + 1.
  testkit::StreetRecord referenced{.grossType = 3, .baseFirst = 1, .baseSecond = 1, .flags = 0x80};
  testkit::DirectoryStreetBlock block;
  block.streets = {
      {{{"GRID"}}, {grid}}, {{{"TEXT"}}, {text}}, {{{"FILL"}}, {filler}}, {{{"FRAC"}}, {fraction, referenced}}};
  testkit::DirectoryDescription d;
  d.zips = {{.zip = 15201, .streets = testkit::DirectoryStreetData{.block = block}}};
  const auto files = testkit::DirectoryWriter(d).Files();
  const ByteVector& index = files.at("str/strref.ndx");
  const std::size_t entry = 298 + 34 * 15201;
  const ByteVector data =
      EntryBytes(files.at("str/strbin.001"), DetailBe32(index, entry), DetailBe32(index, entry + 4));
  const std::size_t ranges = DetailBe32(data, 24);
  // Type 1: add-on, list count, flags, marks, then two five-byte grid numbers.
  EXPECT_EQ(EntryBytes(data, ranges, 16), (ByteVector{0x01, 0x02, 0, 0, 0x30, 0, 0, 0, 0, 0xA1, 0xC5,  //
                                                      0, 0, 0xB1, 0x2C, 0x99}));
  // Type 2: ten codes each, '0' on the left, and the unit range extension.
  const ByteVector low = testkit::TarnwickCodes("000000012A"), high = testkit::TarnwickCodes("000000012F");
  ByteVector textEntry = {0x03, 0x04, 0, 0, 0x14, 0xC0};
  textEntry.insert(textEntry.end(), low.begin(), low.end());
  textEntry.insert(textEntry.end(), high.begin(), high.end());
  textEntry.insert(textEntry.end(), {0x05, 0x40, 0x01});
  EXPECT_EQ(EntryBytes(data, ranges + 16, 29), textEntry);
  // Type 0 filler: bytes 6-12 all 0x1C, the last the extension's first.
  EXPECT_EQ(EntryBytes(data, ranges + 45, 15),
            (ByteVector{0x05, 0x06, 0, 0, 0, 0xC0, 0x1C, 0x1C, 0x1C, 0x1C, 0x1C, 0x1C, 0x1C, 0, 0}));
  // Type 3 with a secondary list: the list's index (big-endian) and count
  // (little-endian), the sector byte, the fraction marks before each end.
  EXPECT_EQ(EntryBytes(data, ranges + 60, 14), (ByteVector{0, 0, 1, 0, 0x20, 0, 1, 0, 0, 0x12, 0, 0, 0, 0x99}));
  // Its list entry: parity and low, flags and high, the add-on's last digits.
  EXPECT_EQ(EntryBytes(data, DetailBe32(data, 32), 5), (ByteVector{0x20, 0x12, 0x40, 0x50, 0x07}));
  // The records: the cross-referenced one names its base by two words and
  // has no entries of its own.
  const std::size_t records = DetailBe32(data, 12);
  EXPECT_EQ(EntryBytes(data, records + 3 * 17, 13), (ByteVector{0, 0x30, 0x40, 0, 0, 0, 0, 60, 0, 0, 0, 1, 0}));
  EXPECT_EQ(EntryBytes(data, records + 4 * 17, 13), (ByteVector{0, 0x30, 0, 1, 0, 1, 0, 74, 0, 0, 0x80, 0, 0}));
}

}  // namespace
