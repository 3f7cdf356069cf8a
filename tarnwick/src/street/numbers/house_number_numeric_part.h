#pragma once
// The part of a house number that varies inside a text range, read from
// positions of the input's packed digit reading as two packed BCD values
// (every position, and the certain positions only), with the texts of the
// position that follows it: a suffix letter, a blank, a hyphen.

#include <cstdint>
#include <string>

class StreetCandidateMatcher;
struct StreetSearchInput;
struct TextRangeMatchState;
namespace vqm {
class NumericHouseNumberNumericPart;
}

// The texts of the position after a numeric part: the packed letter
// reading from there to its end, the digit codes among that position's
// alternatives (its one code when it has none), and 1 when it was read.
struct NumberPartTexts {
  std::string text;
  std::string digitAlternatives;
  std::int32_t count = 0;

  void Clear() {
    text.clear();
    digitAlternatives.clear();
    count = 0;
  }
  // The whole number (whole, its number splits handed to the matcher) or a
  // placeholder whose value the matchers set later: count 1, value 0.
  void SetFromWholeNumber(TextRangeMatchState& state, StreetCandidateMatcher& matcher, StreetSearchInput& input,
                          bool whole);
  // Positions from .. to of the input's digit reading (one position when
  // equal); hyphenPosition and blankCounts decide whether the position
  // after them counts into the length.
  void SetFromPositions(TextRangeMatchState& state, StreetSearchInput& input, std::int32_t from, std::int32_t to,
                        std::int32_t hyphenPosition, bool blankCounts);
  // Stores the parse in the state's numeric values and copies the texts
  // of the following position.
  void Apply(TextRangeMatchState& state, StreetSearchInput& input, std::int32_t result,
             const vqm::NumericHouseNumberNumericPart* part);
};

namespace vqm {

class NumericHouseNumberNumericPart {
 public:
  NumericHouseNumberNumericPart() = default;
  virtual ~NumericHouseNumberNumericPart() = default;
  NumericHouseNumberNumericPart(const NumericHouseNumberNumericPart&) = default;
  NumericHouseNumberNumericPart& operator=(const NumericHouseNumberNumericPart&) = default;

  // The first count positions of the reading; returns 1.
  int ParseLeading(std::int32_t count, const std::uint8_t* reading, std::int32_t extraLength, bool blankCounts);
  // Positions from .. to of the input's digit reading; returns 1.
  int ParseSpan(const StreetSearchInput& input, std::int32_t from, std::int32_t to, std::int32_t hyphenPosition,
                bool blankCounts);
  // The positions that begin within the first bytes of the reading.
  static std::int32_t CountPositions(const std::uint8_t* reading, std::int32_t bytes);
  // The texts of position n of the reading (empty for n 0).
  const NumberPartTexts& ReadFollowing(const std::uint8_t* reading, std::int32_t n);

  std::uint32_t allDigits = 0;
  std::uint32_t certainDigits = 0;
  // -1 until parsed and when the reading ends after the part; else the
  // positions taken, one more when the following position is skipped.
  std::int32_t length = -1;
  NumberPartTexts following;

 private:
  void Take(const std::uint8_t* reading, std::int32_t first, std::int32_t count, std::int32_t given,
            bool blankCounts);
};

}  // namespace vqm
