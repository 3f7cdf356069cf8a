#pragma once
// The street record selected for the ZIP+4 assignment of the current
// street; the add-on a street's header detail record carries: its add-on
// in packed BCD (form 0), or its high byte with the low byte taken from
// the shared record table entry it names (form 1); and the delivery point
// taken from the house number when the header's add-on is assigned.

#include <cstdint>

class StreetDataRecords;
struct StreetSearchInput;

struct StreetSelection {
  static constexpr std::uint32_t kNoKey = 0x999999;
  std::uint32_t key = kNoKey;
  std::uint32_t secondWord = 0;
  const std::uint8_t* record = nullptr;
  std::int32_t recordCount = 0;
};

// The add-on of a detail record by its form (byte 2): 0 for another form,
// or when the shared entry lies outside the street data.
std::int32_t DetailRecordAddOn(const StreetDataRecords& data, const std::uint8_t* detail);

// The delivery point of the input's house number from its packed number
// text: the value of its last two digits (a character read several ways
// counts with its first digit reading, or its last reading); 99 without a
// digit, -1 when a character taken as a digit has no digit reading.
// Without a packed number text the readings of the number's text form
// are read the same way; a number held in its number forms alone gives the
// last two digits of its first reading, -1 when one of them is unknown.
std::int32_t HouseNumberDeliveryPoint(const StreetSearchInput& input);
// The house number's length in characters: its own length word, else the
// length of its text form, else its first reading's digit count.
std::int32_t HouseNumberLength(const StreetSearchInput& input);
// Whether the input has a house number: a length, a form of the number or
// the third count word.
bool HasHouseNumber(const StreetSearchInput& input);
