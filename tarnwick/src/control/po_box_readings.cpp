/*
 * Turns the packed text of a box number, where a position may have several possible readings, into
 * numbers, and works out the ZIP+4 add-on from a directory record. BoxTextPositions unpacks the
 * text for both builders: one makes decimal values from digit and letter readings, the other BCD
 * values for each combination. AddOnForBox sets such a BCD value against the record's low and high
 * box numbers and moves the record's add-on by the distance from the low end. It leaves both ends
 * in the readings object, where AddOnOfRangeHigh expects them, so it has to run first.
 */
#include "control/po_box_readings.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "database/access/box_entries.h"
#include "database/access/packed_decimal.h"
#include "street/ranges/street_candidate.h"

namespace {

// A set high bit marks one of several readings for a position, and 0x40 marks the last of them;
// the low six bits hold the character code.
constexpr std::uint8_t kBoxTextRun = 0x80;
constexpr std::uint8_t kBoxTextRunLast = 0x40;
constexpr int kMostPositionReadings = 5;
constexpr int kMostBcdPositions = 10;
constexpr std::uint8_t kCodeZero = 48;
constexpr std::uint8_t kCodeHyphen = 32;
constexpr std::uint8_t kCodeSlash = 33;
constexpr std::uint8_t kCodeUnreadable = 47;

bool IsDigitCode(std::uint8_t code) { return code >= kCodeZero && code <= kCodeZero + 9; }

// The decimal value of nibbles.
std::uint32_t NibblesValue(std::uint32_t nibbles) {
  // Hex 0x123 becomes decimal 123. Nibbles are taken as decimal digits without a check.
  std::uint32_t value = 0;
  std::uint32_t place = 1;
  for (; nibbles != 0; nibbles >>= 4, place *= 10) value += (nibbles & 0x0F) * place;
  return value;
}

}  // namespace

// Gives one list of readings per position, or an empty result if the text runs out or a run is
// malformed. The bytes 0x31, 0xB2, 0xF3 with length 2 give "1", then "2" or "3".
std::vector<std::vector<std::uint8_t>> BoxTextPositions(const std::uint8_t* text, int size, int length) {
  std::vector<std::vector<std::uint8_t>> positions;
  int k = 0;
  while (static_cast<int>(positions.size()) < length) {
    if (k >= size) return {};
    std::vector<std::uint8_t> readings;
    if ((text[k] & kBoxTextRun) == 0) {
      readings.push_back(static_cast<std::uint8_t>(text[k++] & 0x3F));
    } else {
      for (;;) {
        // A run may hold five readings at most, and the fifth must carry the end bit; a plain byte
        // inside a run also spoils the text.
        if (k >= size || (text[k] & kBoxTextRun) == 0 || readings.size() == kMostPositionReadings) return {};
        readings.push_back(static_cast<std::uint8_t>(text[k] & 0x3F));
        if ((text[k++] & kBoxTextRunLast) != 0) break;
      }
    }
    positions.push_back(readings);
  }
  return positions;
}

