// The level of a match whose directory name holds no digit, for a
// street-name candidate that starts at a suffix word, a directional word or
// a variant of a search key: the evidence the match's counts give, then a
// strong or a weak path.
#include <cstdint>
#include <string>

#include "lookup/afbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/word_lexicon.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/directory_name_comparison.h"
#include "street/search/directory_name_text.h"
#include "street/search/street_name_evaluation.h"
#include "street/search/street_name_evaluation_stage.h"
#include "street/search/street_name_rule_tests.h"
#include "street/search/street_name_word_readings.h"

namespace {

constexpr int kWordLevelSuffix = 0;
constexpr int kWordLevelDirectional = 1;
constexpr int kWordLevelClass12 = 12;
constexpr int kWordLevelClass13 = 13;
constexpr int kWordLevelCourt = 18;
constexpr int kWordLevelHighway = 53;
constexpr int kWordLevelStreet = 108;
constexpr int kWordLevelProfileNine = 9;

}  // namespace

// Each mark is worked out on its own from the match's change counts, the flags and the workspace;
// none depends on another. TakesStrongPath asks whether any is set, and the level rules then look
// at single ones.
StreetNameEvidence StreetNameEvaluationStage::CollectEvidence(const StreetNameEvaluation& ev) const {
  const WordAlternative& a = *ev.a;
  const DirectoryMatch& m = *ev.m;
  const StreetNameCandidate& e = *ev.e;
  const InputTextTable& t = in_.words.Table();
  const AFBUF& af = in_.afbuf;
  // The length is tested first because an empty word has no position to look up.
  const bool flagged = a.length > 0 && t.WordFlagByte(t.WordAt(a.first)) != 0;
  const bool secondPass = in_.streetWorkspace.secondPass != 0;
  StreetNameEvidence x;
  // One changeC together with exactly one of changeA and changeB. Counts C=1, B=1, A=0 qualify;
  // C=1, B=1, A=1 do not.
  const bool oneChange = m.changeC == 1 && ((m.changeB == 1 && m.changeA == 0) || (m.changeB == 0 && m.changeA == 1));
  if (ev.k > 0) {
    x.e1 = oneChange && flagged && ev.k == 1 && e.firstMatch.score < ev.s;
    // For a later match the mark must survive every one of these tests: first pass, flag 4 clear,
    // flag 8 set, matching ZIP Codes and a word not of length 2. One failure withdraws it.
    if (x.e1 && (secondPass || a.length == 2 || (ev.flags & 4) != 0 || af.area_flag != 0 || (ev.flags & 8) == 0 ||
                 MatchSearchByte9(m) != 0 || ev.matchZip != ev.inputZip)) {
      x.e1 = false;
    }
  } else {
    x.e1 = oneChange && (flagged || in_.wordReadings.SuffixClassOf(a) != kWordLevelHighway);
  }
  // Unlike the first mark for later matches, this one needs flags 4 and 8 both set.
  x.e2 = IsSingleChange(m) && !secondPass && af.zip_present != 0 && (ev.flags & 12) == 12 && af.area_flag == 0 &&
         ev.matchZip == ev.inputZip && !in_.wordReadings.HasReading(a, kWordLevelClass12, 0);
  // The second argument is true when the changes, less changeD, come to two: C=1, B=1, A=1, D=1
  // gives 2.
  x.e3 = in_.ruleTests.StrongEvidence(a, m.changeC + m.changeB + m.changeA - m.changeD == 2, ev.matchZip, ev.inputZip,
                                      ev.flags, ev.length, e.start, ev.percent, ev.threshold);
  const bool lone = (m.changeB == 1 && m.changeC == 0 && m.changeA == 0) ||
                    (m.changeB == 0 && m.changeC == 0 && m.changeA == 1);
  // Two routes lead here. Outside profile nine a length of 4 is enough, given the byte test; under
  // profile nine only a length of 6 or more with flag 4 clear will do.
  x.e4 = lone && ((lookupOptions.Profile() != kWordLevelProfileNine && ev.length > 3 && MatchSearchByte9(m) != 1) ||
                  ((ev.flags & 4) == 0 && ev.length >= 6));
  x.e5 = (ev.flags & 8) != 0 && IsBalancedChange(m);
  x.e6 = (ev.flags & 12) == 8 && ev.d == 1;
  x.e7 = m.changeB == 0 && m.changeC == 0 && m.changeA == 0 && MatchSearchByte10(m) != 0 && (ev.flags & 4) == 0;
  // The product is formed before the whole-number division. A match length of 9 gives 27 / 4 = 6,
  // so the directory name must have at least 7 positions.
  x.e8 = flagged && MatchLength(m) >= 9 && MatchLength(m) * 3 / 4 < m.nameLength;
  x.e9 = MatchLength(m) >= 6 && IsSingleChange(m);
  return x;
}

