#pragma once
// Bits of the output's change-flag word: which components the answer
// changed against the input.

#include <cstdint>

namespace AddressMatching::MatchingLogic::ChangeBits {

constexpr std::int32_t City = 0x01;
constexpr std::int32_t StreetName = 0x02;
constexpr std::int32_t Suffix = 0x04;
constexpr std::int32_t State = 0x08;
constexpr std::int32_t Zip = 0x10;
constexpr std::int32_t Predirectional = 0x20;
constexpr std::int32_t Postdirectional = 0x40;
constexpr std::int32_t AddOnNotMatched = 0x100;
constexpr std::int32_t Urbanization = 0x200;
constexpr std::int32_t StreetText = 0x400;

}  // namespace AddressMatching::MatchingLogic::ChangeBits
