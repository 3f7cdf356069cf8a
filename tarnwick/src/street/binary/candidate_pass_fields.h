#pragma once
// What the street candidates' binary match keeps for the pass: the unit
// word the comparison located, the level-18 mark of the walk, the pass's
// primary range texts and input secondary numbers, the redirected street
// id of the candidate taken, the line's range block, and the match word and
// flag the lookup pipeline reads.

#include <array>
#include <cstdint>
#include <vector>

struct CandidatePassFields {
  // The position at which the unit begins (0 none).
  std::int32_t unitPosition = 0;
  // The binary street match: set when a level-18 record settled the match;
  // the alternative flag byte read by the result selection; the unit word
  // position (the input word position the street-candidate comparison
  // located for the unit; -1 none) and the word after the walk-active
  // flag, both reset when a record of suffix code 6 is met.
  std::uint8_t level18Settled = 0;
  std::uint8_t alternativeFlag = 0;
  std::int32_t unitWordPosition = -1;
  std::int32_t walkWord = 0;
  // The primary range texts of a pass (up to 10 characters and a
  // terminator), the one-street word of the pass and the input's secondary
  // numbers (present flag, value and four bytes an entry, one int a byte).
  std::array<char, 11> primaryLowText{};
  std::array<char, 11> primaryHighText{};
  std::int32_t oneStreet = 0;
  struct SecondaryNumberList {
    std::int32_t present = 0;
    std::int32_t value = 0;
    std::int32_t count = 0;
    std::vector<std::int32_t> bytes;
  };
  SecondaryNumberList secondaryNumbers;
  // Set when the candidate whose answer was taken had a redirected street
  // id; the id before the redirect.
  std::uint8_t redirectByte = 0;
  std::int32_t previousStreetId = 0;
  // The range word of a candidate's binary match, and the line's range
  // block copied for a single accepted candidate (flag word; value word,
  // entry count and four bytes an entry when the flag is set).
  std::int32_t rangeWord = 0;
  std::int32_t rangeFlag = 0;
  std::int32_t rangeValue = 0;
  std::int32_t rangeCount = 0;
  std::vector<std::uint8_t> rangeEntries;
  // What the lookup pipeline reads and clears: the match word (cleared
  // for a ZIP Code without a carrier route under option kPartialDirectory) and the
  // binary-match flag the result takes.
  std::int32_t matchWord = 0;
  std::uint8_t matchFlag = 0;
};
