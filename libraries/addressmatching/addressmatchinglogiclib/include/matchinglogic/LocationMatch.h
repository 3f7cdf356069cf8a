#pragma once
// How one location of the ZIP+4 data (a street within a ZIP Code) compares
// with the parsed input: its directionals, suffix and ZIP Code against the
// input's, with a copy of the street name's score. The measures and the
// ordering built on it choose between locations and between answers.

#include <cstdint>
#include <string>

#include "datafiles/DataKeys.h"
#include "datafiles/LastLineInfo.h"
#include "datatypes/StreetMatchScore.h"
#include "parsing/ParsedAddressInterface.h"

namespace AddressMatching::MatchingLogic {

class CLocationMatch {
 public:
  // Every count, flag and id 0, the equivalent suffix id -1.
  void Reset() { *this = CLocationMatch(); }

  // Compares location with the parsed input's current reading and last line;
  // score is the street name's score.
  void Build(const DataFiles::CLocationMinusData& location, const DataTypes::CStreetMatchScore& score,
             const CParsedAddressInterface& parsed, const DataFiles::CLastLineInterface& lastLine);

  // Directionals (1 when swapped, else each that differs) plus the suffix
  // when it differs.
  int GetMismatchCount() const;
  // Components that differ although the input gave one.
  int GetConflictCount() const;
  // Components only the data has.
  int GetMissingCount() const;
  // Grade above 3.
  bool HasGoodGrade() const { return Score.kind > 3; }
  // Grade 4 or 5 and no mismatch.
  bool IsExact() const { return (Score.kind == 4 || Score.kind == 5) && GetMismatchCount() == 0; }
  // Neither the suffix equal nor missing in the input.
  bool HasConflictingSuffix() const { return SuffixMatched == 0 && SuffixMissingInInput == 0; }
  // 0 to 7 by exactness, ZIP in the input city and ZIP equal.
  int GetClass() const;

  bool operator==(const CLocationMatch& other) const;
  // This match ranks above other; outsideFinance is the last line's test
  // that the resolved ZIP Code's finance area is not the input city's.
  bool IsBetterThan(const CLocationMatch& other, bool outsideFinance) const;
  // The comparison of two matches of the same class.
  bool IsBetterInDetail(const CLocationMatch& other) const;

  DataTypes::CStreetMatchScore Score;
  std::int32_t CityScore = 0;
  std::uint8_t ZipMatchesInput = 0;
  std::uint8_t ZipInInputCity = 0;
  std::uint8_t PredirMatched = 0;
  std::uint8_t SuffixMatched = 0;
  std::uint8_t PostdirMatched = 0;
  std::uint8_t DirectionalsSwapped = 0;
  std::uint8_t SuffixAdded = 0;
  std::uint8_t PlainStreetParts = 0;
  std::uint8_t AlternateSuffixPresent = 0;
  std::uint8_t SuffixEquivalent = 0;
  std::int32_t EquivalentSuffixId = -1;
  std::uint8_t AlternateSuffixHit = 0;
  std::uint8_t PredirOnlyInData = 0;
  std::uint8_t SuffixMissingInInput = 0;
  std::uint8_t PostdirOnlyInData = 0;
  std::uint8_t AcceptedByLastLineRule = 0;
  std::int32_t AliasKind = 0;
  std::int32_t InputSuffixId = -1;
  // The part whose word the reading cut short (Parsing::DroppedText): the
  // result code reports it changed. It ranks nothing.
  std::int32_t TextDroppedFrom = 0;
};

// The suffix id that the suffix id is equivalent to; -1 when none. Built
// once per process on first use.
std::int32_t SuffixEquivalenceTable(std::int32_t suffixId);

// Directional semantic ids.
namespace DirectionalIds {
constexpr std::int32_t North = 1826;
constexpr std::int32_t NorthEast = 1829;
constexpr std::int32_t East = 910;
constexpr std::int32_t SouthEast = 2267;
constexpr std::int32_t South = 2264;
constexpr std::int32_t SouthWest = 2270;
constexpr std::int32_t West = 2552;
constexpr std::int32_t NorthWest = 1832;
}  // namespace DirectionalIds

// The compass code of a directional id: N 0, NE 1, E 2 ... NW 7; 255 none.
int CompassCode(std::int32_t directionalId);
// Two directionals point apart (their compass codes differ by 2 to 6); a
// missing one never does.
bool AreCompassOpposed(std::int32_t a, std::int32_t b);
// The directional id of a one- or two-letter text (N, NE, E, SE, S, SW, W,
// NW); -1 for anything else.
std::int32_t DirectionalIdOfText(const std::string& text);

}  // namespace AddressMatching::MatchingLogic
