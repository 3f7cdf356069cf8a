#pragma once
// The state of one street-record evaluation of the street matching, as far
// as the readings around a street-name candidate write it: the number text
// of a number word, the number spans in the first four decoded records, and
// the counts and codes of the name matches collected for the street name.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/street_candidate_matcher.h"

struct StreetEvaluation {
  static constexpr int kSpanRecords = 4;
  static constexpr int kNameMatches = 8;
  static constexpr int kAlternativeMatches = 32;

  StreetEvaluation() : records(kSpanRecords) {}

  // The number text of a number word in reading order, and its copy; its
  // digit count, two flag bytes and two words cleared with it.
  char numberText[2] = {};
  char numberTextCopy[2] = {};
  std::int32_t digitCount = 0;
  std::uint8_t numberFlags[2] = {};
  std::int32_t numberWords[2] = {};
  // The number spans (0-4) and two counters kept with them.
  std::int32_t recordCount = 0;
  std::int32_t recordCounters[2] = {};
  std::vector<DecodedStreetRecord> records;
  // Values kept with each decoded record, one for one.
  std::vector<std::int32_t> recordValues = std::vector<std::int32_t>(kSpanRecords);
  // The name matches: their count and code values; those carrying flag 4;
  // where a fraction was noted.
  std::int32_t nameMatchCount = 0;
  std::array<std::uint8_t, kNameMatches> nameCodes{};
  std::int32_t flagFourCount = 0;
  std::int32_t fractionPosition = 0;
  std::int32_t alternativeMatchCount = 0;
  std::array<std::uint8_t, kAlternativeMatches> alternativeCodes{};
  std::int32_t extraSearch = 0;
};
