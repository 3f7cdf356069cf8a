// The end of every second control step: a doubtful last line rejected,
// street and route matches retried in a moved ZIP Code, the city the
// result names, the default ZIP+4 of a ZIP-only answer, and the
// termination code.
//
// The default ZIP+4 serves the callers that sort by the answer alone. An
// inquiry from a z4 parameter block asks whether the address exists: there
// a lookup without a delivery match keeps its ZIP Code alone, without the
// default add-on and delivery point, and ends as not matched (termination
// code 50), so that the block reports the address as not found instead of
// an exact match on an add-on no record gave.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "control/five_digit_text.h"
#include "control/line_kind/second_control_step.h"
#include "database/access/six_bit_code.h"
#include "database/open/ams_database.h"
#include "database/open/database_tables.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/word_lexicon.h"
#include "lookup/zip5.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_match_workspace.h"

namespace {

constexpr int kFinStreetKind = 2;
constexpr int kFinPoBoxKind = 1;
constexpr int kFinRouteKind = 4;
constexpr std::int32_t kFinExactGrade = 18;
constexpr std::int32_t kFinRejectedLastLine = 23;
constexpr std::int32_t kFinNoDeliveryMatch = 50;
constexpr std::int32_t kFinNoDeliveryLineYet = 51;
constexpr std::int32_t kFinNoDeliveryAddon = 53;
constexpr std::int32_t kFinNoDeliveryPointAddon = 10001;
constexpr std::int32_t kFinDefaultAddon = 1;
constexpr std::int32_t kFinDefaultPoint = 99;
constexpr std::int32_t kFinDefaultRecordType = 32;
constexpr int kFinStreetWordClass = 2;
constexpr int kFinMostZipCities = 10;
// A ZIP Code that names a campus and no delivery line of its own: a
// ZIP-only answer for it stands only on the bottom line of a longer block
// whose city was spelled exactly.
constexpr std::int32_t kFinCampusOnlyZip = 50011;

void ClearDeliveryPointFin(LookupResult& r) {
  r.assignedCodes.zip4 = 0;
  r.assignedCodes.Normalize();
  r.SetDeliveryPoint(-1);
  r.deliveryPointCheck = -1;
}

void ClearCityNameFin(LookupResult& r) { r.cityName.fill('\0'); }

void RejectZipAndCityFin(AFBUF& a, LookupResult& r) {
  a.city.SetCityEntry(0);
  r.SetZip(0);
  ClearCityNameFin(r);
  r.terminationCode = kFinRejectedLastLine;
}

// An inquiry from a z4 parameter block: a ZIP-only answer stays the ZIP
// Code alone.
bool KeepsZipAloneFin(const LookupResult& r) { return r.standardizedFlag != 0; }

// The ZIP Code alone: no add-on, no delivery point, no delivery match.
void KeepZipAloneFin(LookupResult& r, const AFBUF& a) {
  ClearDeliveryPointFin(r);
  if (r.terminationCode == 0 || (r.terminationCode == kFinNoDeliveryLineYet && (a.zip_kind == 1 || a.zip_kind == 2)))
    r.terminationCode = kFinNoDeliveryMatch;
}

// The unique ZIP Code's default ZIP+4, given to a last line that no
// delivery address of it matched (footnote X): from a usable last line, A;
// from one the finishing could not use, B.
void MarkUniqueZipDefaultFin(LookupResult& r, bool usableLastLine) {
  ResultFootnoteConditions& c = r.footnoteConditions;
  // Settled without the delivery line: no text of it is extraneous.
  r.noExtraneousText = 1;
  if (usableLastLine) {
    c.footnoteXFlagA = 1;
  } else {
    c.footnoteXFlagB = 1;
  }
}

void GiveDefaultZip4Fin(LookupResult& r, MatchRecord& m) {
  m.addon = kFinDefaultAddon;
  m.delivery_point = kFinDefaultPoint;
  r.assignedCodes.zip4 = kFinDefaultAddon;
  r.assignedCodes.Normalize();
  r.SetDeliveryPoint(kFinDefaultPoint);
  r.deliveryPointCheck = kFinDefaultPoint;
  r.terminationCode = 0;
  m.record_type_code = kFinDefaultRecordType;
  r.addonLow = r.addonHigh = kFinDefaultAddon;
  r.zip4Assigned = 1;
  r.recordTypeCode = kFinDefaultRecordType;
  MarkUniqueZipDefaultFin(r, false);
}

// The state under which the ZIP Code lists the city, -1 when none.
std::int32_t ZipCityStateFin(std::int32_t zip, std::int32_t city) {
  RecordLocator cities[kFinMostZipCities];
  const std::int32_t n = AmsDatabase::GetZipCities(zip, kAnyState, cities, kFinMostZipCities);
  for (std::int32_t i = 0; i < n && i < kFinMostZipCities; ++i) {
    if (cities[i].CityEntry() == city) return cities[i].StateIndex();
  }
  return -1;
}

// A move to another ZIP Code answers with a city of that ZIP Code, never
// the city asked beside the new ZIP Code and state: the kept match's city
// key names it, else the first city the ZIP Code lists.
void NameCityOfMovedZipFin(LookupResult& r, AFBUF& a, MatchRecord& m) {
  const std::int32_t z = r.assignedCodes.zip;
  std::int32_t city = -1, state = -1;
  if (m.code.code[0] == 0 || AmsDatabase::FindZipCityByKey(z, m.code.code, &city, &state) != 0) city = state = -1;
  if (city < 0 || state < 0) {
    RecordLocator cities[kFinMostZipCities];
    if (AmsDatabase::GetZipCities(z, kAnyState, cities, kFinMostZipCities) <= 0) return;
    city = cities[0].CityEntry();
    state = cities[0].StateIndex();
  }
  r.SetCityFromRecord(city, state, false);
  a.city.SetCityEntry(city);
  a.city.SetStateIndex(state);
  m.city_first = city;
  m.city_second = state;
  r.SetNameFromCodeIndex(state);
}

}  // namespace