// The threshold is a hard gate: below it no evidence, not even an exact match, leads to the strong
// path.
bool StreetNameEvaluationStage::TakesStrongPath(const StreetNameEvaluation& ev, const StreetNameEvidence& x) const {
  if (ev.percent < ev.threshold) return false;
  const WordAlternative& a = *ev.a;
  const WordAlternative& a1 = in_.ruleTests.WordBeside(a, 1);
  const int f = ev.flags;
  const bool a1Directional = in_.wordReadings.HasReading(a1, kWordLevelDirectional, 1);
  // One true alternative is enough. The mask 0x8C asks that flags 4, 8 and 128 are all clear. The
  // closing test takes a match with d of 0 when its first word is the last of the line, or when
  // only a directional word follows: with n = 3, word 2 passes outright and word 1 needs that
  // directional word.
  return MatchIsExact(*ev.m) || ev.matchCount == 1 || ev.suffixAfterSuffix || ((f & 12) == 8 && ev.d == 8) ||
         ((f & 12) == 8 && ev.e->firstMatch.score == 0 && ev.d <= 24 && ev.k == 1 && ev.s > 0) ||
         ((f & 4) != 0 && ev.d == 3 && a1Directional) ||
         ((f & 0x8C) == 0 && ev.length > 5 && ev.d == 10 && in_.wordReadings.HasReading(a, kWordLevelSuffix, 1)) ||
         (ev.k == 0 && ev.length >= 11 && ev.percent >= 26 && in_.streetWorkspace.secondPass == 0 && (f & 4) == 0 &&
          in_.afbuf.area_flag == 0 && (f & 8) != 0) ||
         x.Any() || (ev.d == 0 && (ev.n - a.index == 1 || (ev.n - a.index == 2 && a1Directional)));
}

