#pragma once
// What the engine reports about an accepted type-2 range: the low and high
// primary-number texts of the matched range (narrowed to a secondary-list
// entry's ends and to the range's parity), the output number text of the
// input (for bounds of several runs composed from the range texts and the
// input's readings), and the delivery point.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "street/binary/street_search_input.h"
#include "street/ranges/text_range_match_state.h"

using RangeResultText = std::array<char, 11>;

// Modes of the texts: the add-on came from a secondary-list entry, whose
// ends replace the last digits of the range texts, or from elsewhere.
inline constexpr int kListEntryTexts = 1;
inline constexpr int kRangeEntryTexts = 2;

struct RangeResultTexts {
  RangeResultText low{};
  RangeResultText high{};
  // The input's output number text, when the pattern writes one.
  std::optional<std::string> numberText;
  // Two decimal digits, 99 when the number gives none.
  std::int32_t deliveryPoint = 99;
};

// The texts of range entry `entry` (bounds at bytes 6-25) matched with the
// search value (packed BCD) under the bound pattern; listEntry holds the
// secondary-list entry in mode 1. lowSteps and highSteps are the hundreds
// below and above the number the add-on computation counted.
RangeResultTexts BuildRangeResultTexts(std::span<const std::uint8_t> entry, std::span<const std::uint8_t> listEntry,
                                       std::uint32_t value, std::uint8_t parity, int mode, int pattern,
                                       const TextRangeMatchState& state, const StreetSearchInput& input,
                                       const std::string& fractionText, std::uint8_t lowSteps,
                                       std::uint8_t highSteps);
