#pragma once
// What the match leaves for the OCR detail record, the parsed input and its
// extraneous text: the fraction and secondary-line positions, the
// components of an address that came parsed already, and the marks,
// positions, codes and texts the parsed components and the extraneous text
// are built from.

#include <array>
#include <cstdint>
#include <string>

#include "lookup/pre_parsed_components.h"

struct ResultParsedOutputFields {
  // pmbScanText up to its first zero byte or its sixteenth character.
  std::string GetPmbScanText() const;

  // What the OCR detail record reads besides the result's texts: the input
  // position of the house number's fraction (-1 for none), the line of the
  // secondary number, and the components of an address that came parsed
  // already with the flag that says so.
  std::int32_t fractionPosition = -1;
  std::int32_t secondaryLineIndex = 0;
  std::uint8_t componentFlag = 0;
  PreParsedComponents components;
  // What the match leaves for the parsed input and its extraneous text
  // (the address type is recordKind: 1 PO Box, 2 street, 4 rural route or
  // highway contract, 8 street from a ZIP line; the secondary footnote flag
  // is footnoteSFlag): the mark of a result settled without the delivery
  // line; the position of the primary-number word; the flags of a primary
  // number taken from the candidate and of a secondary matched by the
  // record; the matched record's suffix and postdirectional codes and a
  // saved postdirectional code; the second unit number; the PMB scan
  // position and text; and the mark that the primary number was split (its
  // unit part is extraneous).
  std::uint8_t noExtraneousText = 0;
  std::int32_t primaryNumberPosition = 0;
  std::uint8_t candidatePrimaryFlag = 0;
  std::uint8_t matchSecondaryFlag = 0;
  std::int32_t recordSuffixCode = 0;
  std::int32_t recordPostdirectionalCode = 0;
  std::int32_t savedPostdirectionalCode = 0;
  std::array<char, 11> secondUnitNumber{};
  std::int32_t pmbScanPosition = 0;
  std::array<char, 16> pmbScanText{};
  std::uint8_t splitPrimaryFlag = 0;
  // What the parsed-input step reads: the secondary number came from a
  // candidate.
  std::uint8_t candidateSecondaryFlag = 0;
};
