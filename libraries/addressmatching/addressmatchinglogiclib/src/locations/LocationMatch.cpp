/*
 * Compares the directionals, suffix and ZIP Code of a data record with the parsed input, and ranks
 * such comparisons against each other. Build sets the flags from the record, the street score and
 * the last line; the counts, the class and the ordering are then derived from them. An id of -1
 * means that a part is absent. The ordering looks at the class first, or at a special order of
 * classes when the ZIP Code lies outside the city's finance areas, and settles the rest in detail.
 */
#include "matchinglogic/LocationMatch.h"

#include <array>
#include <unordered_map>
#include <utility>

#include "matchinglogic/ParsedInputTerms.h"
#include "parsing/AvailableTokenList.h"
#include "parsing/ParseToken.h"

namespace AddressMatching::MatchingLogic {

namespace {

// Suffixes that stand for each other, both ways.
constexpr std::array<std::pair<std::int32_t, std::int32_t>, 50> kTwoWaySuffixPairs{{
    {346, 347},   {364, 366},   {454, 455},   {514, 515},   {535, 536},   {692, 693},   {722, 724},   {725, 728},
    {895, 896},   {999, 1000},  {1049, 1050}, {1067, 1068}, {1095, 1096}, {1119, 1120}, {1138, 1139}, {1147, 1148},
    {1151, 1153}, {1209, 1211}, {1241, 1242}, {1263, 1265}, {1274, 1275}, {1306, 1307}, {1337, 1338}, {1469, 1471},
    {1491, 1492}, {1500, 1502}, {1513, 1514}, {1520, 1521}, {1566, 1568}, {1594, 1596}, {1640, 1641}, {1671, 1672},
    {1729, 1732}, {1961, 1962}, {1968, 1969}, {1984, 1985}, {1990, 1992}, {2163, 2164}, {2166, 2167}, {2235, 2236},
    {2239, 2240}, {2285, 2286}, {2289, 2290}, {2318, 2319}, {2471, 2472}, {2493, 2494}, {2511, 2512}, {2515, 2516},
    {2545, 2546}, {2550, 2551},
}};
// Suffixes that stand for another one way only.
constexpr std::array<std::pair<std::int32_t, std::int32_t>, 3> kOneWaySuffixPairs{{
    {1778, 1779},
    {1780, 1778},
    {1914, 1915},
}};

// The map is not followed in chains: 346 and 347 give each other, 1780 gives 1778 and 1778 gives
// 1779, but 1779 has no entry.
std::unordered_map<std::int32_t, std::int32_t> BuildSuffixEquivalences() {
  std::unordered_map<std::int32_t, std::int32_t> map;
  // The first pair of a key wins.
  for (const auto& [a, b] : kTwoWaySuffixPairs) {
    map.emplace(a, b);
    map.emplace(b, a);
  }
  for (const auto& [a, b] : kOneWaySuffixPairs) map.emplace(a, b);
  return map;
}

// The lookup answers -1 for an id without an entry, so without the first test an absent suffix on
// both sides would count as equivalent.
bool MapsTo(std::int32_t from, std::int32_t to) { return from != -1 && SuffixEquivalenceTable(from) == to; }

// Step 3 of building a match: the alternate suffix words of the reading.
void MatchAlternateSuffixes(CLocationMatch& m, std::int32_t locationSuffix, const CParsedAddressInterface& parsed) {
  // Tokens are tried in order until one carries the record's own suffix. Equivalents marked on the
  // way stay marked, and a later one overwrites the id of an earlier one.
  Parsing::CAvailableTokenList tokens;
  ParsedTerms::GetAlternateSuffixTokens(parsed, tokens);
  for (int i = 0; i < tokens.GetCount(); ++i) {
    const Parsing::CParseToken& token = tokens.GetAt(i);
    auto markEquivalent = [&](std::int32_t id) {
      m.SuffixEquivalent = 1;
      m.EquivalentSuffixId = id;
    };
    if (MapsTo(m.InputSuffixId, locationSuffix)) markEquivalent(SuffixEquivalenceTable(m.InputSuffixId));
    const std::int32_t ids[2] = {token.GetSemanticId(), token.GetAssignedSuffixId()};
    for (const std::int32_t id : ids) {
      if (id != locationSuffix && MapsTo(id, locationSuffix)) markEquivalent(SuffixEquivalenceTable(id));
    }
    // This comes after the equivalence checks, so one token can set both the equivalent and the
    // direct hit.
    if (ids[0] == locationSuffix || ids[1] == locationSuffix) {
      m.AlternateSuffixHit = 1;
      return;
    }
  }
}

}  // namespace

// The table is built on the first call and shared by later ones; -1 means the suffix has no
// equivalent.
std::int32_t SuffixEquivalenceTable(std::int32_t suffixId) {
  static const std::unordered_map<std::int32_t, std::int32_t> table = BuildSuffixEquivalences();
  const auto found = table.find(suffixId);
  return found == table.end() ? -1 : found->second;
}

// Numbers the directions clockwise in eighths of a turn from North, so that differences measure
// angles; 255 marks an id that is no direction.
int CompassCode(std::int32_t directionalId) {
  switch (directionalId) {
    case DirectionalIds::North:
      return 0;
    case DirectionalIds::NorthEast:
      return 1;
    case DirectionalIds::East:
      return 2;
    case DirectionalIds::SouthEast:
      return 3;
    case DirectionalIds::South:
      return 4;
    case DirectionalIds::SouthWest:
      return 5;
    case DirectionalIds::West:
      return 6;
    case DirectionalIds::NorthWest:
      return 7;
    default:
      return 255;
  }
}

bool AreCompassOpposed(std::int32_t a, std::int32_t b) {
  const int ca = CompassCode(a);
  const int cb = CompassCode(b);
  if (ca == 255 || cb == 255) return false;
  const int d = ca > cb ? ca - cb : cb - ca;
  // A difference of 1 or 7 means neighbors on the circle, such as North (0) and NorthWest (7). The
  // others count as opposed, right angles included: North and East differ by 2.
  return d >= 2 && d <= 6;
}

// Only the exact capital abbreviations are known; "n" or "NORTH" gives -1.
std::int32_t DirectionalIdOfText(const std::string& text) {
  static const std::pair<const char*, std::int32_t> kTexts[] = {
      {"N", DirectionalIds::North},      {"NE", DirectionalIds::NorthEast}, {"E", DirectionalIds::East},
      {"SE", DirectionalIds::SouthEast}, {"S", DirectionalIds::South},      {"SW", DirectionalIds::SouthWest},
      {"W", DirectionalIds::West},       {"NW", DirectionalIds::NorthWest},
  };
  for (const auto& [t, id] : kTexts) {
    if (text == t) return id;
  }
  return -1;
}

void CLocationMatch::Build(const DataFiles::CLocationMinusData& location, const DataTypes::CStreetMatchScore& score,
                           const CParsedAddressInterface& parsed, const DataFiles::CLastLineInterface& lastLine) {
  // Clears what an earlier Build left, since several flags below are only ever set, not cleared.
  Reset();
  const std::int32_t predir = parsed.GetPreDirectionalId();
  const std::int32_t postdir = parsed.GetPostDirectionalId();
  const std::int32_t locationPredir = location.firstWordId;
  const std::int32_t locationSuffix = location.number16;
  const std::int32_t locationPostdir = location.secondWordId;

  InputSuffixId = parsed.GetSuffixId();
  PredirMatched = locationPredir == predir ? 1 : 0;
  // With the matched flag this gives three cases: equal, present only in the record, or in
  // conflict. The suffix and the postdirectional are handled the same way.
  PredirOnlyInData = !PredirMatched && predir == -1 ? 1 : 0;
  Score = score;
  SuffixMatched = locationSuffix == InputSuffixId ? 1 : 0;
  SuffixMissingInInput = !SuffixMatched && InputSuffixId == -1 ? 1 : 0;

  if (!SuffixMatched && !SuffixMissingInInput && MapsTo(InputSuffixId, locationSuffix)) {
    SuffixEquivalent = 1;
    EquivalentSuffixId = SuffixEquivalenceTable(InputSuffixId);
  }
  AlternateSuffixPresent = ParsedTerms::HasAlternateSuffix(parsed) ? 1 : 0;
  // Needs InputSuffixId, set above, and may replace the equivalent found for the input's own
  // suffix.
  if (AlternateSuffixPresent) MatchAlternateSuffixes(*this, locationSuffix, parsed);

  PostdirMatched = locationPostdir == postdir ? 1 : 0;
  PostdirOnlyInData = !PostdirMatched && postdir == -1 ? 1 : 0;
  // True when the same directionals stand on the other side of the name: a record with
  // predirectional N and no postdirectional against an input with only a postdirectional N.
  DirectionalsSwapped = !PredirMatched && !PostdirMatched && locationPredir == postdir && locationPostdir == predir;
  SuffixAdded = InputSuffixId == -1 && locationSuffix != -1 ? 1 : 0;
  ZipMatchesInput = location.number24 == LastLineTerms::GetZip(lastLine) ? 1 : 0;
  ZipInInputCity = lastLine.ContainsZip(location.number24) ? 1 : 0;
  CityScore = LastLineTerms::GetCityGrade(lastLine);
  PlainStreetParts = ParsedTerms::CountStreetParts(parsed) >= 1 && !ParsedTerms::AnyStreetPartFlagged(parsed);
  AliasKind = location.locationType;
  TextDroppedFrom = parsed.GetDroppedTextPart();
}

int CLocationMatch::GetMismatchCount() const {
  // Ranges from 0 to 3. Swapped directionals count as one mismatch, not two.
  const int directionals = DirectionalsSwapped ? 1 : (PredirMatched ? 0 : 1) + (PostdirMatched ? 0 : 1);
  return directionals + (SuffixMatched ? 0 : 1);
}

// Leaves out what the input merely omits, and swapped directionals. A record with N and ST against
// an input with no directional and AVE has two mismatches but one conflict.
int CLocationMatch::GetConflictCount() const {
  int n = 0;
  if (!DirectionalsSwapped) {
    if (!PredirMatched && !PredirOnlyInData) ++n;
    if (!PostdirMatched && !PostdirOnlyInData) ++n;
  }
  if (!SuffixMatched && !SuffixMissingInInput) ++n;
  return n;
}

// A swap does not matter here: a directional written on the other side still counts as missing
// from its own.
int CLocationMatch::GetMissingCount() const { return PredirOnlyInData + SuffixMissingInInput + PostdirOnlyInData; }

// A higher class is better. An exact match in neither the city nor the ZIP Code gets 1, below a
// near match in the ZIP Code (2) or the city (3), while an exact match in the ZIP Code alone (5)
// beats a near one in both (4).
int CLocationMatch::GetClass() const {
  if (IsExact()) {
    if (ZipInInputCity) return ZipMatchesInput ? 7 : 6;
    return ZipMatchesInput ? 5 : 1;
  }
  if (ZipInInputCity) return ZipMatchesInput ? 4 : 3;
  return ZipMatchesInput ? 2 : 0;
}

// Compares just what tells two candidates apart in rank, so matches built from different records
// can be equal. Scores need only be equivalent, not identical.
bool CLocationMatch::operator==(const CLocationMatch& other) const {
  return PredirMatched == other.PredirMatched && SuffixMatched == other.SuffixMatched &&
         PostdirMatched == other.PostdirMatched && DirectionalsSwapped == other.DirectionalsSwapped &&
         ZipMatchesInput == other.ZipMatchesInput && ZipInInputCity == other.ZipInInputCity &&
         SuffixAdded == other.SuffixAdded && PlainStreetParts == other.PlainStreetParts &&
         Score.IsEquivalent(other.Score);
}

bool CLocationMatch::IsBetterThan(const CLocationMatch& other, bool outsideFinance) const {
  const int mine = GetClass();
  const int theirs = other.GetClass();
  if (!outsideFinance) {
    if (mine != theirs) return mine > theirs;
    return IsBetterInDetail(other);
  }
  // With the ZIP Code outside the city's finance areas, an exact match in
  // the city comes first, then an exact match in the ZIP Code given, then a
  // near one in the city: the ZIP Code's own exact record beats a near one
  // elsewhere, whose city may only be the written city's other spelling.
  switch (theirs) {
    // Against class 6 only another 6 can win, and then only in detail.
    case 6:
      return mine == 6 && IsBetterInDetail(other);
    case 5:
      if (mine == 6) return true;
      return mine == 5 && IsBetterInDetail(other);
    case 3:
      if (mine == 6 || mine == 5) return true;
      return mine == 3 && IsBetterInDetail(other);
    // Against classes 0, 1, 2, 4 and 7 the detail alone decides, whatever class this match has.
    default:
      return IsBetterInDetail(other);
  }
}

bool CLocationMatch::IsBetterInDetail(const CLocationMatch& other) const {
  using DataTypes::CStreetMatchScore;
  const bool equivalent = Score.IsEquivalent(other.Score);
  // With equivalent scores, or kinds of at least 4 on both sides, the match without plain street
  // parts goes first, ahead of any mismatch count.
  if ((equivalent || (Score.kind >= 4 && other.Score.kind >= 4)) && PlainStreetParts != other.PlainStreetParts) {
    return PlainStreetParts == 0;
  }
  const int mine = GetMismatchCount();
  const int theirs = other.GetMismatchCount();
  // For a looser name match the score outweighs the mismatches. For a close one, with no extra
  // words and a distance of at most 1, the mismatches are compared first.
  if (ScoreTerms::ExtraWords(Score) > 0 || ScoreTerms::Distance(Score) > 1) {
    if (!equivalent) return CStreetMatchScore::IsBetter(Score, other.Score);
    if (mine != theirs) return mine < theirs;
  } else {
    if (mine != theirs) return mine < theirs;
    const bool neitherSuffixEqual = !SuffixMatched && !other.SuffixMatched;
    // When neither suffix is equal and just one match adds a suffix, the score is passed over, so
    // that the SuffixAdded test below decides.
    if (!(neitherSuffixEqual && SuffixAdded != other.SuffixAdded) && !equivalent) {
      return CStreetMatchScore::IsBetter(Score, other.Score);
    }
  }
  if (SuffixMatched != other.SuffixMatched) return SuffixMatched != 0;
  if (SuffixAdded != other.SuffixAdded) return SuffixAdded != 0;
  // A full tie gives false in both directions, so neither match counts as better.
  return DirectionalsSwapped && !other.DirectionalsSwapped;
}

}  // namespace AddressMatching::MatchingLogic
