// The comparison of a city match with the best one so far, and the fixed
// reading rules that reject known misleading readings.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "control/last_line/last_line_stage.h"
#include "control/last_line_records.h"
#include "database/access/directory_accessors.h"
#include "lookup/afbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"

namespace {

constexpr std::int32_t kFullAgreement = 1000;
constexpr int kMostAlternatives = 9;

std::int32_t ComparisonScore(const CityMatch& m, bool hasZip) {
  if (!hasZip) return m.stateQuality + m.quality;
  // Prefix digits matched and suffix digits that add up to five make the fixed score, whatever the
  // spelling quality. CompareCityMatch recognises this value and gives it rules of its own.
  if (m.prefixDigitsMatched + m.suffixDigits == 5) return kFullAgreement;
  const std::int32_t digits = m.prefixDigitsMatched - m.suffixUnpinned - m.prefixDigitsMismatched + m.suffixDigits;
  // Each net digit is worth 20 points. Three matched digits less one for an unpinned suffix give
  // 40, which with state quality 104 and quality 112 makes 256. A negative digit count adds
  // nothing instead of lowering the score.
  return std::max(0, digits * 20) + m.stateQuality + m.quality;
}

void TakeCurrent(CityMatchPair& pair, std::int32_t score) {
  // The score is stored before the exchange, while the match is still the current one. The equal
  // count starts again at 1, but the list of alternatives is not touched.
  pair.current->score = score;
  pair.Exchange();
  pair.best->equalCount = 1;
}

// Records the current match as one more alternative; false beyond nine.
bool RecordAlternative(AFBUF& a, const CityMatchPair& pair) {
  // The first tie records two cities, with the best in entry 0, so the count goes from 0 straight
  // to 2.
  if (a.cityAlternativeCount == 0) {
    a.cityAlternatives[0].Init(pair.best->cityIndex, pair.best->stateCode);
    a.cityAlternatives[1].Init(pair.current->cityIndex, pair.current->stateCode);
    a.cityAlternativeCount = 2;
    return true;
  }
  if (a.cityAlternativeCount > kMostAlternatives) return false;
  a.cityAlternatives[static_cast<std::size_t>(a.cityAlternativeCount)].Init(pair.current->cityIndex,
                                                                            pair.current->stateCode);
  ++a.cityAlternativeCount;
  return true;
}

bool ZipCityFlagged(const CityMatch& m) {
  return DirectoryImageAccessors::ZipCityHasFlag40(m.cityIndex, m.stateCode, m.matchedZip) > 0;
}

bool IsReadablePosition(const InputTextTable& table, int p) { return p >= 0 && p < table.positionCount; }

}  // namespace

void LastLineStage::TakeCityAsBest(CityMatchPair& pair, std::int32_t score) {
  TakeCurrent(pair, score);
  AFBUF& a = Afbuf();
  // After the exchange pair.current is the displaced city, recorded second. The equal count is 1
  // at this point, so city_processor drops the list again unless the caller raises the count.
  a.cityAlternatives[0].Init(pair.best->cityIndex, pair.best->stateCode);
  a.cityAlternatives[1].Init(pair.current->cityIndex, pair.current->stateCode);
  a.cityAlternativeCount = 2;
}

bool LastLineStage::SameCityShape(const CityMatchPair& pair, std::int32_t difference) const {
  const CityMatch& b = *pair.best;
  const CityMatch& c = *pair.current;
  return difference == 0 && b.matchedZip == c.matchedZip && b.exact == c.exact && b.length == c.length;
}

