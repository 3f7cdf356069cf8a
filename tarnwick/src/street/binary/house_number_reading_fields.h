#pragma once
// The inquiry's house number as the house-number step reads it for the
// street's records: its readings (forms) for the numeric records, its grid
// readings for the type-1 records, its text form for the type-2 records,
// and the fraction written after it.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct StreetEvaluation;

// One alternative of a reading of the house number: its digits as packed
// BCD (two digits a byte, from the most significant end), the first
// character of its text and its flag byte.
struct NumberAlternative {
  std::vector<std::uint8_t> bcd;
  char firstCharacter = 0;
  std::uint8_t flags = 0;
};

// The first ceil(digits / 2) bytes of packed digits (no more than there
// are) read as one big-endian number.
std::uint64_t PackedDigitsKey(std::span<const std::uint8_t> packed, int digits);

inline constexpr int kMostUnknownDigits = 6;

// A reading (form) of the house number; the unknown digits (nibble 0xF)
// and the digits to try for them are written by the span test, the
// unknown digits also by the test whether the number can be read. An
// alternative whose first character is '0' with flag 0x80 is passed over
// by that test.
struct NumberReading {
  std::int32_t digitCount = 0;
  std::int32_t unknownCount = 0;
  std::array<std::int32_t, kMostUnknownDigits> unknownPositions{};  // nibble index from the units
  std::array<std::int32_t, kMostUnknownDigits> lowestDigit{};
  std::array<std::int32_t, kMostUnknownDigits> highestDigit{};
  std::vector<NumberAlternative> alternatives;
  // The reading is absent (the ZIP+4 assignment skips it); the value its
  // matched range leaves.
  std::uint8_t absent = 0;
  std::int32_t trailingValue = 0;
};

struct HouseNumberReadingFields {
  std::vector<NumberReading> readings;

  // The grid readings of the house number for the street's type-1 records:
  // their number (0-4), the number's length in characters and each reading
  // as ten nibbles; the characters at which the street's grid ranges hold
  // an S (bit 0x80 >> k for character k from the left); two flags cleared
  // with the readings.
  static constexpr int kGridReadings = 4;
  static constexpr int kGridReadingBytes = 5;
  std::int32_t gridReadingCount = 0;
  std::int32_t gridLength = 0;
  std::array<std::array<std::uint8_t, kGridReadingBytes>, kGridReadings> gridReadings{};
  std::uint8_t gridSMask = 0;
  std::array<std::uint8_t, 2> readingFlags{};

  // The text form of the house number for the street's type-2 records:
  // per character its class (1 for a mixed position taken as a digit, 6
  // for a kept blank), its digit readings and all its readings (each
  // character's run of readings copied last first); the blanks and
  // unrecognised characters met, the characters less the blanks, the
  // number's first position; a hyphen seen; where a fraction begins.
  static constexpr int kTextCharacters = 10;
  static constexpr int kTextReadingBytes = 40;
  std::array<std::uint8_t, kTextCharacters> textClasses{};
  std::array<std::uint8_t, kTextReadingBytes> textDigitReadings{};
  std::array<std::uint8_t, kTextReadingBytes> textReadings{};
  std::int32_t textBlankCount = 0;
  std::int32_t textUnreadableCount = 0;
  std::int32_t textLength = 0;
  std::int32_t textStartWord = 0;
  std::uint8_t hyphenFlag = 0;
  std::int32_t fractionMark = 0;

  // The number forms prepared for the numeric records: their count (the
  // readings) and the lowest position of the first form.
  std::int32_t formCount = 0;
  std::int32_t firstFormPosition = 0;

  // The fraction written after the number (its numerator's position, 0
  // none, as the number spans found it) and that fraction's text ("1/2"),
  // and whether the input has no number: what the ZIP+4 assignment reads
  // of the number besides its readings.
  std::int32_t fractionWord = 0;
  std::string fractionText;
  std::uint8_t numberAbsent = 0;

  // The number as the text-range matching reads it: the word kept before
  // its number of positions (textDigitReadings, textReadings and
  // textClasses hold the positions).
  std::int32_t positionWord = 0;
  std::int32_t positionCount = 0;

  void ClearReadings() {
    textBlankCount = textUnreadableCount = textLength = 0;
    positionCount = positionWord = 0;
    textClasses = {};
    textDigitReadings = {};
    textReadings = {};
    readingFlags = {};
  }
  void ClearGridReadings() {
    gridReadingCount = gridLength = 0;
    readingFlags = {};
  }
  // Clears the grid readings and answers the failure code.
  int FailGridReadings(int code) {
    gridReadingCount = gridLength = 0;
    gridReadings = {};
    return code;
  }

  // The number forms from a packed reading-order text (one code a
  // position, or a group of readings): one form of the digits, a position
  // read as several digits becoming an unknown digit. False, the forms
  // unchanged, for an empty text, more than 10 positions or a position
  // that reads as no digit.
  bool FillFromText(const std::string& text);
  // The number spans of a street evaluation (at most four) as the forms:
  // each span's length as the digit count and its readings as the
  // alternatives; the form count and the first form's lowest position.
  void TakeNumberSpans(const StreetEvaluation& evaluation);
};
