/*
 * Applies the records in input order to a copy of the file, each to what the earlier ones left,
 * and sets the length field last so that it counts the cuts.
 */
#include "testing/damage.h"

#include <algorithm>

namespace testkit {

std::vector<std::uint8_t> DamageFile(const std::vector<std::uint8_t>& original, const std::vector<std::size_t>& regions,
                                     const std::uint8_t* data, std::size_t size, std::optional<std::size_t> lengthField) {
  std::vector<std::uint8_t> bytes = original;
  const std::uint8_t flags = size > 0 ? data[0] : 0;
  std::size_t at = 1;
  // A cut can empty the file, which must end the loop before the modulo below divides by zero.
  while (at + 4 <= size && !bytes.empty() && !regions.empty()) {
    const std::uint8_t region = data[at];
    const std::size_t offset = data[at + 1] | (data[at + 2] << 8);
    std::size_t length = data[at + 3];
    at += 4;
    const std::size_t place = (regions[(region & 0x3F) % regions.size()] + offset) % bytes.size();
    if ((region & 0x80) != 0) {
      bytes.resize(place);
      continue;
    }
    // A patch never grows the file: at place 98 of 100 bytes, a length of 5 becomes 2, and the 3
    // bytes left over are read as the next record.
    length = std::min({length, size - at, bytes.size() - place});
    std::copy(data + at, data + at + length, bytes.begin() + static_cast<std::ptrdiff_t>(place));
    at += length;
  }
  if ((flags & 1) == 0 && lengthField && bytes.size() >= *lengthField + 4) {
    const auto n = static_cast<std::uint32_t>(bytes.size());
    for (std::size_t i = 0; i < 4; ++i) bytes[*lengthField + i] = static_cast<std::uint8_t>(n >> (8 * i));
  }
  return bytes;
}

}  // namespace testkit