// Works in three steps: the evidence sets a provisional level and processing mark, the span check
// confirms or replaces them, and the closing test may refuse storage. The provisional level
// survives only if the span fails and the words before the name are taken as a directional prefix;
// every other stored outcome sets the level anew.
MatchVerdict StreetNameEvaluationStage::SuffixCandidateLevel(StreetNameEvaluation& ev, const StreetNameEvidence& x) {
  const WordAlternative& a = *ev.a;
  const WordAlternative& a1 = in_.ruleTests.WordBeside(a, 1);
  const WordAlternative& before = in_.ruleTests.WordBeside(a, -1);
  const DirectoryMatch& m = *ev.m;
  const int ml = MatchLength(m);
  if (x.e1 || (x.e3 && m.changeC != 2)) {
    // The whole-number percentage limits this to match lengths 3 to 9: length 9 gives 700 / 9 =
    // 77, length 10 gives 80 and fails. The length test in front also keeps the divisor above
    // zero.
    ev.processingMark = true;
  } else if (m.changeB == 0 && ml >= 3 && m.changeC == 2 && (ml - 2) * 100 / ml <= 79) {
    ev.processingMark = true;
  } else if (!ev.suffixAfterSuffix && x.e5 && a.length == 2) {
    ev.level = 12;
    ev.processingMark = true;
  } else if (x.e2 && a.index == 0 && a.lexiconCount > 0 &&
             ev.s < in_.lexicon.entries[static_cast<std::size_t>(a.lexiconFirst)].qualityBound) {
    ev.level = 18;
  }
  bool spanHolds = false;
  bool checked = false;
  int out = 0;
  // These shortcuts for first-entry class 108 treat the span as holding without calling
  // CheckNameSpan. The out value then stays 0, so the skip further down cannot apply to them.
  if (a.length == 2 && in_.wordReadings.FirstEntryClass(a) == kWordLevelStreet) {
    if ((ev.n == a.index + 3 && a1.lexiconCount > 0 && in_.wordReadings.HasReading(a1, kWordLevelClass13, 0)) ||
        (ev.length == 2 && ev.n > 3 && ev.n >= a.index + 3)) {
      spanHolds = checked = true;
    }
  }
  if (!checked && ev.length == 4 && ev.length < a.length && in_.wordReadings.FirstEntryClass(a) == kWordLevelStreet) {
    spanHolds = checked = true;
  }
  if (!checked) spanHolds = in_.ruleTests.CheckNameSpan(a, ev.length, ev.flags, ev.s, ev.smax, out, 0);
  if (!spanHolds) {
    if ((ev.flags & 4) != 0 && ev.d == 3) {
      // Tests that the match stops at neither word end. For words of 4 and 5 positions those ends
      // are at lengths 4 and 10, the separator included.
      ev.level = 18;
    } else if (ev.d == 30 && ev.length != a.length && ev.length != a.length + a1.length + 1 &&
               in_.wordReadings.HasReading(a1, kWordLevelDirectional, 1)) {
      ev.level = 18;
    } else {
      // Result 1 gives the candidate up at once. Result 2 with a directional word of kind 0 in
      // front marks a directional prefix and leaves the level alone; the remaining combinations
      // all lead to 18.
      const int r = in_.ruleTests.ClassifyStreetWords(*ev.e, a, ev.length);
      if (r == 1) return SkipForGood(ev);
      const bool directional = in_.wordReadings.HasReading(before, kWordLevelDirectional, 0);
      if (r == 2 && directional && before.kind == 0) {
        ev.directionalPrefix = true;
      } else if (r == 2 || !directional) {
        if (r == 2) ev.classificationMark = true;
        ev.level = 18;
      } else {
        ev.level = 18;
      }
    }
    // A marked match is stored here, ahead of the closing test that could refuse it. When the span
    // holds, the mark is cleared instead, so that test always runs.
    if (ev.processingMark) return MatchVerdict::kStore;
  } else {
    if (out != 0 && !ev.suffixAfterSuffix) return MatchVerdict::kSkip;
    // Level 1 needs a directory name well longer than the first word. With length 14 and a first
    // word of 4, half the rest is 5, so a name of 10 gives level 1 and a name of 9 gives 18.
    ev.level = ev.length >= 10 && ev.length - a.length >= 7 && (ev.length - a.length) / 2 < m.nameLength - a.length
                   ? 1
                   : 18;
    ev.processingMark = false;
  }
  const int f12 = ev.flags & 12;
  // Refuses storage of a long match whose mark A disagrees with flag 4: set while the flag is
  // clear, or clear while the flag is set. Evidence e3 or any changeC overrides the refusal.
  if (ev.length > 8 && ev.d > 23 && ((f12 == 8 && MatchMarkA(m) != 0) || (f12 == 12 && MatchMarkA(m) == 0)) &&
      MatchMarkB(m) == 0 && m.changeB > 1 && !x.e3 && m.changeC == 0) {
    return MatchVerdict::kNoStore;
  }
  return MatchVerdict::kStore;
}

