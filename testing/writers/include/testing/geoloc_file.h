#pragma once
// Writes "geoloc.dat", the data file of the geolocator module: a header line
// of the eight-digit data date, then one 69-byte line per record (nine-digit
// ZIP+4, then the code, name, latitude and longitude in columns of 4, 31, 12
// and 12 characters padded with blanks, then a line feed), sorted by ZIP+4
// with equal keys in the order given.

#include <string>
#include <vector>

namespace testkit {

struct GeolocRecord {
  std::string zip4;  // nine digits (written as given, cut or padded to nine)
  std::string code, name, latitude, longitude;  // written as given, cut or padded to their column
};

struct GeolocDataSet {
  std::string date = "20240101";  // the header line, written as given
  std::vector<GeolocRecord> records;
  bool sort = true;  // false writes the records in the order given
};

// One record line of 69 bytes.
std::string GeolocRecordLine(const GeolocRecord& record);

std::string BuildGeolocFile(const GeolocDataSet& set);

}  // namespace testkit
