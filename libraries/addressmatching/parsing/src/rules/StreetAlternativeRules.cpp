// The alternatives mode of the street rules: other readings of the words at
// the edges of the street name (the last word as suffix, post-directional or
// unit, the first as pre-directional or unit, words after the suffix as
// extra words, a designator glued into a word). Most rules act only while no
// reading of the list has the part they would create.

#include <memory>
#include <utility>

#include "parsing/LookupLists.h"
#include "parsing/TokenRuleOptions.h"
#include "parsing/WordIds.h"
#include "parsing/WordSplitting.h"
#include "platform/ascii.h"
#include "rules/RuleSupport.h"

namespace ascii = platform::ascii;

namespace AddressMatching::Parsing {

using namespace rules;

namespace {

// Unknown words taken off the end of one street. Each word taken makes a
// reading of the words before it (and its split variants), so a street of
// thousands of unknown words would make thousands of readings of thousands
// of words, quadratic in time and memory; real streets end in a few.
constexpr int kMaxStrippedTailWords = 16;

bool IsDirectionalWord(const CParseToken& token) { return token.HasClassBit(WordClass::MayBeDirectional); }
bool IsSuffixWord(const CParseToken& token) { return token.HasClassBit(WordClass::MayBeSuffix); }

// The street words without punctuation-only words.
CPhoneticTokenGroup FilteredStreet(const CParseCandidate& candidate) {
  // Kept words are added as shared tokens. Positions in the result can differ from those in the
  // candidate's street, so an index found in one must not be used in the other.
  CPhoneticTokenGroup out;
  const CPhoneticTokenGroup& street = candidate.streetGroup;
  for (int i = 0; i < street.GetCount(); ++i) {
    if (!street.GetAt(i).IsIgnorablePunctuation()) out.AddToken(street.GetSharedAt(i));
  }
  return out;
}

// The split variants of the reading itself, marked not derived.
void AddUnderivedSplitVariants(const CParseCandidate& candidate, CParseCandidateList& list) {
  candidate.AddSplitVariantsMarked(list, 0);
}

// Works on a copy, so callers may go on reading a reference to the last word of the group they
// passed in. An empty group comes back empty.
CPhoneticTokenGroup WithoutLast(const CPhoneticTokenGroup& group) {
  CPhoneticTokenGroup out = group;
  if (!out.IsEmpty()) out.RemoveTokenAt(out.GetCount() - 1);
  return out;
}

// The suffix id of a joined suffix word: its own when it is a suffix word,
// else that of the suffix list's standard form; -1 when neither.
int JoinedSuffixId(const CParseToken& joined) {
  // The word's own id goes before the lookup. The looked-up standard form still needs the loaded
  // table to get an id, so this can also end in -1 after a match.
  if (IsSuffixWord(joined)) return joined.GetEffectiveId();
  std::string standard;
  if (GetTokenSuffixLookupList().FindSimilar(joined.GetText(), standard)) return TextClassId(standard, 7);
  return -1;
}

}  // namespace

// Moves the one or two words behind the last suffix word to the extra words, which leaves that
// suffix word at the end of the street for the split variants to read. The result tells whether
// the list took the moved reading; its split variants are offered either way.
bool CTokenRuleOptions::TrailingWordToExtras(const CParseCandidate& candidate, CParseCandidateList& list) {
  // The filtered street has at most the street's words.
  if (list.hasSuffix != 0 || candidate.streetGroup.GetCount() < 3) return false;
  CPhoneticTokenGroup street = FilteredStreet(candidate);
  const int n = street.GetCount();
  // Checked again because dropping punctuation words may have left fewer than three.
  if (n < 3) return false;
  int g = -1;
  // Searches from the end, so with two suffix words in the street the later one counts.
  for (int i = n - 1; i >= 0 && g == -1; --i) {
    if (IsSuffixWord(street.GetAt(i))) g = i;
  }
  // Refuses both no suffix word (-1) and a suffix word in front (0): at least one word must stay
  // before it as the name.
  if (g < 1) return false;
  // Held: the words are read after the street gives them up.
  const SharedToken lastHeld = street.GetSharedAt(n - 1);
  const SharedToken prevHeld = street.GetSharedAt(n - 2);
  const CParseToken& last = *lastHeld;
  const CParseToken& prev = *prevHeld;
  // A last word that shortens a suffix ("CRT" for COURT) stays in the
  // street, for the suffix rule to read: the suffix word before it is then a
  // word of the street's name ("UNION CREEK CHERRY CRT").
  if (!IsCityWord(last) && GetTokenSuffixLookupList().IsShorteningOfMember(last.GetText())) return false;
  // With n = 4, a suffix at index 2 leaves one word behind it (lastOnly), and one at index 1
  // leaves two (g == n - 3). A suffix word that is itself last fits neither case and is refused
  // below.
  const bool lastOnly = g == n - 2;
  if (lastOnly) {
    if (!IsCityWord(last) && !(IsPlainStreetWord(last) && !IsSuffixLike(last.GetText()))) return false;
  } else if (!(g == n - 3 && IsPlainStreetWord(prev) &&
               (IsPlainStreetWord(last) || last.HasClassBit(WordClass::MayBeState)))) {
    return false;
  }
  // The reading is copied only once the rule applies.
  CVariantCopy copyHeld(list, candidate);
  CParseCandidate& copy = *copyHeld;
  if (lastOnly) {
    copy.AddExtraWordIfAlphanumeric(last);
    street.RemoveTokenAt(n - 1);
    // A lone unit with the designator Unit and no number is dissolved when the word is one of
    // these three: the word does not serve as its number, and "UNIT" itself becomes an extra word.
    if (copy.units.size() == 1 && copy.units.front().numberWords.IsEmpty() &&
        copy.units.front().designatorId == WordId::Unit &&
        (last.InputTextIs("WHITE") || last.InputTextIs("LEFT") || last.InputTextIs("LIC"))) {
      copy.units.clear();
      copy.AddExtraWord(MakeToken("UNIT"));
    }
  } else {
    // In the order the input writes them, so that a line that keeps them
    // keeps them as written.
    copy.AddExtraWordIfAlphanumeric(prev);
    copy.AddExtraWordIfAlphanumeric(last);
    // The higher index goes first; removing n - 2 first would shift the last word down and leave n
    // - 1 past the end.
    street.RemoveTokenAt(n - 1);
    street.RemoveTokenAt(n - 2);
  }
  copy.SetStreetGroup(street);
  // Add rather than Offer, because the copy is read again on the next line whether or not the list
  // took it.
  const bool added = list.Add(copy);
  copy.AddSplitVariants(list);
  return added;
}

// Works in two ways. If the reading already has units, the last street word can supply the missing
// designator for them; if it has none, a new unit is built from the two halves of the last word.
void CTokenRuleOptions::GluedUnitDesignator(const CParseCandidate& candidate, CParseCandidateList& list) {
  if (candidate.streetGroup.IsEmpty()) return;
  const CParseToken& last = candidate.streetGroup.GetLastToken();
  const CSemanticStringTable* table = Table();

  if (!candidate.units.empty()) {
    if (candidate.HasUnitWithDesignatorWords()) return;
    std::string standard;
    // The whole word is tried as a designator before it is split, and a match ends the rule.
    if (GetTokenUnitLookupList().FindSimilar(last.GetText(), standard)) {
      CVariantCopy copyHeld(list, candidate);
      CParseCandidate& copy = *copyHeld;
      copy.derived = 0;
      copy.MakeLastStreetWordDesignator(TextClassId(standard, 8));
      AddWithSplitVariants(copyHeld, list);
      return;
    }
    if (table == nullptr) return;
    std::string rest = last.GetText();
    const CSplitWord split = SplitAtClassWord(*table, rest, SplitClass::UnitDesignator);
    // Here the designator must be the end of the word, next to the unit that already exists; a
    // designator at the front is refused.
    if (split.token.GetText().empty() || split.atFront) return;
    CVariantCopy copyHeld(list, candidate);
    CParseCandidate& copy = *copyHeld;
    copy.derived = 0;
    CPhoneticTokenGroup street = WithoutLast(candidate.streetGroup);
    // The street is rebuilt with the two halves as separate words, the designator last, because
    // the call below turns the last street word into the designator. A last word split into "MAIN"
    // and "APT" leaves MAIN in the street and gives APT to the unit.
    if (!split.remaining.empty()) street.AddToken(MakeToken(split.remaining));
    street.AddToken(split.token);
    copy.SetStreetGroup(street);
    copy.MakeLastStreetWordDesignator(split.token.GetEffectiveId());
    AddWithSplitVariants(copyHeld, list);
    return;
  }

  if (table == nullptr) return;
  std::string text = last.GetText();
  const CSplitWord split = SplitAtClassWord(*table, text, SplitClass::UnitDesignator);
  if (split.token.GetText().empty()) return;
  // Made before the remaining checks; the early returns below hand its storage back to the list
  // through the destructor.
  CVariantCopy copyHeld(list, candidate);
  CParseCandidate& copy = *copyHeld;
  copy.SetStreetGroup(WithoutLast(candidate.streetGroup));
  std::string restText = split.remaining;
  // A dash between designator and number belongs to neither: a remainder of "-5" becomes the unit
  // number "5".
  if (split.atFront && !restText.empty() && restText[0] == '-') restText.erase(0, 1);
  const CParseToken rest = MakeToken(restText);
  CParsedUnit unit;
  unit.SetDesignatorGroup(GroupOf(split.token), split.token.GetEffectiveId());
  if (split.atFront) {
    copy.derived = rest.IsNumberWithShortAlpha() ? 1 : 0;
    const std::string input = platform::ToUpperAscii(last.GetInputText());
    // The plural forms name a building rather than one unit, so what is left of the word is not
    // used as a number. With a primary number they become a unit without a number, otherwise an
    // extra word.
    const bool apartments = input == "APARTMENTS" || input == "APTS";
    if (!apartments) {
      unit.SetNumberToken(rest);
      copy.AddUnitFront(unit);
    } else if (candidate.HasPrimaryNumber()) {
      copy.AddUnitFront(unit);
    } else {
      copy.AddExtraWord(last);
    }
  } else {
    // With the designator at the end, the part before it must look like a number: "5" with "APT"
    // gives unit 5, while a remainder of letters alone is refused.
    if (!rest.ContainsDigit()) return;
    const CPhoneticTokenGroup& street = copy.streetGroup;
    // The copy's street has already lost its last word. What is left must still hold a name, so an
    // empty street or a single directional or suffix word is refused.
    if (street.GetCount() <= 1 &&
        (street.IsEmpty() || IsDirectionalWord(street.GetAt(0)) || IsSuffixWord(street.GetAt(0)))) {
      return;
    }
    copy.derived = 1;
    unit.SetNumberToken(rest);
    copy.AddUnitFront(unit);
  }
  AddWithSplitVariants(copyHeld, list);
}

// Reads a last word made of two unit words around a slash as the designator of the units already
// there. The id comes from the word before the slash; the one after it only has to be a unit word
// too.
void CTokenRuleOptions::SlashDesignatorWord(const CParseCandidate& candidate, CParseCandidateList& list) {
  if (candidate.streetGroup.GetCount() <= 1 || candidate.units.empty()) return;
  const std::string& text = candidate.streetGroup.GetLastToken().GetText();
  const std::size_t length = text.size();
  const std::size_t p = text.find('/');
  // Asks for at least two characters before the slash and one after it: "APT/STE" has length 7 and
  // p = 3, within 2 to 5. The length test comes first, so that length - 2 cannot wrap below zero.
  if (length < 5 || p == std::string::npos || p < 2 || p > length - 2) return;
  const CParseToken before = MakeToken(text.substr(0, p));
  const CParseToken after = MakeToken(text.substr(p + 1));
  if (!before.HasClassBit(WordClass::Unit) || !after.HasClassBit(WordClass::Unit)) return;
  CVariantCopy copyHeld(list, candidate);
  CParseCandidate& copy = *copyHeld;
  copy.MakeLastStreetWordDesignator(UnitIdOf(before));
  AddWithSplitVariants(copyHeld, list);
}

// Tries three readings in turn: the whole last word as a suffix, a suffix glued to it, and the
// longest suffix at its front. The second is tried even when the first gave a reading; the third
// runs only while the list still has no suffix.
void CTokenRuleOptions::SuffixFromLastWord(const CParseCandidate& candidate, CParseCandidateList& list) {
  if (list.hasSuffix != 0) return;
  const CPhoneticTokenGroup& street = candidate.streetGroup;
  const int n = street.GetCount();
  if (n == 0) return;
  const CParseToken& first = street.GetAt(0);
  const CParseToken& last = street.GetLastToken();
  const bool firstIsLetterDirection = first.IsSingleLetterDirection();
  // Streets such as "N 5TH" are complete as they stand: taking the last word as a suffix would
  // leave a bare direction letter as the name. A street of just the direction letter stops here as
  // well.
  if (firstIsLetterDirection && n <= 2 && (last.IsOrdinalText() || IsDirectionalWord(last))) return;

  // The last word is a (misspelt) suffix.
  const bool skipLookup = lineMode == 1 && n == 2 && firstIsLetterDirection && ascii::IsLetterWord(last.GetText()) &&
                          last.GetText().size() >= 4;
  // In line mode 1 a direction letter followed by one word of four or more letters skips the
  // lookup, since that word is all the name there is. A three-letter word is still looked up.
  std::string standard;
  if (!skipLookup && GetTokenSuffixLookupList().FindSimilar(last.GetText(), standard)) {
    CVariantCopy copyHeld(list, candidate);
    CParseCandidate& copy = *copyHeld;
    copy.derived = 0;
    copy.SplitSuffix(TextClassId(standard, 7));
    AddWithSplitVariants(copyHeld, list);
  }

  // A suffix glued to the last word.
  const CSemanticStringTable* table = Table();
  if (table != nullptr) {
    std::string text = last.GetText();
    const CSplitWord split = SplitAtClassWord(*table, text, SplitClass::Suffix);
    if (!split.token.GetText().empty() && !(n == 2 && firstIsLetterDirection && split.atFront)) {
      CVariantCopy copyHeld(list, candidate);
      CParseCandidate& copy = *copyHeld;
      copy.derived = 0;
      copy.SetStreetGroup(WithoutLast(street));
      const CParseToken r = MakeToken(split.remaining);
      const int suffixId = split.token.GetEffectiveId();
      // Keeps direction and ordinal together as the name: "N" with a last word split into "5TH"
      // and "ST" gives the street N 5TH and the suffix ST.
      if (r.IsOrdinalText() && copy.streetGroup.GetCount() == 1 && firstIsLetterDirection) {
        CPhoneticTokenGroup named;
        named.AddToken(first);
        named.AddToken(r);
        copy.SetStreetGroup(named);
        copy.SetSuffix(GroupOf(split.token), suffixId);
        list.Add(copy);
        copy.AddSplitVariants(list);
      } else {
        // The suffix is put at the end of the street just so that SplitSuffix can take it from
        // there. The rest of the word may be added only afterwards, or it would be the last word
        // instead.
        copy.streetGroup.AddToken(split.token);
        copy.SplitSuffix(suffixId);
        const bool longRest = split.remaining.size() > 1;
        bool keep = true;
        // A rest with an id of its own returns to the street on whichever side it stood. An
        // unknown rest returns only if it stood before the suffix and is longer than one
        // character.
        if (!r.IsAlias() && r.GetSemanticId() != -1) {
          copy.streetGroup.AddToken(r);
        } else if (!split.atFront && longRest) {
          copy.streetGroup.AddToken(r);
        } else if (split.atFront && longRest) {
          // An unknown rest behind the suffix becomes an extra word, but not when the reading has
          // a post-directional; then the reading is given up.
          if (!copy.postDirectionalGroup.IsEmpty()) {
            keep = false;
          } else {
            copy.AddExtraWord(r);
          }
        }
        if (keep) {
          // Set for each reading kept here. A one-character unknown rest has been left out by now,
          // and marks[8] stays untouched for it.
          copy.marks[9] = 1;
          if (longRest) copy.marks[8] = 1;
          AddWithSplitVariants(copyHeld, list);
        }
      }
    }
  }

  // The longest suffix at the front of the last word.
  if (list.hasSuffix != 0) return;
  CPhoneticTokenGroup prefix;
  std::string text = last.GetText();
  // On success the prefix holds the suffix found and text what follows it; prefix.GetAt(0) below
  // relies on that success.
  if (!AppendClassPrefix(prefix, text, 7)) return;
  CVariantCopy copyHeld(list, candidate);
  CParseCandidate& copy = *copyHeld;
  copy.derived = 0;
  if (!text.empty()) copy.droppedText = DroppedText::Suffix;
  CPhoneticTokenGroup shortened = WithoutLast(street);
  // The suffix stays as the last street word here, not yet split off; the split variants offered
  // below can read it as the suffix.
  shortened.AddToken(prefix.GetAt(0));
  copy.SetStreetGroup(shortened);
  AddWithSplitVariants(copyHeld, list);
}

void CTokenRuleOptions::PostDirectionalFromLastWord(const CParseCandidate& candidate, CParseCandidateList& list) {
  if (list.hasPostDirectional != 0) return;
  // These variants may already bring a post-directional into the list, which is why the flag is
  // tested again below before a misspelt one is tried.
  AddUnderivedSplitVariants(candidate, list);
  const CPhoneticTokenGroup& street = candidate.streetGroup;
  if (list.hasPostDirectional != 0 || street.GetCount() < 2) return;
  const CParseToken& first = street.GetAt(0);
  if (IsSingleLetter(first) && IsDirectionalWord(first)) return;
  // Taking the last of two words would leave nothing but a directional as the street name.
  if (lineMode == 1 && street.GetCount() == 2 && IsDirectionalWord(first)) return;
  std::string standard;
  if (!GetTokenDirLookupList().FindSimilar(street.GetLastToken().GetText(), standard)) return;
  CVariantCopy copyHeld(list, candidate);
  CParseCandidate& copy = *copyHeld;
  copy.derived = 0;
  copy.SplitPostDirectional(TextClassId(standard, 9));
  AddWithSplitVariants(copyHeld, list);
}

void CTokenRuleOptions::PreDirectionalFromFirstWord(const CParseCandidate& candidate, CParseCandidateList& list) {
  if (list.hasPreDirectional != 0) return;
  AddUnderivedSplitVariants(candidate, list);
  // Tests the list's flag once more, as the variants just offered may have supplied a
  // pre-directional.
  PreDirectionalFromSimilarFirstWord(candidate, list);
}

void CTokenRuleOptions::PreDirectionalFromSimilarFirstWord(const CParseCandidate& candidate,
                                                           CParseCandidateList& list) {
  if (list.hasPreDirectional != 0 || candidate.streetGroup.IsEmpty()) return;
  std::string standard;
  if (!GetTokenDirLookupList().FindSimilar(candidate.streetGroup.GetAt(0).GetText(), standard)) return;
  CVariantCopy copyHeld(list, candidate);
  CParseCandidate& copy = *copyHeld;
  copy.derived = 0;
  copy.SplitPreDirectional(TextClassId(standard, 9));
  AddWithSplitVariants(copyHeld, list);
}

// For a street whose last word is a suffix word in front of the suffix already read. First that
// word moves into the suffix; then, if the suffix words written together have a suffix id, a
// second reading has them as one word, as "PARK" and "WAY" give "PARKWAY".
void CTokenRuleOptions::ExtendSuffix(const CParseCandidate& candidate, CParseCandidateList& list) {
  if (candidate.suffixId == -1 || candidate.streetGroup.IsEmpty()) return;
  const CParseToken& last = candidate.streetGroup.GetLastToken();
  if (!IsSuffixWord(last)) return;
  CVariantCopy copyHeld(list, candidate);
  CParseCandidate& copy = *copyHeld;
  copy.derived = 0;
  copy.SplitSuffix(last.GetEffectiveId());
  list.Add(copy);
  copy.AddSplitVariants(list);
  std::string joined;
  for (const CParseToken& word : copy.suffixGroup.GetTokens()) joined += word.GetInputText();
  const CParseToken j = MakeToken(joined);
  const int id = JoinedSuffixId(j);
  if (id == -1) return;
  // Copied from the first variant, not from the candidate, so the shortened street carries over.
  CVariantCopy furtherHeld(list, copy);
  CParseCandidate& further = *furtherHeld;
  further.SetSuffix(GroupOf(j), id);
  furtherHeld.Offer();
}

// Unlike ExtendSuffix, the last street word need not be a suffix itself; only the joined word must
// have a suffix id. Street "OAK PARK" with suffix "WAY" becomes street "OAK" with suffix
// "PARKWAY".
void CTokenRuleOptions::JoinWordIntoSuffix(const CParseCandidate& candidate, CParseCandidateList& list) {
  const CPhoneticTokenGroup& street = candidate.streetGroup;
  if (candidate.suffixId == -1 || street.IsEmpty()) return;
  // Joining would leave at most the direction letter as the name.
  if (street.GetAt(0).IsSingleLetterDirection() && street.GetCount() <= 2) return;
  std::string joined = street.GetLastToken().GetInputText();
  for (const CParseToken& word : candidate.suffixGroup.GetTokens()) joined += word.GetInputText();
  joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
  const CParseToken j = MakeToken(joined);
  const int id = JoinedSuffixId(j);
  if (id == -1) return;
  CVariantCopy copyHeld(list, candidate);
  CParseCandidate& copy = *copyHeld;
  // Takes the word off the street first; SetSuffix then replaces the separate suffix words with
  // the joined one.
  copy.SplitSuffix(id);
  copy.SetSuffix(GroupOf(j), id);
  copyHeld.Offer();
}

void CTokenRuleOptions::LeadingNumberlessDesignator(const CParseCandidate& candidate, CParseCandidateList& list) {
  const CPhoneticTokenGroup& street = candidate.streetGroup;
  // Two street words are needed so that one remains as the name once the designator is gone.
  if (!candidate.units.empty() || candidate.suffixGroup.IsEmpty() || street.GetCount() < 2) return;
  const CParseToken& first = street.GetAt(0);
  const int id = first.GetEffectiveId();
  // Other spellings with the id of Upper are refused; just the full word counts.
  if (!IsUnitDesignatorException(id) || (id == WordId::Upper && first.GetText() != "UPPER")) return;
  CVariantCopy copyHeld(list, candidate);
  CParseCandidate& copy = *copyHeld;
  copy.derived = 0;
  // Removes the word from the copy's street. The reference first points into the candidate's
  // street and stays valid for the unit below.
  copy.streetGroup.RemoveTokenAt(0);
  CParsedUnit unit;
  unit.SetDesignatorGroup(GroupOf(first), id);
  copy.AddUnitFront(unit);
  copy.marks[6] = 1;
  AddWithSplitVariants(copyHeld, list);
}

// Takes unknown words off the end one at a time and offers the split variants of each shorter
// street. One working reading serves the whole loop, so units and extra words from earlier steps
// stay in it. True means that a word was taken, not that the list gained a reading.
bool CTokenRuleOptions::StripUnknownStreetTail(const CParseCandidate& candidate, CParseCandidateList& list) {
  if (candidate.streetGroup.GetCount() < 2) return false;
  CPhoneticTokenGroup w = candidate.streetGroup;

  // The filtered words serve this check alone; the loop below works on the street with its
  // punctuation words.
  const CAvailableTokenList filtered = FilteredStreet(candidate).GetAvailableTokens();
  if (filtered.GetCount() > 0 && IsNumberedRoadTail(&filtered, filtered.GetCount() - 1)) return false;
  const int n = w.GetCount();
  if (list.hasNoExtraWords != 0 && n > 2 && w.GetAt(n - 2).InputTextIs("CN") &&
      ascii::IsDigitWord(w.GetAt(n - 1).GetInputText())) {
    return false;
  }
  // Decided on the full street, before the loop takes words away that the test may depend on.
  const bool route = IsNumberedRouteName(w);
  // The reading is copied only once a word is taken, into kept storage.
  std::unique_ptr<CParseCandidate> working;
  // Index 0 is left alone so the street keeps a word. With n = 20 the loop covers 19 down to 4,
  // which is sixteen words.
  for (int i = n - 1; i >= 1 && i >= n - kMaxStrippedTailWords; --i) {
    const SharedToken held = w.GetSharedAt(i);  // read after w gives it up
    const CParseToken& s = *held;
    // A known word ends the tail; words before it are not looked at.
    if (!s.IsAlias() && s.GetSemanticId() != -1) break;
    w.RemoveTokenAt(i);
    if (!working) working = list.WorkingCopy(candidate);
    CParseCandidate& g = *working;
    if (route && (IsAllDigitsToken(s) || IsSingleLetter(s))) {
      // On a numbered route, a number or single letter is kept as an extra word instead of being
      // read as a unit.
      g.AddExtraWordIfAlphanumeric(s);
    } else if (g.units.empty() && s.IsNumberLike(false) && !ascii::IsLetterWord(s.GetText()) && s.GetInputText().size() <= 4) {
      // A short number-like word becomes a unit without designator, but only the first one: once
      // the reading has a unit, further ones fall to the length test below.
      CParsedUnit unit;
      unit.SetNumberTokenWithoutDash(s);
      g.AddUnitFront(unit);
    } else if (s.GetInputText().size() > 2) {
      g.AddExtraWordIfAlphanumeric(s);
    } else {
      // Words of one or two characters are not kept anywhere; the flag records that street text
      // was dropped.
      g.droppedText = DroppedText::Street;
    }
    g.SetStreetGroup(w);
    g.AddSplitVariants(list);
    // Tested after a word is taken, so one word goes even if the list had such a part on entry.
    if (list.hasSuffix != 0 || list.hasUnit != 0 || list.hasPostDirectional != 0) break;
  }
  // Read before the move below empties the pointer.
  const bool took = working != nullptr;
  list.KeepSpare(std::move(working));
  return took;
}

// Handles one unknown word, or a hash, right behind a suffix word. The shortened reading itself is
// not offered, only its split variants, and true means that the rule applied.
bool CTokenRuleOptions::WordAfterSuffix(const CParseCandidate& candidate, CParseCandidateList& list) {
  // The filtered street has at most the street's words.
  if (list.hasSuffix != 0 || candidate.streetGroup.GetCount() < 3) return false;
  CPhoneticTokenGroup street = FilteredStreet(candidate);
  const int n = street.GetCount();
  if (n < 3) return false;
  const CParseToken& last = street.GetAt(n - 1);
  const CParseToken& prev = street.GetAt(n - 2);
  const CParseToken& first = street.GetAt(0);
  const bool hash = IsHashToken(last);
  if (!hash && HasPunctuation(last.GetInputText())) return false;
  if (IsDirectionalWord(first) || !IsSuffixWord(prev) || last.GetEffectiveId() != -1) return false;
  if (!hash && (IsSingleLetter(last) || last.ContainsDigit())) return false;
  // In a street of three words the first must have at least three characters to pass as a name:
  // "OAK ST" plus a word qualifies, "AB ST" plus a word does not.
  if (!(n > 3 || first.GetInputText().size() >= 3)) return false;
  // The reading is copied only once the rule applies, into kept storage.
  std::unique_ptr<CParseCandidate> working = list.WorkingCopy(candidate);
  CParseCandidate& copy = *working;
  copy.derived = 0;
  // A hash is dropped when the reading already has a unit. This must come before the removal
  // below, because last refers into the street that gives the word up.
  if (!(hash && !copy.units.empty())) copy.AddExtraWord(last);
  street.RemoveTokenAt(n - 1);
  copy.SetStreetGroup(street);
  copy.AddSplitVariants(list);
  list.KeepSpare(std::move(working));
  return true;
}

}  // namespace AddressMatching::Parsing
