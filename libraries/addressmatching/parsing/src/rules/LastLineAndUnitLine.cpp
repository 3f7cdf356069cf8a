// Lines that hold no street: a line of secondary parts (unit, mail stop,
// number sign) and the last line (city, state, ZIP Code and add-on).

#include "parsing/TokenListProcessor.h"
#include "parsing/WordIds.h"
#include "parsing/WordSplitting.h"
#include "platform/ascii.h"
#include "rules/RuleSupport.h"

namespace ascii = platform::ascii;

namespace AddressMatching::Parsing {

using ErrorHandling::CGenericError;
using namespace rules;

namespace {

bool IsFiltered(const CParseToken& token) { return token.IsIgnorablePunctuation(); }
bool IsState(const CParseToken& token) { return token.HasClassBit(WordClass::MayBeState); }

// Yields the id of the state named by the words first to last taken together; SplitLastLine reads
// -1 as no state. The result has to be taken from the keys before the next call on this thread
// refills them.
std::int32_t StateIdOf(const CAvailableTokenList& tokens, int first, int last) {
  // The key list's storage serves every state word of the thread.
  thread_local DataFiles::CNormStringKeyList keys;
  tokens.GetStringKey(first, last, keys, nullptr);
  return MultiWordId(keys);
}

}  // namespace

// Reads the parts in a fixed order: unit, mail stop, number sign. Words used by one step are taken
// out of the view, so a later step cannot claim them again, and whatever is left at the end
// becomes extra words.
void CTokenListProcessor::ParseUnitLineTokens(const CTokenRuleOptions& options, const CPhoneticTokenGroup& group,
                                              CParseCandidate& candidate, bool deliveryHasUnit) const {
  // Clear leaves unitLineFirst as the caller set it, and the mail stop and number sign steps below
  // depend on that value.
  candidate.Clear();
  // A view of the group's words (the group stays as it is meanwhile).
  CAvailableTokenList& tokens = RenewedThreadTokenList(ThreadTokenList::UnitLine);
  tokens.AssignViewOf(group, IsFiltered);
  if (tokens.GetCount() == 0 || tokens.GetAt(0).IsRouteWord()) return;

  // A unit from a designator word.
  const int b = tokens.FindFirst(IsBoxOrUnit, true, 0);
  if (b != -1) {
    const CParseToken& word = tokens.GetAt(b);
    CParsedUnit unit;
    // A designator normally has to come first, as in "APT 4". The floor word is accepted at any
    // position because its number may stand before it, as in "2 FLOOR".
    if (b == 0 || (!word.IsAlias() && word.GetSemanticId() == WordId::Floor)) {
      if (ParseUnit(tokens, b, unit, deliveryHasUnit, true)) candidate.AddUnitFront(unit);
    } else if (b == 1 && !options.alternativeForms && !deliveryHasUnit && word.HasClassBit(WordClass::Unit)) {
      if (tokens.GetCount() == 3) {
        const CParseToken& first = tokens.GetAt(0);
        if (tokens.GetAt(2).IsNumberLike(false) && (IsAllDigitsToken(first) || first.IsOrdinalText()) &&
            ParseUnit(tokens, 1, unit, false, true)) {
          candidate.AddUnitFront(unit);
        }
      } else if (tokens.GetCount() == 2) {
        // With two words such as "4 APT" the order is turned round, so ParseUnit sees "APT 4". It
        // works on this separate pair, so both words must then be removed from the view by hand or
        // they would come back as extra words.
        CAvailableTokenList pair;
        AppendShared(pair, tokens.GetSharedAt(1));
        AppendShared(pair, tokens.GetSharedAt(0));
        if (ParseUnit(pair, 0, unit, false, false)) {
          tokens.RemoveRange(0, 1);
          candidate.AddUnitFront(unit);
        }
      }
    }
  } else if (tokens.GetCount() == 1 && !tokens.GetAt(0).GetInputText().empty() &&
             ascii::IsDigit(tokens.GetAt(0).GetInputText()[0])) {
    // A lone word that begins with a digit, such as "4B", becomes a unit number without a
    // designator.
    CParsedUnit unit;
    unit.SetNumberToken(tokens.GetAt(0));
    tokens.RemoveRange(0, 0);
    candidate.AddUnitFront(unit);
  }

  // A mail stop.
  const int m = tokens.FindFirst([](const CParseToken& t) { return t.IsMailstopWord(); }, true, 0);
  // When unitLineFirst is set, a mail stop is taken only if exactly two words remain, such as "MS
  // 12".
  if (m != -1 && (candidate.unitLineFirst == 0 || tokens.GetCount() == 2)) {
    candidate.SetMailboxDesignator(tokens.GetAt(m), MailstopIdOf(tokens.GetAt(m)));
    tokens.RemoveRange(m, m);
    if (m < tokens.GetCount()) {
      // After the removal, m points at the word that followed the designator. In "MS # 12" the
      // sign is dropped because digits follow it, and "12" becomes the mailbox number.
      if (IsHashToken(tokens.GetAt(m)) && m + 1 < tokens.GetCount() && IsAllDigitsToken(tokens.GetAt(m + 1))) {
        tokens.RemoveRange(m, m);
      }
      candidate.SetMailboxNumber(tokens.GetAt(m));
      tokens.RemoveRange(m, m);
    }
  }

  // A number sign.
  const int d = tokens.FindFirst(IsHashToken, true, 0);
  if (d != -1 && (candidate.unitLineFirst == 0 || tokens.GetCount() == 2)) {
    candidate.numberSignDesignator = GroupOf(tokens.GetAt(d));
    tokens.RemoveRange(d, d);
    if (d < tokens.GetCount()) {
      candidate.numberSignNumber = GroupOf(tokens.GetAt(d));
      tokens.RemoveRange(d, d);
    }
  }
  candidate.CopyExtraWords(tokens);
}

// Reads a ZIP Code and optional add-on starting at index. Every false return comes before the
// first setter, so on failure parts is unchanged and the caller can store the words in another
// way.
bool CTokenListProcessor::SplitZipToken(const CAvailableTokenList& tokens, int index, CLastLineParts& parts) {
  if (index < 0 || index >= tokens.GetCount()) return false;
  const CParseToken& w = tokens.GetAt(index);
  int last = index;
  if (w.IsZipLikeDigits()) {
    if (index + 1 < tokens.GetCount()) {
      // A ZIP word that is not the last word must be followed by an add-on; anything else there
      // makes the whole reading fail.
      if (!tokens.GetAt(index + 1).IsAddOnLikeDigits()) return false;
      parts.SetZip(w);
      parts.SetAddOn(tokens.GetAt(index + 1));
      last = index + 1;
    } else {
      parts.SetZip(w);
    }
  } else {
    const std::string& text = w.GetInputText();
    if (ascii::AnyLetter(text)) return false;
    std::string zip;
    std::string addOn;
    if (ascii::IsDigitWord(text)) {
      // Nine digits in one word are cut after the fifth: "123456789" gives ZIP "12345" and add-on
      // "6789".
      if (text.size() != 9) return false;
      zip = text.substr(0, 5);
      addOn = text.substr(5);
    } else {
      // Handles a ZIP and add-on within one token. For "12345-6789" the first span is the ZIP, the
      // single dash is passed over, and the next span is the add-on; later spans are not read.
      int position = 0;
      int length = 0;
      if (!NextWordSpan(text, IsPunctuationExceptSlash, position, length, false)) return false;
      zip = text.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(length));
      position += length;
      while (NextWordSpan(text, IsPunctuationExceptSlash, position, length, false)) {
        const std::string word = text.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(length));
        position += length;
        if (length == 1 && IsPunctuationExceptSlash(word[0])) continue;
        addOn = word;
        break;
      }
      if (!ascii::IsDigitWord(zip) || zip.size() > 5) return false;
      if (!addOn.empty() && (!ascii::IsDigitWord(addOn) || addOn.size() > 4)) return false;
    }
    parts.SetZip(MakeToken(zip));
    if (!addOn.empty()) parts.SetAddOn(MakeToken(addOn));
  }
  parts.SetRemainder(tokens, index, last);
  return true;
}

