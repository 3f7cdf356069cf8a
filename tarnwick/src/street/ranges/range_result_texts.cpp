#include "street/ranges/range_result_texts.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "database/access/street_data_records.h"
#include "lookup/input_code.h"
#include "street/ranges/packed_position_readings.h"
#include "street/ranges/range_entries.h"
#include "street/ranges/text_range_bounds.h"
#include "support/text_helpers.h"

namespace {

constexpr int kMostTextCharacters = 10;
constexpr int kMostNumberCharacters = 15;
constexpr std::uint8_t kRoomRecordMark = 0x80;
constexpr std::size_t kRecordMarksByte = 5;

bool IsRangeTextLetter(char c) { return c >= 'A' && c <= 'Z'; }

// A range text being built: its characters and its length (at most 10).
struct WorkText {
  RangeResultText chars{};
  int length = 0;
};

// The bound's characters from its first one other than '0' and blank; a
// bound of only those reads "0".
WorkText BoundText(std::span<const std::uint8_t> entry, int offset) {
  WorkText text;
  text.chars.fill('0');
  int first = 0;
  while (first < kTextBoundCharacters && (entry[static_cast<std::size_t>(offset + first)] == kTextZeroCode ||
                                          entry[static_cast<std::size_t>(offset + first)] == kTextBlankCode))
    ++first;
  if (first == kTextBoundCharacters) {
    text.length = 1;
    return text;
  }
  for (int k = first; k < kTextBoundCharacters; ++k)
    text.chars[static_cast<std::size_t>(text.length++)] = InputCodeChar(entry[static_cast<std::size_t>(offset + k)]);
  return text;
}

// Characters at the end (back to the second one) that are neither digits
// nor '-'.
int TrailingNonDigits(const WorkText& text) {
  int n = 0;
  for (int k = text.length - 1; k >= 1; --k) {
    const char c = text.chars[static_cast<std::size_t>(k)];
    if (IsDigitChar(c) || c == '-') break;
    ++n;
  }
  return n;
}

int TrailingLetterCount(const WorkText& text) {
  int n = 0;
  for (int k = text.length - 1; k >= 0 && IsRangeTextLetter(text.chars[static_cast<std::size_t>(k)]); --k) ++n;
  return n;
}

// The digits of a 12-bit list end to write: 3, or 2 (1 below 0x10) when the
// text is shorter than 4 and the end below 0x100, the text then refilled.
int ListDigits(std::uint16_t end, int length, bool& refill) {
  refill = length < 4 && end < 0x100;
  if (!refill) return 3;
  return end >= 0x10 ? 2 : 1;
}

void WriteDigits(WorkText& text, int at, std::uint16_t end, int digits) {
  for (int i = 0; i < digits; ++i) {
    const int shift = 4 * (digits - 1 - i);
    text.chars[static_cast<std::size_t>(at + i)] = static_cast<char>('0' + ((end >> shift) & 0x0F));
  }
}

// The high end: its digits replace the text's last characters. A text too
// short for them takes none.
void ApplyListHigh(WorkText& text, std::uint16_t end) {
  bool refill = false;
  const int digits = ListDigits(end, text.length, refill);
  if (refill) std::fill(text.chars.begin(), text.chars.begin() + text.length, '0');
  if (text.length < digits) return;
  WriteDigits(text, text.length - digits, end, digits);
}

void ApplyListLow(WorkText& text, std::uint16_t end) {
  bool refill = false;
  const int digits = ListDigits(end, text.length, refill);
  if (refill) std::fill(text.chars.begin(), text.chars.begin() + text.length, '0');
  if (text.length >= digits) {
    WriteDigits(text, text.length - digits, end, digits);
    return;
  }
  WriteDigits(text, 0, end, digits);
  text.length = digits;
}

// Raises the digit at k by one, carrying into the digits before it; a
// carry out of the run's first digit puts a '1' before it while the text
// has room.
void RaiseDigit(WorkText& text, int k) {
  int at = k;
  while (at >= 0 && IsDigitChar(text.chars[static_cast<std::size_t>(at)])) {
    char& c = text.chars[static_cast<std::size_t>(at)];
    if (c != '9') {
      ++c;
      return;
    }
    c = '0';
    --at;
  }
  if (text.length >= kMostTextCharacters) return;
  const int first = at + 1;
  for (int i = text.length; i > first; --i) text.chars[static_cast<std::size_t>(i)] = text.chars[static_cast<std::size_t>(i - 1)];
  text.chars[static_cast<std::size_t>(first)] = '1';
  ++text.length;
}

void LowerDigit(WorkText& text, int k) {
  for (int at = k; at >= 0 && IsDigitChar(text.chars[static_cast<std::size_t>(at)]); --at) {
    char& c = text.chars[static_cast<std::size_t>(at)];
    if (c != '0') {
      --c;
      return;
    }
    c = '9';
  }
}

void ApplyParity(WorkText& low, WorkText& high, std::uint8_t parity) {
  const int lowLast = low.length - 1 - TrailingLetterCount(low);
  const int highLast = high.length - 1 - TrailingLetterCount(high);
  const auto digitAt = [](const WorkText& t, int k) {
    return k >= 0 && IsDigitChar(t.chars[static_cast<std::size_t>(k)]) ? t.chars[static_cast<std::size_t>(k)] - '0' : -1;
  };
  const int lowDigit = digitAt(low, lowLast);
  const int highDigit = digitAt(high, highLast);
  if ((parity & kRangeParity) == kRangeEvenSide) {
    if (lowDigit >= 0 && lowDigit % 2 == 1) RaiseDigit(low, lowLast);
    if (highDigit >= 0 && highDigit % 2 == 1) LowerDigit(high, highLast);
  } else if ((parity & kRangeParity) == kRangeOddSide) {
    if (lowDigit >= 0 && lowDigit % 2 == 0) RaiseDigit(low, lowLast);
    if (highDigit >= 0 && highDigit % 2 == 0) LowerDigit(high, highLast);
  }
}

// A range of whole hundreds (low ending 00 or 01, high 98 or 99) has its
// hundreds narrowed by the steps the add-on computation counted.
void NarrowWholeHundreds(WorkText& low, WorkText& high, std::uint8_t lowSteps, std::uint8_t highSteps) {
  if (low.length < 3 || high.length < 3) return;
  const auto at = [](WorkText& t, int back) -> char& { return t.chars[static_cast<std::size_t>(t.length - back)]; };
  if (at(low, 2) != '0' || at(low, 1) > '1' || at(high, 2) != '9' || at(high, 1) < '8') return;
  char& lowHundreds = at(low, 3);
  char& highHundreds = at(high, 3);
  if (IsDigitChar(lowHundreds)) lowHundreds = static_cast<char>(std::min('9' - 0, lowHundreds + lowSteps));
  if (IsDigitChar(highHundreds)) highHundreds = static_cast<char>(std::max('0' - 0, highHundreds - highSteps));
}

char PositionCharacter(const std::uint8_t* reading, int n, bool lastAlternative) {
  const int offset = PackedPositionOffset(reading, n);
  const int width = PackedPositionWidth(reading, offset);
  if (width == 0 || reading[offset] == 0) return 0;
  if (width == 1) return InputCodeChar(reading[offset]);
  const int pick = lastAlternative ? offset + width - 1 : offset;
  return InputCodeChar(reading[pick] & kPackedAlternativeCode);
}

std::string NumericNumberText(std::uint32_t value, std::span<const std::uint8_t> entry,
                              const TextRangeMatchState& state, const StreetSearchInput& input,
                              const std::string& fractionText) {
  std::string text;
  bool leading = true;
  for (int shift = 28, k = 0; shift >= 0; shift -= 4) {
    const auto nibble = static_cast<int>((value >> shift) & 0x0F);
    if (leading && nibble == 0 && shift != 0) continue;
    leading = false;
    const char c = static_cast<char>('0' + nibble);
    if (!(c == '?' && state.hyphenPosition != 0 && k == state.hyphenPosition)) text.push_back(c);
    ++k;
  }
  const bool ends = static_cast<int>(text.size()) == input.positionCount || state.hyphenPosition != 0 ||
                    (entry[kRecordMarksByte] & kRoomRecordMark) != 0 || state.trailingLetterTaken != 0;
  if (ends) {
    if (!fractionText.empty()) text += ' ' + fractionText;
  } else {
    const char suffix = PositionCharacter(input.textReadings.data(), static_cast<int>(text.size()), false);
    if (suffix != 0) text.push_back(suffix);
  }
  if (text.size() > kMostNumberCharacters) text.resize(kMostNumberCharacters);
  return text;
}

// The characters position n of a reading stands for, in reading order:
// one, or each alternative of a run.
std::string PositionAlternatives(const std::uint8_t* reading, int n) {
  std::string out;
  const int offset = PackedPositionOffset(reading, n);
  const int width = PackedPositionWidth(reading, offset);
  if (width == 0 || reading[offset] == 0) return out;
  if (width == 1) return std::string(1, InputCodeChar(reading[offset]));
  for (int k = offset; k < offset + width; ++k) out.push_back(InputCodeChar(reading[k] & kPackedAlternativeCode));
  return out;
}

// The output number of an input a range of several runs took: where the
// two bounds agree the range's own character, where they differ the
// input's first reading (letter readings, then digit readings) that lies
// between them, else its first letter reading. An input of another length
// than the bounds, or whose letter stands first, keeps its first letter
// readings. At most 10 characters.
std::string ComposeOutputNumber(const WorkText& low, const WorkText& high, bool letterRunFirst,
                                const StreetSearchInput& input) {
  const int positions = std::min(input.positionCount, kMostTextCharacters);
  const bool aligned = !letterRunFirst && low.length == positions && high.length == positions;
  std::string text;
  for (int n = 0; n < positions; ++n) {
    const std::string letters = PositionAlternatives(input.textReadings.data(), n);
    if (!aligned) {
      if (!letters.empty()) text.push_back(letters.front());
      continue;
    }
    const char lo = low.chars[static_cast<std::size_t>(n)];
    const char hi = high.chars[static_cast<std::size_t>(n)];
    if (lo == hi) {
      text.push_back(lo);
      continue;
    }
    const std::string readings = letters + PositionAlternatives(input.textDigitReadings.data(), n);
    const auto between = std::find_if(readings.begin(), readings.end(), [&](char c) {
      return std::min(lo, hi) <= c && c <= std::max(lo, hi);
    });
    if (between != readings.end()) {
      text.push_back(*between);
    } else if (!letters.empty()) {
      text.push_back(letters.front());
    }
  }
  return text;
}

std::int32_t DeliveryPointOfValue(std::uint32_t value, int pattern, const TextRangeMatchState& state,
                                  int positions, int trailing) {
  std::uint32_t f = 0x99;
  if (pattern == 1 || (pattern == 2 && state.hyphenBound != 0 && positions == 1)) {
    f = value & 0xFF;
  } else if (pattern >= 3 && pattern <= 5 && state.hyphenBound == 0) {
    std::uint32_t v = trailing >= 8 ? 0 : value >> (4 * trailing);
    while (v != 0 && (v & 0x0F) > 9) v >>= 4;
    f = ((v >> 4) & 0x0F) <= 9 ? v & 0xFF : v & 0x0F;
  }
  return static_cast<std::int32_t>((f & 0x0F) + 10 * ((f >> 4) & 0x0F));
}

RangeResultText Terminated(const WorkText& text) {
  RangeResultText out = text.chars;
  out[static_cast<std::size_t>(std::min(text.length, kMostTextCharacters))] = 0;
  return out;
}

}  // namespace

