#pragma once
// The reverse index entries of a ZIP+4 from the location file: its block
// holds entries sorted by the low bits of their first 32-bit little-endian
// word, and the entries of the ZIP+4 are those whose low bits are the rest
// of its key. The older set (rlu_loc) has five-byte entries in the blocks
// of key / 1,000,000 with the key mod 1,000,000 in 20 bits; the newer
// (rlu_plus4_loc) four-byte entries in the blocks of key >> 12 with key &
// 0xFFF in 12 bits. A block of fewer than ten entries is scanned, a larger
// one bisected. Both hold dgu::LocationLookupMutex while they read a block.

#include <cstdint>
#include <string>
#include <vector>

// One entry: its 32-bit word and, in the five-byte form, its fifth byte.
struct LocationEntry {
  std::uint32_t word = 0;
  std::uint8_t fifth = 0;
  bool operator==(const LocationEntry&) const = default;
};
using LocationEntryList = std::vector<LocationEntry>;

// Append the entries of the nine-digit key (ZIP Code × 10,000 + add-on) in
// the order of the block: the first found, the equal ones after it, then
// the equal ones before it from the nearest back. Nothing without the
// location reader or the block.
void CollectLocationEntries(std::uint32_t key, LocationEntryList& list);
void CollectPlus4LocationEntries(std::uint32_t key, LocationEntryList& list);

// The first block of the location reader's memory image whose entries are
// out of the order of their low bits (as the lookups bisect them); empty
// when none is, and for a reader that reads its blocks on demand (whose
// blocks are not all read).
std::string LocationBlocksProblem();
