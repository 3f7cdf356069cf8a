#pragma once
// The geographic result of one address: its coordinates, how precise the
// answer is (the number of digits of the code that answered) and its MSA,
// census tract and census block codes. The matching output holds one through
// a shared pointer, empty when the address has no geographic result.

#include <cstdint>
#include <cstdio>
#include <string>

namespace GeoData::US {

struct GeoPostalPointsData {
  // A coordinate of this value was not found.
  static constexpr float kCoordinateNotFound = 200.0f;

  // The result level as two digits ("09" for an answer of a ZIP+4 code).
  std::string GetFootnoteText() const {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", static_cast<int>(CodeLength));
    return text;
  }

  // Digits of the code that answered: 9, 7, 5 or 3 (2 for data of the root).
  std::int32_t CodeLength = 0;
  std::string MsaCode;
  std::string CensusBlock;
  std::string CensusTract;
  float Latitude = kCoordinateNotFound;   // degrees, north positive
  float Longitude = kCoordinateNotFound;  // degrees, west negative
};

}  // namespace GeoData::US
