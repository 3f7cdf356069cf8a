#pragma once
// Texts of packed words, as the text-range assignment cuts and splits
// them: a word is one byte with bit 7 clear, or a run that starts with a
// byte with bit 7 set and ends with the first following byte with bit 6
// set, that byte included.

#include <cstdint>
#include <vector>

// The words of a range text with one class byte each and the two packed
// texts of the same words. The classes 0, 6 and 13 are separators; the
// class '/' marks a slash word.
struct PackedWordRecord {
  std::int32_t count = 0;
  std::vector<std::uint8_t> classes;
  std::vector<std::uint8_t> first;
  std::vector<std::uint8_t> second;
};

// What a split found.
struct PackedWordSplit {
  std::int32_t firstWords = 0;
  std::int32_t secondWords = 0;
  std::int32_t secondSlashes = 0;
  std::int32_t firstSlashes = 0;
  std::int32_t separators = 0;  // at most 127
};

// Copies the words; answers the bytes copied.
std::int32_t CopyPackedWords(const std::uint8_t* source, std::uint8_t* target, std::int32_t words);
// Copies the first words to the target, steps over skip words, and copies
// the second words after them, or, without a target, moves them in the
// source to where the skipped words began; answers the bytes of the second
// part.
std::int32_t ExtractPackedWords(std::uint8_t* source, std::uint8_t* target, std::int32_t first, std::int32_t skip,
                                std::int32_t second);
// Splits the record at its first separator: the words before it and after
// it, their classes (into classes, or in place without), and both texts.
// 1 when a separator was found; the record's count becomes both parts'.
int SplitPackedWords(PackedWordRecord& record, PackedWordSplit& split, std::vector<std::uint8_t>& firstText,
                     std::vector<std::uint8_t>& secondText, std::vector<std::uint8_t>* classes);
