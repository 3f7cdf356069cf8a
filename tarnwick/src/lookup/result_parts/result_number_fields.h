#pragma once
// The numbers of a result, as the match leaves them: the primary and
// secondary ranges with their parity codes, the primary number and its
// texts, the PMB number, the unit designator and its texts, and the unit
// designator code of the assigned secondary.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/fixed_text.h"

struct ResultNumberFields {
  // Bytes of unitDesignatorText.
  static constexpr std::size_t kBoxLineFlag = 6;
  static constexpr std::size_t kUnitFlagByte = 7;

  // At most five characters of the unit designator.
  void SetUnitDesignator(std::string_view text);
  void GetUnitDesignator(char* out) const;
  // Copies of the two primary range texts.
  std::string GetRangeLowText() const { return std::string(FixedText(primaryLow)); }
  std::string GetRangeHighText() const { return std::string(FixedText(primaryHigh)); }

  std::uint8_t primaryParityCode = 0;
  std::array<char, 11> primaryLow{};
  std::array<char, 11> primaryHigh{};
  std::uint8_t secondaryParityCode = 0;
  std::array<char, 11> secondaryLow{};
  std::array<char, 11> secondaryHigh{};
  std::array<char, 11> primaryNumber{};
  std::array<char, 11> numberText{};
  std::array<char, 11> pmbNumber{};
  std::array<char, 11> numberAsRead{};
  std::array<char, 6> unitDesignator{};
  std::array<char, 8> unitDesignatorText{};
  // The unit designator code of the assigned secondary.
  std::int32_t secondaryDesignatorCode = 0;
};
