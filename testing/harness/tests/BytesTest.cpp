/*
 * Checks the byte and bit writers against hand-written byte sequences, covering byte order,
 * padding, patching and alignment.
 */
#include <gtest/gtest.h>

#include "testing/bytes.h"

namespace {

TEST(ByteWriterTest, WritesBothByteOrdersAndFixedTexts) {
  testkit::ByteWriter w;
  // The integers take 12 bytes and the text, filled with spaces, 4 more; PadTo then adds two to
  // reach 18.
  w.U16LE(0x0102).U16BE(0x0304).U32LE(0x05060708).U32BE(0x090A0B0C).Text("AB", 4).PadTo(18, 0xEE);
  EXPECT_EQ(w.bytes(), (std::vector<std::uint8_t>{0x02, 0x01, 0x03, 0x04, 0x08, 0x07, 0x06, 0x05, 0x09, 0x0A, 0x0B,
                                                  0x0C, 'A', 'B', ' ', ' ', 0xEE, 0xEE}));
  w.PatchU32LE(0, 0xAABBCCDD);
  EXPECT_EQ(w.bytes()[0], 0xDD);
  EXPECT_EQ(w.bytes()[3], 0xAA);
  // Four bytes from offset 16 would end at 20, past the 18 written.
  EXPECT_THROW(w.PatchU32LE(16, 0), std::out_of_range);
}

TEST(BitWriterTest, FirstBitIsTheHighestBitOfTheFirstByte) {
  testkit::BitWriter w;
  // 10, 1 and 11111 fill the first byte; the 12 bits of 0xABC give 0xAB and the upper half of
  // 0xC0.
  w.Bits(0b10, 2).Bits(0b1, 1).Bits(0x1F, 5).Bits(0xABC, 12);
  EXPECT_EQ(w.bitCount(), 20u);
  EXPECT_EQ(w.bytes(), (std::vector<std::uint8_t>{0b10111111, 0xAB, 0xC0}));
  w.AlignToByte().Bit(true);
  EXPECT_EQ(w.bytes(), (std::vector<std::uint8_t>{0b10111111, 0xAB, 0xC0, 0x80}));
  testkit::BitWriter wide;
  wide.Bits(0x8000000000000001ULL, 64);
  EXPECT_EQ(wide.bytes(), (std::vector<std::uint8_t>{0x80, 0, 0, 0, 0, 0, 0, 0x01}));
}

}  // namespace
