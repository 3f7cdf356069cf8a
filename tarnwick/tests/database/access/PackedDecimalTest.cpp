// Packed decimal numbers and the input's ZIP Code and add-on readings.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "database/access/packed_decimal.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks numbers held two decimal digits to a byte, from packing and reading them to comparing
// them with the ZIP Code and add-on digits of the input. With an odd digit count the first digit
// sits in the low nibble of the first byte. In comparisons a nibble F matches any digit. The
// packers and the strict reader return 0 for success and 1 for a refusal, while the matchers
// return 1 for a match.
TEST(PackedDecimalTest, IntegersAndDigitTextsPack) {
  const struct {
    std::uint32_t value;
    int n;
    int result;
    Bytes bytes;
  } ints[] = {{1234, 5, 0, {0x00, 0x12, 0x34}},       {1234, 4, 0, {0x12, 0x34}},
              {1234, 6, 1, {0xAA, 0xAA, 0xAA, 0xAA}}, {7, 1, 0, {0x07, 0xAA, 0xAA, 0xAA}},
              {99999, 5, 0, {0x09, 0x99, 0x99}},      {5, 3, 0, {0x00, 0x05, 0xAA}}};
  for (const auto& c : ints) {
    // The 0xAA fill shows which bytes were written; the request for six digits is refused with all
    // four unchanged.
    Bytes out(4, 0xAA);
    EXPECT_EQ(IntToBcd(out.data(), c.value, c.n), c.result) << c.value << " n " << c.n;
    EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<long>(c.bytes.size())), c.bytes) << c.value;
    EXPECT_EQ(out[3], c.bytes.size() > 3 ? c.bytes[3] : 0xAA) << "nothing written past the digits";
  }
  // A character that is not a digit packs as nibble F, so "12A4" becomes 12 F4.
  const struct {
    std::string text;
    int n;
    int result;
    Bytes bytes;
  } texts[] = {{"12A4", 4, 0, {0x12, 0xF4}},
               {"5", 1, 0, {0x05}},
               {"1/3", 3, 0, {0x01, 0xF3}},
               {"12345678901", 11, 1, {0xAA}},
               {"?9", 2, 0, {0xF9}}};
  for (const auto& c : texts) {
    Bytes out(8, 0xAA);
    EXPECT_EQ(DigitTextToBcd(c.text.c_str(), out.data(), c.n), c.result) << c.text;
    EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<long>(c.bytes.size())), c.bytes) << c.text;
  }
}

TEST(PackedDecimalTest, PackedNumbersReadAsIntegers) {
  EXPECT_EQ(BcdToInt(0x1234), 1234);
  // Nibbles are not checked here: FF counts as 15 * 10 + 15.
  EXPECT_EQ(BcdToInt(0x00FF), 165);
  const struct {
    Bytes bytes;
    int n;
    int result;
    // For an odd n the first high nibble is skipped, so A1 with n 1 reads as 1. A bad nibble among
    // the n digits, as in 1A with n 2, is refused and leaves the output at -5.
    std::int32_t value;
  } strict[] = {{{0x01, 0x23}, 3, 0, 123},
                {{0x01, 0x23}, 4, 0, 123},
                {{0x1A}, 2, 1, -5},
                {{0x12}, 9, 1, -5},
                {{0xA1}, 1, 0, 1},
                {{0x0B, 0x12}, 3, 1, -5},
                {{0x12, 0x34, 0x56, 0x78}, 8, 0, 12345678}};
  for (const auto& c : strict) {
    std::int32_t out = -5;
    EXPECT_EQ(BcdToIntStrict(c.bytes.data(), out, c.n), c.result) << c.n;
    EXPECT_EQ(out, c.value) << c.n;
  }
  // Trailing F nibbles are dropped as padding, so 123FFF gives 123, but an F between digits counts
  // as 15: 1F2 is 100 + 150 + 2.
  const struct {
    std::uint32_t padded;
    std::int32_t value;
  } padded[] = {{0x123FFF, 123}, {0x000123, 123}, {0xFFFFFFFF, 0}, {0x1F2, 252}, {0x0FFFFFFF, 0}, {0x999999, 999999}};
  for (const auto& c : padded) EXPECT_EQ(PaddedBcdToInt(c.padded), c.value) << std::hex << c.padded;
}

