#pragma once
// What the engine hands the lookup result: the parsed input components, the
// values of the parse, the values of the street-match step, the match
// context, and the chosen street candidate with its match record. The
// engine fills these records before a result operation reads them.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/access/packed_code.h"
#include "street/binary/header_info.h"

class InputTextTable;
struct LexiconEntryList;

// The input components after parsing, each a zero-terminated text.
struct ParsedParts {
  std::array<char, 11> parsedPrimaryNumber{};
  std::array<char, 11> parsedRouteNumber{};
  std::array<char, 32> parsedStreetName{};
  std::array<char, 11> parsedSuffixWord{};
  std::array<char, 11> parsedPreDirectionalWord{};
  std::array<char, 11> parsedPostDirectionalWord{};
  std::array<char, 11> parsedField5{};
  std::array<char, 11> parsedSecondaryNumber{};
  std::array<char, 11> parsedUnitDesignator{};
  std::array<char, 32> parsedName32{};
  std::array<char, 32> parsedCity{};
  std::array<char, 5> parsedSuffix{};
  std::array<char, 3> parsedPreDirectional{};
  std::array<char, 3> parsedPostDirectional{};
  std::array<char, 64> parsedSecondaryText{};
};

namespace vqm {

// One sectional-center candidate of the parse: the word it was read at and
// its value.
struct ScfCandidate {
  std::int32_t word = 0;
  std::int32_t value = 0;
};

// The values of the parse step the result reads.
struct ParseValues {
  bool hasInputZip = false;
  bool hasInputZip4 = false;
  bool zipFlagA = false;
  bool zipFlagC = false;
  bool zipFlagD = false;
  std::int32_t zipState = 0;
  bool lineFlag = false;
  // The five ZIP characters as read; '?' marks an unreadable one.
  std::array<char, 6> inputZipText{};
  std::int32_t urbanizationPosition = -1;
  std::int32_t urbanizationLength = 0;
  bool alternateFormFlag = false;
  PackedCode urbanizationKey{};
  std::int32_t streetStartWord = 0;
  std::vector<ScfCandidate> scfCandidates;
  bool ruralState = false;
  std::int32_t candidateCount = 0;
  std::int32_t currentWord = 0;
};

// The values of the street-match step the ZIP rating reads.
struct EngineValues {
  bool routeFlag = false;
  std::int32_t matchGrade = 0;
  std::int32_t spanA = 0;
  std::int32_t spanB = 0;
};

struct MatchContext {
  std::int32_t candidateCode = -1;
};

// The engine's parsed input as the street-match transfer reads it: the
// input text table and the dictionary matches of its words. Either may be
// null; without the table the input urbanization is not reconciled.
struct InputWords {
  const InputTextTable* table = nullptr;
  const LexiconEntryList* lexicon = nullptr;
};

// A street's three codes as a match record gives them.
struct StreetCodes {
  std::int32_t suffixCode = 0;
  std::int32_t preDirectionalCode = 0;
  std::int32_t postDirectionalCode = 0;
};

// The chosen street candidate.
struct StreetCandidate {
  std::int32_t firstWord = 0;
  std::int32_t lastWord = 0;
  std::int32_t span = 0;
  std::uint8_t ownFlag = 0;
  std::int32_t kind = 0;
  std::uint8_t endFlag = 0;
  std::int32_t line = 0;
  std::uint8_t parityByte = 0;
  // Coded texts, one code per byte, zero-terminated.
  std::vector<std::uint8_t> numberText;
  std::vector<std::uint8_t> readingText;
  std::int32_t numberLength = 0;
  std::vector<std::string> alternateZipTexts;
  std::int32_t alternativeCount = 0;
  // Length-nibble texts of 8 bytes; empty for none.
  std::vector<std::uint8_t> secondaryLow;
  std::vector<std::uint8_t> secondaryHigh;
  std::uint8_t secondaryPresent = 0;
  std::array<char, 11> lowRangeText{};
  std::array<char, 11> highRangeText{};
  // The house number as the line gives it (letters, blanks kept), the
  // primary number of the result; the coded number text above is the unit.
  std::array<char, 11> primaryText{};
  std::uint8_t nameCode = 0;
  // The street record's counted name within its street data.
  const std::uint8_t* streetRecord = nullptr;
  std::size_t streetRecordSize = 0;
  std::int32_t value = 0;
  std::int32_t readCount = 0;
  // Coded, zero-terminated.
  std::vector<std::uint8_t> readText;
  std::uint8_t statusByte = 0;
  std::int32_t valueB = 0;
  std::int32_t valueC = 0;
  std::uint8_t flag1 = 0;
  std::uint8_t flag2 = 0;
  std::uint8_t dpvStepFlag = 0;
  std::int32_t tag = 0;
  std::uint8_t zipRestoreFlag = 0;
  std::int32_t firstValue = 0;
  std::int32_t secondValue = 0;
};

// The match record of the chosen candidate.
struct StreetMatchRecord {
  std::int32_t firstWord = 0;
  std::int32_t wordCount = 0;
  std::array<std::shared_ptr<HeaderInfo>, 5> headers;
  StreetCodes matchedCodes;
  StreetCodes preferredCodes;
  std::uint8_t typeByte = 0;
  std::uint8_t matchByte = 0;
  std::uint8_t restoreByte = 0;
  std::int32_t spanValue1 = 0;
  std::int32_t spanValue2 = 0;
  std::int32_t changeWord = 0;
  std::uint32_t flagWord = 0;
  std::uint8_t baseAlternateFlag = 0;
  std::int32_t streetMatchKind = 0;
  std::uint8_t zipRestoreFlag2 = 0;
  std::uint8_t textOverrideFlag = 0;
  std::uint8_t footnoteSFlag = 0;
  std::int8_t aliasByte = 0;
  std::uint8_t addressChanged = 0;
  std::int32_t streetNameCode = -1;
  std::int32_t zipRestoreCount = 0;
  std::array<char, 16> numberText{};
  std::array<char, 16> primaryText{};
  std::array<char, 11> ownNumberText{};
  std::uint8_t unitFlagByte = 0;
  // The packed key of the urbanization (city entry) the match lies in.
  PackedCode urbanizationKey{};
};

}  // namespace vqm
