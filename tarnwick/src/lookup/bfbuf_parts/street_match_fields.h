#pragma once
// What the street stage leaves beside the current match: the street-name
// span state of the running pass, the result code, the matched address
// line, the number-sign positions, the street step's search state and the
// best match level.

#include <array>
#include <cstdint>

#include "street/candidates/street_span_state.h"

struct StreetMatchFields {
  // Every field to its per-lookup value.
  void ClearStreetMatch();

  StreetSpanCopy span_state;
  std::int32_t result_code = -1;
  // The line of the matched address, and a highrise answered without a
  // unit.
  std::int32_t address_line = -1;
  std::uint8_t highrise_without_unit = 0;
  // The number-sign positions the street pass found, before they are
  // copied into the matcher's record.
  std::array<std::int32_t, 20> signPositions{};
  // The cities the last line may name, the ZIP Codes resolved for it, and
  // the byte that keeps street candidates to the input's ZIP Code.
  std::int32_t candidate_city_count = 0;
  std::int32_t resolved_zip_count = 0;
  std::uint8_t stop_byte = 0;
  // Set while the line is matched with the input's alternate ZIP Code.
  std::uint8_t alternate_flag = 0;
  // Switches the text-range assignment reads when two ranges give add-ons:
  // conflicting add-ons are listed, and a held 9998 gives way to another.
  std::int32_t conflictListing = 0;
  std::int32_t keep9998Switch = 0;
  // The street step's search state (the status of the search ZIP Code is
  // kind_flag_a): whether an alternate ZIP Code is known, the restart byte,
  // the count word of the second ZIP list, the code copied from the first
  // entry after a list pass and the alternate-ZIP code (104 when the
  // street exists only in another ZIP Code).
  std::uint8_t alternate_zip_known = 0;
  std::uint8_t restart = 0;
  std::int32_t second_list_count = 0;
  std::int32_t list_result = 0;
  std::int32_t alternate_zip_code = 0;
  // The match level of the best street match so far and the number of
  // matches at it: a level of 2 or more with a match makes a PO Box line
  // beside an input ZIP Code be refused.
  std::int32_t match_level = 0;
  std::int32_t match_count = 0;
};
