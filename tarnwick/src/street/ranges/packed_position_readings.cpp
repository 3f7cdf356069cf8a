/*
 * Answers questions about single positions of a packed reading, where one position may take one
 * byte or a run of alternatives. Position-based queries first turn the index into a byte offset
 * and width, then test the codes found there; nothing is stored between calls.
 */
#include "street/ranges/packed_position_readings.h"

#include <cstdint>

bool PositionHoldsCode(const std::uint8_t* reading, int n, std::uint8_t code) {
  const int offset = PackedPositionOffset(reading, n);
  const int width = PackedPositionWidth(reading, offset);
  if (width == 1) return reading[offset] == code;
  for (int i = offset; i < offset + width; ++i)
    if ((reading[i] & kPackedAlternativeCode) == code) return true;
  return false;
}

int CountPositionsWithin(const std::uint8_t* reading, int bytes) {
  int positions = 0;
  // An entry counts whole once it starts inside the limit: widths 1 and 3 with bytes 2 give 2.
  for (int offset = 0; offset < bytes && offset < kPackedReadingBytes && reading[offset] != 0;) {
    ++positions;
    offset += PackedPositionWidth(reading, offset);
  }
  return positions;
}

int DigitReadingsAt(const std::uint8_t* reading, int n) {
  const int offset = PackedPositionOffset(reading, n);
  const int width = PackedPositionWidth(reading, offset);
  int digits = 0;
  for (int i = offset; i < offset + width; ++i) {
    const std::uint8_t code = width == 1 ? reading[i] : static_cast<std::uint8_t>(reading[i] & kPackedAlternativeCode);
    if (IsTextDigitCode(code)) ++digits;
  }
  return digits;
}

// Equality with one alternative wins over the others, whatever their order. Otherwise only
// readable codes of the wanted class count: alternatives 3 and 7 against bound 5 answer above on
// the low side, below on the other.
int CompareGroupAtOffset(std::uint8_t bound, const std::uint8_t* reading, int side, int wantedClass, int offset) {
  const int width = PackedPositionWidth(reading, offset);
  bool above = false;
  bool below = false;
  for (int i = offset; i < offset + width; ++i) {
    const auto code = static_cast<std::uint8_t>(reading[i] & kPackedAlternativeCode);
    if (code == bound) return kReadingEqual;
    if (TextCodeClass(code) != wantedClass || code == kTextUnreadableCode) continue;
    above = above || code > bound;
    below = below || code < bound;
  }
  if (side == kLowSide && above) return kReadingAbove;
  return below ? kReadingBelow : kReadingUnfit;
}

bool EndsInLetter(const std::uint8_t* letters, int positions) {
  if (positions < 1) return false;
  const int offset = PackedPositionOffset(letters, positions - 1);
  const int width = PackedPositionWidth(letters, offset);
  // A zero width would skip the loop below and answer true.
  if (width == 0 || letters[offset] == 0) return false;
  const auto isLetter = [](std::uint8_t code) { return code >= 1 && code <= 41; };
  if (width == 1) return isLetter(letters[offset]);
  // One non-letter alternative is enough to answer false.
  for (int i = offset; i < offset + width; ++i)
    if (!isLetter(static_cast<std::uint8_t>(letters[i] & kPackedAlternativeCode))) return false;
  return true;
}