// The order of the checks decides: a kind-2 candidate after a longer non-suffix word comes first,
// then unreadable text, then the rules by candidate kind. Accept is set before any of them, so it
// remains set on the skip and no-store answers too.
MatchVerdict StreetNameEvaluationStage::StrongPathLevel(StreetNameEvaluation& ev, const StreetNameEvidence& x) {
  const WordAlternative& a = *ev.a;
  const StreetNameCandidate& e = *ev.e;
  const InputTextTable& t = in_.words.Table();
  const StreetMatchWorkspace& ws = in_.streetWorkspace;
  ev.accept = true;
  int count = 0;
  // The position just past the match: start 12 and length 5 cover 12 to 16 and give 17. It may lie
  // beyond the text, hence the range test before the word is fetched.
  const int p = e.start + ev.length;
  if (!in_.ruleTests.CountRouteWords(a, count, 0) && p >= 0 && p < t.positionCount) {
    const WordAlternative& w = *t.AlternativeAt(p);
    if (in_.wordReadings.HasReading(w, kWordLevelDirectional, 1)) {
      if (ev.suffixAfterSuffix) {
        ev.level = 12;
      } else if (w.index > 0 && ev.g - w.index > 2 &&
                 in_.wordReadings.HasReading(in_.ruleTests.WordBeside(w, 2), kWordLevelSuffix, 1) &&
                 ev.entryIndex + 1 < ws.entryCount &&
                 ws.entries[static_cast<std::size_t>(ev.entryIndex + 1)].start < w.first) {
        ev.level = 18;
      }
    }
  }
  const WordAlternative& before = in_.ruleTests.WordBeside(a, -1);
  if (e.kind == 2 && a.index > 0 && before.length > 1 && !in_.wordReadings.HasReading(before, kWordLevelSuffix, 1)) {
    const int r = in_.ruleTests.ClassifyStreetWords(e, a, ev.length);
    if (r == 1) return SkipForGood(ev);
    ev.level = 18;
    if (r == 2) ev.classificationMark = true;
    return MatchVerdict::kStore;
  }
  // An inexact match over unreadable positions never goes on to the kind rules. It gets level 6
  // only when all the conditions in front of the question mark hold together, otherwise 18.
  if (!MatchIsExact(*ev.m) && UnreadableFrom(e.start, ev.length) > 0) {
    const bool flagged = a.length > 0 && t.WordFlagByte(t.WordAt(a.first)) != 0;
    ev.level = (x.e3 || x.e1 || x.e4) && ev.m->nameLength >= 6 && (ev.flags & 4) == 0 && flagged ? 6 : 18;
    return MatchVerdict::kStore;
  }
  if (e.kind == 1) return SuffixCandidateLevel(ev, x);
  if (e.kind == 2) {
    const int r = in_.ruleTests.ClassifyStreetWords(e, a, ev.length);
    if (r == 1) return SkipForGood(ev);
    if (r == 2) {
      ev.classificationMark = true;
      ev.level = 18;
      return MatchVerdict::kStore;
    }
    const WordAlternative& a1 = in_.ruleTests.WordBeside(a, 1);
    // Once an exact match is known in a search over several ZIP Codes, a directional first word
    // followed by a suffix word is not worth another match. Only an exact match in the second pass
    // is let through.
    if (ws.bestExact != 0 && ws.severalZips != 0 && a.index == 0 &&
        in_.wordReadings.HasReading(a, kWordLevelDirectional, 0) && ev.n > 3 &&
        in_.wordReadings.HasReading(a1, kWordLevelSuffix, 0) && !in_.ruleTests.CountRouteWords(a, count, 0) &&
        (ws.secondPass == 0 || !MatchIsExact(*ev.m))) {
      return MatchVerdict::kSkip;
    }
  }
  return MatchVerdict::kStore;
}

// The rules are tried in order and the first that applies answers; a match that none accepts is
// skipped. The group pointer is tested before the first rule uses it.
MatchVerdict StreetNameEvaluationStage::WeakPathLevel(StreetNameEvaluation& ev) {
  const WordAlternative& a = *ev.a;
  const StreetNameCandidate& e = *ev.e;
  const StreetMatchWorkspace& ws = in_.streetWorkspace;
  const InputTextTable& t = in_.words.Table();
  int count = 0;
  if (ws.secondPass == 0 && ws.bestExact == 0 && ev.n > 2 && ws.severalZips == 0 && ws.group != nullptr &&
      in_.ruleTests.WordsBeforeName(a, *ws.group, e, ev.length) && a.index == 0 &&
      in_.wordReadings.HasReading(a, kWordLevelSuffix, 0) && !in_.ruleTests.CountRouteWords(a, count, 0)) {
    const std::size_t blank = in_.directoryName.directoryNameText.rfind(' ');
    // Directory names whose last word is a single character are left to the later rules: "PARK N"
    // has size 6 and its blank at 4, so 6 - 4 - 1 = 1. For any other name, also one without a
    // blank, this block gives the final answer.
    if (blank == std::string::npos || in_.directoryName.directoryNameText.size() - blank - 1 != 1) {
      const int p = e.start + ev.length;
      const WordAlternative* w = p >= 0 && p < t.positionCount ? t.AlternativeAt(p) : nullptr;
      // The match must end right before the next word, and that word must have at least 4
      // positions. The street name is then moved to begin there, with the suffix word left out.
      if (w == nullptr || w->index != a.index + 1 || w->length < 4) return MatchVerdict::kSkip;
      ev.level = 18;
      ev.startPosition = w->first;
      ev.startMoved = true;
      ev.processingMark = true;
      return MatchVerdict::kStore;
    }
  }
  if (ev.threeWord) {
    ev.level = 18;
    return MatchVerdict::kStore;
  }
  if (ev.percent >= ev.threshold && ws.severalZips == 0 && (ev.flags & 4) != 0 && ev.d == 3 &&
      lookupOptions.Get(Option::kProfileNineRules) == 0) {
    ev.level = 18;
    return MatchVerdict::kStore;
  }
  // The last resort, open only while no earlier level was reached and no match is remembered. It
  // also records that a match was found.
  if (ev.earlierLevel == 0 && !MatchIsExact(*ev.m) && !ev.suffixAfterSuffix && ws.remembered.count == 0 &&
      in_.wordReadings.SuffixClassOf(a) != kWordLevelHighway &&
      in_.ruleTests.AcceptWeakMatch(a, ev.length, ev.flags, ev.matchZip, e)) {
    ev.level = 18;
    ev.recordFound = true;
    return MatchVerdict::kStore;
  }
  return MatchVerdict::kSkip;
}

