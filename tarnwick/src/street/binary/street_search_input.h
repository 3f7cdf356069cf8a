#pragma once
// What the street matching knows of the inquiry's primary (house) number
// and of the street it is matched against: the readings of the number, the
// profile of the street's records (the suffix and directional codes that
// occur, the span of its house numbers, the range kinds) and the length
// statistics of its grid and text ranges. The candidate pool's header
// holds the street's first record, record count and house-number span.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "street/binary/street_candidate_pool.h"

struct StreetEvaluation;

// Length statistics of a street's grid (type-1) and text (type-2) ranges.
struct RangeStatistics {
  std::int32_t gridSeen = 0;
  std::int32_t gridLeastDigits = 10;
  std::int32_t gridMostDigits = 1;
  std::uint32_t gridPositionMask = 0;
  std::int32_t textSeen = 0;
  std::int32_t textLeastLength = 10;
  std::int32_t textMostLength = 1;
  std::uint32_t textNonDigitMask = 0;
  std::uint8_t textBlankFirst = 0;
  std::uint32_t textFurtherWord = 0;
};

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

// A set of distinct non-zero codes of at most N entries.
template <std::size_t N>
struct CodeSet {
  std::int32_t count = 0;
  std::array<std::uint8_t, N> codes{};
};

struct StreetSearchInput {
  std::vector<NumberReading> readings;
  CodeSet<32> suffixes;
  CodeSet<8> postDirectionals;
  CodeSet<8> preDirectionals;
  std::uint8_t hasHouseNumberSpans = 0;
  std::int32_t lowestDigits = 1;
  std::int32_t highestDigits = 6;
  RangeStatistics statistics;
  std::uint8_t twoSlotStreet = 0;
  std::uint8_t crossReferencedStreet = 0;
  std::uint8_t matchedOnOppositeSide = 0;

  // The directional codes the word in front of the street name may stand
  // for (N 1, S 2, E 3, W 4, NE 5, NW 6, SE 7, SW 8, 21 any), and the one
  // a word after it reads as.
  static constexpr int kPreDirectionalAlternatives = 11;
  static constexpr int kPostDirectionalAlternatives = 8;
  std::int32_t preDirectionalAlternativeCount = 0;
  std::array<std::int32_t, kPreDirectionalAlternatives> preDirectionalAlternatives{};
  std::int32_t postDirectionalAlternativeCount = 0;
  std::array<std::int32_t, kPostDirectionalAlternatives> postDirectionalAlternatives{};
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

  // The suffix and directional codes collected from the words at the end
  // of the street name (at most 32 and 8), whether suffixes came from a
  // neighbouring word group, and whether the street name's last word is
  // the suffix word.
  static constexpr int kSuffixCodes = 32;
  static constexpr int kDirectionalCodes = 8;
  std::int32_t suffixCodeCount = 0;
  std::array<std::uint8_t, kSuffixCodes> suffixCodes{};
  std::int32_t directionalCodeCount = 0;
  std::array<std::uint8_t, kDirectionalCodes> directionalCodes{};
  std::uint8_t neighbourSuffix = 0;
  std::uint8_t streetSuffixMark = 0;
  // Whether words at the street name's end without dictionary matches are
  // searched as suffixes, and the suffix code the input prefers.
  std::uint8_t suffixSearch = 0;
  std::uint8_t preferredSuffixCode = 0;

  // The number forms prepared for the numeric records: their count (the
  // readings) and the lowest position of the first form.
  std::int32_t formCount = 0;
  std::int32_t firstFormPosition = 0;

  // Whether the word after the street name is searched for a directional
  // before the number: always, or while no directional was collected.
  std::uint8_t alternativeSearch = 0;
  std::uint8_t directionalSearch = 0;
  // Set when the street name ends at a unit designator that stops the
  // search for a number and unit after it.
  std::uint8_t designatorStop = 0;

