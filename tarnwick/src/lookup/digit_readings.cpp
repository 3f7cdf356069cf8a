/*
 * Turns a run of input positions into every digit string it can be read as, and packs or unpacks
 * such strings two digits a byte. CollectReadings gathers the choices of each counted position
 * through DigitReadingsAt, holds the product of their sizes against the limits, and only then
 * writes, so a failing call leaves the output untouched. PackDigits takes the same character form,
 * and UnpackDigits refuses the nibble that a '/' packs to.
 */
#include "lookup/digit_readings.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "lookup/input_code.h"
#include "lookup/input_text_table.h"

namespace {

constexpr int kMostPositions = 9;
constexpr int kMostReadings = 5;
constexpr std::uint8_t kDigitZeroCode = kFirstDigitCode;
constexpr std::uint8_t kDigitNineCode = kFirstDigitCode + 9;
constexpr std::uint8_t kCodeMask = 0x3F;
constexpr std::uint8_t kUnreadableDigit = 15;

char DigitChar(std::uint8_t byte) {
  // The mask drops the two run flags, so an opening or closing byte gives the same character as a
  // bare one: 0x75 is code 53 and reads as '5'.
  const std::uint8_t code = byte & kCodeMask;
  if (code < kDigitZeroCode || code > kDigitNineCode) return '/';
  return static_cast<char>('0' + (code - kDigitZeroCode));
}

// The readings of one position: at most kMostReadings characters.
struct DigitReadingChoices {
  std::array<char, kMostReadings> chars{};
  std::size_t size = 0;

  void Add(char c) { chars[size++] = c; }
};

// The digit readings of position p, or a CollectFailure.
int DigitReadingsAt(const InputTextTable& table, int p, DigitReadingChoices& out) {
  int k = table.positions[static_cast<std::size_t>(p)].digitIndex;
  if (k < 0 || k >= kInputTextSize) return kCollectPastEnd;
  std::uint8_t byte = table.digitText[static_cast<std::size_t>(k)];
  out.size = 0;
  out.Add(DigitChar(byte));
  // A byte without the opening flag is the position's only reading, and its closing flag is not
  // looked at.
  if ((byte & kReadingOpens) == 0) return 0;
  if ((byte & kReadingCloses) != 0) return kCollectMalformed;
  do {
    if (++k >= kInputTextSize) return kCollectMalformed;
    byte = table.digitText[static_cast<std::size_t>(k)];
    if ((byte & kReadingOpens) != 0) return kCollectMalformed;
    // Tested before Add, which has no bound of its own: a sixth reading would be written past the
    // array.
    if (static_cast<int>(out.size) == kMostReadings) return kCollectManyReadings;
    out.Add(DigitChar(byte));
  } while ((byte & kReadingCloses) == 0);
  return 0;
}

}  // namespace

bool CountsAsCharacter(const InputTextTable& table, int p) {
  switch (table.positions[static_cast<std::size_t>(p)].cls) {
    case kClassSeparator:
    case kClassAmpersand:
    case kClassPercent:
    case kClassNumberSign:
    case kClassSlash:
    case kClassHyphen:
      return false;
    default:
      return true;
  }
}

int CollectReadings(const InputTextTable& table, int start, int count, char* out, int room, int maximum, bool skip) {
  // Keeps taken within the fixed array of readings below.
  if (count > kMostPositions) return kCollectTooLong;
  std::array<DigitReadingChoices, kMostPositions> readings;  // in scan order
  std::size_t taken = 0;
  const int last = std::min(table.positionCount, kMaxScanPositions);
  for (int p = start; static_cast<int>(taken) < count; ++p) {
    if (p < 0 || p >= last) return kCollectPastEnd;
    if (!CountsAsCharacter(table, p)) {
      if (!skip) return kCollectNotCounted;
      continue;
    }
    if (const int r = DigitReadingsAt(table, p, readings[taken++]); r < 0) return r;
  }
  long combinations = 1;
  for (std::size_t i = 0; i < taken; ++i) {
    combinations *= static_cast<long>(readings[i].size);
    // The product is at most 5 to the 9th, 1953125, so it cannot overflow a long.
    if (combinations > maximum) return kCollectTooMany;
  }
  // The room needed is exact, since no terminator follows a combination.
  if (combinations * count > room) return kCollectNoRoom;
  // Print order is the reverse of scan order; the first printed character
  // varies slowest.
  std::array<std::size_t, kMostPositions> choice{};
  for (long c = 0; c < combinations; ++c) {
    for (int i = 0; i < count; ++i) {
      const auto scan = static_cast<std::size_t>(count - 1 - i);
      out[c * count + i] = readings[scan].chars[choice[scan]];
    }
    // Steps the choices like an odometer, scan position 0 turning fastest. With readings 1 and 7
    // at scan position 0 and 3 and 8 at position 1, the output is 31, 37, 81, 87.
    for (std::size_t scan = 0; scan < taken; ++scan) {
      if (++choice[scan] < readings[scan].size) break;
      choice[scan] = 0;
    }
  }
  return static_cast<int>(combinations);
}

int PackDigits(const char* reading, std::uint8_t* out, int length) {
  if (length > 10) return 1;
  const auto value = [reading](int i) -> std::uint8_t {
    const char c = reading[i];
    return c >= '0' && c <= '9' ? static_cast<std::uint8_t>(c - '0') : kUnreadableDigit;
  };
  int i = 0, o = 0;
  // "123" packs to 0x01 0x23 and "1/" to 0x1F; out needs half the length in bytes, rounded up.
  if (length % 2 == 1) out[o++] = value(i++);
  for (; i < length; i += 2) out[o++] = static_cast<std::uint8_t>(value(i) << 4 | value(i + 1));
  return 0;
}

int UnpackDigits(const std::uint8_t* packed, std::int32_t& value, int n) {
  // Eight digits reach 99999999 at most, which fits 32 bits.
  if (n > 8) return 1;
  std::int32_t number = 0;
  for (int i = 0; i < n; ++i) {
    // Digit i of n counted from the most significant: an odd count's first
    // digit sits alone in the low half of the first byte.
    const int nibble = i + (n % 2);
    const std::uint8_t byte = packed[nibble / 2];
    const int digit = nibble % 2 == 0 ? byte >> 4 : byte & 0x0F;
    if (digit > 9) return 1;
    number = number * 10 + digit;
  }
  // Stored only once every digit has passed, so a failure keeps the caller's number.
  value = number;
  return 0;
}
