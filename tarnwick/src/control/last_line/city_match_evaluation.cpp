// The scoring of the city matches of one search: each match measured
// against the input and the ZIP Code readings, held to its threshold and
// the fixed reading rules, then compared with the best so far.
#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <cstdint>
#include <string>
#include <vector>

#include "control/city_thresholds.h"
#include "control/digit_agreement.h"
#include "control/last_line/last_line_stage.h"
#include "database/access/directory_accessors.h"
#include "database/access/directory_lookups.h"
#include "database/access/directory_text.h"
#include "database/access/index_list.h"
#include "database/access/six_bit_code.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "database/open/state_city_name_index.h"
#include "lookup/afbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "street/numbers/house_number_completion.h"

namespace {

// Both reject codes go into last_line_reject just before EvaluateCityMatches returns -1, so a
// caller that sees -1 finds the cause there.
constexpr std::int32_t kCityMatchWithoutPositions = 11;
constexpr std::int32_t kCityZipsUnreadable = 15;
constexpr std::int32_t kPuertoRicoPrefix = 6;
constexpr int kStreetIndexQueryKind = 2;
constexpr int kStreetIndexQueryMode = 101;
constexpr int kStreetIndexStarts = 4;
constexpr std::size_t kZipTextDigits = 5;

// out.chr from a name entry of the street-data index on; empty outside it.
std::span<const std::uint8_t> NamesFromEntry(const std::uint8_t* entry) {
  const std::span<const std::uint8_t> chr = directoryData.outChr.View();
  // A null entry, an empty image or a pointer outside the image gives an empty span, which
  // StreetIndexCities takes as a city without names. The bounds must be tested before the
  // subtraction below turns the pointer into an offset.
  if (entry == nullptr || chr.empty() || entry < chr.data() || entry >= chr.data() + chr.size()) return {};
  // The span runs on to the end of the image, not to the end of the entry's own names, so a search
  // over it can also hit later cities.
  return chr.subspan(static_cast<std::size_t>(entry - chr.data()));
}

// The number of the ZIP Code text's leading digits; -1 for a text shorter
// than five characters.
std::int32_t ZipTextNumber(const std::array<char, 6>& text) {
  // strnlen is bounded by the array size, so a text that fills all six characters without a
  // terminator is still measured within the array.
  if (strnlen(text.data(), text.size()) < kZipTextDigits) return -1;
  std::int32_t zip = 0;
  // Reading stops at the first character that is not a digit: "60614" gives 60614, while "606/4"
  // gives 606.
  for (std::size_t i = 0; i < kZipTextDigits && text[i] >= '0' && text[i] <= '9'; ++i) zip = zip * 10 + (text[i] - '0');
  return zip;
}

std::string DecodedName(std::span<const std::uint8_t> names, std::int32_t offset) {
  std::string codes;
  AppendCountedText(names, offset, codes);
  return DecodeStoredName(reinterpret_cast<const std::uint8_t*>(codes.data()), codes.size());
}

// The last state code listed for the Puerto Rico prefix, -1 when none.
std::int32_t PuertoRicoState() {
  const std::int32_t kind = DirectoryImageAccessors::GetScfInfoCount(kPuertoRicoPrefix);
  const std::int32_t offset = DirectoryImageAccessors::GetScfInfoOffset(kPuertoRicoPrefix);
  std::int32_t code = -1;
  // A count of 15 means that no list is read at all, so the result stays -1. Otherwise each usable
  // byte overwrites the one before, which is why the last one wins.
  for (std::int32_t i = 0; kind != 15 && i < kind; ++i) {
    const std::int32_t byte = DirectoryImageAccessors::GetScfInfoByte(offset, i);
    if (byte >= 0 && byte != 255) code = byte;
  }
  return code;
}

// Character positions of p's word group above p.
int PositionsAbove(const InputTextTable& table, int p) {
  // p must lie on the table, since it is not checked here; both callers test the upper end of the
  // match first. Separators are passed over without being counted, and the count ends where the
  // word group changes.
  const int g = table.WordAt(p);
  int count = 0;
  for (int q = p + 1; q < table.positionCount && table.WordAt(q) == g; ++q) {
    if (table.positions[static_cast<std::size_t>(q)].cls != kClassSeparator) ++count;
  }
  return count;
}

}  // namespace

