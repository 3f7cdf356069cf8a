/*
 * Exercises CDataSourceBuffer on small byte arrays, checking the values its readers return and the
 * errors it gives. Opening returns a CGenericError, while a failed read raises one, which
 * readertest::RaisedBy hands back for inspection. A buffer takes one source at a time, so Reset
 * must come before another open. Reads share a moving position, so within a test the order of the
 * calls decides the expected values.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "ReaderTestSupport.h"
#include "datafiles/DataSourceBuffer.h"
#include "testing/bytes.h"

namespace {

using AddressMatching::DataFiles::CDataSourceBuffer;
using ErrorHandling::CGenericError;

TEST(DataSourceBufferTest, OpenRefusesNullSecondOpenAndEmptyData) {
  CDataSourceBuffer b;
  CGenericError e = b.Open(nullptr, 4);
  EXPECT_EQ(e.type, 2);
  EXPECT_EQ(e.message, "Data srouce buffer is NULL");

  const std::uint8_t data[] = {0xA5, 0x3C};
  EXPECT_FALSE(b.Open(data, sizeof data).IsError());
  e = b.Open(data, sizeof data);
  EXPECT_EQ(e.type, 5);
  EXPECT_EQ(e.message, "Buffer Already Open.");

  // Without this Reset the next call would be refused as a second open and the empty-data error
  // would not be reached.
  b.Reset();
  e = b.Open(data, 0);
  EXPECT_EQ(e.type, 3);
  EXPECT_EQ(e.message, "End of File.");
  // A failed open leaves nothing to read: no phantom bits from an unset byte.
  EXPECT_FALSE(b.IsOpen());
  EXPECT_EQ(readertest::RaisedBy([&] { b.ReadBit(); }).message, "Missing Buffer");
  EXPECT_FALSE(b.Open(data, sizeof data).IsError());
}

TEST(DataSourceBufferTest, ReadsWithoutABufferRaiseMissingBuffer) {
  CDataSourceBuffer b;
  // The three reads run while the list is built, before the first check, so a failed read must
  // also leave the buffer able to report the same error again.
  for (const CGenericError& e : {readertest::RaisedBy([&] { b.ReadBit(); }), readertest::RaisedBy([&] { b.ReadBits(3); }),
                                 readertest::RaisedBy([&] { b.ReadByte(); })}) {
    EXPECT_EQ(e.type, 5);
    EXPECT_EQ(e.message, "Missing Buffer");
  }
}

TEST(DataSourceBufferTest, BitsComeMostSignificantFirstAndEndWithEndOfFile) {
  const std::uint8_t data[] = {0b10110000, 0b00000001};
  CDataSourceBuffer b;
  ASSERT_FALSE(b.Open(data, sizeof data).IsError());
  std::vector<unsigned> bits;
  for (int i = 0; i < 16; ++i) bits.push_back(b.ReadBit());
  EXPECT_EQ(bits, (std::vector<unsigned>{1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
  // The two bytes hold exactly 16 bits, so the seventeenth read is the first to fail.
  const CGenericError e = readertest::RaisedBy([&] { b.ReadBit(); });
  EXPECT_EQ(e.type, 3);
  EXPECT_EQ(e.message, "End of File.");
}

TEST(DataSourceBufferTest, ReadBitsAcrossBytes) {
  {
    // 32 bits from a fresh byte take four bytes.
    const std::uint8_t data[] = {0x12, 0x34, 0x56, 0x78, 0x9A};
    CDataSourceBuffer b;
    ASSERT_FALSE(b.Open(data, sizeof data).IsError());
    EXPECT_EQ(b.ReadBits(32), 0x12345678u);
    EXPECT_EQ(b.GetPosition(), 4u);
    EXPECT_EQ(b.ReadBits(8), 0x9Au);
  }
  {
    // 8 bits at bit index 3: the low four bits of this byte, the high four of the next.
    const std::uint8_t data[] = {0xAB, 0xCD, 0xEF};
    CDataSourceBuffer b;
    ASSERT_FALSE(b.Open(data, sizeof data).IsError());
    EXPECT_EQ(b.ReadBits(4), 0xAu);
    // Four bits of 0xAB are used up, so the B left over becomes the high half and the C of 0xCD
    // the low half: 0xBC. The next 12 bits are then D, E and F.
    EXPECT_EQ(b.ReadBits(8), 0xBCu);
    EXPECT_EQ(b.ReadBits(12), 0xDEFu);
    EXPECT_EQ(readertest::RaisedBy([&] { b.ReadBits(1); }).message, "End of File.");
  }
  {
    // 32 bits starting mid-byte span five bytes.
    const std::uint8_t data[] = {0x0F, 0xFF, 0x00, 0xFF, 0x00};
    CDataSourceBuffer b;
    ASSERT_FALSE(b.Open(data, sizeof data).IsError());
    EXPECT_EQ(b.ReadBits(4), 0u);
    // After the first four bits the stream continues F, FF, 00, FF and the high half of the last
    // byte, 0, which gives 0xFFF00FF0. The final four-bit read takes the other half of that byte.
    EXPECT_EQ(b.ReadBits(32), 0xFFF00FF0u);
    EXPECT_EQ(b.ReadBits(4), 0u);
  }
}

TEST(DataSourceBufferTest, ReadBitsPastTheEndRaisesEndOfFile) {
  const std::uint8_t data[] = {0xFF};
  CDataSourceBuffer b;
  ASSERT_FALSE(b.Open(data, sizeof data).IsError());
  const CGenericError e = readertest::RaisedBy([&] { b.ReadBits(16); });
  EXPECT_EQ(e.type, 3);
  EXPECT_EQ(e.message, "End of File.");
  // The one available byte was consumed before the error: a failed read does not put the position
  // back to where it began.
  EXPECT_EQ(b.GetPosition(), 1u);
}

TEST(DataSourceBufferTest, ReadByteTakesWholeBytesAndLeavesTheBitState) {
  const std::uint8_t data[] = {0x80, 0x11, 0x22};
  CDataSourceBuffer b;
  ASSERT_FALSE(b.Open(data, sizeof data).IsError());
  EXPECT_EQ(b.ReadBit(), 1u);
  // One bit of 0x80 has been read, yet ReadByte returns the next whole byte, 0x11, rather than
  // eight bits from the current bit position. The seven pending bits stay available to the next
  // ReadBits.
  EXPECT_EQ(b.ReadByte(), 0x11);
  EXPECT_EQ(b.ReadBits(7), 0u);  // the rest of the first byte
  EXPECT_EQ(b.ReadBits(8), 0x22u);
}

TEST(DataSourceBufferTest, FieldsWrittenMostSignificantFirstReadBack) {
  std::mt19937 random(20240611);
  std::uniform_int_distribution<unsigned> widths(1, 32);
  std::vector<std::pair<unsigned, std::uint32_t>> fields;
  testkit::BitWriter w;
  for (int i = 0; i < 2000; ++i) {
    const unsigned n = widths(random);
    // A 32-bit shift of a 32-bit value is undefined, so the full width has its own mask. For n = 3
    // the mask is (1 << 3) - 1 = 7, which keeps the value within its field.
    const std::uint32_t v = static_cast<std::uint32_t>(random()) & (n == 32 ? 0xFFFFFFFFu : ((1u << n) - 1u));
    fields.emplace_back(n, v);
    w.Bits(v, n);
  }
  CDataSourceBuffer b;
  ASSERT_FALSE(b.Open(w.bytes().data(), w.bytes().size()).IsError());
  for (const auto& [n, v] : fields) {
    // Single bits go through ReadBit, so both readers share one stream.
    const std::uint32_t got = n == 1 ? b.ReadBit() : b.ReadBits(n);
    ASSERT_EQ(got, v) << n;
  }
}

TEST(DataSourceBufferTest, CodedOpenRefusesAnOpenBufferAndAnEmptyRange) {
  const std::uint8_t data[] = {0xC1, 0x80};
  CDataSourceBuffer b;
  // Both opens run before the loop body, so IsOpen is checked after two refusals in a row.
  for (const CGenericError& e : {b.OpenCoded(nullptr, 2), b.OpenCoded(data, 0)}) {
    EXPECT_EQ(e.type, 2);
    EXPECT_EQ(e.message, "Data source buffer is NULL");
    EXPECT_FALSE(b.IsOpen());
  }
  ASSERT_FALSE(b.OpenCoded(data, sizeof data).IsError());
  EXPECT_TRUE(b.IsCoded());
  EXPECT_FALSE(b.OwnsData());
  CGenericError e = b.OpenCoded(data, sizeof data);
  EXPECT_EQ(e.type, 5);
  EXPECT_EQ(e.message, "Buffer Already Open.");
  b.Reset();
  EXPECT_FALSE(b.IsCoded());
  EXPECT_FALSE(b.IsOpen());
}

TEST(DataSourceBufferTest, CodedBitsComeHighestFirstUntilTheDataEnds) {
  const std::uint8_t data[] = {0b11000001, 0b10000000};
  CDataSourceBuffer b;
  ASSERT_FALSE(b.OpenCoded(data, sizeof data).IsError());
  EXPECT_EQ(b.ReadCodedBit(), 1u);
  EXPECT_EQ(b.ReadCodedBits(3), 0b100u);
  EXPECT_EQ(b.ReadCodedBits(0), 0u);
  // The first four bits are gone, leaving 0001 in the first byte; 1000 from the second completes
  // 00011000. With the zero-width read consuming nothing, 1 + 3 + 8 + 4 bits use up both bytes.
  EXPECT_EQ(b.ReadCodedBits(8), 0b00011000u);  // across the byte boundary
  EXPECT_EQ(b.ReadCodedBits(4), 0u);
  const CGenericError e = readertest::RaisedBy([&] { b.ReadCodedBit(); });
  EXPECT_EQ(e.type, 3);
  EXPECT_EQ(e.message, "End of File.");
}

}  // namespace