CGenericError CTokenListProcessor::ParseLastLine(const CPhoneticTokenGroup& group, CLastLineParts& parts) const {
  const int n = group.GetCount();
  if (n > 1) {
    const CParseToken& last = group.GetAt(n - 1);
    const CParseToken& before = group.GetAt(n - 2);
    // In "SPRINGFIELD IL 62701 62701" the second number is dropped. Numbers shorter than four
    // characters are left alone, even when equal.
    if (!last.ContainsLetter() && !before.ContainsLetter() && last.GetText().size() >= 4 &&
        last.GetText() == before.GetText()) {
      // A number written twice at the end counts once.
      CPhoneticTokenGroup copy = group;
      copy.RemoveTokenAt(n - 1);
      SplitLastLine(copy, parts);
      return CGenericError();
    }
  }
  SplitLastLine(group, parts);
  return CGenericError();
}

void CTokenListProcessor::SplitLastLine(const CPhoneticTokenGroup& group, CLastLineParts& parts) const {
  parts.Clear();
  // A view of the group's words (the group stays as it is meanwhile).
  CAvailableTokenList& tokens = RenewedThreadTokenList(ThreadTokenList::LastLine);
  tokens.AssignViewOf(group, IsFiltered);
  const int count = tokens.GetCount();
  if (count == 0) return;

  // The state, searched from the end.
  int s = tokens.FindLast(IsState, true, count - 1);
  int t = -1;
  std::int32_t stateId = -1;
  // Each candidate word is tried alone first, then with the word after it. If neither "NORTH" nor
  // "DAKOTA" is a state alone, the search moves back from "DAKOTA" to "NORTH" and finds the pair,
  // with s and t marking its two ends.
  while (s != -1) {
    stateId = StateIdOf(tokens, s, s);
    t = s;
    if (stateId == -1 && s + 1 < count) {
      stateId = StateIdOf(tokens, s, s + 1);
      t = s + 1;
    }
    if (stateId != -1) break;
    s = tokens.FindLast(IsState, true, s - 1);
  }

  if (s != -1) {
    if (s > 0) parts.SetCity(tokens, 0, s - 1);
    parts.SetState(tokens, stateId, s, t);
    if (t + 1 < count) {
      int i = tokens.FindFirst([](const CParseToken& w) { return !w.ContainsLetter(); }, true, t + 1);
      if (i == -1) i = count;
      // The ZIP must start at the last or next to last word. If it does not, or cannot be split,
      // all words after the state are kept as the remainder.
      if ((i == count - 1 || i == count - 2) && SplitZipToken(tokens, i, parts)) return;
      parts.SetRemainder(tokens, t + 1, count - 1);
    }
    return;
  }

  int z = count - 1;
  if (count >= 2) {
    const std::string& lastText = tokens.GetAt(count - 1).GetInputText();
    const std::string& beforeText = tokens.GetAt(count - 2).GetInputText();
    // Without a state, two closing digit words are taken as ZIP and add-on, so "SPRINGFIELD 62701
    // 1234" starts the ZIP at "62701".
    if (ascii::IsDigitWord(lastText) && lastText.size() <= 4 && ascii::IsDigitWord(beforeText) && beforeText.size() >= 3 &&
        beforeText.size() <= 5) {
      z = count - 2;
    }
  }
  // If no ZIP can be read, z moves past the end and the whole line becomes the city.
  if (!SplitZipToken(tokens, z, parts)) z = count;
  if (z > 0) parts.SetCity(tokens, 0, z - 1);
}

}  // namespace AddressMatching::Parsing
