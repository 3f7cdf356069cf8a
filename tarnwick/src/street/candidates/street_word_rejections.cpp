// The word patterns that end a street-matching pass because they are no
// street name: one test for the street word of a pass without a designator
// and one for the span before a designator.
#include "control/line_designator_analyzer.h"
#include "lookup/afbuf.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_match_workspace.h"
#include "street/candidates/street_span_input.h"

namespace {

// Tells when the street word, or the span before a designator, matches a pattern that cannot be a
// street name. Both tests look at one word, at its neighbours through Near, and at lexicon classes
// and values, and both answer no when there is no workspace. The street-word test only reads the
// shared span state, while the span test tries its rules in order and resets parts of that state
// in two of them.
constexpr int kRejectValueOf = 17;
constexpr int kRejectValueUnitWord = 21;

// Positions run backwards from the word's end, so the F is looked for at the first position and
// the O one further on.
bool RejectReadsOf(const StreetSpanInput& in, const WordAlternative& w) {
  return in.Reads(w.first, 'F', true) && in.Reads(w.first + 1, 'O', true);
}

}  // namespace

bool StreetCandidateMatcher::RejectsStreetWord(const WordAlternative& a, std::int32_t group,
                                               std::int32_t currentGroup) {
  if (workspace == nullptr) return false;
  const StreetSpanInput in(table, lexicon);
  const StreetSpanState& w = SpanState();
  const WordAlternative& before = in.Near(a, 1);
  // Three of the four patterns below answer yes only when the street part starts at this very
  // word; if it starts elsewhere they answer no at once and later patterns are not tried.
  const bool startsHere = w.streetStart == a.first;
  const bool puertoRico = afbuf != nullptr && afbuf->puerto_rico != 0;
  if (puertoRico && a.index == 1 && a.kind == kWordLetters && a.length > 3 && in.Near(a, -1).kind == kWordLetters &&
      group == currentGroup && in.Has(before, kSpanSuffixClass, 1) && !in.Has(a, kSpanLevelClass, 1)) {
    return startsHere;
  }
  // A word of this kind with index 0 that misses the inner pattern still goes on to the ZIP
  // position test at the end.
  if (a.kind == kSpanKind9) {
    if (a.index != 0) return false;
    if (a.length == 3 && before.kind == kWordPunctuation && group != currentGroup &&
        in.Has(in.Near(a, 2), kSpanClass19, 1)) {
      return startsHere;
    }
  }
  if (a.index != 0) return false;
  if (a.kind == kWordLetters && a.lexiconCount <= 0 && before.kind == kWordLetters && a.length > 5 &&
      !in.Has(before, kSpanUnitClass, 1) && !in.Has(before, kSpanLevelClass, 1)) {
    return startsHere;
  }
  // The word must cover positions 0 to 4 and the ZIP position must be 4, its last one, in the
  // group the workspace is on. Unlike the patterns above, this one does not depend on streetStart.
  if (afbuf != nullptr && a.first == 0 && a.length == 5 && in.Has(before, kSpanLevelClass, 1) &&
      afbuf->zip_position == a.length - 1 && in.GroupOf(afbuf->zip_position) == workspace->wordGroup) {
    return true;
  }
  return false;
}

bool StreetCandidateMatcher::RejectsSpan(const WordAlternative& a, std::int32_t n, std::int32_t group,
                                         std::int32_t currentGroup) {
  if (workspace == nullptr) return false;
  const StreetSpanInput in(table, lexicon);
  StreetSpanState& w = SpanState();
  const bool same = group == currentGroup;
  const WordAlternative& before = in.Near(a, 1);
  const int beforeValue = in.FirstValue(before);
  const int value = in.FirstValue(a);
  // Rule 1.
  if (n == 4 && a.index == 0 && in.FirstEntry(before) != nullptr && in.Has(a, kSpanSuffixClass, 1) &&
      (before.kind == kWordLetters || before.kind == kSpanKind2)) {
    // Once the outer pattern fits, rule 1 gives the final answer, so a no here also keeps the word
    // from the later rules.
    if (in.FirstSubclass(before) == 'N' && in.Has(in.Near(a, 2), kSpanDirectionalClass, 1) &&
        in.Near(a, 3).kind == kWordDigits) {
      return true;
    }
    return value == 145 && beforeValue == kRejectValueUnitWord;
  }
  // Rule 2 (a same group goes on with rule 6, as rule 3 does).
  if (n >= 3 && a.index >= 1 && beforeValue == kRejectValueOf) {
    if (RejectReadsOf(in, a)) return true;
    if (!same && a.kind == kWordLetters) return true;
    if (before.length == 3 && !same && in.Reads(before.first, 'T', true)) return true;
  }
  // Rules 4 and 5, for another group.
  if (!same) {
    if (a.length == 2 && n >= 3 && a.index >= 1 && beforeValue == 11 && RejectReadsOf(in, a)) return true;
    const bool longLetters = a.kind == kWordLetters && a.length > 8 && before.kind == kWordLetters &&
                             before.length == 4;
    // Together with the index test below this comes down to n of 3 or more; for n of 3 the
    // long-word pattern is tried first.
    bool lastItem = n > 3;
    if (n == 3 && a.index == 0) {
      if (longLetters && beforeValue == 3) return true;
      lastItem = true;
    } else if (n == 2 && a.index == 0 && longLetters && beforeValue == kRejectValueOf) {
      return true;
    }
    if (lastItem && a.index == 0 && a.kind == kWordLetters && before.kind == kWordLetters && before.length >= 3 &&
        value == 11) {
      return true;
    }
  }
  // Rule 6.
  if (same && n >= 4 && a.index == 0 && a.kind == kWordLetters && before.kind == kWordLetters &&
      in.Has(before, kSpanSuffixClass, 1) && (value == 157 || value == 98)) {
    // Both starts are cleared before the yes, so the caller must not expect the old span
    // afterwards; designatorActive keeps its value here, while rule 7 clears it too.
    w.designatorStart = 0;
    w.streetStart = 0;
    return true;
  }
  // Rule 7.
  if (a.index == 0 && before.length == 4 && beforeValue == 19 && a.kind == kWordLetters && same) {
    w.designatorStart = 0;
    w.streetStart = 0;
    w.designatorActive = 0;
    return true;
  }
  // Rule 8.
  if (before.kind == kWordLetters && beforeValue == kRejectValueUnitWord) {
    return (lineAnalyzer != nullptr && lineAnalyzer->unitFound != 0 && a.index == 1) ||
           (in.Has(a, kSpanDirectionalClass, 1) && a.kind == kWordLetters);
  }
  return false;
}
