#pragma once
// What the binary street match and the preparation of a candidate ZIP mark
// in the street-match workspace: the suffix-6 watch, the unit range, the
// directional mode and the cross-reference count; the matched length,
// exact flag and choice value of the candidate ZIP under preparation; and
// the directional and designator spans of the street name.

#include <cstdint>

struct StreetRecordMatchMarks {
  // The binary street match: watch for a record of suffix code 6 and note
  // it was met; the low and high words of the unit range and the unit
  // count, which that record resets; the directional mode word and its flag
  // (mode 2 with the flag keeps the record test of both directionals from
  // its last grade); the counter of cross-referenced records taken, cleared
  // when one is not taken.
  std::uint8_t suffixSixWatch = 0;
  std::uint8_t suffixSixSeen = 0;
  std::int32_t unitRangeLow = 0;
  std::int32_t unitRangeHigh = 0;
  std::int32_t unitRangeCount = 0;
  std::int32_t directionalModeWord = 0;
  std::uint8_t directionalModeFlag = 0;
  std::int32_t crossReferenceCount = 0;
  // The matched length and exact flag (0x80) of the candidate ZIP under
  // preparation; the choice value taken from the street-candidate matcher
  // (kept once, while its guard word is 0); set when add-on alternatives
  // conflicted.
  std::int32_t currentMatchedLength = 0;
  std::int32_t currentExactFlag = 0;
  std::int32_t choiceValueGuard = 0;
  std::int32_t choiceValue = 0;
  std::int32_t addOnConflict = 0;
  // The directional span of the street name (start and length) and the
  // number of directional words seen; the designator span recorded last
  // for this lookup (its start and word group).
  std::int32_t directionalSpanStart = 0;
  std::int32_t directionalSpanLength = 0;
  std::int32_t directionalWordCount = 0;
  std::int32_t recordedSpanStart = 0;
  std::int32_t recordedSpanGroup = 0;
};
