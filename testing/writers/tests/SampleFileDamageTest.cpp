/*
 * Checks the helpers that damage a sample file, first on byte vectors in memory and then on a real
 * file in a temporary folder. DamagedBytes returns whether the damage could be applied and puts
 * the result in its last argument. WriteSampleFileDamage applies the same kinds of damage to a
 * path, where a file can also be removed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "testing/sample_file_damage.h"
#include "testing/tempdir.h"

namespace {

using testkit::SampleFileDamage;

TEST(SampleFileDamageTest, EachDamageWritesItsBytes) {
  const std::vector<std::uint8_t> bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  struct Case {
    SampleFileDamage damage;
    std::vector<std::uint8_t> want;
  };
  // Twelve bytes divide evenly, so the offsets are easy to follow: the zeroed run starts a quarter
  // in, at 12 / 4 = 3, and covers half the length, bytes 3 to 8. A changed byte is XORed with
  // 0x5A, which always alters it.
  const Case cases[] = {
      {SampleFileDamage::kEmpty, {}},
      {SampleFileDamage::kCutAtHalf, {0, 1, 2, 3, 4, 5}},
      {SampleFileDamage::kOneByteShort, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {SampleFileDamage::kHeaderByte, {0, 1, 2, 3, 4 ^ 0x5A, 5, 6, 7, 8, 9, 10, 11}},
      {SampleFileDamage::kRecordByte, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9 ^ 0x5A, 10, 11}},
      {SampleFileDamage::kCutAtByte8, {0, 1, 2, 3, 4, 5, 6, 7}},
      {SampleFileDamage::kMiddleByte, {0, 1, 2, 3, 4, 5, 6 ^ 0x5A, 7, 8, 9, 10, 11}},
      {SampleFileDamage::kByteAppended, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0x5A}},
      {SampleFileDamage::kDoubledWithZeros, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {SampleFileDamage::kZeroedRun, {0, 1, 2, 0, 0, 0, 0, 0, 0, 9, 10, 11}},
      {SampleFileDamage::kZeroedRunAtHalf, {0, 1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> got;
    ASSERT_TRUE(testkit::DamagedBytes(bytes, c.damage, got)) << static_cast<int>(c.damage);
    EXPECT_EQ(got, c.want) << static_cast<int>(c.damage);
  }
}

TEST(SampleFileDamageTest, DamagesAFileCannotTakeAreRefused) {
  std::vector<std::uint8_t> got;
  for (const testkit::SampleFileDamageName& d : testkit::EveryFileDamage()) {
    // Appending needs no existing byte, so empty input is no reason to refuse it.
    if (d.damage == SampleFileDamage::kByteAppended) continue;
    EXPECT_FALSE(testkit::DamagedBytes({}, d.damage, got)) << d.name;
  }
  // Cutting eight bytes at byte 8 would change nothing.
  EXPECT_FALSE(testkit::DamagedBytes(std::vector<std::uint8_t>(8, 1), SampleFileDamage::kCutAtByte8, got));
  // Half of one byte rounds down to 0, which would leave an empty file.
  EXPECT_FALSE(testkit::DamagedBytes({7}, SampleFileDamage::kCutAtHalf, got));
  // A run at half that holds zeros only moves a quarter in; a file of zeros takes none.
  ASSERT_TRUE(testkit::DamagedBytes({9, 9, 9, 9, 0, 0, 0, 0}, SampleFileDamage::kZeroedRunAtHalf, got));
  EXPECT_EQ(got, (std::vector<std::uint8_t>{9, 9, 0, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(testkit::DamagedBytes({0, 0, 0, 0}, SampleFileDamage::kZeroedRunAtHalf, got));
  EXPECT_TRUE(testkit::DamagedBytes({7}, SampleFileDamage::kHeaderByte, got));
  EXPECT_EQ(got, (std::vector<std::uint8_t>{7 ^ 0x5A}));
}

TEST(SampleFileDamageTest, AZeroedRunStopsAt4KBAndAtTheEnd) {
  std::vector<std::uint8_t> got;
  ASSERT_TRUE(testkit::DamagedBytes(std::vector<std::uint8_t>(40000, 1), SampleFileDamage::kZeroedRun, got));
  // The input is all ones, so every zero counted comes from the run. Half of 40000 would be 20000,
  // but the run stops at 4096, covering 10000 to 14095.
  EXPECT_EQ(std::count(got.begin(), got.end(), 0), 4096);
  EXPECT_EQ(got[10000], 0);
  EXPECT_EQ(got[9999], 1);
  // A quarter and a half of one byte both round to 0, yet the run still clears that byte.
  ASSERT_TRUE(testkit::DamagedBytes({5}, SampleFileDamage::kZeroedRun, got));
  EXPECT_EQ(got, (std::vector<std::uint8_t>{0}));
}

TEST(SampleFileDamageTest, TheFileIsDamagedInPlaceAndListedBelowItsFolder) {
  const testkit::TempDir dir;
  const std::string path = dir.WriteFile("a/b.bin", std::string("abcd"));
  dir.WriteFile("c.txt", std::string("x"));
  EXPECT_EQ(testkit::FilesBelow(dir.path()), (std::vector<std::string>{"a/b.bin", "c.txt"}));
  ASSERT_TRUE(testkit::WriteSampleFileDamage(path, SampleFileDamage::kOneByteShort));
  EXPECT_EQ(testkit::ReadFile(path), "abc");
  ASSERT_TRUE(testkit::WriteSampleFileDamage(path, SampleFileDamage::kMissing));
  EXPECT_FALSE(testkit::FileExists(path));
  // With the file gone, even emptying it reports failure.
  EXPECT_FALSE(testkit::WriteSampleFileDamage(path, SampleFileDamage::kEmpty));
}

}  // namespace
