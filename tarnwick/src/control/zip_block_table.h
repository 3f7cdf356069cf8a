#pragma once
// The small table of ZIP Codes in which the route, PO Box and military steps
// look: up to ten three-digit prefixes, each with the 100-bit map of the last
// two digits of its ZIP Codes, filled by merging the directory's 14-byte ZIP
// blocks. A block holds the map in bytes 0-11 and the high nibble of byte 12
// (the bit of d: byte d / 8, mask 0x80 >> d % 8), the prefix in the low two
// bits of byte 12 and byte 13, and marks the last block of a list with bit
// 0x04 of byte 12.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

inline constexpr std::size_t kZipBlockSize = 14;
inline constexpr std::uint8_t kZipBlockLast = 0x04;

struct ZipBlockTable {
  static constexpr int kKeys = 10;
  static constexpr int kImageBytes = 13;
  // A key whose blocks were dropped.
  static constexpr std::int32_t kDroppedKey = -1;

  // No key, not restricted.
  void Clear();
  // Merges one block: ORs its first 13 bytes into its prefix's image, or
  // appends the prefix. 1, or 0 when the prefix is new and the table full.
  int MergeBlock(const std::uint8_t* block);
  // Merges the one-ZIP block of zip. 1, or 0 when the table is full.
  int AddZip(std::int32_t zip);
  // Merges the blocks of a list up to the one marked last, within the bytes
  // given (a list running past them ends there). 1, or 0 at a full table.
  int MergeList(std::span<const std::uint8_t> list);
  // The slot of a prefix, or -1.
  int Find(std::int32_t prefix) const;
  // Whether the image of slot i holds the last two digits d (0-99).
  bool HasSuffix(int i, int d) const;
  // Every ZIP Code of the table, slot after slot, ascending within a slot;
  // dropped keys and prefixes outside 0-999 give none.
  std::vector<std::int32_t> Zips() const;
  // Keeps of each key's image only the ZIP Codes an index entry lists:
  // entryOf answers the key's index entry and its size, or null; a key
  // without an entry is dropped.
  using IndexEntryOf = std::function<const std::uint8_t*(std::int32_t key, std::uint32_t& size)>;
  void KeepIndexedZips(const IndexEntryOf& entryOf);

  std::int32_t restricted = 0;
  std::int32_t count = 0;
  std::array<std::int32_t, kKeys> keys{};
  std::array<std::array<std::uint8_t, kImageBytes>, kKeys> images{};
};

// The one-ZIP block of zip: the bit of zip % 100, the prefix zip / 100, the
// last-block mark.
std::array<std::uint8_t, kZipBlockSize> OneZipBlock(std::int32_t zip);
