/*
 * Converts between numbers, digit text and packed decimal digits, and compares packed digits with
 * 0xF as a wildcard on either side. The input matchers rest on the same nibble comparison; their
 * number forms pack the value with IntToBcd first and then call the packed form.
 */
#include "database/access/packed_decimal.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::uint8_t kBcdWildNibble = 0xF;
constexpr std::uint32_t kBcdPowersOfTen[] = {1, 10, 100, 1000, 10000};

// Packs n digit values (each below 16) from the most significant end.
void PackBcdDigits(const std::uint8_t* digits, std::uint8_t* out, int n) {
  int at = 0;
  int byte = 0;
  // An odd count puts its first digit alone in a byte, so that the rest pair up: 1 2 3 4 5 becomes
  // 01 23 45.
  if (n % 2 == 1) {
    out[byte++] = digits[at++];
  }
  for (; at < n; at += 2) out[byte++] = static_cast<std::uint8_t>((digits[at] << 4) | (digits[at + 1] & 0xF));
}

bool BcdNibblesMatch(std::uint8_t a, std::uint8_t b) { return a == kBcdWildNibble || b == kBcdWildNibble || a == b; }

bool BcdBytesMatch(std::uint8_t a, std::uint8_t b) {
  return BcdNibblesMatch(static_cast<std::uint8_t>(a >> 4), static_cast<std::uint8_t>(b >> 4)) &&
         BcdNibblesMatch(a & 0xF, b & 0xF);
}

}  // namespace

int IntToBcd(std::uint8_t* out, std::uint32_t value, int n) {
  if (n > 5) return 1;
  if (n <= 0) return 0;
  std::uint8_t digits[5] = {};
  for (int i = 0; i < n; ++i) {
    const std::uint32_t power = kBcdPowersOfTen[n - 1 - i];
    const std::uint32_t digit = value / power;
    value -= digit * power;
    digits[i] = static_cast<std::uint8_t>(std::min<std::uint32_t>(digit, 0xFF));
  }
  PackBcdDigits(digits, out, n);
  return 0;
}

int DigitTextToBcd(const char* text, std::uint8_t* out, int n) {
  if (n > 10) return 1;
  if (n <= 0) return 0;
  std::uint8_t digits[10] = {};
  // Reads n characters without looking for a terminator, so the text must be at least that long.
  // "1x34" packs to 1F 34.
  for (int i = 0; i < n; ++i) {
    const char c = text[i];
    digits[i] = c >= '0' && c <= '9' ? static_cast<std::uint8_t>(c - '0') : kBcdWildNibble;
  }
  PackBcdDigits(digits, out, n);
  return 0;
}

std::int32_t BcdToInt(std::uint16_t value) {
  // 0x1234 gives 1234; a nibble above 9 carries into the next place, so 0x00F5 gives 15 × 10 + 5 =
  // 155.
  return ((value >> 12) & 0xF) * 1000 + ((value >> 8) & 0xF) * 100 + ((value >> 4) & 0xF) * 10 + (value & 0xF);
}

int BcdToIntStrict(const std::uint8_t* bytes, std::int32_t& out, int n) {
  if (n > 8) return 1;
  // Built up apart from out, so that a bad nibble halfway leaves the caller's value alone. Eight
  // digits give at most 99,999,999, which fits. With n zero or less no byte is read and out
  // becomes 0.
  std::int32_t value = 0;
  int byte = 0;
  int left = n;
  if (left % 2 == 1) {
    // The high nibble of the first byte is ignored for an odd count: 01 23 with n = 3 gives 1,
    // then 1 × 100 + 23 = 123.
    const int digit = bytes[byte++] & 0xF;
    if (digit > 9) return 1;
    value = digit;
    --left;
  }
  for (; left > 0; left -= 2) {
    const int high = bytes[byte] >> 4;
    const int low = bytes[byte] & 0xF;
    ++byte;
    if (high > 9 || low > 9) return 1;
    value = value * 100 + high * 10 + low;
  }
  out = value;
  return 0;
}

std::int32_t PaddedBcdToInt(std::uint32_t value) {
  // Each shift drops one padding nibble: 0x00123FFF becomes 0x123 after three, which the loop
  // below reads as 123. Only padding at the low end is dropped; an 0xF above another digit stays.
  for (int dropped = 0; dropped < 8 && (value & 0xF) == kBcdWildNibble; ++dropped) value >>= 4;
  std::int32_t result = 0;
  std::int32_t place = 1;
  for (int i = 0; i < 6; ++i, value >>= 4, place *= 10) result += static_cast<std::int32_t>(value & 0xF) * place;
  return result;
}

int PackedDigitsMatch(const std::uint8_t* a, const std::uint8_t* b, int n) {
  int byte = 0;
  if (n % 2 == 1) {
    // The unpaired digit is in the low nibble; whatever the high nibbles hold does not count.
    if (!BcdNibblesMatch(a[0] & 0xF, b[0] & 0xF)) return 0;
    byte = 1;
  }
  for (int i = 0; i < n / 2; ++i, ++byte) {
    if (!BcdBytesMatch(a[byte], b[byte])) return 0;
  }
  return 1;
}

int MatchesInputZip(const InputZipReadings& readings, const std::uint8_t* zip) {
  if (readings.present == 0) return 0;
  // The counts are held to the capacity of the arrays, so a wrong count cannot lead the loops
  // outside them.
  const int firstCount = std::clamp(readings.firstThreeCount, 0, InputZipReadings::kCapacity);
  const int lastCount = std::clamp(readings.lastTwoCount, 0, InputZipReadings::kCapacity);
  // Any first-three reading may go with any last-two reading. The ZIP Code 01 23 45 matches the
  // reading 01 2F together with 45, because the 0xF accepts the 3.
  for (int i = 0; i < firstCount; ++i) {
    const std::uint8_t* reading = readings.firstThree[i];
    if (!BcdNibblesMatch(zip[0] & 0xF, reading[0] & 0xF) || !BcdBytesMatch(zip[1], reading[1])) continue;
    for (int j = 0; j < lastCount; ++j) {
      if (BcdBytesMatch(zip[2], readings.lastTwo[j])) return 1;
    }
  }
  return 0;
}

int MatchesInputZipNumber(const InputZipReadings& readings, std::uint32_t zip) {
  std::uint8_t packed[3] = {};
  // The remainder keeps the value to five digits, so every nibble packed is a true digit and none
  // acts as a wildcard.
  IntToBcd(packed, zip % 100000, 5);
  return MatchesInputZip(readings, packed);
}

int MatchesSecondaryRange(const InputZipReadings& readings, const std::uint8_t* addOn) {
  if (readings.present == 0) return 0;
  const int count = std::clamp(readings.addOnCount, 0, InputZipReadings::kCapacity);
  for (int i = 0; i < count; ++i) {
    if (BcdBytesMatch(addOn[0], readings.addOns[i][0]) && BcdBytesMatch(addOn[1], readings.addOns[i][1])) return 1;
  }
  return 0;
}

int MatchesInputAddOnNumber(const InputZipReadings& readings, std::uint32_t addOn) {
  std::uint8_t packed[2] = {};
  // Reduced to four digits for the same reason: 120,045 is compared as 00 45.
  IntToBcd(packed, addOn % 10000, 4);
  return MatchesSecondaryRange(readings, packed);
}
