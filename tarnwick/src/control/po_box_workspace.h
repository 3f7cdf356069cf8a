#pragma once
// What the PO Box step and its directory search keep in the binary-match
// workspace: the box number (and a second number that may follow it) as
// read from the input, the candidate ZIP Codes' companions, the add-on list
// given with the input and the result of the search.
//
// Box texts hold one entry per position in reading order: a plain entry is
// one byte with bit 7 clear; a position with several readings is a run of
// bytes with bit 7 set whose last byte also has bit 6 set. Blanks (code 28)
// are left out.

#include <array>
#include <cstdint>
#include <vector>

#include "database/access/packed_code.h"
#include "database/access/packed_decimal.h"

// One box number as taken from the input.
struct PoBoxNumberText {
  static constexpr int kClasses = 10;
  static constexpr int kTextBytes = 40;
  using Text = std::array<std::uint8_t, kTextBytes>;

  std::array<std::uint8_t, kClasses> positionClasses{};
  Text digitText{};
  Text letterText{};
  std::int32_t length = 0;
  std::int32_t endPosition = 0;
  std::int32_t hyphenCount = 0;        // class-13 positions
  std::int32_t droppedBlanks = 0;      // class-6 positions left out
  std::int32_t unrecognisedCount = 0;  // class-14 positions
  std::int32_t severalReadings = 0;    // positions with several readings
};

// The numeric readings of the box number.
struct BoxNumberReadings {
  static constexpr int kValues = 4;
  std::int32_t combinationCount = 0;
  std::int32_t looseFlag = 0;
  std::int32_t leadingZero = 0;
  std::int32_t digitCount = 0;
  std::array<std::uint32_t, kValues> values{};
};

// The packed-decimal readings of the box number and the record range under
// test.
struct BoxBcdReadings {
  static constexpr int kCharacters = 72;
  static constexpr int kValues = 16;
  std::int32_t positionCount = 0;
  std::int32_t combinationCount = 0;
  std::uint8_t hasSlash = 0;
  std::array<std::uint8_t, kCharacters> characters{};
  std::array<std::uint32_t, kValues> values{};
  std::uint32_t lowBcd = 0;
  std::uint32_t highBcd = 0;
};

// A match the search recorded.
struct BoxMatchRecord {
  PackedCode groupCode;
  const std::uint8_t* low = nullptr;
  const std::uint8_t* high = nullptr;
  std::uint8_t recordBit3 = 0;
  std::uint8_t passByte = 0;
  std::int32_t zip = 0;
  std::int32_t addOn = 0;
  std::uint32_t matchedBox = 0;
  std::int32_t twoDigitCode = -1;
  std::array<char, 10> boxText{};
  std::uint8_t boxTextByte = 0;
  // Copies of the low and high texts (zeros for none).
  std::array<std::uint8_t, 10> lowText{};
  std::array<std::uint8_t, 10> highText{};
};

// The outcome of a PO Box line as the step writes it.
struct PoBoxResult {
  std::int32_t zip = 0;
  std::int32_t addOn = 0;
  std::int32_t boxCode = -1;
  std::int32_t resultCode = 0;
  std::int32_t recordTypeCode = 0;
  std::array<char, 7> groupCode{};
  std::uint8_t groupCodeByte = 0;
  std::int32_t present = 0;
};

struct PoBoxWorkspace {
  // Everything of one PO Box line cleared.
  void Clear() { *this = PoBoxWorkspace{}; }

  PoBoxNumberText box;
  PoBoxNumberText second;
  std::int32_t boxNumberMode = 0;  // 1 one number, 2 a second number follows
  std::int32_t inputZipFlag = 0;
  std::int32_t candidateZipCount = 0;
  std::int32_t boxKindFlag = 0;
  // The add-on readings given with the input.
  std::uint8_t addOnListPresent = 0;
  std::int32_t addOnListKind = 0;
  InputZipReadings addOnList;
  std::int32_t looseMatchFlag = 0;
  // The city codes of the last line's city candidates (five characters
  // compared).
  std::vector<std::array<std::uint8_t, 6>> inputCityCodes;
  // The search's outcome.
  std::int32_t poBoxResultCode = 0;
  std::int32_t matchedZip = 0;
  std::int32_t matchedAddOn = 0;
  std::int32_t boxTwoDigitCode = -1;
  std::int32_t recordTypeCode = 0;
  std::array<char, 10> boxNumberText{};
  std::uint8_t boxNumberTextByte = 0;
  std::array<char, 7> matchedGroupCode{};
  std::uint8_t matchedGroupCodeByte = 0;
  // The marker value of a marker add-on (two packed-decimal digits).
  std::int32_t markerValue = 0;
  // The digit text reads as digits only.
  std::uint8_t digitsOnly = 0;
  std::vector<BoxMatchRecord> matches;
  // The step's answer for the line.
  PoBoxResult result;
  // The box number may be read again from retryPosition when the ZIP Code's
  // longest box number is much shorter; the box's word group; the range
  // texts of the match taken (counted six-bit texts, zeros for none).
  std::uint8_t retry = 0;
  std::int32_t retryPosition = 0;
  std::int32_t wordGroup = -1;
  std::array<std::uint8_t, 10> matchedLow{};
  std::array<std::uint8_t, 10> matchedHigh{};
  // The input's ZIP Code stands too far from the box line to be its own.
  std::uint8_t zipNotAdjacent = 0;
  // The index flags and ZIP Code of the last candidate added (the prefix
  // rule of a single candidate).
  std::int32_t prefixFlags = 0;
  std::int32_t prefixZip = 0;
};
