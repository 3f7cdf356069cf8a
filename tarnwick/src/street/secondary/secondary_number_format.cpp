/*
 * Turns an input secondary number, given as codes with runs of alternative readings, into the text
 * a directory range calls for, and unpacks the six-bit texts of the range ends.
 * RewriteSecondaryNumber moves one cursor through the input while it walks the range template:
 * fixed codes come from the template, varying letters and numbers from the input. The helpers read
 * through that same cursor, so what one consumes is gone for the next, and a prefix or leading
 * zeros must be passed over before the position that reads the number. A number that does not fit
 * empties the whole result.
 */
#include "street/secondary/secondary_number_format.h"

#include <algorithm>

#include "database/access/six_bit_code.h"
#include "street/ranges/street_candidate.h"

namespace {

constexpr std::uint8_t kFormatZero = '0';
constexpr std::uint8_t kFormatHyphen = 32;
constexpr std::uint8_t kFormatSlash = 33;
constexpr std::uint8_t kFormatStripStop = 45;
// Above every range's high value: a longer number saturates here.
constexpr std::int64_t kNumberCeiling = std::int64_t{1} << 40;

bool IsFormatDigit(std::uint8_t code) { return code >= '0' && code <= '9'; }
bool IsSingle(const std::vector<std::uint8_t>& readings, std::uint8_t code) {
  return readings.size() == 1 && readings[0] == code;
}
bool StartsWithZero(const std::vector<std::uint8_t>& readings) {
  return !readings.empty() && readings[0] == kFormatZero;
}

// Drops the characters before the part the range describes.
void StripInput(SecondaryCursor& cursor, const RangeTemplate& range, std::int32_t inputCharacters) {
  std::int32_t leading = 0;
  while (leading < range.lowCount && !IsFormatDigit(range.low[static_cast<std::size_t>(leading)]) &&
         range.low[static_cast<std::size_t>(leading)] != kFormatStripStop) {
    ++leading;
  }
  std::int32_t skip = 0;
  if (leading > 0) {
    skip = inputCharacters - leading;
  } else {
    for (std::int32_t i = range.lowCount - 1; i >= 0; --i) {
      const std::uint8_t code = range.low[static_cast<std::size_t>(i)];
      if (IsFormatDigit(code) || code == kFormatStripStop) break;
      ++skip;
    }
  }
  for (std::int32_t i = 0; i < skip; ++i) ReadSecondaryCharacter(cursor);
}

// Reads the number of a 'q' position into out; false when it does not fit.
struct NumberReader {
  const RangeTemplate& range;
  SecondaryCursor& cursor;
  std::int32_t inputCharacters;

  bool Read(std::int32_t take, std::vector<std::uint8_t>& out) const {
    if (take < 1) return false;
    std::vector<std::uint8_t> digits;
    std::uint8_t trailing = 0;
    // A hyphen is dropped but still uses up one of the take steps; a slash or the end of the input
    // closes the number early.
    for (std::int32_t k = 0; k < take; ++k) {
      const std::vector<std::uint8_t> readings = PeekSecondaryCharacter(cursor);
      if (readings.empty() || IsSingle(readings, kFormatSlash)) break;
      if (IsSingle(readings, kFormatHyphen)) {
        ReadSecondaryCharacter(cursor);
        continue;
      }
      if (k == take - 1 && inputCharacters > 1 && TrailingLetter(readings, trailing)) {
        ReadSecondaryCharacter(cursor);
        break;
      }
      // A position with several readings passes as a digit when exactly one of them is a digit;
      // with none or with two, the whole number is refused.
      const auto digitCount = std::count_if(readings.begin(), readings.end(), IsFormatDigit);
      if (digitCount != 1) return false;
      digits.push_back(*std::find_if(readings.begin(), readings.end(), IsFormatDigit));
      ReadSecondaryCharacter(cursor);
    }
    if (digits.empty()) return false;
    std::int64_t value = 0;
    // Capping at each step keeps the product far from overflow for long numbers, and a capped
    // value still fails the high bound.
    for (const std::uint8_t d : digits) value = std::min<std::int64_t>(value * 10 + (d - '0'), kNumberCeiling);
    if (value < range.lowValue || value > range.highValue) return false;
    // The bounds are tested on the value, but the digits go out as read, so 0150 is checked as 150
    // and written as 0150. The trailing letter takes no part in the test.
    out.insert(out.end(), digits.begin(), digits.end());
    if (trailing != 0) out.push_back(trailing);
    return true;
  }

