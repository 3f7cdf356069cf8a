/*
 * Decides whether a data record may stand as the match for the parsed input. IsRejectedAtLevel
 * picks a set of rules by level and, unless an earlier rule rejects, ends in rules chosen by the
 * grade of the score. AcceptsLocation first limits conflicts and mismatches and then weighs the
 * record against the last line. Both expect a match that Build has filled, and both read the same
 * street, parsed input and last line. The street tokens are fetched on first use and kept for the
 * later rules.
 */
#include "matchinglogic/LocationRules.h"

#include <algorithm>
#include <string>

#include "matchinglogic/ParsedInputTerms.h"
#include "parsing/AvailableTokenList.h"
#include "parsing/ParseToken.h"
#include "parsing/SemanticStringTable.h"
#include "platform/ascii.h"

namespace AddressMatching::MatchingLogic {

namespace {

namespace ST = ScoreTerms;
namespace LT = LastLineTerms;

// Suffix id of STATE as a street word.
constexpr std::int32_t kStateSuffixId = 1335;

bool IsSingleLetterText(const std::string& text) { return text.size() == 1 && platform::ascii::IsUpper(text[0]); }

bool IsCompassLetter(const Parsing::CParseToken& token) { return token.IsSingleLetterDirection(); }

bool IsRoadWordToken(const Parsing::CParseToken& token) { return token.IsRuralWord() || token.GetText() == "RD"; }

}  // namespace

// Without a table or past the last key the text is empty, which the callers then see as not a
// single letter. The index must not be negative.
std::string CLocationRules::DataKeyText(int i) const {
  if (table_ == nullptr || i >= street_.StreetKeys.GetCount()) return std::string();
  return table_->GetKeyText(street_.StreetKeys.GetAt(i));
}

// The tokens are read from the parsed input once, so a change to that input after the first call
// would not show here.
const Parsing::CAvailableTokenList& CLocationRules::StreetTokens() const {
  if (!streetTokensRead_) parsed_.GetStreetTokens(streetTokens_);
  streetTokensRead_ = true;
  return streetTokens_;
}

// Level 2 applies the base rules, level 0 adds the stricter walk rule, and level 1 adds the name
// rules to both. Any other level rejects nothing.
bool CLocationRules::IsRejectedAtLevel(const CLocationMatch& match) const {
  switch (level_) {
    case 0:
      return IsRejectedLocation(match);
    case 2:
      return IsRejectedByLevel2Rules(match);
    case 1:
      if (IsRejectedLocation(match)) return true;
      // The name rules are only for names graded below 3, and not for state 2066.
      if (LT::IsState2066(lastLine_) || ST::Grade(street_.Score) >= 3) return false;
      return IsRejectedByLevel1Names(match);
    default:
      return false;
  }
}

// The shorter the name, the less difference it may have. Names of up to 5 letters fall at distance
// 1 with a differing word and a conflicting suffix, those of up to 6 letters at distance 2. Longer
// names pass.
bool CLocationRules::IsRejectedByLevel1Names(const CLocationMatch& match) const {
  const DataTypes::CStreetMatchScore& s = match.Score;
  const int a = ST::ShorterLength(s);
  const int d = ST::Distance(s);
  const int w = ST::DifferingWords(s);
  if (a <= 5 && d >= 1 && w >= 1 && match.HasConflictingSuffix()) return true;
  if (a <= 6 && d >= 2) return true;
  if (a > 5 || d == 0) return false;
  if (d != 1) return false;
  const int mismatches = match.GetMismatchCount();
  // One letter more or less is judged mildly: a single mismatch still passes, even in another ZIP
  // Code.
  if (ST::LengthDifference(s) == 1) return mismatches >= 2;
  if (match.HasConflictingSuffix() && !match.ZipMatchesInput) return true;
  if (mismatches >= 2) return true;
  // A single mismatch is forgiven only in the input ZIP Code.
  return mismatches >= 1 && !match.ZipMatchesInput;
}

bool CLocationRules::IsRejectedLocation(const CLocationMatch& match) const {
  if (IsRejectedByLevel2Rules(match)) return true;
  // Stricter than the walk rule among the base rules, which forgives one mismatch in the input ZIP
  // Code; here any mismatch rejects.
  return ST::WalkFlag(match.Score) && (!ParsedTerms::HasPrimaryNumber(parsed_) || match.GetMismatchCount() != 0);
}

bool CLocationRules::IsRejectedByLevel2Rules(const CLocationMatch& match) const {
  const DataTypes::CStreetMatchScore& s = match.Score;
  const bool hasNumber = ParsedTerms::HasPrimaryNumber(parsed_);
  const int mismatches = match.GetMismatchCount();
  const int matched = ST::MatchedWords(s);
  if (ST::DroppedWord(s)) {
    if (LT::IsState2066(lastLine_) || !hasNumber) return true;
    if (!match.ZipMatchesInput && matched <= 2) return true;
    // The ZIP Code is known to match here for one or two matched words. One mismatch passes if it
    // is the suffix, but a lone directional mismatch rejects.
    if (matched <= 2 && mismatches != 0 && !(mismatches == 1 && match.ZipMatchesInput && !match.SuffixMatched)) {
      return true;
    }
  }
  // Needs a primary number and no mismatch, or a single one in the input ZIP Code.
  if (ST::OneEditFlag(s) && (!hasNumber || (mismatches != 0 && !(mismatches == 1 && match.ZipMatchesInput)))) {
    return true;
  }
  // The same condition as for the one-edit flag, written the other way round.
  if (ST::WalkFlag(s) && (!hasNumber || (mismatches != 0 && (!match.ZipMatchesInput || mismatches > 1)))) {
    return true;
  }
  if (!match.ZipMatchesInput && !match.ZipInInputCity) {
    std::string street;
    parsed_.GetStreetText(street);
    if (street == "PO BOX") return true;
  }
  // Under this flag only a perfect record passes: input ZIP Code, no mismatch and score kind 5.
  if (ParsedTerms::StreetFlag6(parsed_) && !(match.ZipMatchesInput && mismatches == 0 && s.kind == 5)) return true;
  const int e = ST::ExtraWords(s);
  const int f = ST::LastCount(s);
  if (e == 2 && matched == 2) return true;

  const Parsing::CAvailableTokenList& tokens = StreetTokens();
  const int n = tokens.GetCount();
  // The rules inside read the first token, so an input without street tokens has to skip them.
  if (n > 0) {
    const Parsing::CParseToken& first = tokens.GetAt(0);
    if (e + f == 1 && matched == 1 && !match.SuffixMatched && first.GetText() == "ST") return true;
    if (mismatches > 2 && n == 1 && first.HasSemanticFlag9()) return true;
  }
  return IsRejectedByGrade(match);
}

bool CLocationRules::IsRejectedByGrade(const CLocationMatch& match) const {
  const int grade = ST::Grade(match.Score);
  if (grade == 5) {
    const Parsing::CAvailableTokenList& tokens = StreetTokens();
    // An input street of one letter must meet a record whose first key is one letter too. Without
    // a table the key text is empty, so such an input is rejected.
    return !LT::IsState2066(lastLine_) && tokens.GetCount() == 1 && IsSingleLetterText(tokens.GetAt(0).GetText()) &&
           !IsSingleLetterText(DataKeyText(0));
  }
  if (grade == 4) return IsRejectedAtGrade4(match);
  return IsRejectedAtLowGrade(match);
}

bool CLocationRules::IsRejectedAtGrade4(const CLocationMatch& match) const {
  const DataTypes::CStreetMatchScore& s = match.Score;
  const Parsing::CAvailableTokenList& tokens = StreetTokens();
  const int n = tokens.GetCount();
  if (n == 0) return false;
  const Parsing::CParseToken& first = tokens.GetAt(0);
  const int k = street_.StreetKeys.GetCount();
  if (n == 1) {
    // One letter that is no compass letter is too little for a match at this grade, whatever the
    // record holds.
    if (IsSingleLetterText(first.GetText()) && !IsCompassLetter(first)) return true;
    if (first.HasSemanticFlag9() && IsSingleLetterText(DataKeyText(0))) return true;
  }
  // Catches short names set against much longer ones, such as 3 letters against 6, when at least
  // two other parts differ as well.
  if (ST::MatchedWords(s) == 1 && match.GetMismatchCount() >= 2 && ST::LastCount(s) == 1 && !IsRoadWordToken(first) &&
      ST::ShorterLength(s) <= 3 && ST::LengthDifference(s) > 2) {
    return true;
  }
  if (n != 2) return false;
  const Parsing::CParseToken& last = tokens.GetAt(1);
  if (k == 1 && match.HasConflictingSuffix() && IsCompassLetter(first)) return true;
  // The letter is the whole identity of such a road: "HWY A" against a record whose second key is
  // B is rejected, although HWY agrees.
  if (k == 2 && first.GetText() == "HWY" && IsSingleLetterText(last.GetText()) && DataKeyText(1) != last.GetText()) {
    return true;
  }
  if (k == 1 && first.GetText() == "RD") {
    DataFiles::CSemanticInfoKey info;
    std::int32_t dataId = -1;
    if (table_ != nullptr && table_->GetSemanticIndexOfId(street_.StreetKeys.GetAt(0).GetId(), info)) {
      dataId = info.GetSemanticIndex();
    }
    // The data id stays -1 when there is no table or the lookup fails, so a token with any other
    // semantic id is then rejected.
    if (first.GetSemanticId() != dataId) return true;
  }
  return false;
}

bool CLocationRules::IsRejectedAtLowGrade(const CLocationMatch& match) const {
  const DataTypes::CStreetMatchScore& s = match.Score;
  const int matched = ST::MatchedWords(s);
  const int d = ST::Distance(s);
  if (match.HasConflictingSuffix() && match.InputSuffixId == kStateSuffixId && matched == 1) {
    std::string street;
    parsed_.GetStreetText(street);
    // The input wrote STATE as its street, with the suffix id of the same word, and the record has
    // another suffix.
    if (street == "STATE") return true;
  }
  const Parsing::CAvailableTokenList& tokens = StreetTokens();
  const int n = tokens.GetCount();
  if (!match.ZipMatchesInput && matched == 2 && ST::ExtraWords(s) >= 1 && n > 0 && IsCompassLetter(tokens.GetAt(0))) {
    return true;
  }
  if (IsCompassLetterJoinedIntoName(tokens, d)) return true;
  // A name letters off under a conflicting suffix is another street, in the
  // input ZIP Code too; the rules after this hold for another ZIP Code.
  if (match.HasConflictingSuffix()) return (matched == 1 && d >= 2) || (matched == 2 && d >= 3);
  if (match.ZipMatchesInput) return false;
  // From here on only an input without a suffix and at grade 2 can still be rejected.
  if (!match.SuffixMissingInInput || ST::Grade(s) != 2) return false;
  if (matched == 1 && n == 2 && tokens.GetAt(1).HasSemanticFlag7()) return true;
  const int m = ST::ShorterLength(s);
  // For one matched word at distance 2, a shorter length below 5 rejects outright, 5 to 7 only
  // with a differing word, and 8 or more passes.
  return matched < d && m < 4 * d && (ST::DifferingWords(s) >= 1 || m < 2 * d + 1);
}

// The input's first street word is a compass letter and the input has more
// words than the street's name, so the names were compared joined: the
// letter stood for the first letters of the street's first word ("W FARNET
// RIDGE" against WALNUT RIDGE). Unless the blank between the letter and the
// next word is all that differs, that letter is a directional the data does
// not have on a name only letters like the input's, and the street another
// one, in the input ZIP Code too.
bool CLocationRules::IsCompassLetterJoinedIntoName(const Parsing::CAvailableTokenList& tokens, int distance) const {
  const int n = tokens.GetCount();
  return n > 1 && n > street_.StreetKeys.GetCount() && IsCompassLetter(tokens.GetAt(0)) &&
         !IsSingleLetterText(DataKeyText(0)) && distance >= 2;
}

bool CLocationRules::PassesConflictThreshold(const CLocationMatch& match) const {
  if (ST::Grade(street_.Score) >= 3) {
    // Single precision, as the thresholds were always computed; every step
    // is exactly representable.
    float x = match.Score.kind >= 4 ? 3.0f : 2.0f;
    // Conflicts must stay strictly below x. A kind below 4 without this flag starts at 1.5, so one
    // conflict passes and two fail. An alternate suffix without any match or equivalent then takes
    // it to 0, where even a match without conflicts fails.
    if (!ParsedTerms::StreetFlagA(parsed_)) x -= 0.5f;
    if (ParsedTerms::HasAlternateSuffix(parsed_)) {
      if (!match.SuffixMatched) x -= 1.5f;
      if ((match.AlternateSuffixPresent && match.AlternateSuffixHit) || match.SuffixEquivalent) x += 1.0f;
    } else if (!match.SuffixMatched && match.SuffixEquivalent) {
      x += 0.5f;
    }
    if (ParsedTerms::StreetFlag8(parsed_) && ParsedTerms::StreetFlag9(parsed_) && !match.SuffixMatched) x -= 2.0f;
    return static_cast<float>(match.GetConflictCount()) < x;
  }
  // At lower grades mismatches are counted, not conflicts, so parts the input omitted weigh too.
  // One is allowed, or none if the input's alternate suffix did not bring a match.
  const int t = ParsedTerms::HasAlternateSuffix(parsed_) && !match.SuffixMatched ? 0 : 1;
  // At level 2 a long exact name in the input ZIP Code may have a second mismatch, provided the
  // input left out the suffix.
  if (level_ == 2 && ST::IsLongExactMatch(match.Score) && match.ZipMatchesInput && match.GetMismatchCount() <= 2 &&
      match.SuffixMissingInInput) {
    return true;
  }
  return match.GetMismatchCount() <= t;
}

bool CLocationRules::PassesLastLineRules(const DataFiles::CLocationMinusData& location, CLocationMatch& match) const {
  const bool clean = match.HasGoodGrade() && match.GetMismatchCount() == 0;
  const bool unique = location.highBit != 0;
  if (LT::IsUniqueZip(lastLine_) && LT::IsInputZipInCity(lastLine_) && !unique) {
    if (!clean) return false;
    // The block below is for unique records only, so a match marked here passes this method;
    // AcceptsLocation can still turn it down afterwards.
    match.AcceptedByLastLineRule = 1;
  }
  if (unique && !LT::HasNoLastLineKey(lastLine_) && !LT::IsSecondPartEmpty(lastLine_)) {
    // With an empty first part there is no city to test, so the states are compared instead.
    const bool ok = LT::IsFirstPartEmpty(lastLine_)
                        ? LT::GetResolvedStateId(lastLine_) == LT::GetInputStateId(lastLine_)
                        : LT::IsInputZipInCity(lastLine_);
    if (!ok) return false;
  }
  return true;
}

// Each test can only refuse, so a record must pass them all. The last-line rules may mark the
// match, which is why it is not const.
bool CLocationRules::AcceptsLocation(const DataFiles::CLocationMinusData& location, CLocationMatch& match) const {
  if (!PassesConflictThreshold(match)) return false;
  const bool outsideFinance = LT::IsZipOutsideCityFinance(lastLine_);
  // The match has to beat a default-built one, which sets a floor below which nothing is accepted.
  if (!match.IsBetterThan(CLocationMatch(), outsideFinance)) return false;
  if (!PassesLastLineRules(location, match)) return false;

  const int mismatches = match.GetMismatchCount();
  const bool z = !match.ZipMatchesInput && !match.ZipInInputCity;
  if (location.locationType != 0) {
    if (!match.HasGoodGrade() || mismatches > 1 || z) return false;
    // Type 2 needs the input ZIP Code, and its one permitted mismatch has to be the suffix, not a
    // directional.
    if (location.locationType == 2 && (!match.ZipMatchesInput || (mismatches == 1 && match.SuffixMatched))) {
      return false;
    }
  }
  // A record in neither the input ZIP Code nor the city needs a good grade and no mismatch.
  if (z && (!match.HasGoodGrade() || mismatches != 0)) return false;
  const int form = ParsedTerms::GetParseForm(parsed_);
  if ((form == 2 || form == 3 || form == 5) && z) return false;
  // Outside the city's finance areas such a record is refused even when it agrees fully, and a
  // weaker match must lie in the city.
  if (outsideFinance && (z || ((!match.HasGoodGrade() || mismatches != 0) && !match.ZipInInputCity))) {
    return false;
  }
  if (LT::IsState2066(lastLine_)) return true;
  return !parsed_.IsPostDirectionalO();
}

}  // namespace AddressMatching::MatchingLogic