// Returns 1 when the number is usable and 0 otherwise; out is reset first and may be partly filled
// after a 0.
int BuildBoxNumberReadings(const PoBoxNumberText& box, BoxNumberReadings& out) {
  out = BoxNumberReadings{};
  const auto digits = BoxTextPositions(box.digitText.data(), PoBoxNumberText::kTextBytes, box.length);
  const auto letters = BoxTextPositions(box.letterText.data(), PoBoxNumberText::kTextBytes, box.length);
  if (box.length <= 0 || static_cast<int>(digits.size()) != box.length || static_cast<int>(letters.size()) != box.length)
    return 0;
  out.leadingZero = digits[0][0] == kCodeZero ? 1 : 0;
  int combinations = 1;
  for (const auto& position : digits) {
    combinations *= static_cast<int>(position.size());
    // Tested after each factor, so the product stays small.
    if (combinations > BoxNumberReadings::kValues) return 0;
  }
  out.combinationCount = combinations;
  int unreadable = 0;
  std::uint32_t place = 1;
  for (int p = box.length - 1; p >= 0; --p) {
    const auto& members = digits[static_cast<std::size_t>(p)];
    const std::uint8_t letter = letters[static_cast<std::size_t>(p)][0];
    // A position without a digit reading is allowed once: a hyphen anywhere, or another readable
    // character at the end, which sets looseFlag. Its place is skipped, so "12-3" counts as 123
    // with three digits.
    if (members.size() == 1 && members[0] == kCodeUnreadable) {
      if (letter == kCodeUnreadable) return 0;
      const bool hyphen = letter == kCodeHyphen;
      if ((p != box.length - 1 && !hyphen) || ++unreadable > 1) return 0;
      if (!hyphen) out.looseFlag = 1;
      continue;
    }
    for (const std::uint8_t member : members)
      if (!IsDigitCode(member)) return 0;
    for (int k = 0; k < BoxNumberReadings::kValues; ++k) {
      // Value k takes reading k of a position, or its last one when there are fewer. With "1" then
      // "2" or "3", value 0 is 12 and the later values are 13.
      const std::size_t m = std::min(static_cast<std::size_t>(k), members.size() - 1);
      out.values[static_cast<std::size_t>(k)] += static_cast<std::uint32_t>(members[m] - kCodeZero) * place;
    }
    place *= 10;
    ++out.digitCount;
  }
  if (out.digitCount == 0) return 0;
  // A leading zero does not count as a digit and uses looseFlag itself, so it cannot go with a
  // trailing letter: "012" gives 12 with two digits, "012A" gives 0.
  if (out.leadingZero != 0) {
    if (out.looseFlag != 0) return 0;
    out.looseFlag = 1;
    --out.digitCount;
  }
  return 1;
}

// Returns the full number of combinations, or 0 on failure, while out.combinationCount is capped
// at the values stored.
int BuildBoxBcdReadings(const std::uint8_t* text, int size, BoxBcdReadings& out, int length, int capacity) {
  out = BoxBcdReadings{};
  if (length > kMostBcdPositions || length <= 0) return 0;
  const auto positions = BoxTextPositions(text, size, length);
  if (static_cast<int>(positions.size()) != length) return 0;
  int combinations = 1;
  for (const auto& p : positions) {
    combinations *= static_cast<int>(p.size());
    if (length * combinations > std::min(capacity, BoxBcdReadings::kCharacters)) return 0;
  }
  out.positionCount = length;
  for (int c = 0; c < combinations; ++c) {
    // The combination number is split position by position, the first varying fastest. Readings
    // {1,7} and {2,3} give 12, 72, 13, 73.
    int rest = c;
    std::uint32_t value = 0;
    for (int p = 0; p < length; ++p) {
      const auto& members = positions[static_cast<std::size_t>(p)];
      const std::uint8_t code = members[static_cast<std::size_t>(rest % static_cast<int>(members.size()))];
      rest /= static_cast<int>(members.size());
      out.characters[static_cast<std::size_t>(c * length + p)] = code;
      if (code == kCodeSlash) out.hasSlash = 1;
      // Other characters stay in the character list but add nothing to the value.
      if (IsDigitCode(code)) value = value << 4 | static_cast<std::uint32_t>(code - kCodeZero);
    }
    if (c < BoxBcdReadings::kValues) out.values[static_cast<std::size_t>(c)] = value;
  }
  out.combinationCount = std::min(combinations, BoxBcdReadings::kValues);
  return combinations;
}

std::uint16_t PoBoxRecordAddOn(const std::uint8_t* record) {
  return static_cast<std::uint16_t>(record[1] << 8 | record[2]);
}

std::uint16_t PoBoxRecordSecondAddOn(const std::uint8_t* record) {
  return (record[0] & 0x40) == 0 ? 0 : static_cast<std::uint16_t>(record[3] << 8 | record[4]);
}

