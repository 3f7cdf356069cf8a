#pragma once
// The members of a lookup result that an answer from the input's nine-digit
// ZIP Code writes or reads besides those the street matching shares: line
// indexes of the matched parts, the matched firm and unit, the last line
// and barcode digits, the PMB found on the address line, and the flags the
// ordinal join and the nine-digit path leave behind.

#include <array>
#include <cstdint>
#include <string>

struct NineDigitResultFields {
  std::int32_t detailTypeCode = 0;
  std::string matchedFirmName;
  std::uint8_t listedAddress = 0;
  std::string matchedStreetName;
  std::array<char, 11> matchedPrimaryNumber{};
  std::array<char, 11> matchedSecondaryNumber{};
  std::array<char, 11> matchedUnitDesignator{};
  std::uint8_t lacsListed = 0;
  std::int32_t deliveryPointCopy = -1;
  std::uint8_t highriseWithoutUnit = 0;
  std::array<char, 128> lastLine{};
  std::string barcodeDigits;
  std::int32_t streetLine = -1;
  std::int32_t unitLine = -1;
  std::int32_t poBoxLine = -1;
  std::int32_t ruralRouteLine = -1;
  std::int32_t firmLineIndex = -1;
  // Seven characters, without a terminator when all seven are used.
  std::array<char, 7> lastLineNumber{};
  std::uint8_t firmLineUsed = 0;
  std::string textBeforeBox;
  // Sixteen characters, without a terminator when all sixteen are used.
  std::array<char, 16> pmbNumber{};
  std::int32_t pmbLine = -1;
  std::uint8_t secondLineFlag = 0;
  std::uint8_t joinedWordFlag = 0;
  std::uint8_t ordinalSuffixFlag = 0;
  std::uint8_t urbanizationExpected = 0;
  // What a ZIP move gives besides the result's unit designator code: the
  // move record's add-on and second add-on word.
  std::array<std::int32_t, 2> zipMoveAddons{};
  // Set when the result was reset to leave the nine-digit path.
  std::uint8_t nineDigitPathReset = 0;
};