void SecondControlStep::FinishControlKind(int kind) {
  if (in_.lookup.currentResult == nullptr) return;
  LookupResult& r = *in_.lookup.currentResult;
  AFBUF& a = Afbuf();
  BFBUF& b = Bfbuf();
  CopyRecordLocator(a.result_city, a.city);
  a.result_city_word = a.city_word;
  r.footnoteConditions.footnoteXFlagA = r.footnoteConditions.footnoteXFlagB = 0;
  r.noExtraneousText = 0;
  if (lookupOptions.Get(Option::kProfileNineRules) == 0 && LastLineIsDoubtful()) {
    if (a.zip_present == 0 || a.unreadable_zip_digits != 0) a.zip = 0;
    a.city.SetCityEntry(0);
    r.SetZip(0);
    ClearDeliveryPointFin(r);
    ClearCityNameFin(r);
    r.terminationCode = kFinRejectedLastLine;
    return;
  }
  if (b.addon_settled != 0) {
    const std::int32_t zipBefore = r.assignedCodes.zip;
    RetryInMovedZip(kind);
    if (in_.lookup.standardize != 0 && r.zipMoveMark == 0) ChooseResultCity();
    if (r.zipMoveMark != 0 && r.assignedCodes.zip != zipBefore) NameCityOfMovedZipFin(r, Afbuf(), b.match);
    if (r.assignedCodes.zip4 == kFinNoDeliveryPointAddon) {
      ClearDeliveryPointFin(r);
      r.terminationCode = kFinNoDeliveryAddon;
      r.nonDeliverable = 1;
    }
    return;
  }
  FinishWithoutDeliveryMatch(kind);
}

