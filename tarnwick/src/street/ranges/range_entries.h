#pragma once
// The house-number ranges of street records carry a ZIP+4 add-on code and
// a flags byte telling which numbers of the range they cover (odd, even or
// both) and how the add-on of one number is derived from the code. Here an
// entry of any layout is decoded and the add-on of a house number computed;
// beside it the range ends are narrowed to the number's parity, the add-on
// span and delivery point are derived and a range end is printed.
//
// Numbers are packed BCD. A house number is compared by its last three
// digits (12-bit BCD); add-on codes are 16-bit BCD, big-endian as stored.

#include <array>
#include <cstdint>
#include <span>

#include "street/assignment/street_record_detail.h"

// The entry layouts an add-on is computed from.
enum class RangeEntryKind : std::int32_t {
  kSecondaryListEntry = 1,  // 12-bit ends in bytes 0-3, add-on low byte 4
  kNumericEntry = 2,        // 24-bit ends in bytes 6-8 and 9-11
  kTextEntry = 3,           // 10-character ends in bytes 6-15 and 16-25
  kFractionEntry = 4,       // ends in bytes 8-9 and 12-13
  kGridEntry = 5,           // grid numbers in bytes 6-10 and 11-15
};

// Flags byte of a range entry.
inline constexpr std::uint8_t kRangeAddonMethod = 0x07;
inline constexpr std::uint8_t kRangeEndParityRule = 0x08;
inline constexpr std::uint8_t kRangeOddSide = 0x10;
inline constexpr std::uint8_t kRangeEvenSide = 0x20;
inline constexpr std::uint8_t kRangeParity = 0x30;

// A secondary-list entry's flags are the high nibbles of its bytes 0 and 2;
// with the per-number method its side does not restrict the key.
inline constexpr std::uint8_t kListPerNumberMethod = 0x04;
inline std::uint8_t ListEntryFlags(const std::uint8_t* entry) {
  return static_cast<std::uint8_t>((entry[0] & 0xF0) + (entry[2] >> 4));
}
// Whether a secondary-list entry's side takes a key of this parity.
inline bool ListEntrySideTakes(const std::uint8_t* entry, bool oddKey) {
  const std::uint8_t parity = entry[0] & kRangeParity;
  if ((ListEntryFlags(entry) & kListPerNumberMethod) != 0 || parity == kRangeParity) return true;
  return !(parity == kRangeOddSide && !oddKey) && !(parity == kRangeEvenSide && oddKey);
}

// The add-on of a range whose code is a two-digit marker instead of an
// add-on (code low byte 0xE4).
inline constexpr std::int32_t kMarkerAddon = 10001;
inline constexpr std::uint8_t kMarkerCodeLowByte = 0xE4;

struct RangeAddon {
  // 0 when the entry does not cover the number; kMarkerAddon for a marker
  // code; else the add-on plus the method's increments.
  std::int32_t addOn = 0;
  std::uint8_t flags = 0;
  std::uint8_t parity = 0;
  // Hundreds (steps of 0x100) from the low end up to the number and from
  // the number up to the high end.
  std::uint8_t hundredsBelow = 0;
  std::uint8_t hundredsAbove = 0;
  // The two-digit value of a marker code; -1 without one.
  std::int32_t marker = -1;
};

// The bytes an entry of the kind must hold to be decoded (for the
// secondary-list kind, the list entry); 0 for an unknown kind.
std::size_t RangeEntrySize(RangeEntryKind kind);

// The add-on of house number a (last three digits) in the entry. The
// secondary-list kind reads its ends from listEntry and the high byte of
// its code from addOnHigh (byte 4 of the entry owning the list); the other
// kinds read entry. An entry shorter than its layout, or an unknown kind,
// covers nothing and is not read.
RangeAddon ComputeRangeAddon(std::span<const std::uint8_t> entry, std::span<const std::uint8_t> listEntry,
                             std::uint16_t a, RangeEntryKind kind, std::uint8_t addOnHigh);

// Narrows the range ends low and high (packed BCD) to the numbers the
// entry's flags and parity admit, with BCD carries and borrows.
void AdjustRangeParity(std::uint8_t flags, std::uint8_t parity, std::uint32_t& low, std::uint32_t& high);

// Stores the first and last add-on of the matched range in the detail.
// With a fraction after the number, or an unreadable digit (nibble 0xF) in
// house number n, the span is the add-on alone.
void SetAddonRange(std::int32_t addOn, std::uint32_t low, std::uint32_t high, StreetRecordDetail& detail,
                   std::uint8_t flags, std::uint8_t parity, std::uint32_t n, bool hasFraction);

// The delivery-point code of house number n: 99 for no number (n and both
// ends 0), -1 when its low digits are unknown, else its last two digits.
std::int8_t DeliveryPointOf(std::uint32_t n, std::uint32_t low, std::uint32_t high, bool lowDigitsUnknown,
                            bool numberAbsent);

// Prints a packed number as hexadecimal digits without leading zeros ("0"
// for 0), cut to the text's size less its terminator; answers the length.
std::size_t PrintPackedNumber(std::uint32_t number, std::span<char> text);

using RangeEndText = std::array<char, 11>;
// Prints range end `end` (24-bit BCD), its last three digits replaced by
// those of tail when replace is set, in decimal without leading zeros,
// followed by 'f' when fractionMark is not 0.
void FormatRangeEnd(bool replace, std::uint32_t end, std::uint16_t tail, std::uint8_t fractionMark,
                    RangeEndText& text);
