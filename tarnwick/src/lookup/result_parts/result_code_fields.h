#pragma once
// The assigned codes of a result, which the control steps, the street match,
// the add-on steps and the finishing all write: termination code, record
// type and kind, carrier route, the ZIP, add-on and delivery point with
// their checks and copies, the add-on range, finance number, county and
// congressional district, the last-line and urbanization keys, the RDI
// indicator, the SCF and the ZIP ratings.

#include <array>
#include <cstdint>

#include "database/access/packed_code.h"
#include "lookup/zip_code_triple.h"

struct ResultCodeFields {
  void SetRdiIndicator(std::uint8_t indicator) { rdiIndicator = static_cast<char>(indicator); }
  std::int32_t ForeignDestination() const { return sortFlags[5]; }
  void SetForeignDestination(std::int32_t flag) { sortFlags[5] = flag; }

  std::int32_t terminationCode = 0;
  std::int32_t recordTypeCode = 0;
  std::int32_t carrierRouteCode = 0;
  std::array<char, 5> carrierRoute{};
  std::array<std::int32_t, 6> sortFlags{};
  std::int32_t deliveryPointCheck = 0;
  std::int32_t hasDeliveryPoint = 0;
  char recordTypeLetter = 0;
  std::int32_t financeNumber = 0;
  std::int32_t countyCode = 0;
  std::int16_t congressionalDistrict = -1;
  std::int32_t recordKind = 0;
  PackedCode lastLineKey{};
  PackedCode urbanizationKey{};
  char rdiIndicator = ' ';
  ZipCodeTriple assignedCodes{0, 0, -1, 32};
  std::int32_t scfCode = -1;
  std::int32_t zipMatchLevel = 0;
  std::int32_t zip5Level = 0;
  std::int32_t zip4Level = 0;
  std::int32_t reservedLevel = 0;
  std::int32_t levelMode = 2;
  std::int32_t addonLow = 0;
  std::int32_t addonHigh = 0;
  // Whether the assigned delivery point is one (0 or more), and its copy
  // (-1 none).
  std::uint8_t deliveryPointValid = 0;
  std::int32_t deliveryPointCopy = -1;
};
