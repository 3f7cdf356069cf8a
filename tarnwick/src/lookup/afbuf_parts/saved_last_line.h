#pragma once
// The saved copy of the last-line decision (SaveLastLine) and of the line
// class (SaveLineResults): given back on a repeated pass over the same input
// in place of the first control step. It outlives Clear.

#include <array>
#include <cstdint>

#include "database/access/packed_code.h"
#include "lookup/afbuf_parts/last_line_positions.h"

struct SavedLastLine {
  RecordLocator saved_city;
  std::int32_t saved_city_word = 0;
  std::int32_t saved_zip_kind = 0;
  std::int32_t saved_addon_value = 0;
  std::array<std::int32_t, LastLinePositions::kPositions> saved_positions{};
  std::int32_t saved_addon_read = 0;
  std::int32_t saved_addon_count = 0;
  std::int32_t saved_zip_position = 0;
  char saved_barcode_digits[13] = {};
  std::uint8_t saved_city_step_flag_a = 0;
  std::uint8_t saved_city_step_flag_b = 0;
  std::uint8_t saved_city_name_differs = 0;
  std::int32_t saved_line_class = 0;
};
