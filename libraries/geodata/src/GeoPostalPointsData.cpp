/*
 * Turns one fixed-width builder line into a record. The fields are cut out by column, the tract
 * and block codes are built up from state and county, and then the parts that the block code
 * repeats are cleared. The clearing compares finished strings, so it must come after the building.
 */
#include "geodata/GeoPostalPointsData.h"

#include "geodata/GeoText.h"

namespace GeoData::US {

namespace {

namespace LineField {
constexpr FixedField kZipCodeField{9, 5};
constexpr FixedField kAddOnLowField{14, 4};
constexpr FixedField kAddOnHighField{18, 4};
constexpr FixedField kCarrierRouteField{22, 4};
constexpr FixedField kLocationCodeField{26, 1};
constexpr FixedField kLatitudeField{28, 10};
constexpr FixedField kLongitudeWestField{38, 10};
constexpr FixedField kStateField{60, 2};
constexpr FixedField kCountyField{62, 3};
constexpr FixedField kTractField{65, 6};
constexpr FixedField kBlockField{71, 4};
constexpr FixedField kMsaCodeField{75, 5};
}  // namespace LineField

constexpr std::size_t kMsaDigits = 4;
constexpr std::size_t kStateCountyDigits = 5;
constexpr std::size_t kTractCodeLength = 11;

}  // namespace

void GeoPostalPointsData::ParseLine(std::string_view line) {
  CodeNumber = ParseIntOrZero(LineField::kZipCodeField.Extract(line));
  AddOnLow = static_cast<std::int16_t>(ParseIntOrZero(LineField::kAddOnLowField.Extract(line)));
  AddOnHigh = static_cast<std::int16_t>(ParseIntOrZero(LineField::kAddOnHighField.Extract(line)));
  const std::string_view location = LineField::kLocationCodeField.Extract(line);
  LocationCode = location.empty() ? '\0' : location.front();
  CarrierRoute = TrimmedText(LineField::kCarrierRouteField.Extract(line));
  MsaCode = TrimmedText(LineField::kMsaCodeField.Extract(line));
  StateCountyCode = TrimmedText(std::string(LineField::kStateField.Extract(line)) + std::string(LineField::kCountyField.Extract(line)));
  Latitude = ParseFloatOrZero(LineField::kLatitudeField.Extract(line));
  Longitude = ParseFloatOrZero(LineField::kLongitudeWestField.Extract(line));
  const std::string_view tractField = LineField::kTractField.Extract(line);
  const std::string_view blockField = LineField::kBlockField.Extract(line);
  CensusTract = TrimmedText(tractField);
  CensusBlock = TrimmedText(blockField);
  if (MsaCode.size() > kMsaDigits) MsaCode.resize(kMsaDigits);
  // The raw field is joined, not the trimmed one, so that its 6 columns keep the prefix lengths
  // compared below.
  if (!CensusTract.empty()) CensusTract = StateCountyCode + std::string(tractField);
  if (!CensusBlock.empty()) CensusBlock = CensusTract + std::string(blockField);
  // The fields are joined before trimming: 123 alone gives 3, 12345 with 67 gives 7.
  CodeLength = static_cast<std::int32_t>(
      TrimmedText(std::string(LineField::kZipCodeField.Extract(line)) + std::string(LineField::kAddOnLowField.Extract(line))).size());
  // State 17, county 031, tract 081000 and block 1009 give the block code 170310810001009; its
  // first 5 characters equal 17031 and its first 11 the tract code, so both are cleared. Without a
  // block the prefix is empty and they stay.
  if (StateCountyCode == CensusBlock.substr(0, kStateCountyDigits)) StateCountyCode.clear();
  if (CensusTract == CensusBlock.substr(0, kTractCodeLength)) CensusTract.clear();
  // An empty field was read as 0 and becomes -0, which still compares equal to 0.
  Longitude = -Longitude;
}

}  // namespace GeoData::US
