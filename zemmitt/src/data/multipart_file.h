#pragma once
// A read-only file made of up to MULTIPART_PARTS_MAX parts that are read as
// their concatenation, with an optional read cache refilled from 512-byte
// aligned positions. The parts are found through folder settings, so that a
// large data file can be spread over several folders while callers see one
// file. Positions and sizes are 32-bit: a file of more than 2^31 - 1 bytes
// is refused at open.

#include <cstdint>

namespace zemmitt {

constexpr int MULTIPART_PARTS_MAX = 8;
constexpr std::uint32_t MULTIPART_BYPASS_CACHE = 1;  // flags bit 0

struct MULTIPART_PART {
  int descriptor;
  std::int32_t start;  // position of the part's first byte in the concatenation
  std::int32_t size;
};

struct MULTIPART_FILE {
  std::uint32_t flags;
  std::int32_t total_size;
  std::int32_t position;
  std::uint8_t* cache;
  std::int32_t cache_start;  // -1 when the cache holds nothing
  std::int32_t cache_capacity;
  std::int32_t cache_fill;
  std::int32_t part_count;
  MULTIPART_PART parts[MULTIPART_PARTS_MAX];
};

// Opens the parts named by the comma-separated settings list (at most 127
// characters; settings without a value are skipped), each path being the
// setting's folder joined with file_name. Returns a new file, or null: no
// setting with a value, a part that cannot be opened (recorded for
// z4geterror as an open failure with the path), too many parts, or more than
// 2^31 - 1 bytes in all. Without memory for the cache the file works uncached.
MULTIPART_FILE* open_multipart_file(const char* file_name, const char* settings_list, int cache_size);

// Reads up to count bytes at the position; returns the number delivered (0
// on failure or at the end) and advances the position by it.
std::int32_t read_multipart_file(MULTIPART_FILE* file, void* buffer, std::int32_t count);

// whence 0 from the start, 1 from the position, 2 the total size minus
// offset; returns the new position (no range check).
std::int32_t seek_multipart_file(MULTIPART_FILE* file, std::int32_t offset, int whence);

// Closes every part and frees the file; 0, or 1 when a part failed to close.
int close_multipart_file(MULTIPART_FILE* file);

}  // namespace zemmitt
