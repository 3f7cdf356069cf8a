#pragma once
// The primary number a ZIP+4 detail record names, as text, by the type of
// the street record that owns it, and the delivery point read from the end
// of a primary-number text. A cross-referencing record's single detail
// names the primary number whose detail among its base record's details
// carries the ZIP+4 data.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// Flags of a detail record's byte 5.
inline constexpr std::uint8_t kDetailNamesPrimary = 0x80;
inline constexpr std::uint8_t kDetailLongForm = 0x40;

// At most this many characters of a primary-number text are kept.
inline constexpr std::size_t kPrimaryNumberCharacters = 11;

// The primary number of the detail record as text (at most 11 characters):
// type 0 the padded BCD number of bytes 6-8 ("0" when bytes 6-9 are blank
// codes), type 1 the grid number of bytes 6-10, type 2 the range text of
// bytes 6-15 without its padding, type 3 the padded BCD number of bytes
// 7-9 with " 1/2" when byte 6 is set. None for another type, a record too
// short for its field, or a grid nibble above 13.
std::optional<std::string> DetailPrimaryNumberText(std::span<const std::uint8_t> detail, int type);

// The delivery point of a primary-number text: trailing letters skipped,
// then the (at most) two digits before them; 99 without a digit there, -1
// for an empty text.
std::int32_t PrimaryTextDeliveryPoint(const std::string& text);
