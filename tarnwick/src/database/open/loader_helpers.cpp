#include "database/open/loader_helpers.h"

#include <algorithm>
#include <cstring>

#include "database/access/directory_accessors.h"

namespace {

constexpr std::uint8_t kTopTwoBits = 0xC0;

}  // namespace

// The shift is done in int, and the cast drops the surplus high bits: 0x1234 gives 0x3412.
std::uint16_t ByteSwap16(std::uint16_t value) { return static_cast<std::uint16_t>(value << 8 | value >> 8); }

std::uint32_t ByteSwap32(std::uint32_t value) {
  const auto low = static_cast<std::uint16_t>(value & 0xFFFF);
  const auto high = static_cast<std::uint16_t>(value >> 16);
  // 0x12345678 splits into 0x5678 and 0x1234, and gives 0x78563412.
  return std::uint32_t{ByteSwap16(low)} << 16 | ByteSwap16(high);
}

bool EqualWord(std::span<const std::uint8_t, 4> a, std::span<const std::uint8_t, 4> b) {
  return std::equal(a.begin(), a.end(), b.begin());
}

bool EqualWordAndTopBits(std::span<const std::uint8_t, 5> a, std::span<const std::uint8_t, 5> b) {
  // The low six bits of the fifth byte do not count: 0xC1 and 0xFF match.
  return EqualWord(a.first<4>(), b.first<4>()) && (a[4] & kTopTwoBits) == (b[4] & kTopTwoBits);
}

void ClearStreetDumpRecord(StreetDumpRecord& record) { record.fill(0); }

void ClearDetailWorkArea(std::span<std::uint8_t> area) {
  std::fill(area.begin(), area.end(), std::uint8_t{0});
  if (area.size() < sizeof kDetailWorkAreaMark) return;
  // Copied bytewise because the end of the area need not be aligned for a 16-bit store.
  std::memcpy(area.data() + area.size() - sizeof kDetailWorkAreaMark, &kDetailWorkAreaMark, sizeof kDetailWorkAreaMark);
}

void ClearWordTriple(DecodedCityEntry& entry) {
  std::fill(std::begin(entry.key), std::end(entry.key), '\0');
  entry.firstBlock = 0;
  entry.singleZip = 0;
}

void ClearWordAndItems(DecodedZipWord& word) {
  word.entryIndex = 0;
  word.flagsC0 = 0;
  word.flag20 = 0;
  word.entryCount = 0;
}

// The assignment also frees an array the old value owned.
void ClearWordAndItems(DetailDumpItems& items) { items = DetailDumpItems{}; }

void FreeItems(DetailDumpItems& items) {
  items.values.reset();
  items.count = 0;
}