// The key of a variant differs in length from the typed words, so the span check is given the
// length change, where suffix candidates pass 0. A span that does not hold leaves the level chosen
// by the caller, and a skip returns before accept is set.
MatchVerdict StreetNameEvaluationStage::VariantSpanLevel(StreetNameEvaluation& ev) {
  const DirectoryMatch& m = *ev.m;
  int out = 0;
  if (in_.ruleTests.CheckNameSpan(*ev.a, ev.length, ev.flags, ev.s, ev.smax, out, ev.e->lengthChange)) {
    if (out != 0 && !ev.suffixAfterSuffix) return MatchVerdict::kSkip;
    ev.level = 18;
  }
  ev.accept = true;
  if (ev.length > 8 && ev.d > 23 && (ev.flags & 12) == 12 && MatchMarkA(m) == 0 && m.changeB >= 7) {
    return MatchVerdict::kNoStore;
  }
  return MatchVerdict::kStore;
}

MatchVerdict StreetNameEvaluationStage::VariantCandidateLevel(StreetNameEvaluation& ev) {
  const WordAlternative& a = *ev.a;
  const WordAlternative& a1 = in_.ruleTests.WordBeside(a, 1);
  const StreetNameCandidate& e = *ev.e;
  const DirectoryMatch& m = *ev.m;
  const InputTextTable& t = in_.words.Table();
  const int delta = e.lengthChange;
  // Match lengths count key positions, so the length change is taken off to find the last typed
  // position. First position 10, length 9 and a change of 2 give 16, the end of 7 typed positions.
  // Outside the text the first word stands in.
  const int wp = a.first + ev.length - delta - 1;
  const WordAlternative& w = wp >= 0 && wp < t.positionCount ? *t.AlternativeAt(wp) : a;
  const bool reached = ev.percent >= ev.threshold;
  bool toSpan = false;
  if (reached) {
    if (MatchIsExact(m)) {
      // Several inexact matches go on to the span check only through the directional test inside.
      // The other branch takes a sole match, or one with flag 8 set, flag 4 clear and d of 1 or 8,
      // and lowers nothing but the level when typed positions are unreadable.
      toSpan = true;
    } else if (ev.matchCount != 1 && !((ev.flags & 12) == 8 && (ev.d == 1 || ev.d == 8))) {
      if ((ev.flags & 4) != 0 && ev.d == 3 && in_.wordReadings.HasReading(a1, kWordLevelDirectional, 1)) {
        ev.level = 18;
        toSpan = true;
      }
    } else {
      if (UnreadableFrom(e.start, ev.length - delta) > 0) ev.level = 18;
      toSpan = true;
    }
  }
  if (toSpan) return VariantSpanLevel(ev);
  // For matches that the first round did not send to the span check. The margin test must fail
  // here, and the match must lie in the input ZIP Code.
  if (reached && (ev.flags & 4) != 0 && w.index > 0) {
    if (!in_.wordReadings.HasReading(a, kWordLevelSuffix, 1) && in_.afbuf.zip_present != 0 &&
        ev.matchZip == ev.inputZip && MatchMarkA(m) == 1 &&
        !in_.ruleTests.ScoreMarginTest(ev.percent, ev.threshold, ev.length, w.LastPosition()) &&
        !in_.wordReadings.HasReading(a1, kWordLevelDirectional, 1)) {
      ev.level = 18;
      return VariantSpanLevel(ev);
    }
  }
  // The comparison means the typed part runs beyond the first word: length 9 with a change of 2
  // leaves 7 typed positions, so the first word must be shorter than 7.
  if (reached && (ev.d == 10 || ev.d == 12) && (ev.flags & 8) == 0 && a.length + delta < ev.length) {
    ev.level = 12;
    return VariantSpanLevel(ev);
  }
  return MatchVerdict::kSkip;
}