  // The input has no usable house number: no forms, and no text or grid
  // readings when the street has such records (the statistics' seen flags).
  void MarkNumberMissing() {
    formCount = 0;
    numberAbsent = 1;
    if (statistics.gridSeen != 0 || statistics.textSeen != 0) {
      ClearReadings();
      FailGridReadings(0);
    }
  }
  // What the ZIP+4 assignment reads of the number besides its readings:
  // the fraction written after it (its numerator's position, 0 none, as
  // the number spans found it) and that fraction's text ("1/2"),
  // whether the input has no number, the letter after it (its token index,
  // 0 none, and its letters, several for a token read several ways), the
  // fewest digits a reading must have and whether further readings are to
  // be tried. The assignment writes the matched number into numberText
  // and, for a letter read several ways, one text per letter into
  // numberTexts.
  static constexpr int kNumberTextBytes = 16;
  std::int32_t fractionWord = 0;
  std::string fractionText;
  std::uint8_t numberAbsent = 0;
  std::int32_t suffixToken = 0;
  std::string suffixLetters;
  std::int32_t minimumLength = 0;
  std::uint8_t moreForms = 0;
  std::array<char, kNumberTextBytes> numberText{};
  std::vector<std::string> numberTexts;

  // What the selection of the street record and the assignment for the
  // current street read besides the readings: the street/highrise flag of
  // the selected record (types 0 and 3; the type 1 and type 2 flags are
  // the statistics' seen flags), the number's length in characters, the
  // third count word (with the length and the reading count, all 0 for an
  // address without a house number) and the length saved for the
  // assignment; the packed number text, one run of six-bit readings per
  // character in reading order (a character read several ways: the first
  // reading with 0x40, the last with 0x80), whose classes are textClasses.
  std::int32_t streetHighriseFlag = 0;
  std::int32_t numberLength = 0;
  std::int32_t thirdCountWord = 0;
  std::int32_t savedLength = 0;
  std::vector<std::uint8_t> packedNumberText;

  // The number as the text-range matching reads it: the word kept before
  // its number of positions (textDigitReadings, textReadings and
  // textClasses hold the positions); the suffix taken off the number and
  // the input's mark of a suffix; the input's flag word; whether leading
  // zeros are kept, and whether the number "0" stands for a missing one.
  std::int32_t positionWord = 0;
  std::int32_t positionCount = 0;
  std::string suffixText;
  std::uint8_t suffixPresent = 0;
  std::uint32_t flagWord = 0;
  std::uint8_t noTrim = 0;
  std::uint8_t zeroSupplied = 0;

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

  // Flag bytes the street matching sets by number (86: a two-letter
  // directional taken as a name's ending).
  static constexpr int kFlagBytes = 128;
  std::array<std::uint8_t, kFlagBytes> flagBytes{};
  // Set when the line gives no house number.
  std::int32_t numberMissing = 0;
  // The second trailing flag (1: a line without forms of the number is
  // not unreadable).
  std::uint8_t secondTrailingFlag = 0;

  // What the recording of a candidate's outcome reads besides the number
  // text: the position of the number's suffix letter (0 none), the count
  // of the line's lexicon entries flagged 4, the position word of the
  // secondary part, and the input's directional code and whether a
  // directional is allowed there.
  std::int32_t suffixLetterPosition = 0;
  std::int32_t flaggedEntryCount = 0;
  std::int32_t secondaryPosition = 0;
  std::int32_t directionalCode = 0;
  std::uint8_t directionalAllowed = 0;
  // A copy of the number's suffix text.
  std::string GetSuffixText() const { return suffixText; }
  // The binary street match: set when the predirectional alternatives are
  // kept out of the directional-conflict test, and the strict-directional
  // flag byte its record tests of input kinds 0, 2 and 4 read.
  std::uint8_t preDirectionalKeepOut = 0;
  std::uint8_t strictDirectional = 0;
  // What the preparation of a candidate clears besides the readings: the
  // predirectional keep-out byte (above), the alternative suffix texts, the
  // byte after the hyphen flag and the suffix-text mark (1 when the word
  // after the number's suffix text is the suffix itself).
  std::vector<std::string> alternativeSuffixTexts;
  std::uint8_t hyphenNextByte = 0;
  std::int32_t suffixTextMark = 0;
  // What the record-type gate of an accepted candidate reads: the street
  // profile scan located the street's records (and their count); the
  // street-candidate matcher compared its choices for the input; the
  // candidate's street name follows a directional prefix.
  std::uint8_t streetFound = 0;
  std::int32_t recordCount = 0;
  std::uint8_t matcherDone = 0;
  std::uint8_t directionalPrefix = 0;
  // The record-type flag bytes: a number was read for the numeric records
  // (104) or for the grid or text records (108); the third one (44).
  static constexpr std::size_t kNumberReadFlagByte = 104;
  static constexpr std::size_t kOtherReadFlagByte = 108;
  static constexpr std::size_t kThirdTypeFlagByte = 44;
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
