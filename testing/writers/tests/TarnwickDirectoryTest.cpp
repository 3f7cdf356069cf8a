// The writers of the lookup library's directory texts against the byte
// examples of the directory's format.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "testing/tarnwick_directory.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(TarnwickDirectoryTest, TextsTakeTheBytesOfTheFormat) {
  // A length byte, then the codes from the last character to the first: R 25, I 9, A 1, P 23.
  EXPECT_EQ(testkit::TarnwickStoredName("PAIR"), (Bytes{4, 25, 9, 1, 23}));
  // Four bits of count, then six bits a character: 0010 000001 000100 is 2, A, D. Ten characters
  // take 4 + 60 bits, exactly eight bytes.
  EXPECT_EQ(testkit::TarnwickCountedText("AD"), (Bytes{0x20, 0x44}));
  EXPECT_EQ(testkit::TarnwickCountedText(""), (Bytes{0x00}));
  EXPECT_EQ(testkit::TarnwickCountedText("0123456789").size(), 8u);
  // Six codes of six bits fill 36 bits and four zero bits complete the fifth byte. The digit 5 is
  // code 53.
  EXPECT_EQ(testkit::TarnwickPackedKey("ABCD55"), (Bytes{0x04, 0x20, 0xC4, 0xD7, 0x50}));
  // Key letters after I keep counting through the alphabet: J 10, S 19, Z 26.
  EXPECT_EQ(testkit::TarnwickPackedKey("JSZ000"), (Bytes{0x29, 0x36, 0xB0, 0xC3, 0x00}));
  EXPECT_THROW(testkit::TarnwickPackedKey("AB-123"), std::invalid_argument);
  EXPECT_EQ(testkit::TarnwickCodes("ST. "), (Bytes{34, 35, 43, 28}));
  EXPECT_THROW(testkit::TarnwickCode('t'), std::invalid_argument);
  // A zero closes each group, and the mark stands at both ends.
  EXPECT_EQ(testkit::TarnwickTextBlock({{"AB"}, {"C"}}, 0x80), (Bytes{0x80, 2, 2, 1, 0, 1, 3, 0, 0x80}));
}

TEST(TarnwickDirectoryTest, AStreetNameListHasItsHeadThenItsGroups) {
  const Bytes list =
      testkit::TarnwickStreetNameList({{{"A"}, {}, false}, {{}, 0x0102, false}, {{"B"}, {}, true}}, {{3, 2}});
  // The head is one byte and 36 slots of six bytes, 217 in all.
  ASSERT_EQ(list.size(), 217u + 3 + 3 + 4);
  EXPECT_EQ(list[0], 0);
  EXPECT_EQ((Bytes(list.begin() + 1, list.begin() + 7)), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0}));
  // Slot 3 names group 2 at offset 223.
  EXPECT_EQ((Bytes(list.begin() + 19, list.begin() + 25)), (Bytes{223, 0, 0, 0, 2, 0}));
  // A group starts with the byte count of its names, with 0x40 added when its last field is true.
  // 0x7F introduces a two-byte reference, high byte first.
  EXPECT_EQ((Bytes(list.begin() + 217, list.end())), (Bytes{2, 1, 1, 0x7F, 1, 2, 0x40, 2, 1, 2}));
}

TEST(TarnwickDirectoryTest, TheStreetReferenceIndexHoldsEachWordAtItsZipCode) {
  const Bytes index = testkit::TarnwickStreetReferenceIndex({{2, 0x01020304}});
  // Entries of 34 bytes run from ZIP Code 0 through the highest one given, here 2.
  ASSERT_EQ(index.size(), 298u + 3 * 34);
  EXPECT_EQ((Bytes(index.begin() + 298 + 68 + 12, index.begin() + 298 + 68 + 16)), (Bytes{1, 2, 3, 4}));
}

}  // namespace
