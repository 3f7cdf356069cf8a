// The reverse-nine data-set writer against hand-computed values.
#include <gtest/gtest.h>

#include <stdexcept>

#include "testing/ncoalink_files.h"
#include "testing/tempdir.h"

namespace {

TEST(NcoaDataSetTest, PackedEntriesAreMixedRadixNumbers) {
  testkit::Reverse9Fields addon;
  addon.addonLow = 5;
  // The last argument picks one radix: 115000 for 1, 200000 for 649. The fields below the add-on
  // are zero, so 5 is simply multiplied by all the radices beneath it.
  EXPECT_EQ(testkit::PackReverse9Entry(1, addon, 1).first, 7ull * 9 * 115000 * 25 * 4 * 420000 * 5);
  EXPECT_EQ(testkit::PackReverse9Entry(1, addon, 649).first, 7ull * 9 * 200000 * 25 * 4 * 420000 * 5);
  testkit::Reverse9Fields f;
  f.recordType = 1;
  f.postDirectional = 8;
  f.suffix = 2;
  f.lastLine = 3;
  f.carrierRoute = 4;
  f.streetName = 5;
  const testkit::Reverse9Record r = testkit::PackReverse9Entry(42, f, 1);
  EXPECT_EQ(r.key, 42u);
  EXPECT_EQ(r.first, 1u);
  EXPECT_EQ(r.second, 8u + 9 * 2);
  EXPECT_EQ(r.third, 3u + 35000ull * (4 + 2000ull * 5));
  // The record type has radix 7, so 0 to 6 fit and 7 would spill into the next field.
  f.recordType = 7;
  EXPECT_THROW(testkit::PackReverse9Entry(42, f, 1), std::invalid_argument);
}

TEST(NcoaDataSetTest, Base40TextsPackThreeCharactersPerWord) {
  // The fourth character takes a byte of its own, here a blank 0 after the word 23016 (0x59E8).
  EXPECT_EQ(testkit::EncodeBase40Text("ABC", 4), (std::vector<std::uint8_t>{0x59, 0xE8, 0x00}));
  EXPECT_EQ(testkit::EncodeBase40Text("", 3), (std::vector<std::uint8_t>{0, 0, 0}));
  EXPECT_EQ(testkit::EncodeBase40Text("ZZZZ", 4), (std::vector<std::uint8_t>{0xF9, 0xFF, 39}));
  // Nine words and one byte hold 28 characters: 9 x 2 + 1 = 19.
  EXPECT_EQ(testkit::EncodeBase40Text("12", 28).size(), 19u);
  // Lower case and overlong texts are refused, neither converted nor cut.
  EXPECT_THROW(testkit::EncodeBase40Text("abc", 4), std::invalid_argument);
  EXPECT_THROW(testkit::EncodeBase40Text("TOOLONG", 4), std::invalid_argument);
}

TEST(NcoaDataSetTest, TextsAreNumberedInTheOrderTheyFirstAppear) {
  testkit::TempDir dir;
  testkit::NcoaDetailRecord a;
  a.key = 2;
  a.streetName = "OAK";
  testkit::NcoaDetailRecord b = a;
  b.key = 1;
  b.streetName = "ELM";
  testkit::NcoaDataSet set;
  // Input order would number OAK first, but the numbering follows the keys. The repeated record
  // stays a record of its own, while its name is stored once.
  set.records = testkit::NcoaRecordsFrom({a, b, a});
  EXPECT_EQ(testkit::WriteNcoaDataSet(dir.path(), set), 3u);
  // Sorted by key: ELM first, then OAK twice.
  std::vector<std::uint8_t> names = testkit::EncodeBase40Text("ELM", 28);
  const std::vector<std::uint8_t> oak = testkit::EncodeBase40Text("OAK", 28);
  names.insert(names.end(), oak.begin(), oak.end());
  const std::string written = testkit::ReadFile(dir.Join("NAM.DAT"));
  EXPECT_EQ(std::vector<std::uint8_t>(written.begin(), written.end()), names);
  EXPECT_EQ(testkit::ReadFile(dir.Join("rv9.esd")).size(), 3 * testkit::kReverse9RecordLength);
  EXPECT_EQ(testkit::ReadFile(dir.Join("DSC.DAT")).size(), 3u);  // one blank entry
}

}  // namespace
