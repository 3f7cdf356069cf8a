#pragma once
// What the engine core and the result finishing read of the last line
// besides its decision (0 none unless said otherwise): the city-state flag;
// the city-confirm and last-line words (no step of the lookup decides them:
// they stay 1, so that the city-state-ZIP check flags no answer by them);
// the ZIP-input word (the input's ZIP Code) and the ZIP-source word; the
// alternate-state word and the alternate state number (-1 none; the state
// the result's city check found); the class-1 word; and the matched word's
// position with its flag.

#include <cstdint>

struct LastLineResultWords {
  // Every field to its per-lookup value.
  void ClearResultWords();

  std::uint8_t city_state_flag = 0;
  std::int32_t city_confirm_word = 1;
  std::int32_t last_line_word = 1;
  std::int32_t zip_input_word = 0;
  std::int32_t zip_source_word = 0;
  std::int32_t alternate_state_word = 0;
  std::int32_t alternate_state_number = -1;
  std::int32_t class_one_word = 0;
  std::int32_t matched_word_position = 0;
  std::uint8_t matched_word_flag = 0;
};
