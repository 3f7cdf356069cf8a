/*
 * Measures, copies and splits texts of packed words. No word sizes are stored, so a word count is
 * turned into bytes by walking the words from the start of the part. SplitPackedWords finds the
 * first separator in the classes and cuts both texts at that same word index, which holds only
 * while the classes and both texts describe the same words in the same order.
 */
#include "street/ranges/packed_words.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint8_t kWordRunStart = 0x80;
constexpr std::uint8_t kWordRunEnd = 0x40;
constexpr std::uint8_t kSlashWordClass = '/';

// The bytes of the word starting at the text.
std::int32_t PackedWordSize(const std::uint8_t* text) {
  // Bit 6 of the first byte is not tested, so a run takes at least two bytes: 0x81 0x05 0x42 is
  // one word of three. The scan has no length limit and needs the ending byte to be there.
  if ((text[0] & kWordRunStart) == 0) return 1;
  std::int32_t size = 1;
  while ((text[size] & kWordRunEnd) == 0) ++size;
  return size + 1;
}

std::int32_t PackedWordsSize(const std::uint8_t* text, std::int32_t words) {
  std::int32_t size = 0;
  for (std::int32_t i = 0; i < words; ++i) size += PackedWordSize(text + size);
  return size;
}

bool IsSeparatorWord(std::uint8_t wordClass) { return wordClass == 0 || wordClass == 6 || wordClass == 13; }

}  // namespace

std::int32_t CopyPackedWords(const std::uint8_t* source, std::uint8_t* target, std::int32_t words) {
  const std::int32_t size = PackedWordsSize(source, words);
  std::memcpy(target, source, static_cast<std::size_t>(size));
  return size;
}

std::int32_t ExtractPackedWords(std::uint8_t* source, std::uint8_t* target, std::int32_t first, std::int32_t skip,
                                std::int32_t second) {
  const std::int32_t firstSize = PackedWordsSize(source, first);
  if (target != nullptr) std::memcpy(target, source, static_cast<std::size_t>(firstSize));
  const std::int32_t skipSize = PackedWordsSize(source + firstSize, skip);
  const std::uint8_t* secondStart = source + firstSize + skipSize;
  const std::int32_t secondSize = PackedWordsSize(secondStart, second);
  std::uint8_t* to = target != nullptr ? target + firstSize : source + firstSize;
  // Without a target the two areas can overlap, so this has to be memmove.
  std::memmove(to, secondStart, static_cast<std::size_t>(secondSize));
  return secondSize;
}

int SplitPackedWords(PackedWordRecord& record, PackedWordSplit& split, std::vector<std::uint8_t>& firstText,
                     std::vector<std::uint8_t>& secondText, std::vector<std::uint8_t>* classes) {
  const std::int32_t count = std::min<std::int32_t>(record.count, static_cast<std::int32_t>(record.classes.size()));
  if (count <= 0) return 0;
  std::int32_t separators = 0;
  std::int32_t firstWords = -1;
  for (std::int32_t i = 0; i < count; ++i) {
    if (!IsSeparatorWord(record.classes[static_cast<std::size_t>(i)])) continue;
    ++separators;
    // Later separators are counted but stay in the second part as words: classes 1, 6, 2, 13 give
    // one word before, two after and a separator count of 2.
    if (firstWords < 0) firstWords = i;
  }
  if (firstWords < 0) return 0;
  split = PackedWordSplit{};
  split.firstWords = firstWords;
  split.secondWords = count - firstWords - 1;
  split.separators = std::min(separators, 127);
  std::vector<std::uint8_t> joined;
  for (std::int32_t i = 0; i < count; ++i) {
    if (i == firstWords) continue;
    const std::uint8_t wordClass = record.classes[static_cast<std::size_t>(i)];
    (i < firstWords ? split.firstSlashes : split.secondSlashes) += wordClass == kSlashWordClass ? 1 : 0;
    joined.push_back(wordClass);
  }
  if (classes != nullptr) {
    *classes = joined;
  } else {
    // One class fewer is written than was read, so the last old entry stays in the vector, beyond
    // the new count.
    std::copy(joined.begin(), joined.end(), record.classes.begin());
  }
  for (auto [text, part] : {std::pair{&record.first, &firstText}, std::pair{&record.second, &secondText}}) {
    // The whole text's size is room enough for both parts; the excess is cut off once their sizes
    // are known.
    part->assign(text->size(), 0);
    const std::int32_t firstSize = PackedWordsSize(text->data(), firstWords);
    const std::int32_t secondSize = ExtractPackedWords(text->data(), part->data(), firstWords, 1, split.secondWords);
    part->resize(static_cast<std::size_t>(firstSize + secondSize));
  }
  record.count = split.firstWords + split.secondWords;
  return 1;
}
