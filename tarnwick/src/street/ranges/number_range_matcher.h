#pragma once
// Whether an input number equals a directory number or lies inside a
// directory range, both held as six-bit codes. The input may be uncertain:
// each position carries a letter reading and a digit reading, either of
// which may hold several alternatives; it may have leading zeros, hyphens
// or slashes, and its letters may stand first or last. The comparison
// records in the candidate which reading it chose for each position, how
// many leading zeros it passed over, whether separators were passed over
// and what kind of match it found.
//
// A reading is a byte string, one entry per input position, ended by a zero
// byte and never longer than 40 bytes: a plain entry is one byte with bit 7
// clear; an alternatives entry is a run of bytes with bit 7 set whose last
// byte also has bit 6 set. Positions past the end, or at or beyond byte 40,
// read as code 0.

#include <cstdint>

#include "street/ranges/street_candidate.h"

inline constexpr int kInputReadingBytes = 40;

// Results of comparing one input position with a directory character.
inline constexpr int kPositionEqual = 1;
inline constexpr int kInputBelow = 2;
inline constexpr int kInputAbove = 3;
inline constexpr int kNotComparable = 47;

// The zero-skipping bit of a bound comparison's mode.
inline constexpr int kSkipLeadingZeros = 0x80;

// The readings of one input number and its length in positions.
struct NumberReadings {
  std::uint8_t* letters = nullptr;
  std::uint8_t* digits = nullptr;
  std::int32_t length = 0;
};

// The separator flags a bound comparison sets.
struct SeparatorFlags {
  std::int32_t input = 0;      // input hyphens (single numbers: also directory separators)
  std::int32_t directory = 0;  // directory separators passed over by the low end
  std::uint8_t slash = 0;      // an input slash taken for a directory hyphen
};

class NumberRangeMatcher {
 public:
  // True when the input lies in the candidate's range or equals its single
  // number; the candidate's results are written. The extra count shortens
  // the input under option kProfileNineRules. A slash of the letter reading met
  // by a directory hyphen becomes a hyphen, and the slash flag is set.
  bool Match(StreetCandidate& candidate, std::int32_t inputLength, std::uint8_t* letters, std::uint8_t* digits,
             std::int32_t extraCount, std::uint8_t& slashFlag) const;

  // The bound result word: bit 0 matched, bits 4-11 the letter-reading
  // bytes and bits 12-19 the leading zeros passed over; 0 for no match.
  std::uint32_t MatchSingleBound(CandidateRangeSide& low, int mode, const NumberReadings& input,
                                 SeparatorFlags& flags) const;
  // The low end: the input must not lie below it. Sets decided when the
  // input equals the low end.
  std::uint32_t MatchLowBound(StreetCandidate& candidate, bool& decided, int mode, const NumberReadings& input,
                              std::int32_t extraCount, std::int32_t& status, SeparatorFlags& flags) const;
  // The high end, after the low end: the input must not lie above it.
  std::uint32_t MatchHighBound(StreetCandidate& candidate, int mode, const NumberReadings& input, std::int32_t& status,
                               SeparatorFlags& flags) const;

  // One input position against a directory character in the class (1 digit,
  // 2 letter): 1 equal, 2 input below, 3 input above, 47 not comparable.
  // Without reportAbove an alternatives entry never answers 3.
  static int ComparePosition(std::uint8_t directory, std::uint8_t* reading, bool reportAbove, int charClass,
                             std::int32_t position, std::uint8_t& chosen, std::uint8_t& slashFlag);
  static void BuildPositionClasses(const std::uint8_t* letters, const std::uint8_t* digits, std::int32_t length,
                                   InputPositionClass* classes);
  // The smallest code of the position's entry.
  static std::uint8_t SmallestAlternative(const std::uint8_t* reading, std::int32_t position);

  static bool IsNotDigit(std::uint8_t byte) { return static_cast<std::uint8_t>(byte - 48) > 9; }
  // Copies the leading digits of the text, at most max; answers how many.
  static std::int32_t CopyLeadingDigits(const std::uint8_t* text, std::int32_t max, std::uint8_t* out);
};

// 1 when the first count bytes of both texts are equal.
int DigitTextEquals(const std::uint8_t* a, const std::uint8_t* b, std::int32_t count);
// The value of a digit text held last digit first (321 with count 3 is 123).
std::int32_t ReversedDigitValue(const std::uint8_t* text, std::int32_t count);
