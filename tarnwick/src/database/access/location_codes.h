#pragma once
// The carrier route, county and congressional district of an answer: the
// location word of a street address from the location-codes table, the
// district and county of a ZIP+4 from the range and split tables, the
// carrier-route range comparator and the ZIP-move search. Every table is
// read as the open loaded it; a missing one gives the neutral answer.

#include <cstdint>
#include <span>
#include <string>

// The fields of a location word.
inline constexpr std::uint32_t kNoDistrictKnown = 62;
inline constexpr std::int32_t kDistrictUnknown = 99;
inline constexpr std::int32_t kCountyUnknown = 999;
inline constexpr std::uint8_t kSeveralCodes = 255;
inline constexpr std::int32_t kSplitDistrictCode = 63;

class LocationCodes {
 public:
  // The street-data index bytes of a ZIP Code: its county index and its
  // district, 255 when it has several; 255 for a ZIP Code outside 1-99999
  // or without an index.
  static std::uint8_t GetZipCounty(std::int32_t zip);
  static std::uint8_t GetZipDistrict(std::int32_t zip);

  // The location word of a street address (directional codes 0-8, the
  // suffix may be empty); 0 for a ZIP Code without entries.
  static std::uint32_t LookupLocationCodes(std::int32_t zip, int firstDirectional, const std::string& name,
                                           int secondDirectional, const std::string& suffix,
                                           const std::string& primary);
  // The route of the word as a type letter and three digits.
  static void FormatCarrierRoute(std::string& out, std::int32_t zip, int firstDirectional, const std::string& name,
                                 int secondDirectional, const std::string& suffix, const std::string& primary);
  static std::int32_t GetAddressCongressionalDistrict(std::int32_t zip, int firstDirectional,
                                                      const std::string& name, int secondDirectional,
                                                      const std::string& suffix, const std::string& primary);
  static std::int16_t GetAddressCountyCode(std::int32_t zip, int firstDirectional, const std::string& name,
                                           int secondDirectional, const std::string& suffix,
                                           const std::string& primary);

  // The district of a ZIP+4; -1 for add-on 0 (or without the range table)
  // when the ZIP Code's district varies.
  static std::int16_t GetCongressionalDistrict(std::int32_t zip, std::int32_t addon, const std::string& primary);
  // The county code of a ZIP+4 in the state the caller names unless the
  // split-state table says otherwise; 0 when the state resolves to -1 or the
  // county index varies without its range table.
  static std::int16_t GetCountyCode(std::int32_t zip, std::int32_t addon, std::int32_t stateIndex,
                                    const std::string& primary);
  static std::int16_t GetCityStateCountyCode(std::int32_t zip, std::int32_t stateIndex);
  static std::int16_t ResolveSplitDistrict(std::int32_t zip, std::int32_t addon, std::int32_t code,
                                           const std::string& primary);
  // value: the value of the ZIP-move entry of the key holding the number,
  // -1 when none; low: that entry's low end.
  static void FindZipMoveRange(std::int32_t key, std::int32_t number, std::int32_t& value, std::int32_t& low);
};

// The code of the split table's line for the ZIP+4 whose range holds the
// number, else the key's last default code; 255 when the table is absent or
// has no line of the key. lineCount lines of 41 bytes, no more than the
// table holds, are read.
std::int16_t LookupSplitCode(std::int32_t zip, std::int32_t addon, std::span<const std::uint8_t> table,
                             std::uint32_t lineCount, const std::string& primary);

// 0 when the entry's range holds the key, else key - low.
int CompareCarrierRouteRange(const std::int16_t* key, const std::uint8_t* entry);
