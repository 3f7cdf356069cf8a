#pragma once
// The street matching's house-number token: the positions of a house number
// as the street search read them, one class and one digit code per
// position, their packed readings in reading order (a run of several
// readings opens with a byte of bit 7 without bit 6 and closes with the
// first later byte of bit 6), the form the number was read in and the
// input position it starts at.

#include <array>
#include <cstdint>

struct HouseNumberToken {
  static constexpr int kPositions = 10;
  static constexpr int kTextBytes = 40;

  std::int32_t count = 0;
  std::array<std::uint8_t, kPositions> classes{};
  std::array<std::uint8_t, kTextBytes> text{};
  std::array<std::uint8_t, kTextBytes> readings{};
  std::int32_t form = 0;
  std::int32_t position = 0;
};
