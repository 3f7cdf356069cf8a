/*
 * Decides whether a new candidate joins the answers held so far, replaces them or is turned away.
 * Push sends it by record type to AdmitPOBox or AdmitStreet, and both ask CompareWithTop, which
 * weighs it against the first answer only and passes equal location matches on to
 * CompareEqualMatches. A better newcomer clears the list, a worse one is refused, and a tie can
 * leave several answers side by side. The comparison fills a copy of the agreement flags, so a
 * refused newcomer leaves agreement_ as it was. Some rules read flags set by earlier candidates,
 * so the order in which candidates are offered matters.
 */
#include <algorithm>
#include <array>

#include "matchinglogic/AnswerStack.h"
#include "matchinglogic/ParsedInputTerms.h"

namespace AddressMatching::MatchingLogic {

namespace {

using DataFiles::CPlus4Data;

// Input suffixes under which a DPV-confirmed answer may win without its
// suffix matching.
constexpr std::array<std::int32_t, 10> kDPVPreferenceSuffixIds{-1, 224, 323, 514, 722, 751, 895, 2166, 2173, 2318};

bool IsDPVPreferenceSuffix(std::int32_t id) {
  return std::find(kDPVPreferenceSuffixIds.begin(), kDPVPreferenceSuffixIds.end(), id) != kDPVPreferenceSuffixIds.end();
}

bool IsStreetFirmOrHighRise(const CAnswerCandidate& c) {
  const std::int32_t t = c.Record.recordType;
  return t == CPlus4Data::TypeS || t == CPlus4Data::TypeF || t == CPlus4Data::TypeH;
}

bool IsStreetRecord(const CAnswerCandidate& c) { return c.Record.recordType == CPlus4Data::TypeS; }

bool IsCleanMatch(const CLocationMatch& m) { return m.HasGoodGrade() && m.GetMismatchCount() == 0; }

bool IsOneOffMatch(const CLocationMatch& m) { return m.HasGoodGrade() && m.GetMismatchCount() == 1; }

bool HasDroppedWord(const CAnswerCandidate& c) { return ScoreTerms::AnyDroppedWordFlag(c.LocationMatch.Score); }

// The last test needs both alias keys to be non-empty; otherwise two answers without an alias
// would count as related just because both keys are empty.
bool AreStreetsRelated(const CAnswerCandidate& a, const CAnswerCandidate& b) {
  return a.StreetKeys == b.StreetKeys || a.AliasKeys == b.StreetKeys || b.AliasKeys == a.StreetKeys ||
         (!a.AliasKeys.IsEmpty() && !b.AliasKeys.IsEmpty() && a.AliasKeys == b.AliasKeys);
}

// a is preferred over b for its DPV confirmation.
bool IsDPVPreferred(const CAnswerCandidate& a, const CAnswerCandidate& b) {
  // Needs a confirmed and b unconfirmed, so the test can never hold in both directions for the
  // same pair.
  if (!a.DPVConfirmed || b.DPVConfirmed || a.InputHasNumber || a.Location().highBit != 0) return false;
  if (!IsStreetFirmOrHighRise(a) || !IsStreetFirmOrHighRise(b)) return false;
  const CLocationMatch& ma = a.LocationMatch;
  const CLocationMatch& mb = b.LocationMatch;
  // An unmatched suffix outside the list rules a out, unless b's suffix is unmatched too and is in
  // the list. With a's id 100 unmatched, a matched b gives false, while an unmatched b with id 224
  // lets the check go on.
  if (!ma.SuffixMatched && !IsDPVPreferenceSuffix(ma.InputSuffixId) &&
      !(!mb.SuffixMatched && IsDPVPreferenceSuffix(mb.InputSuffixId))) {
    return false;
  }
  // Two scores of kind 5 also need related streets; if either score has another kind, the streets
  // are not compared.
  return !(ma.Score.kind == 5 && mb.Score.kind == 5) || AreStreetsRelated(a, b);
}

// a's location match is good enough to win against b's.
bool PassesQuality(const CAnswerCandidate& a, const CAnswerCandidate& b) {
  const CLocationMatch& m = a.LocationMatch;
  if (m.Score.kind != 5) return false;
  const bool inGoodCity = m.ZipInInputCity && m.CityScore > 3;
  if (m.GetMismatchCount() == 0 && (m.ZipMatchesInput || inGoodCity)) return true;
  // With one mismatch, a passes only if b has at least one as well. The ZIP must match, or a good
  // city must be backed by a matched or added suffix.
  return m.GetMismatchCount() <= 1 && b.LocationMatch.GetMismatchCount() >= m.GetMismatchCount() &&
         (m.ZipMatchesInput || (inGoodCity && (m.SuffixMatched || m.SuffixAdded)));
}

// The result for "the newcomer wins" or "the top answer wins".
constexpr int kNewcomerBetter = 0;
// A tie lets the newcomer stand beside the answers already held, which is how the stack comes to
// hold several.
constexpr int kEqual = 1;
constexpr int kNewcomerWorse = 2;

int NewcomerWinsIf(bool newcomerWins) { return newcomerWins ? kNewcomerBetter : kNewcomerWorse; }

// Two answers that tie in everything else: the one whose reading used more
// of the line wins. "IVORY HOLLOW CHERRY" read whole finds IVORY HOLLOW
// CHERRY ST exactly; the reading that sets CHERRY aside as an extra word
// finds IVORY HOLLOW ST just as exactly, yet leaves a word of the street
// unexplained.
int ByWordsSetAside(const CAnswerCandidate& n, const CAnswerCandidate& t) {
  if (n.ExtraWordCount == t.ExtraWordCount) return kEqual;
  return NewcomerWinsIf(n.ExtraWordCount < t.ExtraWordCount);
}

}  // namespace

bool CCASSAnswerStack::Push(const DataFiles::CLastLineInterface& lastLine, const CAnswerCandidate& candidate) {
  if (!candidate.DPVConfirmed && HasDroppedWord(candidate)) return false;
  const bool admitted = candidate.Record.recordType == CPlus4Data::TypeP ? AdmitPOBox(lastLine, candidate)
                                                                         : AdmitStreet(lastLine, candidate);
  // Counts admissions, not answers held: a newcomer that replaces three answers still adds one.
  if (admitted) ++admittedCount_;
  return admitted;
}

bool CCASSAnswerStack::AdmitStreet(const DataFiles::CLastLineInterface& lastLine, const CAnswerCandidate& candidate) {
  const bool isStreet = IsStreetRecord(candidate);
  if (streetsOnly_ && !isStreet) return false;
  // Must come before the comparison, since rules 3 and 5 read this flag. It is cleared even if the
  // candidate then loses.
  if (letteredPrimaryUnseen_ && candidate.IsPrimaryNumberAndLetter()) letteredPrimaryUnseen_ = 0;
  CAnswerAgreement agreement = agreement_;
  const int result = CompareWithTop(lastLine, candidate, agreement);
  if (!streetsOnly_ && isStreet) streetOffered_ = 1;
  bool admitted = false;
  if (result != kNewcomerWorse) {
    if (result == kNewcomerBetter) {
      // Agreement with answers that are about to go says nothing about the newcomer, so the flags
      // start afresh. agreement_ is stored only after Clear and Add.
      agreement.Reset();
      Clear();
    }
    if (candidate.Record.recordType == CPlus4Data::TypeH) {
      // Only the first answer can set this flag, and a record of another type clears it for good
      // while answers are held: types H, S, H in a tie leave it at 0.
      if (answers_.IsEmpty()) allHighRise_ = 1;
      if (candidate.IsHighRiseExact()) highRiseExactAdmitted_ = 1;
    } else {
      allHighRise_ = 0;
    }
    answers_.Add(candidate);
    agreement_ = agreement;
    admitted = true;
  }
  // Stands outside the admission branch, so a refused default is remembered too. ApplyHighRiseRule
  // may return to it later; the latest default replaces an earlier one.
  if (candidate.IsHighRiseDefault()) {
    highRiseDefault_ = candidate;
    highRiseDefaultRecorded_ = 1;
  }
  return admitted;
}

bool CCASSAnswerStack::AdmitPOBox(const DataFiles::CLastLineInterface& lastLine, const CAnswerCandidate& candidate) {
  CAnswerAgreement agreement = agreement_;
  const int result = CompareWithTop(lastLine, candidate, agreement);
  if (result == kNewcomerWorse) return false;
  if (result == kNewcomerBetter) {
    agreement.Reset();
    Clear();
    answers_.Add(candidate);
    agreement_ = agreement;
    poBoxAdmitted_ = 1;
    return true;
  }
  // A tie never adds a second answer with the same number24. The candidate takes that answer's
  // place if it is preferred and is refused if not; only a new number24 is appended.
  for (CAnswerCandidate& answer : answers_) {
    if (answer.Location().number24 != candidate.Location().number24) continue;
    if (!IsPreferredCandidate(candidate, answer, streetsOnly_ != 0)) return false;
    answer = candidate;
    poBoxAdmitted_ = 1;
    return true;
  }
  answers_.Add(candidate);
  poBoxAdmitted_ = 1;
  return true;
}

int CCASSAnswerStack::CompareWithTop(const DataFiles::CLastLineInterface& lastLine, const CAnswerCandidate& n,
                                     CAnswerAgreement& agreement) {
  // The first candidate always counts as better, so the code below can rely on a front answer.
  if (answers_.IsEmpty()) return kNewcomerBetter;
  const CAnswerCandidate& t = answers_.Front();
  const bool dN = HasDroppedWord(n);
  const bool dT = HasDroppedWord(t);
  // When just one side has a dropped word, that side wins only if it alone is DPV-confirmed. No
  // tie can come out of this branch.
  if (dN != dT) {
    if (dN) return NewcomerWinsIf(n.DPVConfirmed && !t.DPVConfirmed);
    return NewcomerWinsIf(!(t.DPVConfirmed && !n.DPVConfirmed));
  }
  // Has to run before CompareEqualMatches, whose rules 6 and 7 read these flags.
  agreement.Compare(t, n);
  if (n.LocationMatch == t.LocationMatch) return CompareEqualMatches(t, n, agreement);

  // Unequal matches never tie: every return from here on is better or worse.
  const bool better = n.LocationMatch.IsBetterThan(t.LocationMatch, LastLineTerms::IsZipOutsideCityFinance(lastLine));
  if (n.DPVConfirmed == t.DPVConfirmed) return NewcomerWinsIf(better);
  if (t.DPVConfirmed && !better) return kNewcomerWorse;
  if (n.DPVConfirmed && better) return kNewcomerBetter;
  // At this point one answer is confirmed and the location match favours the other, so the
  // remaining tests settle which of the two counts for more.
  if (IsStreetRecord(n) && IsStreetRecord(t) && n.DPVConfirmed && IsOneOffMatch(n.LocationMatch) &&
      IsOneOffMatch(t.LocationMatch) && t.LocationMatch.AliasKind != 0) {
    return kNewcomerBetter;
  }
  if (IsDPVPreferred(n, t)) return NewcomerWinsIf(PassesQuality(n, t));
  if (IsDPVPreferred(t, n)) return NewcomerWinsIf(!PassesQuality(t, n));
  return NewcomerWinsIf(better);
}

// The rules run in order and the first that decides returns; a pair that no rule separates falls
// through to the next. The top answer comes first in this parameter list, while the helpers called
// below mostly take the newcomer first, so check the order when editing. Rule 6 also writes stack
// members.
int CCASSAnswerStack::CompareEqualMatches(const CAnswerCandidate& t, const CAnswerCandidate& n,
                                          const CAnswerAgreement& agreement) {
  // Flags are numbered from 1 as in the rule comments: flag(c, 1) reads InputFlags[0].
  const auto flag = [](const CAnswerCandidate& c, int i) { return c.InputFlags[static_cast<std::size_t>(i - 1)] != 0; };
  // Rule 1: input flag 1.
  if (!n.DPVConfirmed && !t.DPVConfirmed && flag(n, 1) != flag(t, 1)) {
    // Flag 1 loses unless the other side has flag 3.
    if (flag(t, 1)) return NewcomerWinsIf(!flag(n, 3));
    return NewcomerWinsIf(flag(t, 3));
  }
  // Rule 2: input flag 4 loses.
  if (flag(n, 4) != flag(t, 4)) return NewcomerWinsIf(flag(t, 4));
  // Rule 3: a lettered primary number seen.
  if (!letteredPrimaryUnseen_) {
    if (t.DPVTA && !n.DPVTA && n.IsPrimaryNumberAndLetter()) return kNewcomerBetter;
    if (!t.DPVTA && t.IsPrimaryNumberAndLetter() && n.DPVTA) return kNewcomerWorse;
  }
  // Rule 4: input flags 2 and 3.
  if (flag(n, 2) || flag(n, 3) || flag(t, 2) || flag(t, 3)) {
    if (n.DPVConfirmed != t.DPVConfirmed) return NewcomerWinsIf(n.DPVConfirmed);
    if (n.IsHighRiseExact() != t.IsHighRiseExact()) {
      const bool dashN = n.GetEffectivePrimaryNumber().IsNumberDashLetter();
      const bool dashT = t.GetEffectivePrimaryNumber().IsNumberDashLetter();
      if ((flag(n, 2) || flag(t, 2)) && dashN != dashT) return NewcomerWinsIf(dashN);
      return NewcomerWinsIf(n.IsHighRiseExact());
    }
    // Two street records never tie here: the newcomer wins only if it has neither flag 2 nor flag
    // 3.
    if (IsStreetRecord(n) && IsStreetRecord(t)) return NewcomerWinsIf(!(flag(n, 2) || flag(n, 3)));
    if (n.IsHighRiseDefault() != t.IsHighRiseDefault()) return NewcomerWinsIf(t.IsHighRiseDefault());
  }
  // Rule 5: no lettered primary number seen yet.
  if (letteredPrimaryUnseen_) {
    if (IsDPVPreferred(n, t) && PassesQuality(n, t)) return kNewcomerBetter;
    if (IsDPVPreferred(t, n) && PassesQuality(t, n)) return kNewcomerWorse;
    if (n.DPVTA && IsStreetRecord(n) && t.IsHighRiseDefault() && !t.DPVTA) return kNewcomerBetter;
    if (t.DPVTA && IsStreetRecord(t) && n.IsHighRiseDefault() && !n.DPVTA) return kNewcomerWorse;
  }
  using F = CAnswerAgreement;
  // Rule 6: the same street and location.
  if (agreement.Get(F::SameStreet) && agreement.Get(F::City)) {
    if (agreement.Get(F::PrimaryNumber)) {
      if (n.DPVConfirmed && t.DPVConfirmed && IsCleanMatch(n.LocationMatch) && IsCleanMatch(t.LocationMatch) &&
          n.UnitMatchedWithoutDesignator != t.UnitMatchedWithoutDesignator) {
        const bool newcomerLoses = n.UnitMatchedWithoutDesignator != 0;
        // The loser is kept aside, because ApplyHighRiseExactRule looks at alternateDPV_ when
        // several answers remain.
        alternateDPV_ = newcomerLoses ? n : t;
        alternateDPVStored_ = 1;
        return NewcomerWinsIf(!newcomerLoses);
      }
      // Asked in both directions, since a false from one call may also mean that neither is
      // better.
      if (IsBetterCandidate(n, t, streetsOnly_ != 0)) return kNewcomerBetter;
      if (IsBetterCandidate(t, n, streetsOnly_ != 0)) return kNewcomerWorse;
    } else {
      if (CompareCandidatesByAliasAndNumber(n, t)) return kNewcomerBetter;
      if (CompareCandidatesByAliasAndNumber(t, n)) return kNewcomerWorse;
    }
  } else if (agreement.Get(F::PrimaryNumber)) {
    // Rule 7: another street or location with the same primary number.
    if (n.UnitOnStreetLine != t.UnitOnStreetLine) return NewcomerWinsIf(n.UnitOnStreetLine == 0);
    if (n.ViaAlias != t.ViaAlias) {
      // An alias answer beats one without an alias only if its alias location has type 4.
      if (t.ViaAlias) return NewcomerWinsIf(t.AliasLocation.locationType != 4);
      return NewcomerWinsIf(n.AliasLocation.locationType == 4);
    }
  }
  // Rule 8: DPV confirmation and the TA footnote decide what is left.
  if (n.IsKind1Alias() == t.IsKind1Alias()) {
    // A confirmed answer without TA beats one with TA; other pairs are settled by the extra words,
    // which is where kEqual can arise.
    if (t.DPVConfirmed && !t.DPVTA) return n.DPVTA ? kNewcomerWorse : ByWordsSetAside(n, t);
    if (!t.DPVConfirmed && !t.DPVTA) return ByWordsSetAside(n, t);
    return n.DPVConfirmed && !n.DPVTA ? kNewcomerBetter : ByWordsSetAside(n, t);
  }
  // Only one side is a kind 1 alias here. The newcomer wins only if it is that side and also a
  // high-rise exact match.
  return NewcomerWinsIf(n.IsKind1Alias() && n.IsHighRiseExact());
}

}  // namespace AddressMatching::MatchingLogic
