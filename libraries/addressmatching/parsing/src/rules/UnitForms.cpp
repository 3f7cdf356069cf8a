// Private mailboxes, mail stops and unit designators with their numbers, and
// the primary number in front of a street.

#include "parsing/TokenListProcessor.h"
#include "parsing/WordIds.h"
#include "rules/RuleSupport.h"

namespace AddressMatching::Parsing {

using namespace rules;

namespace {


// A plain function around the member test, so that it can be passed to FindLast as a predicate.
bool IsMailstop(const CParseToken& token) { return token.IsMailstopWord(); }

}  // namespace

// Takes the private mailbox and all that follows it off the end of the tokens, then leaves the
// rest to ParseUnitTail. Every path ends in that call, with or without a mailbox.
bool CTokenListProcessor::ParsePmbForm(CTokenRuleOptions& options, CAvailableTokenList& tokens,
                                       CParseCandidate& candidate, CParseCandidateList& list) const {
  const int n = tokens.GetCount();
  const int m = tokens.FindLast(IsMailstop, true, n - 1);
  // At least two tokens must stand before the mailbox word; -1, for none found, lands here too.
  // What remains to try is the glued form: PMB123 as the last of several tokens gives the number
  // 123, the text after its first three characters.
  if (m < 2) {
    if (n > 1 && tokens.GetAt(n - 1).IsPmbWithDigits()) {
      candidate.SetMailboxDesignator(MakeToken("PMB"), WordId::Pmb);
      candidate.SetMailboxNumber(MakeToken(tokens.GetAt(n - 1).GetText().substr(3)));
      tokens.RemoveRange(n - 1, n - 1);
    }
    return ParseUnitTail(options, tokens, candidate, list);
  }

  candidate.SetMailboxDesignator(tokens.GetAt(m), MailstopIdOf(tokens.GetAt(m)));
  if (m + 1 < tokens.GetCount()) {
    // In PMB # 12 the number sign is dropped so that 12 moves up to m + 1, where the number is
    // read next.
    if (IsHashToken(tokens.GetAt(m + 1)) && m + 2 < tokens.GetCount() && IsAllDigitsToken(tokens.GetAt(m + 2))) {
      tokens.RemoveRange(m + 1, m + 1);
    }
    candidate.SetMailboxNumber(tokens.GetAt(m + 1));
    // Counted after the number sign may have gone. For 100 MAIN PMB 12 APT 4, m is 2 and 6 - 4
    // leaves 2 tokens, which become the unit APT 4; any other remainder goes to the extra words in
    // its order.
    const int after = tokens.GetCount() - (m + 2);
    if (after == 2 && tokens.GetAt(m + 2).HasClassBit(WordClass::Unit) && tokens.GetAt(m + 3).IsNumberLike(false)) {
      const CParseToken& designator = tokens.GetAt(m + 2);
      CParsedUnit unit;
      unit.SetDesignatorGroup(GroupOf(designator), designator.IsAlias() ? -1 : designator.GetSemanticId());
      unit.SetNumberToken(tokens.GetAt(m + 3));
      candidate.AddUnitFront(unit);
    } else if (after > 0) {
      tokens.PrependRangeTo(candidate.extraWords, m + 2, LastIndex(tokens));
    }
  }
  // Comes after everything behind the mailbox word has been copied out. As m is at least 2, the
  // tokens at m - 1 and m - 2 still exist for the checks below.
  tokens.RemoveRange(m, LastIndex(tokens));

  const auto hasPmbId = [&](const CParseToken& t) {
    return candidate.pmbId != -1 && MailstopIdOf(t) == candidate.pmbId;
  };
  // A mailbox given twice is dropped once more: in 100 MAIN PMB 12 PMB 12 the first PMB 12 goes as
  // well, as its id and number match, leaving 100 MAIN. Asking for m above 2 keeps at least one
  // token.
  if (hasPmbId(tokens.GetAt(m - 1))) {
    tokens.RemoveRange(m - 1, m - 1);
  } else if (m > 2 && hasPmbId(tokens.GetAt(m - 2)) && !candidate.pmbNumber.IsEmpty() &&
             tokens.GetAt(m - 1).GetText() == candidate.pmbNumber.GetAt(0).GetText()) {
    tokens.RemoveRange(m - 2, m - 1);
  }
  return ParseUnitTail(options, tokens, candidate, list);
}

// On success the designator and its number leave the token list; on false neither the list nor the
// unit has been touched. Designators that directly follow the first are removed with it, but only
// the first is kept in the unit.
bool CTokenListProcessor::ParseUnit(CAvailableTokenList& tokens, int at, CParsedUnit& unit, bool skipPairRule,
                                    bool strictNumber) {
  const int count = tokens.GetCount();
  if (at < 0 || at >= count) return false;
  const CParseToken& designator = tokens.GetAt(at);
  const int d = UnitIdOf(designator);
  int i = at + 1;
  while (i < count && tokens.GetAt(i).IsPossibleUnitDesignator()) ++i;
  int e = i;
  // A floor word at the end may have its number in front, as in 2 FLOOR: the designator is at 1,
  // so e becomes 0.
  if (i >= count && d == WordId::Floor && at > 0 && tokens.GetAt(at - 1).ContainsDigit()) e = at - 1;

  bool hasNumber = e < count && (tokens.GetAt(e).ContainsDigit() || IsSingleLetter(tokens.GetAt(e)));
  if (!hasNumber) {
    // With just a designator and one more word, that word may be the number though it has no digit
    // or is itself a possible designator. Setting i to 1 keeps it from being removed as a skipped
    // designator.
    if (!skipPairRule && count == 2 && at == 0) {
      const CParseToken& second = tokens.GetAt(1);
      const bool refused = (d == WordId::Department && IsAllLettersToken(second) && second.GetInputText().size() > 1) ||
                           !designator.HasClassBit(WordClass::Unit) || !second.IsNumberLike(strictNumber);
      if (refused) return false;
      // The second word is the number even when it could be a box word.
      hasNumber = true;
      i = 1;
      e = 1;
    } else if (count == 1 && IsUnitDesignatorException(d)) {
      hasNumber = false;
    } else {
      return false;
    }
  }

  // Must come before the removal, which may release the token that the reference points to.
  unit.SetDesignatorToken(designator, d);
  const int removed = i - at;
  tokens.RemoveRange(at, i - 1);
  if (hasNumber && tokens.GetCount() > 0) {
    // Removal shifts only what stood behind the designator. For APT 5, e goes from 1 to 0; a floor
    // number in front keeps its index.
    ParseUnitNumber(tokens, e > at ? e - removed : e, unit);
  }
  return true;
}

// Takes one token, or two when a fraction follows or when digits and a single letter stand side by
// side in either order, such as 12 B or B 12.
bool CTokenListProcessor::ParseUnitNumber(CAvailableTokenList& tokens, int at, CParsedUnit& unit) {
  if (at < 0 || at >= tokens.GetCount()) return false;
  int last = at;
  if (at + 1 < tokens.GetCount()) {
    const CParseToken& first = tokens.GetAt(at);
    const CParseToken& next = tokens.GetAt(at + 1);
    if (next.IsCommonFraction() || (IsAllDigitsToken(first) && IsSingleLetter(next)) ||
        (IsSingleLetter(first) && IsAllDigitsToken(next))) {
      last = at + 1;
    }
  }
  unit.SetNumberRange(tokens, at, last);
  tokens.RemoveRange(at, last);
  return true;
}

bool CTokenListProcessor::ParsePrimaryThenRest(const CTokenRuleOptions& options, const CAvailableTokenList& tokens,
                                               int first, int last, CParseCandidate& candidate,
                                               CParseCandidateList& list) const {
  int rest = first;
  // A number is taken only if a token is left for the street. 12 1/2 MAIN gives the primary 12
  // 1/2, but in 12 1/2 alone the fraction stays as the rest.
  if (last - first + 1 >= 2 && tokens.GetAt(first).IsShortOrNumbered()) {
    int numberEnd = first;
    if (last - first + 1 >= 3 && tokens.GetAt(first + 1).IsCommonFraction()) numberEnd = first + 1;
    candidate.SetPrimaryRange(tokens, first, numberEnd);
    rest = numberEnd + 1;
  } else {
    // The candidate may carry a primary from an earlier try; the number is recomputed after
    // clearing so that it matches the empty group.
    candidate.primaryGroup.Clear();
    candidate.RecomputePrimaryNumber();
  }
  return AddStreetAndEmit(options, tokens, rest, last, candidate, list);
}

}  // namespace AddressMatching::Parsing
