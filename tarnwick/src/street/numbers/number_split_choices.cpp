// The text-range matching's number split at its first separator: the
// number keeps one part, and the part after the separator may become a
// street choice, as a house-number token is split.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "lookup/afbuf.h"
#include "lookup/input_code.h"
#include "lookup/input_text_table.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_match_workspace.h"
#include "street/numbers/number_split_counts.h"
#include "street/ranges/packed_position_readings.h"

namespace {

// Keeps the first n positions of a packed reading; the bytes after them
// become zero.
void KeepReadingPositions(std::uint8_t* reading, int n) {
  const int end = PackedPositionOffset(reading, n);
  if (end < kPackedReadingBytes) std::fill(reading + end, reading + kPackedReadingBytes, std::uint8_t{0});
}

// Drops the first n positions of a packed reading.
void DropLeadingPositions(std::uint8_t* reading, int n) {
  const int from = std::min(PackedPositionOffset(reading, n), kPackedReadingBytes);
  std::copy(reading + from, reading + kPackedReadingBytes, reading);
  std::fill(reading + kPackedReadingBytes - from, reading + kPackedReadingBytes, std::uint8_t{0});
}

// One code per position: a position's single code, or its group's first
// alternative.
std::string FirstCodes(const std::uint8_t* reading, int positions) {
  std::string codes;
  for (int p = 0; p < positions; ++p) {
    const std::uint8_t byte = PackedPositionByte(reading, p);
    if (byte == 0) break;
    codes.push_back(static_cast<char>((byte & kReadingGroupByte) != 0 ? byte & kPackedAlternativeCode : byte));
  }
  return codes;
}

}  // namespace

void StreetCandidateMatcher::AddNumberSplitChoices(StreetSearchInput& input) {
  const int count = std::clamp(input.positionCount, 0, StreetSearchInput::kTextCharacters);
  const NumberSplitCounts split = CountNumberSplit(input.textClasses.data(), count);
  const int separators = split.separators, before = split.before, after = split.after;
  const int firstSeparator = split.firstSeparator, unrecognised = split.unrecognised;
  if (separators == 0) return;
  std::uint8_t* letters = input.textReadings.data();
  std::uint8_t* digits = input.textDigitReadings.data();
  const std::uint8_t first = PackedPositionByte(letters, 0);
  if (before == 1 && afbuf != nullptr && afbuf->puerto_rico != 0 && first != 0 &&
      (first & kReadingGroupByte) == 0 && IsCompassLetter(InputCodeChar(first))) {
    // The compass letter and the separators after it leave the number.
    const int dropped = std::min(1 + separators, count);
    DropLeadingPositions(letters, dropped);
    DropLeadingPositions(digits, dropped);
    auto& classes = input.textClasses;
    std::copy(classes.begin() + dropped, classes.end(), classes.begin());
    std::fill(classes.end() - dropped, classes.end(), std::uint8_t{0});
    input.positionCount = after;
    return;
  }
  if (!choices.empty() || firstSeparator == 0) return;
  const std::string letterBytes(letters, letters + kPackedReadingBytes);
  StreetChoice made;
  made.text = TextOfPositions(PackedPositionOffset(letters, firstSeparator + 1), after, letterBytes);
  const std::string codes = FirstCodes(letters, count);
  made.secondText = codes.substr(std::min(codes.size(), static_cast<std::size_t>(firstSeparator + 1)),
                                 static_cast<std::size_t>(after));
  made.thirdText = std::string(static_cast<std::size_t>(after), '\x01');
  made.length = after;
  made.unrecognisedCount = unrecognised;
  made.wordGroup = workspace != nullptr ? workspace->wordGroup : -1;
  made.preferable = 1;
  choices.push_back(std::move(made));
  // The number keeps its part before the separator.
  KeepReadingPositions(letters, before);
  KeepReadingPositions(digits, before);
  std::fill(input.textClasses.begin() + before, input.textClasses.end(), std::uint8_t{0});
  input.positionCount = before;
  stopFilter = 1;
  // The choice is the text-range assignment's own: a pass that finds
  // nothing drops it again.
  addedChoices = 1;
}
