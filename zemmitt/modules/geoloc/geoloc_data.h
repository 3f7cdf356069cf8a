#pragma once
// The reader of geoloc.dat (described in geoloc_dat.md beside this file):
// checked whole when it is opened, then searched by ZIP+4 with positioned
// reads.

#include <cstddef>
#include <cstdint>

namespace zemmitt::geoloc {

inline constexpr const char* kGeolocFileName = "geoloc.dat";
inline constexpr int kGeolocMaxEntries = 50;
inline constexpr std::size_t kGeolocHeaderSize = 9;   // eight digits and the line feed
inline constexpr std::size_t kGeolocRecordSize = 69;  // with its line feed

// One entry as the result block holds it: terminated texts.
struct GeolocEntry {
  char code[4];
  char name[31];
  char latitude[12];
  char longitude[12];
};
static_assert(sizeof(GeolocEntry) == 59, "an entry is 59 bytes");

struct GeolocData {
  int fd = -1;
  std::uint64_t records = 0;
  char date[9] = {};
};

enum GeolocOpenAnswer : int { kGeolocOpened = 0, kGeolocMissingData = 2 };

// Opens folder's geoloc.dat into data (closing what data held) and checks
// it whole; kGeolocMissingData leaves data closed.
int geoloc_open_folder(GeolocData& data, const char* folder);
// The same over an open descriptor, which data then owns (closed on
// failure).
int geoloc_open_descriptor(GeolocData& data, int fd);
void geoloc_close(GeolocData& data);

// The entries of the nine-digit ZIP+4 zip5 + addon4, at most max, in file
// order; 0 when there is none, the key is not nine digits, data is closed
// or a read fails (then nothing is written).
int geoloc_find(const GeolocData& data, const char* zip5, const char* addon4, GeolocEntry* out, int max);

}  // namespace zemmitt::geoloc
