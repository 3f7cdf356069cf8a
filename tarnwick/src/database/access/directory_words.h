#pragma once
// Directory words: the offsets and counts of the out files that follow the
// directory's byte order, big-endian unless option kLittleEndianWords asks for
// little-endian. The option is asked at every read, or once by a walk that
// reads a whole table. Reads outside the image give 0. The reads are
// inline: the directory search and the city, state and street list walks
// read words by the thousand.

#include <cstddef>
#include <cstdint>
#include <span>

bool LittleEndianDirectoryWords();

namespace directory_words {

// The word of `width` bytes at the offset in the directory's byte order;
// 0 where the image ends first.
template <std::size_t width>
inline std::uint32_t Read(std::span<const std::uint8_t> image, std::uint64_t offset, bool little) {
  if (offset > image.size() || image.size() - offset < width) return 0;
  const std::uint8_t* at = image.data() + offset;
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value = (value << 8) | at[little ? width - 1 - i : i];
  return value;
}

template <std::size_t width>
inline std::uint32_t Read(std::span<const std::uint8_t> image, std::uint64_t offset) {
  return Read<width>(image, offset, LittleEndianDirectoryWords());
}

}  // namespace directory_words

inline std::uint32_t ReadDirectoryWord(std::span<const std::uint8_t> image, std::uint64_t offset) {
  return directory_words::Read<4>(image, offset);
}

inline std::uint16_t ReadDirectoryHalfWord(std::span<const std::uint8_t> image, std::uint64_t offset) {
  return static_cast<std::uint16_t>(directory_words::Read<2>(image, offset));
}
