// House numbers with unreadable digits against a street's span, its range
// entries and the secondary ranges behind them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "database/open/ams_database.h"
#include "street/numbers/unknown_digits.h"
#include "street_data_fixture.h"

namespace tarnwicktest {
namespace {

// A reading of d digits with its alternatives as packed BCD values.
NumberReading NumberReadingOf(std::int32_t digits, std::vector<std::uint32_t> values) {
  NumberReading reading;
  reading.digitCount = digits;
  for (const std::uint32_t value : values) {
    NumberAlternative alternative;
    for (int i = (digits + 1) / 2 - 1; i >= 0; --i)
      alternative.bcd.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    reading.alternatives.push_back(alternative);
  }
  return reading;
}

TEST(UnknownDigitsTest, NumbersWithUnknownDigitsAgainstTheStreetsSpan) {
  NumberReading passedOver = NumberReadingOf(3, {0x150});
  passedOver.alternatives[0].firstCharacter = '0';
  passedOver.alternatives[0].flags = 0x80;
  const struct {
    std::vector<NumberReading> readings;
    std::uint32_t lowest, highest;
    int fits;
    std::int32_t unknown;  // unknown count of the first reading
  } cases[] = {
      {{NumberReadingOf(3, {0x1F5})}, 0x100, 0x199, 1, 1},
      {{NumberReadingOf(3, {0x1F5})}, 0x200, 0x299, 0, 1},
      {{NumberReadingOf(3, {0x150})}, 0x100, 0x199, 1, 0},
      {{NumberReadingOf(3, {0x250})}, 0x100, 0x199, 0, 0},
      // Three unknown digits give up the reading's later alternatives.
      {{NumberReadingOf(3, {0xFFF, 0x123})}, 0x100, 0x150, 0, 3},
      {{NumberReadingOf(3, {0xFF1, 0x123})}, 0x100, 0x150, 1, 0},
      // The leading digit is tried only between the span's.
      {{NumberReadingOf(3, {0xF50})}, 0x300, 0x1000, 1, 1},
      {{NumberReadingOf(4, {0xF500})}, 0x100, 0x999, 0, 1},
      {{passedOver}, 0x100, 0x199, 0, 0},
      {{NumberReadingOf(3, {0x999}), NumberReadingOf(3, {0x1F0})}, 0x100, 0x199, 1, 0},
  };
  for (const auto& c : cases) {
    StreetSearchInput input;
    input.readings = c.readings;
    StreetPoolHeader header;
    header.lowest = c.lowest;
    header.highest = c.highest;
    EXPECT_EQ(HouseNumberWithinStreet(input, header), c.fits) << std::hex << c.lowest;
    EXPECT_EQ(input.readings[0].unknownCount, c.unknown) << std::hex << c.lowest;
  }
}

testkit::DirectoryDescription UnknownDigitsDirectory() {
  // Street 0: two ranges of four digits without lists. Street 1: one
  // range of three digits with two secondary ranges. Street 2: the same
  // with one secondary range. Street 3: two ranges that both fit.
  testkit::StreetRecord thousands{};
  thousands.ranges = {{.numbers = testkit::GrossNumbers0(0x1000, 0x1999), .addOn = 1},
                      {.numbers = testkit::GrossNumbers0(0x3000, 0x3100), .addOn = 2}};
  testkit::StreetRecord listed{};
  listed.ranges = {{.numbers = testkit::GrossNumbers0(0x100, 0x199),
                    .subRanges = {{0x100, 0x139, 0x30, 0, 1}, {0x160, 0x162, 0x30, 0, 2}}}};
  testkit::StreetRecord both{};
  both.ranges = {{.numbers = testkit::GrossNumbers0(0x100, 0x199), .subRanges = {{0x100, 0x199, 0x30, 0, 1}}},
                 {.numbers = testkit::GrossNumbers0(0x150, 0x159), .subRanges = {{0x150, 0x159, 0x30, 0, 1}}}};
  testkit::StreetRecord twice{};
  twice.ranges = {{.numbers = testkit::GrossNumbers0(0x1000, 0x1999)},
                  {.numbers = testkit::GrossNumbers0(0x2000, 0x2999)}};
  testkit::DirectoryStreetBlock block;
  block.streets = {{{{"A"}}, {thousands}}, {{{"B"}}, {listed}}, {{{"C"}}, {both}}, {{{"D"}}, {twice}}};
  testkit::DirectoryDescription d;
  d.zips = {{.zip = 15201, .streets = testkit::DirectoryStreetData{.block = block}}};
  return d;
}

TEST(UnknownDigitsTest, UnknownDigitsResolvedByTheRangeEntries) {
  const WrittenStreetData data(UnknownDigitsDirectory(), false);
  AmsDatabase engine(nullptr);
  ASSERT_NE(engine.SelectZipStreetHeader(15201), nullptr);
  const struct {
    std::int32_t street;
    std::int32_t digits;
    std::uint32_t value;
    int result;
    std::uint32_t completed;
    std::uint8_t lowUnknown;
  } cases[] = {
      {0, 4, 0xF150, 1, 0x1150, 0},  // the thousands from the only range whose low end fits
      {3, 4, 0xF150, 0, 0xF150, 0},  // two ranges take it
      {0, 3, 0xF50, 0, 0xF50, 0},    // three digits where the ranges have four
      {1, 3, 0x1F5, 1, 0x105, 1},    // the tens from the one secondary range that takes them
      {2, 3, 0x1F5, 0, 0x1F5, 1},    // two entries' secondary ranges take them
      {1, 3, 0x15F, 0, 0x15F, 1},    // an unknown units digit
  };
  for (const auto& c : cases) {
    StreetSearchInput input;
    input.readings = {NumberReadingOf(c.digits, {c.value})};
    StreetPoolHeader span;
    span.lowest = 0x100;
    span.highest = 0x9999;
    HouseNumberWithinStreet(input, span);
    std::int32_t records = 0, entries = 0;
    const std::uint8_t* first = engine.GetDetailRecord(engine.GetStreetListRecord(c.street, records, 0), entries);
    ASSERT_NE(first, nullptr);
    std::uint32_t value = c.value;
    std::uint8_t lowUnknown = 0;
    EXPECT_EQ(ResolveUnknownDigits(engine, value, first, entries, 0, lowUnknown, input), c.result)
        << std::hex << c.value;
    EXPECT_EQ(value, c.completed) << std::hex << c.value;
    EXPECT_EQ(lowUnknown, c.lowUnknown) << std::hex << c.value;
  }
}

TEST(UnknownDigitsTest, UnknownLowDigitsAgainstSecondaryRanges) {
  const WrittenStreetData data(UnknownDigitsDirectory(), false);
  AmsDatabase engine(nullptr);
  ASSERT_NE(engine.SelectZipStreetHeader(15201), nullptr);
  std::int32_t records = 0, entries = 0, count = 0;
  const std::uint8_t* entry = engine.GetDetailRecord(engine.GetStreetListRecord(1, records, 0), entries);
  ASSERT_NE(entry, nullptr);
  const std::uint8_t* secondary = engine.GetStreetRecordSlot(entry, count);
  ASSERT_EQ(count, 2);
  const struct {
    std::uint32_t value;
    int result;
    std::uint32_t completed;
  } cases[] = {{0x1F5, 1, 0x105}, {0x10F, -1, 0x10F}, {0x15F, 0, 0x15F}, {0x2F5, 0, 0x2F5}, {0xF5, 0, 0xF5}};
  for (const auto& c : cases) {
    StreetSearchInput input;
    input.readings = {NumberReadingOf(3, {c.value})};
    StreetPoolHeader span;
    span.lowest = 0x100;
    span.highest = 0x999;
    HouseNumberWithinStreet(input, span);
    std::uint32_t low12 = c.value;
    EXPECT_EQ(ResolveUnknownLowDigits(engine, low12, secondary, count, 0, input), c.result) << std::hex << c.value;
    EXPECT_EQ(low12, c.completed) << std::hex << c.value;
  }
}

}  // namespace
}  // namespace tarnwicktest
