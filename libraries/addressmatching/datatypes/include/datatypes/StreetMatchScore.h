#pragma once
// How well a street (or city) name from the data files matches the name the
// parser read: a kind from 0 (no match) to 5 (identical tokens) and the
// distances and counts behind it, ordered by IsBetter.

#include <string_view>

#include "datatypes/WordSimilarity.h"

namespace AddressMatching::DataTypes {

class CStreetMatchScore {
 public:
  CStreetMatchScore() = default;

  // Every field 0 except strict, which keeps its value.
  void Reset();
  void ResetAsKind5();
  void ResetAsKind4();
  void ResetAsKind2();
  void SetFromDistances(const EditDistanceResult& text, const EditDistanceResult& code, int words);
  void SetFromWordDistances(const EditDistanceResult& text, const EditDistanceResult& code, bool plural, bool alias,
                            bool abbreviated);
  void SetMismatch(int inputLength, int candidateLength, int inputCodeLength, int candidateCodeLength);
  // Adds one word's score into this name score.
  void Accumulate(const CStreetMatchScore& word);
  // A word-count difference other than 0 caps kinds 3 and 4 at 2.
  void SetWordCountDifference(int n);
  // Derives the kind from the other fields and returns it.
  int ComputeKind();
  // Whether ComputeKind can give kind 2 or above to a name score of which
  // only bounds are known: shorter is the shorter of the summed lengths,
  // distanceFloor is at most the summed text distance, letterOrderCeiling at
  // least the letter-order average; everyWordMayBePlural unless some word
  // pair cannot be a plural pair.
  // Inline: a street group's sift asks it of every name.
  static bool MayReachKind2(int shorter, int distanceFloor, int letterOrderCeiling, bool everyWordMayBePlural);

  // True when a ranks strictly above b: higher kind, then smaller absolute
  // word-count difference, fewer abbreviated words, smaller text percentage,
  // smaller code percentage, fewer alias words, more plural words.
  static bool IsBetter(const CStreetMatchScore& a, const CStreetMatchScore& b);
  bool IsEquivalent(const CStreetMatchScore& other) const {
    return !IsBetter(*this, other) && !IsBetter(other, *this);
  }
  // Non-strict single-word match one edit apart, both words at least 6 long.
  bool IsLongOneEditMatch() const;
  // Folds a word's similarity into the length-weighted letter-order average.
  static void UpdateLetterOrderAverage(CStreetMatchScore& score, std::string_view inputText, int similarity);

  int kind = 0;
  EditDistanceResult textDistance;
  EditDistanceResult codeDistance;
  int wordCount = 0;
  int wordCountDifference = 0;  // candidate words minus input words
  int letterOrderAverage = 0;
  int letterOrderWeight = 0;
  int pluralWords = 0;
  int abbreviatedWords = 0;
  int aliasWords = 0;
  unsigned char droppedLastWord = 0;
  unsigned char droppedWord = 0;
  int compareType = 0;
  int strict = 0;
  // Set by the street search of the matching core when a street was found by
  // a walk that did not ask for it (every reset clears it; not ranked).
  unsigned char walkFlag = 0;
  // Set by the street search of the matching core when a street close to a
  // location already found was taken only for being one edit away (every
  // reset clears it; not ranked).
  unsigned char oneEditFlag = 0;

  // Every field alike.
  bool operator==(const CStreetMatchScore&) const = default;

 private:
  // Names of five letters and more: kind 2 without a code distance up to
  // this text percentage, and at any text distance above this letter-order
  // average.
  static constexpr int kCodeFreeKind2Percent = 44;
  static constexpr int kLetterOrderKind2Above = 85;
};

// Kinds 2 to 4 of ComputeKind, each with the bounds it needs: all words
// plural; no distance (any length); up to two letters and no code distance;
// three letters one edit apart; four letters one edit apart, or two without
// a code distance; from five letters, a text percentage up to 44 (every
// other way to kind 2 lies below it) or a letter-order average above 85.
inline bool CStreetMatchScore::MayReachKind2(int shorter, int distanceFloor, int letterOrderCeiling,
                                             bool everyWordMayBePlural) {
  if (everyWordMayBePlural || distanceFloor <= 0 || shorter <= 2) return true;
  if (shorter == 3) return distanceFloor <= 1;
  if (shorter == 4) return distanceFloor <= 2;
  return distanceFloor * 100 / shorter <= kCodeFreeKind2Percent || letterOrderCeiling > kLetterOrderKind2Above;
}

}  // namespace AddressMatching::DataTypes
