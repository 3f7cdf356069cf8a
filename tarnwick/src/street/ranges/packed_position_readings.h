#pragma once
// Position-by-position reads of the packed readings of an input house
// number, as the text-range matching takes them. A reading holds at most
// 40 bytes, ended by a zero byte: a position is one byte below 0x80 (its
// code), or a group of alternatives, each byte 0x80 plus a code, whose last
// byte also has bit 0x40 set. Nothing at or beyond byte 40 is read; a
// position past the end reads as the zero byte.

#include <cstdint>

inline constexpr int kPackedReadingBytes = 40;
inline constexpr std::uint8_t kReadingGroupByte = 0x80;
inline constexpr std::uint8_t kReadingGroupLast = 0x40;
inline constexpr std::uint8_t kPackedAlternativeCode = 0x3F;

// Codes of the token character table the text ranges use.
inline constexpr std::uint8_t kTextBlankCode = 28;
inline constexpr std::uint8_t kTextHyphenCode = 32;
inline constexpr std::uint8_t kTextUnreadableCode = 47;
inline constexpr std::uint8_t kTextZeroCode = 48;
inline constexpr std::uint8_t kTextNineCode = 57;

// Outcomes of comparing a bound character with an input position.
inline constexpr int kReadingEqual = 1;
inline constexpr int kReadingBelow = 2;
inline constexpr int kReadingAbove = 3;
inline constexpr int kReadingUnfit = 47;

// Sides of a range bound.
inline constexpr int kLowSide = 0;
inline constexpr int kHighSide = 1;

// The character classes: digits and everything else.
inline constexpr int kTextDigitClass = 1;
inline constexpr int kTextOtherClass = 2;

inline bool IsTextDigitCode(std::uint8_t code) { return code >= kTextZeroCode && code <= kTextNineCode; }
inline int TextCodeClass(std::uint8_t code) { return IsTextDigitCode(code) ? kTextDigitClass : kTextOtherClass; }

// The bytes of the group or single byte starting at offset, at most to the
// reading's end: 1 for a single byte. (These three are read for every
// character the range matching compares, so they are defined here.)
inline int PackedPositionWidth(const std::uint8_t* reading, int offset) {
  if (offset >= kPackedReadingBytes) return 0;
  if ((reading[offset] & kReadingGroupByte) == 0) return 1;
  int end = offset;
  while (end < kPackedReadingBytes && (reading[end] & kReadingGroupByte) != 0 &&
         (reading[end] & kReadingGroupLast) == 0)
    ++end;
  if (end < kPackedReadingBytes && (reading[end] & kReadingGroupByte) != 0) ++end;
  return end - offset;
}
// The byte offset of position n; kPackedReadingBytes when it lies beyond.
inline int PackedPositionOffset(const std::uint8_t* reading, int n) {
  int offset = 0;
  for (int k = 0; k < n && offset < kPackedReadingBytes; ++k) {
    if (reading[offset] == 0) return kPackedReadingBytes;
    offset += (reading[offset] & kReadingGroupByte) == 0 ? 1 : PackedPositionWidth(reading, offset);
  }
  return offset;
}
// The first byte of position n (0 beyond the reading).
inline std::uint8_t PackedPositionByte(const std::uint8_t* reading, int n) {
  const int offset = PackedPositionOffset(reading, n);
  return offset < kPackedReadingBytes ? reading[offset] : 0;
}
// Whether position n holds the code, alone or as one of its alternatives.
bool PositionHoldsCode(const std::uint8_t* reading, int n, std::uint8_t code);
// The number of positions that begin within the first `bytes` bytes.
int CountPositionsWithin(const std::uint8_t* reading, int bytes);
// The number of digit codes (48-57) among position n's readings.
int DigitReadingsAt(const std::uint8_t* reading, int n);

// One bound character against position n of a reading, wanting the class
// (1 digit, 2 other): 1 when the position or one of its alternatives is
// the character; for a single character of the class, 3 above it and 2
// below it; in a group, 3 for the low side when an alternative of the
// class is above it, else 2 when one is below it; 47 for an unreadable
// position, one of the other class or a position past the end.
inline int CompareAtPosition(std::uint8_t bound, const std::uint8_t* reading, int side, int wantedClass, int n);
// The comparison with the group of alternatives at offset.
int CompareGroupAtOffset(std::uint8_t bound, const std::uint8_t* reading, int side, int wantedClass, int offset);

inline int CompareAtPosition(std::uint8_t bound, const std::uint8_t* reading, int side, int wantedClass, int n) {
  const int offset = PackedPositionOffset(reading, n);
  if (offset >= kPackedReadingBytes || reading[offset] == 0) return kReadingUnfit;
  const std::uint8_t code = reading[offset];
  if ((code & kReadingGroupByte) != 0) return CompareGroupAtOffset(bound, reading, side, wantedClass, offset);
  if (code == kTextUnreadableCode) return kReadingUnfit;
  if (code == bound) return kReadingEqual;
  if (TextCodeClass(code) != wantedClass) return kReadingUnfit;
  return code > bound ? kReadingAbove : kReadingBelow;
}

// Whether the last of `positions` positions of the letter reading reads as
// a letter: a single code 1-41, or a group of such codes only.
bool EndsInLetter(const std::uint8_t* letters, int positions);
