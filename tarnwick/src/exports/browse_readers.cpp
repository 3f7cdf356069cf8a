/*
 * Reads directory records of a ZIP Code one per call into the caller's ADDR_REC, from street, PO
 * Box, rural route and general delivery data. The first three keep a cursor in the interface's
 * streetBrowse: a ZIP Code other than the stored one positions the cursor anew, the same one goes
 * on where the last call stopped. They answer false when positioning fails or the cursor has no
 * further record. General delivery keeps no position, so a repeated call gives the same record
 * again.
 */
#include "exports/browse_readers.h"

#include <cstddef>
#include <cstring>
#include <span>
#include <string>

#include "database/access/image_reads.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "exports/browse_record_fields.h"
#include "lookup/address_lookup_interface.h"
#include "result/inquiry/inquiry_field_copy.h"
#include "result/inquiry/response_stack.h"

namespace browse_reading {

using inquiry_fields::CopyBounded;

constexpr std::size_t kFirmNameLength = 40;
constexpr std::size_t kGroupCountField = 22;
// The bytes that must be present before a group's head is read; the two count bytes at 22 and 23
// lie within them.
constexpr std::size_t kPoBoxGroupHead = 28;
constexpr std::size_t kNumberWidth = 11;
constexpr std::size_t kSecondaryWidth = 9;
// Blocks are loaded by the first three digits of the ZIP Code: 12345 / 100 gives 123.
constexpr std::int32_t kZipsPerPrefix = 100;
constexpr char kGeneralDeliveryAddOn[] = "9999";

// The bytes from sec_low through sec_high (offsets 134 to 151).
void ClearSecondaryRange(ADDR_REC& record) {
  // One fill covers both fields, which works only while sec_high directly follows sec_low in
  // ADDR_REC.
  std::memset(record.sec_low, 0, sizeof record.sec_low + sizeof record.sec_high);
}

template <std::size_t N>
void Clear(char (&field)[N]) {
  // The whole array is zeroed, so no rest of an earlier, longer text stays behind a shorter one.
  std::memset(field, 0, N);
}

// addon_low, and addon_high from the high when it has four characters or
// more, else from the low.
void WriteAddOns(ADDR_REC& record, const std::string& low, const std::string& high) {
  CopyBounded(record.addon_low, low);
  // A low of "1234" with an empty high gives "1234" in both fields, a range of one; with the high
  // "1240" the two differ.
  CopyBounded(record.addon_high, high.size() >= 4 ? high : low);
}

// prim_low from the low; prim_high from the high, or a copy of prim_low
// when the high is empty.
void WritePrimaryRange(ADDR_REC& record, const std::string& low, const std::string& high) {
  PadField(low, record.prim_low, kNumberWidth, '0');
  // An empty high means a single number. The copy takes prim_high's size, so prim_low must be at
  // least as wide.
  if (high.empty())
    std::memcpy(record.prim_high, record.prim_low, sizeof record.prim_high);
  else
    PadField(high, record.prim_high, kNumberWidth, '0');
}

// The fields a box or route record shares: no directionals, no secondary
// range, no firm name, the base code.
void WriteBoxRecordFields(ADDR_REC& record) {
  record.base_alt_code = 'B';
  Clear(record.post_dir);
  Clear(record.pre_dir);
  record.sec_code = '\0';
  ClearSecondaryRange(record);
  Clear(record.sec_name);
}

// The ZIP Code's PO Box data from its pob.ndx entry, to the end of its
// length and never past pob.bin; empty when there is none.
std::span<const std::uint8_t> PoBoxZipBytes(std::int32_t zip) {
  std::int32_t size = 0;
  const std::uint8_t* entry = AmsDatabase::GetPoBoxZipIndexEntry(zip, &size, nullptr, nullptr, nullptr, nullptr);
  if (entry == nullptr) return {};
  // The offset is stored lowest byte first: hex 10 02 00 01 gives 0x01000210. The top byte is
  // widened to unsigned before its shift, since 0x80 or more shifted by 24 would reach the sign
  // bit of an int.
  const std::uint32_t offset = static_cast<std::uint32_t>(entry[0] | entry[1] << 8 | entry[2] << 16) |
                               static_cast<std::uint32_t>(entry[3]) << 24;
  const std::span<const std::uint8_t> image = directoryData.pobBin.View();
  // An offset at or past the end yields no bytes, and this test also keeps the subtraction below
  // from wrapping.
  if (offset >= image.size()) return {};
  // The length is cut to what the image still has: offset 900 and size 250 in an image of 1000
  // bytes give 100 bytes.
  return image.subspan(offset, std::min<std::size_t>(static_cast<std::uint32_t>(size), image.size() - offset));
}

// The ZIP Code's rural-route data from its rrt.ndx entry, likewise.
std::span<const std::uint8_t> RuralRouteZipBytes(std::int32_t zip) {
  std::int32_t length = 0;
  const std::uint32_t offset = GetRuralRouteZipIndexEntry(zip, &length);
  const std::span<const std::uint8_t> image = directoryData.rrtBin.View();
  // A length of 0 or below is refused first, because a negative one would become a huge size in
  // the cast below.
  if (length <= 0 || offset >= image.size()) return {};
  return image.subspan(offset, std::min<std::size_t>(static_cast<std::size_t>(length), image.size() - offset));
}

// The group count of the ZIP Code's PO Box data, from its first group in
// the block the database holds; 0 when the head lies outside it.
std::int32_t PoBoxGroupCount(const AmsDatabase& database) {
  const std::span<const std::uint8_t> block = database.CurrentPoBoxBlock();
  const std::uint8_t* record = database.CurrentPoBoxRecord();
  // A record before the block's start would turn into a huge unsigned distance below.
  if (record == nullptr || record < block.data()) return 0;
  const std::size_t at = static_cast<std::size_t>(record - block.data());
  // The distance is compared with the size first, so that the subtraction cannot wrap.
  if (at > block.size() || block.size() - at < kPoBoxGroupHead) return 0;
  // The count is stored low byte first: hex 2C 01 gives 300.
  return record[kGroupCountField] | record[kGroupCountField + 1] << 8;
}

bool PositionStreetReader(std::int32_t zip, AmsDatabase& database, vqm::AddressLookupInterface::StreetBrowse& browse) {
  // The ZIP Code is stored and the cursor emptied before anything can fail. A later call for the
  // same ZIP Code skips positioning, and so meets the empty cursor instead of the previous ZIP
  // Code's records.
  browse.streetZip = zip;
  browse.streetCursor.Reset(StreetDataView{});
  std::uint32_t offset = 0;
  // The offset itself is not used; the call only tells whether the ZIP Code has street data.
  if (!AmsDatabase::GetZipStreetDataOffset(zip, offset)) return false;
  StreetDataView view = database.ZipStreetData(zip);
  if (view.data.empty() || view.names.empty()) return false;
  browse.streetCursor.Reset(view);
  return true;
}

bool PositionPoBoxReader(std::int32_t zip, AmsDatabase& database, vqm::AddressLookupInterface::StreetBrowse& browse) {
  browse.poBoxZip = zip;
  browse.poBoxCursor.Reset({}, 0, directoryData.formatVersion);
  if (database.LoadPoBoxBlock(zip / kZipsPerPrefix) == nullptr) return false;
  std::int32_t groups = 0;
  // A ZIP Code without box data in the block is no failure here: the group count stays 0 and the
  // cursor is still set. PositionRouteReader, in contrast, answers false in that case.
  if (database.GetPoBoxZipData(zip) != nullptr) {
    if (database.FindPoBoxZipRecord(zip) != 0) return false;
    // The count comes from the database's current block and record, so loading the block and
    // finding the ZIP Code have to come first.
    groups = PoBoxGroupCount(database);
  }
  browse.poBoxCursor.Reset(PoBoxZipBytes(zip), groups, directoryData.formatVersion);
  return true;
}

bool PositionRouteReader(std::int32_t zip, AmsDatabase& database, vqm::AddressLookupInterface::StreetBrowse& browse) {
  // Next gets this state on each call, so it has to start from 0 together with a new cursor.
  browse.routeReaderState = 0;
  browse.routeZip = zip;
  browse.routeCursor.Reset({});
  std::uint32_t size = 0;
  const std::uint8_t* block = database.LoadRuralRouteBlock(zip / kZipsPerPrefix, &size);
  if (block == nullptr || database.GetRuralRouteZipData(zip) == nullptr) return false;
  if (database.FindRuralRouteZipRecord(zip, block, size) != 0) return false;
  browse.routeCursor.Reset(RuralRouteZipBytes(zip));
  return true;
}

void WriteStreetRecord(ADDR_REC& record, AmsDatabase& database, std::int32_t zip, const StreetDetailCursor& cursor,
                       const DetailItem& item) {
  Clear(record.sec_name);
  // A name index of -1 means the record has no firm, and sec_name stays cleared.
  if (cursor.NameIndex() != -1) database.GetFirmNameText(cursor.NameIndex(), record.sec_name, kFirmNameLength);
  WriteAddOns(record, item.addOnLow, item.addOnHigh);
  record.base_alt_code = item.baseAlternate;
  SetRecordLastLine(database, record, item.lastLineText, zip);
  record.prim_code = item.oddEven;
  WritePrimaryRange(record, item.primaryLow, item.primaryHigh);
  record.sec_code = '\0';
  // The low end decides whether there is a secondary range at all; a high without a low is
  // ignored.
  if (item.secondaryLow.empty()) {
    ClearSecondaryRange(record);
  } else {
    PadField(item.secondaryLow, record.sec_low, kSecondaryWidth, '0');
    // Without a high the range is a single unit, so the low is written to both ends.
    PadField(item.secondaryHigh.empty() ? item.secondaryLow : item.secondaryHigh, record.sec_high, kSecondaryWidth,
             '0');
  }
  CopyBounded(record.unit, item.unitDesignator);
}

}  // namespace browse_reading

