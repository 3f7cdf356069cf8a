// Texts of packed words copied, cut and split at their first separator.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "street/ranges/packed_words.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks the copying, cutting and splitting of packed word texts, where a word is one byte or a
// run from a byte with 0x80 to one with 0x40. Arguments count words while the copying functions
// return bytes. ExtractPackedWords keeps a first part, drops a middle and appends a second part,
// in a target or in the source itself. SplitPackedWords takes the first separator word out of both
// texts and the classes.
TEST(PackedWordsTest, WordsCopyAndCut) {
  // Words: 1; the run 0x81 0x02 0x43; 4; the run 0x85 0x46; 7.
  const Bytes text = {1, 0x81, 0x02, 0x43, 4, 0x85, 0x46, 7};
  Bytes target(8, 0);
  EXPECT_EQ(CopyPackedWords(text.data(), target.data(), 2), 4);
  EXPECT_EQ(Bytes(target.begin(), target.begin() + 4), (Bytes{1, 0x81, 0x02, 0x43}));
  // Keeping 1 word, skipping 1 and taking 2 drops the run 0x81 0x02 0x43 and appends 4 0x85 0x46,
  // so 3 is returned: the bytes of the second part alone. In place, the bytes behind the shortened
  // text stay as they were.
  const struct {
    std::int32_t first, skip, second;
    std::int32_t secondBytes;
    Bytes withTarget, inPlace;
  } cases[] = {
      {1, 1, 2, 3, {1, 4, 0x85, 0x46}, {1, 4, 0x85, 0x46, 4, 0x85, 0x46, 7}},
      {0, 2, 1, 1, {4}, {4, 0x81, 0x02, 0x43, 4, 0x85, 0x46, 7}},
      {2, 0, 0, 0, {1, 0x81, 0x02, 0x43}, text},
      {0, 0, 5, 8, text, text},
  };
  for (const auto& c : cases) {
    Bytes source = text;
    Bytes out(8, 0xEE);
    EXPECT_EQ(ExtractPackedWords(source.data(), out.data(), c.first, c.skip, c.second), c.secondBytes);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<long>(c.withTarget.size())), c.withTarget);
    EXPECT_EQ(source, text) << "a target leaves the source";
    // A null target cuts within the source, so this call has to come after the check that the
    // source is unchanged.
    EXPECT_EQ(ExtractPackedWords(source.data(), nullptr, c.first, c.skip, c.second), c.secondBytes);
    EXPECT_EQ(source, c.inPlace);
  }
}

TEST(PackedWordsTest, RecordsSplitAtTheirFirstSeparator) {
  // Slashes are counted on each side but do not split: in the second row the class 0 at index 1
  // does. The 13 counts as the second separator and stays in the joined classes.
  const struct {
    Bytes classes;
    int found;
    PackedWordSplit split;
    Bytes joined;
  } cases[] = {
      {{1, 2, 6, 3}, 1, {2, 1, 0, 0, 1}, {1, 2, 3}},
      {{'/', 0, 2, '/', 13}, 1, {1, 3, 1, 1, 2}, {'/', 2, '/', 13}},
      {{1, 2, 3}, 0, {}, {}},
      {{}, 0, {}, {}},
  };
  for (const auto& c : cases) {
    PackedWordRecord record;
    record.count = static_cast<std::int32_t>(c.classes.size());
    record.classes = c.classes;
    for (std::size_t i = 0; i < c.classes.size(); ++i) {
      record.first.push_back(static_cast<std::uint8_t>(10 + i));
      record.second.push_back(static_cast<std::uint8_t>(20 + i));
    }
    PackedWordSplit split;
    Bytes first, second, classes;
    EXPECT_EQ(SplitPackedWords(record, split, first, second, &classes), c.found);
    if (c.found == 0) continue;
    EXPECT_EQ(split.firstWords, c.split.firstWords);
    EXPECT_EQ(split.secondWords, c.split.secondWords);
    EXPECT_EQ(split.secondSlashes, c.split.secondSlashes);
    EXPECT_EQ(split.firstSlashes, c.split.firstSlashes);
    EXPECT_EQ(split.separators, c.split.separators);
    EXPECT_EQ(classes, c.joined);
    EXPECT_EQ(record.count, c.split.firstWords + c.split.secondWords);
    // Both texts lose the separator word (one byte each here).
    Bytes expectedFirst, expectedSecond;
    for (std::size_t i = 0; i < c.classes.size(); ++i) {
      // The first part ends where the separator stood, so its word count is also the separator's
      // index.
      if (static_cast<std::int32_t>(i) == c.split.firstWords) continue;
      expectedFirst.push_back(static_cast<std::uint8_t>(10 + i));
      expectedSecond.push_back(static_cast<std::uint8_t>(20 + i));
    }
    EXPECT_EQ(first, expectedFirst);
    EXPECT_EQ(second, expectedSecond);
    PackedWordRecord inPlace;
    inPlace.count = static_cast<std::int32_t>(c.classes.size());
    inPlace.classes = c.classes;
    inPlace.first = record.first;
    inPlace.second = record.second;
    EXPECT_EQ(SplitPackedWords(inPlace, split, first, second, nullptr), 1);
    // Without a target the record's own classes are closed up, and count rather than the vector's
    // size tells how many are valid.
    EXPECT_EQ(Bytes(inPlace.classes.begin(), inPlace.classes.begin() + inPlace.count), c.joined);
  }
}

}  // namespace
