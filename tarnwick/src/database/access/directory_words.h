#pragma once
// Directory words: the offsets and counts of the out files that follow the
// directory's byte order, big-endian unless option position 3 asks for
// little-endian. The option is asked at every read. Reads outside the image
// give 0.

#include <cstdint>
#include <span>

bool LittleEndianDirectoryWords();
std::uint32_t ReadDirectoryWord(std::span<const std::uint8_t> image, std::uint64_t offset);
std::uint16_t ReadDirectoryHalfWord(std::span<const std::uint8_t> image, std::uint64_t offset);
