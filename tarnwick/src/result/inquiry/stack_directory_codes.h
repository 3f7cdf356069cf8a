#pragma once
// What the stack entries and the overflow detail records share: the fields
// of an entry read and written within their width, add-on texts read back,
// and the directory answers for an entry's ZIP+4 - the carrier route (with
// the no-delivery street table for add-on "ND"), the congressional district
// and the LACS kind of its record type.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "result/inquiry/address_record.h"
#include "result/inquiry/inquiry_field_copy.h"

class AmsDatabase;

// The add-on a text stands for, as the stack reads add-on fields back:
// "ND" (no delivery) is 10001, any other text the number of its leading
// digits (0 without any).
inline constexpr std::int32_t kNoDeliveryAddon = 10001;
std::int32_t AddonValueOf(std::string_view text);
// The leading decimal digits of a text as a number; 0 without any.
std::int32_t DecimalValueOf(std::string_view text);

// The route code the directory has no route for (written "C000").
inline constexpr std::int32_t kUnknownRouteCode = 0x2000;

// The street of an entry, as the no-delivery lookups read it.
struct StreetOfEntry {
  std::string_view predirectional;
  std::string_view name;
  std::string_view postdirectional;
  std::string_view suffix;
};

// The route code of a ZIP+4: the unknown route when the ZIP+4 has no route
// entry at all; for add-on "ND" the route of the street from the no-delivery
// table (the unknown route without the table or without a street name);
// otherwise the entry covering the range and kind.
std::int32_t RouteCodeOfZip4(AmsDatabase& database, std::int32_t zip, std::int32_t addon, const StreetOfEntry& street,
                             const std::string& low, const std::string& high, char kind);

// The congressional district of a ZIP+4 with an add-on above 0: for add-on
// "ND" the district of the street, otherwise of the ZIP+4 and primary
// number. Negative when unknown.
std::int32_t DistrictOfZip4(std::int32_t zip, std::int32_t addon, const StreetOfEntry& street, const std::string& low);

// The LACS table's kind of a record type: 6 highrise, 5 firm, 1 street, 0
// any other.
std::int32_t LacsKindOfType(char type);

// The code of a range's odd/even byte: 'E' for 0x40, 'O' for 0x80, 'B' for
// 0xC0; 0 for any other byte.
char RangeParityCode(std::uint8_t kind);

// The last-line code of a record as text.
std::string RecordLastLineText(const vqm::AddressRecord& record);

// A number into a field with at least digits digits, cut to the field.
template <std::size_t N>
void WriteEntryNumber(char (&field)[N], std::int32_t value, std::size_t digits) {
  inquiry_fields::CopyBounded(field, inquiry_fields::PaddedNumber(value, digits));
}

// A district number into a district field: "AL" for 0, two digits above;
// a negative (unknown) district leaves the field alone.
void WriteEntryDistrict(char (&field)[3], std::int32_t district);
