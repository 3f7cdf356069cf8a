#include <cstdint>

#include "addons/lacslink/record_tables.h"
#include "platform/byteorder.h"

namespace lacs {

namespace {

constexpr std::size_t kPresenceProbes = 9;
constexpr std::size_t kPresenceProbeStep = 2;

}  // namespace

bool LlkHsl::Contains(const std::uint8_t* digest) {
  const std::uint32_t mask = GetFileSize() - 1;
  for (std::size_t probe = 0; probe < kPresenceProbes; ++probe) {
    const std::uint8_t* at = digest + probe * kPresenceProbeStep;
    const std::uint32_t word = platform::LoadU32BE(at);
    std::uint8_t byte = 0;
    // A table of 0 bytes masks with all ones: record 0, which reads nothing.
    if (ReadRecord((word & mask) + 1, &byte) != 1) return false;
    if ((byte & (0x80u >> (at[0] >> 5))) == 0) return false;
  }
  return true;
}

}  // namespace lacs
