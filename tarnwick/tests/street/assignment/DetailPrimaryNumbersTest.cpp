// The primary number a detail record names, printed by the owning record's
// type, and the delivery point read from the end of a primary-number text.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "street/assignment/detail_primary_numbers.h"

namespace {

// A detail record of 12 bytes with the number bytes from byte 6.
std::vector<std::uint8_t> PrimaryDetail(std::vector<std::uint8_t> number, std::size_t size = 16) {
  std::vector<std::uint8_t> d(std::max(size, number.size() + 6), 0);
  std::copy(number.begin(), number.end(), d.begin() + 6);
  d.resize(size);
  return d;
}

// The six-bit codes of a range text, padded on the left with '0' to ten.
std::vector<std::uint8_t> PrimaryRangeText(const std::string& codes) {
  std::vector<std::uint8_t> t(10 - codes.size(), '0');
  t.insert(t.end(), codes.begin(), codes.end());
  return t;
}

TEST(DetailPrimaryNumbersTest, NumbersPrintedByRecordType) {
  const struct {
    int type;
    std::vector<std::uint8_t> detail;
    std::optional<std::string> text;
  } cases[] = {
      {0, PrimaryDetail({0x1C, 0x1C, 0x1C, 0x1C}), "0"},
      {0, PrimaryDetail({0x00, 0x12, 0x34, 0x1C}), "1234"},
      {0, PrimaryDetail({0x12, 0xFF, 0xFF, 0x00}), "12"},      // padded with unreadable nibbles
      {0, PrimaryDetail({0x00, 0x12}, 9), std::nullopt},       // too short for its field
      {3, PrimaryDetail({0x01, 0x00, 0x01, 0x23}), "123 1/2"},
      {3, PrimaryDetail({0x00, 0x00, 0x01, 0x23}), "123"},
      {1, PrimaryDetail({0xC1, 0x80, 0xA7, 0x89, 0x50}), "W180N78950"},
      {1, PrimaryDetail({0xB1, 0x2D, 0x45, 0x67, 0x89}), "S12E456789"},
      {1, PrimaryDetail({0xE1, 0x00, 0x00, 0x00, 0x00}), std::nullopt},  // nibble 14 is no character
      {2, PrimaryDetail(PrimaryRangeText({'1', '2', 1}), 26), "12A"},
      {2, PrimaryDetail({28, 28, 28, 28, 28, 28, '7', 28, 2, 3}, 26), "7 BC"},
      {2, PrimaryDetail(PrimaryRangeText({'1'}), 12), std::nullopt},
      {4, PrimaryDetail({0x00, 0x12, 0x34, 0x00}), std::nullopt},
  };
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    EXPECT_EQ(DetailPrimaryNumberText(cases[k].detail, cases[k].type), cases[k].text) << k;
  }
}

TEST(DetailPrimaryNumbersTest, DeliveryPointsFromTheEndOfTheText) {
  const struct {
    std::string text;
    std::int32_t deliveryPoint;
  } cases[] = {{"12A", 12}, {"7", 7}, {"A", 99}, {"", -1}, {"1234", 34}, {"1205", 5}, {"12AB", 12}, {"W180N78950", 50}};
  for (const auto& c : cases) EXPECT_EQ(PrimaryTextDeliveryPoint(c.text), c.deliveryPoint) << c.text;
}

}  // namespace
