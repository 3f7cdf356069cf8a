#pragma once
// Small tools of the directory loader and its diagnostic dumps: byte-order
// swaps, the two record comparisons of the loader, and the initialisers of
// the small records the dumps and the directory accessors fill.

#include <array>
#include <cstdint>
#include <memory>
#include <span>

struct DecodedCityEntry;
struct DecodedZipWord;

// The value with its two bytes exchanged.
std::uint16_t ByteSwap16(std::uint16_t value);
// The value with its four bytes reversed: each 16-bit half swapped, and the
// halves exchanged.
std::uint32_t ByteSwap32(std::uint32_t value);

// Two records are equal when their first 32-bit words are equal.
bool EqualWord(std::span<const std::uint8_t, 4> a, std::span<const std::uint8_t, 4> b);
// ... and the top two bits of their fifth bytes are equal.
bool EqualWordAndTopBits(std::span<const std::uint8_t, 5> a, std::span<const std::uint8_t, 5> b);

// A record of the street-database dump.
using StreetDumpRecord = std::array<std::uint32_t, 8>;
// The 16-bit value the last field of the ZIP+4 detail dump's work area
// starts with.
inline constexpr std::uint16_t kDetailWorkAreaMark = 1550;
// An element of the ZIP+4 detail dump's item arrays: an owned array of
// values and its count.
struct DetailDumpItems {
  std::unique_ptr<std::int32_t[]> values;
  std::uint32_t count = 0;
};

// Every field 0.
void ClearStreetDumpRecord(StreetDumpRecord& record);
// Every byte 0, then the last 16-bit field (the area's last two bytes, in
// the machine's order) kDetailWorkAreaMark; an area of fewer than two bytes
// is only cleared.
void ClearDetailWorkArea(std::span<std::uint8_t> area);
// All three words 0: the key characters, the first block and the single ZIP
// Code.
void ClearWordTriple(DecodedCityEntry& entry);
// Both words 0: the entry index with the flag bits, and the entry count.
void ClearWordAndItems(DecodedZipWord& word);
// No array and a count of 0.
void ClearWordAndItems(DetailDumpItems& items);
// Frees the owned array; the count becomes 0 with it.
void FreeItems(DetailDumpItems& items);