// Writes the low box number for which 0 and the high one otherwise, and returns the digit count,
// or 0 if the field is absent or not numeric. The text in out has no terminator.
int ReadRecordDigits(const std::uint8_t* record, char* out, int which) {
  const std::uint8_t* field = which == 0 ? GetPoBoxEntryText(record) : nullptr;
  if (which != 0) {
    if ((record[0] & 0x20) == 0) return 0;
    const std::uint8_t* low = GetPoBoxEntryText(record);
    const std::int32_t lowBytes = CountedTextLength(low);
    if (lowBytes == 0) return 0;
    // The high field follows directly after the low one, so its start depends on the low field's
    // byte length.
    field = low + lowBytes;
  }
  const int n = PackedCharacterCount(field);
  if (n < 1 || n > kPackedFieldCharacters) return 0;
  for (int k = 0; k < n; ++k) {
    std::uint8_t code = PackedFieldCode(field, k);
    // A hyphen in first place is read as a zero; elsewhere it makes the field unusable.
    if (k == 0 && code == kCodeHyphen) code = kCodeZero;
    if (!IsDigitCode(code)) return 0;
    out[k] = static_cast<char>('0' + (code - kCodeZero));
  }
  return n;
}

bool HasAddOnRange(const std::uint8_t* record, std::uint8_t flags, std::uint16_t rawAddOn) {
  // The add-ons are BCD, so both are converted before they are compared.
  return (flags & 0x40) != 0 && BcdToInt(PoBoxRecordSecondAddOn(record)) > BcdToInt(rawAddOn);
}

std::uint16_t IntToBcd4(std::int32_t value) {
  value = std::clamp(value, 0, 9999);
  std::uint16_t bcd = 0;
  for (int shift = 0; shift < 16; shift += 4, value /= 10) bcd = static_cast<std::uint16_t>(bcd | (value % 10) << shift);
  return bcd;
}

// With add-on 1001 for boxes 1 to 50, box 25 gives 1001 + 25 - 1 = 1025, returned as 0x1025. Zero
// means that no add-on could be worked out.
std::uint16_t AddOnForBox(const std::uint8_t* record, std::uint16_t rawAddOn, BoxBcdReadings& readings, bool dropLast) {
  const std::int32_t base = BcdToInt(rawAddOn);
  if (base == 0) return 0;
  char digits[kPackedFieldCharacters] = {};
  const auto toNibbles = [](const char* d, int n) {
    std::uint32_t nibbles = 0;
    for (int k = 0; k < n; ++k) nibbles = nibbles << 4 | static_cast<std::uint32_t>(d[k] - '0');
    return nibbles;
  };
  readings.lowBcd = toNibbles(digits, ReadRecordDigits(record, digits, 0));
  readings.highBcd = toNibbles(digits, ReadRecordDigits(record, digits, 1));
  const std::uint32_t low = NibblesValue(readings.lowBcd);
  const std::uint32_t high = NibblesValue(readings.highBcd);
  std::uint32_t box = 0;
  if (readings.combinationCount >= 2) {
    int inside = 0;
    for (int c = 0; c < readings.combinationCount; ++c) {
      const std::uint32_t v = NibblesValue(readings.values[static_cast<std::size_t>(c)]);
      if (v >= low && v <= high) {
        ++inside;
        box = readings.values[static_cast<std::size_t>(c)];
      }
    }
    // Several readings are settled by the record's range: for 100 to 150, readings 120 and 170
    // leave 120. None or two inside is no answer.
    if (inside != 1) return 0;
  } else if (readings.combinationCount == 1) {
    box = readings.values[0];
  } else {
    return 0;
  }
  // One nibble is one digit, so the shift turns 1234 into 123. It comes after the range test,
  // which sees the full number.
  if (dropLast && readings.hasSlash == 0) box >>= 4;
  // Signed 64-bit arithmetic lets a box below the low end come out negative and be refused instead
  // of wrapping.
  const std::int64_t addOn = static_cast<std::int64_t>(base) + NibblesValue(box) - low;
  if (addOn < 0 || addOn > 9999) return 0;
  return IntToBcd4(static_cast<std::int32_t>(addOn));
}

// Needs the range ends left by AddOnForBox; for add-on 1001 and boxes 1 to 50 it gives 1001 + 50 -
// 1 = 1050.
std::uint16_t AddOnOfRangeHigh(const BoxBcdReadings& readings, std::uint16_t rawAddOn) {
  const std::int32_t base = BcdToInt(rawAddOn);
  if (base == 0) return 0;
  const std::int64_t addOn = static_cast<std::int64_t>(base) + NibblesValue(readings.highBcd) - NibblesValue(readings.lowBcd);
  if (addOn < 0 || addOn > 9999) return 0;
  return IntToBcd4(static_cast<std::int32_t>(addOn));
}
