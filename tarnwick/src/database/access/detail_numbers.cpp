// House numbers of ZIP+4 detail records.
#include "database/access/detail_numbers.h"

#include <algorithm>
#include <cstddef>

namespace {

std::uint32_t DetailNumberAt(std::span<const std::uint8_t> record, std::size_t at) {
  // The low number at 6 needs a record of at least 9 bytes, the high number at 9 one of 12.
  if (record.size() < at + 3) return 0;
  // The fourth byte lets a real number of three 0x1C bytes, 1842204, be read when a different byte
  // follows it.
  const auto blankBytes = record.subspan(at, std::min<std::size_t>(4, record.size() - at));
  if (std::all_of(blankBytes.begin(), blankBytes.end(), [](std::uint8_t b) { return b == kDetailBlankCode; })) {
    return 0;
  }
  return static_cast<std::uint32_t>(record[at]) << 16 | static_cast<std::uint32_t>(record[at + 1]) << 8 |
         record[at + 2];
}

}  // namespace

std::uint32_t ReadDetailLowNumber(std::span<const std::uint8_t> record) { return DetailNumberAt(record, 6); }
std::uint32_t ReadDetailHighNumber(std::span<const std::uint8_t> record) { return DetailNumberAt(record, 9); }
