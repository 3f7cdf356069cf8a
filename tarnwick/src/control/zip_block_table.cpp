/*
 * Merges ZIP blocks into one bitmap per prefix and reads ZIP Codes back out of them. AddZip builds
 * a one-ZIP block and MergeList walks a run of blocks; both hand them to MergeBlock, which finds
 * or appends the slot. keys and images run in parallel, and count tells how many slots are in use.
 * KeepIndexedZips can then narrow the images.
 */
#include "control/zip_block_table.h"

#include <algorithm>
#include <cstring>

namespace {

// The mask drops the map bits and the last-block mark of byte 12: bytes 0x07 and 0x86 give 0x300 |
// 0x86, which is 902.
std::int32_t BlockPrefix(const std::uint8_t* block) { return ((block[12] * 256) & 0x3FF) | block[13]; }

}  // namespace

void ZipBlockTable::Clear() {
  restricted = 0;
  count = 0;
  keys.fill(0);
  for (auto& image : images) image.fill(0);
}

int ZipBlockTable::Find(std::int32_t prefix) const {
  const int n = std::clamp(count, 0, kKeys);
  for (int i = 0; i < n; ++i)
    if (keys[static_cast<std::size_t>(i)] == prefix) return i;
  return -1;
}

int ZipBlockTable::MergeBlock(const std::uint8_t* block) {
  const std::int32_t prefix = BlockPrefix(block);
  int i = Find(prefix);
  if (i < 0) {
    if (count >= kKeys) return 0;
    i = std::max(count, 0);
    keys[static_cast<std::size_t>(i)] = prefix;
    std::memcpy(images[static_cast<std::size_t>(i)].data(), block, kImageBytes);
    count = i + 1;
    return 1;
  }
  auto& image = images[static_cast<std::size_t>(i)];
  // Byte 12 is merged whole, prefix and mark bits included; HasSuffix never sees those, as its
  // last bit, d = 99, is 0x10 of that byte.
  for (int k = 0; k < kImageBytes; ++k) image[static_cast<std::size_t>(k)] |= block[k];
  return 1;
}

int ZipBlockTable::AddZip(std::int32_t zip) {
  const auto block = OneZipBlock(zip);
  return MergeBlock(block.data());
}

int ZipBlockTable::MergeList(std::span<const std::uint8_t> list) {
  for (std::size_t at = 0; at + kZipBlockSize <= list.size(); at += kZipBlockSize) {
    const std::uint8_t* block = list.data() + at;
    if (MergeBlock(block) == 0) return 0;
    if ((block[12] & kZipBlockLast) != 0) break;
  }
  return 1;
}

bool ZipBlockTable::HasSuffix(int i, int d) const {
  if (i < 0 || i >= kKeys || d < 0 || d > 99) return false;
  return (images[static_cast<std::size_t>(i)][static_cast<std::size_t>(d / 8)] & (0x80 >> (d % 8))) != 0;
}

std::vector<std::int32_t> ZipBlockTable::Zips() const {
  std::vector<std::int32_t> zips;
  const int n = std::clamp(count, 0, kKeys);
  for (int i = 0; i < n; ++i) {
    const std::int32_t prefix = keys[static_cast<std::size_t>(i)];
    if (prefix < 0 || prefix > 999) continue;
    for (int d = 0; d < 100; ++d)
      if (HasSuffix(i, d)) zips.push_back(prefix * 100 + d);
  }
  return zips;
}

std::array<std::uint8_t, kZipBlockSize> OneZipBlock(std::int32_t zip) {
  std::array<std::uint8_t, kZipBlockSize> block{};
  // The second remainder keeps d in 0-99 for a negative zip. For 90210, d is 10 and byte 1 gets
  // 0x20; prefix 902 and the mark make byte 12 0x07 and byte 13 0x86.
  const std::int32_t d = ((zip % 100) + 100) % 100;
  const std::int32_t prefix = (zip / 100) & 0x3FF;
  block[static_cast<std::size_t>(d / 8)] = static_cast<std::uint8_t>(0x80 >> (d % 8));
  block[12] = static_cast<std::uint8_t>(block[12] | (prefix >> 8) | kZipBlockLast);
  block[13] = static_cast<std::uint8_t>(prefix & 0xFF);
  return block;
}

void ZipBlockTable::KeepIndexedZips(const IndexEntryOf& entryOf) {
  for (int i = 0; i < std::min(count, kKeys); ++i) {
    std::int32_t& key = keys[static_cast<std::size_t>(i)];
    std::uint32_t size = 0;
    const std::uint8_t* entry = key < 0 ? nullptr : entryOf(key, size);
    if (entry == nullptr || size == 0) {
      // The slot stays and count is unchanged, so later slots keep their index; Zips skips the
      // negative key.
      key = kDroppedKey;
      continue;
    }
    auto& image = images[static_cast<std::size_t>(i)];
    for (int k = 0; k < kImageBytes; ++k) image[static_cast<std::size_t>(k)] &= entry[k];
    image[12] &= 0xF0;
  }
}
