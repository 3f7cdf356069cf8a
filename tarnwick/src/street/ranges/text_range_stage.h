#pragma once
// The matching of a house number against the text ranges of type-2 street
// records: the state of the entry under test, the bounds met so far and
// the matchers of the five bound patterns. The street-candidate matcher it
// is given receives the number's suffix as a choice of its own.

#include <cstdint>
#include <span>

#include "street/ranges/text_range_bound_cache.h"
#include "street/ranges/text_range_bounds.h"
#include "street/ranges/text_range_match_state.h"

class StreetCandidateMatcher;
struct StreetSearchInput;

class TextRangeStage {
 public:
  explicit TextRangeStage(StreetCandidateMatcher& matcher) : matcher_(matcher) {}

  // The house number against a text-range entry of a type-2 street record:
  // 0 no match, 1 a match, 2 a match that absorbed the input's leading '0'
  // more than once. pattern takes the bound pattern (1-5), span the span of
  // the varying part; choiceAdded is set when the number's suffix was
  // handed to the street candidate matcher as a choice of its own. An
  // entry shorter than 26 bytes never matches.
  int MatchTextRange(std::span<const std::uint8_t> entry, std::int32_t& pattern, std::int32_t& span,
                     StreetSearchInput& input, std::int32_t& choiceAdded, std::int32_t matchCount);
  // The varying digit run k against the input's digit reading from
  // consumed on, count positions expected; the zero variant keeps the
  // runs' leading '0's. consumed moves past the positions compared.
  int MatchNumericRun(std::span<const std::uint8_t> entry, const TextRangeBound& low, const TextRangeBound& high,
                      std::int32_t lowStart, std::int32_t highStart, std::int32_t run, std::int32_t count,
                      std::int32_t& consumed, StreetSearchInput& input, std::int32_t& hyphenSplit,
                      std::int32_t matchCount, bool zeroVariant);

  // The state of the entry under test.
  TextRangeMatchState textRangeMatch;
  // The bounds of the text-range entries met so far, split into runs and
  // classified, kept by their twenty codes.
  TextBoundCache textBoundCache;

 private:
  // Letter run k from bound position start against the letter reading;
  // fraction is set when the bounds leave room for the input's fraction.
  int MatchLetterRun(std::span<const std::uint8_t> entry, const TextRangeBound& low, std::int32_t start,
                     std::int32_t run, std::int32_t& consumed, std::int32_t& fraction, StreetSearchInput& input);
  int MatchVaryingDigitRun(std::span<const std::uint8_t> entry, const TextRangeBound& low, const TextRangeBound& high,
                           StreetSearchInput& input);
  int MatchLetterAndDigitRuns(std::span<const std::uint8_t> entry, const TextRangeBound& low,
                              const TextRangeBound& high, StreetSearchInput& input);
  int MatchVaryingLetterRun(std::span<const std::uint8_t> entry, const TextRangeBound& low, const TextRangeBound& high,
                            StreetSearchInput& input, std::int32_t& choiceAdded);
  // The input's suffix text becomes the characters of the letter
  // alternatives at letter-reading position n.
  void StoreSuffixAlternatives(std::int32_t n, StreetSearchInput& input);

  StreetCandidateMatcher& matcher_;
};
