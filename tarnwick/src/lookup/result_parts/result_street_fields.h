#pragma once
// The matched street of a result, as the street, PO Box and route matches
// leave it: the street, joined and preferred names, the directional and
// suffix codes, the name-code records, the line values and index, the
// match's kind and quality, the change marks, the firm-name text, the
// alias type and the secondary footnote flag.

#include <array>
#include <cstdint>

#include "result/record/result_texts.h"

struct ResultStreetFields {
  std::array<char, 32> streetName{};
  std::array<char, 32> joinedNames{};
  std::array<char, 32> preferredStreetName{};
  std::int32_t matchQuality = 0;
  std::int32_t preDirectionalCode = 0;
  std::int32_t postDirectionalCode = 0;
  std::int32_t suffixCode = 0;
  NameCodeRecord matchedStreet;
  NameCodeRecord preferredStreet;
  std::int32_t poBoxValue = 0;
  std::int32_t routeValue = 0;
  std::int32_t chosenLineIndex = 0;
  std::int32_t rangeValue = 0;
  std::int32_t streetMatchKind = 0;
  std::uint8_t addressChangedFlag = 0;
  std::uint8_t noStreetChangeFootnote = 0;
  std::array<char, 128> streetNameText{};
  std::uint8_t changedFlag = 0;
  std::int32_t aliasTypeCode = 'D';
  std::uint8_t footnoteSFlag = 0;
};
