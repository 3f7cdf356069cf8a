// Numbers kept as packed BCD and as their decimal value.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "database/access/bcd_number.h"
#include "database/data_files/ews_street_name.h"

namespace {

// Both operands are packed, one digit per nibble: 0x0199 plus 1 carries twice and gives 0x0200.
// Eight digits are kept, so the carry out of 0x99999999 is lost.
TEST(BcdNumberTest, AddingCarriesEveryDigitAboveNine) {
  const struct {
    std::uint32_t start, amount, sum;
  } cases[] = {{0x0199, 1, 0x0200},
               {0x0950, 0x100, 0x1050},
               {0x9999, 1, 0x10000},
               {0x0000, 0, 0x0000},
               {0x0001, 0x0009, 0x0010},
               {0x99999999, 1, 0x00000000},
               {0x12345678, 0x11111111, 0x23456789}};
  for (const auto& c : cases) {
    BcdNumber number(c.start);
    number.Add(c.amount);
    EXPECT_EQ(number.Bcd(), c.sum) << std::hex << c.start << " + " << c.amount;
    // A number built from its packed form keeps a decimal value of 0 through an addition; only the
    // decrement tested further down brings it up to date.
    EXPECT_EQ(number.Decimal(), 0);
  }
}

// Characters that are not digits are skipped, and of a longer text the last eight digits count, so
// 123456789 leaves 23456789.
TEST(BcdNumberTest, TextsGiveTheirDigits) {
  const struct {
    std::string text;
    std::int32_t decimal;
    std::uint32_t bcd;
  } cases[] = {{" 12-3", 123, 0x123},
               {"0", 0, 0},
               {"", 0, 0},
               {"99999999", 99999999, 0x99999999},
               {"123456789", 23456789, 0x23456789},
               {"12345678901234567890", 34567890, 0x34567890}};
  for (const auto& c : cases) {
    const BcdNumber number(c.text);
    EXPECT_EQ(number.Decimal(), c.decimal) << c.text;
    EXPECT_EQ(number.Bcd(), c.bcd) << c.text;
  }
  BcdNumber number(" 12-3");
  EXPECT_EQ(number.Text(10), "0000000123");
  number.Add(1);
  EXPECT_EQ(number.Text(0), "124");
  // A width of 32 adds no padding here, and nibbles above nine are printed as hexadecimal letters.
  EXPECT_EQ(BcdNumber(0x00AB).Text(32), "AB");
  // The width is a minimum: three digits are not cut down to two.
  EXPECT_EQ(BcdNumber(0x0501).Text(2), "501");
}

TEST(BcdNumberTest, DecrementingStopsAtZero) {
  const struct {
    std::uint32_t start, result;
  } cases[] = {{0x0100, 0x0099}, {0x0001, 0x0000}, {0x0000, 0x0000}, {0x10000000, 0x09999999}};
  // A borrow runs through the zeros, so 0x0100 becomes 0x0099, and zero stays zero instead of
  // wrapping round.
  for (const auto& c : cases) {
    BcdNumber number(c.start);
    number.Decrement();
    EXPECT_EQ(number.Bcd(), c.result) << std::hex << c.start;
    EXPECT_GE(number.Decimal(), 0);
  }
  // After an addition the decimal value is taken from the packed form.
  BcdNumber number(0x0099);
  number.Add(1);
  number.Decrement();
  EXPECT_EQ(number.Bcd(), 0x0099u);
  EXPECT_EQ(number.Decimal(), 99);
  BcdNumber zero(0u);
  zero.Decrement();
  zero.Decrement();
  EXPECT_EQ(zero.Bcd(), 0u);
  EXPECT_EQ(zero.Decimal(), 0);
  EXPECT_EQ(zero.Text(4), "0000");
}

TEST(BcdNumberTest, ConversionsPlaceOneDigitPerNibble) {
  EXPECT_EQ(BcdNumber::BcdToDecimal(0x12345678), 12345678);
  // Nibbles are not checked for being digits: 0xF in the lowest place counts as 15.
  EXPECT_EQ(BcdNumber::BcdToDecimal(0x0000000F), 15);
  EXPECT_EQ(BcdNumber::DecimalToBcd(12345678), 0x12345678u);
  EXPECT_EQ(BcdNumber::DecimalToBcd(0), 0u);
  // A negative value has no packed form and gives 0, and of nine digits the highest is dropped.
  EXPECT_EQ(BcdNumber::DecimalToBcd(-5), 0u);
  EXPECT_EQ(BcdNumber::DecimalToBcd(123456789), 0x23456789u);
}

TEST(EwsStreetNameTest, ANameKeepsItsNumber) {
  const EwsStreetName name("MAIN", 7);
  const EwsStreetName copy(name);
  EXPECT_EQ(copy.Name(), "MAIN");
  EXPECT_EQ(copy.Number(), 7);
}

}  // namespace
