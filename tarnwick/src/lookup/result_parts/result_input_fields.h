#pragma once
// What the inquiry and the parse leave in a result about the input: the
// punctuation marks of its lines, the parsed components and their flags,
// which lines were given (and the third line's index), and whether the
// result is to be standardized.

#include <array>
#include <cstddef>
#include <cstdint>

#include "lookup/lookup_result_inputs.h"

struct ResultInputFields {
  // Byte of kindFlags and of parsedFlags.
  static constexpr std::size_t kSecondaryFromTextFlag = 2;
  static constexpr std::size_t kSecondaryTextFlag = 0;

  std::uint8_t GetSecondaryFromTextFlag() const { return kindFlags[kSecondaryFromTextFlag]; }
  std::uint8_t GetSecondaryTextFlag() const { return parsedFlags[kSecondaryTextFlag]; }

  std::uint8_t hasPunctuation = 0;
  std::uint8_t hasDoubleBlank = 0;
  std::uint8_t hasTwoPoundSigns = 0;
  ParsedParts parsed;
  std::array<std::uint8_t, 4> parsedFlags{};
  std::array<std::uint8_t, 4> kindFlags{};
  // When the inquiry gave a third line, the input line after it (the
  // delivery line); -1: none.
  std::int32_t thirdLineIndex = -1;
  // The result has no last-line fields.
  std::uint8_t noLastLineFields = 0;
  // The result is to be standardized: set by an inquiry from the caller's
  // block (and by a reset for the nine-digit path), taken by the engine as
  // its standardize byte unless the options force it, and given back as
  // that byte.
  std::uint8_t standardizedFlag = 0;
  // Input presence, which the result finishing reads: an urbanization line
  // and a third address line given; the first address line given (set by
  // the inquiry).
  std::uint8_t urbanizationGiven = 0;
  std::uint8_t thirdLineGiven = 0;
  std::uint8_t lineOneGiven = 0;
};