void SecondControlStep::RetryInMovedZip(int kind) {
  LookupResult& r = *in_.lookup.currentResult;
  BFBUF& b = Bfbuf();
  MatchRecord& m = b.match;
  if (lookupOptions.Get(Option::kZipMove) == 0 || (kind != kFinStreetKind && kind != kFinRouteKind)) return;
  if (m.candidate.option25Bit == 0 || r.terminationCode != 0 || r.assignedCodes.deliveryPoint < 0) return;
  if (kind == kFinStreetKind && m.candidate.grade != kFinExactGrade) {
    RestoreMovedZip(r.assignedCodes.zip);
    return;
  }
  r.zipMoveMark = m.candidate.option25Bit;
  ApplyZipMove(r.assignedCodes.zip, static_cast<std::uint16_t>(r.assignedCodes.zip4));
  // The result saved after the move holds the ZIP Code the move gave (the
  // match's own when no move record names the add-on): a retry is kept
  // when it matches there, and a failed one answers that ZIP Code alone,
  // never the old ZIP Code beside the state and city key of the new one.
  LookupResult saved = r;
  const std::int32_t savedZip = saved.assignedCodes.zip;
  if (kind == kFinStreetKind) {
    RunMovedStreetRetry(savedZip, saved, savedZip);
  } else {
    const std::int32_t type = kindSearches.routeRematch ? kindSearches.routeRematch(r.assignedCodes.zip) : -1;
    if (type < 0) {
      RestoreMovedZip(savedZip);
    } else {
      m.record_type_code = type;
      m.zip = BinaryWorkspace().route.foundZip;
      m.addon = BinaryWorkspace().route.foundAddOn;
      RestoreResultWithCandidate(saved);
    }
  }
  b.zip_moved = 0;
}

bool SecondControlStep::RunMovedStreetRetry(std::int32_t keptZip, LookupResult& saved, std::int32_t restoredZip) {
  MatchRecord& m = Bfbuf().match;
  const std::int32_t position = PrepareMovedZipRetry();
  const int answer = kindSearches.street ? kindSearches.street(position) : 1;
  if (answer == 0 && m.zip == keptZip && m.candidate.grade == kFinExactGrade && m.termcode == 0) {
    RestoreResultWithCandidate(saved);
    return true;
  }
  RestoreMovedZip(restoredZip);
  return false;
}

void SecondControlStep::ChooseResultCity() {
  LookupResult& r = *in_.lookup.currentResult;
  AFBUF& a = Afbuf();
  MatchRecord& m = Bfbuf().match;
  CopyRecordLocator(a.result_city, a.city);
  const std::int32_t z = r.assignedCodes.zip;
  const std::int32_t cityIndex = a.city.CityEntry();
  const std::int32_t state = a.city.StateIndex();
  if (cityIndex >= 0 && a.zip_kind == 1) {
    ChooseCityOfZipKindOne(z);
  } else if (cityIndex >= 0) {
    ChooseCityOfOtherZipKind(z);
  } else if (state >= 0) {
    std::int32_t chosen = -1;
    if (a.zip_city_count != 0) {
      for (int i = 0; i < a.zip_city_count && i < AFBUF::kZipCities; ++i) {
        const RecordLocator& c = a.zip_cities[static_cast<std::size_t>(i)];
        if (c.StateIndex() == state && AmsDatabase::ZipHasCity(c.CityEntry(), state, z) != 0) {
          chosen = c.CityEntry();
          break;
        }
      }
      if (chosen >= 0 && AmsDatabase::ZipCityHasFlag40(chosen, state, z) == 0) chosen = -1;
    }
    if (chosen < 0) chosen = AmsDatabase::ResolveZipCityArgs(-1, state, z);
    r.SetCityFromRecord(chosen, state, false);
    m.city_first = chosen;
    m.city_second = state;
  }
  NoteCityTakenFromZip(z);
}

// The city the last line named gave way to another city of the ZIP Code:
// the answer's city comes from the ZIP Code's records, and the named city
// is marked when the ZIP Code lists it as a name to mail under.
void SecondControlStep::NoteCityTakenFromZip(std::int32_t zip) {
  const AFBUF& a = Afbuf();
  const std::int32_t given = a.result_city.CityEntry();
  const std::int32_t taken = a.city.CityEntry();
  if (given < 0 || taken < 0 || taken == given) return;
  ResultFootnoteConditions& c = in_.lookup.currentResult->footnoteConditions;
  c.cityFromRecord = 1;
  c.zipCityMarked = AmsDatabase::ZipCityHasFlag40(given, a.result_city.StateIndex(), zip) != 0 ? 1 : 0;
  // The named city was spelled otherwise than the directory spells it.
  c.cityCorrected = a.city_name_differs != 0 ? 1 : 0;
}

