/*
 * Walks the cities of one ZIP Code, with the position kept in the lookup interface so that
 * separate library calls can continue it. StartCityList parses the key, loads the city table,
 * settles the last-line city and writes entry 0; NextCityOfList advances the position and writes
 * one entry more. Both write through FillCityRecord, which reads the table, ZIP text and last-line
 * fields that the start left behind, so a start must come first. The reserved mark is set while
 * entries remain.
 */
#include "exports/city_records.h"

#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "database/access/loaded_directory.h"
#include "database/access/packed_code.h"
#include "database/access/six_bit_code.h"
#include "database/open/ams_database.h"
#include "lookup/address_lookup_interface.h"
#include "result/inquiry/inquiry_field_copy.h"

namespace {
namespace city_record_parts {

using vqm::AddressLookupInterface;

constexpr int kWritten = 0;
constexpr int kNoRecord = 1;
constexpr std::size_t kKeyZipDigits = 5;
constexpr std::size_t kCityKeyCharacters = 6;
constexpr char kRejectedZip[] = "00000";
constexpr char kDetailCode = 'D';
constexpr char kMilitaryClass = 'M';
constexpr char kUniqueClass = 'U';
constexpr char kPoBoxClass = 'P';
constexpr char kBlank = ' ';
constexpr std::size_t kCityFinanceDigits = 6;

// Text into a whole field: cut so that the field keeps its terminator, the
// bytes after it zero.
template <std::size_t N>
void WriteField(char (&field)[N], std::string_view text) {
  inquiry_fields::CopyAtMost(field, text.substr(0, N - 1), N);
}

// The six characters of a city entry's packed key.
std::string CityKeyText(std::int32_t city, std::int32_t state) {
  // The result is built with a fixed length of six, so it does not depend on where a zero byte
  // stands in the buffer.
  PackedCode code;
  code.Load(&LoadedDirectory(), city, state);
  char text[kCityKeyCharacters + 1] = {};
  UnpackSixBitCodes(text, code.code);
  return std::string(text, kCityKeyCharacters);
}

std::string CityName(std::int32_t city, std::int32_t state) {
  std::string name;
  AmsDatabase::GetStateCityName(city, state, name);
  return name;
}

// The first match wins, so the order of the tests decides: a ZIP Code that passes both the first
// and second test is 'M', not 'U'. PO Box data counts only when neither applies.
char ZipClass(std::int32_t zip, AddressLookupInterface& lookup) {
  if (IsZipFlag40(zip) != 0) return kMilitaryClass;
  if (AmsDatabase::IsZipOnFile(zip) > 0) return kUniqueClass;
  if (lookup.Database().GetPoBoxZipData(zip) != nullptr) return kPoBoxClass;
  return kBlank;
}

std::string StateAbbreviation(std::int32_t state) {
  char text[8] = {};
  AmsDatabase::GetStateAbbreviation(state, text, sizeof text);
  // strnlen stops at the buffer's end should the text fill all eight bytes; the result is then cut
  // to two letters.
  return std::string(text, strnlen(text, sizeof text)).substr(0, 2);
}

// The last-line city of the list's ZIP Code: the city the first entry
// links to, in the first entry's state.
void TakeLastLine(AddressLookupInterface& lookup) {
  // Needs a loaded table with at least one entry, as it reads entry 0 unchecked.
  const AddressLookupInterface::CityBrowseEntry& first = lookup.cityTable[0];
  const std::int32_t zip = lookup.cityBrowse.zip;
  const std::int32_t city = AmsDatabase::ResolveZipCityArgs(first.first, first.second, zip);
  lookup.cityBrowse.cityIndex = city;
  lookup.cityLastLineName = CityName(city, first.second);
  const std::string key = CityKeyText(city, first.second);
  // string::copy adds no terminator and leaves the bytes after the key alone, so the previous
  // list's key is cleared first.
  lookup.cityLastLineKey.fill('\0');
  key.copy(lookup.cityLastLineKey.data(), kCityKeyCharacters);
}

// Reads the ZIP Code's city entries into the table; the count, -1 when
// there are none to walk.
std::int32_t LoadZipCities(AddressLookupInterface& lookup) {
  RecordLocator found[AddressLookupInterface::kBrowseCities];
  const std::int32_t count =
      AmsDatabase::GetZipCities(lookup.cityBrowse.zip, kAnyState, found, AddressLookupInterface::kBrowseCities);
  // As entryCount, -1 puts an entry index of zero or more past the end, so a later NextCityOfList
  // answers 1 instead of reading the old table.
  if (count <= 0) return -1;
  for (std::int32_t i = 0; i < count; ++i) {
    lookup.cityTable[static_cast<std::size_t>(i)] = {found[i].CityEntry(), found[i].StateIndex()};
  }
  return count;
}

}  // namespace city_record_parts
}  // namespace

