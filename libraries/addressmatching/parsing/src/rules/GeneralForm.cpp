// The general path of the form rules: general delivery, route and box forms
// anywhere on the line, then the street form with its private mailbox and
// its units at the end or the start of the line.

#include <utility>

#include "parsing/TokenListProcessor.h"
#include "parsing/WordIds.h"
#include "parsing/WordSplitting.h"
#include "platform/ascii.h"
#include "rules/RuleSupport.h"

namespace ascii = platform::ascii;

namespace AddressMatching::Parsing {

using namespace rules;

namespace {

// Route words tried on one line. Each try tests the whole line again, so a
// line of thousands of route words would cost quadratic time; real lines
// hold one or two.
constexpr int kMaxRouteTries = 16;

// Designators read from the end of one line. A "#" after a designator sets
// the words after it aside and reads again from the designator before it,
// emitting a reading each time: a line of thousands of number signs would
// give thousands of readings of thousands of words; real lines hold a few.
constexpr int kMaxDesignatorPasses = 16;

int LastBoxOrUnit(const CAvailableTokenList& tokens) { return tokens.FindLast(IsBoxOrUnit, true, LastIndex(tokens)); }

// True only for a range of exactly two words, such as "# 12". It reads both places, so callers
// must make sure they exist.
bool IsHashThenDigits(const CAvailableTokenList& tokens, int first, int last) {
  return last - first == 1 && IsHashToken(tokens.GetAt(first)) && IsAllDigitsToken(tokens.GetAt(last));
}


}  // namespace

// Tells whether the last two words are something that follows a street rather than part of it: the
// state and a ZIP Code, or one of four fixed words with a number, such as "TOWER 2".
bool CTokenListProcessor::IsTrailingPairWord(const CTokenRuleOptions& options, const std::string& secondLast,
                                             const std::string& last) {
  // With state CA and ZIP Code 90210, "CA 9021" passes as a beginning of the ZIP Code and "CA
  // 1234" does not. Five digits or more pass after the state even when they differ from the ZIP
  // Code.
  if (ascii::IsDigitWord(last) && last.size() > 3 && secondLast == options.stateText &&
      (options.zipText.starts_with(last) || last.size() >= 5)) {
    return true;
  }
  return (secondLast == "INMPI" || secondLast == "SMC" || secondLast == "TOWER" || secondLast == "CN") &&
         ascii::IsDigitWord(last);
}

// Tries the words first to last as the street and returns whether a reading was added. The
// candidate's street range is changed even when FinishCandidate adds nothing.
bool CTokenListProcessor::AddStreetAndEmit(const CTokenRuleOptions& options, const CAvailableTokenList& tokens,
                                           int first, int last, CParseCandidate& candidate,
                                           CParseCandidateList& list) const {
  if (last < first) return false;
  // Once the first form on the list is a street, a lone direction letter such as "N" is not taken
  // as a street.
  if (list.firstFormKind == CandidateKind::Street && first == last &&
      tokens.GetAt(first).IsSingleLetterDirection()) {
    return false;
  }
  // A "# 12" left over beside an earlier reading is not a street name.
  if (list.Count() > 0 && IsHashThenDigits(tokens, first, last)) return false;
  const int before = list.Count();
  candidate.SetStreetRange(tokens, first, last);
  FinishCandidate(CandidateKind::Street, options, candidate, list);
  // Measured before the split variants are offered, so variants never count as the street itself
  // having been taken.
  const bool taken = list.Count() > before;
  AddOfferedSplitVariants(taken, candidate, list);
  return taken;
}

// Each form found takes its words out of tokens, so the next one sees only what is left: general
// delivery first, then one route or box form, then the street. Returns whether the list grew.
bool CTokenListProcessor::ParseGeneralForm(const CTokenRuleOptions& options, CAvailableTokenList& tokens,
                                           CParseCandidate& candidate, CParseCandidateList& list) const {
  // Works on a copy, since secondForm and formFound change from stage to stage and the caller's
  // options must stay as they were.
  CTokenRuleOptions opts = options;
  const int start = list.Count();
  int counted = 0;

  // General delivery.
  int deliveryAt = -1;
  const int g = tokens.FindFirst([](const CParseToken& t) { return t.HasClassBit(WordClass::GeneralDelivery); },
                                 true, 0);
  if (g != -1 && g + 1 < tokens.GetCount() && tokens.GetAt(g + 1).GetSemanticId() == WordId::Delivery) {
    CVariantCopy deliveryHeld(list, candidate);
    CParseCandidate& delivery = *deliveryHeld;
    // The street range must be read before the two words are removed on the next line.
    delivery.SetStreetRange(tokens, g, g + 1);
    tokens.RemoveRange(g, g + 1);
    CTokenRuleOptions deliveryOptions = opts;
    // Delivery words further along the line make this the second form; at the start they are the
    // first.
    deliveryOptions.secondForm = g != 0 ? 1 : 0;
    MarkFinished(CandidateKind::GeneralDelivery, deliveryOptions, delivery);
    deliveryHeld.Offer();
    deliveryAt = g;
    opts.formFound = true;
    ++counted;
  }

  // Route and box forms.
  bool routeFound = false;
  bool routeAtStart = false;
  int previous = -1;
  // A route word that yields no form is passed over and the search goes on after it, until one
  // succeeds, none is left or the tries run out.
  for (int tries = 0; tries < kMaxRouteTries; ++tries) {
    const int r = tokens.FindFirst([](const CParseToken& t) { return t.IsRouteWord(); }, true, previous + 1);
    if (r == -1 || IsPoBoxLine(tokens)) break;
    previous = r;
    bool found = false;
    // Index 0 means the start of the line only if delivery words were not removed from there; if
    // they were, the route follows them and goes to the other branch.
    if (r == 0 && deliveryAt != 0) {
      found = ParseRouteOrBoxForm(opts, tokens, 0, list);
      if (found) routeAtStart = true;
    } else {
      opts.secondForm = 1;
      const CParseToken& word = tokens.GetAt(r);
      bool qualifies = false;
      // Words of the box or route class qualify unless they are box words or "BIN". Other route
      // words qualify only by two semantic ids, and not as aliases.
      if (word.HasClassBit(WordClass::BoxRoute)) {
        qualifies = !word.IsBoxWord() && word.GetText() != "BIN";
      } else {
        qualifies = !word.IsAlias() && (word.GetSemanticId() == 2181 || word.GetSemanticId() == 1336);
      }
      if (qualifies) found = ParseRouteOrBoxWithRest(opts, tokens, r, list);
    }
    if (found) {
      routeFound = true;
      ++counted;
      break;
    }
  }
  // The tries above may have left secondForm at 1, so it is set afresh for what remains: 1 when a
  // route or the delivery words opened the line.
  opts.secondForm = (routeAtStart || deliveryAt == 0) ? 1 : 0;
  if (routeFound || deliveryAt != -1) opts.formFound = true;

  // The street form.
  const int remaining = tokens.GetCount();
  // A single word left over after a route is not read as a street.
  if (remaining > 0 && !(routeFound && remaining < 2)) {
    bool tryStreet = true;
    if (routeFound) {
      // A second route or box form at the new start of the line is taken together with its rest
      // and replaces the street attempt.
      if (routeAtStart && tokens.GetAt(0).HasClassBit(WordClass::BoxRoute) &&
          ParseRouteOrBoxWithRest(opts, tokens, 0, list)) {
        ++counted;
        tryStreet = false;
      } else if (list.firstFormKind == CandidateKind::PoBox && !opts.derivedOnEmit) {
        const CParseToken& first = tokens.GetAt(0);
        const bool shortFirst = first.GetText().size() <= 2 || first.ContainsDigit();
        const bool onlyNumberAfter = tokens.GetCount() == 2 &&
                                     (IsAllDigitsToken(tokens.GetAt(1)) || IsSingleLetter(tokens.GetAt(1)));
        // After a PO box the rest must look like an address to be tried: "12 MAIN ST" is, "MAIN
        // ST" is not because its first word is long and has no digit, and "12 5" is not because
        // only a number follows.
        tryStreet = tokens.GetCount() >= 2 && shortFirst && !IsHashToken(first) && !first.IsMailstopWord() &&
                    !onlyNumberAfter;
      }
    }
    if (tryStreet) {
      // The count is tested first because IsHashThenDigits reads the words at 0 and 1.
      const bool skip = list.Count() > 0 && list.firstFormKind == CandidateKind::PoBox && tokens.GetCount() == 2 &&
                        IsHashThenDigits(tokens, 0, 1);
      if (!skip && ParsePmbForm(opts, tokens, candidate, list)) ++counted;
    }
  }

  const bool formSeen = routeFound || deliveryAt != -1;
  const int end = list.Count() - 1;
  // More than one form on the line marks the list as a pair, along with the readings added by this
  // call, from start to end.
  if (formSeen && counted > 1) {
    list.pairFlag = 1;
    list.SetFormFoundRange(start, end);
  }
  // Words no form used are put in front of this call's readings, so they are not lost.
  if (tokens.GetCount() > 0 && list.Count() > start && routeFound && !list.HasBoxAndStreetForms()) {
    list.PrependTokensToRange(tokens, start, end);
  }
  return list.Count() > start;
}

// First reads the line without units, then looks for units and chooses a path by where the last
// designator stands: none, at the very end, at index 0 or 1, or further in. tokens shrinks as
// units are taken.
bool CTokenListProcessor::ParseUnitTail(CTokenRuleOptions& options, CAvailableTokenList& tokens,
                                        CParseCandidate& candidate, CParseCandidateList& list) const {
  const int start = list.Count();
  ParsePrimaryThenRest(options, tokens, 0, LastIndex(tokens), candidate, list);

  int r = LastBoxOrUnit(tokens);
  // A final "UP" counts only after a possible suffix or another designator. In "12 MAIN ST UP" r
  // moves from 3 to 2; otherwise it becomes -1 and the line is treated as having no designator. r
  // only picks the path, as UnitsFromDesignators searches again for itself.
  if (r != -1 && r == LastIndex(tokens) && tokens.GetCount() > 2 && tokens.GetAt(r).GetText() == "UP") {
    const CParseToken& before = tokens.GetAt(r - 1);
    r = before.HasClassBit(WordClass::MayBeSuffix) || IsBoxOrUnit(before) ? r - 1 : -1;
  }
  if (r == -1 && tokens.GetCount() > 2) TrailingUnitNumber(options, tokens, candidate, list);

  // Leaves tokens empty once readings were added; otherwise they stay as the steps above left
  // them, which may be shorter than at the start.
  const auto finish = [&]() {
    const bool grew = list.Count() > start;
    if (grew) tokens.Clear();
    return grew;
  };

  // Short lines are not tried with a leading unit, so a designator at index 0 adds nothing here.
  if (tokens.GetCount() < 4) {
    if (r > 0) UnitsFromDesignators(options, tokens, candidate, list);
    return finish();
  }

  const int last = LastIndex(tokens);
  // Handles a number standing before the floor word, as in "12 MAIN ST 2ND FLOOR", where no number
  // follows the designator.
  if (r == last && UnitIdOf(tokens.GetAt(last)) == WordId::Floor) {
    const CParseToken& number = tokens.GetAt(last - 1);
    if (number.ContainsDigit() || number.IsGroundWord()) {
      CParsedUnit unit;
      unit.SetNumberToken(number);
      unit.SetDesignatorToken(tokens.GetAt(last), WordId::Floor);
      candidate.AddUnitFront(unit);
      candidate.noAlternatives = 0;
      tokens.RemoveRange(last - 1, last);
      const int h = LastBoxOrUnit(tokens);
      // Another unit may stand before the floor, as in "APT 3 2ND FLOOR". It is put in front of
      // the floor unit, which keeps the units in line order.
      if (h != -1 && h + 1 < tokens.GetCount() && IsAllDigitsToken(tokens.GetAt(h + 1)) &&
          !IsUnitDesignatorException(tokens.GetAt(h).GetEffectiveId())) {
        UnitsFromDesignators(options, tokens, candidate, list);
      }
      if (tokens.GetCount() > 0) ParsePrimaryThenRest(options, tokens, 0, LastIndex(tokens), candidate, list);
    }
    return finish();
  }

  if (r != 0 && r != 1) {
    if (r > 0) UnitsFromDesignators(options, tokens, candidate, list);
    return finish();
  }

  if (r == 1) {
    const CParseToken& first = tokens.GetAt(0);
    const int lastSuffix =
        tokens.FindLast([](const CParseToken& t) { return t.HasClassBit(WordClass::MayBeSuffix); }, true, last);
    // Sets aside a named box ahead of a full street: in "SMITH BOX 12 OLD MAIN ST" the suffix is
    // at 5, so the first three words become extra words and the street is "OLD MAIN ST". This path
    // returns without emptying tokens.
    if (!first.IsRouteWord() && first.GetText().size() > 2 && !first.ContainsDigit() &&
        tokens.GetAt(1).GetText() == "BOX" && IsAllDigitsToken(tokens.GetAt(2)) && lastSuffix > 4) {
      CVariantCopy copyHeld(list, candidate);
      CParseCandidate& copy = *copyHeld;
      for (int i = 0; i < 3; ++i) copy.AddExtraWord(tokens.GetAt(i));
      copy.SetStreetRange(tokens, 3, last);
      copyHeld.Offer();
      return list.Count() > start;
    }
  }
  // A designator in the exception list is read as a leading unit only while no primary number is
  // known.
  if (!IsUnitDesignatorException(tokens.GetAt(r).GetSemanticId()) || !candidate.HasPrimaryNumber()) {
    ParseLeadingUnit(options, tokens, candidate, list);
  }
  return finish();
}

// Reads the last word as a unit number with no designator word before it. In turn it tries a
// trailing pair, a designator or other word glued to the number, a glued floor word and the bare
// number.
bool CTokenListProcessor::TrailingUnitNumber(CTokenRuleOptions& options, CAvailableTokenList& tokens,
                                             CParseCandidate& candidate, CParseCandidateList& list) const {
  if (tokens.GetCount() < 3) return false;
  const SharedToken held = tokens.GetSharedAt(LastIndex(tokens));  // read after tokens give it up
  const CParseToken& h = *held;
  // Refuses letters that may be directions, such as a final "N", and the number of a numbered
  // road, since these belong to the street.
  if ((!IsSingleLetter(h) && !h.ContainsDigit()) || h.HasClassBit(WordClass::MayBeDirectional) ||
      IsNumberedRoadTail(&tokens, LastIndex(tokens))) {
    return false;
  }

  // A building word and its number, or the state and ZIP Code, after the street.
  const CPhoneticTokenGroup w = candidate.streetGroup;
  const int wn = w.GetCount();
  const int m = w.FindToken([](const CParseToken& t) { return t.HasClassBit(WordClass::MayBeSuffix); }, 0);
  // The suffix must stand before the pair: in "MAIN ST TOWER 2" m is 1 and wn - 2 is 2, so the
  // street becomes "MAIN ST" and the other two become extra words.
  if (!options.noTrailingPairTest && m != -1 && wn > 2 && m < wn - 2 &&
      IsTrailingPairWord(options, w.GetAt(wn - 2).GetText(), h.GetText())) {
    CPhoneticTokenGroup street = w;
    // The higher index goes first, so that wn - 2 still points at the right word.
    street.RemoveTokenAt(wn - 1);
    street.RemoveTokenAt(wn - 2);
    candidate.SetStreetGroup(street);
    candidate.AddExtraWord(w.GetAt(wn - 2));
    candidate.AddExtraWord(w.GetAt(wn - 1));
    list.Add(candidate);
    return true;
  }

  // A designator glued to the number, or a word glued to it.
  bool unitMade = false;
  std::string prefix = h.GetText();
  // Splits the word in two: "HWY12" leaves "HWY" in prefix and gives "12" as digits.
  const std::string digits = TakeDigits(prefix, false);
  const CSemanticStringTable* table = Table();
  CSplitWord split;
  if (table != nullptr) {
    // The split works on a copy, as the later branch needs the whole prefix.
    std::string rest = prefix;
    split = SplitAtClassWord(*table, rest, SplitClass::UnitDesignator);
  }
  const CParseToken& designator = split.token;
  const bool designatorFound = !designator.GetText().empty();
  // Floor designators are passed over here; words ending in FL or FLOOR have their own branch
  // below.
  if (designatorFound && (designator.IsAlias() || designator.GetSemanticId() != WordId::Floor) &&
      designator.GetText() != "FL") {
    CPhoneticTokenGroup street = w;
    if (!street.IsEmpty()) street.RemoveTokenAt(street.GetCount() - 1);
    std::string number;
    // With the designator in front, what follows it joins the digits, and a leading hyphen is
    // dropped: a remainder "-" and digits "12" give "12". Otherwise the remainder is a street word
    // glued on in front, and it goes back to the street.
    if (split.atFront || split.remaining.empty()) {
      number = split.remaining + digits;
      if (split.atFront && !number.empty() && number[0] == '-') number.erase(0, 1);
      tokens.RemoveRange(LastIndex(tokens), LastIndex(tokens));
    } else {
      street.AddToken(MakeToken(split.remaining));
      number = digits;
    }
    CParsedUnit unit;
    unit.SetDesignatorGroup(GroupOf(designator), designator.GetEffectiveId());
    const CParseToken numberToken = MakeToken(number);
    // When nothing usable was left for the number, the unit keeps its designator alone.
    if (!numberToken.GetKey().IsEmpty() || numberToken.IsNumberLike(false)) unit.SetNumberToken(numberToken);
    candidate.AddUnitFront(unit);
    candidate.SetStreetGroup(street);
    list.Add(candidate);
    unitMade = true;
  } else if (!digits.empty() && prefix.size() > 1 && ascii::IsLetterWord(prefix)) {
    // Road names keep their numbers: "FM12", "STATE ROUTE12" and "US HWY12" are not split into a
    // street and a unit.
    if (prefix == "FM") return false;
    if (wn >= 2) {
      const CParseToken& secondLast = w.GetAt(wn - 2);
      if (prefix == "ROUTE" && secondLast.GetText() == "STATE") return false;
      if ((prefix == "HWY" || prefix == "HIGHWAY") &&
          (secondLast.HasClassBit(WordClass::MayBeState) || secondLast.GetText() == "US")) {
        return false;
      }
    }
    // Usually the digits become a unit without a designator and the letters return to the street.
    // In "MAIN ST TOWER2" the glued word is a trailing pair after the suffix, so it is kept whole
    // as an extra word instead.
    if (options.noTrailingPairTest || m == -1 || m == wn - 1 || !IsTrailingPairWord(options, prefix, digits)) {
      CParsedUnit unit;
      unit.SetNumberToken(MakeToken(digits));
      candidate.AddUnitFront(unit);
      CPhoneticTokenGroup street = w;
      if (!street.IsEmpty()) street.RemoveTokenAt(street.GetCount() - 1);
      street.AddToken(MakeToken(prefix));
      candidate.SetStreetGroup(street);
      list.Add(candidate);
      unitMade = true;
    } else {
      CPhoneticTokenGroup street = w;
      if (!street.IsEmpty()) street.RemoveTokenAt(street.GetCount() - 1);
      candidate.SetStreetGroup(street);
      candidate.AddExtraWord(h);
      list.Add(candidate);
      return true;
    }
  }

  // Floor words and bare numbers.
  CParsedUnit working;
  if (!unitMade) {
    const std::string& text = h.GetText();
    const CParseToken fl = MakeToken("FL");
    const CParseToken floor = MakeToken("FLOOR");
    // "2FL" becomes the number 2 with the designator FL, provided the table allows FL as a
    // designator; the length test makes sure a number is left over.
    if (text.size() > 2 && text.ends_with("FL") && fl.IsPossibleUnitDesignator()) {
      working.SetDesignatorToken(fl, WordId::Floor);
      working.SetNumberToken(MakeToken(text.substr(0, text.size() - 2)));
      candidate.AddUnitFront(working);
      tokens.RemoveRange(LastIndex(tokens), LastIndex(tokens));
      unitMade = true;
    } else if (text.size() > 5 && text.ends_with("FLOOR") && floor.IsPossibleUnitDesignator()) {
      working.SetDesignatorToken(floor, floor.GetEffectiveId());
      working.SetNumberToken(MakeToken(text.substr(0, text.size() - 5)));
      candidate.AddUnitFront(working);
      tokens.RemoveRange(LastIndex(tokens), LastIndex(tokens));
      unitMade = true;
    }
  }
  if (!unitMade) {
    const bool bit19 = tokens.GetCount() >= 2 && tokens.GetAt(LastIndex(tokens) - 1).HasClassBit(19);
    if (!(options.alternativeForms && bit19)) {
      working.SetNumberToken(h);
      candidate.AddUnitFront(working);
      tokens.RemoveRange(LastIndex(tokens), LastIndex(tokens));
    }
  }

  // Reads the shortened line again with the unit already in the candidate, so these readings carry
  // it.
  const bool emitted = ParsePrimaryThenRest(options, tokens, 0, LastIndex(tokens), candidate, list);

  if (tokens.GetCount() > 2) {
    const CParseToken& newLast = tokens.GetAt(LastIndex(tokens));
    // A letter and a number side by side are both units: in "12 MAIN ST B 3" the 3 was taken
    // first, and B now goes in front of it, which keeps the line's order.
    if ((h.ContainsDigit() && IsSingleLetter(newLast)) || (IsSingleLetter(h) && newLast.ContainsDigit())) {
      working.SetNumberToken(newLast);
      candidate.AddUnitFront(working);
      tokens.RemoveRange(LastIndex(tokens), LastIndex(tokens));
      ParsePrimaryThenRest(options, tokens, 0, LastIndex(tokens), candidate, list);
    }
  }
  return emitted;
}

// Works from the end of the line to its start. Each pass cuts off one designator with everything
// after it, puts the unit in front of those found before and reads the shorter line, so a line
// with two units gives a reading after each.
bool CTokenListProcessor::UnitsFromDesignators(CTokenRuleOptions& options, CAvailableTokenList& tokens,
                                               CParseCandidate& candidate, CParseCandidateList& list) const {
  const int start = list.Count();
  int h = LastBoxOrUnit(tokens);
  if (h > 1 && tokens.GetAt(h).IsUpWord() && IsBoxOrUnit(tokens.GetAt(h - 1))) --h;
  // Leaves at least one word for the street, and with a primary number one more for the number
  // itself.
  const int lowest = candidate.HasPrimaryNumber() ? 2 : 1;
  int passes = 0;
  // The unit count is tested before a pass adds its own, so a pass may start with one unit and end
  // with two.
  while (h >= lowest && h < tokens.GetCount() && candidate.units.size() <= 1 && passes < kMaxDesignatorPasses) {
    CAvailableTokenList setAside;
    bool aside = false;
    if (h > lowest && IsHashToken(tokens.GetAt(h)) && IsBoxOrUnit(tokens.GetAt(h - 1))) {
      // A "#" at the very end after a designator has no number to introduce, so it is dropped.
      // This does not count as a pass, but it shortens tokens by one word each time, so the loop
      // still ends.
      if (h == LastIndex(tokens)) {
        tokens.RemoveRange(h, h);
        --h;
        continue;
      }
      // In "12 MAIN ST APT # 5" the 5 is set aside and the line is read with "#" as the
      // designator. Then the 5 comes back and the next pass reads "APT 5".
      tokens.CopyRangeTo(setAside, h + 1, LastIndex(tokens));
      tokens.RemoveRange(h + 1, LastIndex(tokens));
      options.clearDerived = true;
      aside = true;
    }

    ++passes;
    CParsedUnit unit;
    unit.SetDesignatorToken(tokens.GetAt(h), -1);
    int removeFrom = h;
    if (h + 1 < tokens.GetCount()) {
      const CParseToken& after = tokens.GetAt(h + 1);
      const std::string& input = after.GetInputText();
      const std::size_t p = input.find("PMB");
      // A last word such as "12PMB345" holds both a unit number and a private mailbox number: p is
      // 2, the unit gets 12 and the mailbox 345. At least one character must stand before PMB and
      // one after it; a single character before it need not be a digit.
      const bool gluedPmb = h + 1 == LastIndex(tokens) && after.ContainsDigit() && after.ContainsLetter() &&
                            ascii::AllAlnum(input) && p != std::string::npos && p > 0 && p + 2 < input.size() - 1 &&
                            input.size() > 4;
      // In "2ND FLOOR REAR" the number stands before the designator, so the cut moves back by one
      // word and REAR is left as an extra word.
      if (unit.designatorId == WordId::Floor && h > 2 && tokens.GetAt(h - 1).IsOrdinalText() && !after.ContainsDigit()) {
        unit.SetNumberToken(tokens.GetAt(h - 1));
        removeFrom = h - 1;
      } else if (gluedPmb && (ascii::IsDigitWord(input.substr(0, p)) || p == 1) && ascii::IsDigitWord(input.substr(p + 3))) {
        candidate.SetMailboxDesignator(MakeToken("PMB"), WordId::Pmb);
        candidate.SetMailboxNumber(MakeToken(input.substr(p + 3)));
        unit.SetNumberToken(MakeToken(input.substr(0, p)));
        // Takes the glued word out, or the loop below would add it to the extra words as well.
        tokens.RemoveRange(LastIndex(tokens), LastIndex(tokens));
      } else {
        ParseUnitNumber(tokens, h + 1, unit);
      }
    } else if (!options.alternativeForms) {
      unit.ClearNumber();
    }

    candidate.AddUnitFront(unit);
    // The extra words must be copied before the removal on the next line drops them.
    for (int i = h + 1; i < tokens.GetCount(); ++i) candidate.AddExtraWord(tokens.GetAt(i));
    tokens.RemoveRange(removeFrom, LastIndex(tokens));

    if (tokens.GetCount() > 0) ParsePrimaryThenRest(options, tokens, 0, LastIndex(tokens), candidate, list);

    if (aside) {
      options.clearDerived = false;
      for (int i = 0; i < setAside.GetCount(); ++i) AppendShared(tokens, setAside.GetSharedAt(i));
      // The "#" unit is the one just put in front. Erasing it and the extra words lets the next
      // pass read the same stretch with the designator before the "#".
      candidate.units.erase(candidate.units.begin());
      candidate.extraWords.Clear();
    }
    // tokens has changed, so the old index no longer fits and the search starts again from the
    // end.
    h = LastBoxOrUnit(tokens);
  }
  return list.Count() > start;
}

// Expects a designator at index 0 or 1. "APT 5 12 MAIN ST" leaves "12 MAIN ST", and so does "12
// APT 5 MAIN ST", where the word before the designator stays.
bool CTokenListProcessor::ParseLeadingUnit(CTokenRuleOptions& options, CAvailableTokenList& tokens,
                                           CParseCandidate& candidate, CParseCandidateList& list) const {
  if (tokens.GetCount() < 2) return false;
  const int d = IsBoxOrUnit(tokens.GetAt(0)) ? 0 : 1;
  int number = d + 1;
  if (number >= tokens.GetCount()) return false;
  // A "#" between designator and number is skipped by removing it, and fewer than five words left
  // after that end the attempt.
  if (IsHashToken(tokens.GetAt(number))) {
    tokens.RemoveRange(number, number);
    if (tokens.GetCount() < 5 || number >= tokens.GetCount()) return false;
  }
  const CParseToken& value = tokens.GetAt(number);
  // A suffix or a second designator in the number's place means this is not a leading unit.
  if (value.HasClassBit(WordClass::MayBeSuffix) || IsBoxOrUnit(value)) return false;
  CParsedUnit unit;
  unit.SetDesignatorToken(tokens.GetAt(d), -1);
  unit.SetNumberToken(value);
  candidate.AddUnitFront(unit);
  candidate.noAlternatives = 1;
  // value refers to a word in tokens, so the unit must be filled before this removal.
  tokens.RemoveRange(d, number);
  if (tokens.GetCount() == 0) return false;
  return ParsePrimaryThenRest(options, tokens, 0, LastIndex(tokens), candidate, list);
}

}  // namespace AddressMatching::Parsing