bool ReadStreetRecord(std::int32_t zip, ADDR_REC& record, vqm::AddressLookupInterface& lookup) {
  AmsDatabase& database = lookup.Database();
  vqm::AddressLookupInterface::StreetBrowse& browse = lookup.streetBrowse;
  if (zip != browse.streetZip && !browse_reading::PositionStreetReader(zip, database, browse)) {
    // The street sections are released on every return of this function, whether or not a record
    // was read.
    database.ReleaseStreetSections();
    return false;
  }
  std::string name, preDirectional, suffix, postDirectional;
  DetailItem item;
  if (!browse.streetCursor.Next(name, preDirectional, suffix, postDirectional, item, browse.oneRecordPerStreet != 0)) {
    database.ReleaseStreetSections();
    return false;
  }
  browse_reading::WriteStreetRecord(record, database, zip, browse.streetCursor, item);
  browse_reading::Clear(record.post_dir);
  inquiry_fields::CopyBounded(record.post_dir, postDirectional);
  browse_reading::Clear(record.pre_dir);
  inquiry_fields::CopyBounded(record.pre_dir, preDirectional);
  inquiry_fields::CopyBounded(record.str_name, name);
  browse_reading::Clear(record.suffix);
  inquiry_fields::CopyBounded(record.suffix, suffix);
  FillCommonRecordFields(record, database, zip, item.primaryLow, item.primaryHigh, item.addOnLow, item.recordType,
                         item.lastLineKey, lookup);
  // Released only after the last field has been filled, as the calls above still work on the
  // database.
  database.ReleaseStreetSections();
  return true;
}

