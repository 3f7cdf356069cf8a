// The repair mode of the street rules: each rule recognises one common way in
// which a typed line deviates from the standard form and offers the
// repaired reading.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generalcode/LoadTimeConstants.h"

#include "parsing/NumberWords.h"
#include "parsing/TextUtilities.h"
#include "parsing/TokenRuleOptions.h"
#include "parsing/WordSplitting.h"
#include "platform/ascii.h"
#include "rules/RuleSupport.h"

namespace ascii = platform::ascii;

namespace AddressMatching::Parsing {

using namespace rules;

namespace {

// The word tables of the rules are the load-time constants
// (heightAbbreviation, mountAbbreviations, streetSuffixExpansions,
// parkAbbreviations); rows of two empty texts match no word.
struct RepairWordRow {
  // Compared exactly in DecimalFraction, so the text here includes the leading dot.
  std::string_view word;
  std::string_view replacement;
};
const RepairWordRow kDecimalFractions[] = {{".5", "1/2"}, {".25", "1/4"}, {".75", "3/4"}};

// The replacement of the first row whose word the token's input text is
// (letter case aside); null when none is. A row is read as (word,
// replacement) unless fullWordFirst says it is written (replacement, word).
template <class Rows>
std::optional<std::string> Replacement(const Rows& rows, const CParseToken& token, bool fullWordFirst = false) {
  // The walk stops at the first match, so when a table lists a word twice the earlier row decides.
  // The empty-word test comes before the comparison, so an unfilled row can't match a token whose
  // input text is empty.
  for (const auto& row : rows) {
    const std::string_view word = fullWordFirst ? row.second : row.first;
    if (!word.empty() && token.InputTextIs(word)) return std::string(fullWordFirst ? row.first : row.second);
  }
  return std::nullopt;
}

// The street-suffix expansions sorted by abbreviation once, for a binary
// search instead of a walk of every row; of an abbreviation listed twice the
// first row counts, as in a walk.
class CSuffixExpansionIndex {
 public:
  // Builds the sorted rows in three steps that depend on each other: collect the non-empty rows,
  // sort them, drop the repeats. Find relies on the result being in ascending order with each
  // abbreviation present once.
  CSuffixExpansionIndex() {
    for (const AbbreviationRow& row : streetSuffixExpansions) {
      // Rows with an empty abbreviation are left out here, so Find needs no test for them.
      if (row.first.empty()) continue;
      rows_.push_back(row);
      longest_ = std::max(longest_, row.first.size());
    }
    const auto byWord = [](const AbbreviationRow& a, const AbbreviationRow& b) {
      return a.first < b.first;
    };
    // The sort has to be stable: rows with the same abbreviation stay in table order, and
    // std::unique below keeps the first of each run. With a plain std::sort, which expansion
    // survives for a repeated abbreviation would be arbitrary.
    std::stable_sort(rows_.begin(), rows_.end(), byWord);
    const auto sameWord = [](const AbbreviationRow& a, const AbbreviationRow& b) {
      return a.first == b.first;
    };
    rows_.erase(std::unique(rows_.begin(), rows_.end(), sameWord), rows_.end());
  }

  // The full word of the abbreviation the token's input text is (letter
  // case aside); null when it is none.
  std::optional<std::string> Find(const CParseToken& token) const {
    const std::string& typed = token.GetInputText();
    // A word longer than the longest abbreviation can't match, so it is turned away before the
    // upper-case copy is made. With an empty table longest_ is 0 and every word ends here.
    if (typed.empty() || typed.size() > longest_) return std::nullopt;
    const std::string word = platform::ToUpperAscii(typed);
    // The comparison is by exact bytes against the upper-cased word, so a table row is found only
    // if its abbreviation is itself written in upper case.
    const auto at = std::lower_bound(rows_.begin(), rows_.end(), std::string_view(word),
                                     [](const AbbreviationRow& row, std::string_view w) {
                                       return row.first < w;
                                     });
    // lower_bound gives the first row not less than the word, which may be the next abbreviation
    // in order or the end, so equality still has to be checked.
    if (at == rows_.end() || at->first != word) return std::nullopt;
    return std::string(at->second);
  }