TEST(PackedDecimalTest, DigitsMatchWithWildNibblesOnEitherSide) {
  // Only the last n nibbles count: 91 23 matches 01 23 for n 3 because the 9 lies outside them.
  const struct {
    Bytes a, b;
    int n;
    int match;
  } cases[] = {{{0x01, 0x23}, {0x01, 0x23}, 3, 1},
               {{0x01, 0x23}, {0x0F, 0x23}, 3, 1},
               {{0x01, 0x23}, {0x01, 0x24}, 3, 0},
               {{0x91, 0x23}, {0x01, 0x23}, 3, 1},
               {{0x12, 0x3F}, {0x12, 0x39}, 4, 1},
               {{0x12, 0x34}, {0xF2, 0x35}, 4, 0},
               {{0x12}, {0x13}, 1, 0}};
  for (const auto& c : cases) EXPECT_EQ(PackedDigitsMatch(c.a.data(), c.b.data(), c.n), c.match);
}

// Any first-three reading may pair with any last-two reading, so these lists admit 1?3 or 987
// followed by 45 or 6?. The only add-on pattern is 123?.
InputZipReadings Readings() {
  InputZipReadings readings;
  readings.present = 1;
  readings.firstThree[0][0] = 0x01;
  readings.firstThree[0][1] = 0xF3;  // 1?3
  readings.firstThree[1][0] = 0x09;
  readings.firstThree[1][1] = 0x87;  // 987
  readings.firstThreeCount = 2;
  readings.lastTwo[0] = 0x45;
  readings.lastTwo[1] = 0x6F;
  readings.lastTwoCount = 2;
  readings.addOns[0][0] = 0x12;
  readings.addOns[0][1] = 0x3F;
  readings.addOnCount = 1;
  return readings;
}

TEST(PackedDecimalTest, ZipCodesAndAddOnsMatchTheInputsReadings) {
  const InputZipReadings readings = Readings();
  // 17361 matches through 1?3 and 6?, while 98770 fails because 70 fits neither 45 nor 6?.
  const struct {
    std::uint32_t zip;
    int match;
  } zips[] = {{10345, 1}, {19345, 1}, {17361, 1}, {12345, 1}, {12445, 0},
              {98760, 1}, {98745, 1}, {98770, 0}, {10346, 0}};
  for (const auto& c : zips) EXPECT_EQ(MatchesInputZipNumber(readings, c.zip), c.match) << c.zip;
  const std::uint8_t packed[3] = {0x01, 0x53, 0x45};
  EXPECT_EQ(MatchesInputZip(readings, packed), 1);
  const struct {
    std::uint32_t addOn;
    int match;
  } addOns[] = {{1230, 1}, {1239, 1}, {1240, 0}, {2230, 0}};
  for (const auto& c : addOns) EXPECT_EQ(MatchesInputAddOnNumber(readings, c.addOn), c.match) << c.addOn;
  // Wild nibbles work on the directory's side too, so FF FF matches the add-on 123?.
  const std::uint8_t wild[2] = {0xFF, 0xFF};
  EXPECT_EQ(MatchesSecondaryRange(readings, wild), 1);

  // With present at 0 nothing matches, whatever the lists still hold.
  InputZipReadings absent = readings;
  absent.present = 0;
  EXPECT_EQ(MatchesInputZipNumber(absent, 10345), 0);
  EXPECT_EQ(MatchesInputZip(absent, packed), 0);
  EXPECT_EQ(MatchesInputAddOnNumber(absent, 1230), 0);
  EXPECT_EQ(MatchesSecondaryRange(absent, wild), 0);

  InputZipReadings damaged = readings;
  damaged.firstThreeCount = 1000;
  // A negative count leaves no last-two readings, so 10345 fails although 103 fits 1?3.
  damaged.lastTwoCount = -3;
  EXPECT_EQ(MatchesInputZipNumber(damaged, 10345), 0) << "counts beyond the lists are cut to them";
}

}  // namespace
