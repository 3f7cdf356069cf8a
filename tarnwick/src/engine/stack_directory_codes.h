#pragma once
// The directory answers a stack entry or an overflow detail record gets for
// its ZIP+4: the carrier route (with the no-delivery street table for add-on
// "ND"), the congressional district and the LACS kind of its record type.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/address_record.h"
#include "engine/fixed_text.h"

class AmsDatabase;

// The street of an entry, as the no-delivery lookups read it.
struct StreetOfEntry {
  std::string_view predirectional;
  std::string_view name;
  std::string_view postdirectional;
  std::string_view suffix;
};

// The text of a field of an entry or block.
template <std::size_t N>
std::string_view EntryText(const char (&field)[N]) {
  return FixedText(field, N);
}

// A number written into a field by a printf format, cut to the field.
template <std::size_t N>
void WriteEntryNumber(char (&field)[N], const char* format, std::int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  SetFixedText(field, text);
}

// A district number into a district field: "AL" for 0, two digits above;
// a negative (unknown) district leaves the field alone.
void WriteEntryDistrict(char (&field)[3], std::int32_t district);

// The leading decimal digits of a text as a number; 0 without any.
std::int32_t DecimalValueOf(std::string_view text);

// The route code of a ZIP+4: the unknown route when the ZIP+4 has no route
// entry at all; for add-on "ND" the route of the street from the no-delivery
// table (the unknown route without the table or a street name); otherwise
// the entry covering the range and kind.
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
