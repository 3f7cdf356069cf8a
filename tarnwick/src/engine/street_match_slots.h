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
  std::array<MatchSlot, kPreDirectionalSlots> preDirectional{};
  MatchSlot postDirectional;
};