void SecondControlStep::StoreDefaultCity(std::int32_t zip, std::int32_t state) {
  LookupResult& r = *in_.lookup.currentResult;
  AFBUF& a = Afbuf();
  MatchRecord& m = Bfbuf().match;
  const std::int32_t d = AmsDatabase::ResolveZipCityArgs(-1, state, zip);
  r.SetCityFromRecord(d, state, false);
  r.SetNameFromCodeIndex(state);
  a.city.SetCityEntry(d);
  m.city_first = d;
  m.city_second = state;
}

void SecondControlStep::ChooseCityOfZipKindOne(std::int32_t z) {
  LookupResult& r = *in_.lookup.currentResult;
  AFBUF& a = Afbuf();
  MatchRecord& m = Bfbuf().match;
  CityKeyChoice found;
  if (m.code.code[0] == 0 && a.city.CityEntry() >= 0) {
    found.city = a.city.CityEntry();
    found.state = ZipCityStateFin(z, found.city);
  } else if (AmsDatabase::FindZipCityByKey(z, m.code.code, &found.city, &found.state) != 0) {
    found = {};
  }
  if (found.city < 0 || found.state < 0 ||
      (a.puerto_rico != 0 && AmsDatabase::GetTrailerMark(found.city) == 1)) {
    StoreDefaultCity(z, a.city.StateIndex());
    return;
  }
  r.SetCityFromRecord(found.city, found.state, false);
  a.city.SetCityEntry(found.city);
  a.city.SetStateIndex(found.state);
  m.city_first = found.city;
  m.city_second = found.state;
  r.SetNameFromCodeIndex(found.state);
}

void SecondControlStep::ChooseCityOfOtherZipKind(std::int32_t z) {
  LookupResult& r = *in_.lookup.currentResult;
  AFBUF& a = Afbuf();
  BFBUF& b = Bfbuf();
  MatchRecord& m = b.match;
  const std::int32_t state = a.city.StateIndex();
  CityKeyChoice key;
  const bool keyFound = AmsDatabase::FindZipCityByKey(z, m.code.code, &key.city, &key.state) == 0;
  if (!keyFound) key = {};
  const std::int32_t d = AmsDatabase::ResolveZipCityArgs(-1, state, z);
  m.city_first = d;
  m.city_second = state;
  LookForCityInOtherStates(z, key);
  const auto storeKey = [&]() {
    r.SetCityFromRecord(key.city, key.state, false);
    a.city.SetCityEntry(key.city);
    a.city.SetStateIndex(key.state);
    m.city_first = key.city;
    m.city_second = key.state;
  };
  const auto storeDefault = [&]() {
    r.SetCityFromRecord(d, state, false);
    a.city.SetCityEntry(d);
    m.city_first = d;
  };
  const bool flagged = AmsDatabase::ZipCityHasFlag40(a.city.CityEntry(), state, z) != 0;
  if (lookupOptions.Get(Option::kStreetMatchRules) != 0 && r.assignedCodes.zip4 != 0) {
    bool testPuertoRico = keyFound;
    bool toRuleTwo = false;
    if (flagged) {
      toRuleTwo = !keyFound || d < 0 || d == key.city || a.alternate_zip != 0 || a.zip_present == 0;
      testPuertoRico = !toRuleTwo;
    }
    if (!toRuleTwo) {
      if (testPuertoRico && !(a.puerto_rico != 0 && AmsDatabase::GetTrailerMark(key.city) == 1)) {
        storeKey();
      } else {
        storeDefault();
      }
      return;
    }
  }
  if (key.city >= 0 && key.city != d) {
    if (a.puerto_rico == 0 && !flagged) {
      storeKey();
      return;
    }
    if (AmsDatabase::GetTrailerMark(key.city) != 1 && a.alternate_zip == 0 && FiveDigitNumber(a.barcode_digits) == a.zip) {
      storeKey();
      return;
    }
  }
  const std::int32_t zipText = FiveDigitNumber(r.inputZip.data());
  if (r.assignedCodes.zip == zipText && d != key.city && a.puerto_rico == 0) {
    r.SetCityFromRecord(key.city, key.state, false);
    if (key.city != -1) {
      a.city.SetCityEntry(key.city);
      m.city_first = key.city;
    }
    if (key.state != -1) {
      a.city.SetStateIndex(key.state);
      m.city_second = key.state;
      if (b.line_flag != 0) r.SetNameFromCodeIndex(key.state);
    }
  } else if (key.city >= 0 && d == key.city && a.city.CityEntry() == key.city) {
    StoreDefaultCity(z, state);
  }
}