RangeResultTexts BuildRangeResultTexts(std::span<const std::uint8_t> entry, std::span<const std::uint8_t> listEntry,
                                       std::uint32_t value, std::uint8_t parity, int mode, int pattern,
                                       const TextRangeMatchState& state, const StreetSearchInput& input,
                                       const std::string& fractionText, std::uint8_t lowSteps,
                                       std::uint8_t highSteps) {
  RangeResultTexts out;
  if (entry.size() < static_cast<std::size_t>(kTextRangeEntryBytes)) return out;
  WorkText low = BoundText(entry, kTextLowBoundOffset);
  WorkText high = BoundText(entry, kTextHighBoundOffset);
  const int trailing =
      (pattern == 3 || pattern == 5) && state.letterRunMode == 0 && low.length >= 2 ? TrailingNonDigits(low) : 0;
  if (mode == kListEntryTexts && listEntry.size() >= 4) {
    ApplyListHigh(high, ReadPacked12At2(listEntry.data()));
    ApplyListLow(low, ReadPacked12(listEntry.data()));
  }
  const bool marked = std::any_of(low.chars.begin(), low.chars.begin() + low.length,
                                  [](char c) { return c == '/' || c == '!'; });
  if (!marked) ApplyParity(low, high, parity);
  // A hyphenated bound over a one-position input stands for the number 0.
  const bool zeroCase = pattern == 2 && state.hyphenBound != 0 && input.positionCount == 1;
  if (pattern == 1) {
    NarrowWholeHundreds(low, high, lowSteps, highSteps);
    out.numberText = NumericNumberText(value, entry, state, input, fractionText);
  } else if (zeroCase) {
    out.numberText = std::string("0");
  } else if (pattern == 2) {
    std::string text;
    for (int n = 0; n < input.positionCount && n < kMostTextCharacters; ++n) {
      const char c = PositionCharacter(input.textReadings.data(), n, true);
      if (c != 0) text.push_back(c);
    }
    out.numberText = text;
  } else if (pattern < 1 || pattern > 5) {
    out.numberText = std::string();
  }
  // The patterns of several runs, and the 0 of a hyphenated bound, compose
  // the output number from the range texts unless a hyphenated bound meets
  // an input without a suffix.
  const bool composed = zeroCase || (pattern >= 3 && pattern <= 5);
  if (composed && (state.hyphenBound == 0 || input.suffixPresent != 0))
    out.numberText = ComposeOutputNumber(low, high, state.letterRunFirst != 0, input);
  out.low = Terminated(low);
  out.high = Terminated(high);
  out.deliveryPoint = DeliveryPointOfValue(value, pattern, state, input.positionCount, trailing);
  return out;
}
