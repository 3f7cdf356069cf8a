#pragma once
// The last-line stage's readings of the ZIP Code, add-on and delivery point:
// where each was read and whether it was, the readings of the ZIP Code's
// first three digits and of its last two with their packed forms (and the
// add-on's and delivery point's), the barcode digits, the doubtful and
// unreadable characters, the spans of the number tokens and the input's
// ZIP Code text.

#include <array>
#include <cstdint>

#include "lookup/input_text_table.h"

struct LastLineZipReadings {
  // Readings of the ZIP Code's first three digits and of its last two.
  static constexpr int kZipPrefixReadings = 12;
  static constexpr int kZipSuffixReadings = 4;

  // Every field to its per-lookup value.
  void ClearZipReadings();

  std::int32_t zip_position = 0;
  std::int32_t addon_position = 0;
  std::int32_t dp_position = 0;
  std::int32_t zip_present = 0;
  std::int32_t addon_read = 0;
  std::int32_t dp_read = 0;
  std::int32_t check_digit_ok = 0;
  std::int32_t zip_all_zero = 0;
  std::int32_t zip_prefix_001 = 0;
  std::int32_t zip3_count = 0;
  std::int32_t zip2_count = 0;
  std::int32_t addon_count = 0;
  std::int32_t dp_count = 0;
  char zip3_readings[kZipPrefixReadings][3] = {};
  std::uint8_t zip3_packed[kZipPrefixReadings][2] = {};
  char zip2_readings[kZipSuffixReadings][2] = {};
  std::uint8_t zip2_packed[kZipSuffixReadings] = {};
  std::uint8_t addon_packed[8][2] = {};
  std::uint8_t dp_packed[8][2] = {};
  char barcode_digits[13] = {};
  CodeSpanList zip_spans;
  std::int32_t group_limit = 6;
  std::int32_t alternate_zip = 0;
  std::int32_t zip_group_limit = 6;
  std::int32_t unreadable_zip_digits = 0;
  std::int32_t addon_slashes = 0;
  std::int32_t dp_slashes = 0;
  std::int32_t word_after_zip = 0;
  std::int32_t addon_value = 0;
  // The input's five ZIP Code characters as read ('/' unreadable).
  std::array<char, 6> zipText{};
};