void SecondControlStep::LookForCityInOtherStates(std::int32_t z, CityKeyChoice& key) {
  BFBUF& b = Bfbuf();
  if (CrossStateCityTable.empty() || AmsDatabase::GetScfInfoCount(z / 100) <= 1) return;
  char text[8] = {};
  UnpackSixBitCodes(text, b.match.code.code);
  const auto named = CrossStateCityTable.find(std::string(text, 6));
  if (named == CrossStateCityTable.end()) return;
  const std::int32_t area = AmsDatabase::GetScfInfoOffset(z / 100);
  const std::int32_t n = AmsDatabase::GetScfInfoCount(z / 100);
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t byte = AmsDatabase::GetScfInfoByte(area, i) & 0xFF;
    if (byte == 0 || byte == 255 || named->second.number != byte) continue;
    key.city = AmsDatabase::FindStateCityIndex(reinterpret_cast<const char*>(b.match.code.code), byte);
    key.state = byte;
    b.line_flag = 1;
    return;
  }
}

void SecondControlStep::FinishWithoutDeliveryMatch(int kind) {
  LookupResult& r = *in_.lookup.currentResult;
  AFBUF& a = Afbuf();
  const bool usable = a.zip_present != 0 && a.last_line_doubtful == 0 &&
                      ((a.zip_kind != 1 && a.zip_kind != 2) || (a.zip_kind == 1 && r.stateIndex == -1));
  if (usable) {
    if (a.zip_on_file != 0) {
      FinishZipOnlyAnswer(kind);
    } else {
      RetryMovedAddons();
    }
    return;
  }
  FinishUnusableLastLine();
}

void SecondControlStep::FinishZipOnlyAnswer(int kind) {
  LookupResult& r = *in_.lookup.currentResult;
  AFBUF& a = Afbuf();
  BFBUF& b = Bfbuf();
  MatchRecord& m = b.match;
  const InputTextTable& table = TextTable();
  const bool stateIsZip = StateWordIsZipWord();
  if (r.assignedCodes.zip4 == 0) {
    if (r.assignedCodes.zip == kFinCampusOnlyZip) {
      const bool bottomLine = a.zip_position >= 0 && a.zip_position < table.positionCount &&
                              table.WordAt(a.zip_position) == 0;
      if (!(bottomLine && table.groupCount > 1 && a.city_exact != 0)) {
        RejectZipAndCityFin(a, r);
        return;
      }
    }
    if (stateIsZip) {
      a.city.SetCityEntry(0);
      a.city.SetStateIndex(0);
      ClearCityNameFin(r);
      r.SetZip(0);
    } else if (!KeepsZipAloneFin(r)) {
      m.delivery_point = kFinDefaultPoint;
      r.assignedCodes.zip4 = kFinDefaultAddon;
      r.assignedCodes.Normalize();
      r.addonLow = r.addonHigh = kFinDefaultAddon;
      r.zip4Assigned = 1;
      if (Database().FindCarrierRoute(r.assignedCodes.zip, kFinDefaultAddon, "", "", '\0') == 0) r.noCarrierRoute = 1;
    }
  }
  if (stateIsZip) return;
  if (KeepsZipAloneFin(r)) {
    KeepZipAloneFin(r, a);
    return;
  }
  int point = kFinDefaultPoint;
  const int g = a.street_start >= 0 && a.street_start < table.positionCount ? table.WordAt(a.street_start) : -1;
  if (g >= 0 && g < table.groupCount && g < kMaxWordGroups) {
    const ::WordGroup& group = table.groups[static_cast<std::size_t>(g)];
    const bool streetWord = group.wordCount > 0 && group.wordCount <= kMaxGroupWords &&
                            group.words[static_cast<std::size_t>(group.wordCount - 1)].HasLexiconCode(
                                Lexicon(), kFinStreetWordClass, 0) != 0;
    point = streetWord ? kFinDefaultPoint : DeliveryPointFromLine(g, kind);
  }
  r.SetDeliveryPoint(point);
  r.deliveryPointCheck = point;
  r.addonLow = r.addonHigh = r.assignedCodes.zip4;
  r.terminationCode = 0;
  if (!(kind == kFinPoBoxKind && r.zip4Assigned == 0 && m.record_type_code != 0)) m.record_type_code = kFinDefaultRecordType;
  b.addon_settled = 1;
  m.city_first = a.city.CityEntry();
  m.city_second = a.city.StateIndex();
  MarkUniqueZipDefaultFin(r, true);
}

