#pragma once
// The low and high house numbers of a street's ZIP+4 detail record: 24-bit
// big-endian at bytes 6-8 and 9-11. A number whose bytes (6-9 for the low,
// 9-12 for the high) are all the blank code reads as 0; so does a number
// the record is too short to hold. Of the blank test's fourth byte only
// what the record holds is looked at.

#include <cstdint>
#include <span>

inline constexpr std::uint8_t kDetailBlankCode = 0x1C;

std::uint32_t ReadDetailLowNumber(std::span<const std::uint8_t> record);
std::uint32_t ReadDetailHighNumber(std::span<const std::uint8_t> record);
