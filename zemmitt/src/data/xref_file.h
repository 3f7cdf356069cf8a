#pragma once
// The cross-reference file ("ZXREFDTL"): for every ZIP Code a stream of
// codes naming the address-file blocks that hold its records and the add-on
// ranges found in each. With it a ZIP+4 leads straight to its address
// records, and all address records of a ZIP Code can be walked without a
// key.

#include <cstdint>

#include "data/address_record.h"
#include "lookup/engine_records.h"

namespace zemmitt {

constexpr std::size_t XREF_CHUNK_SIZE = 2048;
constexpr int XREF_POSITIONS_MAX = 128;

// One decoded entry of a stream: an address-file block and an inclusive
// range of add-ons found in it.
struct XREF_ENTRY {
  std::int32_t block;
  std::int16_t low;
  std::int16_t high;
};

// Operations: 'O' open, 'C' close; 'R' with a ZIP Code and add-on (nine
// digits): the first matching address record into out, the positions of up
// to 128 matching records into positions and their number into count; 16
// with a ZIP Code: start walking its address records and give the first; 17
// the next record of the walk. Only the operation's low byte counts.
// Returns 0 on success, 1 on failure. A stream that cannot be read whole
// (a short read, a stream running past the end of the file) fails.
int xref_file_op(int operation, const char* text, ADDR_DETAIL* out, STACK_ENTRY* positions, std::int16_t* count);

// The codes of one stream, decoded from its bytes (length field first)
// without the file: for the tests and the fuzz target. Returns the number
// of entries written to out (at most max), or -1 when the stream runs past
// its bytes.
int decode_xref_stream(const std::uint8_t* bytes, std::size_t size, XREF_ENTRY* out, int max);

}  // namespace zemmitt
