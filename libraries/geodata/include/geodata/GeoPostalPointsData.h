#pragma once
// The geographic result of one code: its coordinates, how precise the answer
// is (the number of digits of the code that answered), its carrier route and
// its MSA, state and county, census tract and census block codes. The
// matching output holds one through a shared pointer, empty when the address
// has no geographic result. The builder reads one input line into the same
// record.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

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

  // Fills the record from one fixed-width builder line: ZIP Code at column 9
  // (5), add-on low 14 (4) and high 18 (4), carrier route 22 (4), location
  // code 26, latitude 28 (10), longitude in degrees west 38 (10), state 60
  // (2), county 62 (3), tract 65 (6), block 71 (4), MSA code 75 (5). The
  // tract and block are made whole from the state and county; what the
  // block carries is kept there only.
  void ParseLine(std::string_view line);

  // The first five characters of StateCountyCode (all of it when shorter).
  std::string GetStateCountyPrefix() const { return StateCountyCode.substr(0, 5); }

  // The data key the record was asked for.
  std::int16_t Key = -1;
  // The code that answered as a number, such as 123456789.
  std::int32_t CodeNumber = 0;
  // Digits of the code that answered: 9, 7, 5 or 3 (2 for data of the root).
  std::int32_t CodeLength = 0;
  // The add-on range that answered.
  std::int16_t AddOnLow = -1;
  std::int16_t AddOnHigh = -1;
  char LocationCode = 'U';
  std::string CarrierRoute;
  std::string MsaCode;
  std::string CensusBlock;
  std::string CensusTract;
  // State and county ("%02d%03d"), or the state alone.
  std::string StateCountyCode;
  float Latitude = kCoordinateNotFound;   // degrees, north positive
  float Longitude = kCoordinateNotFound;  // degrees, west negative
};

}  // namespace GeoData::US
