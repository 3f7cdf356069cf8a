#pragma once
// The ZIP5 file ("ZIP5FLE"): one record per five-digit ZIP Code with its
// finance number, class, county, cross-reference and eLOT places and the
// city names used with it, unpacked into a ZIP5_DETAIL.

#include <cstddef>
#include <cstdint>

namespace zemmitt {

constexpr int ZIP5_ENTRIES_MAX = 150;
constexpr std::size_t ZIP5_RECORD_BUFFER_SIZE = 7197;

struct ZIP5_ENTRY {
  char zip_low[6];
  char zip_high[6];
  char facility_cd;
  char mailing_name_ind;
  std::uint8_t ref_index;  // 255 none
  char last_line_key[7];
  char city_name[29];
  char state_abbrev[3];
  char auto_zone_ind;
  char county_no[4];
  char county_name[26];
  std::uint8_t last_line_index;  // 255 none
};
static_assert(sizeof(ZIP5_ENTRY) == 86, "ZIP5_ENTRY is 86 bytes");

#pragma pack(push, 1)
struct ZIP5_DETAIL {
  char zip_code[6];
  std::uint8_t finance[3];
  char zip_class;
  std::uint8_t extra_code;
  std::uint8_t xref_offset[4];  // as stored; four 0xFF bytes: none
  std::int32_t elot_offset;     // -1: no eLOT data
  std::int16_t elot_length;
  char yn_flag;
  std::uint8_t unused[2];
  std::int32_t entry_count;
  ZIP5_ENTRY entries[ZIP5_ENTRIES_MAX];
};
#pragma pack(pop)
static_assert(sizeof(ZIP5_DETAIL) == 12928, "ZIP5_DETAIL is 12,928 bytes");

// Unpacks one record of length bytes into out (names longer than their
// field are cut to it). 0, or 1 when the record's data runs past its end.
int unpack_zip5_record(const std::uint8_t* record, std::size_t length, ZIP5_DETAIL* out);

// 'O' check "FILECOMPAT", open, allocate the record buffer; 'C' close; 'G'
// the record of the first ZIP Code at or after zip (five digits), 'R' of
// exactly that ZIP Code, 'N' of the next one. 0 or 1.
int zip5_file_op(int letter, const char* zip, ZIP5_DETAIL* out);

// Checks the whole open file: its index (check_indexed_table), then every
// record under the key of its own ZIP Code, whole, its packed digits and
// characters what the format stores. 0, or 1 with the refusal recorded
// (the file named). The engine's open runs it after 'O'.
int zip5_file_check();

// Hands every record of the open ZIP5 file to visit, in ZIP Code order,
// until one does not unpack (the walk moves the file's position, as 'G'
// and 'N' do). The readers that the ZIP5 records point into check at open
// that the places lie in their files.
void zip5_visit_records(void (*visit)(const ZIP5_DETAIL& record, void* context), void* context);

}  // namespace zemmitt
