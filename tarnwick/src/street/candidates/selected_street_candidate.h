#pragma once
// The street candidate the street matching selected for the answer, as far
// as the steps after the match read it: where the matched street words lie
// in the input, the codes of the two street names it compared, and where
// the matched unit number and its designator lie. Positions are those of
// the input text table; 0 means none.

#include <cstdint>

// The suffix code and the two directional codes of a street name.
struct StreetNameCodes {
  std::int32_t suffixCode = 0;
  std::int32_t firstDirectionalCode = 0;
  std::int32_t secondDirectionalCode = 0;
};

struct SelectedStreetCandidate {
  // The unit number matched with the street.
  struct UnitMatch {
    // The line (word group) of the unit match.
    std::int32_t unitMatchLine = 0;
    // The highest position of the matched unit number (its first character
    // in reading order) and its number of positions.
    std::int32_t unitNumberEnd = 0;
    std::int32_t unitNumberLength = 0;
    // The designator code of the match (200 the number sign).
    std::int32_t unitMatchDesignatorCode = 0;
    // A bounding position on the street side of the unit.
    std::int32_t unitMatchStop = 0;
    // The highest position of a second unit number.
    std::int32_t secondUnitEnd = 0;
    // The position of the matched designator word.
    std::int32_t unitDesignatorMatchPosition = 0;
    std::int32_t unitMatchExtra = 0;
    std::uint8_t unitJoinedFlag = 0;

    // The unit number's lowest position (its last character in reading
    // order).
    std::int32_t UnitNumberStart() const { return unitNumberEnd - unitNumberLength + 1; }
  };

  // Everything back to none.
  void Reset() { *this = SelectedStreetCandidate{}; }
  // The end of the matched street span.
  std::int32_t StreetSpanEnd() const { return streetStartPosition + streetSpanLength - streetSpanTrim; }

  // The lowest position of the matched street words, the extent of the
  // street span from it and a trim of that extent.
  std::int32_t streetStartPosition = 0;
  std::int32_t streetSpanLength = 0;
  std::int32_t streetSpanTrim = 0;
  // The two street names compared.
  StreetNameCodes candidateName1;
  StreetNameCodes candidateName2;
  // A flag byte of the candidate's ZIP Code, and the kind of the matched
  // street record.
  std::uint8_t candidateZipFlag = 0;
  std::int32_t candidateRecordKind = 0;
  UnitMatch unitMatch;
};
