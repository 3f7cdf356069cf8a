// Integer fields in both packings, from memory and from a stream.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "SoflTestSupport.h"
#include "suitelink/SoflIntegers.h"
#include "testing/sofl_writer.h"

namespace SOFL = Ostrel::FileHandling::SOFL;
using sofltest::CursorOver;
using sofltest::SoflMessage;

namespace {

// A value of width bits that starts offset bits into the data.
struct BitPackedCase {
  const char* name;
  unsigned offset;
  unsigned width;
  std::uint64_t value;
};

// Each value is written after `offset` filler bits and read back from memory
// and from streams whose windows force the one-piece and the bit-by-bit
// path.
TEST(SoflIntegersTest, BitPackedFieldsReadBackWholeAtAnyOffset) {
  const BitPackedCase cases[] = {
      {"45 at offset 3", 3, 6, 45},
      {"64 bits at offset 5", 5, 64, 0xF123456789ABCDEFull},
      {"one bit", 7, 1, 1},
      {"a byte at offset 0", 0, 8, 0xA5},
      {"30 bits with the top bit set", 2, 30, 0x20000001},
  };
  const testkit::TempDir dir;
  for (const BitPackedCase& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::SoflWriter writer(true);
    if (c.offset > 0) writer.RawBits(0x55, c.offset);
    // The extra set bit follows the field directly, so a read that takes one bit too many gives a
    // wrong value.
    writer.Int(c.value, c.width).RawBits(0x1, 1);
    const std::vector<std::uint8_t> bytes = writer.bytes();

    SOFL::BitCursor cursor = CursorOver(bytes, c.offset);
    EXPECT_EQ(SOFL::ReadBits(cursor, c.width), c.value);
    // The cursor must end at the bit after the field. With offset 5 and width 64 that is bit 69:
    // byte 8, bit 5.
    EXPECT_EQ(cursor.pointer, bytes.data() + (c.offset + c.width) / 8);
    EXPECT_EQ(cursor.offset, (c.offset + c.width) % 8);

    for (const std::int32_t window : {1, 2, 64}) {
      const auto stream = sofltest::StreamOver(dir, bytes, window);
      stream->SeekBits(c.offset);
      EXPECT_EQ(SOFL::ReadStreamBits(*stream, c.width), c.value) << "window " << window;
      EXPECT_EQ(stream->TellBits(), c.offset + c.width);
    }
  }
  // 45 from offset 3 lies in the low five bits of one byte and the top bit
  // of the next.
  const std::vector<std::uint8_t> placed{0x16, 0x80};
  // The five bits 10110 of 0x16 and the top bit of 0x80 join to 101101, which is 45. Nine bits are
  // then behind the cursor, so its offset is 1.
  SOFL::BitCursor cursor = CursorOver(placed, 3);
  EXPECT_EQ(SOFL::ReadBits(cursor, 6), 45u);
  EXPECT_EQ(cursor.offset, 1u);
}

TEST(SoflIntegersTest, SignedResultsAreNotSignExtended) {
  const std::vector<std::uint8_t> bytes{0x3F, 0xFF, 0xFF, 0xFF, 0xFF};
  SOFL::BitCursor cursor = CursorOver(bytes, 2);
  // The 30 bits are all ones. Sign extension would give -1, but the field must come back as the
  // positive 0x3FFFFFFF.
  EXPECT_EQ(SOFL::ReadField<int>(cursor, 30, true), 0x3FFFFFFF);
  const std::vector<std::uint8_t> top{0x20, 0x00, 0x00, 0x00};
  SOFL::BitCursor aligned = CursorOver(top);
  // Here just the field's top bit, bit 29, is set. It counts as an ordinary value bit in the
  // byte-packed form too.
  EXPECT_EQ(SOFL::ReadField<int>(aligned, 30, false), 0x20000000);
  const std::vector<std::uint8_t> byte{0xFF};
  SOFL::BitCursor one = CursorOver(byte);
  // A field as wide as its type fills it completely, so the result is whatever the plain
  // conversion to char gives.
  EXPECT_EQ(SOFL::ReadField<char>(one, 8, false), static_cast<char>(0xFF));
}

// Either value or message applies: a null message marks a case that must be read successfully.
struct BytePackedCase {
  const char* name;
  unsigned width;
  std::vector<std::uint8_t> bytes;
  std::uint64_t value;   // when accepted
  const char* message;   // when refused
};

// A byte-packed field is rounded up to whole bytes, and the spare bits are the top ones of the
// first byte. A 30-bit field takes 4 bytes and leaves two dead bits, 0x80 and 0x40, so 0x3F passes
// as a first byte and 0x40 does not. Widths of 16, 32 and 64 leave none.
TEST(SoflIntegersTest, BytePackedStreamFieldsTakeWholeBytesAndRefuseDeadBits) {
  const BytePackedCase cases[] = {
      {"30 bits in 4 bytes", 30, {0x3F, 0x01, 0x02, 0x03}, 0x3F010203, nullptr},
      {"30 bits, dead bit 0x40", 30, {0x40, 0, 0, 0}, 0,
       "There are only 6 live bits in the last byte, but a dead bit is set in 0x40"},
      {"14 bits in 2 bytes", 14, {0x3F, 0xFF}, 0x3FFF, nullptr},
      {"7-bit key 0x80", 7, {0x80}, 0, "There are only 7 live bits in the last byte, but a dead bit is set in 0x80"},
      {"7-bit key 0x7F", 7, {0x7F}, 0x7F, nullptr},
      {"16 bits have no dead bits", 16, {0xFF, 0xFE}, 0xFFFE, nullptr},
      {"32 bits have no dead bits", 32, {0xFF, 0, 0, 1}, 0xFF000001, nullptr},
      {"64 bits have no dead bits", 64, {0xFF, 1, 2, 3, 4, 5, 6, 7}, 0xFF01020304050607ull, nullptr},
      {"past the end", 32, {0x01, 0x02}, 0, "Unexpected EOF reading from file."},
  };
  const testkit::TempDir dir;
  for (const BytePackedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto stream = sofltest::StreamOver(dir, c.bytes);
    if (c.message != nullptr) {
      EXPECT_EQ(SoflMessage([&] { SOFL::ReadStreamBytePacked(*stream, c.width); }), c.message);
      continue;
    }
    EXPECT_EQ(SOFL::ReadStreamBytePacked(*stream, c.width), c.value);
    EXPECT_EQ(stream->TellBits(), 8 * c.bytes.size());
    // Accepted fields must read the same from memory, with the cursor left right behind them.
    SOFL::BitCursor cursor = CursorOver(c.bytes);
    EXPECT_EQ(SOFL::ReadBytePacked(cursor, c.width), c.value);
    EXPECT_EQ(cursor.pointer, c.bytes.data() + c.bytes.size());
  }
}

TEST(SoflIntegersTest, ByteAlignmentAndResultSizeAreChecked) {
  const std::vector<std::uint8_t> bytes{0x12, 0x34, 0x56};
  SOFL::BitCursor cursor = CursorOver(bytes, 3);
  EXPECT_EQ(SoflMessage([&] { SOFL::ReadBytePacked(cursor, 8); }), "Byte-packed integer is not byte-aligned.");
  // A refused read leaves the cursor where it was, so the caller's position is still valid after
  // the error.
  EXPECT_EQ(cursor.pointer, bytes.data());
  EXPECT_EQ(cursor.offset, 3u);

  const testkit::TempDir dir;
  const auto stream = sofltest::StreamOver(dir, bytes);
  stream->SeekBits(3);
  EXPECT_EQ(SoflMessage([&] { SOFL::ReadStreamBytePacked(*stream, 8); }), "Attempt to read a non-byte-aligned integer.");
  stream->SeekBits(0);
  // Nine bits do not fit an unsigned char. The check comes before any bit is taken, as the
  // position of 0 afterwards shows.
  EXPECT_EQ(SoflMessage([&] { SOFL::ReadField<unsigned char>(*stream, 9, true); }),
            "BitInputStream: trying to read too many bits for the return value size.");
  EXPECT_EQ(stream->TellBits(), 0u);
}

TEST(SoflIntegersTest, RunTimeWidthsAreOneToSixtyFour) {
  const struct {
    std::int32_t width;
    const char* message;
  } cases[] = {
      {0, "The bit width of a field must be a positive integer, not 0."},
      {1, "no exception"},
      {64, "no exception"},
      {65, "Bit width too large for static type"},
      {-1, "Bit width too large for static type"},
  };
  for (const auto& c : cases) {
    // Starts at a value that none of the cases uses, so that the last check proves the width was
    // stored even when it was refused.
    unsigned stored = 99;
    // The width is judged as an unsigned number. That is why -1 is reported as too large and not
    // as failing to be positive.
    EXPECT_EQ(SoflMessage([&] { SOFL::CheckBitWidth(stored, c.width); }), c.message) << c.width;
    EXPECT_EQ(stored, static_cast<unsigned>(c.width));
  }
}

// A damaged count or offset must not read beyond the block a cursor points
// into.
TEST(SoflIntegersTest, MemoryReadsStopAtTheEndOfTheirBlock) {
  const std::vector<std::uint8_t> bytes{0x12, 0x34, 0x56};
  const char* const kPastEnd = "Attempt to read past the end of a memory block.";
  // Five of the 24 bits are skipped, which leaves 19. The refused read of 20 must not move the
  // cursor, or the read of exactly 19 after it would fail as well.
  SOFL::BitCursor bits = CursorOver(bytes, 5);
  EXPECT_EQ(SoflMessage([&] { SOFL::ReadBits(bits, 20); }), kPastEnd);
  EXPECT_EQ(SOFL::ReadBits(bits, 19), 0x23456u & 0x7FFFF);
  SOFL::BitCursor packed = CursorOver(bytes);
  EXPECT_EQ(SoflMessage([&] { SOFL::ReadBytePacked(packed, 32); }), kPastEnd);
  SOFL::BitCursor moved = CursorOver(bytes);
  // A distance this large would wrap round if it were simply added to the position, so it has to
  // be compared with the bits left.
  EXPECT_EQ(SoflMessage([&] { moved.Advance(~std::uint64_t{0}); }), kPastEnd);
  EXPECT_EQ(moved.pointer, bytes.data());
  // Moving exactly to the end is allowed and leaves nothing to read.
  moved.Advance(24);
  EXPECT_EQ(moved.BitsLeft(), 0u);
}

}  // namespace
