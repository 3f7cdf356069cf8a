#pragma once
// The directory's process-wide tables built from its text and small binary
// files, shared by every engine: filled while a directory is opened, read
// without locks afterwards, emptied by ClearDatabaseTables, which the open
// runs before it loads and the release runs when the directory closes.

#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "database/open/carrier_route_multi_match.h"

// \str\rlu_nd_county_cd_cr_d.txt (or rlu_nd_county_cd_cr.txt): per key a
// value and pairs of a text (at most 51 characters) and a value.
struct LocationRange {
  std::int32_t value = 0;
  std::vector<std::pair<std::string, std::int32_t>> codes;
};
extern std::map<std::int32_t, LocationRange> LocationRangeTable;

// \str\rlu_zip_split_state.txt: per ZIP Code, groups of (low, high) ranges.
struct ZipSplitGroup {
  std::uint16_t group = 0;
  std::vector<std::pair<std::uint16_t, std::uint16_t>> ranges;
};
extern std::multimap<std::int32_t, ZipSplitGroup> ZipSplitStateTable;

// \str\rlu_gendel_cskey.txt: the general-delivery key text of a number.
extern std::map<std::int32_t, std::string> GeneralDeliveryKeyTable;

// Held by the loader for its whole run.
extern std::mutex DataFileLoadMutex;

// Shared by the street-data and firm-data index readers.
extern std::map<std::int32_t, std::int32_t> DataIndexMap;

// \str\rlu_city_abbr.txt: the 13-character abbreviation of a 6-character key.
extern std::map<std::string, std::string> CityAbbreviationMap;

// The eleven built-in city texts of special ZIP Codes.
extern std::map<std::int32_t, std::string> ZipCityTexts;
void FillZipCityTexts();

// \str\rlu_xstate_cty.txt: per 6-character key a 2-digit number and a name.
struct CrossStateCity {
  std::int32_t number = 0;
  std::string name;  // 28 characters
};
extern std::map<std::string, CrossStateCity> CrossStateCityTable;

extern std::vector<CarrierRouteMultiMatchRecord> CarrierRouteMultiMatch;

// A ZIP Code's first 3-byte base entry in out.bin.
extern std::map<std::int32_t, std::int32_t> OutBinIndex;
// The names records refer to by a two-byte index: the state abbreviations.
extern std::vector<std::string> NameCodeList;

// \pob\pobodz.txt: the ZIP Code texts of the PO Box delivery zones.
extern std::list<std::string> PoBoxZoneList;

// The highrise list: (ZIP Code, lowest and highest ZIP+4) triples, searched
// from the start. No known layout of highriseuniquezip.bin fills it, so it
// stays empty.
struct HighriseZip4Entry {
  std::int32_t zip = 0;
  std::int32_t low = 0;
  std::int32_t high = 0;
};
extern std::vector<HighriseZip4Entry> HighriseZip4List;

// Whether the county-route tables are present (result formatting reads it).
extern std::int32_t RouteTablesPresent;

// Empties every table above, the holdouts, the early-warning table and the
// word code maps.
void ClearDatabaseTables();