  // The last character of a number read as a letter after its digits.
  bool TrailingLetter(const std::vector<std::uint8_t>& readings, std::uint8_t& trailing) const {
    if (readings.size() == 1 && !IsFormatDigit(readings[0])) {
      trailing = readings[0] == kFormatHyphen ? 0 : readings[0];
      return true;
    }
    // An unclear character counts as a letter only when both range ends have the same length and
    // the input is one longer, such as four characters against 100-199. The last non-digit reading
    // is the one kept.
    if (readings.size() > 1 && !IsFormatDigit(readings[0]) && range.lowCount == range.highCount &&
        inputCharacters == range.lowCount + 1) {
      for (const std::uint8_t code : readings) {
        if (!IsFormatDigit(code)) trailing = code;
      }
      return true;
    }
    return false;
  }
};

// Passes over leading zeros, keeping at least one character.
void DropZeros(SecondaryCursor& cursor) {
  // Stopping at one remaining character turns 000 into 0 instead of nothing.
  while (RemainingSecondaryCharacters(cursor) > 1 && StartsWithZero(PeekSecondaryCharacter(cursor))) {
    ReadSecondaryCharacter(cursor);
  }
}

}  // namespace

std::int32_t PackedSecondaryBytes(std::int32_t count) {
  if (count < 0 || count > kSecondaryCharacters) return 0;
  // The sum is rounded up to whole bytes: 3 characters take 22 bits, so 3 bytes, and 10 take 64
  // bits, so 8. An empty text takes no bytes, not even for its count.
  return count == 0 ? 0 : (4 + 6 * count + 7) / 8;
}

std::vector<std::uint8_t> PackedSecondaryCodes(const std::uint8_t* packed) {
  std::vector<std::uint8_t> codes;
  if (packed == nullptr) return codes;
  const std::int32_t count = std::min(PackedCharacterCount(packed), kSecondaryCharacters);
  for (std::int32_t k = 0; k < count; ++k) codes.push_back(PackedFieldCode(packed, k));
  return codes;
}

void DecodePackedSecondary(const std::uint8_t* packed, char* out) {
  if (packed == nullptr) return;
  std::size_t n = 0;
  for (const std::uint8_t code : PackedSecondaryCodes(packed)) out[n++] = SixBitCharacterCode[code];
  out[n] = '\0';
}

std::vector<std::uint8_t> RewriteSecondaryNumber(RangeTemplate& range, const std::vector<std::uint8_t>& input,
                                                 bool strip, std::size_t limit) {
  SecondaryCursor cursor{input.data(), static_cast<std::int32_t>(input.size())};
  // Counted before stripping, so NumberReader judges trailing letters by the full input length.
  const std::int32_t inputCharacters = RemainingSecondaryCharacters(cursor);
  if (strip) StripInput(cursor, range, inputCharacters);
  BuildRangeTemplate(range);
  cursor.lowLetter = static_cast<std::uint8_t>(range.lowValue);
  cursor.highLetter = static_cast<std::uint8_t>(range.highValue);
  const bool lowStartsWithHyphen = range.lowCount > 0 && range.low[0] == kFormatHyphen;
  std::vector<std::uint8_t> out;
  for (std::int32_t t = 0; t < range.length; ++t) {
    const std::uint8_t code = range.codes[static_cast<std::size_t>(t)];
    std::vector<std::uint8_t> next = PeekSecondaryCharacter(cursor);
    const bool facingZero = StartsWithZero(next);
    // Zeros are dropped only where the range does not itself begin with a zero or a hyphen. For
    // 0050 and a template of one number position, 50 remains, take is 2, and 50 is tested against
    // the bounds.
    if (t == 0 && facingZero && code != kFormatZero && code != kFormatHyphen && !lowStartsWithHyphen) {
      DropZeros(cursor);
      next = PeekSecondaryCharacter(cursor);
    }
    // An input hyphen the template has no place for is passed over with the zeros behind it. next
    // is then out of date, but only the hyphen test below reads it, and that needs a different
    // code.
    if (code != kFormatHyphen && IsSingle(next, kFormatHyphen) && RemainingSecondaryCharacters(cursor) > 1) {
      ReadSecondaryCharacter(cursor);
      DropZeros(cursor);
    }
    // A hyphen the input lacks is added without consuming any input, so the next template position
    // still sees the same character.
    if (code == kFormatHyphen && !IsSingle(next, kFormatHyphen) && !(t == 0 && facingZero)) {
      out.push_back(kFormatHyphen);
    } else if (code == kVaryingLetter) {
      const std::uint8_t letter = NextRangeLetter(cursor);
      // No letter ends the walk but keeps the codes gathered so far, unlike a misfit number, which
      // empties the result.
      if (letter == 0) break;
      out.push_back(letter);
    } else if (code == kVaryingNumber) {
      // The number gets what the later template positions do not need: with 4 characters left and
      // 2 positions to follow, take is 2.
      const std::int32_t take = RemainingSecondaryCharacters(cursor) - (range.length - t - 1);
      if (!NumberReader{range, cursor, inputCharacters}.Read(take, out)) return {};
    } else {
      // A fixed code is written from the template and one input character is consumed without
      // being compared.
      out.push_back(code);
      ReadSecondaryCharacter(cursor);
    }
  }
  if (out.size() > limit) return {};
  return out;
}
