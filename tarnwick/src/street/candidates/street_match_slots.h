#pragma once
// Where each code collected for the words around a street name came from:
// one slot (flags, position, word index, length, score) per code, parallel
// to the codes of the street search input.

#include <array>
#include <cstdint>

struct MatchSlot {
  std::int32_t flags = 0;
  std::int32_t position = 0;
  std::int32_t wordIndex = 0;
  std::int32_t length = 0;
  std::int32_t score = 0;
};

struct StreetMatchSlots {
  static constexpr int kPreDirectionalSlots = 8;
  static constexpr int kNameSlots = 8;
  static constexpr int kAlternativeSlots = 32;
  std::array<MatchSlot, kPreDirectionalSlots> preDirectional{};
  MatchSlot postDirectional;
  // The name matches of the word where the street name starts, and the
  // alternative matches; their counts and codes are the evaluation's.
  std::array<MatchSlot, kNameSlots> names{};
  std::array<MatchSlot, kAlternativeSlots> alternatives{};
  // Where each collected suffix and directional code came from (flags,
  // position, word index, length, score of its match).
  static constexpr int kSuffixSlots = 32;
  static constexpr int kDirectionalSlots = 8;
  std::array<MatchSlot, kSuffixSlots> suffixes{};
  std::array<MatchSlot, kDirectionalSlots> directionals{};
  // The current street-name span: its last position (-1 none) and its
  // number of words.
  std::int32_t streetNameSpanEnd = -1;
  std::int32_t streetNameSpanWords = 0;
};
