#pragma once
// What the street match takes from the chosen street candidate: its tag,
// values, numbers and flags, the alternate ZIP texts, and the status bytes
// the match and the LACSLink step mark.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct ResultCandidateFields {
  // Bytes of statusBytes, counted from 0.
  static constexpr std::size_t kHighriseLetterFlag = 17;
  static constexpr std::size_t kAltCarrierRouteFlag = 18;
  static constexpr std::size_t kZip4MatchFlag = 25;
  static constexpr std::size_t kCandidateStatusByte = 27;
  static constexpr std::size_t kBaseAlternateFlag = 28;
  static constexpr std::size_t kStreetNameChanged = 29;
  static constexpr std::size_t kResetMarkByte = 31;

  std::int32_t candidateTag = 0;
  std::vector<std::array<char, 11>> alternateZipTexts;
  std::int32_t candidateValueA = 0;
  std::array<std::uint8_t, 33> statusBytes{};
  std::int32_t candidateOwnFlag = 0;
  std::int32_t candidateValueCopy = 0;
  std::int32_t candidateFirstWord = 0;
  std::int32_t candidateValueB = 0;
  std::int32_t candidateValueC = 0;
  std::uint8_t candidateFlag1 = 0;
  std::uint8_t candidateFlag2 = 0;
};
