#pragma once
// What the line-kind stage and the second control step leave of the last
// line and the street part: the result's city, where the street part starts
// (and where it started when format analysis began), the Puerto Rico
// urbanization and the rural-route request.

#include <cstdint>

#include "control/route_matching.h"
#include "database/access/packed_code.h"

struct LineKindFields {
  LineKindFields() { code.Init(nullptr, 0); }

  // A Puerto Rico street part begins earlier than when format analysis began.
  bool StreetStartMovedBack() const { return puerto_rico != 0 && street_start_copy > street_start; }
  // Every field to its per-lookup value; the third word of result_city is
  // kept.
  void ClearLineKind();

  RecordLocator result_city;
  std::int32_t result_city_word = 0;
  std::int32_t street_start_copy = 0;
  std::int32_t street_start = 0;
  // The urbanization span of a Puerto Rico address is urbanization_word and
  // urbanization_word2.
  std::int32_t puerto_rico = 0;
  std::int32_t urbanization_word = 0;
  std::int32_t urbanization_word2 = 0;
  std::uint8_t urbanization_flag = 0;
  PackedCode code;
  // The route and box of the rural-route line, as read from its words.
  RouteRequest route_request;
};
