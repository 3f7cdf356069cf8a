// Character-class tables, collation codes and byte order.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/chartables.h"

namespace zemmitt {
namespace {

// Collects the characters in ascending code order from 0 to 127, so the strings expected below
// must be written in ASCII order. Entries from 128 up are not looked at.
std::string NonZeroEntries(const std::uint8_t* table) {
  std::string characters;
  for (int c = 0; c < 128; ++c) {
    if (table[c] != 0) characters += static_cast<char>(c);
  }
  return characters;
}

TEST(SeparatorTables, MarkTheDelimitersOfEachKind) {
  EXPECT_EQ(NonZeroEntries(separator_table(0)), " !\"#$%&'()*+,-./:;<=>?@`|");
  EXPECT_EQ(NonZeroEntries(separator_table(1)), " #%-./");
  EXPECT_EQ(NonZeroEntries(separator_table(2)), " ");
  // A kind of -1 gives the same result as kind 2: the blank is the sole delimiter.
  EXPECT_EQ(NonZeroEntries(separator_table(-1)), " ");
  EXPECT_EQ(delimiter_table(1), separator_table(1));
}

TEST(SeparatorTables, CarryTheTokenizerClasses) {
  const std::uint8_t* delivery = separator_table(0);
  EXPECT_EQ(delivery[' '], CC_SEPARATOR);
  EXPECT_EQ(delivery['|'], CC_SEPARATOR);
  EXPECT_EQ(delivery['&'], CC_SINGLE);
  EXPECT_EQ(delivery['`'], CC_DROPPED);
  EXPECT_EQ(delivery['-'], CC_HYPHEN);
  EXPECT_EQ(delivery['.'], CC_POINT);
  EXPECT_EQ(delivery['/'], CC_FRACTION_OR_STOP);
  EXPECT_EQ(delivery['A'], CC_WORD);
  const std::uint8_t* third = separator_table(1);
  EXPECT_EQ(third['%'], CC_FRACTION);
  EXPECT_EQ(third['#'], CC_GLUED_SINGLE);
  EXPECT_EQ(third['.'], CC_POINT);
}

TEST(Collation, SortsLikeTheDataFiles) {
  // The two high ranges count from their first byte: 0xC1 gives 0 and 0xDA gives 0xDA - 0xC1 = 25,
  // and likewise 0xE1 gives 0 and 0xFA gives 25.
  struct {
    unsigned char character;
    std::uint8_t code;
  } const cases[] = {
      {'A', 0xC1}, {'J', 0xD1}, {'S', 0xE2}, {'Z', 0xE9}, {'a', 0x81}, {'z', 0xA9}, {'0', 0xF0},
      {'9', 0xF9}, {' ', 0x40}, {'-', 0x6D}, {'_', 0xFF}, {'^', 0xFF}, {'~', 0xFF}, {'[', 0xAD},
      {']', 0xBD}, {'{', 0x8B}, {'}', 0x9B}, {'#', 0x7B}, {'/', 0x61}, {'&', 0x50}, {0x00, 0x00},
      {0x1F, 0x1F}, {0x7F, 0xFF}, {0x80, 0xFF}, {0xC0, 0xFF}, {0xC1, 0}, {0xDA, 25}, {0xE1, 0},
      {0xFA, 25}, {0xDB, 0xFF}, {0xFF, 0xFF},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(collation_code(c.character), c.code) << "character " << static_cast<int>(c.character);
  }
  // Keys built from collation codes sort digits after letters, as the files do.
  EXPECT_LT(collation_code('Z'), collation_code('0'));
  // The blank (0x40) sorts before letters (from 0xC1), so a shorter name padded with blanks comes
  // before a longer one with the same start.
  EXPECT_LT(collation_code(' '), collation_code('A'));
}

TEST(ByteOrder, ReversesOnlyForeignOrders) {
  // The expected bytes hold for a little-endian machine, so the test stops here on another one.
  ASSERT_TRUE(machine_is_little_endian());
  ASSERT_FALSE(machine_is_big_endian());
  const unsigned char original[4] = {1, 2, 3, 4};
  unsigned char bytes[4];
  std::memcpy(bytes, original, 4);
  convert_byte_order(bytes, 4, BYTE_ORDER_LITTLE);
  EXPECT_EQ(std::memcmp(bytes, original, 4), 0);
  convert_byte_order(bytes, 4, BYTE_ORDER_BIG);
  EXPECT_EQ(std::memcmp(bytes, "\x04\x03\x02\x01", 4), 0);
  std::memcpy(bytes, original, 4);
  // BYTE_ORDER_OTHER reverses the bytes just as the big-endian order does.
  convert_byte_order(bytes, 4, BYTE_ORDER_OTHER);
  EXPECT_EQ(std::memcmp(bytes, "\x04\x03\x02\x01", 4), 0);
  std::memcpy(bytes, original, 4);
  // A length of 2 swaps the first two bytes and leaves the other two in place.
  convert_byte_order(bytes, 2, BYTE_ORDER_BIG);
  EXPECT_EQ(std::memcmp(bytes, "\x02\x01\x03\x04", 4), 0);
  // A null pointer must be accepted; reaching the end of the test is the check.
  convert_byte_order(nullptr, 4, BYTE_ORDER_BIG);
}

TEST(CharacterHooks, LeaveTheirInputUnchanged) {
  char text[] = "MAIN ST";
  // The terminator is left out of the length, so seven characters are passed.
  ebcdic_to_ascii(text, sizeof text - 1);
  EXPECT_STREQ(text, "MAIN ST");
  EXPECT_EQ(to_host_char('Q'), 'Q');
}

}  // namespace
}  // namespace zemmitt
