/*
 * Rates how well two texts agree and condenses the result into a kind, where a higher number wins
 * in IsBetter. The setters start from Reset, store text and code distances with word counts, and
 * either set the kind directly or let ComputeKind derive it. Accumulate adds word scores into one
 * score and rates the sums afresh. UpdateLetterOrderAverage only changes an input of ComputeKind,
 * so the kind follows at its next call.
 */
#include "datatypes/StreetMatchScore.h"

#include <algorithm>
#include <cstdlib>

namespace AddressMatching::DataTypes {

// strict is carried over the assignment, so it survives every setter that begins with a reset.
void CStreetMatchScore::Reset() {
  const int keepStrict = strict;
  *this = CStreetMatchScore();
  strict = keepStrict;
}

void CStreetMatchScore::ResetAsKind5() {
  Reset();
  kind = 5;
}

void CStreetMatchScore::ResetAsKind4() {
  Reset();
  kind = 4;
}

void CStreetMatchScore::ResetAsKind2() {
  Reset();
  kind = 2;
}

void CStreetMatchScore::SetFromDistances(const EditDistanceResult& text, const EditDistanceResult& code, int words) {
  Reset();
  textDistance = text;
  codeDistance = code;
  wordCount = words;
  ComputeKind();
}

void CStreetMatchScore::SetFromWordDistances(const EditDistanceResult& text, const EditDistanceResult& code,
                                             bool plural, bool alias, bool abbreviated) {
  Reset();
  textDistance = text;
  codeDistance = code;
  wordCount = 1;
  wordCountDifference = 0;
  pluralWords = plural ? 1 : 0;
  aliasWords = alias ? 1 : 0;
  abbreviatedWords = abbreviated ? 1 : 0;
  ComputeKind();
}

void CStreetMatchScore::SetMismatch(int inputLength, int candidateLength, int inputCodeLength,
                                    int candidateCodeLength) {
  Reset();
  // The longer length is the largest distance two texts can have, so 3 and 5 letters count as 5
  // edits.
  textDistance = {inputLength, candidateLength, std::max(inputLength, candidateLength)};
  codeDistance = {inputCodeLength, candidateCodeLength, std::max(inputCodeLength, candidateCodeLength)};
  kind = 0;
  wordCount = 1;
  letterOrderAverage = 0;
}

void CStreetMatchScore::Accumulate(const CStreetMatchScore& word) {
  // Read before the counts grow. A kind 5 word makes an empty score 5 and leaves a 5 standing; any
  // other mix goes to ComputeKind, which gives at most 4.
  const bool wasEmpty = wordCount == 0;
  textDistance.firstLength += word.textDistance.firstLength;
  textDistance.secondLength += word.textDistance.secondLength;
  textDistance.distance += word.textDistance.distance;
  codeDistance.firstLength += word.codeDistance.firstLength;
  codeDistance.secondLength += word.codeDistance.secondLength;
  codeDistance.distance += word.codeDistance.distance;
  wordCount += word.wordCount;
  wordCountDifference += word.wordCountDifference;
  pluralWords += word.pluralWords;
  abbreviatedWords += word.abbreviatedWords;
  aliasWords += word.aliasWords;
  if (word.kind == 5 && (kind == 5 || wasEmpty)) {
    kind = 5;
  } else {
    ComputeKind();
  }
}

void CStreetMatchScore::SetWordCountDifference(int n) {
  wordCountDifference = n;
  // Kind 5 is left alone, and a later call with 0 does not raise a lowered kind again.
  if (n != 0 && (kind == 3 || kind == 4)) kind = 2;
}

int CStreetMatchScore::ComputeKind() {
  const int m = std::min(textDistance.firstLength, textDistance.secondLength);
  const int d1 = textDistance.distance;
  const int d2 = codeDistance.distance;
  // Tested first, so when every word is a plural match the distances play no part.
  if (pluralWords == wordCount && wordCountDifference == 0) return kind = 3;
  if (d2 == 0 && d1 == 0) return kind = 4;
  if (m <= 2) {
    kind = d2 == 0 ? 2 : 0;
  } else if (m == 3) {
    kind = d1 == 1 ? 2 : 0;
  } else if (m == 4) {
    kind = (d1 == 1 || (d2 == 0 && d1 <= 2)) ? 2 : 0;
  } else {
    // Whole percent of the shorter text, rounded down: 1 edit in 11 letters is 9 and gives kind 3,
    // 1 in 5 is 20 and gives kind 2.
    const int p1 = d1 * 100 / m;
    const int p2 = codeDistance.Percentage();
    if (p1 == 0) {
      kind = 4;
    } else if (p1 <= 10) {
      kind = 3;
    } else if (p1 <= 25) {
      kind = 2;
    } else if (p2 == 0 && p1 <= kCodeFreeKind2Percent) {
      kind = 2;
    } else if (p2 <= 9 && p1 <= 33) {
      kind = 2;
    } else if (letterOrderAverage > kLetterOrderKind2Above) {
      kind = 2;
    } else if (p1 <= 33 && std::abs(textDistance.firstLength - textDistance.secondLength) >= d1) {
      // A length difference as large as the distance means that only insertions or deletions were
      // needed: 6 and 8 letters with 2 edits are 33 percent and pass.
      kind = 1;
    } else if (p2 <= 9) {
      kind = 1;
    } else {
      kind = 0;
    }
  }
  if ((abbreviatedWords > 0 || wordCountDifference != 0) && (kind == 3 || kind == 4)) kind = 2;
  return kind;
}

// Compares criterion by criterion, and the first difference decides. Scores equal in all of them
// give false both ways, as a sort order requires. More plural words win, whereas fewer abbreviated
// or alias words do.
bool CStreetMatchScore::IsBetter(const CStreetMatchScore& a, const CStreetMatchScore& b) {
  if (a.kind != b.kind) return a.kind > b.kind;
  const int aDiff = std::abs(a.wordCountDifference);
  const int bDiff = std::abs(b.wordCountDifference);
  if (aDiff != bDiff) return aDiff < bDiff;
  if (a.abbreviatedWords != b.abbreviatedWords) return a.abbreviatedWords < b.abbreviatedWords;
  const int aText = a.textDistance.Percentage();
  const int bText = b.textDistance.Percentage();
  if (aText != bText) return aText < bText;
  const int aCode = a.codeDistance.Percentage();
  const int bCode = b.codeDistance.Percentage();
  if (aCode != bCode) return aCode < bCode;
  if (a.aliasWords != b.aliasWords) return a.aliasWords < b.aliasWords;
  if (a.pluralWords != b.pluralWords) return a.pluralWords > b.pluralWords;
  return false;
}

bool CStreetMatchScore::IsLongOneEditMatch() const {
  return strict == 0 && wordCount == 1 && textDistance.distance == 1 &&
         std::min(textDistance.firstLength, textDistance.secondLength) > 5;
}

void CStreetMatchScore::UpdateLetterOrderAverage(CStreetMatchScore& score, std::string_view inputText,
                                                 int similarity) {
  // Also keeps the divisor above zero while no weight has been gathered.
  if (inputText.empty()) return;
  const int length = static_cast<int>(inputText.size());
  // Mean weighted by text length, in whole numbers: 80 at weight 4 and then 50 for 6 letters give
  // (320 + 300) / 10 = 62. The old weight is needed here, so it grows afterwards.
  score.letterOrderAverage =
      (score.letterOrderAverage * score.letterOrderWeight + similarity * length) / (score.letterOrderWeight + length);
  score.letterOrderWeight += length;
}

}  // namespace AddressMatching::DataTypes
