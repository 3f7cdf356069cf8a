#pragma once
// The ZIP+4 address file ("ZADRFLE"): its records found by search key,
// read at a position, and stepped through forwards and backwards, each
// handed out as an ADDR_DETAIL.

#include <cstddef>
#include <cstdint>

#include "data/address_record.h"

namespace zemmitt {

// The 12-byte search key: finance number (3 bytes of packed digits), street
// key (4 bytes), number key (5 bytes).
constexpr std::size_t ADDRESS_SEARCH_KEY_SIZE = 12;
constexpr std::size_t ADDRESS_RECORD_KEY_SIZE = 7;

// A record position as callers pass it: block, then offset, machine order.
struct ADDRESS_POSITION {
  std::int32_t block;
  std::int16_t offset;
};

// Set by the matcher before each call: 1 when keyed searches should read
// past the data file's cache.
extern int address_cache_bypass;

// 'O' open and check "FILECOMPAT", 'C' close, 'G' first record at or after
// a search key, 'E' the record at (or after) a position, 'N' the record
// after a position, 'P' the record before it. key points to a search key
// ('G') or a position ('E', 'N', 'P'); out receives an ADDR_DETAIL. Returns
// 0 on success, 1 on failure.
int address_file_op(int letter, const void* key, void* out);

// Checks the open file's index (check_indexed_table) and that it lists the
// data file's blocks one after the other. 0, or 1 with the refusal
// recorded (the file named). The engine's open runs it after 'O'; the
// blocks themselves are checked where they are read.
int address_file_check();

// The number of 2,048-byte blocks of the open address file; 0 when it is
// not open.
std::int32_t address_file_block_count();

}  // namespace zemmitt
