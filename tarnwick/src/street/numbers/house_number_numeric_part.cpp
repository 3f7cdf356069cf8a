/*
 * Turns a run of positions in the packed digit reading into two BCD values and fetches the text of
 * the position behind it. The setters of NumberPartTexts parse into a local part and pass it to
 * Apply, which writes the three numericValues and then replaces the receiver's own texts. The
 * parse has to come first, because its length is what locates the following position. Digits come
 * from textDigitReadings, the following texts from textReadings.
 */
#include "street/numbers/house_number_numeric_part.h"

#include <cstdint>

#include "street/binary/street_search_input.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/ranges/packed_position_readings.h"
#include "street/ranges/text_range_match_state.h"

namespace vqm {

// A position with alternatives adds the low nibble of its last byte to allDigits but nothing to
// certainDigits, so the latter closes up: 1, then 2 or 7 with 7 last, then 5 gives 0x175 and 0x15.
// Both hold eight digits; a ninth pushes the first out.
void NumericHouseNumberNumericPart::Take(const std::uint8_t* reading, std::int32_t first, std::int32_t count,
                                         std::int32_t given, bool blankCounts) {
  allDigits = certainDigits = 0;
  length = -1;
  int offset = PackedPositionOffset(reading, first);
  int taken = 0;
  for (; taken < count && offset < kPackedReadingBytes && reading[offset] != 0; ++taken) {
    const int width = PackedPositionWidth(reading, offset);
    const std::uint8_t last = reading[offset + width - 1];
    allDigits = (allDigits << 4) | (last & 0x0Fu);
    if (width == 1) certainDigits = (certainDigits << 4) | (last & 0x0Fu);
    offset += width;
  }
  const std::uint8_t after = offset < kPackedReadingBytes ? reading[offset] : 0;
  // Nothing follows the part, so length keeps its -1 and differs from a part of no positions.
  if (after == 0) return;
  length = taken;
  // given is compared with the number of positions taken: 3 taken with given 3 makes length 4.
  if ((given != 0 && given == taken) || (after == kTextBlankCode && blankCounts)) ++length;
}

int NumericHouseNumberNumericPart::ParseLeading(std::int32_t count, const std::uint8_t* reading,
                                                std::int32_t extraLength, bool blankCounts) {
  Take(reading, 0, count, extraLength, blankCounts);
  return 1;
}

int NumericHouseNumberNumericPart::ParseSpan(const StreetSearchInput& input, std::int32_t from, std::int32_t to,
                                             std::int32_t hyphenPosition, bool blankCounts) {
  // The end is exclusive unless it equals the start: 2 to 5 takes positions 2, 3 and 4, while 2 to
  // 2 takes position 2.
  const std::int32_t count = from == to ? 1 : to - from;
  Take(input.textDigitReadings.data(), from, count, hyphenPosition, blankCounts);
  return 1;
}

std::int32_t NumericHouseNumberNumericPart::CountPositions(const std::uint8_t* reading, std::int32_t bytes) {
  return CountPositionsWithin(reading, bytes);
}

const NumberPartTexts& NumericHouseNumberNumericPart::ReadFollowing(const std::uint8_t* reading, std::int32_t n) {
  following.Clear();
  if (n == 0) return following;
  const int offset = PackedPositionOffset(reading, n);
  if (offset >= kPackedReadingBytes || reading[offset] == 0) return following;
  const int width = PackedPositionWidth(reading, offset);
  if (width == 1) {
    following.text.assign(1, static_cast<char>(reading[offset]));
    following.digitAlternatives = following.text;
  } else {
    for (int i = offset; i < kPackedReadingBytes && reading[i] != 0; ++i)
      following.text.push_back(static_cast<char>(reading[i]));
    // Unlike text, which runs to the end of the reading, this stays within one position and drops
    // alternatives that are not digits.
    for (int i = offset; i < offset + width; ++i) {
      const auto code = static_cast<std::uint8_t>(reading[i] & kPackedAlternativeCode);
      if (IsTextDigitCode(code)) following.digitAlternatives.push_back(static_cast<char>(code));
    }
  }
  following.count = 1;
  return following;
}

}  // namespace vqm

void NumberPartTexts::Apply(TextRangeMatchState& state, StreetSearchInput& input, std::int32_t result,
                            const vqm::NumericHouseNumberNumericPart* part) {
  auto& values = state.numericValues;
  values[2] = static_cast<std::uint32_t>(result);
  Clear();
  // The texts are already cleared here, so a failed parse leaves no values or texts of an earlier
  // number.
  if (result == 0 || part == nullptr) {
    values[0] = values[1] = 0;
    return;
  }
  values[0] = part->allDigits;
  values[1] = part->certainDigits;
  if (part->length == 0) return;
  vqm::NumericHouseNumberNumericPart reader;
  const std::int32_t n = vqm::NumericHouseNumberNumericPart::CountPositions(input.textDigitReadings.data(), part->length);
  *this = reader.ReadFollowing(input.textReadings.data(), n);
}

void NumberPartTexts::SetFromPositions(TextRangeMatchState& state, StreetSearchInput& input, std::int32_t from,
                                       std::int32_t to, std::int32_t hyphenPosition, bool blankCounts) {
  vqm::NumericHouseNumberNumericPart part;
  const int result = part.ParseSpan(input, from, to, hyphenPosition, blankCounts);
  Apply(state, input, result, &part);
}

void NumberPartTexts::SetFromWholeNumber(TextRangeMatchState& state, StreetCandidateMatcher& matcher,
                                         StreetSearchInput& input, bool whole) {
  if (!whole) {
    auto& values = state.numericValues;
    values = {0, 0, 1};
    Clear();
    return;
  }
  matcher.AddNumberSplitChoices(input);
  vqm::NumericHouseNumberNumericPart part;
  // With 0 and false the length is not extended past the positions taken.
  const int result = part.ParseLeading(input.positionCount, input.textDigitReadings.data(), 0, false);
  Apply(state, input, result, &part);
}
