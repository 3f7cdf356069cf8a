/*
 * Turns the packed number fields at both ends of a candidate's range into segments with values,
 * and ranks candidates by them. A side is first attached to its field, then split, then given its
 * values; splitting zeroes the values, so that order matters. The ranking reads only the first
 * segment of each side and the add-on code, which Reset leaves alone, so a candidate can still be
 * ranked after its comparison state is cleared.
 */
#include "street/ranges/street_candidate.h"

#include <algorithm>
#include <cstdint>

namespace {

bool IsPackedDigitCode(std::uint8_t code) { return code >= kPackedZero && code <= kPackedNine; }

}  // namespace

std::int32_t GetPackedCharacterKind(const std::uint8_t* field, std::int32_t k, std::uint8_t& character) {
  if (k < 0 || k >= kPackedFieldCharacters) {
    character = 0;
    return 0;
  }
  character = PackedFieldCode(field, k);
  // This tests the raw code, so a hyphen in first place is kind 3 here, while GetPackedCharacter
  // reads it as the digit 0.
  if (character == kPackedHyphen) return kHyphenKind;
  return IsPackedDigitCode(character) ? kDigitClass : kOtherClass;
}

bool PackedDigitsToNumber(const std::uint8_t* field, std::int32_t& number, std::int32_t n) {
  number = 0;
  if (n > kPackedFieldCharacters) return false;
  std::int32_t value = 0;
  for (std::int32_t k = 0; k < n; ++k) {
    std::uint8_t character = 0;
    // A leading hyphen passes as 0, so the field -12 read with n = 3 gives 12. The field's own
    // character count is not consulted.
    if (GetPackedCharacter(field, k, character) != kDigitClass) return false;
    value = value * 10 + (character - kPackedZero);
  }
  number = value;
  return true;
}

void CandidateRangeSide::Attach(const std::uint8_t* field) {
  packedField = field;
  characterCount = PackedCharacterCount(field);
}

void CandidateRangeSide::Clear() {
  segmentCount = cursorWord1 = cursorWord2 = characterTotal = cursorWord4 = cursorWord5 = 0;
  packedField = nullptr;
  characterCount = 0;
}

void CandidateRangeSide::SplitSegments() {
  // The 4-bit count can say up to 15, but a field has codes for only ten characters.
  const std::int32_t count = packedField == nullptr ? 0 : std::min(characterCount, kPackedFieldCharacters);
  std::int32_t made = 0;
  std::int32_t k = 0;
  for (; k < count; ++k) {
    std::uint8_t character = 0;
    const std::int32_t charClass = GetPackedCharacter(packedField, k, character);
    if (made > 0 && segments[made - 1].charClass == charClass) {
      ++segments[made - 1].length;
      continue;
    }
    if (made == kPackedFieldCharacters) break;
    // The old cursorB is carried over on purpose of the initializer, while value and cursorA start
    // at 0. The field 12-34 gives three segments of lengths 2, 1 and 2.
    segments[made] = RangeSegment{charClass, 1, 0, 0, segments[made].cursorB};
    ++made;
  }
  if (made == 0) {
    segments[0] = RangeSegment{kEmptyFieldClass, 0, 0, 0, segments[0].cursorB};
    made = 1;
  }
  segmentCount = made;
  characterTotal = k;
  cursorWord1 = cursorWord2 = 0;
  cursorWord4 = cursorWord5 = -1;
  cursorWord6 = 0;
}

void CandidateRangeSide::ComputeSegmentValues() {
  if (packedField == nullptr) return;
  std::int32_t k = 0;
  // k runs on from the first segment into the second: 12-34 gives 12, then 32 for the hyphen's
  // code. Later segments keep the 0 from the split.
  const std::int32_t upto = std::min(segmentCount, 2);
  for (std::int32_t s = 0; s < upto; ++s) {
    RangeSegment& segment = segments[s];
    // Ten digits or letters exceed 32 bits: the value wraps instead.
    std::uint32_t value = 0;
    for (std::int32_t i = 0; i < segment.length && k < kPackedFieldCharacters; ++i, ++k) {
      std::uint8_t d = 0;
      GetPackedCharacter(packedField, k, d);
      value =
          segment.charClass == kOtherClass ? value * 26 + d : value * 10 + static_cast<std::uint32_t>(d - kPackedZero);
    }
    segment.value = static_cast<std::int32_t>(value);
  }
}

namespace {

// The plain members of a new candidate, written over a candidate's in one
// block.
constexpr StreetCandidateFields kNewCandidateFields{};

}  // namespace

void StreetCandidate::ResetAsNew() {
  // The cast limits the assignment to the plain members, so the string is not replaced and keeps
  // its buffer.
  static_cast<StreetCandidateFields&>(*this) = kNewCandidateFields;
  remainderText.clear();
}

void StreetCandidate::Reset() {
  matchPass = matchStatus = 0;
  separatorSkipped = directorySeparatorSkipped = bytesSkipped = zerosSkipped = 0;
  low.Clear();
  high.Clear();
  isDefault = 0;
  addOnFlag = readingFlag = 0;
}

namespace {

// False sorts before true, so each flag is named for the property that puts a candidate later.
// Candidates with equal keys are not better than each other.
struct CandidateOrderKey {
  bool notSingleEnded;
  bool notFlat;
  std::int32_t addOn;
  bool operator<(const CandidateOrderKey& other) const {
    if (notSingleEnded != other.notSingleEnded) return !notSingleEnded;
    if (notFlat != other.notFlat) return !notFlat;
    return addOn < other.addOn;
  }
};

CandidateOrderKey CandidateOrderKeyOf(const StreetCandidate& candidate) {
  const std::int32_t low = candidate.low.segments[0].value;
  const std::int32_t high = candidate.high.segments[0].value;
  // A range of 0 to 100 is single-ended and sorts first, 5 to 5 is flat and comes next, and 1 to
  // 99 comes last. With both ends 0 the range counts as flat.
  const bool singleEnded = (low != 0) != (high != 0);
  return {!singleEnded, low != high, static_cast<std::int32_t>(candidate.addOnCode)};
}

}  // namespace

bool StreetCandidate::IsBetterThan(const StreetCandidate& other) const {
  return CandidateOrderKeyOf(*this) < CandidateOrderKeyOf(other);
}
