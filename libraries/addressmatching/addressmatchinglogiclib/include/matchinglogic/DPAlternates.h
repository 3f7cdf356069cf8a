#pragma once
// One row of the delivery-point alternates: a ZIP+4 code and the address the
// delivery point stands under.

#include <cstdint>
#include <string>
#include <utility>

namespace AddressMatching::MatchingLogic::DPAlternates {

class DPAltEntry {
 public:
  DPAltEntry() = default;
  DPAltEntry(std::int32_t zip, std::int32_t addOn, std::string primaryNumber, std::string predirectional,
             std::string streetName, std::string suffix, std::string postdirectional)
      : ZipCode(zip),
        AddOn(addOn),
        PrimaryNumber(std::move(primaryNumber)),
        Predirectional(std::move(predirectional)),
        StreetName(std::move(streetName)),
        Postdirectional(std::move(postdirectional)),
        Suffix(std::move(suffix)) {}

  bool operator==(const DPAltEntry&) const = default;

  std::int32_t ZipCode = 0;
  std::int32_t AddOn = 0;
  std::string PrimaryNumber;
  std::string Predirectional;
  std::string StreetName;
  std::string Postdirectional;
  std::string Suffix;
};

}  // namespace AddressMatching::MatchingLogic::DPAlternates
