#pragma once
// Military addresses: the one-byte box-type codes that stand in byte 3 of a
// street key (242 UNIT, 243 PSC, 244 CMR, 245 UMR, 246 OMC). They sort after
// every letter and packed-digit byte of other street keys.

#include <cstdint>

namespace zemmitt {

constexpr std::uint8_t MILITARY_CODE_UNIT = 242;
constexpr std::uint8_t MILITARY_CODE_PSC = 243;
constexpr std::uint8_t MILITARY_CODE_CMR = 244;
constexpr std::uint8_t MILITARY_CODE_UMR = 245;
constexpr std::uint8_t MILITARY_CODE_OMC = 246;

// 1 for a military box-type code (242 to 246), else 0.
int is_military_code(std::uint8_t code);

}  // namespace zemmitt
