/*
 * Builds a sorted listing of street names by running the record walk once to its end, then finds
 * the records of one street by running the same walk again and comparing street texts.
 * ListStreetNames fills the interface's ZIP list from a ZIP Code or a city, collects the names and
 * delivers the first. ListStreetRanges fills no ZIP list itself: it walks the list and applies the
 * city-key filter already on the interface, so it depends on an earlier call there. The affinity
 * slot in the record's municipality bytes travels with the record between the calls.
 */
#include "exports/street_lists.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "database/access/directory_accessors.h"
#include "database/access/directory_lookups.h"
#include "database/access/loaded_directory.h"
#include "database/access/packed_code.h"
#include "exports/record_walk.h"
#include "lookup/address_lookup_interface.h"
#include "result/inquiry/inquiry_field_copy.h"

namespace {
namespace street_list_parts {

// These match the answers of WalkZipRecord, whose result is compared with kDelivered directly.
constexpr int kDelivered = 0;
constexpr int kNone = 1;
constexpr std::size_t kZipDigits = 5;

// The slot lies in the bytes of a text field, so it is copied out instead of read through a cast
// pointer.
std::int32_t SlotOf(const ADDR_REC& record) {
  std::int32_t slot = 0;
  std::memcpy(&slot, record.municipality, sizeof slot);
  return slot;
}

// A zero record carrying the slot.
ADDR_REC ZeroRecordWithSlot(std::int32_t slot) {
  ADDR_REC record;
  std::memset(&record, 0, sizeof record);
  std::memcpy(record.municipality, &slot, sizeof slot);
  return record;
}

bool FilterAllows(const vqm::AddressLookupInterface& lookup, const ADDR_REC& record) {
  return lookup.cityKeyFilter.empty() || lookup.cityKeyFilter == inquiry_fields::FieldText(record.last_line);
}

// Sets a flag of the interface for a scope, clearing it on every way out.
class StreetPerRecordScope {
 public:
  explicit StreetPerRecordScope(vqm::AddressLookupInterface& lookup) : lookup_(lookup) {
    lookup_.streetBrowse.oneRecordPerStreet = 1;
  }
  // Left set, the switch would also govern a later range walk, which needs every record of a
  // street and not one.
  ~StreetPerRecordScope() { lookup_.streetBrowse.oneRecordPerStreet = 0; }
  StreetPerRecordScope(const StreetPerRecordScope&) = delete;
  StreetPerRecordScope& operator=(const StreetPerRecordScope&) = delete;

 private:
  vqm::AddressLookupInterface& lookup_;
};

// Keeps the street-range mode on every way out of one step of it.
class RangeModeScope {
 public:
  explicit RangeModeScope(vqm::AddressLookupInterface& lookup) : lookup_(lookup) { lookup_.browseMode = kZipWalkMode; }
  // Sets the range mode outright instead of restoring the former value, so the scope suits only
  // steps of a range listing.
  ~RangeModeScope() { lookup_.browseMode = kStreetRangeMode; }
  RangeModeScope(const RangeModeScope&) = delete;
  RangeModeScope& operator=(const RangeModeScope&) = delete;

 private:
  vqm::AddressLookupInterface& lookup_;
};

template <std::size_t N>
void CopyField(char (&to)[N], const char (&from)[N]) {
  std::memcpy(to, from, N);
}

// The leading decimal digits of the city block's ZIP Code; 0 without any.
std::int32_t ZipOfCity(const CITY_REC& city) {
  // Reading stops at the first non-digit: "02139" gives 2139 and "12A45" gives 12. With five
  // digits at most the number cannot overflow.
  std::int32_t zip = 0;
  for (const char c : inquiry_fields::FieldText(city.zip_code).substr(0, kZipDigits)) {
    if (c < '0' || c > '9') break;
    zip = zip * 10 + (c - '0');
  }
  return zip;
}

// The walk over the ZIP Codes of the city its key and state name.
bool StartCityBrowse(const CITY_REC& city, vqm::AddressLookupInterface& lookup) {
  PackedCode key;
  key.Init(city.city_key, 0);
  key.Pack(key.code);
  const std::int32_t state = DirectoryLookups::FindStateCode(inquiry_fields::FieldText(city.state_abbrev));
  // An unknown state leaves before the interface's ZIP list and mode are touched.
  if (state < 0) return false;
  const std::int32_t index = DirectoryLookups::FindStateCityIndex(reinterpret_cast<const char*>(key.code), state);
  lookup.browseMode = kZipWalkMode;
  lookup.browseZips.Clear();
  DirectoryImageAccessors::CollectCityZips(lookup.browseZips, index, state);
  lookup.RestartBrowse();
  lookup.browseZips.Resolve(LoadedDirectory());
  return true;
}

}  // namespace street_list_parts
}  // namespace

// All three blanks are written even around empty parts: name MAIN with suffix ST and no directions
// gives " MAIN ST ", and MAIN alone gives " MAIN" followed by two blanks. Listing keys and range
// targets both come from here, so a change of format must reach FilterStreetNames too.
std::string StreetTextOf(const ADDR_REC& record) {
  std::string text(inquiry_fields::FieldText(record.pre_dir));
  text += ' ';
  text += inquiry_fields::FieldText(record.str_name);
  text += ' ';
  text += inquiry_fields::FieldText(record.suffix);
  text += ' ';
  text += inquiry_fields::FieldText(record.post_dir);
  return text;
}

