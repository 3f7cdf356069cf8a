#pragma once
// The City-State file ("CTYSTATE"): the cities of each state under the
// sound code of their names, with their ZIP Codes, finance numbers, city key
// and name, each record unpacked into a CITY_DETAIL.

#include <cstddef>
#include <cstdint>

namespace zemmitt {

constexpr int CITY_FINANCES_MAX = 20;
constexpr int CITY_ZIPS_MAX = 600;
constexpr std::size_t CITY_SEARCH_KEY_SIZE = 6;  // state, then the 4-byte sound code

struct CITY_DETAIL {
  char state_abbrev[3];
  std::uint8_t sound_code[5];  // 4 bytes; the fifth is not written
  std::int32_t finance_count;
  std::uint8_t finances[CITY_FINANCES_MAX][3];
  char zip_low[6];
  char zip_high[6];
  std::int32_t zip_count;  // 0 for the one-ZIP form
  char zips[CITY_ZIPS_MAX][6];
  char class_code;
  char city_key[7];
  char city_name[32];
};
static_assert(sizeof(CITY_DETAIL) == 3728, "CITY_DETAIL is 3,728 bytes");

// Unpacks one record of length bytes into out. 0, or 1 when the record does
// not fit its fields: data running past its end, more than 20 finance
// numbers, more than 600 ZIP Codes or a ZIP list of none, a name of more
// than 31 characters. A failed record may have changed out.
int unpack_city_record(const std::uint8_t* record, std::size_t length, CITY_DETAIL* out);

// 'O' check "FILECOMPAT" and open, 'C' close, 'G' the first record at or
// after the key (state and sound code), 'N' the next record. 0 or 1.
int city_state_file_op(int letter, const void* key, CITY_DETAIL* out);

// Checks the whole open file: its index (check_indexed_table), then every
// record under its own state and sound code, whole, its state, packed
// digits, key and name what the format stores. 0, or 1 with the refusal
// recorded (the file named). The engine's open runs it after 'O'.
int city_state_file_check();

}  // namespace zemmitt
