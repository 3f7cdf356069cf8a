#pragma once
// The request and result of completing a number read with unreadable
// digits: the two keys whose hundred-block bitmaps are searched (for the
// city step's ZIP Code, the city and its state) and the one number of them
// that fits the readings.

#include <cstdint>

struct HouseNumberCompletion {
  // Digits of the best hundreds reading that agree and that disagree with
  // the chosen hundred.
  std::int32_t bestMatches = 0;
  std::int32_t bestMismatches = 0;
  // 2 the matching tail reading had both digits, 1 one of them was '/', 0
  // no number was completed.
  std::int32_t readingKind = 0;
  // 1 when tail readings existed but gave no number.
  std::int32_t tailFlag = 0;
  // The street's only house number when its lowest and highest agree.
  std::int32_t singleNumber = 0;
  // The completed house number; 0 when none or not unique.
  std::int32_t completedNumber = 0;
  std::int32_t highest = 0;
  std::int32_t lowest = 0;
  std::int32_t zipCode = 0;  // input: the first key (the city)
  std::int32_t singleNumberFlag = 0;
  // 1 unless exactly one number was found.
  std::int32_t notUniqueFlag = 0;
  std::int32_t street = 0;  // input: the second key (its state)
};
