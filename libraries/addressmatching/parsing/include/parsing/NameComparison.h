#pragma once
// The options of the street and city name comparison of the token-list
// processor, and the city scorer that the last-line resolution of the
// data-file layer calls for each candidate city.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/LastLineInfo.h"
#include "datatypes/StreetMatchScore.h"

namespace AddressMatching::Parsing {

class CTokenListProcessor;

// How two names are compared (see CTokenListProcessor::CompareNames).
struct CNameCompareOptions {
  // Words up to this length may be replaced by the candidate's word
  // (short-word alignment).
  int shortWordLength = 3;
  // A word whose text percentage exceeds this fails the word checks.
  int wordPercentLimit = 50;
  // Phonetic code mode: 0 keeps a vowel code only at the start, 1 every one.
  int codeMode = 0;
  // The last candidate word is compared under the short-word rule.
  std::uint8_t lastWordCheck = 0;
  // Per-word failure test; a word after an alias entry or a listed road word
  // is compared under the short-word rule.
  std::uint8_t wordChecks = 0;
  // Ordinal alignment (1ST against FIRST, 12TH against 12).
  std::uint8_t numberNormalization = 0;
  // Below this kind the joined-name comparison is tried.
  int kindThreshold = 1;
  // Letter-order alignment of an input word to a longer candidate word.
  std::uint8_t abbreviationAlignment = 0;
  // Short-word alignment.
  std::uint8_t shortWordAlignment = 0;
  // Set by the caller; 2 lets two-word names drop a word.
  int compareType = 0;
  // Non-zero turns off the two-word join and the dropped-word rules.
  int strict = 0;

  // The parser's comparison of a street's key list with its own street name.
  static CNameCompareOptions ForStreetKeyList(int compareType);
  // The parser's comparison of a candidate street with its chosen reading.
  static CNameCompareOptions ForStreet(int compareType);
  // The last-line record's comparison of a candidate city.
  static CNameCompareOptions ForCity();
};

// Scores a candidate city of the City-State data against the parsed city
// words with the city options, through the processor's name comparison.
// Each comparison uses fresh joined-name caches.
class CCityNameScorer final : public DataFiles::ICityNameScorer {
 public:
  explicit CCityNameScorer(CTokenListProcessor& processor) : processor_(processor) {}
  ~CCityNameScorer() = default;
  CCityNameScorer(const CCityNameScorer&) = delete;
  CCityNameScorer& operator=(const CCityNameScorer&) = delete;

  void ScoreCityName(const DataFiles::CNormStringKeyList& candidate, const DataFiles::ILastLineParts& parts,
                     DataTypes::CStreetMatchScore& score) override;

 private:
  CTokenListProcessor& processor_;
};

}  // namespace AddressMatching::Parsing
