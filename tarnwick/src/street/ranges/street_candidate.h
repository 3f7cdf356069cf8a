#pragma once
// The working record of one directory record (street, PO Box, rural route
// or secondary unit) while it is compared with the number the caller typed:
// the record, its flags, the two ends of its number range as packed number
// fields, the outcome of the comparison and the record's add-on.
//
// A packed number field is a bit string read from its first byte: a 4-bit
// character count, then up to ten six-bit codes. The codes 48-57 are the
// digits, 32 the hyphen, 28 the blank. A field is split into segments,
// runs of digits and runs of other characters, which the comparison walks.

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>

// The number of characters (and so of segments and input positions) a
// packed number field holds at most.
inline constexpr int kPackedFieldCharacters = 10;

// Six-bit codes the number comparisons treat specially.
inline constexpr std::uint8_t kPackedBlank = 28;
inline constexpr std::uint8_t kPackedHyphen = 32;
inline constexpr std::uint8_t kPackedSlash = 33;
inline constexpr std::uint8_t kPackedPeriod = 43;
inline constexpr std::uint8_t kPackedUnknown = 47;
inline constexpr std::uint8_t kPackedZero = 48;
inline constexpr std::uint8_t kPackedNine = 57;

// Character classes of a packed field.
inline constexpr std::int32_t kDigitClass = 1;
inline constexpr std::int32_t kOtherClass = 2;
inline constexpr std::int32_t kHyphenKind = 3;
inline constexpr std::int32_t kEmptyFieldClass = 99;

// The six-bit code of character k (0-9): its bits follow the 4-bit count,
// the most significant first.
inline std::uint8_t PackedFieldCode(const std::uint8_t* field, std::int32_t k) {
  const int bit = 4 + 6 * k;
  const int byte = bit / 8;
  const int shift = bit % 8;
  const unsigned pair = (static_cast<unsigned>(field[byte]) << 8) | (shift > 2 ? field[byte + 1] : 0u);
  return static_cast<std::uint8_t>((pair >> (10 - shift)) & 0x3F);
}

// Character k (0-9) of the field and its class: 1 digit, 2 other; a first
// character of code 32 reads as the digit 0. 0 with character 0 for k
// outside 0-9.
inline std::int32_t GetPackedCharacter(const std::uint8_t* field, std::int32_t k, std::uint8_t& character) {
  if (k < 0 || k >= kPackedFieldCharacters) {
    character = 0;
    return 0;
  }
  std::uint8_t code = PackedFieldCode(field, k);
  if (k == 0 && code == kPackedHyphen) code = kPackedZero;
  character = code;
  return code >= kPackedZero && code <= kPackedNine ? kDigitClass : kOtherClass;
}
// The same with kind 3 for code 32 anywhere and no substitution.
std::int32_t GetPackedCharacterKind(const std::uint8_t* field, std::int32_t k, std::uint8_t& character);
// The first n characters as a decimal number; false (number 0) when one of
// them is not a digit or n is above 10.
bool PackedDigitsToNumber(const std::uint8_t* field, std::int32_t& number, std::int32_t n);
// The character count of a field (its first byte's high nibble).
inline std::int32_t PackedCharacterCount(const std::uint8_t* field) { return field == nullptr ? 0 : field[0] >> 4; }

// One run of equal-class characters of a field.
struct RangeSegment {
  std::int32_t charClass = 0;
  std::int32_t length = 0;
  std::int32_t value = 0;
  std::int32_t cursorA = 0;  // the comparison's state of the segment
  std::int32_t cursorB = 0;
};

// One end, low or high, of a directory range.
class CandidateRangeSide {
 public:
  // Attaches the field (or none) and takes its character count.
  void Attach(const std::uint8_t* field);
  // Header words zero, no field; the segments stay.
  void Clear();
  // Fills the segments from the attached field: a segment at every change
  // of class, one segment of class 99 for a field without characters.
  void SplitSegments();
  // The value of the first two segments: digits in decimal, other
  // characters as base-26 digits of their codes.
  void ComputeSegmentValues();

  std::int32_t segmentCount = 0;
  std::int32_t cursorWord1 = 0;
  std::int32_t cursorWord2 = 0;
  std::int32_t characterTotal = 0;
  std::int32_t cursorWord4 = 0;
  std::int32_t cursorWord5 = 0;
  std::int32_t cursorWord6 = 0;
  std::array<RangeSegment, kPackedFieldCharacters> segments{};
  const std::uint8_t* packedField = nullptr;  // directory data, not owned
  std::int32_t characterCount = 0;
};

// What the comparison learned of one input position.
struct InputPositionClass {
  void Clear() { *this = InputPositionClass(); }

  std::int32_t positionClass = 0;  // 0 nothing readable, 1 one class, 2 both
  std::int32_t letterReadings = 0;
  std::int32_t digitReadings = 0;
  std::int32_t severalReadings = 0;
};

// The chosen character of a position that has none.
inline constexpr std::uint8_t kNoChosenCharacter = 0xFF;

// The plain members of a street candidate: kept apart from its text so
// that a copy of a candidate moves them as one block.
struct StreetCandidateFields {
  const std::uint8_t* record = nullptr;
  const std::uint8_t* recordBlock = nullptr;
  std::uint8_t recordFlags = 0;
  std::uint8_t matchPass = 0;
  std::uint8_t matchStatus = 0;
  std::int32_t separatorSkipped = 0;
  std::int32_t directorySeparatorSkipped = 0;
  std::int32_t bytesSkipped = 0;
  std::int32_t zerosSkipped = 0;
  std::int32_t extent = 0;
  std::int32_t matchKind = 0;
  std::int32_t multiSegment = 0;
  CandidateRangeSide low;
  CandidateRangeSide high;
  std::int32_t entryIndex = 0;
  std::uint32_t addOnCode = 0;
  std::int32_t remainderScore = 0;
  std::int32_t designatorCode = 0;
  std::uint8_t recordHighFlags = 0;
  std::int32_t isDefault = 0;
  std::uint8_t translateText = 0;
  std::array<std::uint8_t, 16> reserved16{};
  std::array<InputPositionClass, kPackedFieldCharacters> inputClasses{};
  std::uint8_t addOnFlag = 0;
  std::uint8_t readingFlag = 0;
  std::array<char, 10> text1{};
  std::array<char, 10> text2{};
  // The ZIP Code of a building's default the room step registered (its
  // add-on code in addOnCode, addOnFlag and isDefault set); 0 otherwise.
  std::int32_t zip = 0;
  // The reading the last range comparison chose for each input position,
  // 0xFF for none.
  std::array<std::uint8_t, kPackedFieldCharacters> chosenCharacters{};
};
static_assert(std::is_trivially_copyable_v<StreetCandidateFields>);

class StreetCandidate : public StreetCandidateFields {
 public:
  // Clears the comparison's results and both sides; keeps the record, its
  // add-on, the remainder, the texts and the segment values.
  void Reset();
  // Back to the state of a new candidate; the text keeps its room.
  void ResetAsNew();
  // True when this candidate sorts before the other: single-ended ranges
  // first, then flat ones, then by add-on code.
  bool IsBetterThan(const StreetCandidate& other) const;

  std::string remainderText;
};
