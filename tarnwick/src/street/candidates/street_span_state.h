#pragma once
// Where the street matching found the street-name word, a following unit
// designator and a level-designator word in the parsed input, and the copy
// of it the result-side buffer keeps for the running pass (in its own
// order, with the highest word group already tried).

#include <cstdint>

struct StreetSpanState {
  std::int32_t designatorActive = 0;
  std::int32_t group = -1;
  std::int32_t streetWord = -1;
  std::int32_t streetStart = 0;
  std::int32_t designatorEntry = 0;
  std::int32_t designatorStart = 0;
  std::int32_t designatorWord = 0;
  std::int32_t levelActive = 0;
  std::int32_t levelGroup = 0;
  std::int32_t levelNextWord = 0;
  std::int32_t levelNextStart = 0;
  std::int32_t levelEntry = 0;
  std::int32_t levelWord = 0;
  std::int32_t levelStart = 0;
  std::int32_t concourse = 0;
  // The end positions of the designator span and the street-name (level)
  // span; 0 when not known.
  std::int32_t designatorEnd = 0;
  std::int32_t levelEnd = 0;
};

struct StreetSpanCopy {
  std::int32_t designatorActive = 0;
  std::int32_t group = 0;
  std::int32_t streetWord = 0;
  std::int32_t streetStart = 0;
  std::int32_t designatorStart = 0;
  std::int32_t designatorWord = 0;
  std::int32_t designatorEntry = 0;
  std::int32_t levelActive = 0;
  std::int32_t levelGroup = 0;
  std::int32_t levelNextWord = 0;
  std::int32_t levelNextStart = 0;
  std::int32_t levelStart = 0;
  std::int32_t levelWord = 0;
  std::int32_t levelEntry = 0;
  std::int32_t lastGroupTried = 0;
};
