// The level of a match whose directory name holds no digit, for a
// street-name candidate that starts at a plain word.
#include <cstdint>
#include <string>

#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/directory_name_comparison.h"
#include "street/search/directory_name_text.h"
#include "street/search/street_name_evaluation.h"
#include "street/search/street_name_evaluation_stage.h"
#include "street/search/street_name_rule_tests.h"
#include "street/search/street_name_word_readings.h"

namespace {

constexpr int kPlainSuffix = 0;
constexpr int kPlainDirectional = 1;
constexpr int kPlainRoad = 98;
constexpr int kPlainLastLineKind = 3;

}  // namespace

// False tells the caller to skip the match at once. True means only that evaluation may continue;
// whether a level was actually assigned is shown by ev.accept.
bool StreetNameEvaluationStage::SeveralZipsLevel(StreetNameEvaluation& ev) {
  const StreetNameCandidate& e = *ev.e;
  // In the second pass, a span longer than four needs at least three readable positions. A length
  // of 6 with 4 unreadable leaves 2 and is refused.
  if (in_.streetWorkspace.secondPass != 0 && ev.length > 4 &&
      ev.length - UnreadableFrom(e.start, ev.length - e.lengthChange) < 3) {
    return false;
  }
  // The match stays undecided here, without being rejected, so the neighbour-word rules still get
  // a chance at it.
  if (ev.percent < ev.threshold || ((ev.flags & 0x84) == 4 && ev.a->first != e.start)) return true;
  ev.accept = true;
  if (ev.weak) {
    ev.level = 18;
  } else if ((ev.flags & 12) == 0) {
    ev.level = 1;
  } else {
    ev.level = (ev.flags & 4) != 0 ? 18 : 6;
  }
  // With extended search this replaces the level chosen above for spans longer than three, in both
  // directions: a 1 becomes 6, and a weak 18 becomes 12 or 6.
  if (lookupOptions.Get(Option::kExtendedSearch) != 0 && ev.length > 3) ev.level = (ev.flags & 4) != 0 ? 12 : 6;
  return true;
}

// Unlike SeveralZipsLevel, the result here says whether the match is decided. Below the threshold
// the level is set to 18 without acceptance, so a level alone does not mean the match was taken.
bool StreetNameEvaluationStage::OwnZipLevel(StreetNameEvaluation& ev) {
  const WordAlternative& a = *ev.a;
  const StreetNameCandidate& e = *ev.e;
  const DirectoryMatch& m = *ev.m;
  const bool reached = ev.percent >= ev.threshold;
  if (reached) {
    ev.accept = true;
    if (ev.fit > 1 && ev.d != 1) ev.level = 18;
  } else {
    ev.level = 18;
  }
  if (reached && (ev.flags & 4) != 0) {
    const int p = e.start + ev.length;
    bool spared = false;
    if (ev.d < 5 && p >= 0 && p < in_.words.Table().positionCount) {
      // Positions grow leftwards, so the last position of the word is its leftmost character. A
      // leading E or W in the word beyond the span keeps the level from dropping to 18.
      spared = ReadsEastOrWest(in_.words.Table().AlternativeAt(p)->LastPosition());
    }
    if (!spared) ev.level = 18;
  } else if (reached && (ev.flags & 8) != 0) {
    ev.threeWord = IsBalancedChange(m);
    if (UnreadableFrom(e.start, ev.length) > 0 || ev.length <= 3) {
      ev.level = 18;
    } else if (ev.d == 1 || ev.d == 8) {
      ev.level = in_.ruleTests.IsEightPointVariant(e.start, e.lengthChange) ? 1 : 6;
    } else {
      ev.level = ev.threeWord && a.length != 2 ? 6 : 12;
    }
  }
  // A weak match has its level overwritten by 6 or 12, whatever the flag branches chose. The
  // exception is a span equal to the whole word, with ev.d at 1 or 8, for which test 15 holds.
  if (ev.weak && !((ev.d == 8 || ev.d == 1) && (ev.flags & 12) == 8 && ev.length == a.length &&
                   in_.directoryName.DirectoryNameTest(15, e.start, MatchLength(m) - e.lengthChange, 0) != 0)) {
    if ((ev.flags & 12) != 0 || MatchSearchByte9(m) != 0 || MatchMarkA(m) != 0 || MatchMarkB(m) != 0) {
      ev.level = 12;
    } else {
      // With two penalties, an ev.d of 24 gives 6 while 25 gives 12.
      ev.level = m.penaltyCount != 0 && ev.d == 12 * m.penaltyCount ? 6 : 12;
    }
  }
  // This accepts even below the threshold, and the level computed so far is kept.
  if (ev.eightPoint) {
    ev.accept = true;
    return true;
  }
  if (IsRecreationRoadThree(ev)) {
    ev.level = 18;
    ev.accept = true;
    return true;
  }
  return reached;
}

// The words are checked from the right end of the phrase, so an input of RECREATION RD NO 3 meets
// the tests as 3, NO, RD, RECREATION.
bool StreetNameEvaluationStage::IsRecreationRoadThree(const StreetNameEvaluation& ev) const {
  const WordAlternative& a = *ev.a;
  return ev.g == 5 && in_.directoryName.DirectoryNameIs("RECREATION ROAD III") && a.kind == kWordDigits &&
         in_.wordReadings.WordReads(a, "3", true) &&
         in_.wordReadings.WordReads(in_.ruleTests.WordBeside(a, 1), "NO", true) &&
         in_.wordReadings.FirstEntryClass(in_.ruleTests.WordBeside(a, 2)) == kPlainRoad &&
         in_.wordReadings.WordReads(in_.ruleTests.WordBeside(a, 3), "RECREATION", true);
}

