/*
 * Holds one possible answer of an address match and decides which of two such answers ranks
 * higher. A candidate is reset, takes its street from a location entry, and is then given a record
 * and a primary match. MatchSecondary adds a unit and CheckAddOn settles the add-on, both reading
 * what was set before them. The usability tests then judge the stored matches, and the effective
 * getters choose between selected form, alias and base street. The free functions at the end rank
 * two candidates: alias kind and number first, then record type, then finer detail, with add-ons
 * as the last tie-break.
 */
#include "matchinglogic/AnswerCandidate.h"

#include "matchinglogic/RecordTypeCodes.h"
#include "parsing/SemanticStringTable.h"
#include "parsing/TextUtilities.h"

namespace AddressMatching::MatchingLogic {

using DataFiles::CPlus4Data;
using DataTypes::CAddressNumber;
using DataTypes::CAddressRange;
using DataTypes::CNumberMatch;
using DataTypes::CStreetMatchScore;

namespace {

// Whether a number match fits the shape of the range it was matched
// against: a remainder that begins with letters does not follow a numeric
// single value, nor (with more than one letter) a numeric low number.
bool FitsRangeShape(const CAddressRange& range, const CNumberMatch& match) {
  const bool secondAlpha = match.remainder.IsSectionAlpha(0);
  if (!secondAlpha) return true;
  if (range.GetKind() == CAddressRange::SingleValue && range.low.IsSectionNumeric(0)) return false;
  // With a numeric low number, a remainder of B still fits but AB does not; a numeric single value
  // has already refused both.
  return !(range.low.IsSectionNumeric(0) && match.remainder.GetSectionLength(0) > 1);
}

bool IsFirmOrHighRise(std::int32_t type) { return type == CPlus4Data::TypeF || type == CPlus4Data::TypeH; }

// -1 a before b, 1 b before a, 0 neither.
int DecideBy(bool aFirst, bool bFirst) { return aFirst ? -1 : (bFirst ? 1 : 0); }

// Asks IsBetter in both directions, so that equal scores give 0 and the caller goes on to its next
// criterion.
int CompareScores(const CStreetMatchScore& a, const CStreetMatchScore& b) {
  return DecideBy(CStreetMatchScore::IsBetter(a, b), CStreetMatchScore::IsBetter(b, a));
}

int CompareRangeWidth(const CAddressRange& a, const CAddressRange& b) {
  return DecideBy(IsNarrowerRange(a, b), IsNarrowerRange(b, a));
}

// Step 2 of the detailed comparison: records of different types.
int CompareDifferentTypes(const CAnswerCandidate& a, const CAnswerCandidate& b, bool streetsOnly) {
  const std::int32_t ta = a.Record.recordType;
  const std::int32_t tb = b.Record.recordType;
  if (IsFirmOrHighRise(ta) && IsFirmOrHighRise(tb) && a.RecordNameScore.kind != 0 && b.RecordNameScore.kind != 0) {
    if (const int d = CompareScores(a.RecordNameScore, b.RecordNameScore)) return d;
  }
  if (const int d = DecideBy(ta == CPlus4Data::TypeF, tb == CPlus4Data::TypeF)) return d;
  // A kind 1 alias loses here, whereas between two records of the same type CompareSameKind lets
  // it win over a high-rise default.
  if (a.IsKind1Alias() != b.IsKind1Alias()) return a.IsKind1Alias() ? 1 : -1;
  // Has to come before the last step, which would otherwise put the high-rise default ahead of the
  // plain street record.
  if (streetsOnly) {
    if (a.IsStreetRecordWithoutUnit() && b.IsHighRiseDefault()) return -1;
    if (b.IsStreetRecordWithoutUnit() && a.IsHighRiseDefault()) return 1;
  }
  return DecideBy(ta == CPlus4Data::TypeH, tb == CPlus4Data::TypeH);
}

// Steps 3 to 8 of the detailed comparison.
int CompareSameKind(const CAnswerCandidate& a, const CAnswerCandidate& b) {
  const std::int32_t ta = a.Record.recordType;
  const std::int32_t tb = b.Record.recordType;
  if (ta == CPlus4Data::TypeF) {
    if (const int d = CompareScores(a.RecordNameScore, b.RecordNameScore)) return d;
  }
  // Testing one type is enough: a pair of different types that includes a firm or high-rise record
  // was already decided by CompareDifferentTypes.
  if (IsFirmOrHighRise(ta)) {
    if (a.IsKind1Alias() != b.IsKind1Alias()) {
      const CAnswerCandidate& other = a.IsKind1Alias() ? b : a;
      if (other.IsHighRiseDefault()) return a.IsKind1Alias() ? -1 : 1;
    }
    if (a.ViaAlias != b.ViaAlias) return a.ViaAlias == 0 ? -1 : 1;
  }
  if (a.DesignatorMatched != b.DesignatorMatched) return a.DesignatorMatched != 0 ? -1 : 1;
  if (ta == tb && IsFirmOrHighRise(ta)) {
    if (const int d = DecideBy(DataTypes::CompareNumberMatches(a.UnitMatch, b.UnitMatch),
                               DataTypes::CompareNumberMatches(b.UnitMatch, a.UnitMatch))) {
      return d;
    }
    // The flags are equal by now, so this leaves out the pair in which neither designator matched;
    // the width of the unit range then says nothing.
    if (a.DesignatorMatched && b.DesignatorMatched) {
      if (const int d = CompareRangeWidth(a.Record.secondaryRange, b.Record.secondaryRange)) return d;
    }
  }
  // Primary range widths are compared within one carrier route; across routes the narrower range
  // gives no preference.
  if (a.Record.carrierRoute == b.Record.carrierRoute) {
    if (const int d = CompareRangeWidth(a.Record.primaryRange, b.Record.primaryRange)) return d;
  }
  if (ta == tb && IsFirmOrHighRise(ta) && a.Record.flag8 != b.Record.flag8) return a.Record.flag8 == 0 ? -1 : 1;
  // A full tie also answers 1, so neither candidate is better than the other whichever way round
  // they are asked. IsPreferredCandidate relies on this to recognise a tie.
  return 1;
}

}  // namespace

// The members' own initial values are those Reset sets (Reset of a fresh
// candidate changes nothing). Defined here, so that a value-initialised
// candidate is not zeroed first.
CAnswerCandidate::CAnswerCandidate() = default;

// LocationForms is not touched here, so a caller that reuses a candidate clears it separately, as
// the drill-down does.
void CAnswerCandidate::Reset() {
  Location().Clear();
  StreetKeys.Clear();
  InputStreetKeys.Clear();
  // Assigned from an empty record, not a temporary: a copy keeps the
  // record's key lists' storage for the next record.
  static const CPlus4Data emptyRecord;
  Record = emptyRecord;
  for (std::string& text : Texts) text.clear();
  AliasNumberMatch.Clear();
  AliasLocation.Clear();
  AliasKeys.Clear();
  LinePosition = UnitPosition = SecondUnitPosition = ThirdUnitPosition = kNoPosition;
  ViaAlias = 0;
  LocationMatch.Reset();
  PrimaryMatch.Clear();
  UnitMatch.Clear();
  RecordNameScore.Reset();
  DesignatorMatched = 0;
  UnitDesignatorId = -1;
  AddOnMatched = UnitOnStreetLine = DPVConfirmed = DPVIndicatorY = DPVTA = UnitMatchedWithoutDesignator = 0;
  InputFlags.fill(0);
  InputHasNumber = DirectAnswer = 0;
  ExtraWordCount = 0;
}

// Copies both the base and the alias side of the entry. Call it after Reset, which would clear
// these members again; the record and the primary match remain for the caller to set.
void CAnswerCandidate::SetFromLocationEntry(const CLocationStackEntry& entry) {
  LinePosition = entry.LinePosition;
  Location() = entry.BaseLocation;
  StreetKeys = entry.BaseKeys;
  LocationMatch = entry.Match;
  AliasLocation = entry.AliasLocation;
  AliasKeys = entry.AliasKeys;
  AliasNumberMatch = entry.AliasNumberMatch;
  ViaAlias = entry.IsAlias;
}

bool CAnswerCandidate::HasLocationForm(std::int32_t kind) const {
  for (const CLocationStackEntry& form : LocationForms) {
    if (form.AliasLocation.locationType == kind) return true;
  }
  return false;
}

// The old selection is cleared before the search. If no form has the wanted kind, the selected
// keys stay empty and the street key getters fall back to the alias or base keys.
void CAnswerCandidate::SelectLocationForm(std::int32_t kind, bool present) {
  SelectedFormKind = kind;
  SelectedFormPresent = present ? 1 : 0;
  SelectedFormKeys.Clear();
  SelectedFormLocation.Clear();
  if (!present || kind == 0) return;
  for (const CLocationStackEntry& form : LocationForms) {
    if (form.AliasLocation.locationType != kind) continue;
    if (&form.AliasKeys != &SelectedFormKeys) SelectedFormKeys = form.AliasKeys;
    SelectedFormLocation = form.AliasLocation;
    return;
  }
}

bool CAnswerCandidate::HasNoStreetLocation() const { return StreetKeys.IsEmpty() || locationKey.IsUnset(); }

bool CAnswerCandidate::IsStreetRecordWithoutUnit() const {
  return Record.recordType == CPlus4Data::TypeS && UnitOnStreetLine == 0 && UnitDesignatorId == -1;
}

// A kind 1 alias carries its own number match, which then stands in for the number matched against
// the record.
const CAddressNumber& CAnswerCandidate::GetEffectivePrimaryNumber() const {
  return IsKind1Alias() ? AliasNumberMatch.matchedNumber : PrimaryMatch.matchedNumber;
}

bool CAnswerCandidate::IsPrimaryNumberAndLetter() const { return GetEffectivePrimaryNumber().IsNumberAndLetter(); }

bool CAnswerCandidate::HasUnitRecord() const {
  return Record.HasSecondaryRange() &&
         (Record.recordType == CPlus4Data::TypeF || Record.recordType == CPlus4Data::TypeH);
}

// Two conditions must hold: the remainder fits the shape of the primary range, and it can be
// appended, a demand that record types P and R are spared.
bool CAnswerCandidate::IsPrimaryMatchUsable() const {
  return FitsRangeShape(Record.primaryRange, PrimaryMatch) &&
         (PrimaryMatch.HasAppendableSecond() || Record.recordType == CPlus4Data::TypeP ||
          Record.recordType == CPlus4Data::TypeR);
}

bool CAnswerCandidate::IsUnitMatchUsable() const {
  if (!IsFirmOrHighRise(Record.recordType)) return true;
  if (!Record.HasSecondaryRange()) return true;
  // With an empty range there is no number to check, so the matching designator alone has to
  // justify the unit.
  if (Record.secondaryRange.IsEmpty()) return DesignatorMatched != 0;
  return FitsRangeShape(Record.secondaryRange, UnitMatch) && !UnitMatch.emptyRangeAccepted;
}

// Works on a local match and writes to the candidate only on success, so a failed try leaves an
// earlier unit in place.
bool CAnswerCandidate::MatchSecondary(std::int32_t designatorId, InputPosition unitPosition,
                                      const CAddressNumber& number, bool exactOnly) {
  CNumberMatch unit;
  unit.Clear();
  bool matched = false;
  if (!Record.secondaryRange.IsEmpty()) {
    const bool inRange = Record.secondaryRange.MatchNumberOrSwapped(number, unit, false);
    // Under exactOnly a number without a designator is never accepted against a filled range.
    if (designatorId != -1 || !exactOnly) {
      if (inRange && unit.HasAppendableSecond()) {
        matched = true;
      } else if (!exactOnly && number.IsNumberAndLetter()) {
        // Second try for a number with a letter: 12B is matched as 12, with B kept as the
        // remainder and the match marked inexact. IsUnitMatchUsable later decides whether that
        // remainder fits the range.
        unit.Clear();
        matched = Record.secondaryRange.MatchNumberOrSwapped(number.ExtractSection(0), unit, false);
        unit.remainder = number.ExtractSection(1);
        unit.exact = false;
      }
    }
  } else {
    unit.emptyRangeAccepted = true;
    // A missing designator is -1, so it matches a record whose secondary code is -1 as well.
    matched = designatorId == Record.secondaryCode;
  }
  if (!matched) return false;
  UnitDesignatorId = designatorId;
  DesignatorMatched = designatorId == Record.secondaryCode ? 1 : 0;
  UnitMatch = unit;
  UnitPosition = unitPosition;
  return true;
}

// Needs the location, Record and PrimaryMatch in place, since it compares number24 and the add-on
// range and may derive an add-on from the matched number.
void CAnswerCandidate::CheckAddOn(std::int32_t inputZip, std::int32_t inputAddOn) {
  AddOnMatched = inputZip == number24 && Record.addOnLow <= inputAddOn && inputAddOn <= Record.addOnHigh ? 1 : 0;
  if (Record.recordType != CPlus4Data::TypeP || Record.addOnLow == Record.addOnHigh) return;
  std::int32_t value = Record.addOnLow;
  if (AddOnMatched) {
    value = inputAddOn;
  } else if (PrimaryMatch.matchedNumber.IsSingleNumeric()) {
    // The add-on advances with the house number: for a primary low of 1, add-ons 4500 to 4520 and
    // matched number 7, the offset is 6 and the add-on 4506. An offset beyond the span of 20 keeps
    // 4500.
    const std::int32_t offset =
        PrimaryMatch.matchedNumber.GetSectionValue(0) - Record.primaryRange.low.GetSectionValue(0);
    if (offset <= Record.addOnHigh - Record.addOnLow) value = Record.addOnLow + offset;
  }
  // Collapses the range in the candidate's own record, so that later ranking and lookups work with
  // one add-on.
  Record.addOnLow = Record.addOnHigh = value;
}

// One opposed side is enough. For an aliased candidate with alsoAlias set, both the base and the
// alias location must be opposed, so an alias that agrees with the input rescues it.
bool CAnswerCandidate::AreDirectionalsOpposed(std::int32_t predirectionalId, std::int32_t postdirectionalId,
                                              bool alsoAlias) const {
  if (IsKind1Alias()) return false;
  auto opposed = [&](const DataFiles::CLocationMinusData& l) {
    return AreCompassOpposed(l.firstWordId, predirectionalId) || AreCompassOpposed(l.secondWordId, postdirectionalId);
  };
  if (!opposed(Location())) return false;
  if (ViaAlias != 0 && alsoAlias) return opposed(AliasLocation);
  return true;
}

bool CAnswerCandidate::HasOrdinalKey(const DataFiles::CNormStringKeyList& keys,
                                     const Parsing::CSemanticStringTable* table) {
  if (table == nullptr) return false;
  for (const DataFiles::CNormStringKey& key : keys.GetKeys()) {
    if (Parsing::IsOrdinalNumber(platform::CString(table->GetKeyText(key)))) return true;
  }
  return false;
}

const DataFiles::CLocationMinusData& CAnswerCandidate::GetEffectiveLocation() const {
  if (SelectedFormPresent != 0 && SelectedFormKind != 0) return SelectedFormLocation;
  if (ViaAlias != 0) return AliasLocation;
  return Location();
}

const DataFiles::CNormStringKeyList& CAnswerCandidate::GetEffectiveStreetKeys() const {
  if (SelectedFormPresent != 0 && SelectedFormKind != 0 && !SelectedFormKeys.IsEmpty()) return SelectedFormKeys;
  if (ViaAlias != 0) return AliasKeys;
  return StreetKeys;
}

// Without aliasForm, alias keys are used just for location type 4, and then only if their ids
// differ from the base keys.
const DataFiles::CNormStringKeyList& CAnswerCandidate::SelectStreetKeys(bool aliasForm) const {
  if (SelectedFormPresent != 0 && SelectedFormKind != 0 && !SelectedFormKeys.IsEmpty()) return SelectedFormKeys;
  if (ViaAlias != 0 && !AliasKeys.IsEmpty() &&
      (aliasForm || (AliasLocation.locationType == 4 && !AliasKeys.EqualIds(StreetKeys)))) {
    return AliasKeys;
  }
  return StreetKeys;
}

// Relies on the numeric order of the range kinds: reordering that enumeration would change the
// ranking.
bool IsNarrowerRange(const CAddressRange& a, const CAddressRange& b) { return a.GetKind() < b.GetKind(); }

bool IsPreferredCandidate(const CAnswerCandidate& a, const CAnswerCandidate& b, bool streetsOnly) {
  const bool x = IsBetterCandidate(a, b, streetsOnly);
  const bool y = IsBetterCandidate(b, a, streetsOnly);
  // If neither is better, a matched add-on decides, then the lower add-on. Equal add-ons give
  // false both ways, as a strict ordering needs.
  if (x || y) return x;
  if (a.AddOnMatched != b.AddOnMatched) return a.AddOnMatched != 0;
  return a.Record.addOnLow < b.Record.addOnLow;
}

bool IsBetterCandidate(const CAnswerCandidate& a, const CAnswerCandidate& b, bool streetsOnly) {
  if (CompareCandidatesByAliasAndNumber(a, b)) return true;
  if (CompareCandidatesByAliasAndNumber(b, a)) return false;
  if (a.Record.recordType != b.Record.recordType) {
    // A result of 0 means the types gave no preference, and the detailed comparison below decides.
    if (const int d = CompareDifferentTypes(a, b, streetsOnly)) return d < 0;
  }
  return CompareSameKind(a, b) < 0;
}

// A lower alias rank wins outright; the primary number matches count only between equal ranks.
bool CompareCandidatesByAliasAndNumber(const CAnswerCandidate& a, const CAnswerCandidate& b) {
  const int rankA = AliasKindRank(a.AliasLocation.locationType);
  const int rankB = AliasKindRank(b.AliasLocation.locationType);
  if (rankA != rankB) return rankA < rankB;
  return DataTypes::CompareNumberMatches(a.PrimaryMatch, b.PrimaryMatch);
}

}  // namespace AddressMatching::MatchingLogic
