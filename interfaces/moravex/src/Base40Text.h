#pragma once
// Texts stored in base 40: every 16-bit word (most significant byte first)
// holds three characters, every byte left over one. A count of 3 counts as
// 4.

#include <cstdint>

#include "platform/cstring.h"

namespace MoravexLib {

inline constexpr char kBase40Alphabet[] = " -./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Whether every word is below 64,000 and every single byte below 40.
bool IsWellFormedBase40Text(const std::uint8_t* bytes, int count);
// The text; a character outside the alphabet comes out as a blank.
platform::CString DecodeBase40Text(const std::uint8_t* bytes, int count);

}  // namespace MoravexLib