// Both ways of accepting give level 18 and are closed in the second pass. The marks they set
// differ, so a later reader can tell which one applied.
bool StreetNameEvaluationStage::NeighbourWordAccepts(StreetNameEvaluation& ev) {
  const WordAlternative& a = *ev.a;
  const StreetNameCandidate& e = *ev.e;
  const StreetMatchWorkspace& ws = in_.streetWorkspace;
  const AFBUF& af = in_.afbuf;
  const WordAlternative& before = in_.ruleTests.WordBeside(a, -1);
  const bool neighbour =
      in_.wordReadings.HasReading(before, kPlainSuffix, 1) || in_.wordReadings.HasReading(before, kPlainDirectional, 1);
  if (ev.j == 0 && ws.secondPass == 0) {
    const int u = UnreadableFrom(e.start, ev.length);
    const bool lastLine = ev.matchZip == ev.inputZip && in_.bfbuf.resolved_zip_count == 1 &&
                          af.zip_kind == kPlainLastLineKind && e.firstMatch.byte10 != 0 &&
                          in_.ruleTests.WordBeside(a, 1).kind != kWordPunctuation;
    // At least three readable positions are needed, and a word to the right that reads as a suffix
    // or directional. If either flag bit in 12 is set, the last-line conditions must hold as well.
    if (!(ev.length - u < 3 || a.index == 0) && ((ev.flags & 12) == 0 || lastLine) && neighbour) {
      ev.level = 18;
      ev.accept = true;
      ev.neighbourWordMark = true;
      return true;
    }
  }
  if ((ev.matchCount == 1 || ev.k == 0) && ev.length > 5 && ev.percent > 25 && ws.secondPass == 0) {
    const bool spanned = (ev.flags & 12) == 12 && ev.matchZip == ev.inputZip &&
                         !in_.wordReadings.HasReading(in_.ruleTests.WordBeside(a, 1), kPlainDirectional, 1) &&
                         a.index > 0 && af.zip_kind == kPlainLastLineKind && e.firstMatch.byte10 != 0;
    if (((ev.flags & 12) == 0 || spanned) && af.area_flag == 0) {
      ev.level = 18;
      ev.accept = true;
      if ((ev.flags & 12) != 0) ev.processingMark = true;
      return true;
    }
  }
  return false;
}

MatchVerdict StreetNameEvaluationStage::PlainCandidateLevel(StreetNameEvaluation& ev) {
  const WordAlternative& a = *ev.a;
  const StreetNameCandidate& e = *ev.e;
  const DirectoryMatch& m = *ev.m;
  // Classification comes before any scoring. Result 1 drops the street at this start, result 2
  // accepts at 18 whatever the percentage, and 0 leaves the decision to the zip rules.
  const int r = in_.ruleTests.ClassifyStreetWords(e, a, ev.length);
  if (r == 1) return SkipForGood(ev);
  bool decided = false;
  if (r == 2) {
    ev.level = 18;
    ev.accept = true;
    ev.classificationMark = true;
    decided = true;
  } else if (in_.streetWorkspace.severalZips != 0) {
    if (!SeveralZipsLevel(ev)) return MatchVerdict::kSkip;
    decided = ev.accept;
  } else {
    decided = OwnZipLevel(ev);
  }
  // The returned value is not needed, because the success of this call is recorded in ev.accept,
  // which the next block reads.
  if (!decided) NeighbourWordAccepts(ev);
  // The tail rules.
  const int u = UnreadableFrom(e.start, ev.length);
  const WordAlternative& before = in_.ruleTests.WordBeside(a, -1);
  if (!ev.accept) {
    if (ev.j > 0) return MatchVerdict::kSkip;
    // This last chance asks for less readable text than the neighbour rule, two positions instead
    // of three, but at least one must be unreadable. A span of 3 with 1 unreadable passes this
    // line.
    if (in_.streetWorkspace.secondPass != 0 || (ev.flags & 4) != 0 || u < 1 || ev.length - u < 2 || a.index == 0) {
      return MatchVerdict::kSkip;
    }
    if (!in_.wordReadings.HasReading(before, kPlainSuffix, 1) &&
        !in_.wordReadings.HasReading(before, kPlainDirectional, 1))
      return MatchVerdict::kSkip;
    ev.level = 18;
    ev.accept = true;
    ev.neighbourWordMark = true;
  }
  const WordAlternative& twoBefore = in_.ruleTests.WordBeside(a, -2);
  // The correction runs after acceptance and overrides any earlier level. It concerns a line such
  // as COUNTY ROAD MILLER, where a plain word follows the road word and COUNTY alone is a poor
  // match.
  if (in_.directoryName.DirectoryNameIs("COUNTY") && a.index > 1 &&
      in_.wordReadings.SuffixClassOf(before) == kPlainRoad && twoBefore.kind == 0 &&
      !in_.wordReadings.HasReading(twoBefore, kPlainDirectional, 0)) {
    ev.level = 18;
  }
  // Even an accepted match with a level can still end as kNoStore here, so acceptance must not be
  // taken as proof of storing.
  if (ev.length >= 9 && ev.d >= 24 && (ev.flags & 12) == 0 && MatchMarkA(m) != 0 && MatchMarkB(m) == 0 &&
      m.changeB >= 2) {
    return MatchVerdict::kNoStore;
  }
  return MatchVerdict::kStore;
}
