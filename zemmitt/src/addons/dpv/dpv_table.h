#pragma once
// One hashed DPV table: a file whose data part is probed at positions taken
// from a SHA-256 digest, read from the file or from a memory image. The DPV
// engine holds one record per table slot.

#include <cstddef>
#include <cstdint>

#include "addons/dpv/dpv_data_file.h"
#include "addons/dpv/dpv_lcd_table.h"

namespace zemmitt {

struct dpv_table {
  std::uint32_t probe_position;  // byte offset of the last probe
  int descriptor;                // -1 when closed
  std::uint64_t file_size;
  std::uint32_t options;  // kTableTrailerValid, kTableInMemory, kTablePathExists
  std::uint8_t* image;    // the data part when held in memory
  data_trailer trailer;
  char path[kLcdPathSize];
  char date[32];
};

// A closed record with an empty path.
void dpv_table_reset(dpv_table* table);

// Opens the table at its path; 0, or the error code of the failure (the
// table then stays closed). An empty path leaves the table closed with 0.
// A file without a valid trailer, or whose data part is not a power of two
// within the file, or whose masks would need a row past 7, is refused (15).
std::int32_t dpv_table_open(dpv_table* table);

// Closes the file and frees the image; the path and option word stay.
void dpv_table_close(dpv_table* table);

enum class ProbeAnswer { kAbsent, kPresent, kReadFailed };

// The nine bit probes (k = 0, 2 ... 16) of digest.
ProbeAnswer dpv_table_probe_bits(dpv_table* table, const std::uint8_t* digest);

// The first non-empty value among the seventeen positions of digest: 16-bit
// values (empty 0xFFFF) for kValue16, single bytes (empty 0xFF) otherwise.
// Present when such a value was found and is not 0.
ProbeAnswer dpv_table_probe_value(dpv_table* table, ProbeKind kind, const std::uint8_t* digest,
                                  std::uint32_t* value);

// The delivery line of the line table, normalised in place: when the line,
// the unit designator and the secondary number are all non-empty and the
// designator occurs in the line, the line from its last occurrence on
// becomes "# " and the secondary number's first character.
void dpv_normalize_line(char* line, std::size_t size, const char* unit, const char* secondary);

inline constexpr std::size_t kDpvLineKeySize = 55;

// The 55-byte key of the line table: the first 5 characters of zip (the
// LCD-adjusted ZIP+4) and the line blank-padded or cut to 50 characters.
void dpv_line_key(const char* zip, const char* line, char (&key)[kDpvLineKeySize]);

}  // namespace zemmitt
