// The binary search over a memory image of sorted fixed-width records.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "database/data_files/record_search.h"

namespace {

ncla::FileImage Image(const std::string& bytes) {
  return std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
}

std::string FoundRecord(const ncla::Search& search, std::uint32_t width) {
  return search.Found() == nullptr ? "<none>" : std::string(reinterpret_cast<const char*>(search.Found()), width);
}

TEST(RecordSearchTest, KeysAreFoundByTheirFieldAsUnsignedBytes) {
  // Records of 4 bytes: a 2-byte key, then a payload; sorted by key.
  const std::string records = std::string("\x01\x10p1", 4) + std::string("\x01\x7Fp2", 4) +
                              std::string("\x01\x80p3", 4) + std::string("\x01\xFFp4", 4) + std::string("\x02\x00p5", 4);
  const auto image = Image(records);
  const struct {
    std::string key;
    std::string found;
  } cases[] = {{"\x01\x10", "p1"}, {"\x01\x7F", "p2"}, {"\x01\x80", "p3"}, {"\x01\xFF", "p4"},
               {std::string("\x02\x00", 2), "p5"}, {"\x01\x81", ""}, {std::string("\x00\x01", 2), ""}, {std::string("\x03\x00", 2), ""}};
  for (const auto& c : cases) {
    ncla::Search search(image, 5, 4, 0, 2);
    const bool hit = search.Run(c.key.data());
    EXPECT_EQ(hit, !c.found.empty());
    EXPECT_EQ(hit ? FoundRecord(search, 4).substr(2) : "", c.found);
  }
}

TEST(RecordSearchTest, TheHalvingOrderOfTheCLibraryIsKept) {
  // Eight records with one key: bsearch meets record 4 (from 0) first.
  std::string records;
  for (char i = '0'; i < '8'; ++i) records += std::string("K") + i;
  const auto image = Image(records);
  const std::vector<std::uint8_t>& bytes = *image;
  const char key = 'K';
  const void* expected = std::bsearch(&key, bytes.data(), 8, 2, [](const void* a, const void* b) {
    return static_cast<int>(*static_cast<const unsigned char*>(a)) - *static_cast<const unsigned char*>(b);
  });
  ncla::Search search(image, 8, 2, 0, 1);
  ASSERT_TRUE(search.Run(&key));
  EXPECT_EQ(search.Found(), expected);
  EXPECT_EQ(FoundRecord(search, 2), "K4");
  // A key of no bytes equals every record: the first probe is the answer.
  ncla::Search empty(image, 8, 2, 0, 0);
  ASSERT_TRUE(empty.Run(""));
  EXPECT_EQ(FoundRecord(empty, 2), "K4");
}

TEST(RecordSearchTest, AKeyFieldInsideTheRecordIsComparedWithTheKeyAlone) {
  const std::string records = "aXZ1bYB2cYA3";
  ncla::Search search(Image(records), 3, 4, 1, 2);
  ASSERT_TRUE(search.Run("YB"));
  EXPECT_EQ(FoundRecord(search, 4), "bYB2");
}

TEST(RecordSearchTest, NothingIsFoundWithoutRecords) {
  EXPECT_FALSE(ncla::Search(Image("abcd"), 0, 4, 0, 1).Run("a"));
  EXPECT_FALSE(ncla::Search(nullptr, 1, 4, 0, 1).Run("a"));
  EXPECT_FALSE(ncla::Search(Image("abcd"), 1, 0, 0, 0).Run("a"));
  // A key beyond the record, and a count beyond the image, find nothing
  // outside it.
  EXPECT_FALSE(ncla::Search(Image("abcd"), 1, 4, 3, 2).Run("dd"));
  ncla::Search counted(Image("ab"), 100, 2, 0, 1);
  EXPECT_TRUE(counted.Run("a"));
  EXPECT_FALSE(counted.Run("z"));
}

}  // namespace
