/*
 * Decodes the directory date from a made-up out.ndx header and checks both the returned verdict
 * and what is left behind. Header and decoded date live in the global directoryData: UseHeader
 * must fill it before each decode, DecodeDirectoryDate reads it, and TearDown releases it so that
 * no test sees another's header.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "database/open/directory_release.h"
#include "lookup/lookup_options.h"
#include "lookup_fixtures.h"

namespace {

// An out.ndx header with the cycle byte, the four date bytes at 103 and the
// flag byte at 108.
void UseHeader(std::uint8_t cycle, const std::uint8_t (&date)[4], char flag = 'N') {
  FileImage header;
  header.size = 4096;
  header.bytes = std::make_unique<std::uint8_t[]>(header.size);
  header.bytes[24] = cycle;
  std::memcpy(header.bytes.get() + 103, date, 4);
  header.bytes[108] = static_cast<std::uint8_t>(flag);
  directoryData.outNdx = std::move(header);
}

class DirectoryDateTest : public ::testing::Test {
 protected:
  void TearDown() override { ReleaseDirectoryData(); }
  tarnwicktest::SavedOptions options_;
};

// Text dates are two digits of month, then two of year. Years up to 89 fall in 20xx and 90 in
// 19xx, while 9999 keeps year 9999. Cycle byte 11 appears as the letter K. A refused month becomes
// 0, yet year and day stay set: 1324 leaves 2024, 0, 1.
TEST_F(DirectoryDateTest, TextDatesOfTheHeader) {
  struct Case {
    const char* text;
    const char* dateText;
    int year, month, day;
    bool valid;
  } const cases[] = {
      {"0124", "01-Jan-2024 K", 2024, 1, 1, true},
      {"1289", "01-Dec-2089 K", 2089, 12, 1, true},
      {"1290", "01-Dec-1990 K", 1990, 12, 1, true},
      {"9913", "99-99-2013 K", 2013, 99, 99, true},
      {"9923", "99-99-2023 K", 2023, 99, 99, true},
      {"9999", "99-99-9999 K", 9999, 99, 99, true},
      {"1324", "Unknown", 2024, 0, 1, false},  // a month without a name
  };
  AmsDatabase database(nullptr);
  for (const Case& c : cases) {
    std::uint8_t bytes[4];
    std::memcpy(bytes, c.text, 4);
    UseHeader(11, bytes);
    EXPECT_EQ(database.DecodeDirectoryDate(true), c.valid) << c.text;
    EXPECT_EQ(database.DateText(), c.dateText) << c.text;
    EXPECT_EQ(directoryData.date.year, c.year) << c.text;
    EXPECT_EQ(directoryData.date.month, c.month) << c.text;
    EXPECT_EQ(directoryData.date.day, c.day) << c.text;
  }
}

TEST_F(DirectoryDateTest, BinaryDatesNeedThePartialDirectoryOption) {
  AmsDatabase database(nullptr);
  // Month 7, day 15, year 2024 little-endian.
  const std::uint8_t binary[4] = {7, 15, 0xE8, 0x07};
  UseHeader(12, binary, 'Y');
  EXPECT_FALSE(database.DecodeDirectoryDate(true));
  EXPECT_EQ(database.DateText(), "Unknown");
  EXPECT_EQ(directoryData.outNdx.bytes[103], 0);
  EXPECT_EQ(directoryData.date.flag, 'T');

  // The refused decode zeroed the header's first date byte, so the header is installed again
  // before the retry.
  lookupOptions.Set(Option::kPartialDirectory, 1);
  UseHeader(12, binary);
  EXPECT_TRUE(database.DecodeDirectoryDate(true));
  EXPECT_EQ(database.DateText(), "15-Jul-2024 L");
  // The year is low byte first: 0x0834 is 2100. After the refusal day and year read 0, not the
  // values of the header.
  const std::uint8_t late[4] = {7, 32, 0x34, 0x08};  // day 32, year 2100
  UseHeader(12, late);
  EXPECT_FALSE(database.DecodeDirectoryDate(true));
  EXPECT_EQ(directoryData.date.day, 0);
  EXPECT_EQ(directoryData.date.year, 0);
}

TEST_F(DirectoryDateTest, WithoutAnOpenDirectoryNothingIsDecodedUnlessForced) {
  AmsDatabase database(nullptr);
  const std::uint8_t text[4] = {'0', '1', '2', '4'};
  UseHeader(11, text);
  EXPECT_FALSE(database.DecodeDirectoryDate(false));
  EXPECT_EQ(directoryData.date.year, 0);
  // Forcing succeeds on the same header, so the unforced refusal left its date bytes usable.
  EXPECT_TRUE(database.DecodeDirectoryDate(true));
}

}  // namespace
