#pragma once
// One possible answer of a match attempt: a location of the ZIP+4 data (the
// base part) with the ZIP+4 record chosen for the input's numbers, and what
// the answer selection needs to compare it with other answers.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "datafiles/DataKeys.h"
#include "datafiles/NormStringKey.h"
#include "datafiles/Plus4Data.h"
#include "datatypes/AddressNumber.h"
#include "datatypes/AddressRange.h"
#include "datatypes/StreetMatchScore.h"
#include "matchinglogic/LocationMatch.h"
#include "matchinglogic/StackEntries.h"

namespace AddressMatching::Parsing {
class CSemanticStringTable;
}

namespace AddressMatching::MatchingLogic {

class CAnswerCandidate : public DataFiles::CLocationMinusData {
 public:
  // Every field in the state Reset gives it.
  CAnswerCandidate();

  // Every field back to its initial state except the location forms and the
  // selected form (its location, keys, kind and flag).
  void Reset();

  const DataFiles::CLocationMinusData& Location() const { return *this; }
  DataFiles::CLocationMinusData& Location() { return *this; }

  // Line position, base location and keys, location match, alias location
  // and keys, alias number match and the via-alias flag from the entry.
  void SetFromLocationEntry(const CLocationStackEntry& entry);
  void SetInputStreetKeys(const DataFiles::CNormStringKeyList& keys) { InputStreetKeys = keys; }
  const DataFiles::CPlus4Data& GetZipPlus4Record() const { return Record; }

  void AddLocationForm(const CLocationStackEntry& form) { LocationForms.push_back(form); }
  // Some location form's alias location has the kind.
  bool HasLocationForm(std::int32_t kind) const;
  // Records the request; a present kind other than 0 takes the alias location
  // and keys of the first location form of that kind.
  void SelectLocationForm(std::int32_t kind, bool present);

  bool HasNoStreetLocation() const;
  bool IsKind1Alias() const { return ViaAlias != 0 && AliasLocation.locationType == 1; }
  bool IsStreetRecordWithoutUnit() const;
  // The primary number (an alias's, for a kind-1 alias) is a number followed
  // by one letter.
  bool IsPrimaryNumberAndLetter() const;
  // The number matched against the alias's range for a kind-1 alias, else
  // the one matched against the record's primary range.
  const DataTypes::CAddressNumber& GetEffectivePrimaryNumber() const;
  bool HasUnitRecord() const;
  bool IsPrimaryMatchUsable() const;
  bool IsUnitMatchUsable() const;
  bool IsHighRiseExact() const { return Record.IsHighRiseExact(); }
  bool IsHighRiseDefault() const { return Record.IsHighRiseDefault(); }

  // Matches a unit number against the record's secondary part; on success
  // the unit designator id, designator-matched flag, unit match and unit
  // position are set.
  bool MatchSecondary(std::int32_t designatorId, InputPosition unitPosition, const DataTypes::CAddressNumber& number,
                      bool exactOnly);
  // Sets the add-on-matched flag; narrows a PO Box record's add-on range to
  // one value.
  void CheckAddOn(std::int32_t inputZip, std::int32_t inputAddOn);
  // The input's directionals point away from the location's (for an alias
  // with alsoAlias set, from the alias location's).
  bool AreDirectionalsOpposed(std::int32_t predirectionalId, std::int32_t postdirectionalId, bool alsoAlias) const;
  // Some key's text is an ordinal number; false without a table.
  static bool HasOrdinalKey(const DataFiles::CNormStringKeyList& keys, const Parsing::CSemanticStringTable* table);
  bool UsesUnitLine(int line) const { return UnitPosition.first == line || SecondUnitPosition.first == line; }
  bool UsesUnitPosition(InputPosition position) const {
    return UnitPosition == position || SecondUnitPosition == position || ThirdUnitPosition == position;
  }

  // The location of the selected form when one of a kind other than 0 is
  // present, else the alias location for a candidate that came through an
  // alias, else its own.
  const DataFiles::CLocationMinusData& GetEffectiveLocation() const;
  // Its street-name keys by the same choice (the selected form's only when
  // they are not empty).
  const DataFiles::CNormStringKeyList& GetEffectiveStreetKeys() const;
  // The street name the answer writes: the selected form's keys when a form
  // other than 0 is selected and present; the alias keys of an answer found
  // through an alias when aliasForm asks for them or the alias is of kind 4
  // and names another street; else the street keys.
  const DataFiles::CNormStringKeyList& SelectStreetKeys(bool aliasForm) const;

  DataFiles::CNormStringKeyList StreetKeys;
  DataFiles::CNormStringKeyList InputStreetKeys;
  DataFiles::CPlus4Data Record;
  std::array<std::string, 3> Texts;
  DataTypes::CNumberMatch AliasNumberMatch;
  DataFiles::CLocationMinusData AliasLocation;
  DataFiles::CNormStringKeyList AliasKeys;
  DataFiles::CLocationMinusData SelectedFormLocation;
  DataFiles::CNormStringKeyList SelectedFormKeys;
  std::vector<CLocationStackEntry> LocationForms;
  std::int32_t SelectedFormKind = 0;
  std::int32_t SelectedFormPresent = 0;
  InputPosition LinePosition = kNoPosition;
  InputPosition UnitPosition = kNoPosition;
  InputPosition SecondUnitPosition = kNoPosition;
  InputPosition ThirdUnitPosition = kNoPosition;
  std::uint8_t ViaAlias = 0;
  CLocationMatch LocationMatch;
  DataTypes::CNumberMatch PrimaryMatch;
  DataTypes::CNumberMatch UnitMatch;
  DataTypes::CStreetMatchScore RecordNameScore;
  std::uint8_t DesignatorMatched = 0;
  std::int32_t UnitDesignatorId = -1;
  std::uint8_t AddOnMatched = 0;
  std::uint8_t UnitOnStreetLine = 0;
  std::uint8_t DPVConfirmed = 0;
  std::uint8_t DPVIndicatorY = 0;
  std::uint8_t DPVTA = 0;
  std::uint8_t UnitMatchedWithoutDesignator = 0;
  // The parse's street flags 3 to 6 at submission (input flags 1 to 4).
  std::array<std::uint8_t, 4> InputFlags{};
  std::uint8_t InputHasNumber = 0;
  std::uint8_t DirectAnswer = 0;
  // The words the parse set aside as extra words at submission.
  std::int32_t ExtraWordCount = 0;
};

// The width order of ranges: a single value is narrower than a range, a
// range narrower than none.
bool IsNarrowerRange(const DataTypes::CAddressRange& a, const DataTypes::CAddressRange& b);

// The PO Box rule: a preferred over b.
bool IsPreferredCandidate(const CAnswerCandidate& a, const CAnswerCandidate& b, bool streetsOnly);
// The detailed comparison: a better than b.
bool IsBetterCandidate(const CAnswerCandidate& a, const CAnswerCandidate& b, bool streetsOnly);
// a before b: lower alias-kind rank of the alias locations, then the better
// primary match.
bool CompareCandidatesByAliasAndNumber(const CAnswerCandidate& a, const CAnswerCandidate& b);

}  // namespace AddressMatching::MatchingLogic