// Only the slot is taken from record; the walk writes into a local copy, so the caller's fields
// survive for FilterStreetNames. Names are added to whatever the map holds, which is why
// ListStreetNames empties it first.
void CollectStreetNames(const ADDR_REC& record, vqm::AddressLookupInterface& lookup) {
  using namespace street_list_parts;
  {
    const StreetPerRecordScope perStreet(lookup);
    ADDR_REC local = ZeroRecordWithSlot(SlotOf(record));
    lookup.browseMode = kZipWalkMode;
    while (WalkZipRecord(local, lookup) == kDelivered) {
      if (!inquiry_fields::FieldText(local.str_name).empty() && FilterAllows(lookup, local))
        lookup.streetNames.try_emplace(StreetTextOf(local), local);
      // Clears the slot as well, and keeps a street name from carrying over into a record whose
      // reader writes none.
      std::memset(&local, 0, sizeof local);
    }
  }
  lookup.streetNameCursor = lookup.streetNames.begin();
  lookup.browseMode = kStreetNameMode;
}

void FilterStreetNames(const ADDR_REC& record, vqm::AddressLookupInterface& lookup) {
  using namespace street_list_parts;
  auto& names = lookup.streetNames;
  lookup.streetNameCursor = names.begin();
  const std::string_view name = inquiry_fields::FieldText(record.str_name);
  if (name.empty()) return;
  const std::string prefix = " " + std::string(name);
  // The exact form can match a name given together with its suffix: "MAIN ST" finds the key " MAIN
  // ST " and drops all others. "MAIN" works as a prefix and keeps both " MAIN ST " and " MAINE AVE
  // ", but not "N MAIN ST ", which has no leading blank.
  const std::string exact = prefix + " ";
  const bool exactFound = names.count(exact) != 0;
  std::erase_if(
      names, [&](const auto& entry) { return exactFound ? entry.first != exact : !entry.first.starts_with(prefix); });
  // The erase may have removed the entry the cursor stood on, so the cursor is taken anew.
  lookup.streetNameCursor = names.begin();
  lookup.browseMode = kStreetNameMode;
}

int NextStreetName(ADDR_REC& record, vqm::AddressLookupInterface& lookup) {
  using namespace street_list_parts;
  if (lookup.streetNameCursor == lookup.streetNames.end()) {
    lookup.reserved = 0;
    return kNone;
  }
  // The mark is set whether or not the record has a slot, and stays after the last name until a
  // further call finds none.
  lookup.reserved = 1;
  const ADDR_REC& name = lookup.streetNameCursor->second;
  CopyField(record.str_name, name.str_name);
  CopyField(record.pre_dir, name.pre_dir);
  CopyField(record.suffix, name.suffix);
  CopyField(record.post_dir, name.post_dir);
  ++lookup.streetNameCursor;
  return kDelivered;
}

int NextStreetRange(ADDR_REC& record, vqm::AddressLookupInterface& lookup) {
  using namespace street_list_parts;
  const std::int32_t slot = SlotOf(record);
  const RangeModeScope rangeMode(lookup);
  ADDR_REC local = ZeroRecordWithSlot(slot);
  // Fields a record's reader does not write keep the earlier record's.
  while (WalkZipRecord(local, lookup) == kDelivered) {
    if (StreetTextOf(local) != lookup.targetStreet || !FilterAllows(lookup, local)) continue;
    // The local record was made with the caller's slot, so overwriting the whole record is meant
    // to keep it; when nothing matches, the caller's record stays untouched.
    std::memcpy(&record, &local, sizeof record);
    if (slot != 0) lookup.reserved = 1;
    return kDelivered;
  }
  // The end of the walk has just cleared the mark; a caller with a slot gets it back even though
  // no record is left.
  if (slot != 0) lookup.reserved = 1;
  return kNone;
}

int ListStreetNames(ADDR_REC& record, const CITY_BLOCK& city, std::int32_t slot, vqm::AddressLookupInterface& lookup) {
  using namespace street_list_parts;
  std::memcpy(record.municipality, &slot, sizeof slot);
  lookup.streetNames.clear();
  // An early return without a usable ZIP Code or city thus leaves an empty listing, not the
  // previous one.
  lookup.streetNameCursor = lookup.streetNames.end();
  lookup.browseMode = kStreetNameMode;
  lookup.cityKeyFilter = std::string(inquiry_fields::FieldText(city.rec.city_key));
  const std::int32_t zip = ZipOfCity(city.rec);
  // A ZIP Code takes precedence over the city; a city key given with it still filters by last
  // line. The record's street name narrows the listing on this path only.
  if (zip > 0) {
    StartZipBrowse(zip, lookup);
    CollectStreetNames(record, lookup);
    FilterStreetNames(record, lookup);
    return NextStreetName(record, lookup);
  }
  if (lookup.cityKeyFilter.empty() || !StartCityBrowse(city.rec, lookup)) return kNone;
  CollectStreetNames(record, lookup);
  return NextStreetName(record, lookup);
}

int ListStreetRanges(ADDR_REC& record, vqm::AddressLookupInterface& lookup) {
  lookup.browseMode = kStreetRangeMode;
  // The target must be taken before the first step, which may overwrite the record.
  lookup.targetStreet = StreetTextOf(record);
  // Collecting the names left the walk at its end, so it goes back to the first ZIP Code.
  lookup.RestartBrowse();
  lookup.reserved = 0;
  return NextStreetRange(record, lookup);
}
