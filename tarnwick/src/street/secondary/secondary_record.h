#pragma once
// One record of a block of secondary records as the secondary walks read
// it: its flag byte, first-byte flag, raw add-ons (four packed digits read
// big-endian), packed low and high values, designator code and record
// number. A value whose bytes do not lie in the current street data reads
// as absent.

#include <cstdint>

class AmsDatabase;

inline constexpr std::uint8_t kSecondaryDefaultFlag = 0x01;
inline constexpr std::uint8_t kSecondaryLowFlag = 0x02;
inline constexpr std::uint8_t kSecondaryHighFlag = 0x04;
inline constexpr std::uint8_t kSecondaryAltAddOnFlag = 0x08;
inline constexpr std::uint8_t kSecondaryTopFlags = 0xC0;

struct SecondaryRecord {
  std::uint8_t flags = 0;
  std::uint8_t firstByteFlag = 0;
  std::uint16_t addOn = 0;
  std::uint16_t altAddOn = 0;  // the add-on itself without flag 0x08
  const std::uint8_t* low = nullptr;
  const std::uint8_t* high = nullptr;  // null without flag 0x04
  std::int32_t designator = 0;
  std::int32_t number = 0;
};

// Record k of the block; false when its entry lies outside the current
// street data.
bool ReadSecondaryRecord(const AmsDatabase& database, const std::uint8_t* block, std::int32_t k,
                         SecondaryRecord& record);

// A record's designator byte marks a unit designator's code with 0x80 and a
// level designator's with 0x40. The result holds a unit designator's code
// alone and a level designator's with its mark, by which it tells the two
// apart.
inline constexpr std::int32_t kSecondaryUnitDesignatorMark = 0x80;
inline constexpr std::int32_t kSecondaryDesignatorCodeBits = 0x3F;
inline constexpr std::int32_t ResultDesignatorCode(std::int32_t designatorByte) {
  return (designatorByte & kSecondaryUnitDesignatorMark) != 0 ? designatorByte & kSecondaryDesignatorCodeBits
                                                              : designatorByte;
}

// The input designator code of a number sign: no particular designator.
inline constexpr std::int32_t kNoSingleDesignatorCode = 200;
