#pragma once
// ZIP+4 record coding: the 2,048-byte blocks of the address file, in which
// every record is coded as its difference from the one before it, names are
// nibble text and recurring values come from four 16-slot dictionaries that
// restart in every block. Decoding a record only notes where each changed
// value lies in the block; expanding the current record writes the noted
// values into ADDR_DETAIL.

#include <cstddef>
#include <cstdint>

namespace zemmitt {

// A decoded ZIP+4 record (260 bytes). Texts are terminated within their
// widths.
struct ADDR_DETAIL {
  std::uint8_t key[7];         // record key: finance number, street key
  std::uint8_t number_key[5];  // comparison form of the primary high number
  std::int32_t block;          // -1 after a failed read
  std::int16_t offset;
  std::uint8_t zero1[2];
  std::uint8_t rec_type_bits;  // 1 G, 2 -, 4 P, 8 HC, 16 RR, 32 S, 64 H, 128 F
  std::uint8_t flags_a;
  std::uint8_t flags_b;
  std::uint8_t flags_c;
  std::uint8_t flags_d;
  std::uint8_t group_toggle;  // 0 or 255
  char zip_code[6];
  std::uint16_t addon_high;  // 10000: none
  std::uint16_t addon_low;   // 0: same as high
  char str_name[29];
  char prim_low[11];
  char prim_high[11];
  char pre_dir1[3];
  char pre_dir2[3];
  char suffix1[5];
  char suffix2[5];
  char post_dir1[3];
  char post_dir2[3];
  char sec_name[41];
  char sec_low[9];
  char sec_high[9];
  char carr_rt[5];
  char std_pre_dir[3];
  char std_str_name[29];
  char std_suffix[5];
  char std_post_dir[3];
  char unit[5];
  char last_line[7];
  char county_no[4];
  char urbanization[7];
  std::uint8_t zero2[2];
  std::uint8_t flags_e;
  std::uint8_t flags_f;
  std::uint8_t flags_g;
  std::uint8_t flags_h;
  char congress_dist[3];
  std::uint8_t state_code;
  std::uint8_t zero3[7];
  char yn_flag;
  char state_abbrev[3];
  std::uint8_t zero4[3];
};
static_assert(sizeof(ADDR_DETAIL) == 260, "ADDR_DETAIL is 260 bytes");

// Record types (rec_type_bits).
constexpr std::uint8_t REC_GENERAL_DELIVERY = 1;
constexpr std::uint8_t REC_PO_BOX = 4;
constexpr std::uint8_t REC_HIGHWAY_CONTRACT = 8;
constexpr std::uint8_t REC_RURAL_ROUTE = 16;
constexpr std::uint8_t REC_STREET = 32;
constexpr std::uint8_t REC_HIGH_RISE = 64;
constexpr std::uint8_t REC_FIRM = 128;

// Flag bits that the decoder sets or reads.
constexpr std::uint8_t FLAG_A_STANDARD_STREET = 0x01;
constexpr std::uint8_t FLAG_A_LEADING_ZERO = 0x02;
constexpr std::uint8_t FLAG_B_SUFFIX2 = 0x04;
constexpr std::uint8_t FLAG_B_SUFFIX1 = 0x08;
constexpr std::uint8_t FLAG_B_ADDON_LOW = 0x10;
constexpr std::uint8_t FLAG_B_PRIMARY = 0x20;
constexpr std::uint8_t FLAG_B_PRIMARY_LOW = 0x40;
constexpr std::uint8_t FLAG_B_STREET_NAME = 0x80;
constexpr std::uint8_t FLAG_C_POST_DIR = 0x04;
constexpr std::uint8_t FLAG_C_PRE_DIR = 0x08;
constexpr std::uint8_t FLAG_C_SECONDARY_NAME = 0x10;
constexpr std::uint8_t FLAG_C_SECONDARY_HIGH = 0x20;
constexpr std::uint8_t FLAG_C_SECONDARY_LOW = 0x40;
constexpr std::uint8_t FLAG_D_TAG_EC = 0x04;
constexpr std::uint8_t FLAG_D_UNIT = 0x80;
constexpr std::uint8_t FLAG_F_COUNTY_TEXT = 0x40;

constexpr std::size_t ADDRESS_BLOCK_SIZE = 2048;
constexpr std::uint16_t ADDON_NONE = 10000;

enum NumberKind : std::uint8_t { NUMBER_NONE = 0, NUMBER_NUMERIC = 1, NUMBER_ALPHANUMERIC = 2 };

// The note of a deferred field: state 0 unchanged, 1 new value at a block
// position, 2 cleared, 3 value from a dictionary slot (resolved to its
// position and tag when noted).
struct FIELD_NOTE {
  std::uint8_t state;
  std::uint8_t tag;
  std::int16_t at;
};

struct DICTIONARY {
  FIELD_NOTE slots[16];
  std::int32_t count;
};

// The decoder's state, shared with the address-file reader.
struct ADDRESS_DECODER {
  std::int32_t loaded_block;                   // -1 none
  std::uint8_t block[ADDRESS_BLOCK_SIZE + 1];  // the last byte stays 0xFF
  std::int32_t cursor;                         // where the next record's head lies
  ADDR_DETAIL record;
  std::int32_t low;
  std::int32_t high;
  NumberKind kind;
  std::uint8_t number_state;  // 0, 1 changed, 2 cleared
  bool yes;                   // tag 0xE5 in this record
  FIELD_NOTE zip, street, secondary_name, secondary_range, standard_street, pre_dir1, dir_pair, post_dir2, suffix1,
      suffix2, unit, route, county, last_line, urbanization, congress, state_code;
  FIELD_NOTE state_name;  // the last tag 0xE7 since the last expansion
  DICTIONARY street_names, secondary_names, zips, routes;
  std::int32_t key_changes;
};

// The decoder (one per process).
ADDRESS_DECODER& address_decoder();

// Makes the block in the buffer current as block number: decoding restarts
// at its first byte with an empty record and empty dictionaries.
void reset_address_block(std::int32_t block);

// Decodes the record at the cursor and leaves the cursor after it; 0, or 1
// when no record starts there or the record is invalid (an unknown tag,
// data running past the block, a dictionary slot this block has not filled).
int decode_address_record();

// Writes the noted fields into the current record; 0, or 1 on an invalid
// suffix or unit number or noted data outside the block.
int expand_address_record();

// Puts one '0' in front of the current record's primary numbers.
void add_leading_zero();

// The abbreviation tables of the record coding.
const char* record_direction_abbrev(int index);   // 0-7
const char* record_suffix_abbrev(int index);      // 0-200, null outside
const char* record_designator_abbrev(int index);  // 0-22, null outside
const char* record_state_abbrev(int index);       // 0-64 ("" for unused)
char record_route_type_letter(int index);         // 0-7

}  // namespace zemmitt
