/*
 * Checks how raw record bytes become text and numbers, and how the run of records with one key is
 * found in a sorted file. The decoding tests are tables of inputs and results that need no file.
 * The search tests write keyed records to a temporary file, open it through the file reader and
 * compare half-open index ranges, then make the reads fail to see that the search passes the error
 * on.
 */
#include "ncoalinkserver/NcoaFieldDecoding.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <vector>

#include "testing/ncoalink_files.h"
#include "testing/raised.h"
#include "testing/tempdir.h"

namespace {

using namespace NcoaLink;

// The length is an upper limit: "ABCDEF" with length 4 gives "ABCD", and a zero byte ends the text
// sooner. Blanks are kept, and a null pointer gives empty text.
TEST(NcoaFieldDecodingTest, FixedFieldsEndAtTheirFirstZeroByte) {
  struct Case {
    const char* data;
    int length;
    const char* text;
  };
  const Case cases[] = {
      {"ABC", 3, "ABC"}, {"ABC\0DEF", 7, "ABC"}, {"   ", 3, "   "}, {"ABCDEF", 4, "ABCD"}, {nullptr, 5, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FixedFieldToCString(c.data, c.length), c.text) << c.text;
}

// Leading blanks and a sign are accepted, and reading stops at the first other character or at the
// field's end: "12345" with length 3 is 123. A field without digits is 0.
TEST(NcoaFieldDecodingTest, FixedNumbersReadAsAtoiReadsThem) {
  struct Case {
    const char* data;
    int length;
    std::int32_t value;
  };
  const Case cases[] = {{"0123", 4, 123}, {" 45X", 4, 45}, {"-7  ", 4, -7}, {"ABCD", 4, 0},
                        {"12345", 3, 123}, {"00", 2, 0},   {"+9", 2, 9}};
  for (const Case& c : cases) EXPECT_EQ(FixedFieldToInt(c.data, c.length), c.value) << c.data;
}

TEST(NcoaFieldDecodingTest, IntegersBecomeDecimalText) {
  EXPECT_EQ(IntToCString(0), "0");
  EXPECT_EQ(IntToCString(-5), "-5");
  EXPECT_EQ(IntToCString(300), "300");
  // The smallest int has no positive counterpart, so a conversion that negates first would
  // overflow here.
  EXPECT_EQ(IntToCString(INT_MIN), "-2147483648");
}

TEST(NcoaFieldDecodingTest, BigEndianValuesAreReadMostSignificantByteFirst) {
  const std::uint8_t stored16[] = {0x01, 0x2C};
  const std::uint8_t stored32[] = {0x00, 0x00, 0x01, 0x2C};
  const std::uint8_t stored64[] = {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02};
  std::uint16_t loaded16;
  std::uint32_t loaded32;
  std::uint32_t loaded64[2];
  // Copying the bytes gives the integers just as a record read from a file would hold them. Bytes
  // 01 2C mean 0x012C, which is 300.
  std::memcpy(&loaded16, stored16, 2);
  std::memcpy(&loaded32, stored32, 4);
  std::memcpy(loaded64, stored64, 8);
  EXPECT_EQ(FromBigEndian16(loaded16), 300);
  EXPECT_EQ(FromBigEndian32(loaded32), 300u);
  // The first four stored bytes are the high half of the value and must be passed first.
  EXPECT_EQ(FromBigEndian64(loaded64[0], loaded64[1]), 0x8000000000000102ull);
}

class KeyedRecordRangeTest : public ::testing::Test {
 protected:
  void Write(const std::vector<testkit::KeyedNameRecord>& records) {
    // Close returns its error instead of raising it, so the call does no harm the first time, when
    // nothing is open yet.
    reader.Close();
    ASSERT_FALSE(reader.Open(dir.WriteFile("BUSINESS.LST", testkit::WriteKeyedNameRecords(records))).IsError());
  }
  // The index range of the key over the whole file.
  std::pair<std::uint32_t, std::uint32_t> Range(std::uint64_t key) {
    // A record is 48 bytes, an 8-byte key and a 40-byte name, so the size divided by 48 is the
    // index just past the last record.
    const auto [lo, hi] = FindKeyedRecordRange(CKeyedRecordIterator(&reader, 0),
                                               CKeyedRecordIterator(&reader, reader.GetSize() / 48), key);
    return {lo.GetIndex(), hi.GetIndex()};
  }

  testkit::TempDir dir;
  CNcoaFastFile reader;
};

// The range runs from the first record of the key to one past its last: key 7 gives 1 to 4. A
// missing key gives an empty range where it would belong, so 8 gives 4 and 4. The key with its top
// bit set sorts last only if keys are compared as unsigned.
TEST_F(KeyedRecordRangeTest, FindsTheRunOfAKeyIncludingTheLastRecord) {
  Write({{5, "A"}, {7, "B"}, {7, "C"}, {7, "D"}, {9, "E"}, {0x8000000000000000ull, "TOP"}});
  struct Case {
    std::uint64_t key;
    std::uint32_t lo, hi;
  };
  const Case cases[] = {
      {7, 1, 4}, {5, 0, 1}, {9, 4, 5}, {0x8000000000000000ull, 5, 6}, {1, 0, 0}, {8, 4, 4}, {~0ull, 6, 6},
  };
  for (const Case& c : cases) EXPECT_EQ(Range(c.key), std::make_pair(c.lo, c.hi)) << c.key;
}

TEST_F(KeyedRecordRangeTest, OneRecordAndAllEqualAndEmptyFiles) {
  Write({{3, "ONLY"}});
  EXPECT_EQ(Range(3), std::make_pair(0u, 1u));
  EXPECT_EQ(Range(4), std::make_pair(1u, 1u));
  Write({{3, "A"}, {3, "B"}, {3, "C"}, {3, "D"}});
  EXPECT_EQ(Range(3), std::make_pair(0u, 4u));
  Write({});
  EXPECT_EQ(Range(3), std::make_pair(0u, 0u));
}

TEST_F(KeyedRecordRangeTest, TheRecordOfAPositionIsTheOneAtItsIndex) {
  Write({{1, "FIRST"}, {2, "SECOND NAME OF EXACTLY FORTY CHARACTERS!"}});
  CKeyedRecordIterator second(&reader, 1);
  EXPECT_EQ(second.GetKey(), 2u);
  const auto& record = second.GetRecord();
  // The name starts after the 8 key bytes and fills all 40 of its own, so no zero byte ends it and
  // only the length does.
  EXPECT_EQ(FixedFieldToCString(reinterpret_cast<const char*>(record.data()) + 8, 40),
            "SECOND NAME OF EXACTLY FORTY CHARACTERS!");
}

TEST_F(KeyedRecordRangeTest, AFailedPositionedReadEndsTheSearchWithTheReadersError) {
  Write({{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}});
  // The file shrinks under the reader: a probe past the new end must not be
  // decided on the bytes of an earlier record.
  std::filesystem::resize_file(dir.Join("BUSINESS.LST"), 48);
  const CGenericError error = testkit::Raised<CGenericError>([&] { Range(4); });
  EXPECT_EQ(error.type, ErrorHandling::ErrorType::SystemError);
  // A range reaching past the size the reader took refuses the seek.
  const CGenericError past = testkit::Raised<CGenericError>([&] {
    // Ten records would need 480 bytes, beyond the 192 the reader knows of, so here the seek
    // refuses before anything is read.
    FindKeyedRecordRange(CKeyedRecordIterator(&reader, 0), CKeyedRecordIterator(&reader, 10), 9);
  });
  EXPECT_EQ(past.type, ErrorHandling::ErrorType::OutOfRange);
}

}  // namespace
