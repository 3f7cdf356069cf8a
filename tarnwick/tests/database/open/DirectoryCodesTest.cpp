/*
 * Checks two small decoders of directory data: directionals to codes, and packed record numbers to
 * integers.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "database/open/ams_database.h"

namespace {

TEST(DirectoryCodesTest, DirectionalsByTheSumOfTheirCharacters) {
  struct Case {
    const char text[3];
    std::int32_t code;
  } const cases[] = {
      {"N ", 1}, {"S ", 2}, {"E ", 3}, {"W ", 4}, {"NE", 5}, {"NW", 6}, {"SE", 7}, {"SW", 8},
      {"EN", 5},                       // only the sum counts
      {{'N', '\0', '\0'}, 0},          // a letter without its blank
      {"XX", 0},
      {{'\xC8', '\xA6', '\0'}, 0},     // bytes above 127 count negative
  };
  // The bytes 0xC8 and 0xA6 add up to -56 - 90 = -146. Cut to one byte that would be 110, the sum
  // of "N ", so the sum must keep its full width.
  for (const Case& c : cases) EXPECT_EQ(EncodeDirectional(c.text), c.code) << c.text;
}

TEST(DirectoryCodesTest, RecordNumbersTakeTwentyThreeBits) {
  const std::uint8_t table[] = {0x00, 0x00, 0x05, 0x12, 0x34, 0x01,   // entry 0
                                0xFF, 0xAB, 0xCD, 0x00, 0x00, 0x00};  // entry 1
  EXPECT_EQ(ReadRecordNumber(table, 0), 5);
  // Entries are six bytes apart and the number is the first three, high byte first. The top bit is
  // masked off, turning FFABCD into 7FABCD.
  EXPECT_EQ(ReadRecordNumber(table, 1), 0x7FABCD);
}

}  // namespace