void SecondControlStep::RetryMovedAddons() {
  LookupResult& r = *in_.lookup.currentResult;
  AFBUF& a = Afbuf();
  BFBUF& b = Bfbuf();
  MatchRecord& m = b.match;
  if (a.city_match_word != 0 && a.zip_kept != 0) return;
  const std::vector<std::int32_t> addons = m.candidate.detailAddons;
  if (addons.empty() || !AmsDatabase::FindZipMove(a.zip)) return;
  MatchRecord savedMatch = m;
  LookupResult saved = r;
  bool first = true;
  for (const std::int32_t addon : addons) {
    if (first || StreetWorkspace().resultAddOn != 0) {
      savedMatch = m;
      saved = r;
      first = false;
    }
    r.assignedCodes.zip4 = addon;
    r.assignedCodes.Normalize();
    ApplyZipMove(r.assignedCodes.zip, static_cast<std::uint16_t>(addon));
    // A retry matching in the ZIP Code the move gave keeps the moved
    // result; a failed one puts the old ZIP Code back for the next add-on.
    LookupResult moved = r;
    if (RunMovedStreetRetry(moved.assignedCodes.zip, moved, savedMatch.zip)) return;
    r.assignedCodes.zip4 = savedMatch.addon;
    r.assignedCodes.Normalize();
    if (StreetWorkspace().resultAddOn == 0) {
      m = savedMatch;
      r = saved;
    }
  }
}

void SecondControlStep::FinishUnusableLastLine() {
  LookupResult& r = *in_.lookup.currentResult;
  AFBUF& a = Afbuf();
  BFBUF& b = Bfbuf();
  MatchRecord& m = b.match;
  const bool twoLetterCity = std::string(r.cityName.data(), strnlen(r.cityName.data(), r.cityName.size())).size() == 2;
  if (a.zip_kept != 0 && a.zip != 0 && a.last_line_doubtful == 0 && lookupOptions.Get(Option::kStreetMatchRules) != 0 &&
      b.zip_moved == 0) {
    const bool onFile = AmsDatabase::IsZipOnFile(r.assignedCodes.zip) != 0;
    if ((a.city_match_word != 0 && a.zip_kind == 3) || twoLetterCity ||
        (onFile && a.zip_kept != 0 && a.city_word_flag != 0 && a.zip_present == 0 && r.matchFlag != 0 &&
         a.zip_kind == 3)) {
      RejectZipAndCityFin(a, r);
    } else {
      r.SetZip(a.zip);
    }
  } else if (a.last_line_doubtful != 0) {
    r.SetZip(0);
    ClearDeliveryPointFin(r);
  }
  ClearDeliveryPointFin(r);
  if (r.terminationCode == 0 || (r.terminationCode == kFinNoDeliveryLineYet && (a.zip_kind == 1 || a.zip_kind == 2)))
    r.terminationCode = kFinNoDeliveryMatch;
  if (m.addon != 0 || AmsDatabase::IsZipOnFile(r.assignedCodes.zip) == 0) return;
  if (lookupOptions.Get(Option::kProfileNineRules) == 0 && a.zip_kind == 1) {
    a.city.SetCityEntry(0);
    a.city.SetStateIndex(0);
    r.SetZip(0);
    ClearCityNameFin(r);
    r.terminationCode = kFinRejectedLastLine;
    return;
  }
  if (!KeepsZipAloneFin(r)) GiveDefaultZip4Fin(r, m);
}