// The city's ZIP Codes are completed from the ZIP Code readings over its
// hundred-block bitmaps, found by the city and its state.
int LastLineStage::RateCityZip(CityMatch& match) {
  // The city index is checked against the state's city count before it is used as a key. Failure
  // here makes EvaluateCityMatches give up with kCityZipsUnreadable rather than skip the one
  // match.
  if (match.cityIndex < 0 || match.cityIndex >= GetCityCount(match.stateCode)) return -1;
  HouseNumberCompletion zips;
  // The house number completion is reused with other keys: the city index travels in zipCode and
  // the state code in street.
  zips.zipCode = match.cityIndex;
  zips.street = match.stateCode;
  if (in_.completeNumber(zips) != 0) return -1;
  // These copied fields feed both the doubt count in EvaluateCityMatches and the digit part of
  // ComparisonScore, so they must be filled before either runs.
  match.prefixDigitsMatched = zips.bestMatches;
  match.prefixDigitsMismatched = zips.bestMismatches;
  match.suffixDigits = zips.readingKind;
  match.suffixUnpinned = zips.tailFlag;
  match.onlyZip = zips.singleNumber;
  match.matchedZip = zips.completedNumber;
  match.highZip = zips.highest;
  match.lowZip = zips.lowest;
  match.oneZipCity = zips.singleNumberFlag;
  match.zipNotPinned = zips.notUniqueFlag;
  return 0;
}

