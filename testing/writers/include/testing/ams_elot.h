#pragma once
// Writes the eLOT files of the AMS data from their byte format: the index
// "eltrvfle.ndx" (a 512-byte header with a scrambled KEY=value text, then
// per ZIP Code the 8-byte entries of its routes in key order: a 4-byte
// big-endian route key and the 4-byte big-endian offset of the route's
// data, with one closing entry after the last), and the data file
// "eltrvfle.dat" (each route's items, each coded against the item before
// it: a flag byte, then only the values the flags do not give).

#include <cstdint>
#include <string>
#include <vector>

#include "testing/ams_index.h"

namespace testkit {

struct AmsElotItem {
  std::uint16_t addonLow = 0;
  std::uint16_t addonHigh = 0;
  std::uint8_t dpLow = 0;
  std::uint8_t dpHigh = 99;
  std::uint16_t sequence = 0;
  bool descending = false;
  int flags = -1;  // bits 0-6 of the flag byte as written (-1: the shortest coding); bit 7 is descending
};

struct AmsElotRoute {
  std::string route;  // type letter (B C G H R) and three digits
  std::vector<AmsElotItem> items;
};

struct AmsElotZip {
  std::uint32_t zip = 0;
  std::vector<AmsElotRoute> routes;  // in any order; written in key order
};

// Where a ZIP Code's entries lie, for its ZIP5 record.
struct AmsElotPlace {
  std::int32_t offset = -1;  // after the 512-byte header
  std::int16_t length = 0;   // bytes of its entries
};

struct AmsElotFiles {
  std::vector<std::uint8_t> data;
  std::vector<std::uint8_t> index;
  std::vector<AmsElotPlace> places;  // per ZIP Code, in the order given
};

// The route key: ZIP Code, then the route with its letter as a digit
// (B 0, C 1, G 2, H 3, R 4), as a nine-digit number.
std::uint32_t AmsElotRouteKey(std::uint32_t zip, const std::string& route);

// An item's bytes against the item before it (the first against an all-zero
// item). Throws when the flags given cannot code it.
std::vector<std::uint8_t> AmsElotItemBytes(const AmsElotItem& item, const AmsElotItem& previous);

// ZIP Codes in ascending order.
AmsElotFiles WriteAmsElotFiles(const std::vector<AmsElotZip>& zips,
                               const std::vector<AmsHeaderValue>& values = {{"FILECOMPAT", "12/2003"},
                                                                            {"RELDATE", "202401"}});

}  // namespace testkit