bool CityKeyAccepted(const char* key) {
  using namespace city_record_parts;
  // Must come before the view is made: a string_view cannot be built from a null pointer.
  if (key == nullptr) return false;
  const std::string_view text(key);
  if (text == kRejectedZip || text.size() > kKeyZipDigits) return false;
  for (const char c : text) {
    // The cast keeps characters above 127 from reaching isdigit as negative values, for which it
    // is undefined.
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
  }
  return true;
}

int StartCityList(CITY_REC& record, const char* key, vqm::AddressLookupInterface& lookup, std::int32_t slot) {
  using namespace city_record_parts;
  const std::string_view text(key);
  // Set before the early return, so that after an empty key NextCityOfList finds no list, even if
  // an earlier one was under way.
  lookup.cityListOfZip = !text.empty();
  if (!lookup.cityListOfZip) return kNoRecord;
  // The number serves the directory lookups, the text the record: key "00501" gives zip 501, while
  // zip_code is still written from "00501".
  lookup.cityBrowse.zip = static_cast<std::int32_t>(std::strtol(key, nullptr, 10));
  lookup.cityBrowse.zipText.fill('\0');
  text.copy(lookup.cityBrowse.zipText.data(), kKeyZipDigits);
  lookup.cityBrowse.entryCount = LoadZipCities(lookup);
  if (lookup.cityBrowse.entryCount < 0) return kNoRecord;
  // Must precede FillCityRecord, which copies the last-line key and name from the interface.
  TakeLastLine(lookup);
  FillCityRecord(record, 0, lookup);
  lookup.cityBrowse.entry = 0;
  if (lookup.cityBrowse.entryCount > 1 && slot != 0) lookup.reserved = 1;
  return kWritten;
}

int NextCityOfList(CITY_REC& record, vqm::AddressLookupInterface& lookup, std::int32_t slot) {
  using namespace city_record_parts;
  // The reservation is dropped first and taken again below only if entries remain. With three
  // entries and a positive slot, the start reserves, the first next call writes entry 1 and
  // reserves again (2 < 3), the second writes entry 2 and leaves it dropped, and the third answers
  // 1.
  if (slot > 0) lookup.reserved = 0;
  if (!lookup.cityListOfZip) return kNoRecord;
  AddressLookupInterface::CityBrowsePosition& position = lookup.cityBrowse;
  ++position.entry;
  if (position.entry >= position.entryCount) return kNoRecord;
  FillCityRecord(record, position.entry, lookup);
  if (position.entry + 1 < position.entryCount) lookup.reserved = 1;
  return kWritten;
}

void FillCityRecord(CITY_REC& record, std::int32_t entry, vqm::AddressLookupInterface& lookup) {
  using namespace city_record_parts;
  // The index is not checked here: entry must be at least 0 and below entryCount.
  const AddressLookupInterface::CityBrowseEntry& place = lookup.cityTable[static_cast<std::size_t>(entry)];
  const std::int32_t city = place.first, state = place.second;
  const std::int32_t zip = lookup.cityBrowse.zip;
  const bool onFile = AmsDatabase::IsZipOnFile(zip) > 0;
  record.detail_code = kDetailCode;
  WriteField(record.zip_code, inquiry_fields::FieldText(lookup.cityBrowse.zipText));
  const std::string key = CityKeyText(city, state);
  WriteField(record.city_key, key);
  record.zip_class_code = ZipClass(zip, lookup);
  WriteField(record.city_name, CityName(city, state));
  std::string abbreviation;
  AmsDatabase::GetCityAbbreviation(abbreviation, key);
  WriteField(record.city_abbrev, abbreviation);
  record.facility_cd = kBlank;
  record.mailing_name_ind = inquiry_fields::YesNo(AmsDatabase::ZipCityHasFlag40(city, state, zip) != 0);
  WriteField(record.last_line_num, inquiry_fields::FieldText(lookup.cityLastLineKey));
  WriteField(record.last_line_name, lookup.cityLastLineName);
  record.city_delv_ind = inquiry_fields::YesNo(AmsDatabase::GetZipCarrierRouteCount(zip) > 0);
  record.auto_zone_ind = kBlank;
  // Uses the same test as 'U' in ZipClass but on its own, so a record of class 'M' can also carry
  // 'Y' here.
  record.unique_zip_ind = onFile ? 'Y' : kBlank;
  // This call takes the state before the city, the reverse of the other calls here; both are plain
  // integers, so a swap would compile.
  const std::int32_t finance = AmsDatabase::FindSegmentForZip(state, city, zip);
  WriteField(record.finance, inquiry_fields::PaddedNumber(finance, kCityFinanceDigits));
  WriteField(record.state_abbrev, StateAbbreviation(state));
  WriteField(record.county_no, std::to_string(AmsDatabase::GetCityStateCountyCode(zip, state)));
  // Zeroed so that no county name from an earlier use of the record remains.
  std::memset(record.county_name, 0, sizeof record.county_name);
}
