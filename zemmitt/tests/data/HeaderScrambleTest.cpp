// The header checksum and the word scrambling, against worked values and
// against header texts made by the data writer.
#include "data/header_scramble.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "testing/ams_index.h"
#include "z4/data_tables.h"

namespace zemmitt {
namespace {

TEST(HeaderChecksum, AddsLittleEndianWords) {
  const std::uint8_t two[] = {0x01, 0x02};
  EXPECT_EQ(header_checksum(two, 2), 0x0201);
  const std::uint8_t odd[] = {0xFF, 0xFF, 0x02, 0x00, 0x77};
  EXPECT_EQ(header_checksum(odd, 5), 0x0001);  // wraps at 65536; the odd byte is not counted
  // A single byte makes no whole word, so it sums to 0 like an empty text.
  EXPECT_EQ(header_checksum(two, 1), 0);
  EXPECT_EQ(header_checksum(two, 0), 0);
}

TEST(HeaderScramble, MasksEachWordByItsPlaceAndGroup) {
  // Masking zeros leaves the masks themselves in the block, so a word can be compared directly
  // with a product of two factors.
  std::vector<std::uint8_t> block(4096, 0);  // 2,048 words
  unscramble_header(block.data(), static_cast<std::uint32_t>(block.size()));
  auto word = [&](std::size_t w) { return block[2 * w] | block[2 * w + 1] << 8; };
  const auto& f = Z4_HEADER_SCRAMBLE_FACTORS;
  for (std::size_t w : {0u, 5u, 31u}) EXPECT_EQ(word(w), f[w] * f[0]) << w;
  EXPECT_EQ(word(32), f[0] * f[1]);
  // Word 993 is place 1 in group 31, as 31 * 32 + 1 = 993. The pattern starts over after 32
  // groups, that is 1,024 words.
  EXPECT_EQ(word(33 + 32 * 30), f[1] * f[31]);
  for (std::size_t w = 0; w < 1024; ++w) ASSERT_EQ(word(w + 1024), word(w)) << w;
}

TEST(HeaderScramble, TwiceGivesTheBlockBackAndAnOddByteStays) {
  // 447 bytes are 223 whole words and one byte, at index 446, that belongs to no word.
  std::vector<std::uint8_t> block(447);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i * 7 + 3);
  const std::vector<std::uint8_t> original = block;
  unscramble_header(block.data(), 447);
  EXPECT_NE(block, original);
  EXPECT_EQ(block[446], original[446]);
  unscramble_header(block.data(), 447);
  EXPECT_EQ(block, original);
}

TEST(HeaderScramble, UnscramblesTheWritersHeaderText) {
  std::vector<std::uint8_t> text = testkit::AmsHeaderText({{"RELDATE", "202401"}, {"FILECOMPAT", "12/2003"}});
  ASSERT_EQ(text.size(), 446u);
  // The checksum is taken over the scrambled text, so it must be compared before unscrambling.
  EXPECT_EQ(header_checksum(text.data(), 446), testkit::AmsTextChecksum(text.data(), 446));
  unscramble_header(text.data(), 446);
  // The explicit length keeps the embedded zeros: 14 + 1 bytes for the first entry, 18 + 1 for the
  // second and one closing zero make 35.
  const std::string expected("RELDATE=202401\0FILECOMPAT=12/2003\0\0", 35);
  EXPECT_EQ(std::string(text.begin(), text.begin() + 35), expected);
  EXPECT_EQ(std::count(text.begin() + 35, text.end(), 0), 446 - 35);
}

}  // namespace
}  // namespace zemmitt
