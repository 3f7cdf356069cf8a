// A house number taken from a packed reading-order text: the number form
// of the search input, and the text form the street-candidate matcher's
// first choice gives it.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "database/access/six_bit_code.h"
#include "lookup/input_code.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_candidate_matcher.h"

namespace {

constexpr int kMostFormDigits = 10;
constexpr std::uint8_t kLastDigitCode = 57;
// No decimal digit has this value, so it can mark a position with several possible digits inside
// the packed number.
constexpr std::uint8_t kUnknownNibble = 0x0F;

// The digits one position can read as (bit d for digit d).
struct PositionDigits {
  std::uint32_t mask = 0;
  // The digit met first in the text, -1 while there is none. It is kept apart because the mask
  // loses the order of the readings.
  int first = -1;
};

PositionDigits DigitsOfCode(std::uint8_t byte, PositionDigits digits) {
  const std::uint8_t code = byte & kCodeMask;
  // Codes that are not digits are passed over, so a position read as 8, B or 3 ends with bits 8
  // and 3 set and 8 as its first digit.
  if (code < kFirstDigitCode || code > kLastDigitCode) return digits;
  const int d = code - kFirstDigitCode;
  digits.mask |= 1u << d;
  if (digits.first < 0) digits.first = d;
  return digits;
}

// Splits the text into positions: a byte alone, or a group from a byte with
// 0x40 to the next byte with 0x80 (or the text's end).
std::vector<PositionDigits> ReadPositions(const std::string& text) {
  std::vector<PositionDigits> positions;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    if (byte == 0) break;
    PositionDigits digits = DigitsOfCode(byte, {});
    // A byte with both bits is a group of one and needs no further bytes.
    if ((byte & kGroupFirst) != 0 && (byte & kGroupLast) == 0) {
      while (++i < text.size()) {
        const auto next = static_cast<std::uint8_t>(text[i]);
        if (next == 0) break;
        digits = DigitsOfCode(next, digits);
        if ((next & kGroupLast) != 0) break;
      }
    }
    positions.push_back(digits);
    // After a closed group, i stands on its closing byte, so one step reaches the next position in
    // both cases.
    ++i;
  }
  return positions;
}

int LowestDigit(std::uint32_t mask) {
  for (int d = 0; d <= 9; ++d)
    if ((mask & (1u << d)) != 0) return d;
  return 0;
}

int HighestDigit(std::uint32_t mask) {
  for (int d = 9; d >= 0; --d)
    if ((mask & (1u << d)) != 0) return d;
  return 0;
}

// Clearing the lowest set bit leaves nothing when only one was set: 0x100 gives 0, while 0x108
// leaves 0x100.
bool IsSingleDigit(std::uint32_t mask) { return mask != 0 && (mask & (mask - 1)) == 0; }

template <std::size_t N>
void CopyCut(std::array<std::uint8_t, N>& to, const std::string& from) {
  // Zeroed first so that a shorter text leaves no old bytes behind it; a longer one is cut at N.
  to = {};
  std::copy_n(from.begin(), std::min(N, from.size()), to.begin());
}

}  // namespace

std::uint64_t PackedDigitsKey(std::span<const std::uint8_t> packed, int digits) {
  // Two digits share a byte, rounded up: 3 digits packed as 01 23 read 2 bytes and give 0x0123. A
  // negative count reads none, and the key is then 0.
  const std::size_t bytes = std::min(static_cast<std::size_t>(std::max(digits, 0) + 1) / 2, packed.size());
  std::uint64_t key = 0;
  for (std::size_t k = 0; k < bytes; ++k) key = key << 8 | packed[k];
  return key;
}

bool HouseNumberReadingFields::FillFromText(const std::string& text) {
  const std::vector<PositionDigits> positions = ReadPositions(text);
  const int n = static_cast<int>(positions.size());
  // All checks come before the first write to a field, so a false answer leaves the earlier number
  // as it was.
  if (n == 0 || n > kMostFormDigits) return false;
  for (const PositionDigits& p : positions)
    if (p.mask == 0) return false;
  NumberReading reading;
  NumberAlternative alternative;
  // Packed from the units up: an odd count leaves a leading 0 nibble.
  alternative.bcd.assign(static_cast<std::size_t>((n + 1) / 2), 0);
  // k counts from the units. For 1, then 2 or 7, then 5, the 5 fills the low half of the last
  // byte, the open position the high half as F, and the 1 the byte before: 01 F5, with position 1
  // noted as ranging from 2 to 7.
  for (int k = 0; k < n; ++k) {
    const PositionDigits& p = positions[static_cast<std::size_t>(n - 1 - k)];
    std::uint8_t nibble = static_cast<std::uint8_t>(p.first);
    // Once kMostUnknownDigits positions are noted, further open ones are packed with their first
    // digit as if they were certain.
    if (!IsSingleDigit(p.mask) && reading.unknownCount < kMostUnknownDigits) {
      const auto u = static_cast<std::size_t>(reading.unknownCount++);
      reading.unknownPositions[u] = k;
      reading.lowestDigit[u] = LowestDigit(p.mask);
      reading.highestDigit[u] = HighestDigit(p.mask);
      nibble = kUnknownNibble;
    }
    std::uint8_t& byte = alternative.bcd[alternative.bcd.size() - 1 - static_cast<std::size_t>(k / 2)];
    byte = static_cast<std::uint8_t>(byte | (k % 2 == 0 ? nibble : nibble << 4));
  }
  alternative.firstCharacter = static_cast<char>('0' + positions.front().first);
  reading.digitCount = n;
  reading.alternatives.push_back(std::move(alternative));
  // Replaces all earlier readings, in step with the form count of 1.
  readings.assign(1, std::move(reading));
  formCount = 1;
  return true;
}

void StreetCandidateMatcher::ApplyFirstChoice(StreetSearchInput& input) const {
  // Without a choice the input keeps what it held.
  if (choices.empty()) return;
  const StreetChoice& first = choices.front();
  CopyCut(input.textReadings, first.text);
  CopyCut(input.textDigitReadings, first.secondText);
  CopyCut(input.textClasses, first.thirdText);
  input.textLength = std::clamp(first.length, 0, StreetSearchInput::kTextCharacters);
  input.positionCount = input.textLength;
  // This copy holds the whole text, while the arrays above are cut to their size.
  input.packedNumberText.assign(first.text.begin(), first.text.end());
}
