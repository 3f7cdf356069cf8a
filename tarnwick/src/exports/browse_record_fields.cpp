/*
 * Turns the range and add-on texts of one directory record into the ADDR_REC fields that do not
 * depend on its kind. FillCommonRecordFields reduces the add-on to a number and asks the directory
 * with it for route, LACS mark, county and district; RecordState runs before the county lookup,
 * which takes the state. SetRecordLastLine is a separate step that hands over to WriteZipCityKey
 * when the key names no last-line city. Results go straight into the caller's record, and nothing
 * is kept here between calls.
 */
#include "exports/browse_record_fields.h"

#include <array>
#include <cstring>

#include "database/access/six_bit_code.h"
#include "database/open/ams_database.h"
#include "lookup/address_lookup_interface.h"
#include "result/inquiry/inquiry_field_copy.h"
#include "result/inquiry/inquiry_formatting.h"
#include "result/inquiry/stack_directory_codes.h"

namespace record_fields {

using inquiry_fields::CopyBounded;
using inquiry_fields::PaddedNumber;

// Six characters of six bits make 36 bits, so a packed key takes five bytes (40 bits) and unpacks
// to six characters.
constexpr std::size_t kPackedKeyBytes = 5;
constexpr std::size_t kKeyCharacters = 6;
constexpr std::size_t kCountyDigits = 3;
constexpr std::size_t kDistrictDigits = 2;
constexpr std::size_t kZipDigits = 5;

// The packed key of a key text of raw bytes, zero-filled to five bytes.
std::array<std::uint8_t, kPackedKeyBytes> PackedKeyOf(const std::string& key) {
  std::array<std::uint8_t, kPackedKeyBytes> packed{};
  for (std::size_t i = 0; i < key.size() && i < packed.size(); ++i) packed[i] = static_cast<std::uint8_t>(key[i]);
  return packed;
}

// The state of the record's city: the ZIP Code's own city's without a
// key; -1 when neither is found.
std::int32_t RecordState(std::int32_t zip, const std::string& cityKey) {
  std::int32_t city = -1, state = -1;
  if (cityKey.empty()) {
    AmsDatabase::ResolveZipCity(-1, state, zip);
    return state;
  }
  const std::array<std::uint8_t, kPackedKeyBytes> packed = PackedKeyOf(cityKey);
  // On a nonzero answer the result is -1, whatever the call left in state.
  if (AmsDatabase::FindZipCityByKey(zip, packed.data(), &city, &state) != 0) return -1;
  return state;
}

}  // namespace record_fields

void WriteZipCityKey(ADDR_REC& record, std::int32_t zip, bool knownOnly) {
  std::int32_t state = -1;
  const std::int32_t city = AmsDatabase::ResolveZipCity(-1, state, zip);
  const bool known = city >= 0 && state >= 0;
  // Without knownOnly an unknown city goes on, and last_line is still overwritten, from the five
  // zero bytes.
  if (knownOnly && !known) return;
  std::uint8_t packed[record_fields::kPackedKeyBytes] = {};
  if (known) AmsDatabase::GetEntryKey(city, state, packed);
  char characters[record_fields::kKeyCharacters];
  UnpackSixBitCodes(characters, packed);
  // The array has no terminator, so the view must be given its length.
  inquiry_fields::CopyBounded(record.last_line, std::string_view(characters, record_fields::kKeyCharacters));
}

void SetRecordLastLine(AmsDatabase&, ADDR_REC& record, const std::string& key, std::int32_t zip) {
  if (!key.empty() && key[0] != 'U') {
    inquiry_fields::CopyBounded(record.last_line, key);
    return;
  }
  if (!key.empty()) inquiry_fields::CopyBounded(record.urbanization, key);
  WriteZipCityKey(record, zip, false);
}

void FillCommonRecordFields(ADDR_REC& record, AmsDatabase& database, std::int32_t zip, const std::string& low,
                            const std::string& high, const std::string& addOn, char type, const std::string& cityKey,
                            const vqm::AddressLookupInterface& lookup) {
  record.detail_code = 'D';
  record.action_code = ' ';
  record.rec_type = type;
  inquiry_fields::CopyBounded(record.finance, lookup.browseKey);
  const std::int32_t number = DecimalValueOf(addOn);
  const std::int16_t route = database.FindCarrierRoute(zip, number, low, high, type);
  // For route zero carr_rt keeps what the caller's record held.
  if (route != 0) FormatCarrierRouteCode(record.carr_rt, sizeof record.carr_rt, route);
  const std::int32_t state = record_fields::RecordState(zip, cityKey);
  // Three zeroed bytes with only two offered to the call: the last stays zero as terminator. With
  // state -1 the text stays empty.
  char abbreviation[3] = {};
  if (state >= 0) AmsDatabase::GetStateAbbreviation(state, abbreviation, sizeof abbreviation - 1);
  inquiry_fields::CopyBounded(record.state_abbrev, abbreviation);
  inquiry_fields::CopyBounded(record.zip_code, inquiry_fields::PaddedNumber(zip, record_fields::kZipDigits));
  // The mark is 'Y' or a blank, not 'N'.
  record.lacs_status = database.MatchLacsAddress(zip, number, LacsKindOfType(type), low.c_str(), "") ? 'Y' : ' ';
  inquiry_fields::CopyBounded(record.county_no, inquiry_fields::PaddedNumber(AmsDatabase::GetCountyCode(zip, number, state, low), record_fields::kCountyDigits));
  inquiry_fields::CopyBounded(record.congress_dist,
              inquiry_fields::PaddedNumber(AmsDatabase::GetCongressionalDistrict(zip, number, low), record_fields::kDistrictDigits));
}
