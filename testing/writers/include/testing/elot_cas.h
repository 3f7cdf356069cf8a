#pragma once
// Writes ELot.cas: the 20-byte head of kind "ELOT", the offset T of the ZIP
// table, the route lists, and from T to the end the ZIP table (10-byte
// entries {ZIP Code, offset of its route list, route count}). A route record
// is {16-bit route code, 16-bit body length, body}; a body is {range count,
// offset of the point entries, 6-byte range entries, 3-byte point entries}.
// All little-endian.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "testing/datafile.h"

namespace testkit {

struct ELotPoint {
  std::uint8_t lowest = 0;  // first delivery point it covers
  std::uint16_t sequence = 0;
};

// A plain range {low, high, sequence} of add-ons, or (addOnEntry) one add-on
// whose delivery points are given by point entries.
struct ELotEntry {
  std::uint16_t low = 0;
  std::uint16_t high = 0;
  std::uint16_t sequence = 0;
  bool addOnEntry = false;
  std::uint16_t addOn = 0;
  std::vector<ELotPoint> points;
};

struct ELotRoute {
  std::string route;  // "C012"; its code is the letter's base plus the digits
  std::vector<ELotEntry> entries;
};

struct ELotZip {
  std::uint32_t zip = 0;
  std::vector<ELotRoute> routes;  // written sorted by route code
};

struct ELotCas {
  std::int32_t version = 3;
  std::string kind = "ELOT";
  PackedDate dataDate{2024, 5, 1};
  PackedDate releaseDate{2024, 5, 15};
  std::vector<ELotZip> zips;
};

struct WrittenELotCas {
  std::vector<std::uint8_t> bytes;
  std::size_t zipTable = 0;                // T
  std::vector<std::size_t> routeLists;     // by the description's ZIP index
};

std::uint16_t ELotRouteCode(const std::string& route);
WrittenELotCas WriteELotCas(const ELotCas& description);

}  // namespace testkit
