#pragma once
// Writer of Geocode.cas files, from the file's byte format.
//
// Two levels. GeocodeFile lays out any header, root entry and list of pages
// (children at chosen offsets, 0 or outside the file; masks of one's own;
// raw add-on lists; tables of raw values with key ranges). GeoRecords
// describes data by meaning (codes of 3, 5, 7 or 9 digits with their
// coordinates, route, codes of state, county, tract, block and MSA) and
// FileOfRecords turns them into the tree of pages: each code under the
// section of its code without the last chunk, children before parents, the
// root last.
//
// The writer keeps its own chunk table, table order and encodings.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testkit::geocode {

// Table numbers: the bit of the presence mask that announces each table.
namespace Table {
constexpr int Msa = 1;
constexpr int Location = 2;
constexpr int RouteLetter = 3;
constexpr int RouteNumber = 4;
constexpr int Latitude = 5;
constexpr int Longitude = 6;
constexpr int State = 7;
constexpr int County = 8;
constexpr int TractCounty = 9;
constexpr int Tract = 10;
constexpr int BlockNumber = 11;
constexpr int BlockTract = 12;
}  // namespace Table

// Keys low to high; high < 0 (or not above low) writes the single key low.
struct KeyRange {
  int low = 0;
  int high = -1;
};

// One value of a table (its bytes, little-endian) with its key ranges.
struct Entry {
  std::vector<std::uint8_t> value;
  std::vector<KeyRange> keys;
};

// Value bytes of the table widths.
std::vector<std::uint8_t> I16(std::int16_t v);
std::vector<std::uint8_t> I32(std::int32_t v);
std::vector<std::uint8_t> U8(std::uint8_t v);
std::vector<std::uint8_t> F32(float v);

// Encodings of the format.
std::vector<std::uint8_t> CompactCount(int count);
std::vector<std::uint8_t> KeyRangeBytes(const KeyRange& range);
// An add-on list entry: start, and a length when length > 0.
std::vector<std::uint8_t> AddOnEntry(int start, int length);

// A child entry: the page it names (an index into GeocodeFile::pages, which
// must stand before the parent), or an explicit offset and length.
struct ChildRef {
  int key = 0;
  int page = -1;
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
};

struct Page {
  bool sectorLevel = false;  // level 4: no child list
  std::vector<ChildRef> children;
  std::vector<std::uint8_t> addOns;  // the add-on list bytes
  std::map<int, std::vector<Entry>> tables;
  std::optional<std::uint16_t> mask;  // default: the parts present
  // Bytes written after the page's content (or instead of it when the
  // page has no content of its own, with rawOnly).
  std::vector<std::uint8_t> tail;
  bool rawOnly = false;
};

struct GeocodeFile {
  std::uint32_t version = 3;
  std::string signature = "QVGD";
  std::uint16_t year = 2026, releaseYear = 2026;
  std::uint8_t month = 11, day = 1, releaseMonth = 11, releaseDay = 15;
  std::optional<std::uint32_t> fileLength;  // default: the written size
  std::vector<Page> pages;
  // The root entry: by default the last page.
  std::optional<std::uint32_t> rootOffset, rootLength;
};

std::vector<std::uint8_t> WriteGeocodeFile(const GeocodeFile& file);
// Where each page was written, as the root entry or a child entry names it.
struct PagePlace {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
};
std::vector<PagePlace> GeocodePagePlaces(const GeocodeFile& file);

// Data of one code. 9-digit codes give the low add-on; addOnHigh makes it a
// range (the length may reach past the sector). A 9-digit code (or range)
// and a 7-digit sector each get an entry in their section's add-on list.
struct GeoRecord {
  std::string code;
  std::optional<int> addOnHigh;
  std::optional<float> latitude, longitude;
  std::optional<int> msa4;  // first four digits of the MSA code
  std::optional<char> location;
  std::optional<char> routeLetter;
  std::optional<int> routeNumber;
  std::optional<int> state, county;
  std::optional<int> tract, tractCounty;
  std::optional<int> blockTract, blockNumber;
};

GeocodeFile FileOfRecords(const std::vector<GeoRecord>& records);

// A fixed-width input line of the geographic builder for a record (code of
// 3 to 9 digits; the tract and block given whole, as the line holds them).
struct GeoLine {
  std::string zip;  // 3 or 5 characters
  std::string addOnLow, addOnHigh;
  std::string route, location;
  std::string latitude, longitudeWest;
  std::string state, county, tract, block, msa;
};
std::string BuilderLine(const GeoLine& line);
// The code text a builder caller passes with a line: ZIP Code and add-on
// digits followed by a blank.
std::string BuilderCode(const GeoLine& line);

}  // namespace testkit::geocode
