#pragma once
// The records the last-line steps pass between them: the number tokens that
// may be the ZIP Code, the state candidates of one token, the states a ZIP
// Code prefix stands for, and the two city-match slots of the scoring.

#include <cstdint>
#include <utility>

// A number token of the last line: its lowest and highest positions, a word
// carried along unchanged, and its digit count (5 ZIP Code, 9 ZIP+4, 12 and
// 13 longer forms, 0 dropped).
struct ZipToken {
  std::int32_t lowest = 0;
  std::int32_t highest = 0;
  std::int32_t carried = 0;
  std::int32_t digitCount = 0;
};

// A state (or foreign region) named by the last line, or one the ZIP Code
// prefix stands for.
struct StateCandidate {
  std::int32_t nameRef = 0;
  std::int32_t startPosition = 0;
  std::int32_t points = 0;
  std::int32_t maxPoints = 0;
  std::int32_t matchedChars = 0;
  std::int32_t percent = 0;
  std::int32_t prefixNumber = -1;
  std::int32_t stateCode = 0;
  std::int32_t unused = 0;
  std::int32_t zipTokenIndex = 0;
  std::int32_t restricted = 0;
  std::int32_t junkCount = 0;
  std::int32_t flags = 0;
  std::int32_t fromZipList = 0;
};

// A state code and the prefix that lists it (-1 when several do).
struct ZipPrefixState {
  std::int32_t stateCode = 0;
  std::int32_t prefixNumber = 0;
};

// One city of a city search measured against the input.
struct CityMatch {
  std::int32_t prefixDigitsMatched = 0;
  std::int32_t prefixDigitsMismatched = 0;
  std::int32_t suffixDigits = 0;
  std::int32_t suffixUnpinned = 0;
  std::int32_t exact = 0;
  std::int32_t length = 0;
  std::int32_t points = 0;
  std::int32_t maxPoints = 0;
  std::int32_t quality = 0;
  std::int32_t highPosition = 0;
  std::int32_t gap = 0;
  std::int32_t distance = 0;
  std::int32_t remaining = 0;
  std::int32_t score = 0;
  std::int32_t stateQuality = 0;
  std::int32_t equalCount = 0;
  std::int32_t zipWordGroup = 0;
  std::int32_t startWordGroup = 0;
  std::int32_t onlyZip = 0;
  std::int32_t matchedZip = 0;
  std::int32_t highZip = 0;
  std::int32_t lowZip = 0;
  std::int32_t cityIndex = 0;
  std::int32_t stateCode = 0;
  std::int32_t oneZipCity = 0;
  std::int32_t zipNotPinned = 0;
  std::int32_t stateRestricted = 0;
  std::int32_t stateCode2 = 0;
  std::int32_t nameRef = -1;
  std::int32_t stateRef = 0;
  const std::uint8_t* nameBlock = nullptr;
  std::int32_t weak = 0;
  std::int32_t scoreByte8 = 0;
  std::int32_t scoreByte10 = 0;
  std::uint8_t flagBit = 0;

  // Points the match falls short of its name's maximum.
  std::int32_t MissedPoints() const { return maxPoints - points; }
};

// The best city so far and the one being measured; exchanged by swapping
// the two pointers, never copied.
class CityMatchPair {
 public:
  CityMatchPair() { Prepare(); }
  CityMatchPair(const CityMatchPair&) = delete;
  CityMatchPair& operator=(const CityMatchPair&) = delete;

  // Both slots to their start: no best yet, no ZIP Codes, no name.
  void Prepare() {
    slots_[0] = CityMatch{};
    slots_[1] = CityMatch{};
    best = &slots_[0];
    current = &slots_[1];
  }
  void Exchange() { std::swap(best, current); }

  CityMatch* best = nullptr;
  CityMatch* current = nullptr;

 private:
  CityMatch slots_[2];
};
