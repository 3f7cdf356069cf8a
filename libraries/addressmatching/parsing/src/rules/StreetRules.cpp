// The street rule set: the driver of the repair and alternatives modes and
// the tests the rules share.

#include <algorithm>
#include <utility>

#include "parsing/LookupLists.h"
#include "parsing/TokenRuleOptions.h"
#include "parsing/WordSplitting.h"
#include "platform/ascii.h"
#include "rules/RuleSupport.h"

namespace ascii = platform::ascii;

namespace AddressMatching::Parsing {

using namespace rules;

// Works on a copy of the passed options, so the rules below read source's settings.
// ParseDeliveryLine calls this twice on one list, first for repairs and then for alternatives, so
// the second run also goes over the street readings that the first one appended.
void CTokenRuleOptions::RunStreetRules(bool repairMode, const CTokenRuleOptions& source, CParseCandidateList& list) {
  *this = source;
  // The count is taken before the loop, so readings appended during this run are not worked on in
  // it: with 3 readings at the start, only 0 to 2 are visited, however many the rules add.
  const int count = list.Count();
  for (int i = 0; i < count; ++i) {
    // The rules only append to the list: each reading is held on its own, so
    // this reference stays valid while they add to it.
    const CParseCandidate& candidate = std::as_const(list).AtRef(i);
    if (candidate.kind != CandidateKind::Street) continue;
    if (repairMode) {
      RunRepairRules(candidate, list);
    } else {
      RunAlternativeRules(candidate, true, list);
    }
  }
}

// Each rule starts from the same unchanged reading and puts its result into the list. The rules do
// not build on each other's results within a run.
void CTokenRuleOptions::RunRepairRules(const CParseCandidate& candidate, CParseCandidateList& list) {
  RepairPrimaryNumber(candidate, list);
  PrimaryFromNumberWord(candidate, list);
  PrimaryDecimalFraction(candidate, list);
  PrimaryFromNumberInStreet(candidate, list);
  DropTrailingCityWord(candidate, list);
  ExpandSingleWordStreet(candidate, list);
  ExpandStreetAbbreviation(candidate, list);
  AbbreviateParkWord(candidate, list);
  NumberedRoadWord(candidate, list);
  LetterAfterPrimary(candidate, list);
  TrailingNumberAsUnit(candidate, list);
  HyphenLetterPrimary(candidate, list);
  JoinHyphenatedRouteNumber(candidate, list);
  JoinRouteNumberLetter(candidate, list);
  SplitSuffixPostDirectional(candidate, list);
  const int words = candidate.streetGroup.GetCount();
  if (words == 1) {
    const CParseToken& word = candidate.streetGroup.GetAt(0);
    int length = 0;
    // The length of the prefix found is the split position. Both tests may succeed, and then the
    // one word gives two differently split readings.
    if (word.FindPrefixInList(GetTokenStartLookupList(), length)) SplitFirstStreetWord(candidate, length, list);
    int position = -1;
    if (word.FindSuffixInList(GetTokenEndLookupList(), position)) SplitFirstStreetWord(candidate, position, list);
  } else if (words > 2) {
    // Reached only with three or more street words; a street of two words gets neither this rule
    // nor the splits above.
    JoinDecimalRouteNumber(candidate, list);
  }
  PeelGluedLastWord(candidate, list);
  RepairOrdinalZero(candidate, list);
}

// Offers other ways to read one candidate. Every variant is built on a fresh copy of the
// candidate, so the blocks are independent and several of them can add a reading for the same
// line.
void CTokenRuleOptions::RunAlternativeRules(const CParseCandidate& candidate, bool withTrailingRules,
                                            CParseCandidateList& list) {
  if (candidate.noAlternatives != 0) return;
  if (candidate.HasLetterBeforeNumber()) {
    CVariantCopy copyHeld(list, candidate);
    CParseCandidate& copy = *copyHeld;
    // The copy takes over the candidate's fields, so the mark is reset here; SplitFirstStreetWord
    // sets it to 1 instead.
    copy.derived = 0;
    copy.MoveLetterToPreDirectional();
    copyHeld.Offer();
  }
  if (candidate.HasNumberWordBeforeNumber()) {
    CVariantCopy copyHeld(list, candidate);
    CParseCandidate& copy = *copyHeld;
    copy.derived = 0;
    copy.MergeNumberWord();
    AddWithSplitVariants(copyHeld, list);
  }
  candidate.AddLeadingNumberVariants(list);
  if (!keepHyphenatedPrimary) candidate.AddHyphenUnitVariant(list);

  // Rules that take words away from the street name need at least two of them. The block for a
  // bare designator relies on this: it removes the last word, and one must remain.
  if (candidate.streetGroup.GetCount() > 1) {
    TrailingWordToExtras(candidate, list);
    GluedUnitDesignator(candidate, list);
    SlashDesignatorWord(candidate, list);
    SuffixFromLastWord(candidate, list);
    // The post-directional rule adds the reading's underived split variants
    // first; adding the same variants again for the pre-directional rule
    // would add nothing, as the list refuses readings it holds.
    const bool splitVariantsAdded = list.hasPostDirectional == 0;
    // The flag above is read before this call, so nothing the call adds to the list can change
    // which pre-directional rule follows.
    PostDirectionalFromLastWord(candidate, list);
    if (splitVariantsAdded) {
      PreDirectionalFromSimilarFirstWord(candidate, list);
    } else {
      PreDirectionalFromFirstWord(candidate, list);
    }
    ExtendSuffix(candidate, list);
    JoinWordIntoSuffix(candidate, list);

    // A bare designator followed by its number as the last street word.
    if (!candidate.units.empty()) {
      const CParsedUnit& unit = candidate.units.front();
      const CParseToken& last = candidate.streetGroup.GetLastToken();
      // Only the first unit counts, and it must have a designator but no number. With street words
      // MAIN and 5 and the unit APT, the variant has the street MAIN and the unit APT 5.
      if (unit.numberWords.IsEmpty() && !unit.designator.IsEmpty() &&
          unit.designator.GetAt(0).HasClassBit(WordClass::Unit) && last.IsNumberLike(false)) {
        CVariantCopy copyHeld(list, candidate);
        CParseCandidate& copy = *copyHeld;
        copy.derived = 0;
        CParsedUnit numbered = unit;
        numbered.SetNumberToken(last);
        // The word is removed from the copy only; last refers to the candidate's own group and is
        // not affected.
        copy.streetGroup.RemoveTokenAt(copy.streetGroup.GetCount() - 1);
        copy.units.front() = numbered;
        AddWithSplitVariants(copyHeld, list);
      }
    }

    LeadingNumberlessDesignator(candidate, list);

    if (withTrailingRules) {
      bool tookWords = false;
      bool stripped = false;
      // These marks belong to the list, not to this candidate, so what other readings left there
      // also decides whether the tail is stripped.
      if (list.hasSuffix == 0 && list.hasUnit == 0 && list.hasPostDirectional == 0) {
        stripped = true;
        tookWords = StripUnknownStreetTail(candidate, list);
      }
      // tookWords stays false when stripping was not tried, so this rule is passed over only after
      // a strip that took words. hasSuffix is read again because the strip works on the same list.
      if ((!stripped || !tookWords) && list.hasSuffix == 0) WordAfterSuffix(candidate, list);
    }
  }

  // Two designators without numbers: the second one's words number the first.
  if (candidate.units.size() == 2 && candidate.units[0].numberWords.IsEmpty() &&
      candidate.units[1].numberWords.IsEmpty()) {
    // Designators APT and B, both without numbers, become the one unit APT with the number B,
    // under the first one's id. This stands outside the street word test, so it also applies to
    // streets of one word.
    CVariantCopy copyHeld(list, candidate);
    CParseCandidate& copy = *copyHeld;
    CParsedUnit unit;
    unit.SetDesignatorGroup(candidate.units[0].designator, candidate.units[0].designatorId);
    unit.SetNumberGroup(candidate.units[1].designator);
    copy.units.clear();
    copy.units.push_back(unit);
    copyHeld.Offer();
  }
}

// Shared tests.

bool CTokenRuleOptions::IsPlainStreetWord(const CParseToken& token) const {
  // Rejects words that could be something other than a name part: directionals, designators,
  // numbers and mailstop words. The lookups and the splitting of the text come after these tests
  // on the token itself.
  if (token.HasNoLetterOrDigit() || token.HasClassBit(WordClass::MayBeDirectional) ||
      token.IsPossibleUnitDesignator() || token.IsNumberLike(false) || token.IsMailstopWord()) {
    return false;
  }
  if (GetTokenDirLookupList().Contains(token.GetText())) return false;
  return !HasDesignatorAroundSlash(token) && !IsUnitLike(token);
}

// Without the semantic table only the lookup list decides. Otherwise a suffix word found at the
// front is enough, while one at the end may leave one character at most: if AVE is split off, XAVE
// counts but OAKAVE does not.
bool CTokenRuleOptions::IsSuffixLike(const std::string& text) {
  if (GetTokenSuffixLookupList().Contains(text)) return true;
  const CSemanticStringTable* table = Table();
  if (table == nullptr) return false;
  std::string rest = text;
  const CSplitWord split = SplitAtClassWord(*table, rest, SplitClass::Suffix);
  if (split.token.GetText().empty()) return false;
  return split.atFront || split.remaining.size() <= 1;
}

// Looser than IsSuffixLike: a designator split off the word is enough, whatever remains beside it.
bool CTokenRuleOptions::IsUnitLike(const CParseToken& token) {
  if (GetTokenUnitLookupList().Contains(token.GetText())) return true;
  const CSemanticStringTable* table = Table();
  if (table == nullptr) return false;
  std::string rest = token.GetText();
  return !SplitAtClassWord(*table, rest, SplitClass::UnitDesignator).token.GetText().empty();
}

bool CTokenRuleOptions::HasDesignatorAroundSlash(const CParseToken& token) {
  const std::string& text = token.GetText();
  const std::size_t length = text.size();
  // Returning early here also keeps length - 2 below from wrapping around for very short texts.
  if (length < 5) return false;
  const std::size_t p = text.find('/');
  // At least two characters must stand before the first slash and one after it. APT/B passes
  // (length 5, slash at 3), while A/BCD fails with its slash at 1.
  if (p == std::string::npos || p < 2 || p > length - 2) return false;
  return MakeToken(text.substr(0, p)).IsPossibleUnitDesignator() ||
         MakeToken(text.substr(p + 1)).IsPossibleUnitDesignator();
}

// A highway word anywhere settles it. Otherwise the name must be one short last word, alone or
// after a possible directional: 66 passes, 101 is too long to pass by its length, and three words
// never pass.
bool CTokenRuleOptions::IsNumberedRouteName(const CPhoneticTokenGroup& group) {
  const int n = group.GetCount();
  if (n == 0) return false;
  for (const CParseToken& word : group.GetTokens()) {
    if (word.IsHighwayWord()) return true;
  }
  const CParseToken& last = group.GetLastToken();
  bool isShort = last.GetText().size() < 3 || last.IsRuralWord();
  if (!last.IsAlias()) isShort = isShort || IdIs(last.GetEffectiveId(), {224, 514, 722, 1605, 2318});
  if (n == 1) return isShort;
  if (n == 2) return isShort && group.GetAt(0).HasClassBit(WordClass::MayBeDirectional);
  return false;
}

// Moves a leading word of the given class from text into the group. If none is found, the group
// stays as it was and the answer is false.
bool CTokenRuleOptions::AppendClassPrefix(CPhoneticTokenGroup& group, std::string& text, int type) {
  const CSemanticStringTable* table = Table();
  if (table == nullptr) return false;
  const CParseToken word = TakeLeadingClassWord(*table, text, type);
  if (word.GetKey().IsEmpty()) return false;
  group.AddToken(word);
  return true;
}

// Offers a variant with the first street word cut in two and the other words after it: OAKST with
// position 3 gives OAK and ST.
void CTokenRuleOptions::SplitFirstStreetWord(const CParseCandidate& candidate, int position,
                                             CParseCandidateList& list) {
  if (candidate.streetGroup.IsEmpty()) return;
  const std::string& text = candidate.streetGroup.GetAt(0).GetInputText();
  // A cut at either end would make an empty word, so such positions add nothing.
  if (position <= 0 || position >= static_cast<int>(text.size())) return;
  CVariantCopy copyHeld(list, candidate);
  CParseCandidate& copy = *copyHeld;
  copy.derived = 1;
  CPhoneticTokenGroup street;
  street.AddToken(MakeToken(text.substr(0, static_cast<std::size_t>(position))));
  street.AddToken(MakeToken(text.substr(static_cast<std::size_t>(position))));
  // For a street of one word this asks for 1 to 0, an empty range.
  street.AppendRange(candidate.streetGroup, 1, candidate.streetGroup.GetCount() - 1);
  copy.SetStreetGroup(street);
  AddWithSplitVariants(copyHeld, list);
}

// Cuts everything before the first and after the last letter or digit and answers whether the text
// changed. "(12-B)" becomes "12-B", as punctuation inside stays; "--" becomes empty and answers
// true, while an empty text answers false.
bool CTokenRuleOptions::StripNonAlnumEnds(std::string& text) {
  const auto alnum = [](char c) { return ascii::IsDigit(c) || ascii::IsLetter(c); };
  const auto first = std::find_if(text.begin(), text.end(), alnum);
  if (first == text.end()) {
    const bool changed = !text.empty();
    text.clear();
    return changed;
  }
  // base() turns the reverse position into the one just past the last letter or digit, which is
  // where the erase begins.
  const auto last = std::find_if(text.rbegin(), text.rend(), alnum).base();
  if (first == text.begin() && last == text.end()) return false;
  // The end first: the front's iterator stays valid.
  text.erase(last, text.end());
  text.erase(text.begin(), first);
  return true;
}

// Changes the text in place and answers how many characters matched; 0 means that it is unchanged.
int CTokenRuleOptions::ReplaceChar(std::string& text, char from, char to) {
  int count = 0;
  for (char& c : text) {
    if (c == from) {
      c = to;
      ++count;
    }
  }
  return count;
}

}  // namespace AddressMatching::Parsing
