#pragma once
// What the browse readers write into every record they make, whatever its
// kind: the codes, the browse key as finance number, the carrier route, the
// state, the ZIP Code, the LACS mark, the county and the district; and the
// last line (or urbanization and the ZIP Code's own city) from a record's
// last-line key.

#include <cstdint>
#include <string>

#include "tarnwick/tarnwick.h"

class AmsDatabase;
namespace vqm {
class AddressLookupInterface;
}

// low and high: the record's primary range texts; addOn: its add-on low
// text; type: its record-type letter; cityKey: the packed key of the
// record's city (empty: the ZIP Code's own city).
void FillCommonRecordFields(ADDR_REC& record, AmsDatabase& database, std::int32_t zip, const std::string& low,
                            const std::string& high, const std::string& addOn, char type, const std::string& cityKey,
                            const vqm::AddressLookupInterface& lookup);
// A key beginning with 'U' is an urbanization: it goes to urbanization and
// the ZIP Code's own city key to last_line, as for an empty key; any other
// key goes to last_line.
void SetRecordLastLine(AmsDatabase& database, ADDR_REC& record, const std::string& key, std::int32_t zip);
// The key of the ZIP Code's own city into last_line (six characters); with
// knownOnly, nothing when the ZIP Code has no city of its own.
void WriteZipCityKey(ADDR_REC& record, std::int32_t zip, bool knownOnly);