// Returns 1 for full agreement, which ends the evaluation, 0 to go on with the next match, and -1
// when the cities cannot be told apart or recorded.
int LastLineStage::CompareCityMatch(CityMatchPair& pair, bool hasZip, int candidateIndex) {
  AFBUF& a = Afbuf();
  std::int32_t s = ComparisonScore(*pair.current, hasZip);
  // As good as the best: the current one becomes an alternative of it.
  const auto asGoodAsBest = [&](std::int32_t score) {
    // Without a list the current city becomes the best and the old best its alternative, giving an
    // equal count of 2. With a list it is only added, and the best stays.
    if (a.cityAlternativeCount == 0) {
      TakeCityAsBest(pair, score);
    } else if (!RecordAlternative(a, pair)) {
      return -1;
    }
    ++pair.best->equalCount;
    return 0;
  };
  if (s == kFullAgreement) {
    const CityMatch& b = *pair.best;
    const CityMatch& c = *pair.current;
    // Match 0 of a list takes the place at once, even from a best found at an earlier start.
    if (candidateIndex == 0 || b.equalCount == 0) {
      TakeCurrent(pair, kFullAgreement);
      return 1;
    }
    if (b.exact == 0) {
      if (c.exact == 0) {
        // An inexact match more than 7 points behind an inexact best is ignored: 28 against 36 is
        // out, 29 still passes this test.
        if (b.points - c.points > 7) return 0;
        if (c.MissedPoints() > 12 && !(c.length > b.length && b.remaining > 0)) return 0;
      }
      TakeCurrent(pair, kFullAgreement);
      return 1;
    }
    if (c.exact != 0) {
      if (c.length >= b.length) {
        TakeCurrent(pair, kFullAgreement);
        return 1;
      }
      if (c.quality < b.quality && b.quality > 90) return 0;
      return asGoodAsBest(kFullAgreement);
    }
    // Against an exact best an inexact city can at most tie. If none of these conditions holds, it
    // falls through to the general comparison below with its score of 1000.
    if (c.length > b.length || c.MissedPoints() == 3 || (c.length == b.length && b.points - c.points < 25)) {
      if (c.quality < b.quality && b.quality > 90) return 0;
      return asGoodAsBest(kFullAgreement);
    }
  }
  if (pair.best->equalCount == 0) {
    TakeCurrent(pair, s);
    return 0;
  }
  // The same city found again, perhaps from another start, may only improve the score. Without
  // this test it would tie with itself.
  if (pair.current->cityIndex == pair.best->cityIndex && pair.current->stateCode == pair.best->stateCode) {
    if (s > pair.best->score) TakeCurrent(pair, s);
    return 0;
  }
  // Equal scores on one shared ZIP Code are decided by the flag. If only the current city is
  // flagged it becomes the best, and the code below goes on with the exchanged pair and a
  // difference of 0.
  if (s == pair.best->score && pair.best->matchedZip != 0 && pair.best->matchedZip == pair.current->matchedZip) {
    const bool bestFlagged = ZipCityFlagged(*pair.best);
    const bool currentFlagged = ZipCityFlagged(*pair.current);
    if (bestFlagged) {
      if (currentFlagged) a.tiedZipsFlagged = 1;
      return 0;
    }
    if (currentFlagged) TakeCurrent(pair, s);
  }
  // These references are taken after the possible exchange above, so b is the best as it stands
  // now.
  const CityMatch& b = *pair.best;
  const CityMatch& c = *pair.current;
  const std::int32_t d = s - b.score;
  const bool bothExact = b.exact != 0 && c.exact != 0;
  // Scores less than 10 apart count as near. An inexact city is never weighed as near to an exact
  // best.
  if (std::abs(d) < 10 && (b.exact == 0 || c.exact != 0)) {
    bool tie = !hasZip;
    if (!hasZip && lookupOptions.Get(Option::kStreetMatchRules) != 0 && d < 0 && bothExact && c.length < b.length &&
        b.remaining == 0) {
      return 0;
    }
    if (hasZip) {
      tie = d == 0 && c.exact != 0;
      if (!tie) {
        if (d < 0 && bothExact && c.length < b.length) return 0;
        if (SameCityShape(pair, d)) {
          TakeCityAsBest(pair, s);
          return 0;
        }
        if (b.matchedZip == c.matchedZip && b.exact == c.exact && b.length == c.length) return 0;
        // The equal count rises without an alternative being recorded. If no list exists by the
        // end, city_processor rejects the result as too many cities.
        ++pair.best->equalCount;
        return 0;
      }
    }
    if (!RecordAlternative(a, pair)) return -1;
    // Tied cities with different ZIP Codes leave none that holds for both, so the best one's is
    // cleared to 0.
    if (b.matchedZip != 0 && c.matchedZip != 0 && b.matchedZip != c.matchedZip) pair.best->matchedZip = 0;
    ++pair.best->equalCount;
    return 0;
  }
  if (d <= 0) {
    if (hasZip || c.MissedPoints() != 8) return 0;
    const int g = c.startWordGroup;
    if (g < 0 || g >= static_cast<int>(TextTable().plainText.size()) || TextTable().plainText[static_cast<std::size_t>(g)] != '\'') {
      return 0;
    }
    TakeCityAsBest(pair, s);
    return 0;
  }
  if (b.exact == 0) {
    TakeCurrent(pair, s);
    return 0;
  }
  // From here the best is exact and the current score higher. A city that is inexact or of another
  // length cannot simply replace it; one of equal length at most 24 points behind becomes a
  // recorded tie.
  if (c.exact == 0 || c.length != b.length) {
    if (b.exact != 0 && c.exact == 0 && c.length == b.length && b.points - c.points <= 24 &&
        a.cityAlternativeCount == 0) {
      TakeCityAsBest(pair, s);
      ++pair.best->equalCount;
    }
    return 0;
  }
  const std::int32_t prefixLead = c.prefixDigitsMatched - b.prefixDigitsMatched;
  if (c.stateCode == b.stateCode) {
    // Within one state, two exact names of equal length tie unless ZIP digits were unreadable and
    // the current city has at least two more prefix digits and more suffix digits.
    if (hasZip && a.unreadable_zip_digits != 0 && c.matchedZip != b.matchedZip && prefixLead > 1 &&
        c.suffixDigits > b.suffixDigits) {
      TakeCurrent(pair, s);
      return 0;
    }
    if (!RecordAlternative(a, pair)) return -1;
    ++pair.best->equalCount;
    return 0;
  }
  if (hasZip) {
    if (prefixLead > 1 || (prefixLead == 1 && c.suffixDigits > b.suffixDigits)) {
      TakeCurrent(pair, s);
      return 0;
    }
    if (prefixLead < -1 || (prefixLead == -1 && b.suffixDigits > c.suffixDigits)) return 0;
  }
  // Two exact cities in different states whose ZIP digits do not decide between them leave no
  // answer, so the search is given up.
  return -1;
}

