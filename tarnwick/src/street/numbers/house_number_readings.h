#pragma once
// The readings of the input's house number that the completion over a
// street's hundred blocks works from: readings of its hundreds part, three
// characters each, and of its last two digits, two characters each. A
// reading character is a digit or '/' for an unreadable digit.

#include <cstdint>

struct HouseNumberReadings {
  static constexpr int kHundredsReadings = 12;
  static constexpr int kTailReadings = 4;
  std::int32_t present = 0;
  std::int32_t hundredsCount = 0;
  std::int32_t tailCount = 0;
  char hundreds[kHundredsReadings][3] = {};
  char tails[kTailReadings][2] = {};
};
