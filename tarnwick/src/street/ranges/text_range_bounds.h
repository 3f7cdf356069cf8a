#pragma once
// The bounds of a type-2 range entry: two ten-character texts of the token
// character table (low at bytes 6-15, high at 16-25), right-aligned behind
// '0' and blank codes. A bound is split into runs of digits and runs of
// other characters; comparing the runs of both bounds tells which part of
// the house number varies inside the range (the bound pattern).

#include <array>
#include <cstdint>

inline constexpr int kTextBoundCharacters = 10;
inline constexpr int kTextLowBoundOffset = 6;
inline constexpr int kTextHighBoundOffset = 16;
inline constexpr int kTextRangeEntryBytes = 26;
inline constexpr int kTextRangeExtendedBytes = 29;

// Bound patterns: which run varies.
inline constexpr int kNoPattern = 0;
inline constexpr int kNumericPattern = 1;       // one digit run
inline constexpr int kLetterPattern = 2;        // one letter run
inline constexpr int kVaryingDigitPattern = 3;  // several runs, a digit run varies
inline constexpr int kLetterAndDigitPattern = 4;
inline constexpr int kVaryingLetterPattern = 5;

struct TextBoundRun {
  std::int32_t charClass = 0;  // 1 digits, 2 other
  std::int32_t length = 0;
  std::int32_t value = 0;
  std::int32_t spare = 0;
  std::int32_t leadingZeros = 0;  // '0's opening a digit run that is not the first
};

struct TextRangeBound {
  std::int32_t segmentCount = 0;
  std::int32_t significantLength = 0;
  std::int32_t varyingLetterIndex = 0;
  std::int32_t varyingDigitIndex = 0;
  std::int32_t hyphenFlag = 0;
  std::array<TextBoundRun, kTextBoundCharacters> runs{};

  // The position (0-9) of the first character of run k.
  std::int32_t RunStart(std::int32_t k) const;
};

// The letter number of a code: its character minus 64 ('A' 1).
std::int32_t TextLetterNumber(std::uint8_t code);

// Splits the ten codes into runs. A field of only '0' and blank codes
// reads as the single digit 0 when it holds a '0', else it has no run.
void SegmentRangeBound(const std::uint8_t* codes, TextRangeBound& bound);
// The bound pattern (0 none) and the span of the varying part; sets the
// varying indexes of both bounds.
int ClassifyRangeBounds(TextRangeBound& low, TextRangeBound& high, std::int32_t& span);
// The bound's last letter run is a lone hyphen opening a run, and the bound
// holds a hyphen.
bool IsHyphenatedBound(const TextRangeBound& bound);