// Special cases come first and each returns its own verdict; what passes them is weighed by
// evidence and sent to the strong or weak path. Variants, kind 4, branch off before that, so the
// evidence marks never affect them.
MatchVerdict StreetNameEvaluationStage::OtherCandidateLevel(StreetNameEvaluation& ev) {
  const WordAlternative& a = *ev.a;
  const WordAlternative& a1 = in_.ruleTests.WordBeside(a, 1);
  const WordAlternative& before = in_.ruleTests.WordBeside(a, -1);
  const StreetNameCandidate& e = *ev.e;
  const DirectoryMatch& m = *ev.m;
  // Skips a suffix word between a one-position directional word and a short class-12 word. The
  // index test ensures there is a word before it.
  if (a.index > 0 && ev.g - a.index - 1 > 1 && in_.wordReadings.HasReading(a, kWordLevelSuffix, 0) &&
      before.length == 1 && in_.wordReadings.HasReading(before, kWordLevelDirectional, 1) && a1.length <= 4 &&
      in_.wordReadings.HasReading(a1, kWordLevelClass12, 0)) {
    return MatchVerdict::kSkip;
  }
  if (e.kind == 4) return VariantCandidateLevel(ev);
  // The first byte of the stored name is compared as a length, so this accepts a name one position
  // longer than the match: 6 for a match length of 5. The pointer is tested before it is read.
  if (!MatchIsExact(m) && m.namePointer != nullptr && m.namePointer[0] == MatchLength(m) + 1 &&
      ev.percent >= ev.threshold && (ev.flags & 8) != 0 &&
      in_.directoryName.DirectoryNameTest(14, e.start, MatchLength(m) - e.lengthChange, 0) != 0) {
    ev.level = 18;
    ev.accept = true;
    return MatchVerdict::kStore;
  }
  if (a.length == 1 && in_.wordReadings.HasReading(a, kWordLevelDirectional, 1) && MatchMarkB(m) == 1)
    return SkipForGood(ev);
  if (e.kind == 1) {
    const InputTextTable& t = in_.words.Table();
    // Last position covered by the candidate's first match, not by the current one. An empty or
    // out-of-range span gives no word and turns the rule below off.
    const int p = e.start + e.firstMatch.length - 1;
    const WordAlternative* end = p >= 0 && p < t.positionCount ? t.AlternativeAt(p) : nullptr;
    if (end != nullptr && in_.wordReadings.FirstLettersRead(*end, "PENN") &&
        lookupOptions.Get(Option::kProfileNineRules) != 0 && ev.suffixAfterSuffix &&
        in_.streetWorkspace.secondPass == 0 && in_.wordReadings.FirstEntryClass(a) == kWordLevelCourt &&
        in_.directoryName.DirectoryNameIs("PENN CENT")) {
      ev.level = 18;
      ev.accept = true;
      return MatchVerdict::kStore;
    }
    // A three-position highway word in mid-line does not match a four-character directory name
    // unless digits stand in front of it.
    if (in_.wordReadings.SuffixClassOf(a) == kWordLevelHighway && MatchCandidateWord(m) != 0 && a.length == 3 &&
        in_.directoryName.directoryNameText.size() == 4 && a.index > 0 && before.kind != kWordDigits) {
      return MatchVerdict::kSkip;
    }
  }
  const StreetNameEvidence x = CollectEvidence(ev);
  if (TakesStrongPath(ev, x)) return StrongPathLevel(ev, x);
  return WeakPathLevel(ev);
}