bool LastLineStage::ReadsWordBackwards(const char* text, int high, int length) const {
  const int n = static_cast<int>(std::strlen(text));
  // The match must cover exactly as many positions as the text has characters, nine for "CHICAGO
  // J". An empty text never matches.
  if (n != length || n == 0) return false;
  for (int i = 0; i < n; ++i) {
    const int p = high - 1 - i;
    if (!IsReadablePosition(TextTable(), p) || !TextTable().CanReadAs(p, text[i], true)) return false;
  }
  return true;
}

bool LastLineStage::ReadsChicagoJunction(const CityMatch& match, const char* cityName) const {
  // A true answer only adds one doubt in EvaluateCityMatches; it does not reject the match by
  // itself.
  if (std::strcmp(cityName, "CHICAGO HT") != 0) return false;
  return ReadsWordBackwards("CHICAGO J", match.highPosition, match.length) ||
         ReadsWordBackwards("CHICAGO I", match.highPosition, match.length);
}

bool LastLineStage::ReadsIllinoisEnding(const CityMatch& match, const char* stateName, bool hasZip) const {
  if (hasZip || std::strcmp(stateName, "IL") != 0) return false;
  const InputTextTable& table = TextTable();
  // q lies just below the match, so q + 1 to q + 3 are its three lowest positions, the end of the
  // name. With high 14 and length 6 these are 9, 10 and 11. The middle one needs no check of its
  // own because both neighbours are on the table.
  const int q = match.highPosition - match.length;
  if (!IsReadablePosition(table, q + 1) || !IsReadablePosition(table, q + 3)) return false;
  return table.CanReadAs(q + 2, 'L', true) && table.CanReadAs(q + 3, 'L', true) &&
         (table.CanReadAs(q + 1, 'Y', true) || table.CanReadAs(q + 1, 'K', true));
}

bool LastLineStage::ReadsNewMexico(const CityMatch& match, const char* stateName, std::int32_t stateFlags,
                          const char* cityName, bool hasZip) const {
  if (hasZip || std::strcmp(stateName, "N MEX") != 0 || stateFlags != 2 || std::strcmp(cityName, "TEXICO") != 0 ||
      match.length != 6) {
    return false;
  }
  // The highest position holds the first letter of the name. TEXICO with an M there reads MEXICO,
  // so the match is dropped.
  return IsReadablePosition(TextTable(), match.highPosition) && TextTable().CanReadAs(match.highPosition, 'M', true);
}
