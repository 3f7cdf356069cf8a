#include "database/access/directory_words.h"

#include <cstddef>
#include <cstdint>
#include <span>

#include "lookup/lookup_options.h"
#include "support/file_image.h"

namespace {

constexpr int kLittleEndianWordsOption = 3;

// The value of the width's bytes from the first, the first the most
// significant unless little-endian; read with fixed widths so that a word
// is one load.
template <std::size_t kWidth>
std::uint32_t DirectoryValue(const std::uint8_t* bytes, bool littleEndian) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < kWidth; ++i) {
    const std::uint32_t b = bytes[i];
    value |= littleEndian ? b << (8 * i) : b << (8 * (kWidth - 1 - i));
  }
  return value;
}

template <std::size_t kWidth>
std::uint32_t ReadDirectoryValue(std::span<const std::uint8_t> image, std::uint64_t offset) {
  if (!Spans(image, offset, kWidth)) return 0;
  const std::uint8_t* bytes = image.data() + offset;
  return LittleEndianDirectoryWords() ? DirectoryValue<kWidth>(bytes, true) : DirectoryValue<kWidth>(bytes, false);
}

}  // namespace

bool LittleEndianDirectoryWords() { return lookupOptions.Get(kLittleEndianWordsOption) != 0; }

std::uint32_t ReadDirectoryWord(std::span<const std::uint8_t> image, std::uint64_t offset) {
  return ReadDirectoryValue<4>(image, offset);
}

std::uint16_t ReadDirectoryHalfWord(std::span<const std::uint8_t> image, std::uint64_t offset) {
  return static_cast<std::uint16_t>(ReadDirectoryValue<2>(image, offset));
}
