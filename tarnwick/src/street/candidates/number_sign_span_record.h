#pragma once
// The number signs ('#') the street matching found in the street line, and
// for each the length of the span of words that follows it.

#include <array>
#include <cstdint>

struct NumberSignSpanRecord {
  static constexpr int kCapacity = 20;

  // Sets every member to 0.
  void Reset() { *this = NumberSignSpanRecord(); }

  std::int32_t wordGroup = 0;
  // Sign positions in table order; -1 marks a sign whose span was dropped.
  std::array<std::int32_t, kCapacity> positions{};
  std::int32_t count = 0;
  std::uint8_t paired = 0;
  std::uint8_t combined = 0;
  std::array<std::int32_t, kCapacity> extents{};
};
