#pragma once
// The directory's accessors of carrier routes, state spellings, city names,
// segments, record ranges and group units, common street names, ZIP moves
// and the PO Box delivery zones, and the wait for a directory reload. They
// read the loaded images and tables without locks; offsets and counts read
// from an image are checked against it.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "database/access/street_data_records.h"
#include "database/open/state_city_name_index.h"

class ZipIndexList;

// How WaitForDirectoryReload sleeps between its looks.
extern std::function<void(std::chrono::seconds)> directoryReloadSleep;

using SegmentPosition = SegmentMap::const_iterator;
// A unit of a record group: 'F' or 'H' and a packed-decimal number.
using GroupUnit = std::pair<char, std::uint16_t>;

// The city-index entries of a ZIP Code's cities in one state, in the order
// of their index positions: at most the ten cities a ZIP Code lists. Held
// in place, so that a lookup that asks for them allocates nothing.
struct ZipCityRefs {
  static constexpr std::size_t kMostCities = 10;
  std::array<CityNameEntryRef, kMostCities> refs{};
  std::size_t count = 0;

  const CityNameEntryRef* begin() const { return refs.data(); }
  const CityNameEntryRef* end() const { return refs.data() + count; }
  bool empty() const { return count == 0; }
};

// The carrier-route search without given entries, and the units of a
// record group, read the current ZIP Code's street data.
class DirectoryLookups : public StreetDataRecords {
 public:
  // The route code of the ZIP+4 from the given entries, or, without them,
  // from those of the ZIP Code's street data, which becomes current.
  std::int16_t FindCarrierRouteEntry(const std::uint8_t* entries, std::int32_t zip, std::int16_t zip4,
                                     const std::string& low, const std::string& high, char kind);
  // The route code of the ZIP+4 from the ZIP Code's own carrier-route
  // entries.
  std::int16_t FindCarrierRoute(std::int32_t zip, std::int32_t addon, const std::string& low, const std::string& high,
                                char kind) {
    return FindCarrierRouteEntry(nullptr, zip, static_cast<std::int16_t>(addon), low, high, kind);
  }
  static std::int32_t GetZipCarrierRouteCount(std::int32_t zip);
  static bool GetStateCityName(std::int32_t city, std::int32_t state, std::string& out);
  static std::int32_t FindStateCityIndex(const char* key, std::int32_t state);
  // The number of the directory's state whose abbreviation is the text
  // exactly; -1 when none.
  static std::int32_t FindStateCode(std::string_view text);
  static bool GetStateAbbreviation(std::int32_t n, char* out, std::size_t length);
  static const std::uint8_t* GetCityIndexEntry(std::int32_t state, std::int32_t city);
  // Fills out with the ZIP Code's cities in the state; false when there
  // are none (or the city index is off).
  static bool GetStreetDataZips(std::int32_t zip, std::int32_t state, ZipCityRefs& out);
  static std::int32_t FindSegmentForZip(std::int32_t state, std::int32_t city, std::int32_t zip);
  static bool FirstSegment(SegmentPosition& position);
  static bool NextSegment(SegmentPosition& position);
  static ZipIndexList& CollectSegmentZips(std::int32_t value, ZipIndexList& list);
  static void GetRecordRange(const std::uint8_t* record, std::int32_t type, std::int32_t* low, std::int32_t* high);
  static bool RecordKindMatches(const std::uint8_t* entry, std::int32_t wanted);
  // An entry with a high unit number (flag 0x08) is expanded up to its own
  // high number.
  void CollectGroupUnits(std::list<GroupUnit>& out, const std::uint8_t* first, std::int32_t n,
                         std::int32_t wanted) const;
  bool GetSingleGroupUnit(const std::uint8_t* first, std::int32_t n, std::int32_t wanted, std::uint16_t* out) const;
  static const std::uint8_t* GetCommonStreetName(const std::uint8_t* group, std::int32_t* length);
  static bool FindZipMove(std::int32_t zip);
};

std::int32_t FindStateBySpelling(const std::string& text);
// Spelling n of a state (0 its abbreviation, 1 its full name when it has
// one); empty when the state or the spelling does not exist.
std::string_view GetStateSpelling(std::int32_t state, std::size_t n);
// The number of states of the spelling table.
std::int32_t GetStateCount();
bool IsInHighriseList(std::int32_t zip, std::int32_t zip4);
bool IsPoBoxDeliveryZoneZip(std::int32_t zip);
std::int32_t WaitForDirectoryReload();
