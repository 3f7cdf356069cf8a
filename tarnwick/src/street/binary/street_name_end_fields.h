#pragma once
// What the street-name end step collects from the words at the end of the
// street name for the binary street match: the directional codes the words
// around the name may stand for, the suffix and directional codes of its
// last words, and the marks of a suffix word and of a stopping designator.

#include <array>
#include <cstdint>

struct StreetNameEndFields {
  // The directional codes the word in front of the street name may stand
  // for (N 1, S 2, E 3, W 4, NE 5, NW 6, SE 7, SW 8, 21 any), and the one
  // a word after it reads as.
  static constexpr int kPreDirectionalAlternatives = 11;
  static constexpr int kPostDirectionalAlternatives = 8;
  std::int32_t preDirectionalAlternativeCount = 0;
  std::array<std::int32_t, kPreDirectionalAlternatives> preDirectionalAlternatives{};
  std::int32_t postDirectionalAlternativeCount = 0;
  std::array<std::int32_t, kPostDirectionalAlternatives> postDirectionalAlternatives{};

  // The suffix and directional codes collected from the words at the end
  // of the street name (at most 32 and 8), whether suffixes came from a
  // neighbouring word group, and whether the street name's last word is
  // the suffix word.
  static constexpr int kSuffixCodes = 32;
  static constexpr int kDirectionalCodes = 8;
  std::int32_t suffixCodeCount = 0;
  std::array<std::uint8_t, kSuffixCodes> suffixCodes{};
  std::int32_t directionalCodeCount = 0;
  std::array<std::uint8_t, kDirectionalCodes> directionalCodes{};
  std::uint8_t neighbourSuffix = 0;
  std::uint8_t streetSuffixMark = 0;
  // Whether words at the street name's end without dictionary matches are
  // searched as suffixes, and the suffix code the input prefers.
  std::uint8_t suffixSearch = 0;
  std::uint8_t preferredSuffixCode = 0;

  // Set when the street name ends at a unit designator that stops the
  // search for a number and unit after it.
  std::uint8_t designatorStop = 0;

  // The binary street match: set when the predirectional alternatives are
  // kept out of the directional-conflict test, and the strict-directional
  // flag byte its record tests of input kinds 0, 2 and 4 read.
  std::uint8_t preDirectionalKeepOut = 0;
  std::uint8_t strictDirectional = 0;
};
