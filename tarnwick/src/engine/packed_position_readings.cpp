/*
 * Walks a packed text in which a position is either one plain byte or a run of flagged bytes, each
 * an alternative reading, with the last one marked. Positions have no index, so
 * PackedPositionOffset adds up widths from the start, and the tests then look at the bytes of the
 * position found. An offset at the end of the buffer has width 0, which leaves their loops with
 * nothing to do.
 */
#include "engine/packed_position_readings.h"

#include <cstdint>

int PackedPositionWidth(const std::uint8_t* reading, int offset) {
  if (offset >= kPackedReadingBytes) return 0;
  if ((reading[offset] & kReadingGroupByte) == 0) return 1;
  int end = offset;
  while (end < kPackedReadingBytes && (reading[end] & kReadingGroupByte) != 0 && (reading[end] & kReadingGroupLast) == 0) ++end;
  // The loop stops on the marked last byte, which still belongs to the run. If an unflagged byte
  // or the buffer's end stopped it, nothing is added.
  if (end < kPackedReadingBytes && (reading[end] & kReadingGroupByte) != 0) ++end;
  return end - offset;
}

// With a plain byte followed by a run of three, position 1 starts at offset 1 and position 2 at
// offset 4. A zero byte met before position n answers the buffer size.
int PackedPositionOffset(const std::uint8_t* reading, int n) {
  int offset = 0;
  for (int k = 0; k < n && offset < kPackedReadingBytes; ++k) {
    if (reading[offset] == 0) return kPackedReadingBytes;
    offset += PackedPositionWidth(reading, offset);
  }
  // This may be the offset of the ending zero itself when the text has exactly n positions, so
  // callers that care test the byte there.
  return offset;
}

std::uint8_t PackedPositionByte(const std::uint8_t* reading, int n) {
  const int offset = PackedPositionOffset(reading, n);
  return offset < kPackedReadingBytes ? reading[offset] : 0;
}

bool PositionHoldsCode(const std::uint8_t* reading, int n, std::uint8_t code) {
  const int offset = PackedPositionOffset(reading, n);
  const int width = PackedPositionWidth(reading, offset);
  if (width == 1) return reading[offset] == code;
  for (int i = offset; i < offset + width; ++i)
    if ((reading[i] & kPackedAlternativeCode) == code) return true;
  return false;
}

// Counts the positions that start within the first bytes given. A run that crosses the limit
// counts as one: a run of three at offset 0 with a limit of 2 gives 1.
int CountPositionsWithin(const std::uint8_t* reading, int bytes) {
  int positions = 0;
  for (int offset = 0; offset < bytes && offset < kPackedReadingBytes && reading[offset] != 0;) {
    ++positions;
    offset += PackedPositionWidth(reading, offset);
  }
  return positions;
}

// Counts digit alternatives, not positions, so a run that could be read as two different digits
// answers 2.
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

// Compares one position with a bound code. For a run, an alternative equal to the bound wins
// whatever its class and whatever came before it; the others count only if they are readable and
// of the wanted class.
int CompareAtPosition(std::uint8_t bound, const std::uint8_t* reading, int side, int wantedClass, int n) {
  const int offset = PackedPositionOffset(reading, n);
  const int width = PackedPositionWidth(reading, offset);
  if (width == 0 || reading[offset] == 0) return kReadingUnfit;
  if (width == 1) {
    const std::uint8_t code = reading[offset];
    if (code == kTextUnreadableCode) return kReadingUnfit;
    if (code == bound) return kReadingEqual;
    if (TextCodeClass(code) != wantedClass) return kReadingUnfit;
    return code > bound ? kReadingAbove : kReadingBelow;
  }
  bool above = false;
  bool below = false;
  for (int i = offset; i < offset + width; ++i) {
    const auto code = static_cast<std::uint8_t>(reading[i] & kPackedAlternativeCode);
    if (code == bound) return kReadingEqual;
    if (TextCodeClass(code) != wantedClass || code == kTextUnreadableCode) continue;
    above = above || code > bound;
    below = below || code < bound;
  }
  // With bound 10 and fitting alternatives 8 and 12, the low side answers above and the other side
  // below. A run with nothing but higher alternatives is unfit on the other side.
  if (side == kLowSide && above) return kReadingAbove;
  return below ? kReadingBelow : kReadingUnfit;
}

// Looks at the last of the given positions. For a run, each alternative must be a letter code from
// 1 to 41; one other reading is enough for false. A text that ends before that position also
// answers false.
bool EndsInLetter(const std::uint8_t* letters, int positions) {
  if (positions < 1) return false;
  const int offset = PackedPositionOffset(letters, positions - 1);
  const int width = PackedPositionWidth(letters, offset);
  if (width == 0 || letters[offset] == 0) return false;
  const auto isLetter = [](std::uint8_t code) { return code >= 1 && code <= 41; };
  if (width == 1) return isLetter(letters[offset]);
  for (int i = offset; i < offset + width; ++i)
    if (!isLetter(static_cast<std::uint8_t>(letters[i] & kPackedAlternativeCode))) return false;
  return true;
}
