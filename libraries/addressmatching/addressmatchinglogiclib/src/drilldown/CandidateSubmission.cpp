// The ZIP+4 record visit of the drill-down: how the input's primary number
// and units fit one record, the candidate checks, and the submission of a
// candidate to the answer stack.

#include <algorithm>
#include <array>
#include <string>

#include "matchinglogic/DrillDownLogic.h"
#include "matchinglogic/ParsedInputTerms.h"
#include "parsing/AvailableTokenList.h"
#include "parsing/ParseToken.h"
#include "parsing/PhoneticTokenGroup.h"
#include "parsing/SemanticStringTable.h"

namespace AddressMatching::MatchingLogic {

using DataFiles::CLocationMinusData;
using DataFiles::CPlus4Data;
using DataTypes::CAddressNumber;
using DataTypes::CNumberMatch;
using DataTypes::CStreetMatchScore;
namespace PT = ParsedTerms;
namespace LT = LastLineTerms;

namespace {

// Unit designators that stand without a number (BASEMENT, FRONT, LOBBY,
// LOWER, OFFICE, PENTHOUSE, REAR, SIDE, UPPER).
constexpr std::array<int, 9> kNumberlessDesignatorIds = {253, 1190, 1590, 1609, 1847, 1935, 2099, 2242, 2485};
// Road words a trailing street word may not be.
constexpr std::array<int, 8> kRoadWordIds = {224, 387, 514, 722, 1335, 1531, 2166, 2173};
// COUNTY, which after a road-type suffix reads as part of a road's name.
constexpr int kCountyWordId = 718;
// The role bit of a unit designator's abbreviation.
constexpr int kDesignatorAbbreviationRole = 2;
// Unit candidates tried per record at most: a reading holds few, and the
// bound keeps a damaged parse from looping.
constexpr int kMostUnitTries = 64;

template <std::size_t N>
bool IsCandidateListedId(const std::array<int, N>& ids, int id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool IsDirectionalLetterText(const std::string& text) {
  return text == "N" || text == "S" || text == "E" || text == "W";
}

bool IsOrdinalEndingText(const std::string& text) { return text == "TH" || text == "ST" || text == "ND" || text == "RD"; }

int LastNumberSection(const CAddressNumber& number) { return number.GetSectionCount() - 1; }

}  // namespace

// ---------------------------------------------------------------------------
// Shared candidate operations.

bool IsFirmOrHighRise(const CPlus4Data& record) {
  return record.recordType == CPlus4Data::TypeF || record.recordType == CPlus4Data::TypeH;
}

// An alias token reports -1, so it cannot be taken for one of the listed word ids.
int GetTokenSemanticId(const Parsing::CParseToken& token) { return token.IsAlias() ? -1 : token.GetSemanticId(); }

// True for an alias entry that leads back to its own base street: a good match without mismatches,
// with the same keys, numbers and directional words on both sides.
bool IsSelfAlias(const CLocationStackEntry& entry) {
  const CLocationMinusData& alias = entry.AliasLocation;
  const CLocationMinusData& base = entry.BaseLocation;
  return entry.IsAlias != 0 && entry.Match.HasGoodGrade() && entry.Match.GetMismatchCount() == 0 &&
         entry.AliasKeys == entry.BaseKeys && alias.number24 == base.number24 && alias.number16 == base.number16 &&
         alias.firstWordId == base.firstWordId && alias.secondWordId == base.secondWordId;
}

// A selected form comes first. Otherwise preferAlias returns the alias whenever there is one;
// without it the base is returned, except for some aliases of location type 4.
const CLocationMinusData& GetEffectiveLocation(const CAnswerCandidate& candidate, bool preferAlias,
                                               const Parsing::CSemanticStringTable* table) {
  if (candidate.SelectedFormPresent != 0 && candidate.SelectedFormKind != 0) return candidate.SelectedFormLocation;
  const bool viaAlias = candidate.ViaAlias != 0;
  if (preferAlias || !viaAlias) return viaAlias ? candidate.AliasLocation : candidate.Location();
  if (candidate.AliasLocation.locationType != 4) return candidate.Location();
  const bool ordinalKeys = CAnswerCandidate::HasOrdinalKey(candidate.StreetKeys, table) ||
                           CAnswerCandidate::HasOrdinalKey(candidate.AliasKeys, table);
  // A type 4 alias gives way to the base only if neither street has an ordinal key and both share
  // number16.
  if (!ordinalKeys && candidate.AliasLocation.number16 == candidate.number16) return candidate.Location();
  return candidate.AliasLocation;
}

// ---------------------------------------------------------------------------
// The record visit.

bool CDrillDownLogic::TryDirectAnswer(const CPlus4Data& record, const CAddressNumber& aliasNumber,
                                      const CAddressNumber& inputNumber) {
  // Handles an input that has no primary number at all, against a record without a primary range.
  // The street must match with a score kind above 3 and no mismatch, and its ZIP must agree with
  // the input's ZIP or city. Because the answer stack must be empty, one accepted direct answer
  // closes this path for the records that follow.
  const CLocationMatch& match = locationEntry_.Match;
  const int type = record.recordType;
  if (multiLineBlock == 0 || aliasNumber.GetSectionCount() != 0 || inputNumber.GetSectionCount() != 0 ||
      answerStack->Count() != 0 || !record.primaryRange.IsEmpty() ||
      (type != CPlus4Data::TypeF && type != CPlus4Data::TypeH && type != CPlus4Data::TypeS) ||
      (match.ZipMatchesInput == 0 && match.ZipInInputCity == 0) || match.Score.kind <= 3 ||
      match.GetMismatchCount() != 0) {
    return false;
  }
  candidate_.Reset();
  candidate_.LocationForms.clear();
  candidate_.SetFromLocationEntry(locationEntry_);
  candidate_.Record = record;
  candidate_.DirectAnswer = 1;
  // The result of the submission is ignored: the record counts as handled even if the candidate is
  // refused, and FilterZipPlus4Record goes no further with it.
  SubmitCandidate(candidate_, false, true);
  return true;
}

bool CDrillDownLogic::AllowsHighRiseSplit() const {
  // Once the first answer has a number that itself ends in a single letter section, such as 12B,
  // the letter belongs to the house number and is no longer split off as a unit.
  if (answerStack->IsEmpty()) return true;
  const CAddressNumber& first = answerStack->GetAt(0).GetEffectivePrimaryNumber();
  return !(first.GetSectionCount() > 1 && first.IsSectionSingleLetter(LastNumberSection(first)));
}

// Fits one record to the input in stages: choose a number, match it to the primary range, fill
// candidate_, then submit it with the units found or without one. Afterwards the rest of the
// primary number, a second unit or a split letter is tried as the unit. One visit can therefore
// submit several candidates, all built in the same candidate_ object.
void CDrillDownLogic::FilterZipPlus4Record(const CPlus4Data& record) {
  const int type = record.recordType;
  const bool boxOrRoute =
      type == CPlus4Data::TypeG || type == CPlus4Data::TypeR || LT::IsMilitary(*lastLine) || LT::IsUniqueZip(*lastLine);
  const CAddressNumber aliasNumber = locationEntry_.Number;
  CAddressNumber inputNumber;
  parsed->GetPrimaryNumber(inputNumber);
  if (TryDirectAnswer(record, aliasNumber, inputNumber)) return;

  // The number to fit into the primary range.
  CAddressNumber number = aliasNumber;
  // The alias's own number goes before the input's. The input's number replaces it when a
  // confirmed answer exists, the alias leads back to its own street, and the two numbers pass
  // SameNumberWithLetter.
  if (aliasNumber.GetSectionCount() != 0) {
    if (answerStack->HasDPVConfirmedAnswer() && IsSelfAlias(locationEntry_) &&
        aliasNumber.SameNumberWithLetter(inputNumber)) {
      number = inputNumber;
    }
  } else {
    number = inputNumber;
  }
  InputPosition usedUnit = kNoPosition;
  // Without any number, the only unit on the line serves as the primary number. Its position is
  // kept in usedUnit so that it is not counted as a unit again below.
  if (!boxOrRoute && number.GetSectionCount() == 0 && PT::SelectLastStreetUnit(*parsed) &&
      PT::CountStreetParts(*parsed) == 1) {
    parsed->GetUnitNumber(number);
    usedUnit = parsed->GetUnitCursor();
  }

  // A high-rise number such as 12B may hold the unit in its last letter.
  bool split = false;
  CAddressNumber splitUnit;
  CAddressNumber splitPrimary;
  if (type == CPlus4Data::TypeH && number.GetSectionCount() > 1 && AllowsHighRiseSplit()) {
    const int last = LastNumberSection(number);
    // N, S, E and W may be a direction written after the number, so they are split off only if a
    // predirectional was already parsed.
    if (number.IsSectionSingleLetter(last) &&
        (parsed->GetPreDirectionalId() != -1 || !IsDirectionalLetterText(number.GetSectionText(last)))) {
      split = true;
      // For 12B the unit becomes B and the primary number 12.
      splitUnit = number.ExtractSection(last);
      splitPrimary = number.ExtractSections(0, last);
    }
  }

  CNumberMatch primary;
  primary.Clear();
  // The whole number has priority; the split one is tried only after it fails. If neither fits,
  // the visit ends before candidate_ is changed.
  if (!record.primaryRange.MatchNumberOrSwapped(number, primary, boxOrRoute)) {
    primary.Clear();
    if (!split || !record.primaryRange.MatchNumberOrSwapped(splitPrimary, primary, boxOrRoute)) return;
  }

  CAnswerCandidate& candidate = candidate_;
  // The order matters: Reset clears what the next lines fill, and CheckAddOn reads the location,
  // the primary match and the record.
  candidate.Reset();
  candidate.LocationForms.clear();
  candidate.SetFromLocationEntry(locationEntry_);
  candidate.PrimaryMatch = primary;
  candidate.Record = record;
  // The stack is marked as soon as the primary number fits, whether or not a candidate of this
  // record is accepted later.
  if (type == CPlus4Data::TypeH) answerStack->MarkHighRise(true);
  candidate.ThirdUnitPosition = usedUnit;
  parsed->GetStreetKeys(inputKeys_);
  candidate.SetInputStreetKeys(inputKeys_);
  candidate.CheckAddOn(lastLine->GetZipValue(), lastLine->GetAddOnNumber());

  bool furtherUnit = false;
  if (parsed->SelectFirstUnit()) {
    furtherUnit = parsed->GetUnitCursor() != usedUnit;
    // Firm and high-rise records are left out, so the flag marks a unit that the other record
    // types have no place for, and it leads to the trailing word test in CheckCandidateRecord.
    candidate.UnitOnStreetLine = !IsFirmOrHighRise(record) && furtherUnit && parsed->IsUnitOnSelectedLine() ? 1 : 0;
  }

  bool inputNumberFlag = false;
  // A kind 1 alias brings its own primary number, which leaves the number in the input unused. It
  // is considered if there is no answer yet, if the first answer is also such an alias, or if a
  // firm or high-rise record meets an unconfirmed first answer of another type.
  if (!furtherUnit && candidate.IsKind1Alias()) {
    bool takeInputNumber = answerStack->IsEmpty();
    if (!takeInputNumber) {
      const CAnswerCandidate& first = answerStack->GetAt(0);
      takeInputNumber = first.IsKind1Alias() ||
                        (first.DPVConfirmed == 0 && IsFirmOrHighRise(record) && !IsFirmOrHighRise(first.Record));
    }
    if (takeInputNumber) {
      inputNumberFlag = inputNumber.GetSectionCount() != 0;
      candidate.InputHasNumber = inputNumberFlag ? 1 : 0;
      furtherUnit = inputNumberFlag;
    }
  }

  const bool uniqueZipRule = LT::IsUniqueZip(*lastLine) && candidate.highBit == 0;
  const bool hasSecondary = record.HasSecondaryRange() || record.secondaryCode != -1;
  if (hasSecondary && furtherUnit) {
    TryUnits(candidate, record, inputNumberFlag, uniqueZipRule);
  } else {
    candidate.UnitMatch.Clear();
    // Marks that no unit was matched. IsUnitMatchUsable then refuses a firm or high-rise record
    // with a filled unit range, unless ScoreFirmRecord has supplied a unit in between.
    candidate.UnitMatch.emptyRangeAccepted = true;
    candidate.UnitPosition = kNoPosition;
    // Under the unique ZIP rule the record's unit range and the input's unit must be present or
    // absent together. Both present with a range goes to TryUnits, so only a record without a
    // range and an input without a unit pass here.
    if (!(uniqueZipRule && record.HasSecondaryRange() != furtherUnit) && CheckCandidateRecord(candidate, record)) {
      SubmitCandidate(candidate, !inputNumberFlag, true);
    }
  }

  if (record.secondaryRange.IsEmpty()) return;
  // A true result means that a candidate with a unit was accepted, and the split letter is no
  // longer needed.
  if (CheckCandidateUnit(candidate, record) || !split) return;
  if (candidate.MatchSecondary(-1, kNoPosition, splitUnit, false) && CheckCandidateRecord(candidate, record)) {
    SubmitCandidate(candidate, false, true);
  }
}

// Does not stop at the first fit: each unit that matches and passes the record check is submitted
// separately. The unit cursor of the parse is moved on the way, so callers cannot rely on its
// earlier position.
void CDrillDownLogic::TryUnits(CAnswerCandidate& candidate, const CPlus4Data& record, bool inputNumberFlag,
                               bool exactOnly) {
  CAddressNumber inputNumber;
  parsed->GetPrimaryNumber(inputNumber);
  bool more = parsed->SelectFirstUnit();
  for (int tries = 0; more && tries < kMostUnitTries; ++tries) {
    const bool matched = inputNumberFlag ? candidate.MatchSecondary(-1, kNoPosition, inputNumber, false)
                                         : MatchUnitCandidate(candidate, record, exactOnly);
    if (matched && CheckCandidateRecord(candidate, record)) SubmitCandidate(candidate, !inputNumberFlag, true);
    more = parsed->SelectNextUnit();
  }
}

bool CDrillDownLogic::MatchUnitCandidate(CAnswerCandidate& candidate, const CPlus4Data& record, bool exactOnly) {
  const int designator = parsed->GetUnitDesignatorId();
  const InputPosition position = parsed->GetUnitCursor();
  // Once a street part is keyed, a bare number without a designator is not accepted as a unit.
  if (PT::AnyStreetPartKeyed(*parsed) && designator == -1) return false;
  if (PT::HasStrictUnitDesignator(*parsed) && record.secondaryCode != designator) return false;
  CAddressNumber number;
  parsed->GetUnitNumber(number);
  if (candidate.MatchSecondary(designator, position, number, exactOnly)) return true;
  // Drops an ordinal ending: 5TH has the sections 5 and TH, and the second try matches 5 alone.
  if (number.GetSectionCount() == 2 && number.IsSectionNumeric(0) && IsOrdinalEndingText(number.GetSectionText(1)) &&
      candidate.MatchSecondary(designator, position, number.ExtractSection(0), false)) {
    return true;
  }
  // For designators that can stand alone, the word itself is tried as the unit value. Its
  // abbreviation is parsed like a number and matched without a designator, so DesignatorMatched is
  // set only for records whose secondary code is -1.
  if (!IsCandidateListedId(kNumberlessDesignatorIds, designator)) return false;
  std::string text;
  if (stringTable != nullptr) {
    text = stringTable->GetWordForm(designator, kDesignatorAbbreviationRole);
  } else {
    parsed->GetUnitDesignatorText(text);
  }
  CAddressNumber wordNumber;
  wordNumber.Parse(text);
  return candidate.MatchSecondary(-1, position, wordNumber, false);
}

// ---------------------------------------------------------------------------
// The candidate checks.

bool CDrillDownLogic::CheckCandidateUnit(CAnswerCandidate& candidate, const CPlus4Data& record) {
  // Finds a unit that the earlier stages left over. If the primary number has a usable remainder,
  // the unit is that remainder or the single unit on the line; otherwise exactly two units are
  // needed.
  const int units = PT::CountStreetParts(*parsed);
  const bool predirectional = parsed->GetPreDirectionalId() != -1;
  CAddressNumber second = candidate.PrimaryMatch.remainder;
  bool matched = false;
  // A remainder that reads as a direction is left alone if the input has no predirectional and
  // StreetFlagA is not set, since it may belong to the street.
  if (second.GetSectionCount() != 0 && !candidate.PrimaryMatch.swapped &&
      !(!PT::StreetFlagA(*parsed) && !predirectional && second.IsDirectional())) {
    if (units == 0) {
      matched = candidate.MatchSecondary(-1, kNoPosition, second, false);
      candidate.UnitMatchedWithoutDesignator = 1;
    } else if (units == 1) {
      parsed->SelectFirstUnit();
      parsed->GetUnitNumber(second);
      matched = candidate.MatchSecondary(parsed->GetUnitDesignatorId(), parsed->GetUnitCursor(), second, false);
    } else {
      return false;
    }
    // Cleared before CheckCandidateRecord runs, because IsPrimaryMatchUsable would otherwise still
    // hold the remainder against the primary range.
    if (matched) candidate.PrimaryMatch.remainder.Clear();
  } else {
    if (units != 2) return false;
    parsed->SelectFirstUnit();
    // Designator and position come from the first unit and the number from the second, so both
    // must be read before SelectNextUnit moves the cursor.
    const int designator = parsed->GetUnitDesignatorId();
    const InputPosition position = parsed->GetUnitCursor();
    parsed->SelectNextUnit();
    CAddressNumber number;
    parsed->GetUnitNumber(number);
    matched = candidate.MatchSecondary(designator, position, number, false);
    if (matched) candidate.SecondUnitPosition = parsed->GetUnitCursor();
  }
  if (!matched || !CheckCandidateRecord(candidate, record)) return false;
  return SubmitCandidate(candidate, false, true);
}

// Rates how well the input names the firm and sets fail if that is too weak. Changes to the
// candidate made before a failure are kept.
void CDrillDownLogic::ScoreFirmRecord(CAnswerCandidate& candidate, const CPlus4Data& record, bool& fail) {
  CStreetMatchScore score;
  score.Reset();
  // An input add-on equal to the record's low add-on identifies the firm without its name and
  // gives kind 5.
  if (LT::HasInputAddOn(*lastLine) && LT::GetAddOn(*lastLine) == record.addOnLow) {
    score.ResetAsKind5();
    candidate.RecordNameScore = score;
  } else if (!record.nameKeys.IsEmpty()) {
    parsed->ScoreStreet(record.nameKeys, score, level);
    // The firm's name is written on the line above the delivery line (the
    // firm line of field input): the better reading rates the record.
    CStreetMatchScore firmLine;
    firmLine.Reset();
    parsed->ScoreAlternateLine(record.nameKeys, firmLine, level);
    if (CStreetMatchScore::IsBetter(firmLine, score)) score = firmLine;
    candidate.RecordNameScore = score;
  }
  // A weak name is fatal if highBit is 0. Otherwise it is raised to kind 4 when the last line has
  // no key, and in the remaining cases kinds 2 and 3 still pass the next test.
  if (score.kind < 4) {
    const CLocationMinusData& location = GetEffectiveLocation(candidate, true, stringTable);
    if (location.highBit == 0) {
      fail = true;
      return;
    }
    if (LT::HasNoLastLineKey(*lastLine)) {
      score.ResetAsKind4();
      candidate.RecordNameScore = score;
    }
  }
  if (candidate.RecordNameScore.kind < 2) {
    fail = true;
    return;
  }
  // The input gives no unit, so the firm's own low unit number is filled in. Clearing the flag
  // lets IsUnitMatchUsable accept the record.
  if (candidate.UnitMatch.emptyRangeAccepted && record.HasSecondaryRange() && PT::CountStreetParts(*parsed) == 0) {
    candidate.UnitMatch.matchedNumber = record.secondaryRange.low;
    candidate.UnitMatch.emptyRangeAccepted = false;
  }
}

bool CDrillDownLogic::CheckCandidateRecord(CAnswerCandidate& candidate, const CPlus4Data& record) {
  if (!candidate.IsPrimaryMatchUsable()) return false;
  // A kind 1 alias is accepted only with a firm record or an exact high-rise record.
  if (candidate.IsKind1Alias() && record.recordType != CPlus4Data::TypeF && !record.IsHighRiseExact()) return false;
  if (record.recordType == CPlus4Data::TypeF) {
    bool fail = false;
    ScoreFirmRecord(candidate, record, fail);
    if (fail) return false;
  } else if (record.recordType == CPlus4Data::TypeH && !record.nameKeys.IsEmpty()) {
    // Unlike a firm's, a high-rise's name score rejects nothing here; it is stored for ranking the
    // candidates later.
    CStreetMatchScore score;
    score.Reset();
    parsed->ScoreStreet(record.nameKeys, score, level);
    candidate.RecordNameScore = score;
  }
  // Has to follow ScoreFirmRecord, which may just have filled in the unit that is tested here.
  if (!candidate.IsUnitMatchUsable()) return false;
  return !(candidate.UnitOnStreetLine != 0 && !PT::AnyStreetPartFlagged(*parsed) && FailsTrailingWordTest());
}

bool CDrillDownLogic::FailsTrailingWordTest() const {
  const Parsing::CAvailableTokenList& tokens = streetTokens_;
  // Refills the shared token list that the reference above already names, so the count and the
  // last token belong to the current reading.
  parsed->GetStreetTokens(streetTokens_);
  if (tokens.GetCount() == 0) return false;
  const Parsing::CParseToken& last = tokens.GetAt(tokens.GetCount() - 1);
  if (last.IsAlias() || IsCandidateListedId(kRoadWordIds, last.GetSemanticId())) return true;
  // Also fails if the suffix is a road word, no postdirectional follows and the street ends in
  // COUNTY, STATE or ST.
  return parsed->GetPostDirectionalId() == -1 && IsCandidateListedId(kRoadWordIds, parsed->GetSuffixId()) &&
         (GetTokenSemanticId(last) == kCountyWordId || last.GetText() == "STATE" || last.GetText() == "ST");
}

// ---------------------------------------------------------------------------
// Submission.

bool CDrillDownLogic::PassesLastLineRules(const CAnswerCandidate& candidate, bool recordRules) {
  // Candidates that need these rules must be DPV confirmed. SubmitCandidate sets the flag to 0
  // when no DPV data is loaded, so they are then all refused.
  if (candidate.DPVConfirmed == 0) return false;
  if (!LT::IsUniqueZip(*lastLine) || candidate.highBit != 0) return true;
  const CPlus4Data& record = candidate.Record;
  // A ZIP that the last line does not contain is still accepted if the record has the finance code
  // of the input's ZIP.
  if (!lastLine->ContainsZip(candidate.number24) && record.financeCode != lastLine->GetZipFinanceKey().code) {
    return false;
  }
  if (record.recordType == CPlus4Data::TypeP) {
    // For type P the primary number must match exactly and the selected line must not be complete;
    // in addition, its first token may not hold a digit.
    if (!candidate.PrimaryMatch.exact || parsed->IsSelectedLineComplete()) return false;
    // A delivery line without tokens has no first token that holds a digit.
    const Parsing::CPhoneticTokenGroup& tokens = parsed->GetLineTokens(parsed->GetSelectedLine());
    return tokens.GetCount() == 0 || !tokens.GetAt(0).ContainsDigit();
  }
  return !(recordRules && IsFirmOrHighRise(record) && record.HasSecondaryRange() && candidate.DesignatorMatched == 0);
}

bool CDrillDownLogic::SubmitCandidate(CAnswerCandidate& candidate, bool suggest, bool recordRules) {
  const bool dpvLoaded = dpv_ != nullptr && dpv_->IsDPVLoaded();
  // The candidate may have been submitted before with another unit, so the earlier DPV results are
  // removed first.
  candidate.DPVConfirmed = candidate.DPVTA = candidate.DPVIndicatorY = 0;
  if (dpvLoaded) {
    const DataFiles::CDPVQuickCheck check = dpv_->LookupDPV(input, *parsed, candidate, true);
    candidate.DPVConfirmed = check.confirmed;
    candidate.DPVTA = check.hasTA;
    candidate.DPVIndicatorY = check.indicatorY;
  }
  // Comes before the last line rules and the push, so a candidate refused as an answer can still
  // give a street suggestion. With DPV data loaded, it must be confirmed.
  if (suggest && suggestionStack != nullptr && (!dpvLoaded || candidate.DPVConfirmed != 0)) {
    suggestionStack->AddIfNewStreet(candidate);
  }
  if (candidate.LocationMatch.AcceptedByLastLineRule != 0 && !PassesLastLineRules(candidate, recordRules)) {
    return false;
  }
  const bool flags[4] = {PT::StreetFlag3(*parsed), PT::StreetFlag4(*parsed), PT::StreetFlag5(*parsed),
                         PT::StreetFlag6(*parsed)};
  for (std::size_t i = 0; i < 4; ++i) {
    // Flags are only ever set here; those from an earlier submission of the same record remain
    // until Reset.
    if (flags[i]) candidate.InputFlags[i] = 1;
  }
  parsed->GetStreetKeys(inputKeys_);
  candidate.SetInputStreetKeys(inputKeys_);
  candidate.ExtraWordCount = PT::CountExtraWords(*parsed);
  // A candidate that the stack does not take ends here, so alternates are added only for answers
  // that were pushed.
  if (!answerStack->Push(*lastLine, candidate)) return false;
  if (candidate.Record.flag8 != 0) AddDPAlternate(candidate);
  return true;
}

void CDrillDownLogic::AddDPAlternate(const CAnswerCandidate& candidate) {
  DPAlternates::DPAltEntry row;
  // The lookup uses the low add-on of the candidate's own record, which CheckAddOn may have
  // narrowed to the add-on of the matched number.
  if (FindDPAlternate(tables_.alternates, candidate.number24, candidate.Record.addOnLow, row)) {
    answerStack->AddDPAlternate(row);
  }
}

}  // namespace AddressMatching::MatchingLogic
