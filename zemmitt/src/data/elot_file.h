#pragma once
// The eLOT file: the enhanced line-of-travel sequence of every delivery
// point. The index ("eltrvfle.ndx": a 512-byte header, then 8-byte entries
// of a route key and the offset of the route's data) leads from a ZIP Code
// and carrier route to the route's items in the data file
// ("eltrvfle.dat"), each item coded against the one before it.

#include <cstddef>
#include <cstdint>

#include "data/zip5_file.h"
#include "lookup/engine_records.h"

namespace zemmitt {

// One item of a route's data.
struct ELOT_ITEM {
  std::uint16_t addon_low;
  std::uint16_t addon_high;
  std::uint8_t dp_low;
  std::uint8_t dp_high;
  std::uint16_t sequence;
  char direction;  // 'A' ascending, 'D' descending
};

// Decodes the item at bytes (size bytes left) against the item before it;
// the number of bytes it takes, or 0 when it runs past size.
std::size_t decode_elot_item(const std::uint8_t* bytes, std::size_t size, const ELOT_ITEM& previous,
                             ELOT_ITEM* out);

// The route key of a ZIP Code (five characters) and carrier route (four).
std::uint32_t elot_route_key(const char* zip, const char* route);

// 'O' check "FILECOMPAT" and open both files; 'C' close them when ELOTFLAG
// is "Y"; 'R' write the eLOT number and code of the request's result (ZIP
// Code and carrier route of candidate slot 0, add-on, first two digits of
// dpbc) into it. zip5 is the caller's ZIP Code record, kept between
// lookups. 0 on success, 1 on failure. A short read, or a route whose data
// does not lie inside the data file, fails 'R'.
int elot_file_op(int letter, ENGINE_REQ* request, ZIP5_DETAIL* zip5);

}  // namespace zemmitt
