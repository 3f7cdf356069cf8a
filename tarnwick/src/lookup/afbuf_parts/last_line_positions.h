#pragma once
// Where the last line's parts lie, as the last-line stage finds them: the
// last line, the city span's high and low positions, the ZIP Code's end and
// the state, and the state search record.

#include <array>
#include <cstdint>

struct LastLinePositions {
  static constexpr int kPositions = 5;

  // Every field to its per-lookup value.
  void ClearPositions();

  std::int32_t last_line_position = 0;
  std::int32_t city_end_position = 0;
  std::int32_t city_position = 0;
  std::int32_t zip_end_position = 0;
  std::int32_t state_position = 0;
  // The state search record: state value, position, length, status word (0
  // found, which is also whether state_position holds a found state).
  struct StateSearchRecord {
    std::int32_t stateValue = 0;
    std::int32_t position = 0;
    std::int32_t length = 0;
    std::int32_t status = -1;
  };
  StateSearchRecord stateSearch;

 protected:
  // The five positions above, in the order the saved copy holds them.
  std::array<std::int32_t*, kPositions> Positions();
};