 private:
  std::vector<AbbreviationRow> rows_;
  // Length of the longest abbreviation collected by the constructor; the upper limit Find uses to
  // reject a word early.
  std::size_t longest_ = 0;
};

// The index is built on the first call and kept for the life of the program. The suffix table must
// therefore be filled before any rule asks for it, and later changes to the table would not be
// seen.
const CSuffixExpansionIndex& SuffixExpansions() {
  static const CSuffixExpansionIndex index;
  return index;
}

// Takes the part of a number from its dot onwards and returns the written fraction: \".5\" gives
// \"1/2\". The match is on the whole text, so \".50\" gives null even though its value is the
// same.
std::optional<std::string> DecimalFraction(std::string_view text) {
  for (const RepairWordRow& row : kDecimalFractions) {
    if (row.word == text) return std::string(row.replacement);
  }
  return std::nullopt;
}

bool IsHighwayOrRural(const CParseToken& token) { return token.IsHighwayWord() || token.IsRuralWord(); }

// The group with its word at index replaced.
CPhoneticTokenGroup Replaced(const CPhoneticTokenGroup& group, int index, const CParseToken& token) {
  // Builds a new group and leaves the given one untouched, so callers can pass the candidate's own
  // street. An index outside the group yields a plain copy.
  CPhoneticTokenGroup out;
  for (int i = 0; i < group.GetCount(); ++i) out.AddToken(i == index ? token : group.GetAt(i));
  return out;
}

// Tests the whole list, not just the candidate a rule was called with. Rules use it to hold back
// when some reading already has the part they would add.
bool AnyCandidate(const CParseCandidateList& list, bool (*test)(const CParseCandidate&)) {
  for (int i = 0; i < list.Count(); ++i) {
    if (test(list.AtRef(i))) return true;
  }
  return false;
}

bool HasPreDirectional(const CParseCandidate& c) { return !c.preDirectionalGroup.IsEmpty(); }
bool HasSuffixOrPostDirectional(const CParseCandidate& c) {
  return !c.suffixGroup.IsEmpty() || !c.postDirectionalGroup.IsEmpty();
}

}  // namespace

// Tries three independent repairs on a single-word primary number: a glued fraction, punctuation
// at the ends, and a glued directional. Each works from the original candidate and not from the
// result of the one before, so one call can offer several variants.
void CTokenRuleOptions::RepairPrimaryNumber(const CParseCandidate& candidate, CParseCandidateList& list) {
  if (candidate.primaryGroup.GetCount() != 1) return;
  const CParseToken& word = candidate.primaryGroup.GetAt(0);
  const std::string& input = word.GetInputText();

  // A fraction glued to the number.
  const std::size_t slash = input.find('/');
  // The slash must be the second character or the last but one, so that a one-digit/one-digit
  // fraction sits at the start or end of the word. \"1231/2\" has its slash at 4 and size 6, so it
  // passes; \"12/34\" has it at 2 and size 5 and is left alone. The npos test must come first,
  // because npos + 2 wraps round to 1 and would equal the size of a one-character word.
  if (slash != std::string::npos && (slash == 1 || input.size() == slash + 2)) {
    // Start of the three-character fraction. For \"1231/2\" this is 3, which gives the fraction
    // \"1/2\" and leaves \"123\"; for \"1/2123\" it is 0 and again leaves \"123\". The slash == 0
    // case keeps the unsigned subtraction from wrapping.
    const std::size_t at = slash == 0 ? 0 : slash - 1;
    // Three characters must be available from that point: \"5/\" and \"/2\" pass the slash test
    // but are too short and stop here.
    if (at + 3 <= input.size()) {
      std::string number = input;
      const std::string fraction = number.substr(at, 3);
      number.erase(at, 3);
      CVariantCopy copyHeld(list, candidate);
      CParseCandidate& copy = *copyHeld;
      copy.derived = 1;
      CPhoneticTokenGroup primary;
      // A fraction alone (1/2) gets no empty number word in front.
      if (!number.empty()) primary.AddToken(MakeToken(number));
      primary.AddToken(MakeToken(fraction));
      copy.SetPrimaryGroup(primary);
      AddWithSplitVariants(copyHeld, list);
    }
  }

  // Stray punctuation.
  // A word of punctuation only would leave an empty number word.
  std::string stripped = input;
  if (StripNonAlnumEnds(stripped) && !stripped.empty()) {
    CVariantCopy copyHeld(list, candidate);
    CParseCandidate& copy = *copyHeld;
    copy.derived = 1;
    copy.SetPrimaryGroup(GroupOf(MakeToken(stripped)));
    AddWithSplitVariants(copyHeld, list);
  }

  // A directional glued to the end.
  if (AnyCandidate(list, HasPreDirectional)) return;
  const CSemanticStringTable* table = Table();
  if (table == nullptr) return;
  std::string text = word.GetText();
  const CSplitWord split = SplitAtClassWord(*table, text, SplitClass::Directional);
  // A word that is a directional and nothing else has no number to keep.
  if (split.token.GetText().empty() || split.atFront || split.remaining.empty()) return;
  // What is left has to serve as the house number, so a remainder that begins with a letter is
  // refused.
  if (ascii::IsLetter(split.remaining[0])) return;
  CVariantCopy copyHeld(list, candidate);
  CParseCandidate& copy = *copyHeld;
  copy.derived = 1;
  copy.SetPrimaryGroup(GroupOf(MakeToken(split.remaining)));
  // The directional becomes the first word of the street group; preDirectionalGroup itself is not
  // set here.
  copy.streetGroup.PrependToken(split.token);
  AddWithSplitVariants(copyHeld, list);
}

// Reads the first street word as the house number when the candidate has no primary at all. The
// word is moved, not copied: it leaves the street, which becomes empty if it was the only word.
void CTokenRuleOptions::PrimaryFromNumberWord(const CParseCandidate& candidate, CParseCandidateList& list) {
  if (!candidate.primaryGroup.IsEmpty() || candidate.streetGroup.IsEmpty()) return;
  const CParseToken& first = candidate.streetGroup.GetAt(0);
  if (!first.IsNumberOrOrdinal()) return;
  std::string digits;
  // The spelled-out reading is tried first and the number-word conversion only when that fails. If
  // both leave digits empty, no variant is offered.
  if (!SpelledTokenText(first, digits)) digits = NumberWordToDigits(first.GetText());
  if (digits.empty()) return;
  CVariantCopy copyHeld(list, candidate);
  CParseCandidate& copy = *copyHeld;
  copy.derived = 1;
  copy.SetPrimaryGroup(GroupOf(MakeToken(digits)));
  copy.streetGroup.RemoveTokenAt(0);
  AddWithSplitVariants(copyHeld, list);
}

// Turns a decimal house number into a number and a fraction word: \"123.5\" has its dot at 3 and
// becomes \"123\" followed by \"1/2\". A decimal part not listed in kDecimalFractions leaves the
// candidate as it is.
void CTokenRuleOptions::PrimaryDecimalFraction(const CParseCandidate& candidate, CParseCandidateList& list) {
  if (candidate.primaryGroup.GetCount() != 1) return;
  const CParseToken& word = candidate.primaryGroup.GetAt(0);
  if (!IsAllDigitsToken(word)) return;
  const std::string& input = word.GetInputText();
  const std::size_t dot = input.find('.');
  // At least one character is needed on each side of the dot, so that neither the number word nor
  // the fraction comes out empty.
  if (dot == std::string::npos || dot < 1 || dot == input.size() - 1) return;
  const std::optional<std::string> fraction = DecimalFraction(std::string_view(input).substr(dot));
  if (!fraction) return;
  CVariantCopy copyHeld(list, candidate);
  CParseCandidate& copy = *copyHeld;
  copy.derived = 1;
  CPhoneticTokenGroup primary;
  primary.AddToken(MakeToken(input.substr(0, dot)));
  primary.AddToken(MakeToken(*fraction));
  copy.SetPrimaryGroup(primary);
  AddWithSplitVariants(copyHeld, list);
}

// Finds the house number behind leading words that are not part of the street. With no primary,
// \"GREEN HOUSE 12 ELM\" has its number at index 2: GREEN and HOUSE become extra words, 12 the
// primary and ELM the street, provided both leading words are plain street words.
void CTokenRuleOptions::PrimaryFromNumberInStreet(const CParseCandidate& candidate, CParseCandidateList& list) {
  const CPhoneticTokenGroup& street = candidate.streetGroup;
  if (candidate.HasPrimaryNumber() || !candidate.suffixGroup.IsEmpty() || !candidate.extraWords.IsEmpty() ||
      street.GetCount() <= 2) {
    return;
  }
  const int i = street.FindToken(IsAllDigitsToken, 0);
  // One to three words must stand before the number and at least one after it, otherwise there
  // would be nothing to set aside or no street left. Only the first all-digit word is considered;
  // if it fails, a later one is not tried.
  if (i < 1 || i > 3 || i == street.GetCount() - 1) return;
  const CParseToken& before = street.GetAt(i - 1);
  // A number right after a highway or rural word, or after a word with one of these two ids, stays
  // in the street, where it belongs to the word before it.
  if (IsHighwayOrRural(before) || IdIs(before.GetEffectiveId(), {224, 2318})) return;
  // Word 0 is tested before the copy is made, which spares the copy for the commonest refusal; the
  // loop below tests the remaining leading words.
  if (!IsPlainStreetWord(street.GetAt(0))) return;
  CVariantCopy copyHeld(list, candidate);
  CParseCandidate& copy = *copyHeld;
  copy.derived = 1;
  copy.SetPrimaryGroup(GroupOf(street.GetAt(i)));
  for (int k = 0; k < i; ++k) {
    // Leaving here abandons the half-built copy: it has not yet been given to
    // AddWithSplitVariants.
    if (!IsPlainStreetWord(street.GetAt(k))) return;
    copy.AddExtraWord(street.GetAt(k));
  }
  CPhoneticTokenGroup rest;
  // The last index of AppendRange is inclusive, and the test on i above guarantees that the range
  // holds at least one word.
  rest.AppendRange(street, i + 1, street.GetCount() - 1);
  copy.SetStreetGroup(rest);
  AddWithSplitVariants(copyHeld, list);
}

// Offers the street without its last word when that is a city word. It applies only when nothing
// was read after the street name (suffix, post-directional, unit or extra word), and the street
// must have another word to keep.
void CTokenRuleOptions::DropTrailingCityWord(const CParseCandidate& candidate, CParseCandidateList& list) {
  const CPhoneticTokenGroup& street = candidate.streetGroup;
  if (!candidate.suffixGroup.IsEmpty() || !candidate.extraWords.IsEmpty() ||
      !candidate.postDirectionalGroup.IsEmpty() || !candidate.units.empty() || street.GetCount() <= 1 ||
      !IsCityWord(street.GetLastToken())) {
    return;
  }
  // Here the first word would be left as the whole street name, and a possible directional or LAKE
  // is not accepted as one. In longer streets the remaining words are not examined.
  if (street.GetCount() == 2) {
    const CParseToken& first = street.GetAt(0);
    if (first.HasClassBit(WordClass::MayBeDirectional) || first.GetText() == "LAKE") return;
  }
  CVariantCopy copyHeld(list, candidate);
  CParseCandidate& copy = *copyHeld;
  copy.derived = 1;
  copy.streetGroup.RemoveTokenAt(street.GetCount() - 1);
  AddWithSplitVariants(copyHeld, list);
}

// Replaces the only street word by its full form from the height table. Streets of two words go
// through ExpandStreetAbbreviation instead, which uses other tables.
void CTokenRuleOptions::ExpandSingleWordStreet(const CParseCandidate& candidate, CParseCandidateList& list) {
  if (candidate.streetGroup.GetCount() != 1) return;
  // The row is written with the full word first ("HEIGHT", "HTS").
  const std::optional<std::string> full = Replacement(heightAbbreviation, candidate.streetGroup.GetAt(0), true);
  if (!full) return;
  CVariantCopy copyHeld(list, candidate);
  CParseCandidate& copy = *copyHeld;
  copy.derived = 1;
  copy.SetStreetGroup(GroupOf(MakeToken(*full)));
  AddWithSplitVariants(copyHeld, list);
}

void CTokenRuleOptions::ExpandStreetAbbreviation(const CParseCandidate& candidate, CParseCandidateList& list) {
  const CPhoneticTokenGroup& street = candidate.streetGroup;
  if (street.GetCount() != 2) return;
  // A match on the first word settles the rule: the second word is then not looked up in the
  // suffix expansions, so one call never changes both words.
  if (const std::optional<std::string> full = Replacement(mountAbbreviations, street.GetAt(0))) {
    CVariantCopy copyHeld(list, candidate);
    CParseCandidate& copy = *copyHeld;
    copy.derived = 1;
    copy.SetStreetGroup(Replaced(street, 0, MakeToken(*full)));
    copyHeld.Offer();
    return;
  }
  // From here on the second word is the one to expand, and only after a first word of three or
  // more characters.
  if (street.GetAt(0).GetInputText().size() <= 2) return;
  const std::optional<std::string> full = SuffixExpansions().Find(street.GetAt(1));
  // ST as the second word is expanded only if the candidate already has a suffix. Without one, ST
  // may be the street's suffix itself, so it is left as typed.
  if (!full || (street.GetAt(1).InputTextIs("ST") && candidate.suffixGroup.IsEmpty())) return;
  CVariantCopy copyHeld(list, candidate);
  CParseCandidate& copy = *copyHeld;
  copy.derived = 1;
  copy.SetStreetGroup(Replaced(street, 1, MakeToken(*full)));
  copyHeld.Offer();
}

// The reverse of the expansions: the second word of a two-word street is replaced by its short
// form. The first word needs three or more characters, as in ExpandStreetAbbreviation.
void CTokenRuleOptions::AbbreviateParkWord(const CParseCandidate& candidate, CParseCandidateList& list) {
  const CPhoneticTokenGroup& street = candidate.streetGroup;
  if (street.GetCount() != 2 || street.GetAt(0).GetInputText().size() <= 2) return;
  const std::optional<std::string> shortWord = Replacement(parkAbbreviations, street.GetAt(1));
  if (!shortWord) return;
  CVariantCopy copyHeld(list, candidate);
  CParseCandidate& copy = *copyHeld;
  // Set to 0 here, whereas the expansion rules above set 1.
  copy.derived = 0;
  copy.SetStreetGroup(Replaced(street, 1, MakeToken(*shortWord)));
  copyHeld.Offer();
}

// Writes out RD between a word and a number, so \"COUNTY RD 12\" becomes \"COUNTY ROAD 12\". The
// street must have exactly three words with the number last.
void CTokenRuleOptions::NumberedRoadWord(const CParseCandidate& candidate, CParseCandidateList& list) {
  const CPhoneticTokenGroup& street = candidate.streetGroup;
  if (street.GetCount() != 3 || !IsAllDigitsToken(street.GetAt(2)) || !street.GetAt(1).InputTextIs("RD")) return;
  CVariantCopy copyHeld(list, candidate);
  CParseCandidate& copy = *copyHeld;
  copy.derived = 1;
  copy.SetStreetGroup(Replaced(street, 1, MakeToken("ROAD")));
  copyHeld.Offer();
}

// Handles a lone letter between the house number and the street, as in \"123 B MAIN\". The letter
// always leaves the street; it is then glued to the number (123B) and, depending on the units,
// also offered as a unit number.
void CTokenRuleOptions::LetterAfterPrimary(const CParseCandidate& candidate, CParseCandidateList& list) {
  const CPhoneticTokenGroup& street = candidate.streetGroup;
  if (candidate.preDirectionalId != -1 || candidate.primaryGroup.GetCount() != 1 ||
      !IsAllDigitsToken(candidate.primaryGroup.GetAt(0)) || street.GetCount() < 2) {
    return;
  }
  const CParseToken& h = street.GetAt(0);
  const CParseToken& second = street.GetAt(1);
  // A letter that may be a directional is left to the street, so \"123 N MAIN\" gets no variant if
  // N is classed that way.
  if (h.GetInputText().size() != 1 || !IsSingleLetter(h) || h.HasClassBit(WordClass::MayBeDirectional)) return;
  // The word after the letter must be able to begin the street name by itself once the letter is
  // gone.
  if (IsSingleLetter(second) || second.HasClassBit(WordClass::MayBeDirectional) ||
      second.HasClassBit(WordClass::MayBeSuffix) || second.HasClassBit(WordClass::Unit)) {
    return;
  }
  if (h.GetText() == "I" && IsAllDigitsToken(second)) return;

  // The shared starting point of the readings below, with the letter already removed from the
  // street. It is never offered itself, since that reading would lose the letter.
  CVariantCopy baseHeld(list, candidate);
  CParseCandidate& base = *baseHeld;
  base.derived = 1;
  base.streetGroup.RemoveTokenAt(0);
  {
    CVariantCopy copyHeld(list, base);
    CParseCandidate& copy = *copyHeld;
    copy.SetPrimaryGroup(GroupOf(MakeToken(candidate.primaryGroup.GetAt(0).GetInputText() + h.GetInputText())));
    copy.marks[3] = 1;
    AddWithSplitVariants(copyHeld, list);
  }
  // A single unit with a designator but no number takes the letter as its number. This case and
  // the empty-units case below exclude each other, and with two or more units only the glued
  // number is offered.
  if (candidate.units.size() == 1) {
    const CParsedUnit& unit = candidate.units.front();
    if (unit.numberWords.IsEmpty() && !unit.designator.IsEmpty() && unit.designator.GetAt(0).IsPlainUnitDesignator()) {
      CVariantCopy copyHeld(list, base);
      CParseCandidate& copy = *copyHeld;
      CParsedUnit numbered = unit;
      // The letter comes from the original candidate's street, which is unchanged; base no longer
      // holds it.
      numbered.SetNumberToken(h);
      copy.units.front() = numbered;
      AddWithSplitVariants(copyHeld, list);
    }
  }
  if (candidate.units.empty()) {
    CVariantCopy copyHeld(list, base);
    CParseCandidate& copy = *copyHeld;
    CParsedUnit unit;
    unit.SetDesignatorToken(MakeToken("#"), -1);
    unit.SetNumberToken(h);
    copy.AddUnitFront(unit);
    copy.marks[5] = 1;
    AddWithSplitVariants(copyHeld, list);
  }
}

// Offers up to two readings of a number or letter at the end of the street: as the number of a
// \"#\" unit, and as an extra word. All the refusals come before the first copy, so either the
// extra-word reading is offered or nothing is.
void CTokenRuleOptions::TrailingNumberAsUnit(const CParseCandidate& candidate, CParseCandidateList& list) {
  if (alternativeForms) return;
  const CPhoneticTokenGroup& street = candidate.streetGroup;
  if (!candidate.suffixGroup.IsEmpty() || !candidate.postDirectionalGroup.IsEmpty() || !candidate.units.empty() ||
      street.GetCount() < 2) {
    return;
  }
  // The street's own words first: the primary's text is made only for a
  // street that ends in a number or a letter.
  const CParseToken& last = street.GetLastToken();
  if (!(IsAllDigitsToken(last) || IsSingleLetter(last)) || last.IsSingleLetterDirection()) return;
  const std::string primaryText = candidate.primaryGroup.GetText(' ');
  // Besides demanding a usable house number, this guarantees that the primary group has a word,
  // which the GetAt(0) on the next line depends on.
  if (!(ascii::AnyDigit(primaryText) || ascii::AnyLetter(primaryText))) return;
  if (candidate.primaryGroup.GetAt(0).GetInputText().find('-') != std::string::npos) return;
  const CParseToken& prev = street.GetAt(street.GetCount() - 2);
  // After a unit word or a hash sign the last word already has its designator, so it gets no
  // second one.
  if (prev.HasClassBit(WordClass::Unit) || IsHashToken(prev)) return;
  if (!prev.HasClassBit(WordClass::MayBeSuffix) && prev.GetSemanticId() == -1 && IsUnitLike(prev)) return;
  if (prev.HasClassBit(WordClass::MayBeDirectional)) return;
  CPhoneticTokenGroup rest = street;
  rest.RemoveTokenAt(rest.GetCount() - 1);
  // If the street without its last word is a numbered route name, the last word is left where it
  // is.
  if (IsNumberedRouteName(rest)) return;

  // A last word that repeats the house number is not taken for a unit: \"120 MAIN 120\" gets only
  // the extra-word reading below. A single character is exempt, so \"5 MAIN 5\" gets both.
  if (primaryText != last.GetInputText() || last.GetInputText().size() == 1) {
    CVariantCopy copyHeld(list, candidate);
    CParseCandidate& copy = *copyHeld;
    copy.derived = 0;
    copy.SetStreetGroup(rest);
    CParsedUnit unit;
    unit.SetDesignatorToken(MakeToken("#"), -1);
    unit.SetNumberToken(last);
    copy.AddUnitFront(unit);
    AddWithSplitVariants(copyHeld, list);
  }
  CVariantCopy copyHeld(list, candidate);
  CParseCandidate& copy = *copyHeld;
  copy.derived = 0;
  copy.SetStreetGroup(rest);
  copy.AddExtraWordIfAlphanumeric(last);
  AddWithSplitVariants(copyHeld, list);
}

// Reads a house number such as \"12-B\" in two ways: joined as 12B, and as number 12 with unit #
// B. The second is offered only if the candidate has no unit yet.
void CTokenRuleOptions::HyphenLetterPrimary(const CParseCandidate& candidate, CParseCandidateList& list) {
  if (candidate.primaryGroup.GetCount() != 1) return;
  const std::string& input = candidate.primaryGroup.GetAt(0).GetInputText();
  const std::size_t dash = input.find('-');
  // The size test demands exactly one character after the first hyphen: \"12-B\" has it at 2 and
  // size 4. \"1-2-B\" has it at 1 and size 5 and is refused. With at least three characters in
  // all, the part before the hyphen can't be empty.
  if (input.size() < 3 || !ascii::AnyDigit(input) || !ascii::AnyLetter(input) || dash == std::string::npos ||
      input.size() != dash + 2) {
    return;
  }
  const std::string digits = input.substr(0, dash);
  const std::string letter = input.substr(dash + 1);
  if (!ascii::IsDigitWord(digits) || !ascii::IsLetter(letter[0])) return;

  const CPhoneticTokenGroup& street = candidate.streetGroup;
  const bool suffixFree = candidate.suffixGroup.IsEmpty();
  // One- and two-word streets are refused when their last word may be a directional, or may be a
  // suffix while the candidate has no suffix of its own. TH as the first word is refused as well.
  // Longer streets are not checked.
  if (street.GetCount() == 1) {
    const CParseToken& only = street.GetAt(0);
    if (only.HasClassBit(WordClass::MayBeDirectional) || (only.HasClassBit(WordClass::MayBeSuffix) && suffixFree) ||
        only.InputTextIs("TH")) {
      return;
    }
  } else if (street.GetCount() == 2) {
    const CParseToken& second = street.GetAt(1);
    if (second.HasClassBit(WordClass::MayBeDirectional) ||
        (second.HasClassBit(WordClass::MayBeSuffix) && suffixFree) || street.GetAt(0).InputTextIs("TH")) {
      return;
    }
  }

  {
    CVariantCopy copyHeld(list, candidate);
    CParseCandidate& copy = *copyHeld;
    copy.derived = 1;
    copy.SetPrimaryGroup(GroupOf(MakeToken(digits + letter)));
    copy.marks[2] = 1;
    AddWithSplitVariants(copyHeld, list);
  }
  if (candidate.units.empty()) {
    CVariantCopy copyHeld(list, candidate);
    CParseCandidate& copy = *copyHeld;
    copy.derived = 1;
    copy.SetPrimaryGroup(GroupOf(MakeToken(digits)));
    CParsedUnit unit;
    unit.SetDesignatorToken(MakeToken("#"), -1);
    unit.SetNumberToken(MakeToken(letter));
    copy.AddUnitFront(unit);
    copy.marks[4] = 1;
    AddWithSplitVariants(copyHeld, list);
  }
}

// Removes every hyphen from the second word of a two-word street whose first word has this id:
// \"A-12\" becomes \"A12\". The word must hold both a digit and a letter, so \"12-14\" stays as it
// is.
void CTokenRuleOptions::JoinHyphenatedRouteNumber(const CParseCandidate& candidate, CParseCandidateList& list) {
  const CPhoneticTokenGroup& street = candidate.streetGroup;
  if (street.GetCount() != 2 || street.GetAt(0).GetEffectiveId() != 224) return;
  const std::string& second = street.GetAt(1).GetInputText();
  if (second.find('-') == std::string::npos || !ascii::AnyDigit(second) || !ascii::AnyLetter(second)) return;
  std::string joined = second;
  joined.erase(std::remove(joined.begin(), joined.end(), '-'), joined.end());
  CVariantCopy copyHeld(list, candidate);
  CParseCandidate& copy = *copyHeld;
  copy.derived = 1;
  copy.SetStreetGroup(Replaced(street, 1, MakeToken(joined)));
  AddWithSplitVariants(copyHeld, list);
}

// Glues a final single letter to the number before it, if a highway name or road word precedes
// them: \"HIGHWAY 12 A\" becomes \"HIGHWAY 12A\". Any words further to the front are kept.
void CTokenRuleOptions::JoinRouteNumberLetter(const CParseCandidate& candidate, CParseCandidateList& list) {
  const CPhoneticTokenGroup& street = candidate.streetGroup;
  const int n = street.GetCount();
  if (n <= 2 || !IsSingleLetter(street.GetAt(n - 1)) || !IsAllDigitsToken(street.GetAt(n - 2))) return;
  const CParseToken& third = street.GetAt(n - 3);
  if (!third.IsHighwayName() && !third.IsRoadWord()) return;
  CPhoneticTokenGroup joined;
  joined.AppendRange(street, 0, n - 3);
  joined.AddToken(MakeToken(street.GetAt(n - 2).GetInputText() + street.GetAt(n - 1).GetInputText()));
  CVariantCopy copyHeld(list, candidate);
  CParseCandidate& copy = *copyHeld;
  copy.derived = 1;
  copy.SetStreetGroup(joined);
  AddWithSplitVariants(copyHeld, list);
}

// Separates a suffix and a two-letter directional typed as one word: \"AVENW\" ends in NW and
// leaves AVE, which must be a possible suffix. The rule does nothing once any candidate in the
// list has a suffix or a post-directional.
void CTokenRuleOptions::SplitSuffixPostDirectional(const CParseCandidate& candidate, CParseCandidateList& list) {
  if (AnyCandidate(list, HasSuffixOrPostDirectional)) return;
  const CPhoneticTokenGroup& street = candidate.streetGroup;
  if (street.GetCount() <= 1) return;
  const CParseToken& last = street.GetLastToken();
  const std::string& text = last.GetText();
  // Only a word without a semantic id is split, so a known word that happens to end in these
  // letters stays whole. Four characters leave at least two for the suffix.
  if (last.GetSemanticId() != -1 || text.size() < 4) return;
  const std::string ending = text.substr(text.size() - 2);
  if (ending != "NE" && ending != "NW" && ending != "SE" && ending != "SW") return;
  const CParseToken suffix = MakeToken(text.substr(0, text.size() - 2));
  if (!suffix.HasClassBit(WordClass::MayBeSuffix)) return;
  const CParseToken directional = MakeToken(ending);
  CVariantCopy copyHeld(list, candidate);
  CParseCandidate& copy = *copyHeld;
  copy.derived = 0;
  copy.streetGroup.RemoveTokenAt(street.GetCount() - 1);
  copy.SetSuffix(GroupOf(suffix), suffix.GetEffectiveId());
  copy.SetPostDirectional(GroupOf(directional), directional.GetEffectiveId());
  AddWithSplitVariants(copyHeld, list);
}

// Restores a decimal point typed as a space: \"ROUTE 12 5\" becomes \"ROUTE 12.5\". The part
// before the point may also be a single letter.
void CTokenRuleOptions::JoinDecimalRouteNumber(const CParseCandidate& candidate, CParseCandidateList& list) {
  const CPhoneticTokenGroup& street = candidate.streetGroup;
  const int n = street.GetCount();
  if (n <= 2) return;
  const CParseToken& last = street.GetAt(n - 1);
  const CParseToken& second = street.GetAt(n - 2);
  const CParseToken& third = street.GetAt(n - 3);
  if (!IsAllDigitsToken(last) || !(IsAllDigitsToken(second) || IsSingleLetter(second))) return;
  // With a further number or letter in front it would be unclear which two belong together, so
  // such a run is left alone.
  if (IsAllDigitsToken(third) || IsSingleLetter(third)) return;
  CPhoneticTokenGroup joined;
  joined.AppendRange(street, 0, n - 3);
  joined.AddToken(MakeToken(second.GetInputText() + "." + last.GetInputText()));
  CVariantCopy copyHeld(list, candidate);
  CParseCandidate& copy = *copyHeld;
  copy.derived = 1;
  copy.SetStreetGroup(joined);
  copyHeld.Offer();
}

// Takes known words off the front of the last street word in the order suffix, directional, unit
// designator, and puts them back as separate words. A class is skipped if the list is already
// flagged as having it.
void CTokenRuleOptions::PeelGluedLastWord(const CParseCandidate& candidate, CParseCandidateList& list) {
  const CPhoneticTokenGroup& street = candidate.streetGroup;
  if (street.IsEmpty()) return;
  const CParseToken& last = street.GetLastToken();
  // A word that already has a meaning of its own is not taken apart, unless it is an alias.
  if (!last.IsAlias() && last.GetSemanticId() != -1) return;
  std::string rest = last.GetText();
  CPhoneticTokenGroup peeled;
  if (list.hasSuffix == 0) AppendClassPrefix(peeled, rest, 7);
  // Counted before the other classes are added, so that the suffix words can be told from what
  // follows them in peeled. afterSuffix is saved at the same point.
  const int suffixes = peeled.GetCount();
  const std::string afterSuffix = rest;
  if (list.hasPostDirectional == 0) AppendClassPrefix(peeled, rest, 9);
  if (list.hasUnit == 0) AppendClassPrefix(peeled, rest, 8);
  if (peeled.IsEmpty()) return;
  // An empty rest counts as kept, because the peeled words then account for the whole typed word.
  bool restKept = rest.empty();
  if (!rest.empty()) {
    const CParseToken restToken = MakeToken(rest);
    // The rest survives if it is a known word or if it follows a possible unit designator, whose
    // number it may be: with ST and APT peeled from \"STAPT5\", the 5 is kept although it is no
    // known word.
    if ((!restToken.IsAlias() && restToken.GetSemanticId() != -1) ||
        peeled.GetLastToken().IsPossibleUnitDesignator()) {
      peeled.AddToken(restToken);
      restKept = true;
    }
  }
  // A directional or designator read from the middle of a word whose end is
  // no word at all ("STREETWISE": STREET, W and ISE) is no reading of its
  // own: the suffix is peeled, and the rest of the word is dropped with it.
  if (!restKept && suffixes > 0 && peeled.GetCount() > suffixes) {
    CPhoneticTokenGroup suffixOnly;
    suffixOnly.AppendRange(peeled, 0, suffixes - 1);
    peeled = suffixOnly;
    rest = afterSuffix;
  }
  CVariantCopy copyHeld(list, candidate);
  CParseCandidate& copy = *copyHeld;
  copy.derived = 0;
  // Records that text was lost, and whether it followed a peeled suffix or came straight from the
  // street word.
  if (!restKept) copy.droppedText = suffixes > 0 ? DroppedText::Suffix : DroppedText::Street;
  // The index is taken from the candidate's street, which still has the glued word; the peeled
  // words then go in its place at the end.
  copy.streetGroup.RemoveTokenAt(street.GetCount() - 1);
  copy.streetGroup.AppendRange(peeled, 0, peeled.GetCount() - 1);
  copy.AddSplitVariants(list);
  // The two further rules run on the copy, after the peeled words are in its street, so they see
  // the separated words and not the glued one.
  GluedUnitDesignator(copy, list);
  SuffixFromLastWord(copy, list);
}

// Reads a letter O as zero in an ordinal at the start of the street: \"1OTH\" becomes \"10TH\".
// Both upper and lower case are replaced, throughout the word.
void CTokenRuleOptions::RepairOrdinalZero(const CParseCandidate& candidate, CParseCandidateList& list) {
  if (candidate.streetGroup.IsEmpty()) return;
  // Read on the word itself first: only a word of three or more characters
  // that starts with a digit and holds a letter O has an O to read as zero.
  const std::string_view typed = TrimmedView(candidate.streetGroup.GetAt(0).GetInputText());
  if (typed.size() < 3 || !ascii::IsDigit(typed[0]) || typed.find_first_of("oO") == std::string_view::npos) return;
  std::string text(typed);
  const std::string ending = platform::ToUpperAscii(text.substr(text.size() - 2));
  if (ending != "TH") return;
  std::string before = text;
  const std::string leadingBefore = TakeDigits(before, true);
  std::string corrected = text;
  const int replaced = ReplaceChar(corrected, 'o', '0') + ReplaceChar(corrected, 'O', '0');
  if (replaced == 0) return;
  std::string after = corrected;
  const std::string leadingAfter = TakeDigits(after, true);
  // At most nine digits are kept, so that std::stoll below can't overflow on a long run of digits.
  const std::string digits = leadingBefore.substr(0, 9);
  // The change must lengthen the leading number. \"1OTH\" goes from 1 to 10 and is offered;
  // \"12XOTH\" has 12 before and after, so the O was not part of the number and the rule stops. A
  // leading number of zero is let through even when unchanged.
  if (leadingAfter == leadingBefore && !digits.empty() && std::stoll(digits) != 0) return;
  CVariantCopy copyHeld(list, candidate);
  CParseCandidate& copy = *copyHeld;
  copy.SetStreetGroup(Replaced(candidate.streetGroup, 0, MakeToken(corrected)));
  AddWithSplitVariants(copyHeld, list);
}

}  // namespace AddressMatching::Parsing
