#pragma once
// Reading and writing the reserved tail of the inquiry block: a byte by
// its z4.h index, 'Y'/'N' answers and the unaligned numbers.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "tarnwick/tarnwick.h"

namespace inquiry_block {

inline char& Tail(ZIP4_PARM& parm, std::size_t index) { return parm.rsvd4[index]; }
inline char Tail(const ZIP4_PARM& parm, std::size_t index) { return parm.rsvd4[index]; }
inline bool IsYes(const ZIP4_PARM& parm, std::size_t index) { return parm.rsvd4[index] == 'Y'; }
inline char YesNo(bool on) { return on ? 'Y' : 'N'; }

inline std::int32_t Read32(const ZIP4_PARM& parm, std::size_t index) {
  std::int32_t value = 0;
  std::memcpy(&value, parm.rsvd4 + index, sizeof value);
  return value;
}
inline void Write16(ZIP4_PARM& parm, std::size_t index, std::int16_t value) {
  std::memcpy(parm.rsvd4 + index, &value, sizeof value);
}

}  // namespace inquiry_block
