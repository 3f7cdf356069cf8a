/*
 * Checks the bit patterns that the packed number writer appends, form by form. Each
 * PackedNumberWriter call, chained or not, adds its bits to the BitWriter the writer was built on,
 * in call order. The byte view fills up the last byte with zero bits, so the bit count is checked
 * beside it.
 */
#include <gtest/gtest.h>

#include "testing/packed_numbers.h"

namespace {

using testkit::BitWriter;
using testkit::PackedNumberWriter;

// The bits of each form, spelled out from the format.
TEST(PackedNumberWriterTest, FormsAsBits) {
  BitWriter b;
  PackedNumberWriter w(b);
  w.RangeHead(2, true);  // 10 1
  w.Plain(12);           // 0 0011 1100
  EXPECT_EQ(b.bitCount(), 12u);
  EXPECT_EQ(b.bytes(), (std::vector<std::uint8_t>{0b10100011, 0b11000000}));

  BitWriter p;
  PackedNumberWriter(p).Pair(PackedNumberWriter::NumberPart(5), PackedNumberWriter::LetterPart('C'));
  // 10, 0 00000101, 1 00010
  EXPECT_EQ(p.bitCount(), 17u);
  EXPECT_EQ(p.bytes(), (std::vector<std::uint8_t>{0b10000000, 0b10110001, 0b00000000}));

  BitWriter s;
  // In a word the flag 0 marks a five-bit letter and 1 an eight-bit character code, so A1 takes 6
  // + 9 bits after its head.
  PackedNumberWriter(s).Sectioned().Letter('B').Separator('-').CommonFraction(1).Word("A1").End();
  // 11, 010 00001, 110 01, 100 0001, 011 0010 0 00000 1 00110001, 111
  EXPECT_EQ(s.bitCount(), 2u + 8 + 5 + 7 + 7 + 6 + 9 + 3);
  EXPECT_EQ(s.bytes(), (std::vector<std::uint8_t>{0b11010000, 0b01110011, 0b00000101, 0b10010000, 0b00010011,
                                                  0b00011110}));
}

TEST(PackedNumberWriterTest, NumberCodesAndFractionTable) {
  BitWriter b;
  // The length field holds the bit count less one: 16 bits is 1111, and 17 needs the wider code
  // with 10000.
  PackedNumberWriter(b).Number(65535);  // 000 1111 + 16 bits
  EXPECT_EQ(b.bitCount(), 3u + 4 + 16);
  BitWriter wide;
  PackedNumberWriter(wide).Number(65536);  // code 1: 001 10000 + 17 bits
  EXPECT_EQ(wide.bitCount(), 3u + 5 + 17);
  EXPECT_EQ(wide.bytes()[0], 0b00110000);
  EXPECT_EQ(PackedNumberWriter::CommonFractionIndex("1/2"), 0);
  EXPECT_EQ(PackedNumberWriter::CommonFractionIndex("7/8"), 12);
  EXPECT_EQ(PackedNumberWriter::CommonFractionIndex("5/16"), -1);
  EXPECT_THROW(PackedNumberWriter(b).Separator('/'), std::invalid_argument);
}

}  // namespace
