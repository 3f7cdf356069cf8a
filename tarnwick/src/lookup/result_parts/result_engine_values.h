#pragma once
// The engine's work values, flags, texts and lines of a result that no step
// of this engine sets: each keeps its initial value, which the steps that
// read one of them test.

#include <array>
#include <cstdint>
#include <vector>

struct ResultEngineValues {
  std::uint8_t auxFlag = 0;
  std::int32_t engineValue1 = 0;
  std::int32_t engineValue2 = 0;
  std::array<std::int32_t, 13> workValues{};
  std::array<char, 12> engineText1{};
  std::array<char, 12> engineText2{};
  std::uint8_t engineFlag1 = 0;
  std::int32_t engineValue3 = 0;
  std::int32_t engineValue6 = 0;
  std::int32_t engineValue7 = 0;
  std::int32_t engineValue8 = 0;
  std::int32_t engineValue9 = 0;
  std::int32_t engineValue10 = 0;
  std::int32_t engineValue11 = 0;
  std::array<char, 128> workLine{};
  std::array<char, 128> workLine2{};
  std::array<std::array<char, 128>, 3> workLines{};
  std::int32_t engineValue12 = -1;
  std::int32_t engineValue13 = 0;
  std::array<char, 16> engineText3{};
  std::int32_t engineValue14 = 0;
  std::int32_t engineValue15 = 0;
  std::int32_t engineValue16 = 0;
  std::int32_t engineValue17 = 0;
  std::int32_t engineValue18 = -1;
  std::int32_t engineValue19 = 0;
  std::array<std::uint8_t, 4> cityCheckFlags{};
  std::array<char, 2> blankPair{' ', ' '};
  std::uint8_t engineFlag2 = 0;
  std::array<std::uint8_t, 2> engineFlagPair{};
  std::int32_t engineValue20 = 0;
  std::int32_t engineValue21 = 0;
  std::array<std::uint8_t, 4> lineFlags{};
  std::uint8_t engineFlag3 = 0;
  std::int16_t engineValue22 = 0;
  std::int32_t engineValue23 = -1;
  std::int32_t engineValue24 = 0;
  std::vector<std::array<std::uint8_t, 12>> rangeEntries;
  std::int32_t engineValue25 = 0;
};