// Returns -1 to abandon the search, 0 when no match was accepted, 1 when one was, and 2 on full
// agreement with the ZIP Code. The best match itself is left in pair, which the callers carry over
// from start to start and from state to state. With candidateNames given, entry i holds the name
// block for match i; otherwise all matches share cityNames.
int LastLineStage::EvaluateCityMatches(const DirectoryMatch* matches, int n, const StateCandidate& state, CityMatchPair& pair,
                              int start, int zipWordGroup, std::span<const std::uint8_t> cityNames,
                              const std::span<const std::uint8_t>* candidateNames) {
  AFBUF& a = Afbuf();
  const InputTextTable& table = TextTable();
  const bool hasZip = a.zip_present != 0;
  const bool stateFromText = state.fromZipList == 0;
  const std::string stateName = DecodedName(StateNameBlock(), state.nameRef);
  const std::int32_t puertoRico = PuertoRicoState();
  bool accepted = false;
  std::int32_t reference = 0;
  for (int i = 0; i < n; ++i) {
    const DirectoryMatch& m = matches[i];
    const int positions = m.keyIndex;
    // positions is the divisor of the percentage below, so a match covering no position has to be
    // stopped here.
    if (positions < 1) {
      a.last_line_reject = kCityMatchWithoutPositions;
      return -1;
    }
    const int high = start + positions - 1;
    if (start < 0 || high >= table.positionCount) continue;
    std::int32_t points = m.score;
    // In matches longer than four positions each digit position earns six points back. With 7
    // positions, a score of 30 and one digit, the points rise from 30 to 36 and the percentage
    // from 71 to 85.
    if (positions > 4) {
      for (int p = start; p <= high; ++p) {
        if (table.positions[static_cast<std::size_t>(p)].cls == kClassDigit) points += 6;
      }
    }
    if (i == 0) reference = points;
    // The first four matches are looked at whatever their points. After that, falling more than 7
    // points behind match 0 ends the loop: against 42 points, 35 is still looked at and 34 stops
    // it.
    if (i >= 4 && reference - points > 7) break;
    const int percentage = points * 100 / (positions * 6);
    // The record is reset for each match, so nothing from a skipped match or from a best record
    // exchanged into this place carries over.
    CityMatch& c = *pair.current;
    c = CityMatch{};
    c.zipWordGroup = zipWordGroup;
    c.weak = points * 2 < m.idealScore ? 1 : 0;
    c.highPosition = high;
    c.startWordGroup = table.WordAt(start);
    c.remaining = PositionsAbove(table, high);
    // A match that runs over into another word group is dropped when more than two characters of
    // that group are left unread above it.
    if (table.WordAt(high) != c.startWordGroup && c.remaining > 2) continue;
    c.stateRestricted = state.restricted;
    c.cityIndex = m.groupNumber;
    c.stateCode = state.stateCode;
    c.stateCode2 = state.stateCode;
    if (state.stateCode == puertoRico && DirectoryImageAccessors::GetTrailerMark(c.cityIndex) == 1) continue;
    // The ZIP Code rating comes before the one-ZIP test and the doubt count because both read the
    // fields it fills.
    if (RateCityZip(c) != 0) {
      a.last_line_reject = kCityZipsUnreadable;
      return -1;
    }
    const bool flag4 = (m.flags & kMatchKeyLeft) != 0;
    // For a one-ZIP city in an unrestricted state, a start in word group 2 or above, or a short
    // match without a ZIP Code, ends the whole evaluation. The answer is then -1 if the points are
    // full and the state was spelled in the input, which also stops the city step, and 0
    // otherwise, which lets it try its next start.
    if (c.oneZipCity != 0 && state.restricted == 0) {
      const bool shortLone = flag4 && positions <= 3 && !hasZip;
      if (shortLone && c.remaining > 6) continue;
      if (c.startWordGroup >= 2 || shortLone) return points == m.idealScore && stateFromText ? -1 : 0;
    }
    const int between = start - (state.startPosition + state.matchedChars);
    // The first two positions between state and city are free. With the state at 8 covering 2
    // characters and the city starting at 14, between is 4 and the gap 2.
    c.gap = std::max(0, between - 2);
    c.stateQuality = stateFromText ? state.percent + 2 * state.matchedChars : 0;
    if (hasZip) {
      c.distance = state.junkCount;
      // A state taken from the ZIP list has no word of its own to measure from, so the distance
      // counts from the highest position of the first ZIP token and is never negative.
      if (!stateFromText && state.junkCount == 0 && a.zipTokenCount > 0) {
        c.distance = std::max(0, start - a.zipTokens[0].highest);
      }
    }
    c.points = points;
    c.maxPoints = m.idealScore;
    // This keeps the masked bit itself, so test it against zero and not against 1.
    c.exact = m.flags & kMatchWhole;
    c.length = positions;
    // Three extra points per position favour longer names: 4 positions at 100 percent give 112,
    // while 10 positions at 85 percent give 115.
    c.quality = percentage + 3 * positions;
    c.nameRef = m.nameOffset;
    c.scoreByte8 = m.transpositions;
    c.scoreByte10 = m.spaceShifted;
    c.flagBit = static_cast<std::uint8_t>((m.flags >> 4) & 1);
    c.stateRef = stateFromText ? state.nameRef : -1;
    const std::string cityName = DecodedName(candidateNames != nullptr ? candidateNames[i] : cityNames, m.nameOffset);
    // The sum counts doubts about the match. A gap of 2 adds one and three unread characters add
    // two, which already makes 3 and drops the match; a missing ZIP Code adds one by itself.
    int evidence = (c.gap >= 5 ? 2 : c.gap >= 1 ? 1 : 0) +
                   (c.remaining > 2 || (c.remaining > 0 && c.scoreByte10 != 0) ? 2 : 0) + (hasZip ? 0 : 1) +
                   c.suffixUnpinned + (c.prefixDigitsMismatched > 0 ? 1 : 0) +
                   (c.stateQuality == 0 && c.distance > 3 ? (c.distance > 7 ? 2 : 1) : 0) +
                   (ReadsChicagoJunction(c, cityName.c_str()) ? 1 : 0);
    if (evidence >= 3) continue;
    int threshold =
        CityThreshold(CityThresholdRow(state, start, a.zipTokenCount > 0 ? a.zipTokens[0].highest : 0),
                      CityThresholdColumn(c, hasZip));
    // With two doubts the match must reach a quality of at least 75, however low the table's own
    // threshold is.
    if (evidence >= 2 && threshold < 75) threshold = 75;
    if (c.quality < threshold) continue;
    const WordGroup& startGroup = *table.WordGroup(c.startWordGroup);
    if (stateName == "NH" || stateName == "IN") {
      const int p = startGroup.words[0].length - 1;
      if (flag4 && c.oneZipCity != 0 && p >= 0 && p < table.positionCount && table.CanReadAs(p, '4', false)) continue;
    }
    if (ReadsIllinoisEnding(c, stateName.c_str(), hasZip)) continue;
    const int alternatives = startGroup.wordCount;
    // The index is held at zero or above, so a group without words reads entry 0 and not the one
    // before it.
    const WordAlternative& lastWord = startGroup.words[static_cast<std::size_t>(std::max(alternatives - 1, 0))];
    if (stateName == "CT" && !hasZip &&
        ((alternatives == 3 && lastWord.kind == kWordDigits) || lastWord.kind == kWordNoLettersOrDigits ||
         c.remaining > 0)) {
      continue;
    }
    if (!hasZip && a.stateCandidates[0].fromZipList == 0 && alternatives == 3 && c.remaining >= 2) continue;
    if (ReadsNewMexico(c, stateName.c_str(), state.flags, cityName.c_str(), hasZip)) continue;
    accepted = true;
    // A negative answer means the comparison could not settle or record the match, and 1 means
    // full agreement, after which the remaining matches are not looked at.
    const int compared = CompareCityMatch(pair, hasZip, i);
    if (compared < 0) return -1;
    if (compared == 1) {
      if (CurrentResult() != nullptr) CurrentResult()->cityZipAgreement = 1;
      return 2;
    }
    // Under a state with flags set, an inexact match takes the acceptance back, although the
    // comparison above has already updated pair.
    if (state.flags != 0 && c.exact == 0) accepted = false;
  }
  return accepted ? 1 : 0;
}

