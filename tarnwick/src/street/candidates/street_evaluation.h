#pragma once
// The state of one street-record evaluation of the street matching, as far
// as the readings around a street-name candidate write it: the number text
// of a number word, the number spans in the first four decoded records, and
// the counts and codes of the name matches collected for the street name.

#include <array>
#include <cstdint>
#include <vector>

#include "street/candidates/street_candidate_matcher.h"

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
  // The position of a letter or mixed character split from the number.
  std::int32_t hyphenPosition = 0;
  // The number-span walk's marks: a joining character was met, a span was
  // recorded after a dash, the position a number is taken from when no span
  // stands (0 none), the spans added, a flag-4 name match started a walk,
  // the lengths a span may have, the first word is a number word to split
  // off, a span too short was dropped.
  std::uint8_t hyphenSeen = 0;
  std::uint8_t dashAfter = 0;
  std::int32_t fallbackPosition = 0;
  std::int32_t spansAdded = 0;
  std::uint8_t alternateStart = 0;
  std::int32_t minSpanLength = 1;
  std::int32_t maxSpanLength = 10;
  std::uint8_t splitting = 0;
  std::uint8_t dropped = 0;
  // What the caller asks: number spans at all, name matches collected in
  // any case, the name-word option and its override, a start position to
  // take the number from (0 none), the two further evaluations.
  std::int32_t enable = 1;
  std::int32_t forcedCollection = 0;
  std::int32_t nameWordOption = 0;
  std::int32_t nameWordOverride = 0;
  std::int32_t forcedStart = 0;
  std::int32_t secondForm = 0;
  std::int32_t thirdForm = 0;
  // The further evaluations' area, cleared with the spans.
  std::array<std::int32_t, 8> secondaryArea{};

  void ClearRecord(int i) {
    if (i >= 0 && static_cast<std::size_t>(i) < records.size()) records[static_cast<std::size_t>(i)] = DecodedStreetRecord();
  }
  void ClearSecondaryArea() { secondaryArea = {}; }
  // The evaluation ends without a number.
  void FinishWithoutNumber() { recordCount = 0; }
  // The evaluation gives up: one placeholder span of one position without
  // readings. Answers 1.
  int GiveUp() {
    recordCount = 1;
    spansAdded = 1;
    if (records.size() < kSpanRecords) records.resize(kSpanRecords);
    DecodedStreetRecord& first = records[0];
    const std::uint8_t flag = first.flagByte;
    first = DecodedStreetRecord();
    first.flagByte = flag;
    first.positionLength = 1;
    first.readingCount = 1;
    if (secondForm != 0 || thirdForm != 0) ClearSecondaryArea();
    return 1;
  }
};
