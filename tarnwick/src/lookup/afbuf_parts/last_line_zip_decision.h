#pragma once
// What the last-line stage decides of the ZIP Code: whether it is settled,
// kept or on file, the ZIP Code itself and the city's, the kind of the last
// line, a rejected last line, the SCF prefix, the line class and the length
// of the bottom line's tail after the city.

#include <cstdint>

struct LastLineZipDecision {
  // The ZIP Code was decided from its digits alone.
  bool HasClassOne() const { return zip_kind == 1; }
  // Every field to its per-lookup value.
  void ClearZipDecision();

  std::int32_t zip_unsettled = 0;
  std::int32_t zip_kept = 0;
  std::int32_t zip_on_file = 0;
  std::int32_t military_zip = 0;
  std::int32_t zip = 0;
  std::int32_t city_zip = 0;
  std::int32_t zip_kind = 0;
  std::int32_t last_line_reject = 0;
  std::int32_t scf_prefix = 0;
  // The line class; the characters of the bottom line after the city.
  std::int32_t line_class = 0;
  std::int32_t last_line_tail_length = 0;
};
