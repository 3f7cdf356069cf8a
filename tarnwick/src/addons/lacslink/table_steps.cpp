// The steps of a LACSLink conversion that work on the street table and the
// translation table: whether a street is a LACSLink street, the tolerant
// text comparison, and the conversion through the code's translations.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "addons/lacslink/lookup.h"
#include "database/open/ams_database.h"

namespace {

constexpr std::size_t kStreetZipWidth = 5;
constexpr float kMostDifferences = 0.15f;

// A directional code 1 to 8, or 0 for none.
std::int32_t DirectionOrNone(std::int32_t code) { return code >= 1 && code <= 8 ? code : 0; }

// Codes 1 to 4 are the single letters N, S, E and W, as the pairs below show; 5 to 8 are the
// two-letter directions.
bool IsSingleDirection(std::int32_t code) { return code >= 1 && code <= 4; }

// Whether the two-letter direction holds the single one.
bool HoldsDirection(std::int32_t pair, std::int32_t single) {
  switch (pair) {
    case 5: return single == 1 || single == 3;  // NE
    case 6: return single == 1 || single == 4;  // NW
    case 7: return single == 2 || single == 3;  // SE
    case 8: return single == 2 || single == 4;  // SW
    default: return false;
  }
}

// Two present directions agree: equal, or one letter held by the pair.
bool DirectionsAgree(std::int32_t a, std::int32_t b) {
  // Two different single letters fall through to false, because HoldsDirection accepts only a pair
  // as its first argument. So 1 and 5 (N and NE) agree, but 1 and 2 do not.
  if (a == b) return true;
  if (IsSingleDirection(a)) return HoldsDirection(b, a);
  if (IsSingleDirection(b)) return HoldsDirection(a, b);
  return false;
}

// Either is absent, or they agree.
bool DirectionsFit(std::int32_t a, std::int32_t b) { return a == 0 || b == 0 || DirectionsAgree(a, b); }

std::string TrimmedText(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

}  // namespace

namespace lacs {

// Compares position by position, so an inserted or missing letter is not tolerated: the tolerant
// mode needs equal lengths and forgives replaced characters only.
bool Lookup::TextMatches(const std::string& input, const std::string& table, bool exact) {
  if (exact) return input == table;
  if (input.size() != table.size()) return false;
  std::size_t differences = 0;
  std::size_t spaces = 0;
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] == ' ') ++spaces;
    if (input[i] == table[i]) continue;
    ++differences;
    // A differing one-letter last word.
    if (i + 1 == input.size() && i > 0 && input[i - 1] == ' ') return false;
  }
  // Texts of nothing but spaces have no ratio, and do not match.
  if (input.size() == spaces) return false;
  // Spaces in the input do not count towards the length. One difference in seven letters is 0.143
  // and matches; one in six is 0.167 and does not.
  const float ratio = static_cast<float>(differences) / static_cast<float>(input.size() - spaces);
  return ratio < kMostDifferences;
}

// Tests the street record the table currently stands on, so the caller must have positioned
// streets_ first. The name has to match before the directions are looked at.
bool Lookup::MatchStreetRecord(const std::string& streetName, const std::string& suffix, bool exact,
                               std::int32_t postDirectional, std::int32_t preDirectional) {
  const std::string name = TrimmedText(streets_.FieldText<3>());
  const std::string recordSuffix = TrimmedText(streets_.FieldText<4>());
  const std::string full = recordSuffix.empty() ? name : name + " " + recordSuffix;
  // The input name may carry the suffix itself, or come with it separately. A separate suffix must
  // equal the record's exactly even in tolerant mode; without one, the bare name is enough
  // whatever suffix the record has.
  const bool nameMatches = TextMatches(streetName, full, exact) ||
                           (!suffix.empty() && suffix == recordSuffix && TextMatches(streetName, name, exact)) ||
                           (suffix.empty() && TextMatches(streetName, name, exact));
  if (!nameMatches) return false;
  const std::int32_t recordPost = EncodeDirectional(streets_.FieldText<5>().data());
  const std::int32_t recordPre = EncodeDirectional(streets_.FieldText<2>().data());
  const std::int32_t inputPost = DirectionOrNone(postDirectional);
  const std::int32_t inputPre = DirectionOrNone(preDirectional);
  // The input's leading direction may stand on either side in the record. Input pre 1 against
  // record pre 2 and post 1 fails the first test but passes the second.
  if (inputPost == 0) {
    return DirectionsFit(inputPre, recordPre) || (recordPost != 0 && DirectionsFit(inputPre, recordPost));
  }
  if (recordPost == 0) return true;
  if (DirectionsAgree(inputPost, recordPost)) return DirectionsFit(inputPre, recordPre);
  // The trailing directions disagree, so the two sides are tried swapped: input pre 1 and post 3
  // match record pre 3 and post 1.
  if (inputPre != 0) return DirectionsAgree(inputPre, recordPost) && DirectionsFit(inputPost, recordPre);
  // With only a trailing direction in the input, it may still be the record's leading one.
  return recordPre != 0 && DirectionsAgree(inputPost, recordPre);
}

// Walks the run of street records that share the five-digit ZIP Code and stops at the first match.
// This relies on the table being read in key order from the record Find selected.
bool Lookup::IsLacsStreet(const std::string& streetName, const std::string& suffix, const std::string& zip,
                          bool exact, std::int32_t postDirectional, std::int32_t preDirectional) {
  // A longer ZIP Code is cut to five characters and a shorter one blank-filled, so that it
  // compares equal to the fixed-width key field.
  std::string zip5(kStreetZipWidth, ' ');
  std::copy_n(zip.begin(), std::min(kStreetZipWidth, zip.size()), zip5.begin());
  streets_.SelectKeyField(std::string(ncla::CharsField<kStreetZipWidth>::kName));
  if (!streets_.Find(zip5)) return false;
  while (true) {
    const std::string_view name = streets_.FieldText<3>();
    // The first letter must be equal even in tolerant mode, which also spares most records the
    // full comparison. The empty test comes first because front needs a character.
    if (!streetName.empty() && streetName.front() == name.front() &&
        MatchStreetRecord(streetName, suffix, exact, postDirectional, preDirectional)) {
      return true;
    }
    if (streets_.ReadNext(nullptr) == 0) return false;
    // The next record belongs to another ZIP Code, so the run is over.
    if (streets_.FieldText<1>() != zip5) return false;
  }
}

// Tries the translations of convertedCode_ in table order until ApplyAddressChange accepts one for
// output_. False means that the code is blank, has no translation, or that none was accepted.
bool Lookup::ConvertThroughTranslations() {
  const std::string key(convertedCode_.data(), convertedCode_.size());
  if (key.find_first_not_of(' ') == std::string::npos) return false;
  translations_.SelectKeyField(std::string(ncla::ElevenDigitZipField::kName));
  if (!translations_.Find(key, true)) return false;
  while (true) {
    const std::string translated(translations_.FieldText<3>());
    if (ApplyAddressChange(output_, translated)) return true;
    if (translations_.ReadNext(nullptr) == 0) return false;
    // Without this check the walk would go on into the translations of the next code.
    if (translations_.FieldText<1>() != key) return false;
  }
}

}  // namespace lacs

// The caller must supply 11 readable characters. No terminator is looked for, and a zero byte
// among them is kept.
std::string StringFromChars11(const char* chars) { return std::string(chars, 11); }
std::string StringFromChars12(const char* chars) { return std::string(chars, 12); }
