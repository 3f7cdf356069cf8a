#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "database/open/holdouts.h"

namespace {

// A 15-byte record of the holdout file: the ZIP Code in bytes 0-1 and bit 0
// of byte 2, the level in bits 1-4 of byte 2, the value in the low 12 bits
// of bytes 3-4 (little-endian), then the 10-character number.
std::string HoldoutRecordBytes(std::uint32_t zip, int level, int value, const std::string& number) {
  std::string record(15, ' ');
  record[0] = static_cast<char>(zip & 0xFF);
  record[1] = static_cast<char>((zip >> 8) & 0xFF);
  record[2] = static_cast<char>(((zip >> 16) & 0x01) | ((level & 0x0F) << 1));
  record[3] = static_cast<char>(value & 0xFF);
  record[4] = static_cast<char>((value >> 8) & 0x0F);
  std::string key = number.substr(0, 10);
  key.resize(10, ' ');
  record.replace(5, 10, key);
  return record;
}

class HoldoutTableTest : public ::testing::Test {
 protected:
  void TearDown() override { holdoutTable.Clear(); }
};

TEST_F(HoldoutTableTest, LookupsFollowTheRecordsOfTheirZipCode) {
  const std::string file = HoldoutRecordBytes(501, 2, 7, std::string("12345") + std::string(5, '\0')) +
                           HoldoutRecordBytes(501, 3, 7, "       A12") +
                           HoldoutRecordBytes(20000, 1, 9, std::string("77") + std::string(8, '\0')) +
                           // The highest ZIP Code of the file.
                           HoldoutRecordBytes(99999, 0, 4095, std::string("9") + std::string(9, '\0'));
  ASSERT_EQ(FillHoldoutTable(file, 5), HoldoutFill::kFilled);
  struct Case {
    std::int32_t zip;
    std::string number;
    int value;
    int level;
    bool listed;
  } const cases[] = {
      {501, "0000012345", 7, 2, true},   // ten characters with leading zeros
      {501, "12345", 7, 2, true},
      {501, "A12", 7, 3, true},          // right-aligned in ten blanks
      {501, "A12", 7, 2, false},         // another level
      {501, "12345", 8, 2, false},       // another value
      {500, "12345", 7, 2, false},       // another ZIP Code
      {20000, "77", 9, 1, true},
      {99999, "9", 4095, 0, true},       // found through the end entry
      {99999, "9", 4095, 1, false},
      {100000, "9", 4095, 0, false},
      {-1, "9", 4095, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsHoldoutWithoutDefault(c.zip, c.number, c.value, c.level), c.listed)
        << c.zip << " " << c.number << " " << c.value << " " << c.level;
  }
}

TEST_F(HoldoutTableTest, AnEmptyFileListsNothing) {
  ASSERT_EQ(FillHoldoutTable("", 6), HoldoutFill::kFilled);
  EXPECT_FALSE(IsHoldoutWithoutDefault(0, "0", 0, 0));
  EXPECT_FALSE(IsHoldoutWithoutDefault(99999, "0", 0, 0));
}

TEST_F(HoldoutTableTest, FilesBeyondTheAreasAreRefused) {
  const std::string one = HoldoutRecordBytes(10, 0, 1, "1");
  std::string many;
  for (std::size_t i = 0; i <= HoldoutRecordCapacity(5); ++i) many += one;
  EXPECT_EQ(FillHoldoutTable(many, 5), HoldoutFill::kBeyondCapacity);
  EXPECT_FALSE(IsHoldoutWithoutDefault(10, "1", 1, 0));
  // The same count fits the later format's areas.
  EXPECT_EQ(FillHoldoutTable(many, 6), HoldoutFill::kFilled);
  EXPECT_TRUE(IsHoldoutWithoutDefault(10, std::string("1") + std::string(9, ' '), 1, 0));
  // A ZIP Code whose run would end past the index.
  EXPECT_EQ(FillHoldoutTable(HoldoutRecordBytes(0x1FFFF, 0, 1, "1"), 5), HoldoutFill::kBeyondCapacity);
}

}  // namespace
