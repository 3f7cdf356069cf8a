/*
 * Looks up key digests in hashed tables, as set membership or as small values. The digest methods
 * turn slices of the digest into table positions and fetch each byte through PartByteAt or ByteAt,
 * which ShadEmdpRam serves from memory blocks and ShadEmdpDisk from a file. Both can also read a
 * stream lent by the caller. A failed or out-of-range read gives 0, which the lookups take as
 * absent.
 */
#include "addons/dpv/hashed_tables.h"

#include <algorithm>

namespace dpv {
namespace {

// The last windows end at digest bytes 16 + 3, 17 + 2 and 16 + 3, so lookups stay within a 20-byte
// digest.
constexpr int kMembershipProbes = 9;
constexpr int kByteMapProbes = 18;
constexpr int kNibbleMapProbes = 17;

std::uint32_t Window32(const KeyDigestBytes& d, int k) {
  return static_cast<std::uint32_t>(d[k]) << 24 | static_cast<std::uint32_t>(d[k + 1]) << 16 |
         static_cast<std::uint32_t>(d[k + 2]) << 8 | static_cast<std::uint32_t>(d[k + 3]);
}

std::uint32_t Window24(const KeyDigestBytes& d, int k) {
  return static_cast<std::uint32_t>(d[k]) << 16 | static_cast<std::uint32_t>(d[k + 1]) << 8 |
         static_cast<std::uint32_t>(d[k + 2]);
}

bool SlotHoldsStream(StreamSlot slot) { return slot != nullptr && *slot != nullptr; }

}  // namespace

std::mutex TableReadMutex;

std::uint8_t StreamByteAt(std::FILE* stream, std::uint32_t position) {
  const std::lock_guard<std::mutex> hold(TableReadMutex);
  // Seek and read are one step under the lock, or another thread could move the stream between
  // them. Position 0 is byte 24, behind a signed header.
  if (std::fseek(stream, static_cast<long>(position) + static_cast<long>(kSignedHeaderLength), SEEK_SET) != 0) {
    return 0;
  }
  const int byte = std::fgetc(stream);
  return byte == EOF ? 0 : static_cast<std::uint8_t>(byte);
}

ShadEmdpLookup::~ShadEmdpLookup() = default;

bool ShadEmdpLookup::Contains(const KeyDigestBytes& digest, StreamSlot slot) const {
  return ContainsDigest(digest, slot);
}

bool ShadEmdpLookup::ContainsDigest(const KeyDigestBytes& digest, StreamSlot slot) const {
  // The mask reaches every position of the table only if the size is a power of two: 4096 gives
  // 0xFFF.
  const std::uint32_t mask = Size() - 1;
  for (int probe = 0; probe < kMembershipProbes; ++probe) {
    const int k = probe * 2;
    const std::uint8_t byte = PartByteAt(Window32(digest, k) & mask, slot);
    // The digest byte's top three bits pick the bit: 0x60 gives 3 and so 0x10. One clear bit
    // proves the key absent; nine set bits may still come from other keys.
    const std::uint8_t bit = static_cast<std::uint8_t>(0x80u >> (digest[k] >> 5));
    if ((byte & bit) == 0) return false;
  }
  return true;
}

std::uint8_t ShadEmdpLookup::ByteValue(const KeyDigestBytes& digest, StreamSlot slot) const {
  return ByteValueOfDigest(digest, slot);
}

std::uint8_t ShadEmdpLookup::ByteValueOfDigest(const KeyDigestBytes& digest, StreamSlot slot) const {
  for (int k = 0; k < kByteMapProbes; ++k) {
    const std::uint8_t value = ByteAt(Window24(digest, k), slot);
    if (value != 0x00 && value != 0xFF) return value;
  }
  return 0;
}

std::uint8_t ShadEmdpLookup::NibbleValueOfDigest(const KeyDigestBytes& digest, StreamSlot slot) const {
  for (int k = 0; k < kNibbleMapProbes; ++k) {
    const std::uint32_t window = Window32(digest, k);
    // Window 0x12345678 reads byte 0x1234567, and its last digit 8 selects the low nibble; the
    // lowest three bits go unused.
    const std::uint8_t byte = ByteAt(window >> 4, slot);
    const std::uint8_t nibble = (window & 0x8u) != 0 ? byte & 0x0F : byte >> 4;
    if (nibble != 0 && nibble != 15) return nibble;
  }
  return 0;
}

bool ShadEmdpLookup::OpenFailed() const { return false; }

ShadEmdpRam::ShadEmdpRam(const ImageBlocks& image, std::uint32_t size, int parts)
    : parts_(parts <= 1 ? 1 : std::min(parts, kMaxImageParts)), size_(size) {
  // This is the state Load leaves when memory is short: no block is taken, size_ stays whole and
  // bytes come from the stream. Otherwise raw pointers are kept, so the image has to outlive this
  // object.
  if (image.size() < static_cast<std::size_t>(parts_)) {
    parts_ = 1;
    return;
  }
  for (int i = 0; i < parts_; ++i) blocks_[static_cast<std::size_t>(i)] = image[static_cast<std::size_t>(i)].get();
  blockSize_ = size_ / static_cast<std::uint32_t>(parts_);
  // Bytes past the last whole block were not loaded.
  size_ = blockSize_ * static_cast<std::uint32_t>(parts_);
}

std::uint8_t ShadEmdpRam::PartByteAt(std::uint32_t position, StreamSlot slot) const {
  if (position >= size_) return 0;
  if (blocks_[0] == nullptr) return SlotHoldsStream(slot) ? StreamByteAt(*slot, position) : 0;
  if (parts_ == 1) return blocks_[0][position];
  // With 4096 bytes in 4 parts, position 2500 is block 2, offset 452.
  return blocks_[position / blockSize_][position % blockSize_];
}

std::uint8_t ShadEmdpRam::ByteAt(std::uint32_t position, StreamSlot slot) const {
  if (parts_ > 1) return PartByteAt(position, slot);
  if (position >= size_) return 0;
  if (blocks_[0] == nullptr) return SlotHoldsStream(slot) ? StreamByteAt(*slot, position) : 0;
  return blocks_[0][position];
}

std::uint32_t ShadEmdpRam::Size() const { return size_; }

ShadEmdpDisk::ShadEmdpDisk(const std::string& path) : file_(path) {}

bool ShadEmdpDisk::OpenFailed() const { return file_.OpenFailed(); }

std::uint8_t ShadEmdpDisk::PartByteAt(std::uint32_t position, StreamSlot slot) const {
  // StreamByteAt takes the mutex itself, and one thread cannot lock a std::mutex twice, so this
  // return comes before the lock.
  if (SlotHoldsStream(slot)) return StreamByteAt(*slot, position);
  const std::lock_guard<std::mutex> hold(TableReadMutex);
  std::uint8_t byte = 0;
  if (position >= file_.DataSize() || !file_.Seek(position)) return 0;
  return file_.Read(&byte, 1) == 1 ? byte : 0;
}

std::uint8_t ShadEmdpDisk::ByteAt(std::uint32_t position, StreamSlot slot) const {
  return PartByteAt(position, slot);
}

std::uint32_t ShadEmdpDisk::Size() const { return file_.DataSize(); }

ZipCodesOnFile::~ZipCodesOnFile() = default;

}  // namespace dpv
