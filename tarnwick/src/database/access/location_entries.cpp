/*
 * Collects the location entries stored under a number. The number is divided into a block and a
 * rest, the block is read under LocationLookupMutex, and the entries whose low bits equal the rest
 * are appended to the caller's list. Two layouts share this path and differ in entry width, mask
 * and the way the number is divided. Larger blocks are bisected and so must be sorted by rest,
 * which LocationBlocksProblem checks unless the reader works on demand.
 */
#include "database/access/location_entries.h"

#include <cstddef>
#include <mutex>
#include <string>

#include "database/access/directory_readers.h"

namespace {

constexpr std::uint32_t kOlderBlockKeys = 1000000;
constexpr std::uint32_t kOlderRestMask = 0xFFFFF;
constexpr std::uint32_t kNewerBlockShift = 12;
constexpr std::uint32_t kNewerRestMask = 0xFFF;
constexpr std::size_t kOlderEntryBytes = 5, kNewerEntryBytes = 4;
constexpr std::size_t kLeastBisected = 10;

struct LocationBlockEntries {
  const std::uint8_t* bytes;
  std::size_t count, width;
  std::uint32_t mask;

  std::uint32_t Word(std::size_t i) const {
    const std::uint8_t* e = bytes + i * width;
    return e[0] | static_cast<std::uint32_t>(e[1]) << 8 | static_cast<std::uint32_t>(e[2]) << 16 |
           static_cast<std::uint32_t>(e[3]) << 24;
  }
  std::uint32_t Rest(std::size_t i) const { return Word(i) & mask; }
  LocationEntry Entry(std::size_t i) const { return {Word(i), width > kNewerEntryBytes ? bytes[i * width + 4] : std::uint8_t{0}}; }
};

void CollectBlockMatches(const LocationBlockEntries& block, std::uint32_t rest, LocationEntryList& list) {
  // Short blocks are scanned whole and do not depend on the order.
  if (block.count < kLeastBisected) {
    for (std::size_t i = 0; i < block.count; ++i)
      if (block.Rest(i) == rest) list.push_back(block.Entry(i));
    return;
  }
  std::size_t low = 0, high = block.count;
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    const std::uint32_t at = block.Rest(mid);
    if (at < rest) {
      low = mid + 1;
    } else if (at > rest) {
      high = mid;
    } else {
      // Equal rests lie side by side, so the run is followed both ways from the hit. The list is
      // not in block order: a run at 4 to 6 hit at 5 is added as 5, 6, 4.
      for (std::size_t i = mid; i < block.count && block.Rest(i) == rest; ++i) list.push_back(block.Entry(i));
      for (std::size_t i = mid; i > 0 && block.Rest(i - 1) == rest; --i) list.push_back(block.Entry(i - 1));
      return;
    }
  }
}

void CollectLocationBlock(std::uint32_t block, std::uint32_t rest, std::size_t width, std::uint32_t mask, LocationEntryList& list) {
  dgu::LocationFileReader* reader = LocationReader();
  if (reader == nullptr) return;
  // Held until the matches are copied out, not just for the read.
  const std::lock_guard<std::mutex> lock(dgu::LocationLookupMutex);
  std::uint32_t length = 0;
  const std::uint8_t* bytes = reader->ReadBlock(block, length);
  if (bytes == nullptr) return;
  // The division drops an incomplete last entry: 23 bytes of width 5 are 4 entries.
  CollectBlockMatches({bytes, length / width, width, mask}, rest, list);
}

}  // namespace

void CollectLocationEntries(std::uint32_t key, LocationEntryList& list) {
  // 123456789 is rest 456789 in block 123; a rest up to 999999 fits the 20-bit mask.
  CollectLocationBlock(key / kOlderBlockKeys, key % kOlderBlockKeys, kOlderEntryBytes, kOlderRestMask, list);
}

void CollectPlus4LocationEntries(std::uint32_t key, LocationEntryList& list) {
  // 0x12345 is rest 0x345 in block 0x12.
  CollectLocationBlock(key >> kNewerBlockShift, key & kNewerRestMask, kNewerEntryBytes, kNewerRestMask, list);
}

std::string LocationBlocksProblem() {
  dgu::LocationFileReader* reader = LocationReader();
  if (reader == nullptr || reader->OnDemand()) return {};
  const bool older = reader->OlderSet();
  const std::size_t width = older ? kOlderEntryBytes : kNewerEntryBytes;
  const std::uint32_t mask = older ? kOlderRestMask : kNewerRestMask;
  const std::lock_guard<std::mutex> lock(dgu::LocationLookupMutex);
  for (std::uint32_t b = 0; b <= dgu::kLastLocationBlock; ++b) {
    std::uint32_t length = 0;
    const std::uint8_t* bytes = reader->ReadBlock(b, length);
    if (bytes == nullptr || length == 0) continue;
    const LocationBlockEntries block{bytes, length / width, width, mask};
    for (std::size_t i = 1; i < block.count; ++i) {
      // Equal neighbours are allowed, as one key may have several entries.
      if (block.Rest(i) < block.Rest(i - 1)) return "Block " + std::to_string(b) + " holds its entries out of order";
    }
  }
  return {};
}
