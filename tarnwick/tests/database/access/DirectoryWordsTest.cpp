// Directory words and half words read with their fixed widths, against the
// byte-by-byte reads of any width, in both byte orders: every offset of
// images of 0 to 9 bytes, offsets past the end and near the largest offset.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "database/access/directory_words.h"
#include "lookup/lookup_options.h"
#include "lookup_fixtures.h"
#include "support/file_image.h"

namespace {

TEST(DirectoryWordsTest, EveryOffsetReadsAsTheByteByByteReadOfItsWidth) {
  const tarnwicktest::SavedOptions saved;
  constexpr std::uint64_t kLast = std::numeric_limits<std::uint64_t>::max();
  const std::vector<std::uint8_t> bytes = {0x81, 0x02, 0xF3, 0x04, 0x75, 0xE6, 0x07, 0xA8, 0xFF};
  int nonZero = 0;
  for (const bool little : {false, true}) {
    lookupOptions.Set(Option::kLittleEndianWords, little ? 1 : 0);
    ASSERT_EQ(LittleEndianDirectoryWords(), little);
    for (std::size_t size = 0; size <= bytes.size(); ++size) {
      const std::span<const std::uint8_t> image(bytes.data(), size);
      std::vector<std::uint64_t> offsets = {kLast, kLast - 1, kLast - 3, kLast - 4, size + 100};
      for (std::uint64_t at = 0; at <= size + 4; ++at) offsets.push_back(at);
      for (const std::uint64_t at : offsets) {
        SCOPED_TRACE(testing::Message() << (little ? "little" : "big") << " size " << size << " at " << at);
        const std::uint32_t word = little ? ReadLittleEndian(image, at, 4) : ReadBigEndian(image, at, 4);
        const std::uint32_t half = little ? ReadLittleEndian(image, at, 2) : ReadBigEndian(image, at, 2);
        EXPECT_EQ(ReadDirectoryWord(image, at), word);
        EXPECT_EQ(ReadDirectoryHalfWord(image, at), half);
        if (word != 0) ++nonZero;
      }
    }
  }
  // Big-endian 0x8102F304 at 0 of the whole image, little-endian 0x04F30281.
  lookupOptions.Set(Option::kLittleEndianWords, 0);
  EXPECT_EQ(ReadDirectoryWord(bytes, 0), 0x8102F304u);
  EXPECT_EQ(ReadDirectoryHalfWord(bytes, 7), 0xA8FFu);
  lookupOptions.Set(Option::kLittleEndianWords, 1);
  EXPECT_EQ(ReadDirectoryWord(bytes, 0), 0x04F30281u);
  EXPECT_EQ(ReadDirectoryHalfWord(bytes, 7), 0xFFA8u);
  EXPECT_GT(nonZero, 40);
}

}  // namespace
