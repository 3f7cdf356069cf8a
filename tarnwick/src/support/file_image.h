#pragma once
// A directory file held in memory: its bytes and their count. Reads through
// View never reach past the image.

#include <cstdint>
#include <memory>
#include <span>

struct FileImage {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::uint32_t size = 0;

  explicit operator bool() const { return bytes != nullptr; }
  std::span<const std::uint8_t> View() const { return {bytes.get(), bytes ? size : 0u}; }
  void Reset() {
    bytes.reset();
    size = 0;
  }
};

// The big-endian value of a width at an offset, 0 where the image ends first.
std::uint32_t ReadBigEndian(std::span<const std::uint8_t> image, std::uint64_t offset, int width);
// The little-endian value of a width at an offset, 0 where the image ends
// first.
std::uint32_t ReadLittleEndian(std::span<const std::uint8_t> image, std::uint64_t offset, int width);
// Whether count bytes from the offset lie inside the image.
inline bool Spans(std::span<const std::uint8_t> image, std::uint64_t offset, std::uint64_t count) {
  return offset <= image.size() && count <= image.size() - offset;
}
