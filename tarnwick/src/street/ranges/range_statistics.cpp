/*
 * Condenses a street's range entries into running statistics: how short and how long their numbers
 * get, and at which positions letters or other non-digits occur. The low end of an entry feeds the
 * least length and the high end the most. Results are merged into the caller's statistics and
 * masks, where minima only fall, maxima only rise and mask bits are only added, so the starting
 * values matter.
 */
#include "street/ranges/range_statistics.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kGridNibbleCount = 10;
constexpr std::uint8_t kGridLetterS = 11;
constexpr int kMaskedGridPositions = 8;
constexpr std::uint8_t kRangeTextPadding = 0x1C;
constexpr std::uint8_t kRangeTextBlank = ' ';

bool IsRangeTextDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// The tail's last three digits: the digits after the last letter nibble.
std::uint16_t GridTailDigits(const std::uint8_t* grid) {
  // A letter in the last nibble moves start to 10, which leaves no digits and a tail of 0.
  int start = 0;
  for (int n = 0; n < kGridNibbleCount; ++n) {
    if (GridNibble(grid, n) > 9) start = n + 1;
  }
  std::uint16_t tail = 0;
  // At most three nibbles are taken: with the last letter at nibble 7 followed by 2 and 7, start
  // is 8 and the tail 0x27.
  for (int n = std::max(start, kGridNibbleCount - 3); n < kGridNibbleCount; ++n) {
    tail = static_cast<std::uint16_t>((tail << 4) | GridNibble(grid, n));
  }
  return tail;
}

}  // namespace

std::uint8_t GridNibble(const std::uint8_t* grid, int n) {
  const std::uint8_t byte = grid[n / 2];
  return n % 2 == 0 ? static_cast<std::uint8_t>(byte >> 4) : static_cast<std::uint8_t>(byte & 0x0F);
}

std::uint16_t GridLowTail(const std::uint8_t* entry) { return GridTailDigits(entry + kGridLowAt); }
std::uint16_t GridHighTail(const std::uint8_t* entry) { return GridTailDigits(entry + kGridHighAt); }

// Only leading zero nibbles are dropped. Letters count like digits, and an all-zero number has
// length 0.
int GridSignificantDigits(const std::uint8_t* grid) {
  for (int n = 0; n < kGridNibbleCount; ++n) {
    if (GridNibble(grid, n) != 0) return kGridNibbleCount - n;
  }
  return 0;
}

int NoteGridRangeStatistics(const std::uint8_t* entry, std::uint8_t& letterMask, RangeStatistics& statistics) {
  statistics.gridSeen = 1;
  statistics.gridLeastDigits = std::min(statistics.gridLeastDigits, GridSignificantDigits(entry + kGridLowAt));
  statistics.gridMostDigits = std::max(statistics.gridMostDigits, GridSignificantDigits(entry + kGridHighAt));
  for (const int at : {kGridLowAt, kGridHighAt}) {
    // The mask has one bit per nibble for eight nibbles, so an 'S' in the last two is not noted.
    for (int n = 0; n < kMaskedGridPositions; ++n) {
      const auto bit = static_cast<std::uint8_t>(0x80 >> n);
      if ((letterMask & bit) == 0 && GridNibble(entry + at, n) == kGridLetterS) letterMask |= bit;
    }
  }
  return 0;
}

int TextSignificantLength(const std::uint8_t* text) {
  for (int p = 0; p < kRangeTextLength; ++p) {
    if (text[p] != kRangeTextPadding && text[p] != '0') return kRangeTextLength - p;
  }
  return 0;
}

int TextRangeSignificantLength(const std::uint8_t* text, std::uint32_t& mask, std::uint8_t& blankFirst) {
  const int length = TextSignificantLength(text);
  if (length == 0) return 0;
  std::uint32_t bits = mask;
  int examined = 0;
  for (int p = kRangeTextLength - length; p < kRangeTextLength; ++p) {
    // Position 0 has bit 0x200 and position 9 bit 1, so 12A after seven padding bytes sets bit 1.
    const std::uint32_t bit = 1u << (9 - p);
    // A position already marked is passed over uncounted, so a later one can become the first
    // examined and decide blankFirst.
    if ((bits & bit) != 0) continue;
    const std::uint8_t c = text[p];
    if (examined == 0) {
      // Padding can come first only after a marked position, because the scan starts at a byte
      // that is not padding.
      if (c == kRangeTextPadding) continue;
      if (c == kRangeTextBlank) {
        blankFirst = 1;
        bits |= bit;
      } else if (!IsRangeTextDigit(c)) {
        bits |= bit;
      }
    } else if (!IsRangeTextDigit(c)) {
      bits |= bit;
    }
    ++examined;
  }
  mask = bits;
  return length;
}

void NoteTextRangeStatistics(const std::uint8_t* entry, RangeStatistics& statistics) {
  statistics.textSeen = 1;
  std::uint32_t mask = statistics.textNonDigitMask;
  std::uint8_t blank = 0;
  // The low text's marks reach the high text through mask, which then skips those positions. A
  // text of nothing but padding pulls the least length to 0.
  statistics.textLeastLength =
      std::min(statistics.textLeastLength, TextRangeSignificantLength(entry + kTextLowAt, mask, blank));
  statistics.textMostLength =
      std::max(statistics.textMostLength, TextRangeSignificantLength(entry + kTextHighAt, mask, blank));
  statistics.textNonDigitMask = mask;
  if (blank != 0 && statistics.textBlankFirst == 0) statistics.textBlankFirst = 1;
}

int GetTextCharacterKind(const std::uint8_t* text, int position, std::uint8_t& character) {
  character = text[position];
  return IsRangeTextDigit(character) ? 1 : 2;
}

int CountHexDigits(std::uint32_t value) {
  int digits = 1;
  // 0x1F is shifted once and gives 2; 0 is not shifted and still gives 1.
  while (value >= 16) {
    value >>= 4;
    ++digits;
  }
  return digits;
}
