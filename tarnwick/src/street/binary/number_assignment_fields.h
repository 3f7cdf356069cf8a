#pragma once
// What the ZIP+4 assignment, the text-range matching, the street-name rules
// and the recording of a candidate's outcome read and write of the house
// number besides its readings: the letter after it, the matched number
// texts, the record selection's lengths and packed text, the suffix text,
// the flag bytes set by number and the candidate's outcome inputs.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct NumberAssignmentFields {
  // The letter after the number (its token index, 0 none, and its letters,
  // several for a token read several ways), the fewest digits a reading
  // must have and whether further readings are to be tried. The assignment
  // writes the matched number into numberText and, for a letter read
  // several ways, one text per letter into numberTexts.
  static constexpr int kNumberTextBytes = 16;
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

  // The number as the text-range matching reads it besides its positions:
  // the suffix taken off the number and the input's mark of a suffix; the
  // input's flag word; whether leading zeros are kept, and whether the
  // number "0" stands for a missing one.
  std::string suffixText;
  std::uint8_t suffixPresent = 0;
  std::uint32_t flagWord = 0;
  std::uint8_t noTrim = 0;
  std::uint8_t zeroSupplied = 0;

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
  // What the preparation of a candidate clears besides the readings: the
  // predirectional keep-out byte, the alternative suffix texts, the byte
  // after the hyphen flag and the suffix-text mark (1 when the word after
  // the number's suffix text is the suffix itself).
  std::vector<std::string> alternativeSuffixTexts;
  std::uint8_t hyphenNextByte = 0;
  std::int32_t suffixTextMark = 0;
  // What the record-type gate of an accepted candidate reads besides the
  // street's profile: the street-candidate matcher compared its choices
  // for the input; the candidate's street name follows a directional
  // prefix.
  std::uint8_t matcherDone = 0;
  std::uint8_t directionalPrefix = 0;
  // The record-type flag bytes: a number was read for the numeric records
  // (104) or for the grid or text records (108); the third one (44).
  static constexpr std::size_t kNumberReadFlagByte = 104;
  static constexpr std::size_t kOtherReadFlagByte = 108;
  static constexpr std::size_t kThirdTypeFlagByte = 44;
};