// The cities the street-data index files under the ZIP Code read, searched
// at the first city start. A military ZIP Code (flag 0x40) is left to the
// military rules of the city step: its city is APO, FPO or DPO, whatever
// its street data names.
bool LastLineStage::StreetIndexCities(CityMatchPair& pair, int zipWordGroup) {
  AFBUF& a = Afbuf();
  const InputTextTable& table = TextTable();
  // An answer of false sends city_processor to its ordinary search over the state's city names, so
  // an unmet condition here is no failure.
  if (lookupOptions.Get(Option::kCompactLists) == 0 || stateCityNameIndex == nullptr || a.stateCandidateCount < 1) {
    return false;
  }
  const std::int32_t zip = ZipTextNumber(a.zipText);
  if (zip < 0 || IsZipFlag40(zip) > 0) return false;
  const StateCandidate& first = a.stateCandidates[0];
  std::array<int, kStreetIndexStarts> starts{};
  if (CityStartPositions(starts.data(), first) < 1) return false;
  const int start = starts[0];
  // These two positions are set even if no city is accepted. On success city_processor reads
  // cityStartPosition as the accepted start; otherwise its own loop sets both again.
  a.cityStartPosition = start;
  a.state_position = first.startPosition;
  bool accepted = false;
  const int candidates = std::min(a.stateCandidateCount, AFBUF::kStateCandidates);
  for (int k = 0; k < candidates; ++k) {
    const StateCandidate& candidate = a.stateCandidates[static_cast<std::size_t>(k)];
    ZipCityRefs cities;
    if (candidate.restricted == 0 || !AmsDatabase::GetStreetDataZips(zip, candidate.stateCode, cities)) continue;
    std::vector<DirectoryMatch> kept;
    std::vector<std::span<const std::uint8_t>> names;
    for (const CityNameEntryRef& city : cities) {
      const std::span<const std::uint8_t> block = NamesFromEntry(city.entry);
      std::int32_t found = 0;
      // A failed search only skips this city, unlike in city_processor, where it ends the step.
      if (block.empty() ||
          a.city_search.SearchDirectoryForSpan(&found, kStreetIndexQueryKind, kStreetIndexQueryMode, start, 1, 1,
                                               SearchStep(), table, nullptr, 0, block, nullptr) != 0 ||
          std::min(found, a.city_search.capacity) < 1 || a.city_search.matches.empty()) {
        continue;
      }
      std::size_t best = a.city_search.order.empty() ? 0 : static_cast<std::size_t>(a.city_search.order[0]);
      if (best >= a.city_search.matches.size()) best = 0;
      // The match is copied because its group number is rewritten below and the next pass searches
      // again through the same city_search.
      DirectoryMatch m = a.city_search.matches[best];
      // Only the names of the filed city count: the block runs on into the
      // state's later cities.
      if (m.groupNumber != 0 || m.keyIndex < 1 || start + m.keyIndex - 1 >= table.positionCount ||
          PositionsAbove(table, start + m.keyIndex - 1) != 0) {
        // A match is also dropped if it leaves characters of its word group unread, so "SPRING"
        // does not count in a group reading "SPRINGFIELD".
        continue;
      }
      // The search numbers groups from the start of the block, so the filed city is 0 there.
      // EvaluateCityMatches needs its index within the state instead.
      m.groupNumber = city.position;
      // kept and names must grow together, since EvaluateCityMatches pairs them by index.
      kept.push_back(m);
      names.push_back(block);
    }
    if (kept.empty()) continue;
    // Position, matched characters and quality come from the first candidate, as the start was
    // derived from it; only the state code is that of the candidate at hand.
    StateCandidate state = first;
    state.stateCode = candidate.stateCode;
    if (EvaluateCityMatches(kept.data(), static_cast<int>(kept.size()), state, pair, start, zipWordGroup, {},
                            names.data()) > 0) {
      accepted = true;
    }
  }
  return accepted;
}
