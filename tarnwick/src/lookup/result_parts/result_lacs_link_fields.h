#pragma once
// What the LACSLink step leaves in a result: its answer, its status and
// indicator texts, the converted last line, unit designator, carrier route
// and texts, and the marks of its query.

#include <array>
#include <cstdint>

#include "result/addons/lacs_lookup_output.h"

struct ResultLacsLinkFields {
  lacs::LookupOutput lacsOutput;
  std::array<char, 16> lacsStatusText{};
  std::array<char, 128> lacsLastLine{};
  std::array<char, 12> lacsIndicatorText{};
  std::array<char, 11> lacsUnitDesignator{};
  std::array<std::uint8_t, 3> lacsFlags{};
  std::array<char, 5> lacsCarrierRoute{};
  std::array<char, 11> lacsText11{};
  std::array<char, 32> lacsText32{};
  // Set once its query ran; set when the street text of its query was
  // rebuilt from a line whose urbanization words trail the street (the
  // line to convert then loses them).
  std::uint8_t lacsAttempted = 0;
  std::uint8_t urbanizationTrailsStreetLine = 0;
  // The input carried two addresses; an unmatched result then keeps its
  // address type after the LACSLink step.
  std::uint8_t dualAddress = 0;
};
