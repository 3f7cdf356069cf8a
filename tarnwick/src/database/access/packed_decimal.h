#pragma once
// Numbers held as packed decimal digits: two digits a byte, the more
// significant in the high nibble, the bytes from the most significant end.
// An odd digit count puts the first digit alone in the low nibble of the
// first byte. The nibble 0xF is no digit: compared, it matches anything on
// the other side. Directory records keep their add-ons this way, and the
// input's ZIP Code and add-on readings are compared with them here.

#include <cstdint>

// 1 when n is above 5 (nothing written); else 0 after writing the n
// low-order decimal digits of the value.
int IntToBcd(std::uint8_t* out, std::uint32_t value, int n);
// 1 when n is above 10 (nothing written); else 0 after packing the first n
// characters, every character that is not a digit as 0xF.
int DigitTextToBcd(const char* text, std::uint8_t* out, int n);
// The four nibbles read as decimal digits, thousands in the top nibble;
// nibbles above 9 count with their own value.
std::int32_t BcdToInt(std::uint16_t value);
// 1 when n is above 8 or a nibble read is above 9 (out untouched); else 0
// with the value in out.
int BcdToIntStrict(const std::uint8_t* bytes, std::int32_t& out, int n);
// A number of up to six digits padded on its low end with 0xF nibbles:
// the padding dropped, the six lowest nibbles read as digits; 0 when every
// nibble is 0xF.
std::int32_t PaddedBcdToInt(std::uint32_t value);
// 1 when the n digits of a and b match nibble by nibble, 0xF on either side
// matching anything.
int PackedDigitsMatch(const std::uint8_t* a, const std::uint8_t* b, int n);

// The readings of the input's ZIP Code and add-on, each digit possibly 0xF:
// the first three digits (two bytes, the first digit in the low nibble of
// the first), the last two (one byte) and the four-digit add-on (two bytes).
struct InputZipReadings {
  static constexpr int kCapacity = 16;
  std::uint8_t present = 0;
  std::uint8_t firstThree[kCapacity][2] = {};
  std::int32_t firstThreeCount = 0;
  std::uint8_t lastTwo[kCapacity] = {};
  std::int32_t lastTwoCount = 0;
  std::uint8_t addOns[kCapacity][2] = {};
  std::int32_t addOnCount = 0;
};

// 1 when the readings are present and the packed five-digit ZIP Code (three
// bytes) matches a first-three reading and, with it, a last-two reading.
int MatchesInputZip(const InputZipReadings& readings, const std::uint8_t* zip);
int MatchesInputZipNumber(const InputZipReadings& readings, std::uint32_t zip);
// 1 when the readings are present and the packed add-on (two bytes) matches
// one of the add-on readings.
int MatchesSecondaryRange(const InputZipReadings& readings, const std::uint8_t* addOn);
int MatchesInputAddOnNumber(const InputZipReadings& readings, std::uint32_t addOn);