bool ReadPoBoxRecord(std::int32_t zip, ADDR_REC& record, vqm::AddressLookupInterface& lookup) {
  AmsDatabase& database = lookup.Database();
  vqm::AddressLookupInterface::StreetBrowse& browse = lookup.streetBrowse;
  if (zip != browse.poBoxZip && !browse_reading::PositionPoBoxReader(zip, database, browse)) return false;
  PoBoxDetailEntry entry;
  if (!browse.poBoxCursor.Next(entry)) return false;
  browse_reading::WriteAddOns(record, entry.addOnLow, entry.addOnHigh);
  browse_reading::WriteBoxRecordFields(record);
  SetRecordLastLine(database, record, entry.codeText, zip);
  record.prim_code = entry.addOnLetter;
  browse_reading::WritePrimaryRange(record, entry.boxLow, entry.boxHigh);
  inquiry_fields::CopyBounded(record.str_name, "PO BOX");
  FillCommonRecordFields(record, database, zip, entry.boxLow, entry.boxHigh, entry.addOnLow, 'P', entry.key, lookup);
  return true;
}

bool ReadRuralRouteRecord(std::int32_t zip, ADDR_REC& record, vqm::AddressLookupInterface& lookup) {
  AmsDatabase& database = lookup.Database();
  vqm::AddressLookupInterface::StreetBrowse& browse = lookup.streetBrowse;
  if (zip != browse.routeZip && !browse_reading::PositionRouteReader(zip, database, browse)) return false;
  RuralRouteDetailEntry entry;
  if (!browse.routeCursor.Next(entry, browse.routeReaderState)) return false;
  browse_reading::WriteAddOns(record, entry.addOnLow, entry.addOnHigh);
  browse_reading::Clear(record.suffix);
  browse_reading::WriteBoxRecordFields(record);
  SetRecordLastLine(database, record, entry.codeText, zip);
  record.prim_code = 'B';
  // A route entry may have no box range; both fields are then zeroed instead of passing empty text
  // to PadField.
  if (entry.boxLow.empty()) {
    browse_reading::Clear(record.prim_low);
    browse_reading::Clear(record.prim_high);
  } else {
    browse_reading::WritePrimaryRange(record, entry.boxLow, entry.boxHigh);
  }
  browse_reading::Clear(record.str_name);
  FillCommonRecordFields(record, database, zip, entry.boxLow, entry.boxHigh, entry.addOnLow, 'R', entry.key, lookup);
  // str_name is still blank while FillCommonRecordFields runs. Copying the route text earlier
  // would put it into the record that call receives.
  inquiry_fields::CopyBounded(record.str_name, entry.routeText);
  return true;
}

bool ReadGeneralDeliveryRecord(std::int32_t zip, ADDR_REC& record, vqm::AddressLookupInterface& lookup) {
  // This flag is the only condition, so a caller stepping through records has to stop after one by
  // itself.
  if (IsZipFlag10(zip) == 0) return false;
  inquiry_fields::CopyBounded(record.addon_low, browse_reading::kGeneralDeliveryAddOn);
  // Low and high get the same add-on, which makes a range of one.
  inquiry_fields::CopyBounded(record.addon_high, browse_reading::kGeneralDeliveryAddOn);
  std::string text;
  AmsDatabase::GetGeneralDeliveryKey(text, zip);
  // Without a general delivery key of its own, the ZIP Code gets its last-line key from
  // WriteZipCityKey.
  if (text.empty())
    WriteZipCityKey(record, zip, true);
  else
    inquiry_fields::CopyBounded(record.last_line, text);
  inquiry_fields::CopyBounded(record.str_name, "GENERAL DELIVERY");
  FillCommonRecordFields(record, lookup.Database(), zip, "", "", browse_reading::kGeneralDeliveryAddOn, 'G', "", lookup);
  return true;
}
